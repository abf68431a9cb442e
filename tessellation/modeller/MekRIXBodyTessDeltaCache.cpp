#include "tessellation/modeller/MekRIXBodyTessDeltaCache.h"

// The command and its adapter, and the factory's dictionary entry, made when the library loads.

#include <new>

#include "platform/objects/MekDictionary.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"

namespace {

struct LoadTime {
  LoadTime() {
    MekFillTieDictionary(MekRIXBodyTessDeltaCache::MetaObject()->_Name, MekHZKBodyTessDeltaCache::MetaObject()->_Name,
                         &CreateTIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache);
  }
} theLoadTime;

}  // namespace

const MekMetaObject* MekRIXBodyTessDeltaCache::MetaObject() {
  static const MekMetaObject* const metaObject =
      fct_RetrieveMetaObject(ClassId(), 2, MekBaseUnknownMetaObject(), "MekVbBody", "Tessellation", 32);
  return metaObject;
}

MekIRIXBaseUnknown* MekRIXBodyTessDeltaCache::CreateItself() { return new (std::nothrow) MekRIXBodyTessDeltaCache; }

bool MekRIXBodyTessDeltaCache::RunsInGlobalMode(const MekTessellateParam& parameter) {
  unsigned short nbIsoU = 0;
  unsigned short nbIsoV = 0;
  parameter.GetNbIsopars(nbIsoU, nbIsoV);
  return MekRIXUVCacheSwitches::TessBodyGlobalMode == 1 || nbIsoU != 0 || nbIsoV != 0;
}

MekStatus MekRIXBodyTessDeltaCache::RunCommand(Command_T code, MekTessSettings* settings,
                                               MekListPtrMekCell* /*cells*/) {
  return RunOnBody(settings, [code](MekBody& /*body*/, const MekTessellateParam& /*parameter*/) -> MekStatus {
    switch (code) {
      case Command_T::Update:
      case Command_T::SetPersistent:
      case Command_T::Check:
        // The classic modeller-side tessellator, whose delta-cache operations these run, is not in the library yet.
        return E_NOTIMPL;
    }
    return E_FAIL;
  });
}

const MekTieMetaClass& TIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache::GetTieMetaClass() const {
  static const MekTieMetaClass metaClass{MekHZKBodyTessDeltaCache::kIID, IID_MekHZKBodyTessDeltaCache,
                                         MekHZKBodyTessDeltaCache::MetaObject(), MekRIXBodyTessDeltaCache::MetaObject(),
                                         7};
  return metaClass;
}

MekIRIXBaseUnknown* CreateTIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache(MekIRIXObject* object, void* argument) {
  return Tie_Create<TIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache>(object, argument,
                                                                         &MekRIXBodyTessDeltaCache::CreateItself);
}
