// The classic edge and face accesses keep meshes in a cell's classic attribute: an edge compressed, or as a classic
// data cache under the classic-form option, a face always as a classic data cache, and they read them back through
// the read accesses of the classic key. Fixture faces of the codec's tests give the exact cases; the faces that the
// mesher makes of the built-in bodies go through every way in and out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessClassicConversions.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshBasicItf.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/CacheDebugOptions.h"
#include "tests/support/CacheItems.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/GridFaces.h"

namespace {

const MekTessellateParamCache kKey = ClassicKey(0.1);

std::unique_ptr<GridFace> SmallFace(short orientation = 1) {
  return MakeGridFace(GridPlan(4, 3, {}, [orientation](GridFacePlan& plan) {
    plan._EdgesPerSide = 2;
    plan._Orientation = orientation;
  }));
}

const TestEdgeMesh& FirstEdgeMesh(const GridFace& face) { return *face._EdgeMeshes.begin()->second; }

bool HasClassicAttribute(const MekCell& cell) {
  MekRIXTessCacheAttribute* attribute = nullptr;
  return MekRIXTessCacheAttribute::FindOnCell(cell, attribute) == S_OK && attribute;
}

bool HasUVAttribute(const MekCell& cell) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  return MekRIXUVCacheAttribute::FindOnCell(cell, attribute) == S_OK && attribute;
}

// What the cell's classic attribute holds under the key, asked the way the readers ask.
struct Stored {
  MekStatus _Blob = E_FAIL;
  unsigned _Size = 0;
  unsigned short _Version = 0;
  bool _DataCache = false;
};

Stored StoredOn(MekEdge& edge, const MekSoftwareConfiguration* configuration = nullptr) {
  const MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(&edge));
  Stored stored;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  stored._Blob = topology.GetEdgeMeshBuffer(&edge, kKey, configuration, stored._Size, bytes, version);
  stored._Version = version.GetValue();
  MekTessEdgeDataCache* cache = nullptr;
  if (topology.GetClassicEdgeCache(&edge, kKey, configuration, cache) == S_OK && cache) {
    stored._DataCache = true;
    cache->Release();
  }
  return stored;
}

Stored StoredOn(MekFace& face) {
  const MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(&face));
  Stored stored;
  const unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  stored._Blob = topology.GetFaceMeshBuffer(&face, kKey, nullptr, stored._Size, bytes, version);
  MekTessFaceDataCache* cache = nullptr;
  if (topology.GetClassicFaceCache(&face, kKey, nullptr, cache) == S_OK && cache) {
    stored._DataCache = true;
    cache->Release();
  }
  return stored;
}

std::string DecompressionLine(const MekEdge& edge) {
  return "Edge[" + std::to_string(edge.GetPersistentTag()) + "]  Mesh Decompression Failed!\n";
}

}  // namespace

namespace {

struct UVFamily {
  using Edges = MekRIXUVEdgeCacheAccess;
  using Faces = MekRIXUVFaceCacheAccess;
  static MekRIXUVParam Key() { return MekRIXUVParam(0.01, 2, 1, 1); }
};

struct ClassicFamily {
  using Edges = MekTessEdgeCacheAccess;
  using Faces = MekTessFaceCacheAccess;
  static MekTessellateParamCache Key() { return ClassicKey(0.1); }
};

template <class Family>
class CacheAccessesWithoutACell : public testing::Test {};

using Families = testing::Types<UVFamily, ClassicFamily>;
TYPED_TEST_SUITE(CacheAccessesWithoutACell, Families);

}  // namespace

// The edge and face accesses of both families, never bound to a cell.
TYPED_TEST(CacheAccessesWithoutACell, EveryOperationFailsAndHandsNothingOut) {
  const auto key = TypeParam::Key();
  const auto face = SmallFace();
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  auto edgeCache = MekRef<MekTessEdgeDataCache>::Adopt(MakeClassicEdgeCache(edgeMesh, false));
  auto faceCache = MekRef<MekTessFaceDataCache>::Adopt(MakeClassicFaceCache(face->_Mesh, false));
  ASSERT_TRUE(edgeCache && faceCache);
  typename TypeParam::Edges edges;
  typename TypeParam::Faces faces;
  EXPECT_EQ(edges.AddToCache(key, nullptr, edgeMesh), E_FAIL);
  EXPECT_EQ(edges.AddToCache(key, nullptr, *edgeCache), E_FAIL);
  EXPECT_EQ(faces.AddToCache(key, nullptr, face->_Fetcher, face->_Mesh), E_FAIL);
  EXPECT_EQ(faces.AddToCache(key, nullptr, *faceCache), E_FAIL);
  auto* edgeBuffers = reinterpret_cast<MekRIXUVEdgeMeshBuffersItf*>(&edges);
  auto* faceBuffers = reinterpret_cast<MekRIXUVFaceMeshBuffersItf*>(&faces);
  EXPECT_EQ(edges.GetBuffersFromCache(key, nullptr, edgeBuffers), E_FAIL);
  EXPECT_EQ(edgeBuffers, nullptr);
  EXPECT_EQ(faces.GetBuffersFromCache(key, nullptr, faceBuffers), E_FAIL);
  EXPECT_EQ(faceBuffers, nullptr);
  MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
  EXPECT_EQ(edges.GetCache(key, nullptr, decoded), E_FAIL);
  EXPECT_EQ(decoded, nullptr);
  const MekTessFaceDataCache* classic = faceCache.Get();
  EXPECT_EQ(faces.GetClassicCache(key, nullptr, classic), E_FAIL);
  EXPECT_EQ(classic, nullptr);
  EXPECT_EQ(edges.GetTopo(), nullptr);
  EXPECT_EQ(edges.GetReadAccess2(), nullptr);
  EXPECT_EQ(faces.GetTopo(), nullptr);
  EXPECT_EQ(faces.GetReadAccess2(), nullptr);
  EXPECT_FALSE(HasClassicAttribute(*edgeMesh.GetEdge()) || HasUVAttribute(*edgeMesh.GetEdge()));
  if constexpr (std::is_same_v<TypeParam, UVFamily>) {
    const MekTessDataCache* ofCell = edgeCache.Get();
    EXPECT_EQ(MekRIXUVCacheAccess::GetClassicCacheOfCell(nullptr, key, nullptr, 1e-3, ofCell), E_FAIL);
  }
}

// An edge goes in compressed, a blob item of the classic attribute found whatever level reads it, unless the classic
// form is asked for; a face always goes in as a classic data cache. Neither touches the UV attribute, and no check
// runs on this path, whatever the check option says.
TEST(ClassicCacheAccesses, EdgesAreCompressedUnlessTheClassicFormIsAskedForAndFacesAreAlwaysClassic) {
  struct Row {
    int _ClassicForm, _Check;
  };
  for (const Row row : {Row{0, 0}, Row{0, 1}, Row{1, 0}, Row{1, 1}}) {
    const std::string name =
        "classic form " + std::to_string(row._ClassicForm) + ", check " + std::to_string(row._Check);
    const CacheDebugOptions options(row._ClassicForm, row._Check);
    const auto face = SmallFace();
    const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
    MekEdge& edge = *edgeMesh.GetEdge();
    MekFace& planar = *face->_Planar._Face;
    const TraceCapture trace;
    MekTessEdgeCacheAccess edges;
    edges.SetCell(edge);
    ASSERT_EQ(edges.AddToCache(kKey, nullptr, edgeMesh), S_OK) << name;
    MekTessFaceCacheAccess faces;
    faces.SetCell(planar);
    ASSERT_EQ(faces.AddToCache(kKey, nullptr, face->_Fetcher, face->_Mesh), S_OK) << name;
    EXPECT_EQ(trace.Text(), "") << name;
    EXPECT_FALSE(HasUVAttribute(edge) || HasUVAttribute(planar)) << name;

    const Stored onEdge = StoredOn(edge);
    EXPECT_EQ(onEdge._Blob, row._ClassicForm ? S_FALSE : S_OK) << name;
    EXPECT_EQ(onEdge._DataCache, row._ClassicForm == 1) << name;
    const Stored onFace = StoredOn(planar);
    EXPECT_EQ(onFace._Blob, S_FALSE) << name;
    EXPECT_TRUE(onFace._DataCache) << name;

    // The buffers come through the decoded view for a blob, through the classic view for a data cache.
    MekRIXUVEdgeMeshBuffersItf* buffers = nullptr;
    ASSERT_EQ(edges.GetBuffersFromCache(kKey, nullptr, buffers), S_OK) << name;
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf> owned(buffers);
    auto* adapter = dynamic_cast<MekRIXUVEdgeMeshBuffersAdapter*>(buffers);
    ASSERT_NE(adapter, nullptr) << name;
    EXPECT_EQ(adapter->GetEdge(), &edge) << name;
    EXPECT_EQ(adapter->GetNbPoints(), edgeMesh.GetNbPoints()) << name;
    if (row._ClassicForm) {
      EXPECT_NE(dynamic_cast<MekTessEdgeCacheBuffersView*>(adapter->GetBuffers2()), nullptr) << name;
    } else {
      EXPECT_NE(dynamic_cast<MekRIXUVEdgeMeshBuffers2Impl*>(adapter->GetBuffers2()), nullptr) << name;
    }

    // A classic item decodes neither its blob nor its data cache.
    const TraceCapture decoding;
    MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
    EXPECT_EQ(edges.GetCache(kKey, nullptr, decoded), E_FAIL) << name;
    EXPECT_EQ(decoded, nullptr) << name;
    EXPECT_EQ(decoding.Text(), DecompressionLine(edge)) << name;

    const MekTessFaceDataCache* classic = nullptr;
    ASSERT_EQ(faces.GetClassicCache(kKey, nullptr, classic), S_OK) << name;
    ASSERT_NE(classic, nullptr) << name;
    EXPECT_EQ(classic->_Triangles.size(), 3 * face->_Mesh.GetNbTriangles()) << name;
    classic->Release();
    EXPECT_EQ(edges.ReleaseMemPool(), S_OK) << name;
  }
}

// The compressed edge keeps the code version of the storing configuration's level, and the classic accesses find it
// from any level, as they find every item: a store at another level overwrites it, and a face's classic cache is read
// at another level than it was made at. Level 0 has no code version: nothing is stored.
TEST(ClassicCacheAccesses, ACompressedEdgeIsFoundWhateverLevelReadsIt) {
  struct Row {
    MekRIXLevel _Level;
    MekStatus _Status;
    unsigned short _Version;
  };
  const auto reading = MekRef<MekSoftwareConfiguration>::Adopt(GetRIXSoftwareConfiguration(7000));
  for (const Row& row : {Row{0, E_FAIL, 0}, Row{4627, S_OK, 1}, Row{4628, S_OK, 2}, Row{7000, S_OK, 3}}) {
    const auto face = SmallFace();
    const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
    MekEdge& edge = *edgeMesh.GetEdge();
    const auto storing = MekRef<MekSoftwareConfiguration>::Adopt(GetRIXSoftwareConfiguration(row._Level));
    MekTessEdgeCacheAccess access;
    access.SetCell(edge);
    EXPECT_EQ(access.AddToCache(kKey, storing.Get(), edgeMesh), row._Status) << row._Level;
    EXPECT_EQ(HasClassicAttribute(edge), row._Status == S_OK) << row._Level;
    if (row._Status != S_OK) continue;
    const Stored stored = StoredOn(edge, reading.Get());
    EXPECT_EQ(stored._Blob, S_OK) << row._Level;
    EXPECT_EQ(stored._Version, row._Version) << row._Level;
    MekRIXUVEdgeMeshBuffersItf* buffers = nullptr;
    EXPECT_EQ(access.GetBuffersFromCache(kKey, reading.Get(), buffers), S_OK) << row._Level;
    ASSERT_NE(buffers, nullptr) << row._Level;
    EXPECT_EQ(buffers->GetNbPoints(), edgeMesh.GetNbPoints()) << row._Level;
    delete buffers;
    // The access's own lookups find the item too: it is matched, and then not decoded.
    MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
    const TraceCapture trace;
    EXPECT_EQ(access.GetCache(kKey, reading.Get(), decoded), E_FAIL) << row._Level;
    // Storing again at another level overwrites the one item.
    EXPECT_EQ(access.AddToCache(kKey, reading.Get(), edgeMesh), S_OK) << row._Level;
    MekRIXTessCacheAttribute* attribute = nullptr;
    ASSERT_EQ(MekRIXTessCacheAttribute::FindOnCell(edge, attribute), S_OK);
    EXPECT_EQ(attribute->GetItemList().Count(), 1) << row._Level;
    EXPECT_EQ(StoredOn(edge)._Version, 3) << row._Level;

    MekTessFaceCacheAccess faces;
    faces.SetCell(*face->_Planar._Face);
    ASSERT_EQ(faces.AddToCache(kKey, storing.Get(), face->_Fetcher, face->_Mesh), S_OK) << row._Level;
    const MekTessFaceDataCache* classic = nullptr;
    EXPECT_EQ(faces.GetClassicCache(kKey, reading.Get(), classic), S_OK) << row._Level;
    EXPECT_NE(classic, nullptr) << row._Level;
    if (classic) classic->Release();
  }
}

// A classic cache is filed under the level of the configuration that stored it. The read of an edge's classic cache
// goes through a classic access of the cell, which matches that level, so another level does not find it; a face's
// classic cache is read from its attribute without the level, as the face access reads it.
TEST(ClassicCacheAccesses, AClassicFormEdgeIsReadBackAtItsOwnLevelOnly) {
  const CacheDebugOptions options(1, 0);
  const auto storing = MekRef<MekSoftwareConfiguration>::Adopt(GetRIXSoftwareConfiguration(4627));
  const auto other = MekRef<MekSoftwareConfiguration>::Adopt(GetRIXSoftwareConfiguration(7000));
  const auto face = SmallFace();
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  MekTessEdgeCacheAccess edges;
  edges.SetCell(*edgeMesh.GetEdge());
  ASSERT_EQ(edges.AddToCache(kKey, storing.Get(), edgeMesh), S_OK);
  MekTessFaceCacheAccess faces;
  faces.SetCell(*face->_Planar._Face);
  ASSERT_EQ(faces.AddToCache(kKey, storing.Get(), face->_Fetcher, face->_Mesh), S_OK);
  for (const auto* reading : {storing.Get(), other.Get()}) {
    const bool sameLevel = reading == storing.Get();
    MekRIXUVEdgeMeshBuffersItf* edgeBuffers = nullptr;
    EXPECT_EQ(edges.GetBuffersFromCache(kKey, reading, edgeBuffers), sameLevel ? S_OK : E_FAIL) << sameLevel;
    EXPECT_EQ(edgeBuffers != nullptr, sameLevel);
    if (edgeBuffers) {
      EXPECT_EQ(edgeBuffers->GetNbPoints(), edgeMesh.GetNbPoints());
    }
    delete edgeBuffers;
    MekRIXUVFaceMeshBuffersItf* faceBuffers = nullptr;
    EXPECT_EQ(faces.GetBuffersFromCache(kKey, reading, faceBuffers), S_OK) << sameLevel;
    delete faceBuffers;
  }
}

// Cells without the attribute, keys that match nothing, and the session's container in geometric visualisation:
// there a blob has no attribute to go to, classic caches go to the container, and the lookups of the attribute fail.
TEST(ClassicCacheAccesses, AbsentEntriesAndTheContainerMode) {
  const auto face = SmallFace();
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  MekEdge& edge = *edgeMesh.GetEdge();
  MekFace& planar = *face->_Planar._Face;
  MekTessEdgeCacheAccess edges;
  edges.SetCell(edge);
  MekTessFaceCacheAccess faces;
  faces.SetCell(planar);
  MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
  EXPECT_EQ(edges.GetCache(kKey, nullptr, decoded), S_FALSE) << "no attribute";
  const MekTessFaceDataCache* classic = nullptr;
  EXPECT_EQ(faces.GetClassicCache(kKey, nullptr, classic), S_FALSE) << "no attribute";
  MekRIXUVFaceMeshBuffersItf* buffers = nullptr;
  EXPECT_EQ(faces.GetBuffersFromCache(kKey, nullptr, buffers), E_FAIL) << "nothing found is a failure of the read";
  EXPECT_EQ(buffers, nullptr);
  EXPECT_FALSE(HasClassicAttribute(planar)) << "reading makes no attribute";

  ASSERT_EQ(faces.AddToCache(kKey, nullptr, face->_Fetcher, face->_Mesh), S_OK);
  const MekTessellateParamCache other = ClassicKey(0.5);
  EXPECT_EQ(faces.GetClassicCache(other, nullptr, classic), S_FALSE) << "no item matches";
  EXPECT_EQ(classic, nullptr);

  MekTessEdgeCacheAccess visuEdges;
  visuEdges.SetGeomVisu(1);
  visuEdges.SetCell(edge);
  EXPECT_EQ(visuEdges.AddToCache(kKey, nullptr, edgeMesh), E_FAIL) << "a blob needs the attribute";
  EXPECT_FALSE(HasClassicAttribute(edge));
  {
    const CacheDebugOptions options(1, 0);
    EXPECT_EQ(visuEdges.AddToCache(kKey, nullptr, edgeMesh), S_OK);
  }
  EXPECT_FALSE(HasClassicAttribute(edge));
  const MekTessDataCache* filed = nullptr;
  EXPECT_EQ(visuEdges.GetDataCache(kKey, nullptr, filed), S_OK) << "the container holds it";
  ASSERT_NE(dynamic_cast<const MekTessEdgeDataCache*>(filed), nullptr);
  filed->Release();
  EXPECT_EQ(visuEdges.GetCache(kKey, nullptr, decoded), E_FAIL);
  EXPECT_EQ(visuEdges.RemoveFromCache(kKey, nullptr), S_OK);

  MekTessFaceCacheAccess visuFaces;
  visuFaces.SetGeomVisu(1);
  const auto second = SmallFace();
  visuFaces.SetCell(*second->_Planar._Face);
  EXPECT_EQ(visuFaces.AddToCache(kKey, nullptr, second->_Fetcher, second->_Mesh), S_OK);
  EXPECT_FALSE(HasClassicAttribute(*second->_Planar._Face));
  EXPECT_EQ(visuFaces.GetClassicCache(kKey, nullptr, classic), E_FAIL);
  EXPECT_EQ(classic, nullptr);
  // The reads of the accesses go to the cell, which holds nothing in this mode.
  EXPECT_EQ(visuFaces.GetBuffersFromCache(kKey, nullptr, buffers), E_FAIL);
  EXPECT_EQ(buffers, nullptr);
  EXPECT_EQ(visuFaces.RemoveFromCache(kKey, nullptr), S_OK);
}

// What a face mesh lacks, its classic cache lacks: normals, UVs and edge parameters each go with their availability.
// Coordinates and tangents are narrowed to floats, parameters and UVs stay double.
TEST(ClassicCacheAccesses, TheCacheHoldsWhatTheMeshHasInItsPrecision) {
  for (int lacking = 0; lacking < 4; ++lacking) {
    auto face = SmallFace();
    TestFaceMesh& mesh = face->_Mesh;
    mesh._HasNormals = lacking != 1;
    mesh._HasUVs = lacking != 2;
    mesh._HasEdgeParams = lacking != 3;
    MekTessFaceCacheAccess access;
    access.SetCell(*face->_Planar._Face);
    ASSERT_EQ(access.AddToCache(kKey, nullptr, face->_Fetcher, mesh), S_OK) << lacking;
    const MekTessFaceDataCache* classic = nullptr;
    ASSERT_EQ(access.GetClassicCache(kKey, nullptr, classic), S_OK) << lacking;
    const auto cache = MekRef<const MekTessFaceDataCache>::Adopt(classic);
    EXPECT_EQ(cache->_Normals.empty(), lacking == 1) << lacking;
    EXPECT_EQ(cache->_Uvs.empty(), lacking == 2) << lacking;
    ASSERT_EQ(cache->_EdgeLines.size(), mesh._Edges.size()) << lacking;
    for (const MekTessVertexIndexCache& line : cache->_EdgeLines) {
      EXPECT_EQ(line.HasParams(), lacking != 3) << lacking;
      if (line.HasParams()) {
        EXPECT_EQ(line._Points.back()._W, mesh._Edges.at(line._Edge)._Params.back()) << lacking;
      }
    }
    for (unsigned i = 0; i < mesh.GetNbPoints(); ++i) {
      EXPECT_EQ(cache->_Positions[3 * i + 1], static_cast<float>(mesh._Coords[i][1])) << lacking;
      if (lacking != 2) {
        EXPECT_EQ(cache->_Uvs[2 * i], mesh._UVs[i][0]) << lacking;
      }
    }
  }
}

// The subdivisions of the face's edges come last, in the order of the face boundary query: the first that cannot be
// had ends them, and the face is stored with those before it. Failing each allocation in turn reaches every edge.
TEST(ClassicCacheAccesses, AFailingSubdivisionEndsTheSubdivisionsButNotTheFace) {
  const auto face = MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) {
    plan._EdgesPerSide = 2;
    plan._Subdivisions = true;
  }));
  MekListPtrMekCell order;
  ASSERT_EQ(MekRIXFaceBoundaryQuery::GetAllEdges(*face->_Planar._Face, order), S_OK);
  int partial = 0;
  for (long nth = 1;; ++nth) {
    MekTessFaceCacheAccess access;
    access.SetCell(*face->_Planar._Face);
    MekFailAllocation(nth);
    MekStatus status = E_FAIL;
    try {
      status = access.AddToCache(kKey, nullptr, face->_Fetcher, face->_Mesh);
    } catch (const MekRIXNoMoreMemoryError&) {
      status = E_OUTOFMEMORY;
    }
    const bool reached = MekFailAllocation(0) == 0;
    if (status != S_OK) {
      EXPECT_TRUE(status == E_OUTOFMEMORY || status == E_FAIL) << nth;
      continue;
    }
    const MekTessFaceDataCache* classic = nullptr;
    ASSERT_EQ(access.GetClassicCache(kKey, nullptr, classic), S_OK) << nth;
    const auto cache = MekRef<const MekTessFaceDataCache>::Adopt(classic);
    // The edges with a subdivision come first in the boundary order.
    bool ended = false;
    int kept = 0;
    for (MekCell* cell : order) {
      const MekTessVertexIndexCache* line = cache->GetVertexIndexCache(MekCast<MekEdge>(cell));
      ASSERT_NE(line, nullptr) << nth;
      const bool has = !line->_Subdivision.empty();
      EXPECT_FALSE(has && ended) << nth << ": a subdivision after the first that failed";
      ended = ended || !has;
      kept += has;
    }
    if (kept > 0 && kept < static_cast<int>(order.Size())) ++partial;
    if (!reached) {
      EXPECT_EQ(kept, static_cast<int>(order.Size()));
      break;
    }
    access.RemoveFromCache(kKey, nullptr);
  }
  EXPECT_GT(partial, 0) << "some failure falls among the subdivisions";
}

// Triangles go in following the surface, whatever the face's orientation, through the classic face access and through
// the UV face access under the classic form, whose compression check then reads them back; the classic view says
// whether that follows the face, and turned by it the triangles follow the face as the mesh gives them.
TEST(ClassicCacheAccesses, TrianglesReadBackFollowTheFaceForBothOrientations) {
  const CacheDebugOptions options(1, 1);
  const MekRIXUVParam uvKey(0.01, 2, 1, 1);
  for (const bool throughUV : {false, true})
    for (const short orientation : {1, -1}) {
      const std::string name =
          std::string(throughUV ? "UV access" : "classic access") + ", orientation " + std::to_string(orientation);
      const auto face = SmallFace(orientation);
      const TestFaceMesh& mesh = face->_Mesh;
      // The views read the topology of the access that made them, which therefore outlives them.
      MekRIXUVFaceCacheAccess uv;
      MekTessFaceCacheAccess classic;
      uv.SetCell(*face->_Planar._Face);
      classic.SetCell(*face->_Planar._Face);
      MekRIXUVFaceMeshBuffersItf* read = nullptr;
      const TraceCapture trace;
      if (throughUV) {
        ASSERT_EQ(uv.AddToCache(uvKey, nullptr, face->_Fetcher, mesh), S_OK) << name << ": " << trace.Text();
        ASSERT_EQ(uv.GetBuffersFromCache(uvKey, nullptr, read), S_OK) << name;
      } else {
        ASSERT_EQ(classic.AddToCache(kKey, nullptr, face->_Fetcher, mesh), S_OK) << name;
        ASSERT_EQ(classic.GetBuffersFromCache(kKey, nullptr, read), S_OK) << name;
      }
      const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
      unsigned t = 0, b = 0, i = 0;
      const unsigned* corners = nullptr;
      bool inMeshOrder = false, owns = false;
      ASSERT_EQ(buffers->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK) << name;
      ASSERT_EQ(t, mesh.GetNbTriangles()) << name;
      EXPECT_EQ(inMeshOrder, orientation == 1) << name;
      for (unsigned k = 0; k < t; ++k) {
        std::array<unsigned, 3> got{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]};
        if (!inMeshOrder) std::swap(got[1], got[2]);
        std::array<unsigned, 3> asFace{};
        ASSERT_EQ(mesh.GetOrientedTriangleCorners(1, k, asFace[0], asFace[1], asFace[2]), S_OK);
        EXPECT_EQ(got, asFace) << name << ", triangle " << k;
      }
    }
}

namespace {

double SignedVolume(const std::array<std::array<double, 3>, 3>& p) {
  const auto& [a, b, c] = p;
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
          a[2] * (b[0] * c[1] - b[1] * c[0])) /
         6;
}

// The volume under a face read back through the first-generation buffers, with its triangles turned to follow the
// face. Inner points take the coordinates the buffers give; boundary points, which a decoded view leaves to the edge
// meshes, are matched point for point with the source mesh along each edge, in the numbering the view gives.
double VolumeUnder(MekRIXUVFaceMeshBuffersItf& buffers, const CapturedFace& captured, const std::string& name) {
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  EXPECT_EQ(buffers.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK) << name;
  EXPECT_EQ(t, captured._Mesh.GetNbTriangles()) << name;
  const std::vector<unsigned> kept(corners, corners + 3ull * t);
  unsigned counts[6] = {};
  const double* groups[6] = {};
  EXPECT_EQ(
      buffers.GetBuffers(false, false, counts[0], groups[0], false, counts[1], groups[1], false, counts[2], groups[2],
                         true, counts[3], groups[3], false, counts[4], groups[4], false, counts[5], groups[5], owns),
      S_OK)
      << name;
  EXPECT_EQ(counts[3], i) << name;
  std::vector<std::array<double, 3>> points(b + i);
  std::vector<bool> known(b + i, false);
  for (unsigned k = 0; k < counts[3]; ++k) {
    points[b + k] = {groups[3][3 * k], groups[3][3 * k + 1], groups[3][3 * k + 2]};
    known[b + k] = true;
  }
  const auto place = [&](const std::vector<unsigned>& numbers, const std::vector<unsigned>& sources) {
    EXPECT_EQ(numbers.size(), sources.size()) << name;
    for (std::size_t k = 0; k < numbers.size() && k < sources.size(); ++k) {
      if (numbers[k] >= points.size()) continue;
      points[numbers[k]] = captured._Mesh._Coords[sources[k]];
      known[numbers[k]] = true;
    }
  };
  // A decoded view numbers its boundary points along the loops; the check storage copies that numbering out edge by
  // edge. A classic view keeps the mesh's numbering, and gives it edge by edge in its curve buffers.
  auto* adapter = dynamic_cast<MekRIXUVFaceMeshBuffersAdapter*>(&buffers);
  if (adapter && dynamic_cast<MekRIXUVFaceMeshBuffers2Impl*>(adapter->GetBuffers2())) {
    MekRIXUVFaceMeshCheckStorage storage;
    EXPECT_EQ(storage.FillFromBuffers(captured._Face, *adapter->GetBuffers2()), S_OK) << name;
    for (const auto& [edge, data] : captured._Mesh._Edges) {
      std::vector<unsigned> numbers(storage.GetNbPointsOnEdge(const_cast<MekEdge*>(edge)));
      for (unsigned k = 0; k < numbers.size(); ++k)
        EXPECT_EQ(storage.GetPointOnEdge(const_cast<MekEdge*>(edge), k, numbers[k]), S_OK) << name;
      place(numbers, data._Points);
    }
  } else {
    for (const auto& [edge, data] : captured._Mesh._Edges) {
      MekRIXUVFaceMeshCurveBuffersItf* raw = nullptr;
      EXPECT_EQ(buffers.GetCurveBuffers(const_cast<MekEdge*>(edge), raw), S_OK) << name;
      if (!raw) continue;
      const std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf> curve(raw);
      unsigned n = 0, nc = 0, np = 0;
      const unsigned* numbers = nullptr;
      const double *coords = nullptr, *params = nullptr;
      EXPECT_EQ(curve->GetBuffers(true, n, numbers, false, nc, coords, false, np, params, owns), S_OK) << name;
      place(std::vector<unsigned>(numbers, numbers + n), data._Points);
    }
  }
  double volume = 0;
  for (unsigned k = 0; k < t; ++k) {
    std::array<unsigned, 3> triangle{kept[3 * k], kept[3 * k + 1], kept[3 * k + 2]};
    if (!inMeshOrder) std::swap(triangle[1], triangle[2]);
    for (const unsigned corner : triangle)
      if (corner >= points.size() || !known[corner]) {
        ADD_FAILURE() << name << ": corner " << corner << " has no point";
        return 0;
      }
    volume += SignedVolume({points[triangle[0]], points[triangle[1]], points[triangle[2]]});
  }
  return volume;
}

class ClassicCacheAccessesOnBodies : public testing::TestWithParam<std::string> {};

// Every edge and face that the mesher makes of a body, through the classic accesses: edges compressed and read back
// as decoded buffers, which their classic items do not decode; faces as classic data caches, whose triangles are the
// mesher's.
TEST_P(ClassicCacheAccessesOnBodies, EveryMeshIsStoredAndReadBack) {
  const SampleBody sample = LoadNamedBody(GetParam());
  const auto faces = CaptureFaces(sample);
  for (std::size_t number = 0; number < faces.size(); ++number) {
    const CapturedFace& captured = *faces[number];
    const std::string name = "face " + std::to_string(number);
    for (const auto& [edge, edgeMesh] : captured._EdgeMeshes) {
      MekTessEdgeCacheAccess access;
      access.SetCell(*const_cast<MekEdge*>(edge));
      const TraceCapture trace;
      ASSERT_EQ(access.AddToCache(kKey, nullptr, *edgeMesh), S_OK) << name << ": " << trace.Text();
      EXPECT_EQ(StoredOn(*const_cast<MekEdge*>(edge))._Blob, S_OK) << name;
      MekRIXUVEdgeMeshBuffersItf* buffers = nullptr;
      ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK) << name;
      ASSERT_NE(buffers, nullptr) << name;
      EXPECT_EQ(buffers->GetNbPoints(), edgeMesh->GetNbPoints()) << name;
      EXPECT_EQ(buffers->GetEdge(), edge) << name;
      delete buffers;
      MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
      EXPECT_EQ(access.GetCache(kKey, nullptr, decoded), E_FAIL) << name;
      EXPECT_EQ(decoded, nullptr) << name;
    }
    MekFace& face = *captured._Face;
    MekTessFaceCacheAccess access;
    access.SetCell(face);
    ASSERT_EQ(access.AddToCache(kKey, nullptr, captured._Fetcher, captured._Mesh), S_OK) << name;
    const MekTessFaceDataCache* classic = nullptr;
    ASSERT_EQ(access.GetClassicCache(kKey, nullptr, classic), S_OK) << name;
    ASSERT_NE(classic, nullptr) << name;
    EXPECT_EQ(classic->_EdgeLines.size(), captured._Mesh._Edges.size()) << name;
    classic->Release();
    MekRIXUVFaceMeshBuffersItf* buffers = nullptr;
    ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK) << name;
    ASSERT_NE(buffers, nullptr) << name;
    EXPECT_EQ(buffers->GetNbTriangles(), captured._Mesh.GetNbTriangles()) << name;
    EXPECT_EQ(buffers->GetNbPoints(), captured._Mesh.GetNbPoints()) << name;
    EXPECT_EQ(buffers->GetFace(), &face) << name;
    delete buffers;
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, ClassicCacheAccessesOnBodies, testing::ValuesIn(AllBodyNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

class FaceOrientationThroughAccesses : public testing::TestWithParam<std::string> {};

// The faces of a closed body stored through the UV face access (compressed, so decoded triangles follow the face)
// and through the classic face access (a classic cache, whose triangles follow the surface), read back, turned by
// in-mesh-order to follow the face and by the face's orientation in the body to face out: both enclose the volume
// of the mesh they came from. A body with a face the codec refuses is measured through the classic access only.
TEST_P(FaceOrientationThroughAccesses, FacesReadBackEncloseTheBody) {
  const SampleBody sample = LoadNamedBody(GetParam());
  if (!sample._IsSolid || !sample._Volume) GTEST_SKIP() << "not a closed body of known volume";
  const auto faces = CaptureFaces(sample);
  const MekRIXUVParam uvKey(0.01, 2, 1, 1);
  const TraceCapture trace;
  double direct = 0, viaUV = 0, viaClassic = 0;
  bool refused = false;
  for (std::size_t number = 0; number < faces.size(); ++number) {
    const CapturedFace& captured = *faces[number];
    MekFace& face = *captured._Face;
    const double side = face.GetOrientationInBody(*sample._Body).value();
    const std::string name = "face " + std::to_string(number);
    for (unsigned k = 0; k < captured._Mesh.GetNbTriangles(); ++k) {
      std::array<unsigned, 3> t{};
      ASSERT_EQ(captured._Mesh.GetOrientedTriangleCorners(1, k, t[0], t[1], t[2]), S_OK) << name;
      const auto& xyz = captured._Mesh._Coords;
      direct += side * SignedVolume({xyz[t[0]], xyz[t[1]], xyz[t[2]]});
    }
    MekRIXUVFaceCacheAccess uv;
    uv.SetCell(face);
    if (uv.AddToCache(uvKey, nullptr, captured._Fetcher, captured._Mesh) == S_OK) {
      MekRIXUVFaceMeshBuffersItf* read = nullptr;
      ASSERT_EQ(uv.GetBuffersFromCache(uvKey, nullptr, read), S_OK) << name;
      const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
      viaUV += side * VolumeUnder(*buffers, captured, "UV, " + name);
    } else {
      refused = true;
    }
    MekTessFaceCacheAccess classic;
    classic.SetCell(face);
    ASSERT_EQ(classic.AddToCache(kKey, nullptr, captured._Fetcher, captured._Mesh), S_OK) << name;
    MekRIXUVFaceMeshBuffersItf* read = nullptr;
    ASSERT_EQ(classic.GetBuffersFromCache(kKey, nullptr, read), S_OK) << name;
    const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
    viaClassic += side * VolumeUnder(*buffers, captured, "classic, " + name);
  }
  // The direct mesh encloses the body; what comes back differs from it only by the narrowing to floats, or the
  // quantisation of the codec.
  EXPECT_GT(direct, 0);
  EXPECT_NEAR(direct, *sample._Volume, 0.05 * *sample._Volume);
  EXPECT_NEAR(viaClassic, direct, 1e-4 * direct);
  RecordProperty("refused", refused ? 1 : 0);
  if (!refused) {
    EXPECT_NEAR(viaUV, direct, 1e-3 * direct);
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, FaceOrientationThroughAccesses, testing::ValuesIn(AllBodyNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

namespace {

// Reads everything the face buffers give: an error, or counts and point numbers below the point count.
void ReadInRange(MekTessFaceCacheAccess& access, const GridFace& face, const std::string& name) {
  MekRIXUVFaceMeshBuffersItf* read = nullptr;
  const MekStatus status = access.GetBuffersFromCache(kKey, nullptr, read);
  const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
  if (MekFailed(status) || !buffers) return;
  const unsigned n = buffers->GetNbPoints();
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  if (buffers->GetTriangles(t, b, i, true, corners, inMeshOrder, owns) == S_OK) {
    EXPECT_TRUE(t == 0 || corners) << name;
    for (std::uint64_t k = 0; corners && k < 3ull * t; ++k) ASSERT_LT(corners[k], n) << name;
  }
  unsigned counts[6] = {};
  const double* groups[6] = {};
  if (MekSucceeded(buffers->GetBuffers(false, true, counts[0], groups[0], true, counts[1], groups[1], true, counts[2],
                                       groups[2], true, counts[3], groups[3], true, counts[4], groups[4], true,
                                       counts[5], groups[5], owns)))
    for (int g = 0; g < 6; ++g) {
      EXPECT_LE(counts[g], n) << name;
      // Every value handed out is read, so that the sanitizers see a group longer than its array.
      volatile double sum = 0;
      for (std::uint64_t k = 0; groups[g] && k < (g % 3 == 2 ? 2ull : 3ull) * counts[g]; ++k) sum = sum + groups[g][k];
    }
  for (const auto& [edge, data] : face._Mesh._Edges) {
    MekRIXUVFaceMeshCurveBuffersItf* raw = nullptr;
    if (buffers->GetCurveBuffers(const_cast<MekEdge*>(edge), raw) != S_OK || !raw) continue;
    const std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf> curve(raw);
    unsigned count = 0, nc = 0, np = 0;
    const unsigned* numbers = nullptr;
    const double *coords = nullptr, *params = nullptr;
    if (curve->GetBuffers(true, count, numbers, true, nc, coords, true, np, params, owns) == S_OK) {
      for (unsigned k = 0; numbers && k < count; ++k) ASSERT_LT(numbers[k], n) << name;
    }
  }
}

// A classic face cache whose counts or indices are made too large, stored through the classic face access and read
// back through it: an error, or data in range, under the address and undefined-behaviour sanitizers.
TEST(ClassicCacheAccesses, AFaceCacheWithCountsOrIndicesTooLargeReadsInRange) {
  const auto face = SmallFace();
  const unsigned points = face->_Mesh.GetNbPoints();
  using Mutation = void (*)(MekTessFaceDataCache&, unsigned);
  const std::pair<const char*, Mutation> mutations[] = {
      {"a strip index past the points",
       [](MekTessFaceDataCache& c, unsigned) {
         c._Strips.AddRun(std::vector{0, 1, 99});
       }},
      {"a negative fan index",
       [](MekTessFaceDataCache& c, unsigned) {
         c._Fans.AddRun(std::vector{-3, 1, 2});
       }},
      {"a triangle record cut short", [](MekTessFaceDataCache& c, unsigned) { c._Triangles.push_back(5); }},
      {"a corner past the points", [](MekTessFaceDataCache& c, unsigned n) { c._Triangles[0] = static_cast<int>(n); }},
      {"an edge point past the points",
       [](MekTessFaceDataCache& c, unsigned) { c._EdgeLines[0]._Points[1]._Index = 77; }},
      {"UVs for fewer points", [](MekTessFaceDataCache& c, unsigned) { c._Uvs.resize(3); }},
      {"positions for fewer points", [](MekTessFaceDataCache& c, unsigned) { c._Positions.resize(5); }},
      {"a combined strip count too large",
       [](MekTessFaceDataCache& c, unsigned n) {
         c._PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(static_cast<int>(n), false, false));
         c._PolyBuffers->InitializeTriangles(1, 1, 3, 0, 0);
         c._PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 1 << 30;
       }},
      {"a combined strip index too large",
       [](MekTessFaceDataCache& c, unsigned n) {
         c._PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(static_cast<int>(n), false, false));
         c._PolyBuffers->InitializeTriangles(1, 1, 3, 0, 0);
         c._PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 3;
         c._PolyBuffers->GetStripIndicesBuffer_ForUpdate()[1] = 300;
       }},
  };
  for (const auto& [name, mutate] : mutations) {
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MakeClassicFaceCache(face->_Mesh, false));
    ASSERT_TRUE(cache);
    mutate(*cache, points);
    MekTessFaceCacheAccess access;
    access.SetCell(*face->_Planar._Face);
    ASSERT_EQ(access.AddToCache(kKey, nullptr, *cache), S_OK) << name;
    ReadInRange(access, *face, name);
    if (HasFatalFailure()) return;
  }
}

}  // namespace

// The ways a store fails: a mesh that neither converts nor compresses (a tangent missing), a face mesh without its
// face; nothing is filed then. Under the classic form an edge keeps its parameter subdivision.
TEST(ClassicCacheAccesses, FailedStoresFileNothingAndTheClassicFormKeepsTheSubdivision) {
  const auto face = MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) {
    plan._EdgesPerSide = 2;
    plan._Subdivisions = true;
  }));
  MekEdge* edge = face->_EdgeMeshes.begin()->second->GetEdge();
  TestEdgeMesh broken;
  broken._Edge = edge;
  broken._Coords = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  broken._Tangents = {{1, 0, 0}};
  const std::string line = "Edge[" + std::to_string(edge->GetPersistentTag()) + "]  Mesh Compression Failed!\n";
  for (const int classicForm : {0, 1}) {
    const CacheDebugOptions options(classicForm, 0);
    MekTessEdgeCacheAccess access;
    access.SetCell(*edge);
    const TraceCapture trace;
    EXPECT_EQ(access.AddToCache(kKey, nullptr, broken), classicForm ? E_OUTOFMEMORY : E_FAIL) << classicForm;
    EXPECT_EQ(trace.Text(), classicForm ? "" : line) << classicForm;
    EXPECT_FALSE(HasClassicAttribute(*edge)) << classicForm;
  }
  TestFaceMesh faceless = face->_Mesh;
  faceless._Face = nullptr;
  MekTessFaceCacheAccess faces;
  faces.SetCell(*face->_Planar._Face);
  EXPECT_EQ(faces.AddToCache(kKey, nullptr, face->_Fetcher, faceless), E_OUTOFMEMORY);
  EXPECT_FALSE(HasClassicAttribute(*face->_Planar._Face));

  TestEdgeMesh subdivided = *face->_EdgeMeshes.begin()->second;
  subdivided._Subdivision = face->_Mesh._Edges.at(edge)._Subdivision;
  ASSERT_FALSE(subdivided._Subdivision.empty());
  const CacheDebugOptions options(1, 0);
  MekTessEdgeCacheAccess access;
  access.SetCell(*edge);
  ASSERT_EQ(access.AddToCache(kKey, nullptr, subdivided), S_OK);
  const MekRIXUVTopoRIXImpl topology(MekCellCacheResolution(edge));
  MekTessEdgeDataCache* cache = nullptr;
  ASSERT_EQ(topology.GetClassicEdgeCache(edge, kKey, nullptr, cache), S_OK);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->_Subdivision, subdivided._Subdivision);
  cache->Release();
  const auto without = MekRef<MekTessEdgeDataCache>::Adopt(MakeClassicEdgeCache(subdivided, false));
  ASSERT_TRUE(without);
  EXPECT_TRUE(without->_Subdivision.empty()) << "the conversion without subdivision leaves it out";
}
