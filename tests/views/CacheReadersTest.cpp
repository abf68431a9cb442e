// The cache readers over a topology that holds blobs and classic caches of its own: every form comes back through
// one reader, a failed read leaves no current form, and reading cell after cell stops allocating.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/codec/MekRIXUVCompressedMeshBase.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekUVEdgeCacheReaderImpl.h"
#include "tessellation/views/MekUVFaceCacheReaderImpl.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/CacheItems.h"
#include "tests/support/Models.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"

namespace {

// The bytes are a copy of the codec's output and carry the version they were written with, since a
// reader needs both to decode them.
struct Blob {
  std::vector<unsigned char> _Bytes;
  MekRIXUVTessCodeVersion _Version;
};

// The captured faces' topology, holding a blob or a classic cache per cell under any key.
class CachingTopology final : public CellTopology {
 public:
  // Plain addresses as keys let one map hold the blobs of faces and of edges.
  std::map<const void*, Blob> _Blobs;
  std::map<const void*, MekRef<MekTessEdgeDataCache>> _EdgeCaches;
  std::map<const void*, MekRef<MekTessFaceDataCache>> _FaceCaches;
  // Makes every buffer request succeed with null bytes and a zero count, whatever the maps hold.
  bool _NullBuffer = false;

  // The pointer handed out leads into the map's own vector, so it stays good until that cell's
  // blob is erased or replaced; adding blobs for other cells does not move it.
  MekStatus Buffer(const void* cell, unsigned& count, const unsigned char*& bytes,
                   MekRIXUVTessCodeVersion& version) const {
    count = 0;
    bytes = nullptr;
    // Comes before the lookup, so even a cell without a blob gets S_OK with null bytes. The edge
    // test ends on this: its classic edge has no blob left, yet the null buffer decides the result
    // and the classic cache is not used instead.
    if (_NullBuffer) return S_OK;
    const auto found = _Blobs.find(cell);
    if (found == _Blobs.end()) return S_FALSE;
    count = static_cast<unsigned>(found->second._Bytes.size());
    bytes = found->second._Bytes.data();
    version = found->second._Version;
    return S_OK;
  }
  // On success the cache leaves with one reference added for the caller, while the map keeps its
  // own. A cell that is absent, or present with an empty reference, gives a null cache and
  // S_FALSE.
  template <class Cache>
  static MekStatus Classic(const std::map<const void*, MekRef<Cache>>& caches, const void* cell, Cache*& cache) {
    const auto found = caches.find(cell);
    cache = found == caches.end() ? nullptr : found->second.Get();
    if (!cache) return S_FALSE;
    cache->AddRef();
    return S_OK;
  }

  MekStatus GetFaceMeshBuffer(MekUVFaceHandle face, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                              unsigned& count, const unsigned char*& bytes,
                              MekRIXUVTessCodeVersion& version) const override {
    return Buffer(face, count, bytes, version);
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                              unsigned& count, const unsigned char*& bytes,
                              MekRIXUVTessCodeVersion& version) const override {
    return Buffer(edge, count, bytes, version);
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned& count, const unsigned char*& bytes,
                              MekRIXUVTessCodeVersion& version) const override {
    return Buffer(edge, count, bytes, version);
  }
  MekStatus GetOrientationWrtSurface(MekUVFaceHandle face, short& orientation) const override {
    orientation = static_cast<const MekFace*>(face)->GetOrientation();
    return S_OK;
  }
  MekStatus GetClassicFaceCache(MekUVFaceHandle face, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                MekTessFaceDataCache*& cache) const override {
    return Classic(_FaceCaches, face, cache);
  }
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                MekTessEdgeDataCache*& cache) const override {
    return Classic(_EdgeCaches, edge, cache);
  }
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle edge, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                                MekTessEdgeDataCache*& cache) const override {
    return Classic(_EdgeCaches, edge, cache);
  }
};

// Blobs of every face and edge of a body that the codec takes.
struct CachedBody {
  // The capture reads the member sample, not the parameter, which has been moved from by then.
  // This relies on sample being declared before faces, because members are initialised in the
  // order of their declaration.
  explicit CachedBody(SampleBody body) : sample(std::move(body)), faces(CaptureFaces(sample)) {
    for (const auto& face : faces) {
      for (const auto& [edge, mesh] : face->_EdgeMeshes) {
        // An edge between two faces turns up in the meshes of both. The first blob stored for it
        // is kept and the edge is listed once; if the first attempt was refused, the edge is tried
        // again with the mesh of the next face.
        if (topology._Blobs.contains(edge)) continue;
        unsigned size = 0;
        unsigned char* blob = nullptr;
        MekRIXUVTessCodeVersion version;
        // A cell that the codec refuses is skipped without a failure. The lists edges and stored
        // therefore name just the cells that have a blob, which is why the tests check that the
        // lists are not empty before relying on them.
        if (MekRIXUVCacheAccess2::CompressEdgeMesh(*const_cast<MekEdge*>(edge), CompressedKey(0.1), nullptr, *mesh,
                                                   size, blob, version) != S_OK)
          continue;
        // Copies the range before the next line frees the codec's buffer; the other way round the
        // map would be filled from freed memory.
        topology._Blobs[edge] = {{blob, blob + size}, version};
        FreeBlob(blob);
        edges.push_back(const_cast<MekEdge*>(edge));
      }
      unsigned size = 0;
      unsigned char* blob = nullptr;
      MekRIXUVTessCodeVersion version;
      if (MekRIXUVCacheAccess2::CompressFaceMesh(*face->_Face, CompressedKey(0.1), nullptr, face->_Fetcher, face->_Mesh,
                                                 size, blob, version) != S_OK)
        continue;
      topology._Blobs[face->_Face] = {{blob, blob + size}, version};
      FreeBlob(blob);
      stored.push_back(face->_Face);
    }
  }
  // Declared first so that it is destroyed last: the captured faces and both lists point at cells
  // that belong to this body.
  SampleBody sample;
  std::vector<std::unique_ptr<CapturedFace>> faces;
  CachingTopology topology;
  std::vector<MekFace*> stored;
  std::vector<MekEdge*> edges;
};

// The form numbers checked here are -1 for no current form, 0 for a compressed blob and 1 for a
// classic cache.
TEST(CacheReaders, AClassicThenACompressedEdgeComeThroughOneReaderAndItsPool) {
  TraceCapture trace;
  CachedBody body(LoadNamedBody("cylinder"));
  ASSERT_GE(body.edges.size(), 2u);
  MekEdge* classicEdge = body.edges[0];
  MekEdge* compressedEdge = body.edges[1];
  // Without its blob this edge answers S_FALSE to a buffer request, which leaves the classic cache
  // as the one form that can come back.
  body.topology._Blobs.erase(classicEdge);
  body.topology._EdgeCaches[classicEdge] = SmallEdgeCache();
  std::unique_ptr<MekUVEdgeCacheReader> reader(MekUVEdgeCacheReader::Create(body.topology));
  // Create returns the interface, while the current form and the pool can be asked of the
  // implementation, hence the cast.
  auto& impl = static_cast<MekUVEdgeCacheReaderImpl&>(*reader);
  EXPECT_EQ(impl.GetCurrentForm(), -1);
  const MekRIXUVEdgeCacheMemPool* pool = impl.GetPool();
  ASSERT_EQ(reader->Read(classicEdge, CompressedKey(0.1), nullptr), S_OK);
  EXPECT_EQ(impl.GetCurrentForm(), 1);
  EXPECT_EQ(reader->GetNbPoints(), 2u);
  // The keys are crossed on purpose of the check: the classic edge is read with a compressed key
  // and the compressed edge with a classic one. This topology ignores the key, so what it holds
  // for the cell decides the form.
  ASSERT_EQ(reader->Read(compressedEdge, ClassicKey(0.1), nullptr), S_OK);
  EXPECT_EQ(impl.GetCurrentForm(), 0);
  // Changing from the classic form to the compressed one must keep the same pool object, or the
  // arrays it has grown would be lost at each change.
  EXPECT_EQ(impl.GetPool(), pool);
  unsigned counts[3] = {};
  const double* arrays[3] = {};
  // Starts as true so that the later check for false shows that the call wrote it.
  bool owns = true;
  ASSERT_EQ(
      reader->GetBuffers(true, counts[0], arrays[0], false, counts[1], arrays[1], true, counts[2], arrays[2], owns),
      S_OK);
  EXPECT_GE(counts[0], 2u);
  EXPECT_FALSE(owns);
  // Nothing cached at all: the topology's S_FALSE comes back, with no current form.
  body.topology._Blobs.erase(compressedEdge);
  // The reader held the compressed form just before, so the -1 that follows shows that a read
  // without a result drops the old form instead of keeping the last edge readable.
  EXPECT_EQ(reader->Read(compressedEdge, CompressedKey(0.1), nullptr), S_FALSE);
  EXPECT_EQ(impl.GetCurrentForm(), -1);
  EXPECT_EQ(reader->GetNbPoints(), 0u);
  body.topology._NullBuffer = true;
  EXPECT_EQ(reader->Read(classicEdge, CompressedKey(0.1), nullptr), E_OUTOFMEMORY);
}

TEST(CacheReaders, AFaceReadOfANullBufferIsOutOfMemoryAndLeavesNoForm) {
  TraceCapture trace;
  CachedBody body(LoadNamedBody("box"));
  ASSERT_FALSE(body.stored.empty());
  std::unique_ptr<MekUVFaceCacheReader> reader(MekUVFaceCacheReader::Create(body.topology));
  auto& impl = static_cast<MekUVFaceCacheReaderImpl&>(*reader);
  // A good read comes first so that there is a current form for the failing read to drop.
  ASSERT_EQ(reader->Read(body.stored[0], CompressedKey(0.1), nullptr), S_OK);
  EXPECT_EQ(impl.GetCurrentForm(), 0);
  body.topology._NullBuffer = true;
  EXPECT_EQ(reader->Read(body.stored[0], CompressedKey(0.1), nullptr), E_OUTOFMEMORY);
  EXPECT_EQ(impl.GetCurrentForm(), -1);
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  EXPECT_EQ(reader->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), E_FAIL);

  // A classic face comes back through the classic view, every point inner.
  body.topology._NullBuffer = false;
  // The same face and the same reader are used again, which also shows that a reader works on
  // after a failed read.
  MekFace* classicFace = body.stored[0];
  body.topology._Blobs.erase(classicFace);
  auto cache = SmallFaceCache();
  body.topology._FaceCaches[classicFace] = cache;
  ASSERT_EQ(reader->Read(classicFace, CompressedKey(0.1), nullptr), S_OK);
  EXPECT_EQ(impl.GetCurrentForm(), 1);
  ASSERT_EQ(reader->GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(i, static_cast<unsigned>(cache->GetNbPoints()));
  EXPECT_EQ(t, 1u);
}

// The allocations that the platform books while `read` runs.
template <class Read>
long AllocationsOf(Read read) {
  // The count is set far beyond what a read can use up, so no allocation fails here. The second
  // call gives what is left: if read books 3 allocations, 2^40 - 3 remain and the result is 3.
  constexpr long kMany = 1L << 40;
  MekFailAllocation(kMany);
  read();
  return kMany - MekFailAllocation(0);
}

// Asks for the triangles and for two of the five groups, so that the arrays behind them are filled
// and not just the blob opened. It returns void because the ASSERT macros need that; a failure
// leaves this function but not its caller.
void ReadFace(MekUVFaceCacheReader& reader, MekFace* face) {
  ASSERT_EQ(reader.Read(face, CompressedKey(0.1), nullptr), S_OK);
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  ASSERT_EQ(reader.GetTriangles(t, b, i, true, corners, inMeshOrder, owns), S_OK);
  unsigned counts[5] = {};
  const double* arrays[5] = {};
  ASSERT_EQ(reader.GetBuffers(false, counts[0], arrays[0], false, counts[1], arrays[1], true, counts[2], arrays[2],
                              true, counts[3], arrays[3], false, counts[4], arrays[4], owns),
            S_OK);
}

void ReadEdge(MekUVEdgeCacheReader& reader, MekEdge* edge) {
  ASSERT_EQ(reader.Read(edge, CompressedKey(0.1), nullptr), S_OK);
  unsigned counts[3] = {};
  const double* arrays[3] = {};
  bool owns = false;
  ASSERT_EQ(reader.GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns),
            S_OK);
}

// After every cell has been read once, a second pass over them all books nothing.
void ExpectNoAllocationOnTheSecondPass(CachedBody& body) {
  // Both readers live outside the lambda, so the second pass meets the pools that the first one
  // filled. Readers made inside it would start with empty pools and allocate again on each pass.
  std::unique_ptr<MekUVFaceCacheReader> faces(MekUVFaceCacheReader::Create(body.topology));
  std::unique_ptr<MekUVEdgeCacheReader> edges(MekUVEdgeCacheReader::Create(body.topology));
  const auto pass = [&] {
    for (MekFace* face : body.stored) ReadFace(*faces, face);
    for (MekEdge* edge : body.edges) ReadEdge(*edges, edge);
  };
  // Also proves that the counter works: were nothing booked here, the zero expected of the second
  // pass would mean nothing.
  EXPECT_GT(AllocationsOf(pass), 0);  // the pools' arrays grow on the first pass
  EXPECT_EQ(AllocationsOf(pass), 0) << body.stored.size() << " faces, " << body.edges.size() << " edges";
}

TEST(CacheReaders, ReadingEveryCellInTurnStopsAllocating) {
  TraceCapture trace;
  for (const std::string& name :
       {std::string("box"), std::string("plate_with_holes"), std::string("face_with_inner_cells")}) {
    SCOPED_TRACE(name);
    // The body is loaded and compressed before any counting begins, so those allocations stay out
    // of the figures.
    CachedBody body(LoadNamedBody(name));
    ASSERT_FALSE(body.stored.empty()) << trace.Text();
    ExpectNoAllocationOnTheSecondPass(body);
  }
}

TEST(CacheReaders, ReadingEveryCellOfASharedBodyStopsAllocating) {
  const std::vector<std::filesystem::path> files = ModelFiles();
  // Must come before front() is called, which has no meaning on an empty list.
  if (files.empty()) GTEST_SKIP() << "no shared bodies";
  TraceCapture trace;
  CachedBody body(LoadNamedBody(files.front().stem().string()));
  ASSERT_FALSE(body.stored.empty());
  ExpectNoAllocationOnTheSecondPass(body);
}

}  // namespace
