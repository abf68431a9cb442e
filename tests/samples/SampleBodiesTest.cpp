/*
 * Checks sample bodies that come in two ways: built by code under a name, and read from text
 * records. Sound bodies are judged by their measured areas, volumes, vertices and surface
 * derivatives, faulty ones by the words of the exception that refuses them. Two helpers turn such
 * an exception into a string, with "none" for a body that passes, so that sound and faulty cases
 * can be compared alike. Each faulty text is one sound text with a single replacement.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "samples/FaceMeasures.h"
#include "tests/support/Models.h"

namespace {

// Rigid, so areas and volumes must come out the same after it.
const MekMathTransformation kMotion = MekMathTransformation::RigidMotion({1, 2, 3}, 0.7, {10, -20, 30});

// A positive area needs loops that turn the right way, and a positive volume faces that look outwards.
TEST(SampleBodiesTest, BuiltInBodiesHaveTheirAreasAndVolumesWhereverTheyArePlaced) {
  for (const std::string& name : BuiltInBodyNames()) {
    SCOPED_TRACE(name);
    const SampleBody home = MakeBuiltInBody(name), moved = MakeBuiltInBody(name, kMotion);
    // Faces are paired by index, which needs both calls to build them in the same order.
    for (std::size_t face = 0; face < home._FaceAreas.size(); ++face) {
      EXPECT_GT(home._FaceAreas[face], 0);
      EXPECT_NEAR(MeasureFace(*moved._Body->GetFaces()[face])._Area, home._FaceAreas[face], 1e-6);
    }
    // Areas and volumes would not notice a motion that was ignored, so one vertex is followed as
    // well.
    const auto firstVertex = [](const SampleBody& sample) {
      return sample._Body->GetVertices()[0]->GetPoint()->GetMathPoint();
    };
    EXPECT_LT(firstVertex(moved).DistanceTo(kMotion * firstVertex(home)), 1e-12);
    // Volumes are compared for solids alone; _Volume is dereferenced only past this test.
    if (!home._IsSolid) continue;
    EXPECT_GT(*home._Volume, 0);
    EXPECT_NEAR(MeasureVolume(*moved._Body) / *home._Volume, 1, 1e-8);
  }
  EXPECT_THROW(MakeBuiltInBody("teapot"), std::invalid_argument);
}

// A unit square whose bottom side has its p-curve on a parameter of its own, given by the map.
std::string ComplaintAboutOwnParameter(const MekParamMap& map, bool drawn) {
  try {
    BodyBuilder builder("square", 0.01);
    MekVertex &a = builder.AddVertex({0, 0, 0}), &b = builder.AddVertex({1, 0, 0});
    MekVertex &c = builder.AddVertex({1, 1, 0}), &d = builder.AddVertex({0, 1, 0});
    MekEdge& bottom = builder.AddSegment(a, b);
    EdgeUse onItsOwn = drawn ? EdgeUse(bottom, 1, {0, 0}, {1, 0}, map) : EdgeUse(bottom, 1);
    // Set in both cases: an undrawn use then claims the map without a p-curve drawn to it, which
    // the last expectation of the test below needs.
    onItsOwn._OwnParam = map;
    MekFace& face = builder.AddFace(
        builder.Make<MekPlane>(MekMathAxis()),
        {{{onItsOwn, {builder.AddSegment(b, c), 1}, {builder.AddSegment(c, d), 1}, {builder.AddSegment(d, a), 1}}}});
    const MekPCurve& pcurve = *bottom.GetPCurve(face, 1);
    // The edge's middle, 0.5, is carried over to the p-curve's parameter. The bottom side runs in
    // u from 0 to 1, so the surface must give exactly 0.5 there, whatever the map.
    const MekCrvParam half =
        bottom.GetCurve()->ConvertParam(bottom.GetCurve()->CreateParam(0.5), *bottom.GetCurve(), pcurve, false);
    if (pcurve.EvalParamOnSurface(half).GetParamU() != 0.5) return "the middle is elsewhere";
    if (pcurve.GetLimits().GetHigh().GetParam() != map.ToComponent(1)) return "the limits are the edge's";
    builder.FinishSheet();
    return "none";
  } catch (const std::invalid_argument& refusal) {
    return refusal.what();
  }
}

TEST(SampleBodiesTest, APCurveOnAParameterOfItsOwnIsDrawnAndCheckedThroughTheMap) {
  EXPECT_EQ(ComplaintAboutOwnParameter({4, -1}, true), "none");
  EXPECT_EQ(ComplaintAboutOwnParameter({}, false), "none");
  EXPECT_THAT(ComplaintAboutOwnParameter({0, 1}, true), testing::HasSubstr("does not follow"));
  EXPECT_THAT(ComplaintAboutOwnParameter({4, -1}, false), testing::HasSubstr("runs on its edge's parameter"));
}

TEST(SampleBodiesTest, EveryModelLoadsAndReproducesItsProbes) {
  if (ModelFiles().empty()) GTEST_SKIP() << "no models in " << ModelsFolder();
  for (const auto& file : ModelFiles()) {
    const SampleBody sample = ReadBodyFile(file, kMotion);
    SCOPED_TRACE(sample._Name);
    // Keeps the edges' own inaccuracy small beside the sag that the body is meant for.
    for (const MekEdge* edge : sample._Body->GetEdges()) EXPECT_LT(edge->GetCurve()->GetTolerance(), sample._Sag / 10);
    for (const auto& [face, u, v, expected] : sample._Probes) {
      using D = MekSurDerivatives;
      MekSurEvalLocal local;
      face->GetSurface()->Eval({u, v}, MekSurEvalCommand::EvalUpToSecondDerivatives, local);
      // The error allowed is relative for derivatives longer than 1 and absolute for shorter ones,
      // so that a zero derivative can still be compared.
      for (const auto member : {&D::_S, &D::_Su, &D::_Sv, &D::_Suu, &D::_Suv, &D::_Svv})
        EXPECT_LT((local._Derivatives.*member - expected.*member).Norm(),
                  1e-7 * std::max(1.0, (expected.*member).Norm()));
      // Compares the side as well as the line: a unit normal pointing the opposite way would be
      // off by 2.
      EXPECT_LT((local.GetNormal() - Cross(expected._Su, expected._Sv).Normalized()).Norm(), 1e-7);
    }
  }
}

// The side of a cylinder of radius 1 and height 2.
constexpr std::string_view kTube = R"(body sheet 12.566 0
sag 0.01
curve circle 0 0 0 1 0 0 0 1 0 1
curve circle 0 0 2 1 0 0 0 1 0 1
curve nurbs 1 2 0 0 0 2 2 1 0 0 1 0 2
pcurve line 6.283185307 0 0 1
pcurve line 0 2 1 0
pcurve line 0 0 0 1
pcurve line 0 0 1 0
surface cylinder 0 0 0 1 0 0 0 1 0 1
vertex 1 0 0
vertex 1 0 2
edge 0 0 0 0 6.283185307 1e-7
edge 1 1 1 0 6.283185307 1e-7
edge 0 1 2 0 2 1e-7
face 0 1 0 6.283185307 0 2 12.566
loop 2 1 0 1 -1 1 2 -1 2 0 1 3
end)";

std::string ComplaintAbout(std::string_view text) {
  // The braces matter: with parentheses this line would declare a function.
  std::istringstream stream{std::string(text)};
  try {
    ReadBody(stream, "tube");
    return "none";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

TEST(SampleBodiesTest, AFaultyFileIsRefusedWithItsLineAndTheReason) {
  // Four uses of three numbers each: edge, sense, p-curve. Edge 2 is the seam and occurs twice, up
  // along p-curve 0 and down along p-curve 2.
  constexpr const char* kLoop = "2 1 0 1 -1 1 2 -1 2 0 1 3";
  const struct {
    std::string_view sound, faulty, complaint;
  } cases[] = {
      {"sag 0.01", "sag nan", "line 2: a field is not a finite number"},
      {"sag 0.01\n", "", "line 2: a sag record"},
      {"nurbs 1 2 0 0 0 2 2", "nurbs 1 2 0 0 3 2 2", "line 5: KnotsDoNotAscend"},
      {"nurbs 1 2", "nurbs 1 4000000000", "line 5: a field is missing"},
      {"cylinder 0 0 0 1", "cylinder 0 0 0 2", "line 10: a direction"},
      {"vertex 1 0 0", "vertex 1 0 0 0", "line 11: a record has too many fields"},
      {"vertex 1 0 2", "vertex 1 0 3", "line 14: a curve does not end at the vertex"},
      {"edge 0 1 2", "edge 0 1 3", "line 15: an index"},
      {"edge 0 1 2", "edge 0 -1 2", "line 15: a field is not"},
      {"face 0 1 0 6.283185307 0 2 12.566\n", "", "line 16: a loop or a probe follows no face"},
      {"line 0 2 1 0", "line 0 2.01 1 0", "line 16: a p-curve strays"},
      {"line 0 2 1 0", "line 6.283185307 2 1 0", "line 16: a loop jumps"},
      {kLoop, "2 1 0 0 1 3", "line 16: edges do not run head to tail"},
      {kLoop, "2 1 0 1 -1 1", "line 16: a loop does not close"},
      {kLoop, "0 1 3 2 1 0 1 -1 1 2 -1 2", "line 16: a loop with a seam does not start on it"},
      {kLoop, "2 1 2 1 1 1 2 -1 0 0 -1 3", "line 16: a face does not lie to the left"},
      {"sheet", "solid", "line 18: an edge of a solid does not have exactly two uses"},
  };
  ASSERT_EQ(ComplaintAbout(kTube), "none");
  for (const auto& [sound, faulty, complaint] : cases)
    EXPECT_THAT(ComplaintAbout(std::string(kTube).replace(kTube.find(sound), sound.size(), faulty)),
                testing::HasSubstr(complaint));
  // No text cut short may pass, from the empty one to the one that lacks just its last letter, and
  // each complaint must still name the file and a line.
  for (std::size_t length = 0; length < kTube.size(); ++length)
    EXPECT_THAT(ComplaintAbout(kTube.substr(0, length)), testing::StartsWith("tube, line "));
}

}  // namespace
