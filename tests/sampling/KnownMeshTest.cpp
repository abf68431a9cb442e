/*
 * Fills a face cache by hand and checks what the face and edge interfaces read from known data.
 * The fixture and its face interface share one cache, so a test can change the cache and see the
 * next read follow. The count of reports in the run state tells whether a read was refused.
 */
#include <gmock/gmock.h>

#include "platform/math/MekMathVector.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/sampling/known/MekTessEdgeCacheInterface.h"
#include "tessellation/sampling/known/MekTessFaceCacheInterface.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAre;

class KnownMesh : public RunStateTest {
 protected:
  KnownMesh() {
    _Cache->_Positions = {0, 0, 0, 1, 2, 3};
    _Cache->_Normals = {0, 0, 1, 0, 1, 0};
    _Cache->_Triangles = {0, 1, 2, 3, 4, 5};
    _Cache->_Strips.AddRun(std::vector{10, 11, 12, 13});
    _Cache->_Strips.AddRun(std::vector{20, 21, 22});
    _Cache->_EdgeLines.push_back({&_Edge, true, {{7, 0.5}}});
  }

  // Must stay the first member: _Edge and _Face refer into this body, and members are built in the
  // order of their declaration.
  const SampleBody _Box = MakeBuiltInBody("box");
  MekEdge& _Edge = *_Box._Body->GetEdges()[0];
  MekRef<MekTessFaceDataCache> _Cache = MekMakeRef<MekTessFaceDataCache>();
  const MekTessFaceCacheInterface _Face{*_Box._Body->GetFaces()[0], *_Cache};
};

TEST_F(KnownMesh, AFaceReadsItsCacheAndKeepsItAlive) {
  MekMathVector normal;
  _Face.GetNormal(1, normal);
  EXPECT_EQ(normal, MekMathJ);
  _Cache->_NormalFlags = MekTessFaceDataCache::kConstantNormal;
  // Drops the fixture's own reference, so the next read works only because _Face holds another.
  // With the constant flag set, index 1 yields the first normal, (0, 0, 1).
  _Cache = {};
  _Face.GetNormal(1, normal);
  EXPECT_EQ(normal, MekMathK);

  double xyz[3], w = 0;
  int point = 0;
  _Face.GetPtCoord(1, xyz);
  _Face.GetEdgePt(_Edge, 0, point, w);
  EXPECT_THAT(xyz, ElementsAre(1, 2, 3));
  EXPECT_EQ(std::pair(point, w), std::pair(7, 0.5));
  EXPECT_EQ(_Face.GetTrianglePointIndex(1, 2), 5);
  EXPECT_EQ(_Face.GetStripePointIndex(1, 1), 21);
  EXPECT_EQ(_Face.GetNumberOfFans(), 0);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

// Seven refused reads make seven reports. Output arguments keep their 9, while the index getters
// return 0. Strip 0 has four points, so index 4 lies past its end.
TEST_F(KnownMesh, WhatTheCacheLacksIsReportedAndNotRead) {
  double values[3] = {9, 9, 9};
  int point = 9;
  _Face.GetPtCoord(2, values);
  _Face.GetSurfParam(0, values);
  _Face.GetEdgePt(_Edge, 1, point, values[0]);
  _Face.GetEdgePt(*_Box._Body->GetEdges()[1], 0, point, values[0]);
  EXPECT_THAT(values, ElementsAre(9, 9, 9));
  EXPECT_EQ(point, 9);
  EXPECT_EQ(_Face.GetTrianglePointIndex(-1, 0), 0);
  EXPECT_EQ(_Face.GetStripePointIndex(0, 4), 0);
  EXPECT_EQ(_Face.GetFanPointIndex(0, 0), 0);
  EXPECT_EQ(MekGetReports().nullPointers, 7);
}

TEST_F(KnownMesh, AnEdgeNeedsOneParameterForEachPoint) {
  const double values[] = {1, 2, 3};
  MekMathSetOfPointsND points(3), parameters(1);
  points.AddPoint(values);
  // One point against no parameter gives an edge without points and one report; equal counts add
  // no report.
  EXPECT_EQ(MekTessEdgeCacheInterface(_Edge, points, parameters).GetNumberOfPoints(), 0);
  parameters.AddPoint(values);
  EXPECT_EQ(MekTessEdgeCacheInterface(_Edge, points, parameters).GetNumberOfPoints(), 1);
  EXPECT_EQ(MekGetReports().nullPointers, 1);
}

}  // namespace
