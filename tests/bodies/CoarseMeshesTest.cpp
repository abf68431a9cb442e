// Small bodies meshed so coarsely that their triangles no longer hug the surface.

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "samples/BodyBuilder.h"
#include "samples/BodyReader.h"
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

// A quarter of a thin tube over a quarter turn, as along a panel's rounded edge. It is written as the reader's text,
// for its edges' own parameters decide onto which rim point a grid line's crossing slides. At 15 degrees its rims have
// 7 chords and its grid 6 rows, the last of which lies nearer the top rim than the rim's chords stray: a triangle from
// a grid point to such a chord stood upright on it, leaning towards the surface at its corners' mean (u, v) and away
// from it at the foot of its centre.
SampleBody TubeCorner() {
  std::istringstream text(
      "body sheet 5.9443515573115 0\n"
      "sag 0.05\n"
      "curve circle 0 0 0.5 1 0 0 0 1 0 4.5\n"
      "curve circle 4.5 0 0 1 0 0 0 0 1 0.5\n"
      "curve circle 0 0 0 1 0 0 0 1 0 5\n"
      "curve circle 0 4.5 0 0 1 0 0 0 1 0.5\n"
      "pcurve line 0 0 0 1\n"
      "pcurve line 0 0 0.9 0\n"
      "pcurve line 7.06858347057704 0 0 1\n"
      "pcurve line 0 0.785398163397448 1 0\n"
      "surface torus 0 0 0 1 0 0 0 1 0 4.5 0.5\n"
      "vertex 4.5 0 0.5\n"
      "vertex 0 4.5 0.5\n"
      "vertex 5 0 0\n"
      "vertex 0 5 0\n"
      "edge 0 1 0 0 7.06858347057705 1e-07\n"
      "edge 2 0 1 0 0.78539816339745 1e-07\n"
      "edge 2 3 2 0 7.8539816339745 1e-07\n"
      "edge 3 1 3 0 0.78539816339745 1e-07\n"
      "face 0 1 0 7.06858347057705 0 0.78539816339745 5.9443515573115\n"
      "loop 1 -1 0 2 1 1 3 1 2 0 -1 3\n"
      "end\n");
  return ReadBody(text, "tube_corner");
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

// Without a configuration only: the older rules of configured runs never look at the foot of a centre.
TEST_F(CoarseMeshes, NoTriangleStandsUprightOnARimsChord) {
  const SampleBody corner = TubeCorner();
  for (const double sagFactor : {2, 3, 5})
    EXPECT_THAT(
        FindFaceFaults(corner,
                       MeshBody(corner, {.sagFactor = sagFactor, .angle = MekPI / 12, .localMode = kLocalFaceByFace})),
        IsEmpty())
        << "sag times " << sagFactor;
}

TEST_F(CoarseMeshes, AGridHasInnerLinesWhateverTheSagAndTheAngle) {
  for (const char* name : {"torus", "sphere", "cone", "revolved_spline"})
    for (const double degrees : {77, 85, 90})
      EXPECT_THAT(FaultsOf(LoadNamedBody(name), {.sagFactor = 1500, .angle = degrees * MekPI / 180}), IsEmpty())
          << name << ", " << degrees << " degrees";
}

}  // namespace
