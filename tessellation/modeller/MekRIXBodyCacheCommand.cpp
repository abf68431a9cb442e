#include "tessellation/modeller/MekRIXBodyCacheCommand.h"

// A run takes the configuration of the newest tessellation code level that the software registers, so that the
// caches it makes or checks are those that readers at this level trust. The body comes from the command's own body
// query, which holds a modeller reference on it for the run; the configuration and the body are given back however
// the run ends.
//
// The modeller reaches a command through its adapter and takes an HRESULT back, never an error: settings that the
// tessellator refuses when it is built (a sag of 0 throws there) give E_FAIL, and memory that runs out anywhere in the
// run gives E_OUTOFMEMORY.

#include <new>

#include "platform/system/MekError.h"
#include "platform/system/MekScopeExit.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"

bool MekRIXBodyCacheCommand::Skips(const MekTessSettings* settings, const MekBody& body) {
  if (!settings) return true;
  if (body.GetNbDomains() != 1) return false;
  return body.IsExemptFromCacheCommands() || body.GetDomains()[0]->GetDimension() == 0;
}

void MekRIXBodyCacheCommand::FillParameters(const MekTessSettings& settings, MekTessellateParam& parameter) {
  parameter.SetMaxStep(settings.GetStep());
  parameter.SetMaxAngle(settings.GetMaxAngle());
  parameter.DoGenerateVertexNormals(1);
  parameter.SetTessRegularize(settings.GetTessRegularize());
  if (settings.GetCalIsopare() != 0)
    parameter.SetNbIsopars(static_cast<unsigned short>(settings.GetNbIsoU()),
                           static_cast<unsigned short>(settings.GetNbIsoV()));
}

MekStatus MekRIXBodyCacheCommand::RunOnBody(
    const MekTessSettings* settings,
    const std::function<MekStatus(MekBody& body, const MekTessellateParam& parameter)>& run) {
  const MekRef<MekSoftwareConfiguration> configuration =
      MekRef<MekSoftwareConfiguration>::Adopt(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig());

  void* found = nullptr;
  if (const MekStatus status = QueryInterface(kBodyIID, &found); status < 0) return status;
  if (!found) return S_OK;
  MekBody& body = *static_cast<MekBody*>(found);
  const MekScopeExit releaseBody([&body] { body.ReleaseModellerReference(); });

  if (Skips(settings, body)) return S_OK;
  try {
    MekTessellateParam parameter(configuration.Get(), settings->GetSag(), MekTessellateParam::Classic);
    FillParameters(*settings, parameter);
    return run(body, parameter);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const MekError& error) {
    return MekRIXIsANoMoreMemoryError(error) ? E_OUTOFMEMORY : E_FAIL;
  }
}
