#pragma once

#include "platform/attribute/MekIRIXDomainBinder.h"

// The domain binders of the nine cache attribute ids, through which a model load finds the library of a cache
// attribute record. Each extension names one id and is made by its exported factory; all nine are registered in the
// object model's dictionary when the library loads, after the edge and face ids are secured.
template <class Self>
class MekCacheAttributeIdExt : public MekIRIXDomainBinder {
 public:
  const MekMetaObject* GetMetaObject() const override {
    return fct_RetrieveMetaObject(Self::kExtensionName, 4, MekIRIXDomainBinder::MetaObject(), Self::kIdName,
                                  "Tessellation", 32);
  }
  const char* GetAttrIdName() const override { return Self::kIdName; }

 protected:
  ~MekCacheAttributeIdExt() override = default;
};

#define MEK_CACHE_ATTRIBUTE_ID_EXT(Attribute)                                      \
  class Attribute##IdExt final : public MekCacheAttributeIdExt<Attribute##IdExt> { \
   public:                                                                         \
    static constexpr const char* kExtensionName = #Attribute "IdExt";              \
    static constexpr const char* kIdName = #Attribute "Id";                        \
                                                                                   \
   private:                                                                        \
    ~Attribute##IdExt() override = default;                                        \
  };                                                                               \
  MekIRIXBaseUnknown* CreateBOAMekIRIXDomainBinder##Attribute##IdExt();

MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXDeltaCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXDeltaEdgeCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXDeltaFaceCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXTessCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXTessEdgeCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXTessFaceCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXUVCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXUVEdgeCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT(MekRIXUVFaceCacheAttribute)

#undef MEK_CACHE_ATTRIBUTE_ID_EXT
