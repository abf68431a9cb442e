/*
 * Lays sampling grids on surfaces of many kinds and checks their lines, points, zones and measured
 * sag. A SurfaceRun built from settings owns the sampler; its Analyse gives the surface object
 * with its specific parameters and direction, and Lay fills that with lines, which the helpers
 * then walk. SurfaceFixture makes the surfaces and expects a run without reports. Small surface
 * classes defined between the tests tell the analysis only chosen facts, and ScriptedSurface feeds
 * chosen lines into the refinement. Regularize modes, adaptive quality and external discretisers
 * are global, and must be set before the grid they are meant for is laid.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>

#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekOffsetSurface.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSpecialSurfaces.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/math/MekMathSetOfPointsND.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/sampling/MekTessChecker.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tests/sampling/SurfaceRun.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using namespace MekTessTypes;
using ::testing::ElementsAre;

constexpr double kNoStep = MekMathInfinite;

// kNoStep stands for the default step, so that a caller can give an angle without a step, as in
// Settings(50, kNoStep, 1.5).
MekTessSettings Settings(double sag, double step = kNoStep, double angle = MekPI / 4) {
  return MekTessSettings(sag, step == kNoStep ? MekTessSettings::DefaultStep : step, angle);
}

int CountPoints(const MekTessSurface& surface) {
  int count = 0;
  for (const MekTessIsoLine* line : LinesOf(surface)) count += line->GetCountPoints();
  return count;
}

// Compares parameters exactly, without a tolerance: points of a regular grid must share the same
// values, not merely lie close together.
bool IsRegular(const MekTessSurface& surface) {
  return std::ranges::all_of(LinesOf(surface), [&](const MekTessIsoLine* line) {
    return ParametersOf(*line) == ParametersOf(*surface.GetFirstIsopar());
  });
}

// Lines and points ascend from limit to limit, and the counts are those of the chains.
void ExpectWellFormed(const MekTessSurface& surface) {
  double low[2], high[2];
  surface.GetExtremities(low[0], low[1], high[0], high[1]);
  // The ASSERT macros leave only this lambda, so front() and back() are not reached for an empty
  // chain, while the other lines are still checked.
  const auto expectSpan = [&](const std::vector<double>& values, int count, int axis) {
    ASSERT_EQ(values.size(), count);
    ASSERT_GE(count, 2);
    // Finds the first pair that does not strictly ascend, so a repeated parameter fails as well.
    EXPECT_EQ(std::ranges::adjacent_find(values, std::greater_equal()), values.end());
    EXPECT_NEAR(values.front(), low[axis], 1e-7);
    EXPECT_NEAR(values.back(), high[axis], 1e-7);
  };
  expectSpan(ParametersOf(surface), surface.GetCountIsopars(), FixedAxis(surface.GetDirection()));
  for (const MekTessIsoLine* line : LinesOf(surface))
    expectSpan(ParametersOf(*line), line->GetCountPoints(), RunningAxis(surface.GetDirection()));
}

// A surface that starts from the given lines and specific parameters.
class ScriptedSurface : public MekTessSurfaceRIX {
 public:
  ScriptedSurface(MekSurface& surface, SurfaceRun& run)
      : MekTessSurfaceRIX(&surface, surface.GetLimits(), &run.Sampler()) {}

  // Replaces the specific parameters of the first axis, runs the protected step on them and
  // returns what it leaves, so the rule can be tested on lists that no surface would yield.
  std::vector<double> Regularized(std::vector<double> values) {
    _Axes[0].specific = values;
    RegularizeSpecificPoints();
    return {_Axes[0].specific.begin(), _Axes[0].specific.end()};
  }

  bool IsTwisted(double, double, double, double) const override { return isTwisted; }

  // Lays the first lines only.
  MekTessSurface& Initialized() {
    InitializeIsopars();
    return *this;
  }

  // Must ascend and lie strictly inside the limits, because each line is put directly before the
  // last one without being sorted.
  std::vector<double> innerLines;
  TypeIsoLine innerType = IsoLineFixed;
  bool isTwisted = false;

 private:
  // The base class lays its first lines, then the scripted ones are added before refinement
  // starts. Their type decides whether the later clean-up may drop them.
  void InitializeIsopars() override {
    MekTessSurfaceRIX::InitializeIsopars();
    for (const double parameter : innerLines)
      InsertIsopar(parameter, GetLastIsopar()->GetPrevious(), GetLastIsopar(), false)->SetType(innerType);
  }
};

class SurfaceFixture {
 protected:
  // Makes every test that uses the fixture also a check for silence. As the second base, this part
  // is destroyed before the run state that holds the reports.
  ~SurfaceFixture() { EXPECT_EQ(MekGetReports().Count(), 0); }

  // Limits given to Make run u from, u to, v from, v to, unlike those given to SetLimits in the
  // classes below, which name the low corner first and then the high one.
  MekSurface& Plane(double sizeU, double sizeV) { return surfaces.Make<MekPlane>({0, sizeU, 0, sizeV}, MekMathAxis()); }
  // The parameter u is an arc length here: 10π on a radius of 10 is half a turn. The torus closes
  // both ways in the same manner, with 40π = 2π · 20 and 10π = 2π · 5.
  MekSurface& HalfCylinder() { return surfaces.Make<MekCylinder>({0, 10 * MekPI, 0, 20}, MekMathAxis(), 10.0); }
  MekSurface& HalfSphere() {
    return surfaces.Make<MekSphere>({0, 10 * MekPI, -5 * MekPI, 5 * MekPI}, MekMathAxis(), 10.0);
  }
  MekSurface& Torus() { return surfaces.Make<MekTorus>({0, 40 * MekPI, 0, 10 * MekPI}, MekMathAxis(), 20.0, 5.0); }
  // The same three on their angles.
  MekSurface& AngularHalfCylinder() { return surfaces.Make<MekCylinder>({0, MekPI, 0, 20}, MekMathAxis(), 10.0, 1.0); }
  MekSurface& AngularHalfSphere() {
    return surfaces.Make<MekSphere>({0, MekPI, -MekPI / 2, MekPI / 2}, MekMathAxis(), 10.0, 1.0, 1.0);
  }
  MekSurface& AngularTorus() {
    return surfaces.Make<MekTorus>({0, 2 * MekPI, 0, 2 * MekPI}, MekMathAxis(), 20.0, 5.0, 1.0, 1.0);
  }
  // The radius is 0 at v = 0, so the line of constant v there shrinks to the apex. With a scale of
  // 10, u from 0 to 10π is half a turn.
  MekSurface& ConeFromApex() { return surfaces.Make<MekCone>({0, 10 * MekPI, 0, 30}, MekMathAxis(), 0.0, 0.5, 10.0); }
  MekSurface& Revolution() {
    return surfaces.Make<MekRevolutionSurface>({0, 40, 0, 20}, Profile(), MekMathO, MekMathK, 10.0);
  }
  MekSurface& Extrusion() { return surfaces.Make<MekTabulatedSurface>({0, 40, 0, 25}, Profile(), MekMathJ); }
  // A cubic with six control points and inner knots at 12 and 25; these reappear as specific
  // parameters of the extrusion.
  MekCurve& Profile() {
    return *surfaces.factory.Create<MekNurbsCurve>(
        MekBSplineBasis(3, {0, 0, 0, 0, 12, 25, 40, 40, 40, 40}),
        std::vector<MekMathPoint>{{8, 0, 0}, {14, 0, 4}, {6, 0, 12}, {7, 0, 22}, {16, 0, 30}, {10, 0, 36}});
  }
  std::vector<MekSurface*> OneOfEachKind() {
    return {&Plane(30, 20),  &HalfCylinder(), &HalfSphere(), &Torus(),
            &ConeFromApex(), &Revolution(),   &Extrusion(),  &surfaces.BumpySheet()};
  }

  Surfaces surfaces;
};

class SurfaceGridTest : public RunStateTest, public SurfaceFixture {};
class SurfaceRegimeTest : public RegimeTest, public SurfaceFixture {};
INSTANTIATE_FOR_ALL_REGIMES(SurfaceRegimeTest);

// --- The kinds of surfaces ---

TEST_P(SurfaceRegimeTest, LinesOfAnalyticSurfacesFollowFromTheirRadii) {
  // The local regime works with half the sag on doubly curved surfaces; the plane and the cylinder
  // keep their counts. For the half sphere, steps of √(8 · 0.1 · 10) ≈ 2.83 over 31.4 need 12
  // intervals, and steps of 2 for a sag of 0.05 need 16, hence 13 or 17 lines and points.
  const int halvedSag = GetParam() == Regime::kLocal;
  const struct {
    MekSurface& surface;
    MekIsoParameter direction;
    int lines, points;
  } cases[] = {
      {Plane(10, 10), MekIsoParamU, 2, 2},
      {Plane(20, 10), MekIsoParamV, 2, 2},
      {HalfCylinder(), MekIsoParamV, 2, 13},
      {HalfSphere(), MekIsoParamU, halvedSag ? 17 : 13, halvedSag ? 17 : 13},
      {Torus(), MekIsoParamU, halvedSag ? 51 : 37, halvedSag ? 24 : 17},
      {AngularHalfCylinder(), MekIsoParamV, 2, 13},
      {AngularHalfSphere(), MekIsoParamU, halvedSag ? 17 : 13, halvedSag ? 17 : 13},
      {AngularTorus(), MekIsoParamU, halvedSag ? 51 : 37, halvedSag ? 24 : 17},
  };
  SurfaceRun run(Settings(0.1));
  for (const auto& [surface, direction, lines, points] : cases) {
    const MekTessSurface& grid = run.Lay(surface);
    SCOPED_TRACE(grid.GetId());
    EXPECT_EQ(grid.GetDirection(), direction);
    EXPECT_EQ(grid.GetCountIsopars(), lines);
    EXPECT_EQ(CountPoints(grid), lines * points);
  }
}

TEST_P(SurfaceRegimeTest, SweptSurfacesKeepTheSagWithoutWaste) {
  SurfaceRun run(Settings(0.05));
  const std::pair<MekSurface*, MekIsoParameter> cases[] = {
      {&ConeFromApex(), MekIsoParamU}, {&Revolution(), MekIsoParamV}, {&Extrusion(), MekIsoParamV}};
  for (const auto& [surface, direction] : cases) {
    const MekTessSurface& grid = run.Lay(*surface);
    SCOPED_TRACE(grid.GetId());
    EXPECT_EQ(grid.GetDirection(), direction);
    EXPECT_TRUE(IsRegular(grid));
    // Bounds the sag on both sides: at most about the 0.05 asked for, and at least 0.0295, since a
    // much smaller sag would mean needless points.
    EXPECT_NEAR(Measure(grid).sag, 0.04, 0.0105);
  }
  // The lines of the cone run along its straight rulings and need only their two ends. For the
  // extrusion the lines follow the profile, so two of them span the whole surface.
  EXPECT_EQ(run.Lay(ConeFromApex()).GetFirstIsopar()->GetCountPoints(), 2);
  EXPECT_EQ(run.Lay(Extrusion()).GetCountIsopars(), 2);
}

TEST_P(SurfaceRegimeTest, FreeFormSurfaceIsRefinedOnlyWhereItBends) {
  SurfaceRun run(Settings(0.05));
  const MekTessSurface& grid = run.Lay(surfaces.BumpySheet());
  ExpectWellFormed(grid);
  EXPECT_LT(Measure(grid).sag, 0.06);  // Chords across an inflection overshoot a little.
  int mostPoints = 0;
  for (const MekTessIsoLine* line : LinesOf(grid)) mostPoints = std::max(mostPoints, line->GetCountPoints());
  // Compares the densest line with the last one: a grid refined evenly would keep the sag too, but
  // would give both about the same count.
  EXPECT_GT(mostPoints, 3 * grid.GetLastIsopar()->GetCountPoints());
}

TEST_P(SurfaceRegimeTest, EveryModeLaysASoundGridWithinTheStep) {
  for (const int mode : {0, 2, 3, 4, 5}) {
    MekTessInfo::SetTessRegularize(mode, nullptr);
    SurfaceRun run(Settings(0.1, 4));
    for (MekSurface* surface : OneOfEachKind()) {
      const MekTessSurface& grid = run.Lay(*surface);
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << grid.GetId());
      ExpectWellFormed(grid);
      const PolylineMeasures measures = Measure(grid);
      // The uniform counts are rounded down.
      EXPECT_LT(measures.sag, mode == kRegularizeUniformGrid ? 0.14 : 0.105);
      // Planes lose their step from mode 3 on, and the chordal formulas let an interval be a quarter longer.
      if (mode >= 3 && surface->IsATypeOf(MekPlaneType))
        EXPECT_LE(CountPoints(grid), mode == kRegularizeUniformGrid ? 9 : 4);
      else
        EXPECT_LT(measures.longestSegment, mode == kRegularizeChordalGrid ? 5 : 4.001);
      // The sampling data are shared by all surfaces of a run. A plane that is laid without its
      // step must put it back, or the surfaces after it would lose theirs.
      EXPECT_TRUE(run.Sampler().GetSamplingData()->IsStepActive());
    }
  }
}

TEST_F(SurfaceGridTest, AdaptiveQualityRefinesSmallRadiiDownToAQuarterOfTheSag) {
  // The quality is set before the run is built, because the sampling data take it in at
  // construction. A quarter of the sag is 0.4 / 4 = 0.1, which the measured 0.055 to 0.105
  // surrounds closely.
  const auto sagOf = [](MekSurface& surface, int adaptive) {
    MekTessInfo::SetTessAdaptiveQuality(adaptive);
    SurfaceRun run(Settings(0.4));
    return Measure(run.Lay(surface)).sag;
  };
  for (MekSurface* surface : {&HalfCylinder(), &HalfSphere(), &ConeFromApex(), &Extrusion()}) {
    SCOPED_TRACE(surface->GetClassName());
    EXPECT_GT(sagOf(*surface, 0), 0.15);
    EXPECT_NEAR(sagOf(*surface, 1), 0.08, 0.025);
  }
}

TEST_F(SurfaceGridTest, WideConeGetsLinesEvenWhenTheCriterionAsksForNone) {
  SurfaceRun run(Settings(50, kNoStep, 1.5));
  // A sag of 50 is larger than the whole cone, which is 30 long, so the sag asks for no line
  // between the ends. Five lines still cut the half turn into four strips of 45 degrees.
  EXPECT_EQ(run.Lay(ConeFromApex()).GetCountIsopars(), 5);
}

// A surface mirrored in the origin and doubled.
class DoubledSurface : public MekTransformedSurface {
 public:
  explicit DoubledSurface(MekSurface& reference) : _Reference(reference) { SetLimits(reference.GetLimits()); }
  const char* GetClassName() const override { return "DoubledSurface"; }
  MekSurface* GetReferenceSurface() const override { return &_Reference; }
  // The analysis can reach the true size only by combining the reference surface with this
  // transformation; the cylinder itself still tells a radius of 10.
  const MekMathTransformation* GetTransformation() const override { return &_Doubling; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override {
    _Reference.Derive(u, v, order, derivatives);
    for (MekMathVector* vector : {&derivatives._S, &derivatives._Su, &derivatives._Sv}) *vector *= -2;
  }

 private:
  MekSurface& _Reference;
  MekMathTransformation _Doubling{{-2 * MekMathI, -2 * MekMathJ, -2 * MekMathK}, MekMathO};
};

// A torus that only tells that it is a blend of its minor radius.
class Blend : public MekBlendSurface {
 public:
  // The limits cover only a part of the torus, 30 along u and 8 along v, both in arc length.
  explicit Blend(MekSurface& torus) : _Torus(torus) { SetLimits({0, 0, 30, 8}); }
  const char* GetClassName() const override { return "Blend"; }
  // Adds the blend type to those of the base class, so that the surface is found to be a blend but
  // not a torus.
  bool IsATypeOf(int type) const override {
    return type == MekBlendBaseSurfaceType || MekBlendSurface::IsATypeOf(type);
  }
  bool HasConstantRadius() const override { return true; }
  double GetRadius() const override { return 5; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override {
    _Torus.Derive(u, v, order, derivatives);
  }

 private:
  MekSurface& _Torus;
};

TEST_F(SurfaceGridTest, KindsOfAModellerAreAnalysedByWhatTheyTell) {
  SurfaceRun run(Settings(0.1));
  DoubledSurface cylinder(HalfCylinder());
  // The doubled radius is 20: √(0.8 / 20) = 0.2 radians for each interval, so half a turn needs 16
  // intervals and 17 points, against 13 for the cylinder as it was made.
  EXPECT_EQ(run.Lay(cylinder).GetFirstIsopar()->GetCountPoints(), 17);

  Blend blend(Torus());
  const MekTessSurface& grid = run.Lay(blend);
  EXPECT_EQ(grid.GetDirection(), MekIsoParamU);
  // Follows from the told radius alone: √(8 · 0.1 · 5) = 2.
  EXPECT_DOUBLE_EQ(grid.GetFirstIsopar()->GetFirstPoint()->GetWidthV(), 2);
  EXPECT_NEAR(Measure(grid).sag, 0.09, 0.011);
}

// A spline that tells that it was made by sweeping.
class Sweep : public MekKindOf<MekSurface, MekSweepSurfaceType> {
 public:
  explicit Sweep(MekSurface& spline) : _Spline(spline) { SetLimits(spline.GetLimits()); }
  const char* GetClassName() const override { return "Sweep"; }
  // Gives access to the spline behind the sweep, while the type of the class itself tells only
  // that it is a sweep.
  const MekSurface* GetUnderlyingSurface() const override { return &_Spline; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override {
    _Spline.Derive(u, v, order, derivatives);
  }

 private:
  MekSurface& _Spline;
};

TEST_P(SurfaceRegimeTest, OnlyALocalRunLaysTheLinesOfASweepAlongItsRulings) {
  // Quadratic in u and linear in v, with the control points listed along v first. Its rulings
  // therefore run along v, and lines of constant v follow the curved way.
  MekSurface& spline = surfaces.Make<MekNurbsSurface>(
      {0, 20, 0, 10}, MekBSplineBasis(2, {0, 0, 0, 20, 20, 20}), MekBSplineBasis(1, {0, 0, 10, 10}),
      std::vector<MekMathPoint>{{0, 0, 0}, {0, 10, 0}, {10, 0, 5}, {10, 10, 5}, {20, 0, 0}, {20, 10, 0}});
  Sweep sweep(spline);
  SurfaceRun run(Settings(0.1));
  EXPECT_EQ(run.Analyse(spline).GetDirection(), MekIsoParamV);
  // Both surfaces have the same shape, so a difference in direction can come only from the told
  // kind. Constant u means that the lines lie along the rulings.
  EXPECT_EQ(run.Lay(sweep).GetDirection(), GetParam() == Regime::kLocal ? MekIsoParamU : MekIsoParamV);
}

// A sheet that hides its knots and lists places of its own.
class GriddedSheet : public MekGriddedSurface {
 public:
  // Covers only the part up to 60 in u, although the listed places reach 100; the test relies on
  // this to see how places outside the limits are treated.
  explicit GriddedSheet(MekSurface& sheet) : _Sheet(sheet) { SetLimits({0, 0, 60, 100}); }
  const char* GetClassName() const override { return "GriddedSheet"; }
  std::span<const double> GetSpecificParamsU() const override { return kPlaces; }
  std::span<const double> GetSpecificParamsV() const override { return kPlaces; }
  int GetDegree() const override { return 3; }
  void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const override {
    _Sheet.Derive(u, v, order, derivatives);
  }

 private:
  static constexpr double kPlaces[] = {0, 40, 100};
  MekSurface& _Sheet;
};

TEST_F(SurfaceGridTest, PlacesThatASurfaceListsStandForKnots) {
  SurfaceRun run(Settings(0.05));
  GriddedSheet sheet(surfaces.BumpySheet());
  MekTessSurface& grid = run.Lay(run.Analyse(sheet));
  // Of the places 0, 40 and 100 only the first two lie within u, and their middle, 20, is added;
  // the limit of 60 is not. In v all three count, with the middles 20 and 70.
  EXPECT_TRUE(std::ranges::equal(grid.GetArraySpecificPtsU(), std::array{0, 20, 40}));
  EXPECT_TRUE(std::ranges::equal(grid.GetArraySpecificPtsV(), std::array{0, 20, 40, 70, 100}));
  EXPECT_LT(Measure(grid).sag, 0.06);
}

TEST_F(SurfaceGridTest, ShortSharpArcOfAnExtrudedProfileIsCutInSix) {
  // Two long flats, and a rounded corner between them.
  MekCurve& profile = *surfaces.factory.Create<MekNurbsCurve>(
      MekBSplineBasis(2, {0, 0, 0, 30, 30, 31, 31, 61, 61, 61}),
      std::vector<MekMathPoint>{
          {-30, 0, 0}, {-15, 0, 0}, {0, 0, 0}, {0.6, 0, 0}, {0.6, 0, 0.6}, {0.6, 0, 15.6}, {0.6, 0, 30.6}});
  SurfaceRun run(Settings(0.01));
  const MekTessSurface& grid = run.Lay(surfaces.Make<MekTabulatedSurface>({0, 61, 0, 5}, profile, MekMathJ));
  // The arc owns the parameters from 30 to 31, so its cuts lie at 30 + 1/6 up to 30 + 5/6. Points
  // elsewhere are left open by the check.
  for (int sixth = 1; sixth < 6; ++sixth)
    EXPECT_THAT(ParametersOf(*grid.GetFirstIsopar()), testing::Contains(testing::DoubleEq(30 + sixth / 6.0)));
}

// Bent along u + v; folded, its two derivatives are one vector everywhere, so that it has no normal.
class BentSheet : public MekSurface {
 public:
  explicit BentSheet(bool folded) : _Folded(folded) { SetLimits({0, 0, 10, 10, GetParamReference()}); }
  const char* GetClassName() const override { return "BentSheet"; }
  void Derive(double u, double v, int, MekSurDerivatives& derivatives) const override {
    const double w = u + v;
    derivatives = {};
    derivatives._S = {w, _Folded ? 0 : v, w * w / 20};
    derivatives._Su = {1, 0, w / 10};
    // With equal derivatives their cross product is zero, and so there is no normal to measure the
    // curvature against. The second derivatives are the same in both variants, so they cannot
    // explain a difference in the limits.
    derivatives._Sv = _Folded ? derivatives._Su : MekMathVector{1, 1, w / 10};
    derivatives._Suu = derivatives._Suv = derivatives._Svv = {0, 0, 0.1};
  }

 private:
  bool _Folded;
};

TEST_F(SurfaceGridTest, PointWithoutNormalHasNoLimit) {
  SurfaceRun run(Settings(0.01));
  for (const bool folded : {false, true}) {
    BentSheet sheet(folded);
    const MekTessPointOnSurface& point = *run.Analyse(sheet).CreatePoint(MekSurParam(3, 4), nullptr, nullptr);
    EXPECT_EQ(point.GetWidthU() >= NoLimit(), folded);
    EXPECT_EQ(point.GetWidthV() >= NoLimit(), folded);
  }
}

TEST_F(SurfaceGridTest, ZoneOfAPureTwistLetsADiagonalStrayThreeSags) {
  constexpr double kTwist = 0.01, kSag = 0.01;
  SurfaceRun run(Settings(kSag));
  MekTessSurface& saddle =
      run.Analyse(surfaces.Sheet(100, 1, [](double x, double y) { return kTwist * (x - 50) * (y - 50); }));
  const MekTessPointOnSurface& centre = *saddle.CreatePoint(MekSurParam(50, 50), nullptr, nullptr);
  // On z = k·x·y the corners of a centred cell lie at ±k·U·V/4, while its centre lies at 0. That
  // height is how far the middle of a diagonal strays, here 0.03, which makes U·V = 4 · 0.03 /
  // 0.01 = 12.
  EXPECT_NEAR(kTwist * centre.GetWidthU() * centre.GetWidthV() / 4, 3 * kSag, 1e-6);
}

// --- Regular grids ---

TEST_F(SurfaceGridTest, FittedGridHasTheSamePointsOnEveryLineAndKeepsThemAll) {
  MekTessInfo::SetTessRegularize(kRegularizeFittedGrid, nullptr);
  SurfaceRun run(Settings(0.05));
  const MekTessSurface& grid = run.Lay(surfaces.BumpySheet());
  EXPECT_TRUE(IsRegular(grid));
  for (const MekTessIsoLine* line : LinesOf(grid)) EXPECT_EQ(line->GetType(), IsoLineGrid);
  EXPECT_EQ(grid.GetLastIsopar()->GetFirstPoint()->GetNext()->GetType(), PointOnSurfaceGrid);
  // Lines arise by halving the width of 100, at most ten times. Since 100 / 1024 is exact in
  // binary, the remainder is exactly 0 and needs no tolerance.
  for (const double parameter : ParametersOf(grid)) EXPECT_EQ(std::fmod(parameter, 100.0 / 1024), 0);
}

TEST_F(SurfaceGridTest, EvenGridLimitsTheAspectRatioOfItsCells) {
  // The second value is the largest aspect ratio, which the check below finds again in the zones.
  const double parameters[] = {1000, 4};
  MekTessInfo::SetTessRegularize(kRegularizeEvenGrid, parameters);
  SurfaceRun run(Settings(0.01));
  for (MekSurface* surface : {&HalfCylinder(), &Extrusion()}) {
    const MekTessSurface& grid = run.Lay(*surface);
    const MekTessPointOnSurface& point = *grid.GetFirstIsopar()->GetFirstPoint();
    MekMathVector alongU, alongV;
    surface->EvalFirstDeriv({0, 0}, alongU, alongV);
    // The width in u is a parameter, so the length of the derivative turns it into a distance
    // before it is compared. Along v the parameter of both surfaces already is a length.
    EXPECT_NEAR(point.GetWidthV() / (point.GetWidthU() * alongU.Norm()), 4, 1e-9);
    // Straight rulings would need only the two end lines; the others are there because of the
    // ratio.
    EXPECT_GT(grid.GetCountIsopars(), 2);
  }
}

// Above three times the scale, a sag would let the criterion drop the lines that the faces of an even grid must meet:
// those of the specific parameters become grid lines, which the faces keep. Below it they stay lines like the others.
TEST_F(SurfaceGridTest, EvenGridOfALargeSagMakesGridLinesOfItsSpecificParameters) {
  MekTessInfo::SetTessRegularize(kRegularizeEvenGrid, nullptr);
  MekSurface& waves =
      surfaces.Sheet(100, 5, [](double x, double y) { return 30 * std::sin(x / 15) * std::cos(y / 20); });
  for (const double sag : {2.0, 5.0}) {
    SurfaceRun run(Settings(sag));
    std::vector<double> gridLines;
    for (const MekTessIsoLine* line : LinesOf(run.Lay(waves)))
      if (line->GetType() == IsoLineGrid) gridLines.push_back(line->GetParameter());
    // The places are eighths of 100, as the specific parameters of an even grid are replaced by
    // halvings. The end lines at 0 and 100 are not grid lines, so they do not show up.
    if (sag > 3)
      EXPECT_THAT(gridLines, ElementsAre(12.5, 25, 37.5, 50, 62.5, 75, 87.5));
    else
      EXPECT_THAT(gridLines, ::testing::IsEmpty());
  }
}

TEST_F(SurfaceGridTest, EvenGridOfManyShortLinesIsTransposed) {
  MekTessInfo::SetTessRegularize(kRegularizeEvenGrid, nullptr);
  const struct {
    int lines, points;
    bool transposed;
  } cases[] = {{1000, 20, true}, {1000, 21, false}, {999, 2, false}};
  for (const auto& [lines, points, transposed] : cases) {
    SurfaceRun run(Settings(0.1, 1));
    // Each interval is 0.9 long, just within the step of 1, so the default counts need no
    // refinement and come out unchanged. A factor above 1 would make the grid split them.
    ScriptedSurface grid(Plane(0.9 * (lines - 1), 0.9 * (points - 1)), run);
    grid.ChangeDirection(MekIsoParamU);
    grid.SetDefaultNumberOfPoints(lines, points);
    run.Lay(grid);
    ExpectWellFormed(grid);
    EXPECT_EQ(grid.GetDirection(), transposed ? MekIsoParamV : MekIsoParamU);
    EXPECT_EQ(grid.GetCountIsopars(), transposed ? points : lines);
    EXPECT_EQ(CountPoints(grid), lines * points);
  }
}

TEST_F(SurfaceGridTest, SpecificParametersAreTheKnotsAndMiddlesOrTheirHalvings) {
  SurfaceRun run(Settings(0.1));
  const auto copy = [](std::span<const double> values) { return std::vector(values.begin(), values.end()); };
  MekTessSurface& sheet = run.Analyse(surfaces.Sheet(8, 2, std::multiplies()));
  // The sheet has knots at 0, 4 and 8, and the middles 2 and 6 are added. The extrusion below
  // keeps to the knots of its profile, without middles.
  EXPECT_THAT(copy(sheet.GetArraySpecificPtsU()), ElementsAre(0, 2, 4, 6, 8));
  MekTessSurface& extrusion = run.Analyse(Extrusion());
  EXPECT_THAT(copy(extrusion.GetArraySpecificPtsU()), ElementsAre(0, 12, 25, 40));
  EXPECT_THAT(copy(extrusion.GetArraySpecificPtsV()), ElementsAre(0, 25));

  ScriptedSurface unit(Plane(1, 1), run);
  // One value inside the limits becomes the half, and three become the quarters, wherever they
  // lay; the ends drop out. With nothing inside, the list stays as it was.
  EXPECT_THAT(unit.Regularized({0, 0.3, 1}), ElementsAre(0.5));
  EXPECT_THAT(unit.Regularized({0.1, 0.2, 0.3}), ElementsAre(0.25, 0.5, 0.75));
  EXPECT_THAT(unit.Regularized({0, 1}), ElementsAre(0, 1));
}

// --- Limits of the refinement ---

TEST_F(SurfaceGridTest, CloseLinesAreMergedButTheEndsStay) {
  SurfaceRun run(Settings(0.1));
  constexpr double kGap = 1e-3;
  const struct {
    double size;
    std::vector<double> inner, kept;
  } cases[] = {
      {10, {0.6 * kGap, 1.2 * kGap, 5}, {0, 5, 10}},
      {10, {10 - 0.5 * kGap}, {0, 10}},
      {0.9 * kGap, {0.5 * kGap}, {0, 0.9 * kGap}},
      {0.9 * kGap, {}, {0, 0.9 * kGap}},
  };
  for (const auto& [size, inner, kept] : cases) {
    ScriptedSurface grid(Plane(size, 20), run);
    grid.innerLines = inner;
    EXPECT_EQ(ParametersOf(run.Lay(grid)), kept);
    EXPECT_EQ(grid.GetCountIsopars(), kept.size());
  }
}

TEST_F(SurfaceGridTest, FirstLinesAreNoCloserThanTheSmallestStep) {
  SurfaceRun run(Settings(0.1));
  const double smallest = run.Analyse(Plane(1, 1)).GetSamplingData()->EpsilonUV();
  // Fifty lines are asked for each time. A width of three smallest steps has room for three
  // intervals, so four lines, and half a step leaves only the two ends.
  const struct {
    double size;
    int lines;
  } cases[] = {{10, 50}, {3 * smallest, 4}, {0.5 * smallest, 2}};
  for (const auto& [size, lines] : cases) {
    // Initialized stops after the first lines, so neither merging nor refinement can change the
    // count that is checked.
    ScriptedSurface grid(Plane(size, size), run);
    grid.SetDefaultNumberOfPoints(50, 50);
    EXPECT_EQ(LinesOf(grid.Initialized()).size(), lines) << size;
  }
}

// Lines that the grid does not need go in a run that is not bound to an older generation; those of the grid stay.
TEST_F(SurfaceGridTest, UselessLinesGoOnlyWhereTheRunAsksForIt) {
  const struct {
    TypeIsoLine type;
    bool configured;
    std::vector<double> kept;
  } cases[] = {
      {IsoLinePlain, false, {0, 100}},
      {IsoLinePlain, true, {0, 85, 90, 95, 100}},
      {IsoLineGrid, false, {0, 85, 90, 95, 100}},
  };
  for (const auto& [type, configured, kept] : cases) {
    // The regime is global and would carry over from one case to the next; it has to be in force
    // before the run is built.
    ResetRunState();
    if (configured) EnterRegime(Regime::kConfigured);
    SurfaceRun run(Settings(0.5));
    MekSurface& sheet = surfaces.Sheet(100, 1, [](double, double) { return 0.0; });
    ScriptedSurface grid(sheet, run);
    grid.innerLines = {85, 90, 95};
    grid.innerType = type;
    EXPECT_EQ(ParametersOf(run.Lay(grid)), kept) << type << configured;
  }
}

TEST_F(SurfaceGridTest, OnlyATwistedSurfaceStopsAtTwoHundredLines) {
  SurfaceRun run(Settings(0.0004));
  // The same profile as Revolution, but turned by 60 / 10 = 6 radians instead of 2, so that the
  // tiny sag asks for well over 200 lines.
  MekSurface& ring = surfaces.Make<MekRevolutionSurface>({0, 40, 0, 60}, Profile(), MekMathO, MekMathK, 10.0);
  const MekTessSurface& smooth = run.Lay(ring);
  EXPECT_GT(smooth.GetCountIsopars(), 300);
  EXPECT_FALSE(smooth.IsTwisted());

  ScriptedSurface twisted(ring, run);
  // Only the answer of IsTwisted differs from the surface above, which ties the limit of 200 to
  // that answer and not to the shape.
  twisted.isTwisted = true;
  EXPECT_EQ(run.Lay(twisted).GetCountIsopars(), 200);

  MekSurface& sheet = surfaces.BumpySheet();
  const auto isTwisted = [&](double offset) {
    return run.Analyse(surfaces.Make<MekOffsetSurface>({0, 100, 0, 100}, sheet, offset)).IsTwisted(0, 0, 100, 100);
  };
  EXPECT_FALSE(isTwisted(-2));
  // An offset surface turns over where the offset exceeds the radius of curvature on its side, so
  // the small offset keeps its normals and the large one does not.
  EXPECT_TRUE(isTwisted(-30));
}

TEST_F(SurfaceGridTest, CountsStopAtTheirLimitsEvenWhenTheyOverflow) {
  for (const int mode : {0, 4}) {
    MekTessInfo::SetTessRegularize(mode, nullptr);
    // A step of 1e-9 over a length of 31.4 asks for about 3e10 intervals, more than a 32-bit
    // integer holds. The counts must end at 40 lines and 30 points, not at a wrapped value.
    MekTessSettings settings = Settings(0.1, 1e-9);
    settings.SetNbPtsIsoMax(40, 30);
    SurfaceRun run(settings);
    for (MekSurface* surface : {&HalfSphere(), &surfaces.BumpySheet()}) {
      const MekTessSurface& grid = run.Lay(*surface);
      ExpectWellFormed(grid);
      EXPECT_EQ(grid.GetCountIsopars(), 40);
      EXPECT_EQ(grid.GetFirstIsopar()->GetCountPoints(), 30);
    }
    // The lines that remain are spread evenly: 40 lines make 39 intervals over the width of 10π.
    EXPECT_NEAR(ParametersOf(run.Lay(HalfSphere()))[1], 10 * MekPI / 39, 1e-9);
  }
}

// --- Lines and points ---

TEST_F(SurfaceGridTest, LineMarksItsGridPointsAndMergesAnother) {
  SurfaceRun run(Settings(0.1));
  MekTessSurface& plane = run.Analyse(Plane(10, 8));
  MekTessIsoparU line(0, nullptr, nullptr, 0, 8, plane, nullptr), other(1, &line, nullptr, 0, 8, plane, nullptr);
  line.Discretize(false, 2, 5, {});
  std::vector<int> types;
  for (const MekTessPointOnSurface* point = line.GetFirstPoint(); point; point = point->GetNext())
    types.push_back(point->GetType());
  // Five points lie at 0, 2, 4, 6 and 8, and only the middle one has the other type. That type is
  // what keeps it in the line at the end of this test.
  EXPECT_THAT(types, ElementsAre(4, 4, 2, 4, 4));

  MekMathSetOfPointsND values(1);
  for (const double value : {0.0, 0.5, 1.0, 4 + 1e-9, 7.0, 8.0}) values.AddPoint(&value);
  other.SetDiscretizedPoints(values, false);
  line.Merge(other);
  // The value 4 + 1e-9 meets the point at 4 and does not add a second one; afterwards both lines
  // show exactly 4. The other line takes over nothing else, so 2 and 6 do not appear in it.
  EXPECT_THAT(ParametersOf(line), ElementsAre(0, 0.5, 1, 2, 4, 6, 7, 8));
  EXPECT_THAT(ParametersOf(other), ElementsAre(0, 0.5, 1, 4, 7, 8));

  line.RemoveUselessPoints();
  // On a plane no point is needed for the shape, so only the ends and the grid point at 4 remain.
  EXPECT_THAT(ParametersOf(line), ElementsAre(0, 4, 8));
}

TEST_F(SurfaceGridTest, LineInsertedAcrossTheGridIsNoCopyOfItsLines) {
  SurfaceRun run(Settings(0.1));
  MekTessSurface& grid = run.Lay(HalfCylinder());
  // The lines that are already laid run around the cylinder with 13 points each. After the change
  // a new line runs along a straight ruling from v = 0 to 20, so two points show that no neighbour
  // served as its model.
  grid.ChangeDirection(grid.GetNewDirection());
  EXPECT_THAT(ParametersOf(*grid.InsertIsopar(3, nullptr, nullptr, false)), ElementsAre(0, 20));
}

TEST_F(SurfaceGridTest, ForgottenGridCanBeLaidAgain) {
  SurfaceRun run(Settings(0.1));
  MekTessSurface& grid = run.Analyse(Revolution());
  MekTessMemoryManager& arena = *run.Sampler().GetTemporaryMemoryManager();
  // Puts the lines and points into the arena, so that the reset further down really takes away the
  // memory of the first grid.
  grid.SetMemoryManager(&arena);
  const int points = CountPoints(run.Lay(grid));
  // Must come before the reset: the surface lets go of its chains while their memory is still
  // valid, and would otherwise hold pointers into released memory.
  grid.ForgetGrid(&arena);
  arena.Reset();
  EXPECT_EQ(CountPoints(run.Lay(grid)), points);
}

TEST_F(SurfaceGridTest, CachedPointIsCheckedWhereItLiesAndKeepsItsData) {
  SurfaceRun run(Settings(0.1));
  MekTessSurface& cylinder = run.Analyse(HalfCylinder());
  MekTessPointOnEdgeCache cache(0);
  // At u = 5π the angle is π/2, so the point lies at (0, 10, 7), and its normal there runs along
  // y. The cached normal along z and the width of 3 differ on purpose, to show that they are taken
  // over and not computed anew.
  cache.SetPointsOnSurface(1, {.u = 5 * MekPI, .v = 7, .widthU = 2, .widthV = 3, .normal = {0, 0, 1}});
  MekMathPoint near(0, 10, 7), far(10, 0, 0);
  ASSERT_TRUE(cylinder.CreatePoint(MekSurParam(0, 0), nullptr, nullptr, true, &far, nullptr, true, 1e-3));
  // The same place passes above with the parameters (0, 0), where the cylinder does reach (10, 0,
  // 0); the cached point lies far from it and is refused.
  EXPECT_FALSE(cylinder.CreatePoint(&cache, 1, nullptr, nullptr, true, &far, nullptr, true, 1e-3));
  const auto* const point = cylinder.CreatePoint(&cache, 1, nullptr, nullptr, true, &near, nullptr, true, 1e-3);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->GetWidthV(), 3);
  EXPECT_EQ(point->GetNormal(), MekMathK);
}

TEST_F(SurfaceGridTest, MeasuresFindTheSagAndAngleOfAnArc) {
  SurfaceRun run(Settings(0.1));
  const MekTessSurface& grid = run.Lay(HalfCylinder());
  // Thirteen points cut the half turn into 12 equal parts, and the arc between two of them rises
  // 10 · (1 − cos(π/24)) ≈ 0.086 above its chord.
  const double turn = MekPI / 12, sag = 10 * (1 - std::cos(turn / 2));
  MekTessChecker checker(8);
  checker.CheckIsopar(grid.GetFirstIsopar());
  EXPECT_EQ(checker.GetNumberOfValues(), 12);
  EXPECT_NEAR(checker.GetMaxSag(), sag, 1e-9);
  EXPECT_NEAR(checker.GetMaxAngle(), turn, 1e-9);

  // Clears the values gathered from the line, so that the next maximum comes from the triangle
  // alone.
  checker.Initialize();
  const MekTessPointOnSurface& corner = *grid.GetFirstIsopar()->GetFirstPoint();
  grid.VerifyTriangle(corner, *corner.GetNext(), *grid.GetLastIsopar()->GetFirstPoint(), checker);
  EXPECT_NEAR(checker.GetMaxSag(), sag, 1e-9);

  double zoneSag = -1, zoneAngle = -1;
  grid.Verify(zoneSag, zoneAngle);
  // Here the sag comes from the widths of the zones, which allow the full 0.1, and not from the
  // measured chords with their 0.086.
  EXPECT_NEAR(zoneSag, 0.1, 1e-3);

  EXPECT_NEAR(corner.EvalMaxDistanceToCubic(*corner.GetNext(), MekMathJ, {-std::sin(turn), std::cos(turn), 0}),
              0.21 * corner.GetSpacePoint()->DistanceTo(*corner.GetNext()->GetSpacePoint()) / 3 * std::sin(turn / 2),
              1e-9);
}

// --- The caller's grid ---

// Three lines with three, two and three points, at fractions of the limits.
struct ThreeLines : MekTessSurfaceDiscretizer {
  int Discretize(const MekSurface*, const MekSurLimits& limits, int direction, MekMathSetOfPointsND*& parameters,
                 MekMathSetOfPointsND**& pointSets) override {
    ++calls;
    // Takes the same fraction of both parameters and keeps the one asked for: the direction's own
    // parameter for the lines, the other one for the points on them.
    const auto valuesAt = [&](bool inU, std::initializer_list<double> fractions) {
      auto* const values = new MekMathSetOfPointsND(1);
      for (const double fraction : fractions) {
        const MekSurParam param = limits.GetParamAt(fraction, fraction);
        const double value = inU ? param.GetParamU() : param.GetParamV();
        values->AddPoint(&value);
      }
      return values;
    };
    const bool isU = direction == MekIsoParamU;
    parameters = valuesAt(isU, {0, 0.25, 1});
    // The sets and the array are made with new and handed out through the references; this object
    // keeps no pointer to them. A null entry in the middle stands for a line without points.
    pointSets = new MekMathSetOfPointsND* [3] {
      valuesAt(!isU, {0, 0.5, 1}), hasGap ? nullptr : valuesAt(!isU, {0, 1}), valuesAt(!isU, {0, 0.75, 1})
    };
    return answer;
  }

  int calls = 0;
  int answer = 1;
  bool hasGap = false;
};

TEST_F(SurfaceGridTest, ExternalGridIsTakenAsGivenWhereItApplies) {
  SurfaceRun run(Settings(0.1));
  ThreeLines external;
  MekTessInfo::SetExternalSurfaceDiscretizer(&external);
  const MekTessSurface& grid = run.Lay(surfaces.BumpySheet());
  EXPECT_THAT(ParametersOf(grid), ElementsAre(0, 25, 100));
  EXPECT_THAT(ParametersOf(*grid.GetLastIsopar()), ElementsAre(0, 75, 100));

  for (MekSurface* surface : {&HalfCylinder(), &HalfSphere(), &ConeFromApex(), &Torus()}) run.Lay(*surface);
  // One call, from the bumpy sheet: cylinder, sphere, cone and torus are laid from their radii
  // without asking the external grid.
  EXPECT_EQ(external.calls, 1);

  external.hasGap = true;
  // The set with the gap is turned down as a whole, and the surface gets a grid of its own with
  // more than the three lines on offer.
  EXPECT_GT(run.Lay(Revolution()).GetCountIsopars(), 3);

  ThreeLines hooked;
  // An answer of 0 declines the surface even though the parameters were filled in, so the grid is
  // again the surface's own.
  hooked.answer = 0;
  MekTessInfo::SetExternalSurfaceDiscretizationFunction(
      [](void* context, const MekSurface* surface, const MekSurLimits& limits, int direction,
         MekMathSetOfPointsND*& parameters, MekMathSetOfPointsND**& pointSets) {
        return static_cast<ThreeLines*>(context)->Discretize(surface, limits, direction, parameters, pointSets);
      },
      &hooked);
  EXPECT_GT(run.Lay(Revolution()).GetCountIsopars(), 3);
  EXPECT_EQ(hooked.calls, 1);
  // Still the count from before: with the function registered, the discretizer object is no longer
  // asked.
  EXPECT_EQ(external.calls, 2);
}

TEST_F(SurfaceGridTest, StepComesBackWhenAnErrorPasses) {
  MekTessInfo::SetTessRegularize(kRegularizeFittedGrid, nullptr);
  SurfaceRun run(Settings(0.1, 2));
  MekTessSurface& plane = run.Analyse(Plane(10, 4));
  // Lets an allocation fail while the plane is being laid, when its step is switched off. The step
  // must return while the exception unwinds, since the sampling data outlive the failed call.
  MekFailAllocation(3);
  EXPECT_THROW(run.Lay(plane), MekRIXNoMoreMemoryError);
  EXPECT_TRUE(run.Sampler().GetSamplingData()->IsStepActive());
}

// --- Real faces ---

// The zones see the curvature only at the points: a single arc with a sharp bend between two of them escapes.
double AllowedRatio(const std::string& body, const MekSurface& surface) {
  // The ratio is the measured sag over the allowed one: 1.07 leaves seven percent for chords that
  // overshoot a little, and the surfaces of revolution of this one body get more.
  return body == "sample_propeller" && surface.IsATypeOf(MekRevolutionSurfaceType) ? 2.3 : 1.07;
}

TEST_P(SurfaceRegimeTest, GridsOfAllBodiesKeepTheSagAlongTheirDirections) {
  for (const std::string& name : AllBodyNames()) {
    const SampleBody sample = LoadNamedBody(name);
    // Each body brings its own sag, so that small and large bodies are refined alike and one ratio
    // can serve them all. The sample is declared before the run and therefore outlives the grids
    // that refer to its surfaces.
    SurfaceRun run(Settings(sample._Sag, kNoStep, MekPI / 6));
    for (const MekFace* face : sample._Body->GetFaces()) {
      const MekTessSurface& grid = run.Lay(*face->GetSurface());
      EXPECT_LT(Measure(grid).sag / sample._Sag, AllowedRatio(name, *face->GetSurface()))
          << name << ", " << grid.GetId();
    }
  }
}

TEST_P(SurfaceRegimeTest, FittedGridsOfAllBodiesAreRegular) {
  // Set once for all bodies, as the mode is global and stays in force for each run built in the
  // loop.
  MekTessInfo::SetTessRegularize(kRegularizeFittedGrid, nullptr);
  for (const std::string& name : AllBodyNames()) {
    const SampleBody sample = LoadNamedBody(name);
    SurfaceRun run(Settings(sample._Sag, kNoStep, MekPI / 6));
    for (const MekFace* face : sample._Body->GetFaces()) {
      const MekTessSurface& grid = run.Lay(*face->GetSurface());
      EXPECT_TRUE(IsRegular(grid)) << name << ", " << grid.GetId();
    }
  }
}

}  // namespace
