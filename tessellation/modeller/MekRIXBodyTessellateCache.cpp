/*
 * Answers the three cache commands on a body by handing each to a tessellator that lives for one
 * call. The adapter's methods and the command's own public ones meet in RunCommand, which wraps
 * the work in a lambda and leaves it to RunOnBody whether the lambda runs.
 */
#include "tessellation/modeller/MekRIXBodyTessellateCache.h"

// The command and its adapter, and the factory's dictionary entry, made when the library loads. A run builds its own
// tessellator over the body's factory and ends it before answering, so runs share only the cell caches.

#include <new>

#include "platform/objects/MekDictionary.h"
#include "platform/topology/MekBody.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"

namespace {

// The constructor of the static object does the registration, so the entry exists without any call
// from elsewhere. The class name can be asked for this early because MetaObject() builds its
// object on first use.
struct LoadTime {
  LoadTime() {
    MekFillTieDictionary(MekRIXBodyTessellateCache::MetaObject()->_Name, MekHZKBodyTessellateCache::MetaObject()->_Name,
                         &CreateTIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache);
  }
} theLoadTime;

}  // namespace

const MekMetaObject* MekRIXBodyTessellateCache::MetaObject() {
  static const MekMetaObject* const metaObject =
      fct_RetrieveMetaObject(ClassId(), 2, MekBaseUnknownMetaObject(), "MekVbBody", "Tessellation", 32);
  return metaObject;
}

MekIRIXBaseUnknown* MekRIXBodyTessellateCache::CreateItself() { return new (std::nothrow) MekRIXBodyTessellateCache; }

MekStatus MekRIXBodyTessellateCache::RunCommand(Command_T code, MekTessSettings* settings) {
  return RunOnBody(settings, [code](MekBody& body, const MekTessellateParam& parameter) -> MekStatus {
    // A local of the lambda: the return value is computed first, then the tessellator is
    // destroyed, on every path.
    MekRIXZorTessellator tessellator(parameter, body.GetFactory());
    tessellator.SetWorkingMode(3);
    // There is no default case: a code outside the three, such as a bad cast, falls through to
    // E_FAIL.
    switch (code) {
      case Command_T::Update: return tessellator.UpdateCache(body, 0);
      case Command_T::SetPersistent: return tessellator.SetCachePersistent(body);
      case Command_T::Check: return tessellator.CheckCache(body);
    }
    return E_FAIL;
  });
}

const MekTieMetaClass& TIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache::GetTieMetaClass() const {
  static const MekTieMetaClass metaClass{MekHZKBodyTessellateCache::kIID, IID_MekHZKBodyTessellateCache,
                                         MekHZKBodyTessellateCache::MetaObject(),
                                         MekRIXBodyTessellateCache::MetaObject(), 7};
  return metaClass;
}

MekIRIXBaseUnknown* CreateTIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache(MekIRIXObject* object, void* argument) {
  return Tie_Create<TIEMekHZKBodyTessellateCacheMekRIXBodyTessellateCache>(object, argument,
                                                                           &MekRIXBodyTessellateCache::CreateItself);
}
