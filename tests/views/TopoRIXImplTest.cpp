/*
 * Checks that the topology class answers from the modeller's own cells and from the caches
 * attached to them. The first tests compare ids, loops, senses, vertices, orientations and boxes
 * with what the cells say directly, then cover empty and null input. The later ones attach cache
 * attributes to a box's face and edge, store items under a key and read them back through the
 * topology. There S_OK means found, S_FALSE nothing stored for the key, and E_FAIL a null cell or
 * an item of the wrong kind. A classic cache that is found comes with a reference the caller must
 * release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/CacheItems.h"

namespace {

TEST(TopoRIXImpl, WalksTheModellerCellsAsTheyHoldThemselves) {
  const SampleBody sample = LoadNamedBody("cylinder");
  const MekRIXUVTopoRIXImpl topology(2.5e-4);
  EXPECT_EQ(topology.GetResolution(), 2.5e-4);
  EXPECT_TRUE(topology.IsEdgeEvalAvailable());
  for (MekFace* face : sample._Body->GetFaces()) {
    unsigned id = 0;
    ASSERT_EQ(topology.GetFaceId(face, id), S_OK);
    // The id is the persistent tag of the cell, taken as unsigned; the edges, vertices and loops
    // below follow the same rule.
    EXPECT_EQ(id, static_cast<unsigned>(face->GetPersistentTag()));
    short orientation = 0;
    ASSERT_EQ(topology.GetOrientationWrtSurface(face, orientation), S_OK);
    EXPECT_EQ(orientation, face->GetOrientation());
    double box[4] = {};
    ASSERT_EQ(topology.Get2DBoundingBox(face, box), S_OK);
    double expected[4] = {};
    face->GetLimits()->GetExtremities(expected[0], expected[1], expected[2], expected[3]);
    // Compared without tolerance: the four values must be those of GetExtremities, in the same
    // order.
    EXPECT_EQ(std::vector(box, box + 4), std::vector(expected, expected + 4));

    MekRawCollMekUVLoopHandle loops;
    MekRawCollint locations;
    ASSERT_EQ(topology.GetLoopsOfFace(face, loops, locations), S_OK);
    ASSERT_EQ(loops.Size(), face->GetNbDomains());
    // The raw collections count from 1 and the modeller's boundaries from 0, so loops[1] goes with
    // boundary 0; the same shift applies to the edges below.
    for (int i = 1; i <= loops.Size(); ++i) {
      const MekBoundary& boundary = face->GetBoundaries()[i - 1];
      EXPECT_EQ(loops[i], boundary._Domain);
      EXPECT_EQ(locations[i], boundary._Location);
      // Declared anew for each loop, so the sizes compared below belong to this loop alone,
      // whether or not the call empties its output first.
      MekRawCollMekUVEdgeHandle edges;
      MekRawCollint senses;
      ASSERT_EQ(topology.GetEdgesInLoop(loops[i], edges, senses), S_OK);
      ASSERT_EQ(edges.Size(), boundary._Domain->GetNbCells());
      for (int j = 1; j <= edges.Size(); ++j) {
        const auto [cell, sense] = boundary._Domain->GetCells()[j - 1];
        EXPECT_EQ(edges[j], cell);
        EXPECT_EQ(senses[j], sense);
        auto* edge = static_cast<MekEdge*>(edges[j]);
        // A handle is the cell's own pointer in another type, so turning it back into an edge must
        // give the same address.
        EXPECT_EQ(topology.GetMekEdge(edges[j]), edge);
        MekUVVertexHandle start = nullptr, end = nullptr;
        ASSERT_EQ(topology.GetVertices(edge, start, end), S_OK);
        // GetVertices is not told the sense of the edge in the loop, so an edge that is run
        // backwards still gives its own start vertex first.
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
      // A loop made of edges lists no vertices of its own; they are reached through the edges.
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
  // A face without domains is a valid answer of zero loops, not an error.
  EXPECT_EQ(topology.GetLoopsOfFace(bare, loops, locations), S_OK);
  EXPECT_EQ(loops.Size(), 0);

  MekVertex* vertex = sample._Body->GetVertices()[0];
  MekVertexLoop* loop = factory.Create<MekVertexLoop>(*vertex);
  MekRawCollMekUVEdgeHandle edges;
  MekRawCollint senses;
  MekRawCollMekUVVertexHandle vertices;
  // Both questions succeed on a loop of one vertex. The caller tells the two kinds of loop apart
  // by which list is filled, not by the status.
  EXPECT_EQ(topology.GetEdgesInLoop(loop, edges, senses), S_OK);
  EXPECT_EQ(topology.GetVerticesInLoop(loop, vertices), S_OK);
  EXPECT_EQ(edges.Size(), 0);
  ASSERT_EQ(vertices.Size(), 1);
  EXPECT_EQ(vertices[1], vertex);
}

TEST(TopoRIXImpl, NullHandlesFailButTheCurveOrientationIsLeftAlone) {
  const MekRIXUVTopoRIXImpl topology(1e-3);
  // 7 here and 5 below are values to recognise: an output that a failing call had reset to 0 would
  // show.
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
  // One look after the four calls is enough, since a write by one of them would have replaced the
  // 7.
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(topology.GetLoopsOfFace(nullptr, loops, orientations), E_FAIL);
  EXPECT_EQ(topology.GetEdgesInLoop(nullptr, edges, orientations), E_FAIL);
  EXPECT_EQ(topology.GetVerticesInLoop(nullptr, vertices), E_FAIL);
  EXPECT_EQ(topology.GetVertices(nullptr, start, end), E_FAIL);
  EXPECT_EQ(topology.Get2DBoundingBox(nullptr, box), E_FAIL);
  EXPECT_EQ(topology.GetOrientationWrtSurface(nullptr, orientation), E_FAIL);
  // Unlike the other queries with a status, this one accepts null and writes nothing. S_OK is
  // therefore no proof that the orientation was set, and a caller must give it a value beforehand.
  EXPECT_EQ(topology.GetOrientationWrtCurve(nullptr, orientation), S_OK);
  EXPECT_EQ(orientation, 5);
  EXPECT_EQ(topology.GetMekEdge(nullptr), nullptr);
}

}  // namespace

namespace {

// Shared by the stored items and the topology of CachedBox, so that a key is matched at the
// resolution its item was stored with.
constexpr double kResolution = 1e-3;

struct CachedBox {
  CachedBox() : sample(LoadNamedBody("box")), face(sample._Body->GetFaces()[0]), edge(sample._Body->GetEdges()[0]) {}
  // Attaches a new attribute of the asked type to the cell and returns it. EXPECT is used because
  // ASSERT needs a function that returns void.
  template <class Attribute>
  Attribute& On(MekCell& cell) {
    Attribute* attribute = nullptr;
    EXPECT_EQ(Attribute::CreateOnCell(cell, attribute), S_OK);
    return *attribute;
  }
  // Must stay the first member: members are initialised in the order they are declared, and face
  // and edge are read from the sample's body, which it also keeps alive for them.
  SampleBody sample;
  MekFace* face;
  MekEdge* edge;
  MekRIXUVTopoRIXImpl topology{kResolution};
};

TEST(TopoRIXImplCaches, ACellWithoutAttributesHasNothingCached) {
  CachedBox box;
  unsigned count = 9;
  // A pointer that is not null, to go with the count of 9, so that noBytes() can hold only if the
  // call cleared both. It is compared with null and never read through.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&count);
  MekRIXUVTessCodeVersion version;
  MekTessFaceDataCache* faceCache = nullptr;
  MekTessEdgeDataCache* edgeCache = nullptr;
  const auto noBytes = [&] { return count == 0 && bytes == nullptr; };
  // S_FALSE is not a failure code, so a caller has to compare with S_OK before using the outputs.
  EXPECT_EQ(box.topology.GetFaceMeshBuffer(box.face, CompressedKey(0.1), nullptr, count, bytes, version), S_FALSE);
  EXPECT_TRUE(noBytes());
  // Only the pointer is set again. The count is already 0 from the call above, so here it is the
  // pointer that shows the clearing.
  bytes = reinterpret_cast<const unsigned char*>(&count);
  EXPECT_EQ(box.topology.GetEdgeMeshBuffer(box.edge, CompressedKey(0.1), nullptr, count, bytes, version), S_FALSE);
  EXPECT_TRUE(noBytes());
  // Asking for bytes under a classic key is answered as nothing found, not as an error.
  EXPECT_EQ(box.topology.GetFaceMeshBuffer(box.face, ClassicKey(0.1), nullptr, count, bytes, version), S_FALSE);
  EXPECT_EQ(box.topology.GetClassicFaceCache(box.face, ClassicUVKey(0.1), nullptr, faceCache), S_FALSE);
  EXPECT_EQ(box.topology.GetClassicFaceCache(box.face, ClassicKey(0.1), nullptr, faceCache), S_FALSE);
  EXPECT_EQ(box.topology.GetClassicEdgeCache(box.edge, ClassicUVKey(0.1), nullptr, edgeCache), S_FALSE);
  EXPECT_EQ(box.topology.GetFaceMesh(box.face, ClassicUVKey(0.1), nullptr, count, bytes, version, faceCache), S_FALSE);
  EXPECT_EQ(box.topology.GetEdgeMesh(box.edge, ClassicUVKey(0.1), nullptr, count, bytes, version, edgeCache), S_FALSE);
  EXPECT_TRUE(noBytes() && !faceCache && !edgeCache);
  // A null cell is told apart from a cell with nothing cached: E_FAIL against S_FALSE.
  EXPECT_EQ(box.topology.GetFaceMeshBuffer(nullptr, CompressedKey(0.1), nullptr, count, bytes, version), E_FAIL);
  EXPECT_EQ(box.topology.GetClassicEdgeCache(nullptr, ClassicUVKey(0.1), nullptr, edgeCache), E_FAIL);
}

TEST(TopoRIXImplCaches, ReadsBlobsAndClassicCachesFromTheCellsAttributes) {
  CachedBox box;
  auto& uvFace = box.On<MekRIXUVCacheAttribute>(*box.face);
  unsigned char* blob = BookedBlob({4, 5, 6});
  // Must be the number of bytes in the blob: 4, 5, 6 make 3, the count that the reads below give
  // back.
  std::uint32_t size = 3;
  ASSERT_EQ(uvFace.GetItemList().AddOrOverwrite(box.face, CompressedKey(0.1), nullptr, kResolution,
                                                MekRIXUVTessCodeVersion::Latest(), blob, size),
            S_OK);
  const auto faceCache = SmallFaceCache();
  // The second item in the same list has the same 0.1 but another kind of key. Both are read back
  // below, so the one must not replace the other.
  ASSERT_EQ(uvFace.GetItemList().AddOrOverwrite(ClassicUVKey(0.1), nullptr, kResolution, faceCache.Get(), box.face),
            S_OK);

  unsigned count = 0;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  ASSERT_EQ(box.topology.GetFaceMeshBuffer(box.face, CompressedKey(0.1), nullptr, count, bytes, version), S_OK);
  EXPECT_EQ(std::vector(bytes, bytes + count), (std::vector<unsigned char>{4, 5, 6}));
  EXPECT_EQ(version, MekRIXUVTessCodeVersion::Latest());
  MekTessFaceDataCache* readFace = nullptr;
  ASSERT_EQ(box.topology.GetClassicFaceCache(box.face, ClassicUVKey(0.1), nullptr, readFace), S_OK);
  EXPECT_EQ(readFace, faceCache.Get());
  // Each successful read adds a reference for the caller. Without this release the cache would
  // outlive its owners.
  readFace->Release();
  // The item holding a classic cache comes back as that cache, with the byte count left at 0.
  ASSERT_EQ(box.topology.GetFaceMesh(box.face, ClassicUVKey(0.1), nullptr, count, bytes, version, readFace), S_OK);
  // The count was 3 and the pointer set by the earlier read of the blob, so these values show that
  // the call clears them.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(readFace, faceCache.Get());
  readFace->Release();
  ASSERT_EQ(box.topology.GetFaceMesh(box.face, CompressedKey(0.1), nullptr, count, bytes, version, readFace), S_OK);
  EXPECT_EQ(count, 3u);
  // The pointer still held the address from the previous read, so null shows that it is reset when
  // the item holds bytes.
  EXPECT_EQ(readFace, nullptr);
  // 0.2 lies 0.1 away from the stored key, far more than the resolution of 1e-3, so nothing
  // matches.
  EXPECT_EQ(box.topology.GetClassicFaceCache(box.face, ClassicUVKey(0.2), nullptr, readFace), S_FALSE);
  EXPECT_EQ(readFace, nullptr);

  // An item of the other kind of cell is refused.
  auto& uvEdge = box.On<MekRIXUVCacheAttribute>(*box.edge);
  // The list accepts a face's cache on an edge; the mismatch comes out on reading, as E_FAIL,
  // because an item is there but of the wrong kind.
  ASSERT_EQ(uvEdge.GetItemList().AddOrOverwrite(ClassicUVKey(0.1), nullptr, kResolution, faceCache.Get(), box.edge),
            S_OK);
  MekTessEdgeDataCache* readEdge = nullptr;
  EXPECT_EQ(box.topology.GetClassicEdgeCache(box.edge, ClassicUVKey(0.1), nullptr, readEdge), E_FAIL);
  EXPECT_EQ(readEdge, nullptr);
  const auto edgeCache = SmallEdgeCache();
  // The same key again, so the edge's cache takes the place of the face's; otherwise the next read
  // would still be refused.
  ASSERT_EQ(uvEdge.GetItemList().AddOrOverwrite(ClassicUVKey(0.1), nullptr, kResolution, edgeCache.Get(), box.edge),
            S_OK);
  ASSERT_EQ(box.topology.GetEdgeMesh(box.edge, ClassicUVKey(0.1), nullptr, count, bytes, version, readEdge), S_OK);
  EXPECT_EQ(readEdge, edgeCache.Get());
  readEdge->Release();

  // The classic key reads the classic attribute, whatever the level the item was made at.
  auto& classicFace = box.On<MekRIXTessCacheAttribute>(*box.face);
  // Stored with a configuration of level 5000 and read below with none, and still found.
  ASSERT_EQ(classicFace.GetItemList().AddOrOverwrite(ClassicKey(0.1), MekMakeRef<MekSoftwareConfiguration>(5000).Get(),
                                                     kResolution, faceCache.Get(), box.face, 0, 1),
            S_OK);
  ASSERT_EQ(box.topology.GetClassicFaceCache(box.face, ClassicKey(0.1), nullptr, readFace), S_OK);
  EXPECT_EQ(readFace, faceCache.Get());
  readFace->Release();
  // Matching uses the topology's own resolution.
  const MekRIXUVTopoRIXImpl coarse(0.5);
  // The item is at 0.1 and 0.3 is asked for. The gap of 0.2 is within the coarse resolution of
  // 0.5, so it matches; at 1e-3 the same question below finds nothing.
  ASSERT_EQ(coarse.GetClassicFaceCache(box.face, ClassicKey(0.3), nullptr, readFace), S_OK);
  readFace->Release();
  EXPECT_EQ(box.topology.GetClassicFaceCache(box.face, ClassicKey(0.3), nullptr, readFace), S_FALSE);
}

// The classic key's edge caches are read through a classic access of the cell: at the resolution of the cell's
// factory, not the topology's, and with the level check of the access.
TEST(TopoRIXImplCaches, TheClassicEdgeCacheComesThroughAnAccessOfTheCell) {
  CachedBox box;
  auto& classicEdge = box.On<MekRIXTessCacheAttribute>(*box.edge);
  // The item is stored at the factory's resolution because that is the one the access will look it
  // up with.
  const double resolution = box.sample._Factory->GetTolerance().GetResolution();
  const auto edgeCache = SmallEdgeCache();
  ASSERT_EQ(
      classicEdge.GetItemList().AddOrOverwrite(ClassicKey(0.1), nullptr, resolution, edgeCache.Get(), box.edge, 0, 1),
      S_OK);
  const MekRIXUVTopoRIXImpl coarse(0.5);
  MekTessEdgeDataCache* readEdge = nullptr;
  ASSERT_EQ(coarse.GetClassicEdgeCache(box.edge, ClassicKey(0.1), nullptr, readEdge), S_OK);
  EXPECT_EQ(readEdge, edgeCache.Get());
  readEdge->Release();
  // At the topology's own 0.5, the gap of 0.2 between 0.3 and 0.1 would have matched, as it does
  // for the classic face cache. S_FALSE shows that the finer resolution of the factory decides.
  EXPECT_EQ(coarse.GetClassicEdgeCache(box.edge, ClassicKey(0.3), nullptr, readEdge), S_FALSE);
  // The pointer still held the released cache, so null shows that a miss clears it and leaves
  // nothing to release.
  EXPECT_EQ(readEdge, nullptr);
  EXPECT_EQ(coarse.GetClassicEdgeCache(nullptr, ClassicKey(0.1), nullptr, readEdge), E_FAIL);
}

}  // namespace
