// The surface criteria on points and evaluations made by hand, so that each of their rules can be told apart.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessCheckResult.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"
#include "tessellation/sampling/surface/criteria/FixedZoneCriteria.h"
#include "tessellation/sampling/surface/criteria/MekTessStandardSurfaceCriterion.h"
#include "tests/sampling/CurveRun.h"
#include "tests/sampling/SurfaceRun.h"
#include "tests/support/RunState.h"

namespace {

using Reason = MekTessCheckResult::Reason;

// z = bend u² / 2 over the plane: the iso lines of constant v have the curvature `bend` at u = 0.
class Bent final : public MekSurface {
 public:
  explicit Bent(double bend) : _Bend(bend) { SetLimits(MekSurLimits(-1, -1, 1, 1, GetParamReference())); }

  const char* GetClassName() const override { return "Bent"; }
  void Derive(double u, double v, int, MekSurDerivatives& derivatives) const override {
    derivatives = {};
    derivatives._S = {u, v, _Bend * u * u / 2};
    derivatives._Su = {1, 0, _Bend * u};
    derivatives._Sv = {0, 1, 0};
    derivatives._Suu = {0, 0, _Bend};
  }

 private:
  double _Bend;
};

class SurfaceCriteriaTest : public RunStateTest {
 protected:
  MekTessMemoryManager _Arena{MekTessMemorySurfaceSamplerTempo};
  MekPlane _Plane{MekMathAxis()};
};

TEST_F(SurfaceCriteriaTest, ASegmentFailsForItsZoneItsTurnOrItsTangentPlanes) {
  // A sag of 0.01 lets a segment be 0.0929 long before its turn counts, and a point stray as far from a tangent plane.
  CurveRun run(MekTessSettings(0.01, MekTessSettings::DefaultStep, MekPI / 6));
  const MekTessStandardSurfaceCriterion criterion(nullptr, _Arena, *run.Sampler().GetSamplingData());
  const struct {
    double length, height, turnDegrees, zone;
    Reason reason;
  } cases[] = {
      {0.05, 0, 0, 1, Reason::kNone},  {0.05, 0, 40, 1, Reason::kNone},  {1, 0, 40, 2, Reason::kAngle},
      {1, 0, 20, 2, Reason::kTangent}, {1, 0.1, 0, 2, Reason::kTangent}, {1, 0.09, 0, 2, Reason::kNone},
      {1, 0, 0, 0.5, Reason::kZone},
  };
  for (const auto& [length, height, turnDegrees, zone, reason] : cases) {
    SCOPED_TRACE(testing::Message() << length << " long, " << height << " high, turning " << turnDegrees);
    const double turn = turnDegrees * MekPI / 180;
    const MekTessSurfaceZone widths{zone, zone};
    MekMathPoint start(0, 0, 0), end(length, 0, height);
    const MekTessPointOnSurface first(_Plane.CreateParam(0, 0), &start, {0, 0, 1}, nullptr, nullptr, &widths);
    const MekTessPointOnSurface second(_Plane.CreateParam(length, 0), &end, {-std::sin(turn), 0, std::cos(turn)},
                                       nullptr, nullptr, &widths);
    MekTessCheckResult result;
    criterion.CheckPoints(first, second, result);
    EXPECT_EQ(result.GetReason(), reason);
    EXPECT_EQ(result.GetObject(),
              result.IsSuccessful() ? MekTessCheckResult::Object::kNone : MekTessCheckResult::Object::kSurface);
  }
}

TEST_F(SurfaceCriteriaTest, WithAStepACuspSetsNoLimit) {
  const struct {
    double bend;
    bool withStep, unlimited;
  } cases[] = {{2000, true, true}, {2000, false, false}, {500, true, false}};
  for (const auto& [bend, withStep, unlimited] : cases) {
    CurveRun run(MekTessSettings(0.01, withStep ? 5 : MekTessSettings::DefaultStep));
    const MekTessStandardSurfaceCriterion criterion(nullptr, _Arena, *run.Sampler().GetSamplingData());
    const Bent surface(bend);
    MekSurEvalLocal local;
    surface.Eval(surface.CreateParam(0, 0), MekSurEvalCommand::EvalUpToSecondDerivatives, local);
    const MekTessSurfaceZone& zone = *criterion.GetZone(local);
    EXPECT_EQ(zone.u >= NoLimit() && zone.v >= NoLimit(), unlimited) << bend << (withStep ? " with a step" : "");
  }
}

TEST_F(SurfaceCriteriaTest, ASphereDividesItsChordByEachCoefficient) {
  CurveRun run(MekTessSettings(0.01));
  const MekTessSamplerData& data = *run.Sampler().GetSamplingData();
  const MekTessSphereSurfaceCriterion even(10, nullptr, 1, 1, _Arena, data), uneven(10, nullptr, 2, 0.5, _Arena, data);
  MekSurEvalLocal local;
  const MekTessSurfaceZone &evenZone = *even.GetZone(local), &unevenZone = *uneven.GetZone(local);
  EXPECT_DOUBLE_EQ(unevenZone.u, evenZone.u / 2);
  EXPECT_DOUBLE_EQ(unevenZone.v, evenZone.v * 2);
}

// (u + v, u v, 0): at the origin both derivatives are (1, 0, 0), and the surface has no normal.
class Folded final : public MekSurface {
 public:
  Folded() { SetLimits(MekSurLimits(-1, -1, 1, 1, GetParamReference())); }

  const char* GetClassName() const override { return "Folded"; }
  void Derive(double u, double v, int, MekSurDerivatives& derivatives) const override {
    derivatives = {};
    derivatives._S = {u + v, u * v, 0};
    derivatives._Su = {1, v, 0};
    derivatives._Sv = {1, u, 0};
    derivatives._Suv = {0, 1, 0};
  }
};

TEST_F(SurfaceCriteriaTest, APointWithoutANormalSetsNoLimit) {
  SurfaceRun run(MekTessSettings(0.01));
  Folded folded;
  MekTessSurface& surface = run.Analyse(folded);
  const struct {
    double u, v;
    bool unlimited;
  } cases[] = {{0, 0, true}, {0.5, -0.5, false}};
  for (const auto& [u, v, unlimited] : cases) {
    const MekTessPointOnSurface& point = *surface.CreatePoint(folded.CreateParam(u, v), nullptr, nullptr);
    EXPECT_EQ(point.GetWidthU() >= NoLimit() && point.GetWidthV() >= NoLimit(), unlimited) << u << ", " << v;
  }
}

// A flat sheet needs only its two end lines: those laid at its knots and middles go.
TEST_F(SurfaceCriteriaTest, UselessLinesOfAFlatSheetGo) {
  for (const int patches : {1, 12}) {
    for (const bool configured : {false, true}) {
      if (configured) UseLevel(GetKvdRIXLevel());
      Surfaces surfaces;
      MekSurface& sheet = surfaces.Sheet(100, patches, [](double, double) { return 0.0; });
      SurfaceRun run(MekTessSettings(0.1));
      EXPECT_EQ(LinesOf(run.Lay(sheet)).size(), 2u) << patches << (configured ? " patches, configured" : " patches");
    }
  }
}

// Of the lines that the refinement of the bump leaves, one is needed by none of its neighbours. Only a run that no
// generation holds back looks for such lines once the grid is refined.
TEST_F(SurfaceCriteriaTest, OnlyAnUnversionedRunDropsTheUselessLinesOfARefinedGrid) {
  for (const bool configured : {false, true}) {
    if (configured) UseLevel(GetKvdRIXLevel());
    Surfaces surfaces;
    SurfaceRun run{MekTessSettings(0.1)};
    EXPECT_EQ(LinesOf(run.Lay(surfaces.BumpySheet())).size(), configured ? 33u : 32u);
  }
}

}  // namespace
