#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/system/MekStatus.h"
#include "platform/system/MekXHContext.h"
#include "tessellation/core/MekTessModes.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXZorSettings.h"

class MekBody;

// What every mesher run of a modeller-side tessellator shares: the mesher's settings for the run, the result store,
// and the result as it forms. The result is the store's status once the mesher did its work, E_FAIL when the mesher
// failed or a modeller error cut the run short; running out of memory passes on to the caller.
template <class Store>
class MekRIXTessRun {
 public:
  template <class... StoreArguments>
  MekRIXTessRun(const MekRIXZorSettings& settings, const char* name, StoreArguments&&... arguments)
      : _Name(name),
        _TessSettings(settings.GetTessSettings()),
        _Store(std::forward<StoreArguments>(arguments)...),
        _Configuration(settings.GetSoftwareConfiguration()) {
    MekTessSettings::TemporaryActiveNewModeWithVersionning();
    _TessSettings.SetTypeSortie(0);
    if (MekRIXModellerSwitches::UseMeshRichItf) _TessSettings.SetDoctor(kDoctorTrianglesOnly);
  }

  Store& GetStore() { return _Store; }
  const MekTessSettings& GetTessSettings() const { return _TessSettings; }
  std::unique_ptr<MekTessellate> NewTessellate(MekBody* body = nullptr) const {
    return std::make_unique<MekTessellate>(body, _TessSettings, _Configuration, _Name);
  }

  // Runs the mesher calls in a modeller error frame; an error caught there makes the result E_FAIL.
  template <class Calls>
  bool Guarded(Calls calls) {
    if (MekXHContext::Run(calls)) return true;
    _Result = E_FAIL;
    _Caught = true;
    return false;
  }
  // The store's status once the mesher did its work; a failed mesher is a failure.
  void Take(MekTessDiagnostic diagnostic) {
    _Diagnostic = diagnostic;
    if (Delivered(diagnostic))
      _Result = _Store.GetStatus();
    else if (diagnostic == MekTessDiagnosticFailed)
      _Result = E_FAIL;
  }

  MekStatus Result() const { return _Result; }
  void SetResult(MekStatus result) { _Result = result; }
  bool Caught() const { return _Caught; }
  MekTessDiagnostic Diagnostic() const { return _Diagnostic; }

  static bool Delivered(MekTessDiagnostic diagnostic) {
    return diagnostic == MekTessDiagnosticDone || diagnostic == MekTessDiagnosticPartial;
  }
  // The first diagnostic that is not "done".
  static MekTessDiagnostic FirstNonZero(std::initializer_list<MekTessDiagnostic> diagnostics) {
    for (const MekTessDiagnostic diagnostic : diagnostics)
      if (diagnostic != MekTessDiagnosticDone) return diagnostic;
    return MekTessDiagnosticDone;
  }

 private:
  const char* _Name;
  MekTessSettings _TessSettings;
  Store _Store;
  MekSoftwareConfiguration* _Configuration;
  MekStatus _Result = S_OK;
  bool _Caught = false;
  MekTessDiagnostic _Diagnostic = MekTessDiagnosticDone;
};
