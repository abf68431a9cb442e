// The wrappers that let a rebuilt mesh carry geometry with no canonical form: they evaluate the modeller's curve or
// surface on demand, on the modeller's own parameters.

#include <utility>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/rebuild/MekPolyMathRIXCurve.h"
#include "tessellation/rebuild/MekPolyMathRIXSurface.h"

namespace {

// Gives back the wrapper's reference, and has the factory remove the object when the wrapper owns it.
void LetGo(const MekIRIXObject* object, MekGeoFactory* factory, unsigned char owning) {
  // A wrapper built over a null object took no reference, so there is none to give back.
  if (!object) return;
  object->ReleaseModellerReference();
  // The wrapper's own reference goes back before the removal, so it no longer holds the object
  // when the factory is asked to drop it. Without a factory an owning wrapper merely releases its
  // reference.
  if (owning && factory) factory->Remove(object);
}

}  // namespace

MekPolyMathRIXCurve::MekPolyMathRIXCurve(MekGeoFactory* factory, MekSoftwareConfiguration* configuration,
                                         const MekCurve* curve, bool owning)
    : _Curve(curve), _Factory(factory), _Configuration(configuration), _Owning(owning ? 1 : 0) {
  // Pairs with the release in LetGo, which the destructor calls; both skip a null curve, so the
  // count stays balanced.
  if (_Curve) _Curve->AddModellerReference();
}

MekPolyMathRIXCurve::~MekPolyMathRIXCurve() { LetGo(_Curve, _Factory, _Owning); }

void MekPolyMathRIXCurve::Evaluate(double t, MekMathPoint& point) const {
  // Without a curve the caller's point keeps the value it came in with. The plain number t must
  // first become a parameter of this curve.
  if (_Curve) point = _Curve->EvalPoint(_Curve->CreateParam(t));
}

void MekPolyMathRIXCurve::EvaluateDerivative(double t, std::array<double, 3>& derivative) const {
  if (_Curve) _Curve->EvalFirstDeriv(_Curve->CreateParam(t)).GetCoord(derivative.data());
}

std::unique_ptr<MekPolyMathCurve> MekPolyMathRIXCurve::Clone() const {
  // The clone shares the curve and takes its own reference in the constructor. It is made
  // non-owning so that the factory is not asked to remove the same curve twice.
  return std::make_unique<MekPolyMathRIXCurve>(_Factory, _Configuration, _Curve, false);
}

// The limits are copied, so the caller may discard its own after construction. Null limits are
// accepted, but such a wrapper cannot be cloned.
MekPolyMathRIXSurface::MekPolyMathRIXSurface(MekGeoFactory* factory, MekSoftwareConfiguration* configuration,
                                             const MekSurface* surface, const MekSurLimits* limits, int orientation,
                                             bool owning)
    : _Surface(surface),
      _Limits(limits ? std::make_unique<MekSurLimits>(*limits) : nullptr),
      _Orientation(orientation),
      _Factory(factory),
      _Configuration(configuration),
      _Owning(owning ? 1 : 0) {
  if (_Surface) _Surface->AddModellerReference();
}

MekPolyMathRIXSurface::~MekPolyMathRIXSurface() {
  // The evaluation result is dropped while the surface is still referenced, before LetGo may have
  // the factory remove it.
  _Local.reset();
  LetGo(_Surface, _Factory, _Owning);
}

// Callers must have checked _Surface. The result lives in one buffer per wrapper, made at first
// use and overwritten by the next evaluation, so copy what you need before evaluating again, and
// do not evaluate one wrapper from two threads at once.
const MekSurEvalLocal& MekPolyMathRIXSurface::EvaluateAt(double u, double v, int command) const {
  if (!_Local) _Local = std::make_unique<MekSurEvalLocal>();
  _Surface->Eval(_Surface->CreateParam(u, v), command, *_Local);
  return *_Local;
}

MekMathVector MekPolyMathRIXSurface::OrientedNormal(const MekSurEvalLocal& local) const {
  const MekMathVector& normal = local.GetNormal();
  // Any orientation other than 1 flips the normal, 0 included. With orientation -1 a normal of (0,
  // 0, 2) comes out as (0, 0, -1).
  return (_Orientation == 1 ? normal : -normal).Normalized();
}

void MekPolyMathRIXSurface::Evaluate(double u, double v, MekMathPoint& point) const {
  if (_Surface) point = EvaluateAt(u, v, MekSurEvalCommand::EvalPoint).GetPoint();
}

void MekPolyMathRIXSurface::Evaluate(double u, double v, MekMathPoint& point, MekMathVector& normal) const {
  if (!_Surface) return;
  const MekSurEvalLocal& local = EvaluateAt(u, v, MekSurEvalCommand::EvalUpToNormal);
  point = local.GetPoint();
  normal = OrientedNormal(local);
}

void MekPolyMathRIXSurface::Evaluate(double u, double v, MekMathVector& normal) const {
  if (_Surface) normal = OrientedNormal(EvaluateAt(u, v, MekSurEvalCommand::EvalUpToNormal));
}

void MekPolyMathRIXSurface::EvaluatePartialDerivatives(double u, double v, MekMathVector& du, MekMathVector& dv) const {
  if (!_Surface) return;
  // The derivatives are handed over as the surface gives them: orientation is not applied here, so
  // on a flipped wrapper they do not turn with the normal.
  const MekSurEvalLocal& local = EvaluateAt(u, v, MekSurEvalCommand::EvalUpToFirstDerivatives);
  du = local.GetFirstDerivativeU();
  dv = local.GetFirstDerivativeV();
}

void MekPolyMathRIXSurface::GetSecondDerivatives(double u, double v, MekMathVector& duu, MekMathVector& duv,
                                                 MekMathVector& dvv) const {
  if (!_Surface) return;
  const MekSurEvalLocal& local = EvaluateAt(u, v, MekSurEvalCommand::EvalUpToSecondDerivatives);
  duu = local.GetSecondDerivativeU2();
  duv = local.GetSecondDerivativeUV();
  dvv = local.GetSecondDerivativeV2();
}

std::unique_ptr<MekPolyMathQuadSurface> MekPolyMathRIXSurface::Clone() const {
  // Callers must be ready for a null clone when the wrapper was built without limits.
  if (!_Limits) return nullptr;
  return std::make_unique<MekPolyMathRIXSurface>(_Factory, _Configuration, _Surface, _Limits.get(), _Orientation,
                                                 false);
}
