/*
 * Defines the switches and gives each its starting value from the environment flag named in its
 * initializer. They are set in the order written here, and static initializers of other source
 * files may run earlier and still see false, so read them only after loading.
 */
#include "tessellation/modeller/MekRIXModellerSwitches.h"

#include "tessellation/core/MekTessSwitches.h"

bool MekRIXModellerSwitches::UseMeshRichItf = MekTessSwitches::ReadEnvironmentFlag("UseMeshRichItf");
bool MekRIXModellerSwitches::TessUseCacheDouble = MekTessSwitches::ReadEnvironmentFlag("TessUseCacheDouble");
bool MekRIXModellerSwitches::DoNotStoreDataForGeomVisu =
    MekTessSwitches::ReadEnvironmentFlag("DoNotStoreDataForGeomVisu");
bool MekRIXModellerSwitches::SynchroCrvLocalParams = MekTessSwitches::ReadEnvironmentFlag("SynchroCrvLocalParams");
// The one switch whose flag name differs from its member's name.
bool MekRIXModellerSwitches::TopPatternAttrInstance =
    MekTessSwitches::ReadEnvironmentFlag("Ux_TopPatternRIX_AttrInstance");
bool MekRIXModellerSwitches::TessellateTraces = MekTessSwitches::ReadEnvironmentFlag("TessellateTraces");
bool MekRIXModellerSwitches::FlushDataCache = MekTessSwitches::ReadEnvironmentFlag("FlushDataCache");
bool MekRIXModellerSwitches::UseTessCPUConfiguration = MekTessSwitches::ReadEnvironmentFlag("UseTessCPUConfiguration");
bool MekRIXModellerSwitches::ForceUpdateFaceInsideDeltaCacheForPersistence =
    MekTessSwitches::ReadEnvironmentFlag("ForceUpdateFaceInsideDeltaCacheForPersistence");
