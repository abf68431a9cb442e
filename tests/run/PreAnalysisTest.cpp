/*
 * Checks the estimate of triangle counts made before a tessellation, and the larger sag it
 * proposes when a body would get far too many triangles. The fixture builds wavy sheets with a
 * chosen number of patches, runs the analysis on them and reduces its answer to a factor on the
 * sag. Trace output is caught in a string throughout, so that the dump can be checked line by
 * line.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/system/MekRIXOutput.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessVars.h"
#include "tessellation/run/MekTessellatePreAnalysisImpl.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

class PreAnalysisTest : public RunStateTest {
 protected:
  // The output is redirected to a member, so the destructor must detach it before the members are
  // destroyed.
  PreAnalysisTest() { MekRIXOutput::SetOut(&_Sink); }
  ~PreAnalysisTest() override { MekRIXOutput::SetOut(nullptr); }

  // A face without loops on a quadratic sheet of so many patches each way, whose poles rise and fall in turn.
  MekFace& WavyFace(int patches, double patchSize) {
    // A quadratic basis has three poles fewer than knots. Four patches give nine knots from -2 to
    // 6 and six poles each way, and the sheet is limited to the knots from 0 to 4.
    std::vector<double> knots;
    for (int index = -2; index <= patches + 2; ++index) knots.push_back(index * patchSize);
    std::vector<MekMathPoint> poles;
    for (int row = 0; row < patches + 2; ++row)
      for (int column = 0; column < patches + 2; ++column)
        poles.push_back({row * patchSize, column * patchSize, (row % 2 + column % 2) * patchSize / 10});
    auto& surface = *factory.Create<MekNurbsSurface>(MekBSplineBasis(2, knots), MekBSplineBasis(2, knots), poles);
    surface.SetLimits({0, 0, patches * patchSize, patches * patchSize, surface.GetParamReference()});
    return *factory.Create<MekFace>(surface, 1, surface.GetLimits());
  }

  // Each face is a domain of its own.
  MekBody& BodyOf(std::initializer_list<MekFace*> faces) {
    MekBody& body = *factory.Create<MekBody>();
    for (MekFace* face : faces) body.AddDomain(*factory.Create<MekDomain>(2, std::vector<MekOrientedCell>{{face, 1}}));
    return body;
  }

  // The factor on the sag that is proposed, or 0 when the sag can stay.
  double ProposedFactor(MekBody& body, double sag, unsigned threshold) {
    MekTessSettings settings(1);
    settings.SetSag(sag);
    settings.SetTrianglesThreshold(threshold);
    const std::unique_ptr<MekTessellatePreAnalysis> analysis(MekCreateTessellatePreAnalysis(&body, settings, nullptr));
    const bool keepsSag = analysis->Run();
    double safeSag = -1;
    analysis->GetSafeAccuracyValue(safeSag);
    // The test for equality comes before the division, so a sag of 0 that is handed back gives 1
    // and not 0 / 0. If the analysis left safeSag at -1, the factor would be negative and match no
    // expectation.
    return keepsSag ? 0 : safeSag == sag ? 1 : std::round(safeSag / sag);
  }

  MekRawCollint Guess(const MekFace& face, double sag, const MekRawColldouble& factors) {
    MekTessSettings settings(sag);
    MekRawCollint counts;
    counts.Resize(factors.Size());
    // The face is passed directly to the estimate, so an empty body is enough here.
    MekTessellatePreAnalysisImpl(BodyOf({}), settings, factory.GetTolerance(), nullptr)
        .GuessNbTriangles(face, factors, counts);
    return counts;
  }

  MekGeoFactory factory;
  std::string trace;

 private:
  // Built from trace, and therefore declared after it.
  MekRIXOutput _Sink{trace};
};

TEST_F(PreAnalysisTest, EstimateFollowsSagAngleAndLoops) {
  auto& cylinder = *factory.Create<MekCylinder>(MekMathAxis(), 10.0);
  const MekFace half(cylinder, 1, {0, 0, 10 * MekPI - 1e-6, 20});
  // On radius 10, a chord with sag 0.1 spans about 0.283 radians. Half a turn then takes 12
  // chords, and two triangles for each make 24.
  EXPECT_THAT(Guess(half, 0.1, {1, 100, 1000}), ElementsAre(24, 8, 2));

  const SampleBody box = MakeBuiltInBody("box");
  EXPECT_THAT(Guess(*box._Body->GetFaces()[0], 0.1, {1}), ElementsAre(4));

  // By the formula in the next test, one patch alone would get about 5e9 triangles, more than an
  // int can hold, so the count stops at INT_MAX.
  EXPECT_THAT(Guess(WavyFace(4, 100), 1e-9, {1}), ElementsAre(INT_MAX));
}

TEST_F(PreAnalysisTest, OnlyALargeBodyOfManyPatchesGetsALargerSag) {
  // With this threshold the alert ratio is 10,000, and a body needs 10,000 patches. At sag s, each of these patches
  // has about 2 x 2.5 / s triangles.
  constexpr unsigned kThreshold = 10'000'000;
  MekBody& large = BodyOf({&WavyFace(100, 100)});
  EXPECT_EQ(ProposedFactor(large, 2, kThreshold), 0);
  EXPECT_EQ(ProposedFactor(large, 0.1, kThreshold), 0);
  // The estimate is 50,000 triangles for each patch here, above the ratio of 10,000, but only 50
  // at sag 0.1. Both this proposal and the next one end at a sag of 0.01, with about 500.
  EXPECT_EQ(ProposedFactor(large, 1e-4, kThreshold), 100);
  EXPECT_EQ(ProposedFactor(large, 1e-8, kThreshold), 1e6);
  EXPECT_EQ(ProposedFactor(BodyOf({&WavyFace(99, 100)}), 1e-4, kThreshold), 0);
  // Together the sheets have 12,800 patches, but each domain has only 6,400, and the sag stays.
  EXPECT_EQ(ProposedFactor(BodyOf({&WavyFace(80, 100), &WavyFace(80, 100)}), 1e-4, kThreshold), 0);
}

TEST_F(PreAnalysisTest, SearchEndsWhereALargerSagNoLongerHelps) {
  MekBody& body = BodyOf({&WavyFace(30, 100)});
  // No sag gives fewer than two triangles for each patch.
  EXPECT_EQ(ProposedFactor(body, 10, 1000), 1);
  // The sheet has 900 patches. At sag 10 they are down to two triangles each, 1,800 in all and
  // still above the threshold, so the search stops there, at 100 times the given sag.
  EXPECT_EQ(ProposedFactor(body, 0.1, 1000), 100);
  EXPECT_EQ(ProposedFactor(body, 0.1, 0), 1);
  EXPECT_EQ(ProposedFactor(body, 0, 1000), 1);
}

TEST_F(PreAnalysisTest, DumpHasOneHeaderAndALineForEachRecord) {
  const SampleBody box = MakeBuiltInBody("box");
  ProposedFactor(*box._Body, 1, 10'000'000);
  EXPECT_THAT(trace, EndsWith(";TRUE;FALSE;FALSE;FALSE\n"));
  std::istringstream lines(trace);
  // The header is counted like the records, so all lines have the same number of columns.
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(std::ranges::count(line, ';'), 33);

  trace.clear();
  ProposedFactor(BodyOf({&WavyFace(3, 100), &WavyFace(3, 100)}), 0.1, 5000);
  EXPECT_EQ(std::ranges::count(trace, '\n'), 3);
  EXPECT_THAT(trace, testing::Not(HasSubstr(";pass;")));

  MekTessVars::tessprotoratio = -1;
  MekTessSettings settings(0.125);
  MekTessellatePreAnalysisImpl analysis(*box._Body, settings, factory.GetTolerance(), nullptr);
  EXPECT_TRUE(analysis.Run());
  analysis.SetNbTri(16);
  const std::string file = testing::TempDir() + "pre_analysis.txt";
  analysis.DumpResult(file);
  std::ostringstream figures;
  figures << std::ifstream(file).rdbuf();
  EXPECT_THAT(figures.str(), HasSubstr("irat=1\n"));
  // Six faces with four triangles each are estimated at 24, and 24 over the 16 set above gives the
  // ratio 1.5.
  EXPECT_THAT(figures.str(), HasSubstr("ntri=16\ngtri1=24\ngtri10=24\ngtri100=24\ngnrat=1.5\n"));
}

}  // namespace
