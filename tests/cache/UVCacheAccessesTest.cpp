// The UV edge and face accesses store meshes in a cell's UV attribute, compressed at the code level of the
// configuration or, under the classic-form debug option, as classic data caches, and read them back through a read
// access over the modeller's cells. Fixture faces of the codec's tests give small exact cases; the faces the mesher
// makes of the built-in bodies go through every way in and out.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessClassicConversions.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateCacheItemList.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshBasicItf.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/CacheDebugOptions.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/GridFaces.h"
#include "tests/support/codec/SpecialFaces.h"

namespace {

const MekRIXUVParam kKey(0.01, 2, 1, 1);

// A configuration at a level, released with the scope.
class Configuration {
 public:
  explicit Configuration(MekRIXLevel level) : _Made(GetRIXSoftwareConfiguration(level)) {}
  ~Configuration() { _Made->Release(); }
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;
  const MekSoftwareConfiguration* Get() const { return _Made; }

 private:
  MekSoftwareConfiguration* _Made;
};

std::unique_ptr<GridFace> SmallFace() {
  return MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& plan) { plan._EdgesPerSide = 2; }));
}

const TestEdgeMesh& FirstEdgeMesh(const GridFace& face) { return *face._EdgeMeshes.begin()->second; }

bool HasAttribute(const MekCell& cell) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  return MekRIXUVCacheAttribute::FindOnCell(cell, attribute) == S_OK && attribute;
}

double ResolutionOf(const MekCell& cell) { return MekCellCacheResolution(&cell); }

}  // namespace

// The code version stored with a compressed entry follows the configuration's level; level 0 has none and stores
// nothing. The levels are the last before and the first of each code level.
TEST(UVCacheAccesses, TheStoredCodeVersionFollowsTheConfiguration) {
  struct Row {
    MekRIXLevel _Level;
    MekStatus _Status;
    unsigned short _Version;
  };
  const Row rows[] = {{0, E_FAIL, 0}, {1, S_OK, 1}, {4627, S_OK, 1}, {4628, S_OK, 2}, {6999, S_OK, 2}, {7000, S_OK, 3}};
  for (const Row& row : rows) {
    const auto face = SmallFace();
    const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
    const Configuration configuration(row._Level);
    for (const bool ofFace : {false, true}) {
      MekCell& cell = ofFace ? static_cast<MekCell&>(*face->_Planar._Face) : *edgeMesh.GetEdge();
      MekStatus status = E_FAIL;
      if (ofFace) {
        MekRIXUVFaceCacheAccess access;
        access.SetCell(cell);
        status = access.AddToCache(kKey, configuration.Get(), face->_Fetcher, face->_Mesh);
      } else {
        MekRIXUVEdgeCacheAccess access;
        access.SetCell(cell);
        status = access.AddToCache(kKey, configuration.Get(), edgeMesh);
      }
      const std::string name = std::to_string(row._Level) + (ofFace ? " face" : " edge");
      EXPECT_EQ(status, row._Status) << name;
      EXPECT_EQ(HasAttribute(cell), row._Status == S_OK) << name;
      if (row._Status != S_OK) continue;
      unsigned size = 0;
      const unsigned char* blob = nullptr;
      MekRIXUVTessCodeVersion version;
      EXPECT_EQ(MekRIXUVCacheAccess::GetMeshBufferOfCell(&cell, kKey, configuration.Get(), ResolutionOf(cell), size,
                                                         blob, version),
                S_OK)
          << name;
      EXPECT_GT(size, 0u) << name;
      EXPECT_NE(blob, nullptr) << name;
      EXPECT_EQ(version.GetValue(), row._Version) << name;
      const MekTessDataCache* classic = nullptr;
      EXPECT_EQ(
          MekRIXUVCacheAccess::GetClassicCacheOfCell(&cell, kKey, configuration.Get(), ResolutionOf(cell), classic),
          E_FAIL)
          << name << ": a compressed item holds no data cache";
      EXPECT_EQ(classic, nullptr) << name;
    }
  }
}

TEST(UVCacheAccesses, ACellWithoutAUVAttributeHasNothingCached) {
  const auto face = SmallFace();
  MekFace& cell = *face->_Planar._Face;
  MekRIXUVFaceCacheAccess access;
  access.SetCell(cell);
  const MekTessFaceDataCache* classic = nullptr;
  EXPECT_EQ(access.GetClassicCache(kKey, nullptr, classic), S_FALSE);
  EXPECT_EQ(classic, nullptr);
  const MekTessDataCache* ofCell = nullptr;
  EXPECT_EQ(MekRIXUVCacheAccess::GetClassicCacheOfCell(&cell, kKey, nullptr, ResolutionOf(cell), ofCell), S_FALSE);
  EXPECT_EQ(ofCell, nullptr);
  unsigned size = 0;
  const unsigned char* blob = nullptr;
  MekRIXUVTessCodeVersion version;
  EXPECT_EQ(MekRIXUVCacheAccess::GetMeshBufferOfCell(&cell, kKey, nullptr, ResolutionOf(cell), size, blob, version),
            S_FALSE);
  EXPECT_EQ(blob, nullptr);
  // The topology answers S_FALSE without a cache, a success without one, which the read access fails.
  MekRIXUVFaceMeshBuffersItf* buffers = nullptr;
  EXPECT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), E_FAIL);
  EXPECT_EQ(buffers, nullptr);
  EXPECT_FALSE(HasAttribute(cell)) << "reading makes no attribute";
}

// Under the classic-form option the entries are classic data caches: no blob, a classic cache of the cell, buffers
// through the classic views, and the compression check passes against those views for a planar face and an edge
// without a subdivision.
TEST(UVCacheAccesses, TheClassicFormStoresClassicEntriesThatTheCheckReadsBack) {
  const CacheDebugOptions options(1, 1);
  const auto face = SmallFace();
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  ASSERT_FALSE(edgeMesh.IsParamSubdivisionAvailable());
  MekEdge& edge = *edgeMesh.GetEdge();
  MekFace& planar = *face->_Planar._Face;

  MekRIXUVEdgeCacheAccess edges;
  edges.SetCell(edge);
  const TraceCapture trace;
  EXPECT_EQ(edges.AddToCache(kKey, nullptr, edgeMesh), S_OK);
  MekRIXUVFaceCacheAccess faces;
  faces.SetCell(planar);
  EXPECT_EQ(faces.AddToCache(kKey, nullptr, face->_Fetcher, face->_Mesh), S_OK);
  EXPECT_EQ(trace.Text(), "");

  for (MekCell* cell : {static_cast<MekCell*>(&edge), static_cast<MekCell*>(&planar)}) {
    unsigned size = 0;
    const unsigned char* blob = nullptr;
    MekRIXUVTessCodeVersion version;
    EXPECT_EQ(MekRIXUVCacheAccess::GetMeshBufferOfCell(cell, kKey, nullptr, ResolutionOf(*cell), size, blob, version),
              S_FALSE);
    const MekTessDataCache* classic = nullptr;
    EXPECT_EQ(MekRIXUVCacheAccess::GetClassicCacheOfCell(cell, kKey, nullptr, ResolutionOf(*cell), classic), S_OK);
    ASSERT_NE(classic, nullptr);
    classic->Release();
  }
  const MekTessFaceDataCache* faceCache = nullptr;
  EXPECT_EQ(faces.GetClassicCache(kKey, nullptr, faceCache), S_OK);
  ASSERT_NE(faceCache, nullptr);
  faceCache->Release();

  MekRIXUVEdgeMeshBuffersItf* edgeBuffers = nullptr;
  ASSERT_EQ(edges.GetBuffersFromCache(kKey, nullptr, edgeBuffers), S_OK);
  ASSERT_NE(edgeBuffers, nullptr);
  EXPECT_EQ(edgeBuffers->GetNbPoints(), edgeMesh.GetNbPoints());
  EXPECT_EQ(edgeBuffers->GetEdge(), &edge);
  delete edgeBuffers;
  MekRIXUVFaceMeshBuffersItf* faceBuffers = nullptr;
  ASSERT_EQ(faces.GetBuffersFromCache(kKey, nullptr, faceBuffers), S_OK);
  ASSERT_NE(faceBuffers, nullptr);
  EXPECT_EQ(faceBuffers->GetNbTriangles(), face->_Mesh.GetNbTriangles());
  EXPECT_EQ(faceBuffers->GetFace(), &planar);
  delete faceBuffers;

  // A UV item decodes a classic entry too, through the classic edge view.
  MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
  ASSERT_EQ(edges.GetCache(kKey, nullptr, decoded), S_OK);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->GetNbPoints(), edgeMesh.GetNbPoints());
  delete decoded;
  EXPECT_EQ(edges.ReleaseMemPool(), S_OK);
}

// The compression check reads a face back at each code level that the configuration can ask for and passes for every
// form the codec keeps: grid nodes, cell centres and explicit UVs with deltas along the edges, edge subdivisions,
// triangles stored against the face, a face turned against its surface, and a seam.
TEST(UVCacheAccesses, TheCompressionCheckPassesForEveryFormOfFaceAtEachCodeLevel) {
  struct Made {
    MekFace* _Face;
    const TestFetcher* _Fetcher;
    const TestFaceMesh* _Mesh;
  };
  const auto grid = [](auto change) {
    return MakeGridFace(GridPlan(6, 5, {{2, 1, 4, 3}}, [&](GridFacePlan& plan) {
      plan._CentreShare = 0.3;
      plan._RandomShare = 0.2;
      plan._Deltas = true;
      change(plan);
    }));
  };
  std::vector<std::unique_ptr<GridFace>> grids;
  grids.push_back(grid([](GridFacePlan&) {}));
  grids.push_back(grid([](GridFacePlan& plan) { plan._Subdivisions = true; }));
  grids.push_back(grid([](GridFacePlan& plan) { plan._StoredAgainstFace = true; }));
  grids.push_back(grid([](GridFacePlan& plan) { plan._Orientation = -1; }));
  const auto seam = MakeCylinderSide(true);
  std::vector<std::pair<std::string, Made>> faces = {
      {"kinds 0, 1 and 2 with deltas", {grids[0]->_Planar._Face, &grids[0]->_Fetcher, &grids[0]->_Mesh}},
      {"edge subdivisions", {grids[1]->_Planar._Face, &grids[1]->_Fetcher, &grids[1]->_Mesh}},
      {"triangles against the face", {grids[2]->_Planar._Face, &grids[2]->_Fetcher, &grids[2]->_Mesh}},
      {"a face of orientation -1", {grids[3]->_Planar._Face, &grids[3]->_Fetcher, &grids[3]->_Mesh}},
      {"a seam", {seam->_Face, &seam->_Fetcher, &seam->_Mesh}}};
  const CacheDebugOptions options(0, 1);
  for (const MekRIXLevel level : {4628, 7000}) {
    const Configuration configuration(level);
    for (const auto& [form, made] : faces) {
      const std::string name = form + " at level " + std::to_string(level);
      MekRIXUVFaceCacheAccess access;
      access.SetCell(*made._Face);
      const TraceCapture trace;
      EXPECT_EQ(access.AddToCache(kKey, configuration.Get(), *made._Fetcher, *made._Mesh), S_OK) << name;
      EXPECT_EQ(trace.Text().find("Mesh"), std::string::npos) << name << ": " << trace.Text();
      unsigned size = 0;
      const unsigned char* blob = nullptr;
      MekRIXUVTessCodeVersion version;
      EXPECT_EQ(MekRIXUVCacheAccess::GetMeshBufferOfCell(made._Face, kKey, configuration.Get(),
                                                         ResolutionOf(*made._Face), size, blob, version),
                S_OK)
          << name;
      EXPECT_EQ(version.GetValue(), level < 7000 ? 2 : 3) << name;
    }
  }
}

TEST(UVCacheAccesses, AClassicItemDoesNotDecodeItsEdgeMesh) {
  const auto face = SmallFace();
  const TestEdgeMesh& edgeMesh = FirstEdgeMesh(*face);
  MekTessellateCacheItemList items;
  const MekTessellateParamCache key;
  MekTessEdgeDataCache* cache = MakeClassicEdgeCache(edgeMesh, false);
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(items.AddOrOverwrite(key, nullptr, 1e-3, cache, edgeMesh.GetEdge(), 0, 0), S_OK);
  cache->Release();
  const TraceCapture trace;
  MekRIXUVEdgeMeshBasicItf* out = nullptr;
  EXPECT_EQ(items.GetEdgeMesh(key, nullptr, 1e-3, edgeMesh.GetEdge(), nullptr, out, 0), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(trace.Text(),
            "Edge[" + std::to_string(edgeMesh.GetEdge()->GetPersistentTag()) + "]  Mesh Decompression Failed!\n");
  EXPECT_EQ(items.GetEdgeMesh(MekTessellateParamCache(0.5, 0.5, 0.5, 0.5, 1, 1, 1, 0), nullptr, 1e-3,
                              edgeMesh.GetEdge(), nullptr, out, 0),
            S_FALSE)
      << "nothing matches another key";
}

namespace {

class UVCacheAccessesOnBodies : public testing::TestWithParam<std::string> {};

// A cell's UV cache read without decoding holds one form: a blob, or under the classic form a classic data cache.
void ExpectOneFormOnCell(const MekCell& cell, bool classic, const std::string& name) {
  unsigned size = 0;
  const unsigned char* blob = nullptr;
  MekRIXUVTessCodeVersion version;
  EXPECT_EQ(MekRIXUVCacheAccess::GetMeshBufferOfCell(&cell, kKey, nullptr, ResolutionOf(cell), size, blob, version),
            classic ? S_FALSE : S_OK)
      << name;
  const MekTessDataCache* cache = nullptr;
  EXPECT_EQ(MekRIXUVCacheAccess::GetClassicCacheOfCell(&cell, kKey, nullptr, ResolutionOf(cell), cache),
            classic ? S_OK : E_FAIL)
      << name;
  EXPECT_EQ(cache != nullptr, classic) << name;
  if (cache) cache->Release();
}

// Every edge and face that the mesher makes of a body, stored compressed with the check on and read back; a face the
// codec refuses (a loop of one closed edge) gives E_FAIL with its line, and the face gets no entry and no attribute.
// Then the same meshes under the classic form, where the check reads them back through the classic views.
TEST_P(UVCacheAccessesOnBodies, EveryMeshIsStoredCheckedAndReadBack) {
  const SampleBody sample = LoadNamedBody(GetParam());
  const auto faces = CaptureFaces(sample);
  int refused = 0;
  for (const int classicForm : {0, 1}) {
    const CacheDebugOptions options(classicForm, 1);
    for (std::size_t number = 0; number < faces.size(); ++number) {
      const CapturedFace& captured = *faces[number];
      const std::string name = (classicForm ? "classic, face " : "face ") + std::to_string(number);
      for (const auto& [edge, edgeMesh] : captured._EdgeMeshes) {
        MekRIXUVEdgeCacheAccess access;
        access.SetCell(*const_cast<MekEdge*>(edge));
        const TraceCapture trace;
        ASSERT_EQ(access.AddToCache(kKey, nullptr, *edgeMesh), S_OK) << name << ": " << trace.Text();
        MekRIXUVEdgeMeshBasicItf* decoded = nullptr;
        ASSERT_EQ(access.GetCache(kKey, nullptr, decoded), S_OK) << name;
        EXPECT_EQ(decoded->GetNbPoints(), edgeMesh->GetNbPoints()) << name;
        delete decoded;
        MekRIXUVEdgeMeshBuffersItf* buffers = nullptr;
        ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK) << name;
        EXPECT_EQ(buffers->GetNbPoints(), edgeMesh->GetNbPoints()) << name;
        delete buffers;
        ExpectOneFormOnCell(*edge, classicForm == 1, name);
      }
      MekFace& face = *captured._Face;
      if (classicForm == 0) {
        EXPECT_FALSE(HasAttribute(face)) << name;
      }
      MekRIXUVFaceCacheAccess access;
      access.SetCell(face);
      const TraceCapture trace;
      const MekStatus status = access.AddToCache(kKey, nullptr, captured._Fetcher, captured._Mesh);
      unsigned size = 0;
      const unsigned char* blob = nullptr;
      MekRIXUVTessCodeVersion version;
      const MekStatus buffer =
          MekRIXUVCacheAccess::GetMeshBufferOfCell(&face, kKey, nullptr, ResolutionOf(face), size, blob, version);
      if (classicForm == 0 && status != S_OK) {
        ++refused;
        EXPECT_EQ(status, E_FAIL) << name;
        const std::string line = "Face[" + std::to_string(face.GetPersistentTag()) + "]  Mesh Compression Failed!\n";
        EXPECT_NE(trace.Text().find(line), std::string::npos) << name << ": " << trace.Text();
        EXPECT_FALSE(HasAttribute(face)) << name;
        EXPECT_EQ(buffer, S_FALSE) << name;
        continue;
      }
      ASSERT_EQ(status, S_OK) << name << ": " << trace.Text();
      EXPECT_EQ(buffer, classicForm ? S_FALSE : S_OK) << name;
      ExpectOneFormOnCell(face, classicForm == 1, name);
      const MekTessFaceDataCache* classic = nullptr;
      EXPECT_EQ(access.GetClassicCache(kKey, nullptr, classic), classicForm ? S_OK : E_FAIL) << name;
      EXPECT_EQ(classic != nullptr, classicForm == 1) << name;
      if (classic) classic->Release();
      MekRIXUVFaceMeshBuffersItf* buffers = nullptr;
      ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, buffers), S_OK) << name;
      ASSERT_NE(buffers, nullptr) << name;
      EXPECT_EQ(buffers->GetNbTriangles(), captured._Mesh.GetNbTriangles()) << name;
      EXPECT_EQ(buffers->GetFace(), &face) << name;
      delete buffers;
    }
  }
  RecordProperty("refused", refused);
  // The cylinder's faces each have a loop of one closed edge.
  if (GetParam() == "cylinder") {
    EXPECT_EQ(refused, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, UVCacheAccessesOnBodies, testing::ValuesIn(AllBodyNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

namespace {

// One store of the small face and one read of everything it gives back, by an access of either family. A success
// must come with the whole mesh.
template <class Access, class Key>
MekStatus StoreAndRead(const GridFace& face, const Key& key) {
  Access access;
  access.SetCell(*face._Planar._Face);
  MekStatus status = access.AddToCache(key, nullptr, face._Fetcher, face._Mesh);
  if (MekFailed(status)) return status;
  MekRIXUVFaceMeshBuffersItf* read = nullptr;
  status = access.GetBuffersFromCache(key, nullptr, read);
  const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
  if (MekFailed(status)) return status;
  EXPECT_NE(read, nullptr);
  if (!read) return status;
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  status = buffers->GetTriangles(t, b, i, true, corners, inMeshOrder, owns);
  if (MekFailed(status)) return status;
  EXPECT_EQ(t, face._Mesh.GetNbTriangles());
  EXPECT_NE(corners, nullptr);
  unsigned counts[6] = {};
  const double* groups[6] = {};
  status =
      buffers->GetBuffers(false, false, counts[0], groups[0], false, counts[1], groups[1], false, counts[2], groups[2],
                          true, counts[3], groups[3], true, counts[4], groups[4], true, counts[5], groups[5], owns);
  if (MekFailed(status)) return status;
  EXPECT_EQ(counts[3], i);
  for (int g = 3; g < 6; ++g) EXPECT_TRUE(counts[g] == 0 || groups[g]) << "group " << g;
  return status;
}

// Every allocation of a store and read failed in turn, through the UV face access, compressed and in the classic
// form, and through the classic face access: the out-of-memory error reaches the caller or a failure comes back,
// never a success with data missing. Under the address sanitizer nothing leaks.
TEST(UVCacheAccesses, EveryFailedAllocationOfAStoreAndReadReachesTheCaller) {
  const MekTessellateParamCache classicKey(0.1, 0.1, 0.5, 10, 0, 0, 0, 0);
  struct Way {
    const char* _Name;
    int _ClassicForm;
    MekStatus (*_Run)(const GridFace&, const MekRIXUVParam&, const MekTessellateParamCache&);
  };
  const Way ways[] = {
      {"UV, compressed", 0,
       [](const GridFace& f, const MekRIXUVParam& k, const MekTessellateParamCache&) {
         return StoreAndRead<MekRIXUVFaceCacheAccess>(f, k);
       }},
      {"UV, classic form", 1,
       [](const GridFace& f, const MekRIXUVParam& k, const MekTessellateParamCache&) {
         return StoreAndRead<MekRIXUVFaceCacheAccess>(f, k);
       }},
      {"classic", 0,
       [](const GridFace& f, const MekRIXUVParam&, const MekTessellateParamCache& k) {
         return StoreAndRead<MekTessFaceCacheAccess>(f, k);
       }},
  };
  for (const Way& way : ways) {
    const CacheDebugOptions options(way._ClassicForm, 0);
    {
      const auto face = SmallFace();
      ASSERT_EQ(way._Run(*face, kKey, classicKey), S_OK) << way._Name;
    }
    int failures = 0;
    for (long nth = 1;; ++nth) {
      const auto face = SmallFace();
      const TraceCapture trace;
      MekFailAllocation(nth);
      MekStatus status = S_OK;
      try {
        status = way._Run(*face, kKey, classicKey);
      } catch (const MekRIXNoMoreMemoryError&) {
        status = E_OUTOFMEMORY;
      }
      if (MekFailAllocation(0) > 0) {
        EXPECT_EQ(status, S_OK) << way._Name;
        break;
      }
      // A request that has a way round it may fail with the whole mesh still read, which StoreAndRead checks.
      failures += status != S_OK;
      EXPECT_TRUE(status == S_OK || status == E_OUTOFMEMORY || status == E_FAIL)
          << way._Name << ", allocation " << nth << ": " << status;
      if (HasFailure()) FAIL() << way._Name << ", allocation " << nth;
    }
    EXPECT_GT(failures, 3) << way._Name;
  }
}

}  // namespace
