/*
 * Builds classic face and edge caches, damages them, and reads the result through the views and
 * the cache readers. For most tests a cache is streamed to bytes, each shorter prefix and each
 * single-bit change of those bytes is streamed back into a new cache, and that cache goes to
 * ReadFace or ReadEdge. The last test leaves out the stream and changes the arrays in memory.
 * Getters may answer with an error at any point; values are touched just where a call reports
 * success, because then its counts and arrays have to agree. One Reading keeps the body, the pools
 * and the readers in use over all the damaged caches of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/stream/MekRIXStream.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekRIXTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXTessellatePointIter.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"
#include "tessellation/views/MekUVEdgeCacheReader.h"
#include "tessellation/views/MekUVFaceCacheReader.h"
#include "tests/support/CacheItems.h"

// Classic caches come back with the model: whatever their bytes, the views over them, and the readers that hand them
// out, read no array past its end.
// Each test reads everything a view offers and touches every value it is given, so that the address sanitizer sees
// any read beyond an array.

namespace {

// Volatile, so the compiler has to carry out each read that feeds it; with a plain variable the
// loops could be removed and nothing would be checked.
volatile double gSink = 0;

// Trusts the count it is given, which is the point: a count larger than the array leads the loop
// past its end. With a count of zero the pointer is not followed and may be null.
template <class Value>
void Touch(const Value* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) gSink = gSink + static_cast<double>(values[i]);
}

// Errors from the view are accepted throughout, since a damaged cache may be refused anywhere. The
// walk goes from the triangles and point groups to the curve buffers and ends with the
// tessellation iterators.
void ReadAll(MekTessFaceCacheBuffersView& view, const MekRIXUVAbstractTopo& topology) {
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inOrder = false, owns = false;
  if (view.GetTriangles(t, b, i, true, corners, inOrder, owns) == S_OK) Touch(corners, 3ull * t);
  unsigned counts[6] = {};
  const double* arrays[6] = {};
  if (view.GetBuffers(false, true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], true,
                      counts[3], arrays[3], true, counts[4], arrays[4], true, counts[5], arrays[5], owns) == S_OK) {
    // The groups at 3 and 4 have three doubles a point and the one at 5 has two.
    Touch(arrays[3], 3ull * counts[3]);
    Touch(arrays[4], 3ull * counts[4]);
    Touch(arrays[5], 2ull * counts[5]);
  }
  MekRIXUVFaceEdgesIter2* edges = nullptr;
  // The status can be ignored because the pointer starts as null, and deleting null does nothing.
  view.GetFaceEdgesIterator(edges);
  delete edges;
  if (MekRIXUVFaceMeshCurveBuffersIter2* walk = view.GetCurveBuffersIterator()) {
    for (; !walk->IsEnd(); walk->Next()) {
      unsigned n = 0, deltas = 0, size = 0, first = 0, second = 0;
      // The arrays are given back below whatever the call returned, so the pointers start again as
      // null for each edge. Declared outside the loop, they could still hold the previous edge's
      // freed arrays when a call fails.
      const unsigned* indices = nullptr;
      const unsigned char* bytes = nullptr;
      const double* groups[2] = {};
      walk->GetCounts(n, deltas);
      if (walk->GetBuffers(true, n, indices, true, size, bytes, true, first, groups[0], true, second, groups[1],
                           owns) == S_OK) {
        Touch(indices, n);
        Touch(bytes, size);
      }
      MekRIXUVFree(const_cast<unsigned*>(indices));
      MekRIXUVFree(const_cast<unsigned char*>(bytes));
      const double* params = nullptr;
      if (walk->GetParams(n, params, owns) == S_OK) Touch(params, n);
      MekRIXUVFree(const_cast<double*>(params));
      MekRIXUVFaceMeshCurveBuffersItf2* buffers = nullptr;
      // Asks for the same edge a second time, by its handle instead of by the walk, so that both
      // ways to the curve buffers are covered.
      if (view.GetCurveBuffers(walk->GetEdge(), buffers) == S_OK) {
        unsigned coordCount = 0, paramCount = 0;
        const double* coords = nullptr;
        // The pointers for indices and parameters still hold addresses freed above, so they may be
        // followed only after this call has succeeded and replaced them.
        if (buffers->GetBuffers(true, n, indices, true, coordCount, coords, true, paramCount, params, owns) == S_OK) {
          Touch(indices, n);
          Touch(params, paramCount);
        }
        double w = 0;
        // Goes one step too far on purpose: for 2 vertices it asks for 0, 1 and 2, and the last
        // request must not read beyond the parameters.
        for (unsigned k = 0; k <= buffers->GetNbVertices(); ++k) buffers->GetParam(k, w);
      }
      delete buffers;
    }
    // The walk is given back with Release, unlike the edge iterator above, which is deleted.
    walk->Release();
  }
  MekRIXTessellatePointIter* points = nullptr;
  MekRIXTessellateTrianIter* triangles = nullptr;
  MekRIXTessellateFaceEdgeIter* faceEdges = nullptr;
  if (view.GetTessIterators(points, triangles, faceEdges) != S_OK) return;
  const unsigned nbPoints = points->GetNbPoints();
  // Room for three doubles a point also covers the UVs, which need two, so one array serves all
  // three calls. The extra three keep it from being empty: 5 points give 18 doubles and 0 points
  // give 3.
  std::vector<double> all(3ull * nbPoints + 3);
  points->GetAllPoints(all.data());
  points->GetAllNormals(all.data());
  points->GetAllUVs(all.data());
  for (points->Reset(); !points->IsExhausted(); points->GoToNext()) {
    if (const double* xyz = points->GetPointXyz()) Touch(xyz, 3);
    if (const double* uv = points->GetPointUv()) Touch(uv, 2);
    const double* normal = nullptr;
    if (points->GetPointNormal(normal)) Touch(normal, 3);
  }
  for (triangles->Reset(); !triangles->IsExhausted(); triangles->GoToNext()) {
    // A triangle that is refused does not end the loop; the iterator still has to step on to the
    // end by itself.
    unsigned corner[3] = {};
    if (triangles->GetTriangle(corner) == S_OK) Touch(corner, 3);
  }
  for (faceEdges->Reset(); !faceEdges->IsEnd(); faceEdges->Next()) {
    // Sized to exactly the count announced, so that writing more than that is seen as well as
    // reading too much.
    std::vector<unsigned> indices(faceEdges->GetNbPoints());
    std::vector<double> params(faceEdges->GetNbPoints());
    faceEdges->GetIndices(indices.data());
    faceEdges->GetParams(params.data());
  }
  static_cast<void>(topology);
}

// A face of the box with every kind of record, and lines along all its edges.
MekRef<MekTessFaceDataCache> FilledFace(const MekFace& face, bool combined) {
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4));
  // Five points, numbered 0 to 4: the corners of a unit square and its centre. The other records
  // refer to these numbers, so 4 is the largest valid index.
  cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0.5f, 0.5f, 0};
  // A single normal stands for all five points, which is valid only together with the constant
  // flag set on the next line.
  cache->_Normals = {0, 0, 1};
  cache->_NormalFlags = MekTessFaceDataCache::kConstantNormal;
  cache->_Uvs = {0, 0, 1, 0, 0, 1, 1, 1, 0.5, 0.5};
  cache->_Triangles = {0, 1, 4};
  // Strip 1, 3, 4, 2 holds two triangles, on points 1, 3, 4 and on points 3, 4, 2. The fan below
  // adds one more round point 4.
  cache->_Strips.AddRun(std::vector{1, 3, 4, 2});
  cache->_Fans.AddRun(std::vector{4, 2, 0});
  int k = 0;
  for (const auto [edge, sense] : face.GetBoundaries()[0]._Domain->GetCells()) {
    MekTessVertexIndexCache* line = cache->NewVertexIndexCache(static_cast<MekEdge*>(edge), 2, sense == 1);
    // The remainder closes the ring of corners: the line for k = 1 joins points 1 and 2, the one
    // for k = 3 joins points 3 and 0.
    line->_Points = {{k % 4, 0.0}, {(k + 1) % 4, 1.0}};
    line->_Subdivision = {1, 2, 3};
    ++k;
  }
  // The combined form adds a second set of three points with triangles of its own, beside the
  // arrays filled above and not in place of them.
  if (combined) {
    cache->_PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(3, false, false));
    cache->_PolyBuffers->GetVertexCoordinatesBuffer_ForUpdate()[4] = 1;
    cache->_PolyBuffers->GetVertexVectorBuffer_ForUpdate()[2] = 1;
    cache->_PolyBuffers->InitializeTriangles(1, 1, 3, 0, 0);
    cache->_PolyBuffers->GetIsolatedTriangleBuffer_ForUpdate()[1] = 3;
    cache->_PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 3;
    // With just three vertices in these buffers, 6 cannot be a vertex number. The values are
    // offsets at three coordinates a vertex, so the strip runs over vertices 2, 1 and 0.
    const int strip[] = {6, 3, 0};
    std::copy(std::begin(strip), std::end(strip), cache->_PolyBuffers->GetStripIndicesBuffer_ForUpdate());
  }
  return cache;
}

// Returns a copy, because the stream and its data end with this function.
std::vector<unsigned char> RecordOf(const MekTessDataCache& cache) {
  MekRIXStream stream;
  cache.Stream(stream);
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

// The cells' topology, whose classic caches are the ones a test hands it, so that the readers read them.
class HandingTopology final : public MekRIXUVTopoRIXImpl {
 public:
  HandingTopology() : MekRIXUVTopoRIXImpl(1e-3) {}
  // Borrowed and not counted. ReadFace sets it just before the reader is called and clears it
  // afterwards, so it does not outlast a cache that is about to be destroyed.
  const MekTessFaceDataCache* _Face = nullptr;
  const MekTessEdgeDataCache* _Edge = nullptr;
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned&,
                              const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    // Reports that there is no blob, which sends the reader on to the classic cache.
    return S_FALSE;
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned&,
                              const unsigned char*&, MekRIXUVTessCodeVersion&) const override {
    return S_FALSE;
  }
  MekStatus GetClassicFaceCache(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                MekTessFaceDataCache*& cache) const override {
    return Hand(_Face, cache);
  }
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                MekTessEdgeDataCache*& cache) const override {
    return Hand(_Edge, cache);
  }

 private:
  template <class Cache>
  static MekStatus Hand(const Cache* given, Cache*& cache) {
    // The interface hands out a non-const cache, while the tests hold const ones.
    cache = const_cast<Cache*>(given);
    // The reader gets a reference of its own to give up; without it, its release would use up the
    // one held by the test.
    if (cache) cache->AddRef();
    return cache ? S_OK : S_FALSE;
  }
};

struct Reading {
  Reading() : body(MakeBuiltInBody("box")), face(body._Body->GetFaces()[0]), topology(1e-3) {}
  // Gives up the references that creating the two pools left with this object; the views made on
  // them are locals of ReadFace and ReadEdge and are gone by then.
  ~Reading() {
    facePool->Release();
    edgePool->Release();
  }
  // Builds an empty cache and fills it from the bytes. Whatever state a damaged record leaves
  // behind is returned as it is, since that state is what the views have to cope with.
  template <class Cache>
  MekRef<Cache> Read(const std::vector<unsigned char>& bytes) {
    MekRIXStream stream(bytes.data(), bytes.size());
    // Set before the cache is read, so that edges named in the record can be looked up in the
    // body's container.
    stream.SetAssociatedContainer(body._Factory.get());
    MekRef<Cache> cache;
    // The two New functions take different arguments, so the choice has to be made at compile
    // time; an ordinary if would have to compile both calls for both types.
    if constexpr (std::is_same_v<Cache, MekTessFaceDataCache>)
      cache = MekRef<Cache>::Adopt(Cache::New(0));
    else
      cache = MekRef<Cache>::Adopt(Cache::New());
    cache->UnStream(stream);
    return cache;
  }
  // Reads the cache twice: through a view made directly on it, then through the reader, which gets
  // it from the handing topology.
  void ReadFace(const MekTessFaceDataCache& cache) {
    MekTessFaceCacheBuffersView view(&cache, topology, face, 1, facePool);
    ReadAll(view, topology);
    handing._Face = &cache;
    // Must succeed even for a damaged cache. Damage may show in the getters that follow, but not
    // in taking the cache as the current form.
    ASSERT_EQ(faceReader->Read(face, CompressedKey(0.1), nullptr), S_OK);
    MekRIXTessellatePointIter* points = nullptr;
    MekRIXTessellateTrianIter* triangles = nullptr;
    MekRIXTessellateFaceEdgeIter* faceEdges = nullptr;
    if (faceReader->GetTessIterators(points, triangles, faceEdges) == S_OK)
      for (triangles->Reset(); !triangles->IsExhausted(); triangles->GoToNext()) {
        unsigned corner[3] = {};
        if (triangles->GetTriangle(corner) == S_OK) Touch(corner, 3);
      }
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    bool inOrder = false, owns = false;
    if (faceReader->GetTriangles(t, b, i, true, corners, inOrder, owns) == S_OK) Touch(corners, 3ull * t);
    handing._Face = nullptr;
  }
  void ReadEdge(const MekTessEdgeDataCache& cache) {
    std::unique_ptr<MekTessEdgeCacheBuffersView> view(MekTessEdgeCacheBuffersView::Create(&cache, edgePool));
    unsigned counts[3] = {};
    const double* arrays[3] = {};
    bool owns = false;
    if (view->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2], owns) ==
        S_OK) {
      Touch(arrays[0], 3ull * counts[0]);
      Touch(arrays[1], 3ull * counts[1]);
      Touch(arrays[2], counts[2]);
    }
    const unsigned char* bytes = nullptr;
    unsigned size = 0;
    if (view->GetParamSubdivision(bytes, size) == S_OK) Touch(bytes, size);
    handing._Edge = &cache;
    // Any edge of the body will do, because the topology hands out the same cache whichever edge
    // is named.
    ASSERT_EQ(edgeReader->Read(body._Body->GetEdges()[0], CompressedKey(0.1), nullptr), S_OK);
    if (edgeReader->GetBuffers(true, counts[0], arrays[0], true, counts[1], arrays[1], true, counts[2], arrays[2],
                               owns) == S_OK) {
      Touch(arrays[0], 3ull * counts[0]);
      Touch(arrays[1], 3ull * counts[1]);
      Touch(arrays[2], counts[2]);
    }
    handing._Edge = nullptr;
  }
  SampleBody body;
  MekFace* face;
  MekRIXUVTopoRIXImpl topology;
  HandingTopology handing;
  // Created on the handing topology, which is therefore declared first and destroyed after both
  // readers.
  std::unique_ptr<MekUVFaceCacheReader> faceReader{MekUVFaceCacheReader::Create(handing)};
  std::unique_ptr<MekUVEdgeCacheReader> edgeReader{MekUVEdgeCacheReader::Create(handing)};
  MekRIXUVFaceCacheMemPool* facePool = new MekRIXUVFaceCacheMemPool();
  MekRIXUVEdgeCacheMemPool* edgePool = new MekRIXUVEdgeCacheMemPool();
};

// A record of 100 bytes gives 100 prefixes, from empty to 99 bytes, and 800 single-bit changes, so
// 900 caches are read.
template <class Cache>
void ReadEveryPrefixAndFlip(Reading& reading, const std::vector<unsigned char>& record, auto read) {
  // The new cache is a temporary that lives until the end of the whole statement, so it is still
  // there while read works on it.
  for (std::size_t size = 0; size < record.size(); ++size)
    read(*reading.Read<Cache>({record.begin(), record.begin() + size}));
  for (std::size_t at = 0; at < record.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      // Copied from the undamaged record each time, so that exactly one bit differs: bit 1 of a
      // byte 0x05 gives 0x07, and the next round starts from 0x05 again.
      std::vector<unsigned char> flipped = record;
      flipped[at] ^= static_cast<unsigned char>(1 << bit);
      read(*reading.Read<Cache>(flipped));
    }
}

TEST(ClassicDamage, EveryPrefixAndBitFlipOfAFaceCacheReadsInRange) {
  Reading reading;
  for (const bool combined : {false, true}) {
    const std::vector<unsigned char> record = RecordOf(*FilledFace(*reading.face, combined));
    ReadEveryPrefixAndFlip<MekTessFaceDataCache>(reading, record,
                                                 [&reading](const MekTessFaceDataCache& c) { reading.ReadFace(c); });
  }
}

TEST(ClassicDamage, EveryPrefixAndBitFlipOfAnEdgeCacheReadsInRange) {
  Reading reading;
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  // Three points, matched by three tangents and three parameters, so that a change to any one of
  // the counts makes the arrays disagree.
  cache->_Positions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  cache->_Tangents = {1, 0, 0, 1, 0, 0, 1, 0, 0};
  cache->_Ws = {0, 0.5, 1};
  cache->_Subdivision = {3, 1, 4};
  cache->_PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(2, true, true));
  cache->_PolyBuffers->GetVertexDoubleCoordinatesBuffer_ForUpdate()[3] = 1;
  cache->_PolyBuffers->GetVertexVectorBuffer_ForUpdate()[0] = 1;
  cache->_PolyBuffers->GetVertexWBuffer_ForUpdate()[1] = 1;
  ReadEveryPrefixAndFlip<MekTessEdgeDataCache>(reading, RecordOf(*cache),
                                               [&reading](const MekTessEdgeDataCache& c) { reading.ReadEdge(c); });
  // Repeats the whole run without the combined buffers, so that the plain arrays are also read
  // from a record that holds nothing else.
  cache->_PolyBuffers = {};
  ReadEveryPrefixAndFlip<MekTessEdgeDataCache>(reading, RecordOf(*cache),
                                               [&reading](const MekTessEdgeDataCache& c) { reading.ReadEdge(c); });
}

TEST(ClassicDamage, CountsAndIndicesMadeTooLargeInMemoryGiveErrors) {
  Reading reading;
  for (const bool combined : {false, true}) {
    // The plus sign turns each lambda into a plain function pointer. Without it every lambda would
    // have its own type and the list could not be deduced.
    const auto mutations = {
        +[](MekTessFaceDataCache& c) {
          // The cache has five points, so index 99 lies far outside; the fan in the next entry
          // tries a negative index instead.
          c._Strips.AddRun(std::vector{0, 1, 99});
        },
        +[](MekTessFaceDataCache& c) {
          c._Fans.AddRun(std::vector{-3, 1, 2});
        },
        +[](MekTessFaceDataCache& c) { c._Triangles.push_back(5); },
        +[](MekTessFaceDataCache& c) { c._EdgeLines[0]._Points[1]._Index = 77; },
        +[](MekTessFaceDataCache& c) { c._Normals = {0, 0, 1, 0, 0, 1}, c._NormalFlags = 0; },
        +[](MekTessFaceDataCache& c) { c._Uvs.resize(3); },
        +[](MekTessFaceDataCache& c) {
          // Claims 2^30 strip indices where three are stored. The test for null is needed because
          // just the combined form has these buffers; in the plain form this entry changes
          // nothing.
          if (c._PolyBuffers) c._PolyBuffers->GetStripCountsBuffer_ForUpdate()[0] = 1 << 30;
        },
        +[](MekTessFaceDataCache& c) {
          // Three vertices have nine coordinates, so offset 300 is beyond them all.
          if (c._PolyBuffers) c._PolyBuffers->GetStripIndicesBuffer_ForUpdate()[1] = 300;
        },
    };
    for (const auto mutate : mutations) {
      // A new cache for each entry keeps the changes apart, so a failure points to one of them.
      auto cache = FilledFace(*reading.face, combined);
      mutate(*cache);
      reading.ReadFace(*cache);
    }
  }
}

}  // namespace
