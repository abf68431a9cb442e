/*
 * Checks the answers that MekRIXUVWTDataTopo gives about working data: the topology of a face, and
 * the cached meshes of faces and edges. The first test compares its loops, edges and vertices with
 * those of the body after a mesher run. The next two file entries in the caches of real cells and
 * then ask for them through working data that merely point to those cells. Much of the checking
 * concerns the difference between S_OK, S_FALSE and E_FAIL and what the output arguments hold
 * afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/math/MekMathConstants.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekEnvironment.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVCacheAccess.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVLoopWTData.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/rebuild/MekRIXUVWTDataTopo.h"
#include "tests/rebuild/UVTestStore.h"
#include "tests/support/RunState.h"
#include "tests/support/codec/GridFaces.h"

namespace {

using ::testing::ElementsAre;

// The UV key under which the cache tests both file and ask; a MekTessellateParamCache is the
// classic kind of key.
const MekRIXUVParam kKey(0.01, 2, 1, 1);

// The face with an inner edge and an inner vertex, its working data made as the builder's pre-processing makes them
// and then filled by a mesher run.
TEST(WorkingDataTopology, AnswersWhatTheWorkingDataHold) {
  ResetRunState();
  const SampleBody sample = MakeBuiltInBody("face_with_inner_cells");
  MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6);
  MekTessellate mesher(sample._Body, settings);
  UVTestStore store(*sample._Body, {{UVStoreTarget::kMesh, 0}});
  ASSERT_EQ(mesher.Run(store), MekTessDiagnosticDone);
  // Faces and edges must both be stored before FinishTessellation is called on the face data.
  mesher.GetFaces(store);
  mesher.GetEdges(store);
  ASSERT_EQ(store.GetStoreStatus(0), S_OK);
  MekRIXUVWTData& data = store.GetData(0);
  const MekFace* face = sample._Body->GetFaces()[0];
  MekRIXUVFaceWTData& faceData = *data.GetFaceWTData(face);
  ASSERT_EQ(faceData.FinishTessellation(), S_OK);
  const MekRIXUVWTDataTopo topology(1e-3);

  unsigned id = 0;
  EXPECT_EQ(topology.GetFaceId(&faceData, id), S_OK);
  EXPECT_EQ(id, static_cast<unsigned>(face->GetPersistentTag()));
  double box[4] = {}, limits[4] = {};
  face->GetLimits()->GetExtremities(limits[0], limits[1], limits[2], limits[3]);
  EXPECT_EQ(topology.Get2DBoundingBox(&faceData, box), S_OK);
  // The box comes in the order in which GetExtremities gives its four values, and must match them
  // exactly.
  EXPECT_THAT(box, ElementsAre(limits[0], limits[1], limits[2], limits[3]));

  MekRawCollMekUVLoopHandle loops;
  MekRawCollint locations;
  ASSERT_EQ(topology.GetLoopsOfFace(&faceData, loops, locations), S_OK);
  ASSERT_EQ(loops.Size(), face->GetNbDomains());
  int vertexLoops = 0, edgeCount = 0;
  // Handle collections count from 1 while the face's boundaries count from 0, hence the i - 1 here
  // and the e - 1 further down.
  for (int i = 1; i <= loops.Size(); ++i) {
    const MekDomain* domain = face->GetBoundaries()[i - 1]._Domain;
    EXPECT_EQ(locations[i], face->GetBoundaries()[i - 1]._Location);
    MekRawCollMekUVEdgeHandle edges;
    MekRawCollint orientations;
    MekRawCollMekUVVertexHandle vertices;
    ASSERT_EQ(topology.GetEdgesInLoop(loops[i], edges, orientations), S_OK);
    ASSERT_EQ(topology.GetVerticesInLoop(loops[i], vertices), S_OK);
    // A loop made of a single vertex answers with no edges and that one vertex, whose handle is
    // the MekVertex itself, as the cast below relies on.
    if (MekCast<MekVertexLoop>(domain)) {
      ++vertexLoops;
      EXPECT_EQ(edges.Size(), 0);
      EXPECT_THAT(vertices, ElementsAre(domain->GetCells()[0]._Cell));
      const auto* vertex = static_cast<MekVertex*>(vertices[1]);
      ASSERT_NE(data.GetVertexWTData(vertex), nullptr);
      // The vertex must list exactly one bounded cell.
      EXPECT_EQ(data.GetVertexWTData(vertex)->GetBoundedCells().Size(), 1);
      continue;
    }
    // A loop of edges reports no vertices of its own; they are reached through GetVertices on each
    // edge.
    EXPECT_EQ(vertices.Size(), 0);
    ASSERT_EQ(edges.Size(), domain->GetNbCells());
    for (int e = 1; e <= edges.Size(); ++e, ++edgeCount) {
      const MekOrientedCell cell = domain->GetCells()[e - 1];
      EXPECT_EQ(topology.GetMekEdge(edges[e]), cell._Cell);
      EXPECT_EQ(orientations[e], cell._Orientation);
      const auto* edge = static_cast<const MekEdge*>(cell._Cell);
      MekUVVertexHandle start = nullptr, end = nullptr;
      EXPECT_EQ(topology.GetVertices(edges[e], start, end), S_OK);
      EXPECT_EQ(start, edge->GetStartVertex());
      EXPECT_EQ(end, edge->GetEndVertex());
      short orientation = 0;
      EXPECT_EQ(topology.GetOrientationWrtCurve(edges[e], orientation), S_OK);
      // This is the edge's orientation to its curve, not the one it has in the loop, which was
      // checked above through orientations.
      EXPECT_EQ(orientation, edge->GetOrientation());
    }
  }
  // Shows that the branch for vertex loops was really taken.
  EXPECT_EQ(vertexLoops, 1);
  // The vertex that forms a loop doesn't count here, yet the map of vertices exists.
  EXPECT_EQ(faceData.GetNumberOfVertexInFace(), 0);
  EXPECT_NE(faceData.GetVertexInFaceMap(), nullptr);
  // The face has one curve record for each edge entry of its loops, so an edge used twice would
  // count twice on both sides.
  EXPECT_EQ(static_cast<unsigned>(edgeCount), faceData.GetNbCrvs());

  // Any value that a real orientation can't have would do: it must still be 7 after the call, as a
  // null edge answers S_OK and leaves the output alone.
  short orientation = 7;
  EXPECT_EQ(topology.GetOrientationWrtCurve(nullptr, orientation), S_OK);
  EXPECT_EQ(orientation, 7);
  // A null face is an error here, unlike the null edge above.
  EXPECT_EQ(topology.GetFaceId(nullptr, id), E_FAIL);
  EXPECT_EQ(topology.GetMekEdge(nullptr), nullptr);
}

// Caches filed under the classic key are never found; under the UV key the real cells are asked.
TEST(WorkingDataTopology, FindsOnlyTheUVEntriesOfTheRealCells) {
  const auto grid = MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) { plan._EdgesPerSide = 2; }));
  MekFace& face = *grid->_Planar._Face;
  // Only this edge gets a cache entry; another edge of the grid serves as the one with nothing
  // cached.
  const TestEdgeMesh& edgeMesh = *grid->_EdgeMeshes.begin()->second;
  MekSoftwareConfiguration* configuration = GetRIXSoftwareConfiguration(7000);
  MekRIXUVFaceCacheAccess faceAccess;
  faceAccess.SetCell(face);
  // Files the face's mesh under the UV key in the cache of the face itself. The working data made
  // below never receive the mesh, so a buffer found through them must come from the real cell.
  ASSERT_EQ(faceAccess.AddToCache(kKey, configuration, grid->_Fetcher, grid->_Mesh), S_OK);
  MekRIXUVEdgeCacheAccess edgeAccess;
  edgeAccess.SetCell(*edgeMesh.GetEdge());
  ASSERT_EQ(edgeAccess.AddToCache(kKey, configuration, edgeMesh), S_OK);

  MekRIXUVFaceWTData faceData;
  faceData.SetFace(&face);
  MekRIXUVEdgeWTData edgeData, bareEdge;
  edgeData.SetEdge(edgeMesh.GetEdge());
  // An edge of the grid that has nothing cached.
  for (const auto& [edge, mesh] : grid->_EdgeMeshes)
    if (edge != edgeMesh.GetEdge()) bareEdge.SetEdge(const_cast<MekEdge*>(edge));
  const MekRIXUVWTDataTopo topology(MekCellCacheResolution(&face));

  unsigned size = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  EXPECT_EQ(topology.GetFaceMeshBuffer(&faceData, kKey, configuration, size, bytes, version), S_OK);
  EXPECT_GT(size, 0u);
  EXPECT_EQ(topology.GetEdgeMeshBuffer(&edgeData, kKey, configuration, size, bytes, version), S_OK);
  EXPECT_NE(bytes, nullptr);
  // An edge with nothing cached is a miss, not an error, and the size left over from the call
  // before must be reset.
  EXPECT_EQ(topology.GetEdgeMeshBuffer(&bareEdge, kKey, configuration, size, bytes, version), S_FALSE);
  EXPECT_EQ(size, 0u);
  MekTessFaceDataCache* faceCache = nullptr;
  // The entry exists under this key, but it was filed as a coded mesh, so there is no classic
  // cache to hand out.
  EXPECT_EQ(topology.GetClassicFaceCache(&faceData, kKey, configuration, faceCache), S_FALSE);
  MekRIXUVFaceWTData faceless;
  // Working data without a face are an error, whereas a real cell without an entry gives S_FALSE.
  EXPECT_EQ(topology.GetFaceMeshBuffer(&faceless, kKey, configuration, size, bytes, version), E_FAIL);

  const MekTessellateParamCache classicKey(0.01, 0.01, 1, 1, 0, 0, 0, 0);
  // Under a classic key the buffer query of a face answers E_FAIL, while that of an edge, further
  // down, answers S_FALSE. The two differ, so code shared between them must keep both results.
  EXPECT_EQ(topology.GetFaceMeshBuffer(&faceData, classicKey, configuration, size, bytes, version), E_FAIL);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(topology.GetClassicFaceCache(&faceData, classicKey, configuration, faceCache), S_FALSE);
  EXPECT_EQ(faceCache, nullptr);
  EXPECT_EQ(topology.GetEdgeMeshBuffer(&edgeData, classicKey, configuration, size, bytes, version), S_FALSE);
  MekTessEdgeDataCache* edgeCache = nullptr;
  EXPECT_EQ(topology.GetClassicEdgeCache(&edgeData, classicKey, configuration, edgeCache), S_FALSE);
  EXPECT_EQ(edgeCache, nullptr);
  // Gives back the reference obtained from GetRIXSoftwareConfiguration, once the last query that
  // uses it is done.
  configuration->Release();
}

// The access with its filing of a data cache under a UV key shown.
class UVAccess : public MekRIXUVCacheAccess {
 public:
  using MekRIXUVCacheAccess::AddToCellCache;
};

// A UV item that holds a data cache has an empty buffer: the edge answers S_FALSE for its buffer, and the classic
// queries of edge and face hand their caches out.
TEST(WorkingDataTopology, AnItemWithAnEmptyBufferGivesNoBufferButItsClassicCache) {
  const SampleBody sample = MakeBuiltInBody("box");
  MekEdge& edge = *sample._Body->GetEdges()[0];
  MekFace& face = *sample._Body->GetFaces()[0];
  // These references keep both caches alive to the end of the test, so the pointers compared below
  // stay valid.
  const auto edgeCache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::NewCounted());
  const auto faceCache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4, true));
  UVAccess edgeAccess, faceAccess;
  edgeAccess.SetCell(edge);
  faceAccess.SetCell(face);
  // The entries are filed with a null configuration, and the queries below pass null as well.
  ASSERT_EQ(edgeAccess.AddToCellCache(kKey, nullptr, edgeCache.Get()), S_OK);
  ASSERT_EQ(faceAccess.AddToCellCache(kKey, nullptr, faceCache.Get()), S_OK);
  ASSERT_TRUE(edgeAccess.IsCacheAvailable(kKey, nullptr));

  MekRIXUVEdgeWTData edgeData;
  edgeData.SetEdge(&edge);
  MekRIXUVFaceWTData faceData;
  faceData.SetFace(&face);
  const MekRIXUVWTDataTopo topology(MekCellCacheResolution(&edge));
  const unsigned char stale = 0;
  // Size and bytes start with values that no empty answer has, so 0 and null afterwards show that
  // the query reset them.
  unsigned size = 9;
  const unsigned char* bytes = &stale;
  MekRIXUVTessCodeVersion version;
  EXPECT_EQ(topology.GetEdgeMeshBuffer(&edgeData, kKey, nullptr, size, bytes, version), S_FALSE);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(bytes, nullptr);
  MekTessEdgeDataCache* foundEdge = nullptr;
  EXPECT_EQ(topology.GetClassicEdgeCache(&edgeData, kKey, nullptr, foundEdge), S_OK);
  EXPECT_EQ(foundEdge, edgeCache.Get());
  // The query hands the cache out with a reference that the caller must release. The check for
  // null is needed because a failed EXPECT_ doesn't end the test.
  if (foundEdge) foundEdge->Release();
  MekTessFaceDataCache* foundFace = nullptr;
  EXPECT_EQ(topology.GetClassicFaceCache(&faceData, kKey, nullptr, foundFace), S_OK);
  EXPECT_EQ(foundFace, faceCache.Get());
  if (foundFace) foundFace->Release();
  MekRIXUVEdgeWTData edgeless;
  // Without an edge both queries fail with E_FAIL, which sets this case apart from the S_FALSE of
  // an edge that has no buffer.
  EXPECT_EQ(topology.GetClassicEdgeCache(&edgeless, kKey, nullptr, foundEdge), E_FAIL);
  EXPECT_EQ(topology.GetEdgeMeshBuffer(&edgeless, kKey, nullptr, size, bytes, version), E_FAIL);
}

// Made only under the switch, which a run of its own sets.
TEST(WorkingDataTopology, IsMadeOnlyUnderItsSwitch) {
  const SampleBody sample = MakeBuiltInBody("box");
  MekRIXUVFaceWTData face;
  face.SetFace(sample._Body->GetFaces()[0]);
  const std::unique_ptr<MekRIXUVWTDataTopo> topology = MekRIXUVWTDataTopo::MakeForFace(face);
  // Compares with the environment itself, so the test holds in either kind of run; only the
  // presence of the variable counts here, not its value.
  EXPECT_EQ(topology != nullptr, MekGetEnv("CheckNewCacheInterfaces") != nullptr);
  if (topology) {
    // Reached only when the switch is set: the resolution must be that of the factory that owns
    // the face.
    EXPECT_EQ(topology->GetResolution(), sample._Body->GetFaces()[0]->GetFactory()->GetTolerance().GetResolution());
  }
}

}  // namespace
