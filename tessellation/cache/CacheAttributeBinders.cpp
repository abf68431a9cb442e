// The domain binders of the cache attribute ids, and what the cache attributes do when the library loads: the edge
// and face ids are secured (each secures its family's id first), and the nine binders are registered, so that a model
// load can find a cache attribute's creator by the name of its id.

#include "platform/objects/MekDictionary.h"
#include "tessellation/cache/MekCacheAttributeIdExt.h"
#include "tessellation/cache/MekRIXDeltaEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXDeltaFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXTessEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXTessFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXUVFaceCacheAttribute.h"

// Token pasting builds both names from one argument: MekRIXUVCacheAttribute gives a function
// ending in MekRIXUVCacheAttributeIdExt that makes a MekRIXUVCacheAttributeIdExt. The functions
// are outside the unnamed namespace, so their names must stay unique across the program.
#define MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(Attribute)                             \
  MekIRIXBaseUnknown* CreateBOAMekIRIXDomainBinder##Attribute##IdExt() {          \
    return ToCreateBOA(new Attribute##IdExt, *MekIRIXDomainBinder::MetaObject()); \
  }

// Three for each family: its base id, its edge id and its face id. Each function made here has its
// Register call in LoadTime, and an id added here needs one as well.
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXDeltaCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXDeltaEdgeCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXDeltaFaceCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXTessCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXTessEdgeCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXTessFaceCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXUVCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXUVEdgeCacheAttribute)
MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY(MekRIXUVFaceCacheAttribute)

#undef MEK_CACHE_ATTRIBUTE_ID_EXT_FACTORY

namespace {

// The entry is keyed by the extension's name together with the domain binder's interface name.
// Nothing ties the factory to the Extension type, so a mismatched pair would compile and file the
// wrong creator under that name.
template <class Extension>
void Register(MekBOACreator factory) {
  MekFillDictionary(Extension::kExtensionName, MekIRIXDomainBinder::kInterfaceName, factory);
}

struct LoadTime {
  LoadTime() {
    // The edge and face classes of a family both lead to the same family id; its function-local
    // static secures it once, so the second request finds it done.
    MekRIXDeltaEdgeCacheAttribute::MekRIXAttrIdSecureInit();
    MekRIXDeltaFaceCacheAttribute::MekRIXAttrIdSecureInit();
    MekRIXTessEdgeCacheAttribute::MekRIXAttrIdSecureInit();
    MekRIXTessFaceCacheAttribute::MekRIXAttrIdSecureInit();
    MekRIXUVEdgeCacheAttribute::MekRIXAttrIdSecureInit();
    MekRIXUVFaceCacheAttribute::MekRIXAttrIdSecureInit();

    // Only the address of each creator is passed, so this constructor itself makes no binder.
    Register<MekRIXDeltaCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXDeltaCacheAttributeIdExt);
    Register<MekRIXDeltaEdgeCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXDeltaEdgeCacheAttributeIdExt);
    Register<MekRIXDeltaFaceCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXDeltaFaceCacheAttributeIdExt);
    Register<MekRIXTessCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXTessCacheAttributeIdExt);
    Register<MekRIXTessEdgeCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXTessEdgeCacheAttributeIdExt);
    Register<MekRIXTessFaceCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXTessFaceCacheAttributeIdExt);
    Register<MekRIXUVCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXUVCacheAttributeIdExt);
    Register<MekRIXUVEdgeCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXUVEdgeCacheAttributeIdExt);
    Register<MekRIXUVFaceCacheAttributeIdExt>(&CreateBOAMekIRIXDomainBinderMekRIXUVFaceCacheAttributeIdExt);
  }
} loadTime;

}  // namespace
