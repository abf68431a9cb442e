// What an edge curve prepares before it is refined, on kinds of geometry that only a modeller supplies.

#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/system/MekError.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"
#include "tests/sampling/CurveRun.h"
#include "tests/sampling/Helix.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

// The sheet's side and EvenBasis's parameter range share this length, so knots fall on round
// numbers: two arcs meet at 6, three at 4 and 8, four at 3, 6 and 9.
constexpr double kLength = 12;
constexpr double kSag = 0.1;

// Equal arcs over [0, kLength].
MekBSplineBasis EvenBasis(int degree, int arcs) {
  // Each end value ends up in the vector degree + 1 times, once from the loop and the rest from
  // this line or the insert below, which clamps the curve and calls for degree + arcs poles.
  // Degree 3 with 2 arcs gives 0, 0, 0, 0, 6, 12, 12, 12, 12: nine knots for five poles.
  std::vector<double> knots(degree, 0.0);
  for (int knot = 0; knot <= arcs; ++knot) knots.push_back(kLength * knot / arcs);
  knots.insert(knots.end(), degree, kLength);
  return {degree, knots};
}

// A flat square.
MekNurbsSurface MakeSheet(int degree, int arcsU, int arcsV) {
  // These counts have to match the bases returned below. The spacing divides by one less than each
  // count, so neither may drop below 2.
  const int rows = degree + arcsU, columns = degree + arcsV;
  std::vector<MekMathPoint> poles;
  // Poles go out row by row with v running fastest. At degree 1 they sit on the knots, so x equals
  // u and y equals v; at higher degrees with several arcs that no longer holds, though the sheet
  // still covers the same square.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      poles.emplace_back(kLength * row / (rows - 1), kLength * column / (columns - 1), 0);
  return {EvenBasis(degree, arcsU), EvenBasis(degree, arcsV), poles};
}

// Along the line v = 1.
MekPNurbs MakeStroke(MekSurface& surface, int degree, int arcs) {
  std::vector<MekMathPoint2D> poles;
  // At degree 1 the poles sit on the knots and u equals the stroke's parameter, which lets a test
  // read surface knots directly as curve parameters.
  for (int pole = 0; pole < degree + arcs; ++pole) poles.emplace_back(kLength * pole / (degree + arcs - 1), 1);
  return {surface, EvenBasis(degree, arcs), poles};
}

// An edge curve's mesh object with its p-curves, criterion and initial points, but no polyline yet.
class PreparedCurve final : public MekTessEdgeCurve {
 public:
  PreparedCurve(MekEdgeCurve& curve, CurveRun& run)
      : MekTessEdgeCurve(&curve, curve.GetLimits().GetLow(), curve.GetLimits().GetHigh(), &run.Sampler()) {
    // Preparation ends after these two calls, so the initial points can be read before any
    // refinement touches them.
    InitializeCriterion(&run.Container(), nullptr);
    InitializeCriterionPartTwo();
  }

  const char* GetId() const override { return "prepared"; }
  std::vector<double> InitialParameters() const {
    std::vector<double> parameters;
    // The list leaves out the ends of the edge: a range of [0, 12] with one inner knot at 6 gives
    // just 6.
    for (const MekTessCrvInitPoint* point = _InitPoints; point; point = point->GetNext())
      parameters.push_back(point->GetParameter());
    return parameters;
  }
};

class EdgeCriteria : public RunStateTest {
 protected:
  // Runs after the test body and before the base fixture's destructor, so a test also fails when
  // sampling absorbed an error but left a report of it.
  ~EdgeCriteria() override { EXPECT_EQ(MekGetReports().Count(), 0); }

  static std::vector<double> InitialParametersOf(MekPCurve& pcurve) {
    // The p-curve is itself the reference curve over its whole range, so the initial points come
    // out on its own parameter.
    MekEdgeCurve curve(pcurve, 0, kLength, 0);
    CurveRun run{MekTessSettings(kSag)};
    return PreparedCurve(curve, run).InitialParameters();
  }
};

// --- Initial points ---

TEST_F(EdgeCriteria, ArcsAreCutFurtherForHighDegreesAndIntricateSurfaces) {
  // The stroke has two arcs of length 6, so the expected list tells how many pieces an arc is cut
  // into: {6} means one, {3, 6, 9} two, {2, 4, 6, 8, 10} three. The first two cases differ only in
  // the sheet's arcs along u, six against seven. The last shows that degree 5 stays whole on a
  // sheet of degree 6, where degree 2 is halved.
  const struct {
    int degree, surfaceDegree, surfaceArcsU;
    std::vector<double> expected;
  } cases[] = {{3, 3, 6, {6}},       {3, 3, 7, {3, 6, 9}},        {2, 5, 7, {6}}, {2, 6, 1, {3, 6, 9}},
               {6, 1, 1, {3, 6, 9}}, {9, 1, 1, {2, 4, 6, 8, 10}}, {5, 6, 1, {6}}};
  for (const auto& [degree, surfaceDegree, surfaceArcsU, expected] : cases) {
    MekNurbsSurface sheet = MakeSheet(surfaceDegree, surfaceArcsU, 4);
    MekPNurbs stroke = MakeStroke(sheet, degree, 2);
    EXPECT_THAT(InitialParametersOf(stroke), Pointwise(DoubleNear(1e-9), expected))
        << degree << " on " << surfaceDegree;
  }
}

TEST_F(EdgeCriteria, APolylineFollowsTheKnotsOfItsSurfaceOnlyInLocalRunsOfSomeLevels) {
  // The sheet has u knots at 4 and 8 and the stroke has its own at 6. Since u equals the stroke's
  // parameter, {4, 8} can come only from the surface and {6} only from the curve.
  MekNurbsSurface sheet = MakeSheet(3, 3, 1);
  MekPNurbs stroke = MakeStroke(sheet, 1, 2);
  EXPECT_THAT(InitialParametersOf(stroke), ElementsAre(6));

  EnterRegime(Regime::kLocal);
  // The flag alternates along this list, so the behaviour cannot be reduced to a single threshold
  // level.
  for (const auto& [level, follows] : {std::pair(MekRIXVersionLevel_RIXLq1a, false),
                                       {MekRIXVersionLevel_RIXLq1b, true},
                                       {MekRIXVersionLevel_RIXLq2a, false},
                                       {MekRIXVersionLevel_RIXLq2c, true},
                                       {MekRIXVersionLevel_Tess_DiscretPNurbs - 1, false},
                                       {MekRIXVersionLevel_Tess_DiscretPNurbs, true}}) {
    UseLevel(level);
    const std::vector<double> expected = follows ? std::vector<double>{4, 8} : std::vector<double>{6};
    EXPECT_THAT(InitialParametersOf(stroke), Pointwise(DoubleNear(1e-5), expected)) << level;
  }
}

// Its crossings with the knot lines are found on the p-line's own parameter and come back on the edge's.
TEST_F(EdgeCriteria, APLineOnAParameterOfItsOwnGivesPointsWhereItCrossesKnotLines) {
  MekNurbsSurface sheet = MakeSheet(3, 3, 1);
  MekPLine line(sheet, {0, 1}, {1, 0});
  MekLine space({0, 1, 0}, {1.0 / 3, 0, 0});
  MekEdgeCurve curve(space, 0, 3 * kLength, 0);
  curve.AddComponent(line);
  // An edge parameter t is t / 3 on the p-line, so the crossings at 4 and 8 come back as 12 and
  // 24. Without the conversion the result would be 4 and 8.
  curve.SetParamMap(line, {1.0 / 3, 0});
  line.SetLimits(0, kLength);
  CurveRun run{MekTessSettings(kSag)};
  EXPECT_THAT(PreparedCurve(curve, run).InitialParameters(), Pointwise(DoubleNear(1e-9), {12.0, 24.0}));
}

TEST_F(EdgeCriteria, ACurveAcrossTheRulingsOfATabulatedSurfaceTakesAfterTheProfile) {
  MekNurbsSurface sheet = MakeSheet(3, 6, 4);
  MekPLine onSheet(sheet, {0, 0}, {1, 1});
  MekPNurbs knotted = MakeStroke(sheet, 3, 5);
  MekTabulatedSurface wall(knotted, MekMathK);
  MekPLine onWall(wall, {0, 0}, {1, 1});
  onSheet.SetLimits(0, kLength);
  onWall.SetLimits(0, kLength);
  Helix helix(kLength);

  // Direction (1, 0) moves along the profile and (0, 1) along a ruling, so the same profile gives
  // 13 points one way and 2 the other. The wall case nests one tabulated surface in another: its
  // profile is a p-line on a surface that has a knotted profile of its own.
  const struct {
    MekCurve& profile;
    MekMathVector2D direction;
    int points, recursions;
  } cases[] = {{onSheet, {1, 0}, 13, 9},
               {onSheet, {0, 1}, 2, 9},
               {onWall, {1, 1}, 5, 9},
               {helix, {1, 0}, 2, 20},
               {helix, {0, 1}, 2, 9}};
  for (const auto& [profile, direction, points, recursions] : cases) {
    MekTabulatedSurface surface(profile, MekMathJ + MekMathK);
    MekPLine line(surface, {0, 0}, direction);
    MekEdgeCurve curve(line, 0, 1, 0);
    // Preparing a curve changes the recursion limit in the run's sampling data: the settings are
    // equal in all cases, yet one helix case ends at 20 and the rest at 9. Hence a new run per
    // case, and the limit is read after the preparation.
    CurveRun run{MekTessSettings(kSag)};
    EXPECT_EQ(PreparedCurve(curve, run).GetDefaultNumberOfPoints(), points);
    EXPECT_EQ(run.Sampler().GetSamplingData()->MaxRecursionsOnCurve(), recursions);
  }
}

TEST_F(EdgeCriteria, ACircleOnASphereGetsHalfTheSagInALocalRun) {
  MekSphere sphere(MekMathAxis(), 10);
  MekCircle equator(MekMathAxis(), 10);
  MekPLine onSphere(sphere, {0, 0}, {1, 0});
  MekEdgeCurve curve(equator, 0, 30, 0);
  curve.AddComponent(onSphere);
  for (const Regime regime : kAllRegimes) {
    EnterRegime(regime);
    CurveRun run{MekTessSettings(kSag)};
    // The arc is 3 radians. A sag of 0.1 on radius 10 admits chords of 2 * acos(0.99) = 0.283
    // radians, so 11 segments and 12 points. Half the sag admits 0.200 radians and needs at least
    // 15 segments; the local run makes 16.
    EXPECT_EQ(run.Sample(curve, 0, 30).GetCountPoints(), regime == Regime::kLocal ? 17 : 12) << ToString(regime);
  }
}

// --- Mappings ---

class EndsMapping final : public MekSetOfPointsMapX {
 public:
  // The two curves run that far apart.
  EndsMapping(int points, double gap) : _Points(points), _Second({0, gap, 0}, MekMathI) {}

  bool IsOfKind(int) const override { return true; }
  int GetNbPoints() const override { return _Points; }
  const MekCurve& GetFirstCurve() const override { return _First; }
  const MekCurve& GetSecondCurve() const override {
    _OnUse();
    return _Second;
  }

  // Called at the moment the second curve is asked for, so a test can throw from inside the
  // evaluation of the mapping.
  std::function<void()> _OnUse = [] {};

 private:
  int _Points;
  MekLine _First{MekMathO, MekMathI}, _Second;
};

// Its p-curves run against it: their parameter is kLength less its own.
class MappedEdgeCurve final : public MekEdgeCurve {
 public:
  MappedEdgeCurve(MekCurve& reference, const EndsMapping& mapping)
      : MekEdgeCurve(reference, 0, 10, 1e-6), _Mapping(mapping) {}

  const MekSetOfPointsMapX* GetPointMapping(const MekCurve&) const override { return &_Mapping; }
  // The formula is its own inverse, so it serves both directions: edge parameter 4 becomes 8 on
  // the p-curve, and 8 becomes 4 again.
  MekCrvParam ConvertParam(const MekCrvParam& param, const MekCurve&, const MekCurve& to, bool complex) const override {
    _Conversions.insert(complex ? "complex" : "plain");
    return to.CreateParam(kLength - param.GetParam());
  }
  MekCrvParam ConvertParamWithin(const MekCrvParam& param, const MekCurve&, const MekCurve& to,
                                 double tolerance) const override {
    // The comparison is exact, so this label also proves that the run's sag arrives here
    // unchanged.
    _Conversions.insert(tolerance == kSag ? "within the sag" : "within another tolerance");
    return to.CreateParam(kLength - param.GetParam());
  }

  mutable std::set<std::string> _Conversions;

 private:
  // Held by reference, so the mapping has to outlive the edge curve.
  const EndsMapping& _Mapping;
};

// Samples a straight edge between two sheets, and tells how its parameters were converted.
std::string ConversionsWith(const EndsMapping& mapping, int doctor = 0) {
  MekLine line({0, 1, 0}, MekMathI);
  MekNurbsSurface sheet = MakeSheet(1, 4, 1);
  MekPLine first(sheet, {kLength, 1}, {-1, 0}), second(sheet, {kLength, 1}, {-1, 0});
  MappedEdgeCurve curve(line, mapping);
  curve.AddComponent(first);
  curve.AddComponent(second);

  MekTessSettings settings(kSag);
  settings.SetDoctor(doctor);
  CurveRun run(settings);
  PreparedCurve polyline(curve, run);
  // The p-lines start at u = 12 and run backwards, which cancels the reversed parameter and makes
  // u equal the edge's parameter. The sheet's knots at 3, 6 and 9 therefore come back in that
  // order, once per p-curve.
  EXPECT_THAT(polyline.InitialParameters(), ElementsAre(3, 3, 6, 6, 9, 9));
  run.Sample(polyline);
  EXPECT_EQ(PointOnSurfaceOf(polyline.GetLastPoint(), 1)->GetParamU(), 10);
  // No conversion at all also counts as mixed, so a returned name means that this one way was used
  // throughout.
  return curve._Conversions.size() == 1 ? *curve._Conversions.begin() : "mixed";
}

TEST_F(EdgeCriteria, OnlyALooseMappingIsConvertedWithCare) {
  EXPECT_EQ(ConversionsWith({3, 1}), "plain");
  EXPECT_EQ(ConversionsWith({2, 0.9 * kSag}), "plain");
  EXPECT_EQ(ConversionsWith({2, 1.1 * kSag}), "complex");
  EXPECT_EQ(ConversionsWith({1, 0}), "complex");
  EXPECT_EQ(ConversionsWith({3, 0}, kDoctorQualityMesh), "complex");

  // A gap of 1 between two points would count as complex if it could be measured, so "plain" shows
  // that the input error was caught. Running out of memory is passed on instead.
  EndsMapping failing(2, 1);
  failing._OnUse = [] { MekError::Throw(MekRIXInputError(1)); };
  EXPECT_EQ(ConversionsWith(failing), "plain");
  failing._OnUse = [] { MekError::Throw(MekRIXNoMoreMemoryError(1)); };
  EXPECT_THROW(ConversionsWith(failing), MekRIXNoMoreMemoryError);

  // The same mapping counts as complex above; one level below the threshold its single point no
  // longer matters.
  UseLevel(MekRIXVersionLevel_Tess_EdgeCurve_SetPComplexity - 1);
  EXPECT_EQ(ConversionsWith({1, 0}), "plain");
}

TEST(EdgeCriteriaDeathTest, TheOtherStrategiesTakeEveryMappingAsComplex) {
  // This style starts the program afresh, before the strategy has been read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto exitWithCheck = [](const char* value, const char* expected) {
    setenv("MekTessEdgeCurveGetPoint", value, 1);
    // The child process reports through its exit code alone. HasFailure() is included so that a
    // failed expectation inside ConversionsWith is not lost.
    std::exit(ConversionsWith({3, 0}) == expected && !HasFailure() ? 0 : 1);
  };
  // The two values need separate processes, because the strategy is not read again once it is
  // known.
  EXPECT_EXIT(exitWithCheck("0", "complex"), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exitWithCheck("2", "within the sag"), testing::ExitedWithCode(0), "");
}

}  // namespace
