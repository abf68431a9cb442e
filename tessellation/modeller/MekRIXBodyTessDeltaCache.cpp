/*
 * Runs the update, persist and check commands for the inside-delta caches of a body's faces. The
 * load-time entry ties the adapter's creation function to the two class names, and that function
 * passes on CreateItself for making the command. RunCommand then leaves finding the body, skipping
 * it and turning errors into a status to RunOnBody, and chooses only the tessellator's modes and
 * the call.
 */
#include "tessellation/modeller/MekRIXBodyTessDeltaCache.h"

// The command and its adapter, and the factory's dictionary entry, made when the library loads. A run builds its own
// classic tessellator over the body's factory and ends it before answering, so runs share only the cells' caches.

#include <new>

#include "platform/objects/MekDictionary.h"
#include "platform/topology/MekBody.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/modeller/MekRIXTessellator.h"

namespace {

struct LoadTime {
  LoadTime() {
    MekFillTieDictionary(MekRIXBodyTessDeltaCache::MetaObject()->_Name, MekHZKBodyTessDeltaCache::MetaObject()->_Name,
                         &CreateTIEMekHZKBodyTessDeltaCacheMekRIXBodyTessDeltaCache);
  }
} theLoadTime;

}  // namespace

const MekMetaObject* MekRIXBodyTessDeltaCache::MetaObject() {
  // Made on the first call, so it is ready even when theLoadTime asks for it during static
  // initialisation.
  static const MekMetaObject* const metaObject =
      fct_RetrieveMetaObject(ClassId(), 2, MekBaseUnknownMetaObject(), "MekVbBody", "Tessellation", 32);
  return metaObject;
}

// When memory runs out this answers null instead of throwing.
MekIRIXBaseUnknown* MekRIXBodyTessDeltaCache::CreateItself() { return new (std::nothrow) MekRIXBodyTessDeltaCache; }

// One iso count is enough: with the switch at 0, counts of 0 and 4 give global mode, while 0 and 0
// do not.
bool MekRIXBodyTessDeltaCache::RunsInGlobalMode(const MekTessellateParam& parameter) {
  unsigned short nbIsoU = 0;
  unsigned short nbIsoV = 0;
  parameter.GetNbIsopars(nbIsoU, nbIsoV);
  return MekRIXUVCacheSwitches::TessBodyGlobalMode == 1 || nbIsoU != 0 || nbIsoV != 0;
}

MekStatus MekRIXBodyTessDeltaCache::RunCommand(Command_T code, MekTessSettings* settings, MekListPtrMekCell* cells) {
  return RunOnBody(settings, [code, cells](MekBody& body, const MekTessellateParam& parameter) -> MekStatus {
    MekRIXTessellator tessellator(parameter, body.GetFactory());
    tessellator.SetWorkingMode(3);
    // In global mode a body run hands the mesher the whole body and does not look at the cell
    // list.
    if (RunsInGlobalMode(parameter)) tessellator.SetGlobalMode(1);
    switch (code) {
      case Command_T::Update: return tessellator.UpdateDeltaCache(body, cells);
      case Command_T::SetPersistent: return tessellator.SetDeltaCachePersistent(body, cells);
      case Command_T::Check: return tessellator.CheckDeltaCache(body, cells);
    }
    // Reached by a code outside the three, such as 3; a skipped body has already answered S_OK by
    // then, whatever the code.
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
