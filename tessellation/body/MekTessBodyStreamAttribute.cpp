/*
 * Ties the stream attribute to the modeller's attribute system while the library's static objects
 * are constructed. The load step creates the pool, secures the attribute id with Create as its
 * creator, and enters a binder factory in the dictionary. Later, Create supplies an attribute with
 * an empty token for UnStream to fill, and IsPersistent decides whether a save includes it.
 */
#include "tessellation/body/MekTessBodyStreamAttribute.h"

#include <new>

#include "platform/attribute/MekIRIXDomainBinder.h"
#include "platform/model/MekTessCacheStreamSwitch.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekMetaObject.h"
#include "platform/system/MekSysPool.h"

namespace {

// The domain binder through which a model load finds the library of the attribute's records.
class MekTessBodyStreamAttributeIdExt final : public MekIRIXDomainBinder {
 public:
  static constexpr const char* kExtensionName = "MekTessBodyStreamAttributeIdExt";

  const MekMetaObject* GetMetaObject() const override {
    return fct_RetrieveMetaObject(kExtensionName, 4, MekIRIXDomainBinder::MetaObject(), "MekTessBodyStreamAttribute",
                                  "Tessellation", 32);
  }
  // The same string as the id name given to SecureInit; change both together.
  const char* GetAttrIdName() const override { return "MekTessBodyStreamAttribute"; }

 private:
  ~MekTessBodyStreamAttributeIdExt() override = default;
};

MekIRIXBaseUnknown* CreateBOAMekIRIXDomainBinderMekTessBodyStreamAttributeIdExt() {
  return ToCreateBOA(new MekTessBodyStreamAttributeIdExt, *MekIRIXDomainBinder::MetaObject());
}

// Constructed after _UAID, which the header included above defines first.
struct LoadTime {
  LoadTime() {
    MekSysCreatePool(sizeof(MekTessBodyStreamAttribute), 2, "MekTessBodyStreamAttribute");
    MekTessBodyStreamAttribute::MekRIXAttrIdSecureInit();
    MekFillDictionary(MekTessBodyStreamAttributeIdExt::kExtensionName, MekIRIXDomainBinder::kInterfaceName,
                      &CreateBOAMekIRIXDomainBinderMekTessBodyStreamAttributeIdExt);
  }
} loadTime;

}  // namespace

const MekRIXAttrId& MekTessBodyStreamAttribute::MekRIXAttrIdSecureInit() {
  // The parent id is passed by address below, so it is secured beforehand, whatever the order of
  // loading.
  if (!MekRIXStreamAttribute::_UAID._Secured) MekRIXStreamAttribute::MekRIXAttrIdSecureInit();
  MekRIXAttrId::SecureInit(_UAID, "MekTessBodyStreamAttribute", "MekTessBodyStreamAttribute",
                           &MekRIXStreamAttribute::_UAID, 1, &Create, 0, _Definition);
  return _UAID;
}

MekRIXAttribute* MekTessBodyStreamAttribute::Create() {
  return new (std::nothrow) MekTessBodyStreamAttribute(MekTessParamToken{});
}

// Read from the switch on each call, so an existing attribute follows later changes.
int MekTessBodyStreamAttribute::IsPersistent() const { return MekTessCacheStreamSwitch::IsStreamingEnabled() ? 1 : 0; }
