/*
 * Measures a modeller surface for the mesher: its smallest parameter step, whether a box of it
 * folds or bends too sharply, and how many lines a cone or points a tabulated profile should get.
 * Evaluation, speed and the fold test work on the surface as given, while questions about kind,
 * profile and knots go to the analysed shape. The constructor sets that shape first, then the
 * grid's specifics, and last the step, under a lock held until it returns. Without a surface or
 * sampling data the analysed shape stays null, and the queries that depend on it fall back to
 * false, zero or empty results.
 */
#include "tessellation/sampling/surface/MekTessSurfaceRIX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekOffsetSurface.h"
#include "platform/geometry/surfaces/MekSurfaceAnalysis.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/SamplingModes.h"

namespace {

// A cone gets a line for every so many radians that it turns, up to a few.
constexpr double kConeAnglePerLine = 0.62;
constexpr int kMostConeLines = 5;

// A surface that cannot be offset this far bends too sharply to be refined.
constexpr double kSmallestOffset = 0.01;

std::span<const double> KnotsOf(const MekKnotVector* knots) {
  return knots ? knots->GetKnots() : std::span<const double>();
}

const MekCurve* ProfileOf(const MekSurface* surface) {
  const auto* const tabulated = MekCast<MekTabulatedSurface>(surface);
  return tabulated ? tabulated->GetProfile() : nullptr;
}

// A profile that is drawn on another tabulated surface goes by the knots of that one's profile.
const MekKnotVector* ProfileKnotsOf(const MekSurface* surface) {
  const MekCurve* const profile = ProfileOf(surface);
  if (!profile) return nullptr;
  if (profile->GetKnotVector()) return profile->GetKnotVector();
  const auto* const pcurve = MekCast<MekPCurve>(profile);
  // The recursion goes from a curve on a surface to the profile of that surface. It ends at a
  // profile with knots of its own, at one that is no such curve, or at a surface that is not
  // tabulated.
  return pcurve ? ProfileKnotsOf(pcurve->GetSurface()->GetUnderlyingSurface()) : nullptr;
}

// The largest length of a first derivative, at the few places that tell for the kind of surface.
class SpeedProbe {
 public:
  SpeedProbe(const MekSurface& surface, double resolution) : _Surface(surface), _Resolution(resolution) {}

  // The shape decides where to look, but the speeds are those of the surface given to the
  // constructor. The result stays 0 when no speed was accepted.
  double Measure(const MekSurface& shape) {
    RunInObjectFrame([&] { Sample(shape); });
    return _Largest;
  }

 private:
  void Sample(const MekSurface& shape) {
    const bool isCanonical = shape.IsATypeOf(MekCanonicalSurfaceType);
    // First derivatives on a plane or a cylinder have the same length everywhere, so one corner is
    // enough.
    if (isCanonical && (shape.IsATypeOf(MekPlaneType) || shape.IsATypeOf(MekCylinderType))) {
      TakeBoth(shape.GetLimits().GetLow());
    } else if (isCanonical && shape.IsATypeOf(MekSphereType)) {
      Take(SpeedsAt(shape.GetLimits().GetParamAt(0, 0.5)).first);
    } else if (isCanonical && shape.IsATypeOf(MekTorusType)) {
      const auto [inU, inV] = SpeedsAt(shape.GetLimits().GetParamAt(0, 0.5));
      if (inU > _Resolution) Take(inU);
      Take(inV);
    } else {
      // Other kinds are sampled at two opposite corners of the surface's own limits, so the result
      // is an estimate and not an upper bound.
      TakeBoth(_Surface.GetLimits().GetLow());
      TakeBoth(_Surface.GetLimits().GetHigh());
    }
  }

  std::pair<double, double> SpeedsAt(const MekSurParam& param) const {
    MekMathVector alongU, alongV;
    _Surface.EvalFirstDeriv(param, alongU, alongV);
    return {alongU.Norm(), alongV.Norm()};
  }

  void TakeBoth(const MekSurParam& param) {
    const auto [inU, inV] = SpeedsAt(param);
    Take(inU);
    Take(inV);
  }

  void Take(double speed) {
    // A speed of 1e8 times the scale or more is dropped, and so is one that is not a number,
    // because the comparison is then false. Otherwise one degenerate place would drive the
    // parameter step towards zero.
    if (speed < 1e8 * MekTessInfo::GetMekTolerance().GetScale()) _Largest = std::max(_Largest, speed);
  }

  const MekSurface& _Surface;
  double _Resolution;
  double _Largest = 0;
};

// An analysis that fails on the box and again on the whole surface counts as a twist.
bool FoldsBack(const MekSurface& surface, const MekSurLimits& box, double resolution) {
  const bool passesConfiguration = MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_VariousXtv_DeployConfigL09QX2);
  const MekSoftwareConfiguration* const configuration =
      passesConfiguration ? MekTessInfo::GetRIXSoftwareConfigurationEvenIfItDoesNotExist() : nullptr;
  bool isTwisted = true;
  const auto analyse = [&](const MekSurLimits& limits) {
    return RunInObjectFrame([&] {
      const auto analysis = MekHZKCreateTwistAnalysis(surface.GetFactory(), configuration, surface, limits);
      // The curvature bound is the inverse of the resolution: 0.001 gives 1000, which is a bend of
      // radius 0.001.
      if (PassesEveryGeneration()) analysis->SetMaxCurvature(1 / resolution);
      analysis->Run();
      isTwisted = analysis->IsTwisted();
    });
  };
  // The second run covers the whole surface, so its answer can come from a fold outside the box.
  if (!analyse(box)) analyse(surface.GetLimits());
  return isTwisted;
}

// An offset surface is judged by its basis surface, whose room its own offset has partly used.
// With offset 5 and a positive limit of 3, 3 < 5 means that the room is used up. Negative limits
// compare with their sign: offset -2 is beyond a limit of -1.5, as -1.5 > -2. With offset 0
// neither comparison applies, and just limits smaller than kSmallestOffset count.
bool BendsTooSharply(const MekSurface& shape, const MekGeoFactory* factory, const MekSurLimits& box) {
  const auto* const offsetSurface = MekCast<MekOffsetSurface>(&shape);
  const double offset = offsetSurface ? offsetSurface->GetOffset() : 0.0;
  const auto analysis = MekHZKCreateMaxOffset(factory, MekTessInfo::GetRIXSoftwareConfiguration(),
                                              offsetSurface ? *offsetSurface->GetBasisSurface() : shape, box);
  analysis->Run();
  const auto leavesNoRoom = [](MekHZKMaxOffset::Offset limit, bool isUsedUp) {
    return limit._Kind != MekHZKMaxOffset::kUnlimited && (isUsedUp || std::abs(limit._Value) < kSmallestOffset);
  };
  const MekHZKMaxOffset::Offset positive = analysis->GetPositiveOffset(), negative = analysis->GetNegativeOffset();
  return leavesNoRoom(positive, offset > 0 && positive._Value < offset) ||
         leavesNoRoom(negative, offset < 0 && negative._Value > offset);
}

}  // namespace

MekTessSurfaceRIX::MekTessSurfaceRIX(MekSurface* surface, const MekSurLimits& limits, MekTessSurfaceSampler* sampler)
    : MekTessSurface(sampler), _Surface(surface) {
  if (!_Surface || !GetSamplingData()) {
    MekRIXnull();
    return;
  }
  _Analysed = _Surface->GetUnderlyingSurface();
  const MekGeometryLock lock(_Surface);
  InitializeSpecificity(limits);
  ComputeMinimumDistanceUV();
}

void MekTessSurfaceRIX::Eval(const MekSurParam& param, MekSurEvalCommand command, MekSurEvalLocal& local) const {
  _Surface->Eval(param, command, local);
}

unsigned MekTessSurfaceRIX::GetTagSurface() const { return _Analysed ? _Analysed->GetPersistentTag() : 0; }

const char* MekTessSurfaceRIX::GetId() const {
  // One buffer serves all objects, so a returned text lasts until the next call that formats one.
  // Text beyond 151 characters is cut.
  static char text[152];
  if (!_Analysed) return "";
  const int tag = _Analysed->GetPersistentTag();
  if (const auto* const cylinder = MekCast<MekCylinder>(_Analysed))
    std::snprintf(text, sizeof text, "Persistent Tag : %d which is a %s with radius %f", tag, cylinder->GetClassName(),
                  cylinder->GetRadius());
  else
    std::snprintf(text, sizeof text, "Persistent Tag : %d which is a %s ", tag, _Analysed->GetClassName());
  return text;
}

void MekTessSurfaceRIX::ComputeMinimumDistanceUV() {
  if (!_Analysed || !GetSamplingData()) return MekRIXnull();
  const double speed = SpeedProbe(*_Surface, GetSurfaceTolerance().GetResolution()).Measure(*_Analysed);
  // Dividing by the speed turns a length into a parameter step: an EpsilonUV of 0.01 at speed 4
  // gives 0.0025. A speed of about 0 is replaced by 1, which avoids a division by zero and keeps
  // EpsilonUV as the step.
  const bool standsStill = TolerantZero(speed, MekTessInfo::GetMekTolerance().GetDirectionEpsilon());
  _MinimumDistanceUV = GetSamplingData()->EpsilonUV() / (standsStill ? 1.0 : speed);
}

bool MekTessSurfaceRIX::IsTwisted(double uMin, double vMin, double uMax, double vMax) const {
  if (!_Analysed) {
    MekRIXnull();
    return false;
  }
  const MekSurLimits box(uMin, vMin, uMax, vMax, _Surface->GetParamReference());
  // The fold test takes the surface as given and the bend test the analysed shape. The second
  // analysis is run only if the first finds no fold.
  return FoldsBack(*_Surface, box, GetSurfaceTolerance().GetResolution()) ||
         BendsTooSharply(*_Analysed, _Surface->GetFactory(), box);
}

void MekTessSurfaceRIX::ValidAndChangeConeSpecificity() {
  const auto* const cone = MekCast<MekCone>(_Analysed);
  if (!cone || GetCountIsopars() >= 3) return;
  const double turn = std::abs(cone->GetEndAngle() - cone->GetStartAngle());
  // The count includes the two border lines, hence the 2 taken off below. A quarter turn gives
  // 1.57 / 0.62 + 0.5 = 3.03, so 3 lines with one inserted; a full turn gives about 10.6 and is
  // held to 5.
  const int lineCount = std::min(kMostConeLines, ToCount(turn / kConeAnglePerLine + 0.5));
  if (lineCount <= 2) return;
  const double extent = AcrossLines().Extent(), smallestStep = GetSamplingData()->EpsilonUV();
  InsertEvenIsopars(extent / (lineCount - 1) > smallestStep ? lineCount - 2 : ToCount(extent / smallestStep), 1, true);
}

// --- Profiles and knots ---

bool MekTessSurfaceRIX::IsRevolved() const { return _Analysed && _Analysed->IsATypeOf(MekRevolutionSurfaceType); }

bool MekTessSurfaceRIX::IsTabulated() const { return _Analysed && _Analysed->IsATypeOf(MekTabulatedSurfaceType); }

bool MekTessSurfaceRIX::IsTabulatedWithNurbs() const {
  // Looks at the direct profile alone: unlike ProfileKnotsOf, it does not follow a profile drawn
  // on another surface.
  const MekCurve* const profile = ProfileOf(_Analysed);
  return profile && profile->IsATypeOf(MekNurbsCurveType);
}

// An empty span means that there is no knot vector in this direction. The span owns nothing and
// must not be used after the knots it views are gone.
std::span<const double> MekTessSurfaceRIX::GetParamOfArcU() const {
  return KnotsOf(_Analysed ? _Analysed->GetKnotVectorU() : nullptr);
}

std::span<const double> MekTessSurfaceRIX::GetParamOfArcV() const {
  return KnotsOf(_Analysed ? _Analysed->GetKnotVectorV() : nullptr);
}

void MekTessSurfaceRIX::GetTangentesExtremite(double start, double end, MekMathVector& startTangent,
                                              MekMathVector& endTangent) const {
  // The start and end are parameters of the profile, not of the surface. The tangents are its
  // first derivatives with their length kept, and both outputs stay untouched when the surface is
  // not tabulated.
  const MekCurve* const profile = ProfileOf(_Analysed);
  if (!profile) return;
  startTangent = profile->EvalFirstDeriv(profile->CreateParam(start));
  endTangent = profile->EvalFirstDeriv(profile->CreateParam(end));
}

// About one point for each arc of the profile. Where the run asks for iso lines, they must fall on such points.
int MekTessSurfaceRIX::GetNbInitTab() {
  const MekKnotVector* const knots = ProfileKnotsOf(_Analysed);
  if (!knots) return 0;
  const int arcs = knots->GetNumberOfArcs();
  const MekTessSamplerData* const data = GetSamplingData();
  // With at most two initial points each way there are no inner lines to meet, so the arc count is
  // returned and _NbPtsGarde keeps its value.
  if (!data || (data->NbPtsInitU() <= 2 && data->NbPtsInitV() <= 2)) return arcs;
  // Lines of fixed u are crossed by moving in v, and the reverse, so the count of the other
  // parameter is taken.
  const int gridPoints = GetDirection() == MekIsoParamU ? data->NbPtsInitV() : data->NbPtsInitU();
  // _NbPtsGarde is the number of steps from one grid point to the next. With 10 arcs and 4 grid
  // points it is 10 / 3 = 3, giving 3 * 3 + 1 = 10 points, of which every third is a grid point.
  // With 3 arcs and 5 grid points it is 1, giving the 5 grid points themselves.
  _NbPtsGarde = arcs <= gridPoints ? 1 : arcs / (gridPoints - 1);
  return _NbPtsGarde * (gridPoints - 1) + 1;
}
