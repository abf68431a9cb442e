/*
 * Turns a modeller body, a private copy of tessellation parameters and a few stored modes into a
 * new tessellated body. The setters only change what the next Run will use; bodies already made
 * are not touched. Run settles global mode first, then picks the polyhedral or the static kind by
 * the body's topology, and working mode 0 diverts it to RunGlobal. Body and parameters must both
 * be present by then, from the constructor or from SetBody and SetTessParam.
 */
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"

#include <new>

#include "platform/system/MekError.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekHZKTopTools.h"
#include "tessellation/body/MekRIXTessPolyBody.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"

namespace {

// Replaces working mode 0 once Run has chosen the global run, and is the mode in which RunGlobal
// makes its body.
constexpr int kWholeBodyMode = 3;
// The regularisation that turns global mode on by itself, even with no iso lines asked for.
constexpr int kIsoRegularisation = 3;

// The body that make builds, or null when memory ran out on the way: the platform's refusal and the standard
// library's are the same want of memory to the caller, who answers E_OUTOFMEMORY.
template <class Make>
auto MadeOrNull(Make make) -> decltype(make()) {
  // Only the two memory exceptions become null; anything else thrown by a constructor goes through
  // to the caller of Run.
  try {
    return make();
  } catch (const MekRIXNoMoreMemoryError&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Both ends count: with last 3, the values 0 and 3 pass while -1 and 4 do not.
bool IsInRange(int value, int last) { return value >= 0 && value <= last; }

// The pointer must be null or hold a counted body on entry, because a non-null value is released
// without further test.
void ReleaseOut(MekHZKTessBody*& out) {
  if (out) out->Release();
  out = nullptr;
}

}  // namespace

MekTessellateBodyBuilderStatic::MekTessellateBodyBuilderStatic() = default;

MekTessellateBodyBuilderStatic::MekTessellateBodyBuilderStatic(MekBody* body, const MekTessellateParam& parameters)
    : _Configuration(parameters.GetSoftwareConfiguration()),
      _Body(body),
      _Parameters(std::make_unique<MekTessellateParam>(parameters)),
      _BodyNotOwned(1) {
  // TraceParameters reads the copy in _Parameters without a null check, so it may run only once
  // that copy exists.
  if (MekRIXModellerSwitches::TessellateTraces) TraceParameters();
}

MekTessellateBodyBuilderStatic::~MekTessellateBodyBuilderStatic() {
  _Configuration = MekRef<MekSoftwareConfiguration>();
  _Parameters.reset();
  if (_Body && !_BodyNotOwned) _Body->Release();
  _WorkingMode = 0;
  _Precision = 1;
  _MicronMode = 0;
}

int MekTessellateBodyBuilderStatic::Release() {
  // The builder must have been created with new, and must not be used after this call.
  delete this;
  return 0;
}

void MekTessellateBodyBuilderStatic::TraceParameters() const {
  unsigned short nbIsoU = 0, nbIsoV = 0;
  _Parameters->GetNbIsopars(nbIsoU, nbIsoV);
  MekRIXOutput::GetOut() << "--->>> MekTessellateBodyBuilderStatic::SetTessParam - Sag : "
                         << _Parameters->GetMaxDeviation() << " - MaxStep " << _Parameters->GetMaxStep()
                         << " - MaxAngle " << _Parameters->GetMaxAngle() << " - NbIsoparU " << nbIsoU << " - NbIsoparV "
                         << nbIsoV << " - Regularize " << _Parameters->GetTessRegularize() << " - Adaptive quality "
                         << _Parameters->GetTessAdaptiveQuality() << '\n';
}

void MekTessellateBodyBuilderStatic::SetTessParam(const MekTessellateParam& parameters) {
  _Parameters = std::make_unique<MekTessellateParam>(parameters);
  _Configuration = MekRef<MekSoftwareConfiguration>(parameters.GetSoftwareConfiguration());
  if (MekRIXModellerSwitches::TessellateTraces) TraceParameters();
}

void MekTessellateBodyBuilderStatic::SetBody(MekBody* body) {
  // Giving the constructor's body again changes nothing, so that body stays unreferenced. A null
  // body drops the present one, after which Run answers E_FAIL.
  if (body == _Body) return;
  // A body that came with the constructor was never referenced.
  if (_Body && !_BodyNotOwned) _Body->Release();
  _Body = body;
  _BodyNotOwned = 0;
  if (_Body) _Body->AddRef();
}

void MekTessellateBodyBuilderStatic::SetWorkingMode(int mode) {
  if (IsInRange(mode, 3)) _WorkingMode = mode;
}

void MekTessellateBodyBuilderStatic::SetPrecision(int precision) {
  if (IsInRange(precision, 1)) _Precision = precision;
}

void MekTessellateBodyBuilderStatic::SetMicronTessellation(int mode) {
  if (IsInRange(mode, 1)) _MicronMode = mode;
}

MekStatus MekTessellateBodyBuilderStatic::Run(MekHZKTessBody*& out, int geomVisu, int prepare) {
  // Global mode is only ever raised here. With geometric visualisation, 5 iso lines in U and 0 in
  // V set it to 1, as do 0 and 0 with regularisation 3. It then stays 1 for later runs of this
  // builder.
  if (geomVisu && _Parameters) {
    unsigned short nbIsoU = 0, nbIsoV = 0;
    _Parameters->GetNbIsopars(nbIsoU, nbIsoV);
    if (nbIsoU != 0 || nbIsoV != 0 || _Parameters->GetTessRegularize() == kIsoRegularisation ||
        MekRIXUVCacheSwitches::TessBodyGlobalMode == 1)
      _GlobalMode = 1;
  }
  if (_GlobalMode && _Parameters) {
    unsigned short nbIsoU = 0, nbIsoV = 0;
    _Parameters->GetNbIsopars(nbIsoU, nbIsoV);
    MekRIXOutput::GetOut() << "   >>> MekTessellateBodyBuilderStatic::Run - _GlobalMode : " << _GlobalMode
                           << " - Regularize : " << _Parameters->GetTessRegularize() << " - NbIsoparU : " << nbIsoU
                           << " - NbIsoparV : " << nbIsoV
                           << " - Adaptive quality : " << _Parameters->GetTessAdaptiveQuality() << '\n';
  }
  // The stored mode becomes 3 before the run, so a second Run on the same builder takes the
  // ordinary path below unless SetWorkingMode(0) is called again.
  if (_WorkingMode == 0) {
    _WorkingMode = kWholeBodyMode;
    return RunGlobal(out, geomVisu);
  }
  ReleaseOut(out);
  if (!_Body || !_Parameters) return E_FAIL;
  if (MekHZKTopTools::IsARIXPolyhedralTopology(*_Body)) {
    out = MadeOrNull([&] { return new MekRIXTessPolyBody(_Body, *_Parameters, _WorkingMode, _Precision, 0); });
    return out ? S_OK : E_OUTOFMEMORY;
  }
  MekTessellateBodyStatic* const made = MakeStaticBody(_WorkingMode, prepare, geomVisu);
  if (!made) return E_OUTOFMEMORY;
  out = made;
  return S_OK;
}

MekStatus MekTessellateBodyBuilderStatic::RunGlobal(MekHZKTessBody*& out, int geomVisu) {
  ReleaseOut(out);
  if (!_Body || !_Parameters) return E_FAIL;
  if (MekHZKTopTools::IsARIXPolyhedralTopology(*_Body)) {
    out = MadeOrNull(
        [&] { return new MekRIXTessPolyBody(_Body, *_Parameters, kWholeBodyMode, _Precision, _BodyNotOwned); });
    return out ? S_OK : E_OUTOFMEMORY;
  }
  MekTessellateBodyStatic* const made = MakeStaticBody(kWholeBodyMode, 1, geomVisu);
  if (!made) return E_OUTOFMEMORY;
  out = made;
  // The body is already in out when its caches are filled, so a failed run still leaves the caller
  // a body to release.
  return made->RunGlobal();
}

MekTessellateBodyStatic* MekTessellateBodyBuilderStatic::MakeStaticBody(int workingMode, int prepare,
                                                                        int geomVisu) const {
  // When the tessellator cannot be made, the body gives back what it held.
  MekTessellateBodyStatic* const made = MadeOrNull([&] {
    // The made body follows the builder's ownership: with _BodyNotOwned at 1 it takes no reference
    // either, so the modeller body must outlive it too.
    return new MekTessellateBodyStatic(_Body, *_Parameters, workingMode, _Precision, prepare, _BodyNotOwned);
  });
  if (!made) return nullptr;
  // The constructor does not take these three modes, so they are set before anyone sees the body,
  // and before RunGlobal fills its caches.
  made->SetGeomVisu(geomVisu);
  made->SetGlobalMode(_GlobalMode);
  made->SetMicronTessellation(_MicronMode);
  return made;
}
