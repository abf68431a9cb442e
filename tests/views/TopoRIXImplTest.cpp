#include <gtest/gtest.h>

#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/topology/MekBody.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tests/support/BodyMesh.h"

namespace {

TEST(TopoRIXImpl, WalksTheModellerCellsAsTheyHoldThemselves) {
  const SampleBody sample = LoadNamedBody("cylinder");
  const MekRIXUVTopoRIXImpl topology(2.5e-4);
  EXPECT_EQ(topology.GetResolution(), 2.5e-4);
  EXPECT_TRUE(topology.IsEdgeEvalAvailable());
  for (MekFace* face : sample._Body->GetFaces()) {
    unsigned id = 0;
    ASSERT_EQ(topology.GetFaceId(face, id), S_OK);
    EXPECT_EQ(id, static_cast<unsigned>(face->GetPersistentTag()));
    short orientation = 0;
    ASSERT_EQ(topology.GetOrientationWrtSurface(face, orientation), S_OK);
    EXPECT_EQ(orientation, face->GetOrientation());
    double box[4] = {};
    ASSERT_EQ(topology.Get2DBoundingBox(face, box), S_OK);
    double expected[4] = {};
    face->GetLimits()->GetExtremities(expected[0], expected[1], expected[2], expected[3]);
    EXPECT_EQ(std::vector(box, box + 4), std::vector(expected, expected + 4));

    MekRawCollMekUVLoopHandle loops;
    MekRawCollint locations;
    ASSERT_EQ(topology.GetLoopsOfFace(face, loops, locations), S_OK);
    ASSERT_EQ(loops.Size(), face->GetNbDomains());
    for (int i = 1; i <= loops.Size(); ++i) {
      const MekBoundary& boundary = face->GetBoundaries()[i - 1];
      EXPECT_EQ(loops[i], boundary._Domain);
      EXPECT_EQ(locations[i], boundary._Location);
      MekRawCollMekUVEdgeHandle edges;
      MekRawCollint senses;
      ASSERT_EQ(topology.GetEdgesInLoop(loops[i], edges, senses), S_OK);
      ASSERT_EQ(edges.Size(), boundary._Domain->GetNbCells());
      for (int j = 1; j <= edges.Size(); ++j) {
        const auto [cell, sense] = boundary._Domain->GetCells()[j - 1];
        EXPECT_EQ(edges[j], cell);
        EXPECT_EQ(senses[j], sense);
        auto* edge = static_cast<MekEdge*>(edges[j]);
        EXPECT_EQ(topology.GetMekEdge(edges[j]), edge);
        MekUVVertexHandle start = nullptr, end = nullptr;
        ASSERT_EQ(topology.GetVertices(edge, start, end), S_OK);
        EXPECT_EQ(start, edge->GetStartVertex());
        EXPECT_EQ(end, edge->GetEndVertex());
        ASSERT_EQ(topology.GetEdgeId(edge, id), S_OK);
        EXPECT_EQ(id, static_cast<unsigned>(edge->GetPersistentTag()));
        ASSERT_EQ(topology.GetVertexId(start, id), S_OK);
        EXPECT_EQ(id, static_cast<unsigned>(edge->GetStartVertex()->GetPersistentTag()));
        ASSERT_EQ(topology.GetOrientationWrtCurve(edge, orientation), S_OK);
        EXPECT_EQ(orientation, edge->GetOrientation());
      }
      MekRawCollMekUVVertexHandle vertices;
      ASSERT_EQ(topology.GetVerticesInLoop(loops[i], vertices), S_OK);
      EXPECT_EQ(vertices.Size(), 0);
      ASSERT_EQ(topology.GetLoopId(loops[i], id), S_OK);
      EXPECT_EQ(id, static_cast<unsigned>(boundary._Domain->GetPersistentTag()));
    }
  }
}

TEST(TopoRIXImpl, FaceWithoutDomainsAndLoopOfOneVertex) {
  const SampleBody sample = LoadNamedBody("box");
  MekGeoFactory& factory = *sample._Factory;
  MekPlane* plane = factory.CreatePlane(MekMathAxis());
  MekFace* bare = factory.Create<MekFace>(*plane, short{1}, MekSurLimits(0, 0, 1, 1));
  const MekRIXUVTopoRIXImpl topology(1e-3);
  MekRawCollMekUVLoopHandle loops;
  MekRawCollint locations;
  EXPECT_EQ(topology.GetLoopsOfFace(bare, loops, locations), S_OK);
  EXPECT_EQ(loops.Size(), 0);

  MekVertex* vertex = sample._Body->GetVertices()[0];
  MekVertexLoop* loop = factory.Create<MekVertexLoop>(*vertex);
  MekRawCollMekUVEdgeHandle edges;
  MekRawCollint senses;
  MekRawCollMekUVVertexHandle vertices;
  EXPECT_EQ(topology.GetEdgesInLoop(loop, edges, senses), S_OK);
  EXPECT_EQ(topology.GetVerticesInLoop(loop, vertices), S_OK);
  EXPECT_EQ(edges.Size(), 0);
  ASSERT_EQ(vertices.Size(), 1);
  EXPECT_EQ(vertices[1], vertex);
}

TEST(TopoRIXImpl, NullHandlesFailButTheCurveOrientationIsLeftAlone) {
  const MekRIXUVTopoRIXImpl topology(1e-3);
  unsigned id = 7;
  short orientation = 5;
  double box[4] = {};
  MekRawCollMekUVLoopHandle loops;
  MekRawCollMekUVEdgeHandle edges;
  MekRawCollMekUVVertexHandle vertices;
  MekRawCollint orientations;
  MekUVVertexHandle start = nullptr, end = nullptr;
  EXPECT_EQ(topology.GetFaceId(nullptr, id), E_FAIL);
  EXPECT_EQ(topology.GetLoopId(nullptr, id), E_FAIL);
  EXPECT_EQ(topology.GetEdgeId(nullptr, id), E_FAIL);
  EXPECT_EQ(topology.GetVertexId(nullptr, id), E_FAIL);
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(topology.GetLoopsOfFace(nullptr, loops, orientations), E_FAIL);
  EXPECT_EQ(topology.GetEdgesInLoop(nullptr, edges, orientations), E_FAIL);
  EXPECT_EQ(topology.GetVerticesInLoop(nullptr, vertices), E_FAIL);
  EXPECT_EQ(topology.GetVertices(nullptr, start, end), E_FAIL);
  EXPECT_EQ(topology.Get2DBoundingBox(nullptr, box), E_FAIL);
  EXPECT_EQ(topology.GetOrientationWrtSurface(nullptr, orientation), E_FAIL);
  EXPECT_EQ(topology.GetOrientationWrtCurve(nullptr, orientation), S_OK);
  EXPECT_EQ(orientation, 5);
  EXPECT_EQ(topology.GetMekEdge(nullptr), nullptr);
}

}  // namespace
