/*
 * Places the first points of a modeller curve according to its kind, and picks the criterion that
 * its segments are later checked against. The criterion is created in the body sampler's temporary
 * arena and the points in its main arena. Each inserted point is evaluated into the sampler's one
 * shared record, from which the criterion works out the point's zone; CheckPoints then compares
 * the zones of two neighbours. Which derivatives get evaluated depends on _Command, which the
 * criterion changes, so the criterion must be set before points that need zones are inserted.
 */
#include "tessellation/sampling/curve/MekTessCurve3D.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/curves/MekSpecialCurves.h"
#include "platform/math/MekMathCircle.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/curve/KnotCrossings.h"
#include "tessellation/sampling/curve/MekTessCurveCriterion.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"

MekTessCurve3D::MekTessCurve3D(MekCurve* curve, const MekCrvParam& start, const MekCrvParam& end,
                               MekTessCurveSampler* sampler)
    : MekTessCurve(start, end, sampler), _Curve(curve) {
  if (curve)
    _ParamReference = curve->GetParamReference();
  else
    MekRIXnull();
}

// --- The criterion and the first points ---

void MekTessCurve3D::InitializeCriterion() {
  // The helpers below dereference the curve, the sampler and the temporary arena without testing
  // them again, so this guard must stay in front.
  if (!_Curve || !_CurveSampler || !_CurveSampler->GetMemoryManagerToBeReset()) return MekRIXnull();
  ChooseInitialPoints();
  PreferInitPointsToMiddlePoint();
  SetCriterion(CreateCriterion());
}

// The sampler calls this only when neither the external nor the chordal discretiser has done the
// work. It suits curves of any kind, as those without a knot vector return at once.
void MekTessCurve3D::InitializeCriterionPartTwo() {
  if (_Curve) InitializeNurbsCriterion(*_Curve);
}

void MekTessCurve3D::ChooseInitialPoints() {
  if (const MekPCurve* pcurve = MekCast<MekPCurve>(_Curve)) {
    // The p-curve's own knots take precedence: the surface's knots are looked at only when the
    // p-curve is neither a NURBS nor a spline.
    if (pcurve->IsATypeOf(MekPNurbsType) || pcurve->IsATypeOf(MekPSplineType))
      InitializeNurbsCriterion(*pcurve);
    else if (HasKnots(*pcurve->GetSurface()))
      GetSpecificPoints(*pcurve, *pcurve->GetSurface());
  } else if (_Curve->IsATypeOf(MekNurbsCurveType) || _Curve->IsATypeOf(MekSplineCurveType)) {
    InitializeNurbsCriterion(*_Curve);
  } else if (const MekHelix* helix = MekCast<MekHelix>(_Curve)) {
    // The absolute value lets the helix turn either way. A turn of 6.28 with an angle limit of 0.5
    // gives 12.56, rounded up to 13 intervals and so 14 points, unless _MaxNbPoints is lower.
    const double turn = std::abs(helix->GetEndAngle() - helix->GetStartAngle());
    const int intervals = RoundCountUp(turn / _CurveSampler->GetSamplingData()->Angle(),
                                       MekTessInfo::GetMekTolerance().GetRelativeEpsilon());
    _DefaultNumberOfPoints = std::min(intervals + 1, _MaxNbPoints);
  }
}

MekTessCurveCriterion* MekTessCurve3D::CreateCriterion() {
  MekTessMemoryManager& arena = *_CurveSampler->GetMemoryManagerToBeReset();
  if (!_Curve->HasMathCurve()) return arena.Create<MekTessCurveCriterion>(*this);
  const auto form = _Curve->CreateMathCurve();
  const auto* circle = dynamic_cast<const MekMathCircle*>(form.get());
  // A mathematical form that is not a circle gets the criterion that works out one zone and shares
  // it. The circle's criterion below takes only numbers from the form, so the form may go when
  // this function returns.
  if (!circle) return arena.Create<MekTessCurve3DCriterion>(*this);

  using FixedStep = MekTessFixedStepCurveCriterion;
  const MekPCurve* pcurve = MekCast<MekPCurve>(_Curve);
  const bool halvesSag = pcurve && HalvesSagOfCirclesOn(*pcurve->GetSurface());
  return arena.Create<FixedStep>(*this, ParameterPerLength(*_Curve, *circle, 0.0), circle->GetRadius(),
                                 halvesSag ? FixedStep::kHalfSag : FixedStep::kWholeSag);
}

void MekTessCurve3D::InitializeNurbsCriterion(const MekCurve& curve) {
  const MekKnotVector* knots = curve.GetKnotVector();
  if (!knots) return;
  const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
  // The division is between integers: degrees 3 to 5 give 0, 6 gives 1 and 9 gives 2. The maximum
  // keeps degrees below 3 from giving -1.
  InitPointWalk(*this, resolution, resolution).OfferKnots(knots->GetKnots(), std::max(knots->GetDegree() / 3 - 1, 0));
}

void MekTessCurve3D::GetSpecificPoints(const MekPCurve& pcurve, const MekSurface& surface) {
  if (const MekPLine* line = MekCast<MekPLine>(&pcurve)) return GetSpecificOnPLine(*line, surface);
  RaiseDefaultPointsForKnots(surface, pcurve.EvalParamOnSurface(ParamAt(_StartParameter)),
                             pcurve.EvalParamOnSurface(ParamAt(_EndParameter)));
}

void MekTessCurve3D::GetSpecificOnPLine(const MekPLine& line, const MekSurface& surface) {
  const KnotCrossings crossings(line, surface);
  const MekTolerance& tolerance = MekTessInfo::GetMekTolerance();
  InitPointWalk walk(*this, tolerance.GetResolution(), tolerance.GetResolution() / tolerance.GetScale());
  if (!crossings.Exist() || !walk.HasRoom()) return;
  // Walking from the low to the high parameter makes the crossings come in the same order
  // whichever way the polyline runs.
  crossings.Walk(ParamAt(LowParameter()), ParamAt(HighParameter()),
                 [&](double parameter) { return walk.Offer(parameter); });
  if (crossings.HasSingleArc()) _DefaultNumberOfPoints = kEndsAndMiddle;
}

// --- Points ---

MekTessPointOnCurve* MekTessCurve3D::InsertPoint(double parameter, MekTessPointOnCurve* previous,
                                                 MekTessPointOnCurve* next, MekMathPoint* spacePoint,
                                                 MekTessCurveZone* zone) {
  // GetMemoryManager returns null when the sampler has no points creator, so this test also covers
  // the use of GetPointsCreator below.
  MekTessMemoryManager* const arena = _CurveSampler ? _CurveSampler->GetMemoryManager() : nullptr;
  if (!arena || !_Curve) {
    MekRIXnull();
    return nullptr;
  }
  // With a zone given, nothing is evaluated and the space point is stored as it came, even if
  // null. The general criterion dereferences the space points of both ends, so such a caller has
  // to supply one.
  if (!zone) {
    // The next insertion through this sampler overwrites this record, so nothing may keep a
    // reference to it.
    MekCrvEvalLocal& local = *_CurveSampler->GetLocalEvaluation();
    Eval(ParamAt(parameter), local);
    if (!spacePoint) spacePoint = _CurveSampler->GetPointsCreator()->CreatePoint(local.GetPoint());
    // Without a criterion the point keeps a null zone. That is harmless only while CheckPoints has
    // no criterion either, since the length check reads both zones untested.
    if (_Criterion) zone = _Criterion->ComputeZone(local);
  }
  MekTessPointOnCurve* const point = arena->Create<MekTessPointOnCurve>(parameter, previous, next, spacePoint, zone);
  ++_CountPoints;
  return point;
}

// Without a criterion the result stays untouched, which means that the segment passes.
void MekTessCurve3D::CheckPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                                 MekTessCheckResult& result) const {
  if (_Criterion) _Criterion->CheckSegment(start, end, result);
}

void MekTessCurve3D::Eval(const MekCrvParam& parameter, MekCrvEvalLocal& local) const {
  _Curve->Eval(parameter, _Command, local);
}

// --- Identity and result ---

const char* MekTessCurve3D::GetId() const {
  if (_Curve) return Describe(*_Curve);
  MekRIXnull();
  return nullptr;
}

unsigned int MekTessCurve3D::GetTag() const { return _Curve ? _Curve->GetPersistentTag() : 0; }

void MekTessCurve3D::GetResult(MekTessStore& store) { DeliverAsCurve(_Curve, store); }
