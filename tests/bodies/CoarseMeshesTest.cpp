// Small bodies meshed so coarsely that their triangles no longer hug the surface.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "samples/BodyBuilder.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::IsEmpty;

MekMathAxis Level(double z) { return {{0, 0, z}, MekMathI, MekMathJ}; }

// A quarter of a thin tube, all the way round. Its rims and its grid lines have their points at different angles.
SampleBody Fillet() {
  constexpr double kMajor = 4.7, kMinor = 0.3, kTurn = Mek2PI * kMajor, kWidth = MekPI / 2 * kMinor;
  BodyBuilder builder("fillet", 0.05);
  MekEdge &outer = builder.AddCircle(Level(0), kMajor + kMinor), &top = builder.AddCircle(Level(kMinor), kMajor);
  MekEdge& seam = builder.AddArc(*outer.GetStartVertex(), *top.GetStartVertex(), {{kMajor, 0, 0}, MekMathI, MekMathK},
                                 kMinor, 0, MekPI / 2);
  const EdgeChain loop{{seam, 1, {kTurn, 0}, {kTurn, kWidth}},
                       {top, -1, {kTurn, kWidth}, {0, kWidth}},
                       {seam, -1, {0, kWidth}, {0, 0}},
                       {outer, 1, {0, 0}, {kTurn, 0}}};
  builder.AddFace(builder.Make<MekTorus>(Level(0), kMajor, kMinor), {{loop}});
  return builder.FinishSheet();
}

// The narrow cone round a bore. A second vertex halves its inner rim, which is therefore sampled unlike the outer one.
SampleBody Chamfer() {
  constexpr double kInner = 1.25, kDepth = 0.4, kTurn = Mek2PI * kInner;
  const double slant = std::sqrt(2.0) * kDepth;
  BodyBuilder builder("chamfer", 0.07);
  MekVertex &east = builder.AddVertex({kInner, 0, 0}), &west = builder.AddVertex({-kInner, 0, 0});
  MekEdge& outer = builder.AddCircle(Level(kDepth), kInner + kDepth);
  MekEdge& seam = builder.AddSegment(east, *outer.GetStartVertex());
  const EdgeChain loop{{seam, 1, {kTurn, 0}, {kTurn, slant}},
                       {outer, -1, {kTurn, slant}, {0, slant}},
                       {seam, -1, {0, slant}, {0, 0}},
                       {builder.AddArc(east, west, Level(0), kInner, 0, MekPI), 1, {0, 0}, {kTurn / 2, 0}},
                       {builder.AddArc(west, east, Level(0), kInner, MekPI, Mek2PI), 1, {kTurn / 2, 0}, {kTurn, 0}}};
  builder.AddFace(builder.Make<MekCone>(Level(0), kInner, MekPI / 4, kInner), {{loop}});
  return builder.FinishSheet();
}

// So coarse a mesh cannot have the area of the body.
std::vector<std::string> FaultsOf(SampleBody sample, const MeshOptions& options) {
  sample._Area.reset();
  sample._FaceAreas.clear();
  return FindBodyFaults(sample, MeshBody(sample, options));
}

class CoarseMeshes : public RunStateTest {};

TEST_F(CoarseMeshes, TheLastTriangleOfACellFacesOutwards) {
  for (const double sagFactor : {5.5, 6.1, 7.6, 8.0})
    EXPECT_THAT(FaultsOf(Fillet(), {.sagFactor = sagFactor}), IsEmpty()) << "sag times " << sagFactor;
}

// Without a configuration only. A configured run rates each pair against the fold angle alone, as it always did, and
// leaves these triangles turned over.
TEST_F(CoarseMeshes, AStripTakesNoDiagonalThatTurnsATriangleOver) {
  for (const double degrees : {55, 57, 74, 85})
    EXPECT_THAT(FaultsOf(Chamfer(), {.sagFactor = 15, .angle = degrees * MekPI / 180}), IsEmpty())
        << degrees << " degrees";
}

TEST_F(CoarseMeshes, AGridHasInnerLinesWhateverTheSagAndTheAngle) {
  for (const char* name : {"torus", "sphere", "cone", "revolved_spline"})
    for (const double degrees : {77, 85, 90})
      EXPECT_THAT(FaultsOf(LoadNamedBody(name), {.sagFactor = 1500, .angle = degrees * MekPI / 180}), IsEmpty())
          << name << ", " << degrees << " degrees";
}

}  // namespace
