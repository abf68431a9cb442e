/*
 * Fills tessellation caches and their combined buffers by hand, streams them into bytes and back,
 * and checks that nothing is lost and that damaged bytes are refused. The helpers build on each
 * other: SquareBuffers feeds FilledFaceCache, RecordOf turns a cache into bytes, ReadCache turns
 * bytes into a cache, and InRange judges the result. Equal bytes after a second writing stand for
 * equality of whole caches. Further tests cover the fixed-point sums and the coder of doubles that
 * works on differences from a reference.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekDoubleCompactor.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "samples/BuiltInBodies.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Makes four points in single precision with one shared normal, a triangle, a fan and the line of
// edge tag 17. Many tests compare against these numbers, so a change here reaches their
// expectations as well.
MekRef<MekMathPolyBuffers> SquareBuffers() {
  auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(4, false, true));
  float* xyz = buffers->GetVertexCoordinatesBuffer_ForUpdate();
  // Point number i / 3 gives x from its bit 0 and y from its bit 1, while z is 0. For i = 10 the
  // point is 3 and the coordinate y, so 3 & 2 gives 2. The points are (0,0,0), (1,0,0), (0,2,0)
  // and (1,2,0).
  for (int i = 0; i < 12; ++i) xyz[i] = static_cast<float>(i % 3 == 2 ? 0 : (i / 3) & (i % 3 == 0 ? 1 : 2));
  buffers->GetVertexVectorBuffer_ForUpdate()[2] = 1.0f;
  buffers->InitializeTriangles(1, 0, 0, 1, 4);
  // Combined buffers hold offsets into the coordinate array, not point numbers: point 3 is written
  // as 9. The caches' own triangles, strips and fans hold plain point numbers instead.
  const int triangle[] = {0, 3, 6}, fan[] = {0, 3, 6, 9};
  std::copy(std::begin(triangle), std::end(triangle), buffers->GetIsolatedTriangleBuffer_ForUpdate());
  std::copy(std::begin(fan), std::end(fan), buffers->GetFanIndicesBuffer_ForUpdate());
  buffers->GetFanCountsBuffer_ForUpdate()[0] = 4;
  buffers->InitializeEdgeVertexLines(17, 2);
  // The first entry keeps the zero it was made with, so the line reads indices 0, 3 and, with the
  // next statement, parameters 0, 0.5.
  buffers->GetEdgeVertexLineIndicesBuffer_ForUpdate(17)[1] = 3;
  buffers->GetEdgeVertexLineParamsBuffer_ForUpdate(17)[1] = 0.5;
  buffers->SetOrientation(-1);
  buffers->GetVertexFloatUVBuffer_ForUpdate()[3] = 0.5f;
  return buffers;
}

TEST(PolyBuffers, CountFanAndStripTrianglesAndFindEdgeLinesByTag) {
  const MekRef<MekMathPolyBuffers> buffers = SquareBuffers();
  // A fan of n indices makes n - 2 triangles, here 4 - 2.
  EXPECT_EQ(buffers->ComputeNbFanTriangles(), 2);
  EXPECT_EQ(buffers->ComputeNbStripTriangles(), 0);
  EXPECT_EQ(buffers->GetVertexVectors().size(), 3u);
  int count = 0;
  const double* params = buffers->GetEdgeVertexLineParamsBuffer(17, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(params[1], 0.5);
  // An unknown tag must also reset the count, which still holds 2 from the lookup before. A caller
  // that looped on a stale count would read through the null pointer.
  EXPECT_EQ(buffers->GetEdgeVertexLineParamsBuffer(18, count), nullptr);
  EXPECT_EQ(count, 0);
}

// Making a line of a new tag leaves the lines handed out before where they are; a known tag gets its line replaced,
// the others untouched.
TEST(PolyBuffers, EdgeLinesStayValidWhileOthersAreMadeOrReplaced) {
  const MekRef<MekMathPolyBuffers> buffers = SquareBuffers();
  MekMathPolyBuffers::EdgeVertexLine& first = buffers->InitializeEdgeVertexLines(5, 2);
  first._Params = {0.0, 1.0};
  // Forty more lines are enough to make growing storage move its elements, which would leave the
  // reference to the first line dangling.
  for (int tag = 100; tag < 140; ++tag) buffers->InitializeEdgeVertexLines(tag, 3);
  EXPECT_EQ(&first, buffers->GetEdgeVertexLine(5));
  EXPECT_THAT(first._Params, ElementsAre(0.0, 1.0));

  // Making a known tag again discards its content: the index 3 and the parameter 0.5 give way to
  // zeros at the new length.
  MekMathPolyBuffers::EdgeVertexLine& again = buffers->InitializeEdgeVertexLines(17, 3);
  EXPECT_EQ(&again, buffers->GetEdgeVertexLine(17));
  EXPECT_THAT(again._Indices, ElementsAre(0, 0, 0));
  EXPECT_THAT(again._Params, ElementsAre(0.0, 0.0, 0.0));
  // Tags 17 and 5 and the forty from 100 to 139; making 17 a second time adds no line.
  EXPECT_EQ(buffers->GetEdgeVertexLines().size(), 42u);
  EXPECT_THAT(first._Params, ElementsAre(0.0, 1.0));
  EXPECT_EQ(buffers->GetEdgeVertexLineIndicesBuffer_ForUpdate(99), nullptr);
  EXPECT_EQ(buffers->GetEdgeVertexLineParamsBuffer_ForUpdate(99), nullptr);
}

// A face cache with every part filled, on the first face of a box whose edges its lines name.
MekRef<MekTessFaceDataCache> FilledFaceCache(const MekEdge& edge) {
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1));
  cache->_Positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // The last z differs from the float array's, so a reader that filled one array from the other
  // would be noticed.
  cache->_DoublePositions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0.25};
  cache->_Uvs = {0, 0, 1, 0, 1, 1, 0, 1};
  cache->_Normals = {0, 0, 1};
  cache->_NormalFlags = MekTessFaceDataCache::kConstantNormal;
  cache->_Triangles = {0, 1, 2};
  const int strip[] = {0, 2, 3}, fan[] = {3, 0, 1, 2};
  cache->_Strips.AddRun(strip);
  cache->_Fans.AddRun(fan);
  cache->_Planar = 1;
  cache->_Orientation = -1;
  // The points are given as index, W and quality, and the closing list is the subdivision.
  cache->_EdgeLines.push_back({&edge, false, {{0, 0.0, 1}, {1, 2.5, 2}}, 0, {7, 8}});
  cache->_PolyBuffers = SquareBuffers();
  return cache;
}

// The bytes are copied out because they belong to the stream, which ends with this function.
std::vector<unsigned char> RecordOf(const MekTessDataCache& cache) {
  MekRIXStream stream;
  cache.Stream(stream);
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

// Optional arrays read as null until their accessor makes them; coordinates come in the buffers' precision alone;
// each array can be freed alone, and reads as null again while the others stay.
TEST(PolyBuffers, ArraysAreMadeByTheirAccessorsInOnePrecisionAndFreedOneByOne) {
  for (const bool doubles : {false, true}) {
    auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(4, doubles, false));
    EXPECT_EQ(buffers->GetVertexCoordinatesBuffer(), nullptr);
    EXPECT_EQ(buffers->GetVertexDoubleCoordinatesBuffer(), nullptr);
    EXPECT_EQ(buffers->GetVertexVectorBuffer(), nullptr);
    EXPECT_EQ(buffers->GetVertexUVBuffer(), nullptr);
    EXPECT_EQ(buffers->GetVertexFloatUVBuffer(), nullptr);
    EXPECT_EQ(buffers->GetVertexWBuffer(), nullptr);
    EXPECT_EQ(buffers->GetNbVertexVectors(), 0);
    // Asking for the precision that the buffers do not have returns null and makes no array, so a
    // caller has to know the precision before it writes.
    EXPECT_EQ(buffers->GetVertexCoordinatesBuffer_ForUpdate() == nullptr, doubles);
    EXPECT_EQ(buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() == nullptr, !doubles);
    EXPECT_EQ(buffers->GetVertexCoordinatesBuffer() == nullptr, doubles);
    EXPECT_EQ(buffers->GetVertexDoubleCoordinatesBuffer() == nullptr, !doubles);
    float* vectors = buffers->GetVertexVectorBuffer_ForUpdate();
    // Index 11 is the last of 4 vectors of 3 floats. The write fits because these buffers were
    // made without the single-vector flag.
    vectors[11] = 1;
    // A second call must hand back the existing array; a fresh one would lose what was written and
    // invalidate the pointer.
    EXPECT_EQ(buffers->GetVertexVectorBuffer_ForUpdate(), vectors);
    EXPECT_EQ(buffers->GetNbVertexVectors(), 4);
    buffers->GetVertexWBuffer_ForUpdate()[3] = 1;
    buffers->InitializeTriangles(1, 1, 3, 1, 3);
    buffers->InitializeEdgeVertexLines(7, 2);

    buffers->FreeArray(MekMathPolyBuffers::Array::kVectors);
    EXPECT_EQ(buffers->GetVertexVectorBuffer(), nullptr);
    EXPECT_EQ(buffers->GetNbVertexVectors(), 0);
    EXPECT_EQ(buffers->GetVertexWBuffer()[3], 1.0);
    // Strips go with both their counts and their indices, while the isolated triangle and the fan
    // made in the same call stay.
    buffers->FreeArray(MekMathPolyBuffers::Array::kStrips);
    EXPECT_TRUE(buffers->GetStripCounts().empty() && buffers->GetStripIndices().empty());
    EXPECT_EQ(buffers->GetNbIsolatedTriangles(), 1);
    EXPECT_EQ(buffers->GetFanCounts().size(), 1u);
    buffers->FreeArray(doubles ? MekMathPolyBuffers::Array::kDoubleCoordinates
                               : MekMathPolyBuffers::Array::kCoordinates);
    EXPECT_EQ(buffers->GetVertexCoordinatesBuffer(), nullptr);
    EXPECT_EQ(buffers->GetVertexDoubleCoordinatesBuffer(), nullptr);
    buffers->FreeArray(MekMathPolyBuffers::Array::kEdgeVertexLines);
    // Starting from -1 shows that the zero read afterwards was written by the lookup.
    int count = -1;
    EXPECT_EQ(buffers->GetEdgeVertexLineIndicesBuffer(7, count), nullptr);
    EXPECT_EQ(count, 0);
  }
  // One vector for all points with the single flag; the modeller's byte says one for each point.
  auto single = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(4, 0, 0, nullptr, nullptr));
  single->GetVertexVectorBuffer_ForUpdate();
  EXPECT_EQ(single->GetNbVertexVectors(), 1);
}

TEST(PolyBuffers, EdgeLineIndicesAreFoundByTag) {
  const MekRef<MekMathPolyBuffers> buffers = SquareBuffers();
  int count = 0;
  const int* indices = buffers->GetEdgeVertexLineIndicesBuffer(17, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(indices[1], 3);
  EXPECT_EQ(buffers->GetEdgeVertexLineIndicesBuffer(18, count), nullptr);
  EXPECT_EQ(count, 0);
}

// The separate records answer as combined buffers: vertex numbers times 3, a line for each edge in the edge's own
// direction with its W, or without W when it has none, the orientation, and out-of-range numbers kept wrong.
TEST(DataCacheRecords, SeparateRecordsAnswerAsCombinedBuffers) {
  const SampleBody box = MakeBuiltInBody("box");
  const std::span<MekEdge* const> edges = box._Body->GetEdges();
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(3, false));
  EXPECT_EQ(cache->GetPolyBuffers(), nullptr);  // no points yet
  float* xyz = cache->NewVertexPositionCache(4);
  for (int i = 0; i < 12; ++i) xyz[i] = static_cast<float>(i);
  cache->NewVertexNormalCache(1)[2] = 1;
  cache->NewVertexUVParamCache(4)[7] = 0.75;
  // Two triangles over four points. The 9 names no point, so it must come out as -1 and not as 27,
  // which would pass for an ordinary offset; valid numbers are tripled, as 2 becomes 6.
  std::ranges::copy(std::vector{0, 1, 2, 2, 1, 9}, cache->NewTriangleStripFanCache(2, 0, 0, 0, 0));
  cache->_Strips.AddRun(std::vector{0, 1, 2, 3});
  cache->_Fans.AddRun(std::vector{3, 0, 1});
  cache->_Orientation = -1;
  MekTessVertexIndexCache* along = cache->NewVertexIndexCache(edges[0], 2, true);
  along->_Points = {{0, 0.0, 1}, {1, 1.0, 1}};
  MekTessVertexIndexCache* against = cache->NewVertexIndexCache(edges[1], 3, false);
  // Stored against the edge as points 3, 2, 1 with falling W. The combined line is turned round to
  // follow the edge: offsets 3, 6, 9 with W 0, 0.5, 1.
  against->_Points = {{3, 1.0, 1}, {2, 0.5, 1}, {1, 0.0, 1}};
  // This static form is told that there are no parameters, so its combined line has indices but
  // answers null when asked for W.
  MekTessVertexIndexCache* bare = MekTessFaceDataCache::NewVertexIndexCache(*cache, edges[2], 2, false);
  bare->_Points = {{0, 0.0, 0}, {3, 0.0, 0}};
  cache->NewVertexIndexCache(edges[0], 1, true)->_Points = {{2, 0.5, 1}};  // a second line of a tag is not read

  // GetPolyBuffers hands its caller a reference to give back. Adopt takes that one over without
  // adding another, so the buffers end with this variable. They are made for the call and not kept
  // in the cache, as the next check on the cache shows.
  const auto buffers = MekRef<const MekMathPolyBuffers>::Adopt(cache->GetPolyBuffers());
  ASSERT_TRUE(buffers);
  EXPECT_FALSE(cache->HoldsCombinedBuffers());
  EXPECT_EQ(buffers->GetNbVertices(), 4);
  EXPECT_FALSE(buffers->IsDoublePrecision());
  EXPECT_EQ(buffers->GetVertexCoordinates()[11], 11.0f);
  EXPECT_TRUE(buffers->HasSingleVector());
  EXPECT_THAT(buffers->GetVertexVectors(), ElementsAre(0, 0, 1));
  EXPECT_EQ(buffers->GetVertexUVs()[7], 0.75);
  EXPECT_THAT(buffers->GetIsolatedTriangles(), ElementsAre(0, 3, 6, 6, 3, -1));
  EXPECT_THAT(buffers->GetStripIndices(), ElementsAre(0, 3, 6, 9));
  EXPECT_THAT(buffers->GetFanCounts(), ElementsAre(3));
  EXPECT_THAT(buffers->GetFanIndices(), ElementsAre(9, 0, 3));
  EXPECT_EQ(buffers->GetOrientation(), -1);
  ASSERT_EQ(buffers->GetEdgeVertexLines().size(), 3u);
  const auto* first = buffers->GetEdgeVertexLine(edges[0]->GetPersistentTag());
  EXPECT_THAT(first->_Indices, ElementsAre(0, 3));
  const auto* reversed = buffers->GetEdgeVertexLine(edges[1]->GetPersistentTag());
  EXPECT_THAT(reversed->_Indices, ElementsAre(3, 6, 9));
  EXPECT_THAT(reversed->_Params, ElementsAre(0.0, 0.5, 1.0));
  int count = -1;
  EXPECT_EQ(buffers->GetEdgeVertexLineParamsBuffer(edges[2]->GetPersistentTag(), count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_NE(buffers->GetEdgeVertexLineIndicesBuffer(edges[2]->GetPersistentTag(), count), nullptr);
  EXPECT_EQ(count, 2);

  // Doubles win over floats, and normals of a count that fits no rule are left out.
  cache->NewVertexDoublePositionCache(4)[11] = 0.5;
  // Three normals for four points are neither one for the whole face nor one for each point, so
  // they cannot be assigned and the vectors read as null.
  cache->NewVertexNormalCache(3);
  const auto again = MekRef<const MekMathPolyBuffers>::Adopt(cache->GetPolyBuffers());
  EXPECT_TRUE(again->IsDoublePrecision());
  EXPECT_EQ(again->GetVertexDoubleCoordinatesBuffer()[11], 0.5);
  EXPECT_EQ(again->GetVertexCoordinatesBuffer(), nullptr);
  EXPECT_EQ(again->GetVertexVectorBuffer(), nullptr);
  // When memory cannot be had, the answer is null and not a partly filled set. The switch goes
  // back to 0 so that later allocations succeed.
  MekFailAllocation(1);
  EXPECT_EQ(cache->GetPolyBuffers(), nullptr);
  MekFailAllocation(0);
}

TEST(DataCacheRecords, AFaceCacheReadsBackWholeAndFindsItsEdgesThroughTheContainer) {
  SampleBody box = MakeBuiltInBody("box");
  const MekEdge& edge = *box._Body->GetEdges()[0];
  const MekRef<MekTessFaceDataCache> cache = FilledFaceCache(edge);
  // A stamp other than 0 is set so that the zero found after reading proves that stamps stay out
  // of the record.
  cache->SetStamp(44);
  const std::vector<unsigned char> bytes = RecordOf(*cache);

  MekRIXStream stream(bytes.data(), bytes.size());
  // The container has to be known before UnStream, because edge tags are turned into edge pointers
  // while the record is read.
  stream.SetAssociatedContainer(box._Factory.get());
  auto back = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  back->UnStream(stream);
  ASSERT_FALSE(stream.HasFailed());
  // Bytes left over would mean that writer and reader disagree on the layout, even where the
  // values look right.
  EXPECT_EQ(stream.GetBytesLeft(), 0u);
  EXPECT_EQ(back->GetStamp(), 0);
  EXPECT_EQ(back->_Positions, cache->_Positions);
  EXPECT_EQ(back->_DoublePositions, cache->_DoublePositions);
  EXPECT_EQ(back->_Uvs, cache->_Uvs);
  EXPECT_TRUE(back->HasSingleNormal());
  EXPECT_EQ(back->_Triangles, cache->_Triangles);
  EXPECT_THAT(back->_Fans.GetRun(0), ElementsAre(3, 0, 1, 2));
  EXPECT_THAT(back->_Strips.GetRun(0), ElementsAre(0, 2, 3));
  EXPECT_EQ(back->_Planar, 1);
  EXPECT_EQ(back->_Orientation, -1);
  const MekTessVertexIndexCache* line = back->GetVertexIndexCache(&edge);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(back->GetVertexIndexCacheByTag(edge.GetPersistentTag()), line);
  EXPECT_EQ(line->_Points[1]._W, 2.5);
  EXPECT_EQ(line->_Points[1]._Quality, 2);
  EXPECT_THAT(line->_Subdivision, ElementsAre(7, 8));
  ASSERT_TRUE(back->HoldsCombinedBuffers());
  EXPECT_EQ(back->_PolyBuffers->GetFanIndices(), cache->_PolyBuffers->GetFanIndices());
  EXPECT_EQ(back->_PolyBuffers->GetOrientation(), -1);
  EXPECT_THAT(back->_PolyBuffers->GetVertexFloatUVs(), ElementsAre(0, 0, 0, 0.5f, 0, 0, 0, 0));
  // Writing the read cache again also covers the fields that are not compared one by one.
  EXPECT_EQ(RecordOf(*back), bytes);

  // Without a container the lines keep their tags.
  MekRIXStream alone(bytes.data(), bytes.size());
  auto lone = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  lone->UnStream(alone);
  EXPECT_EQ(lone->_EdgeLines.at(0)._Edge, nullptr);
  EXPECT_NE(lone->GetVertexIndexCacheByTag(edge.GetPersistentTag()), nullptr);
}

// The layout mark lives in memory only: a marked cache writes the bytes of an unmarked one and reads back unmarked.
TEST(DataCacheRecords, TheLayoutMarkIsNeverStreamed) {
  SampleBody box = MakeBuiltInBody("box");
  const MekEdge& edge = *box._Body->GetEdges()[0];
  const MekRef<MekTessFaceDataCache> cache = FilledFaceCache(edge);
  EXPECT_EQ(cache->GetLayoutMark(), 0);
  const std::vector<unsigned char> unmarked = RecordOf(*cache);
  // The order matters to the check after the loop: the last mark set is 1, and the refused 2 has
  // to leave it there.
  for (const short sign : {-1, 1}) {
    ASSERT_TRUE(cache->SetLayoutMark(sign));
    EXPECT_EQ(cache->GetLayoutMark(), sign);
    EXPECT_EQ(RecordOf(*cache), unmarked);
  }
  EXPECT_FALSE(cache->SetLayoutMark(2));
  EXPECT_EQ(cache->GetLayoutMark(), 1);

  MekRIXStream stream(unmarked.data(), unmarked.size());
  // The record is read into the cache that still carries mark 1, so the zero shows that reading
  // clears the mark and not merely that a new cache starts without one.
  cache->UnStream(stream);
  ASSERT_FALSE(stream.HasFailed());
  EXPECT_EQ(cache->GetLayoutMark(), 0);
}

TEST(DataCacheRecords, AnEdgeCacheReadsBackWhole) {
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  cache->_Positions = {0, 0, 0, 1, 0, 0};
  // 1e-9 has no exact float, so it comes back equal only if the doubles are stored as doubles.
  cache->_DoublePositions = {0, 0, 0, 1, 0, 1e-9};
  cache->_Tangents = {1, 0, 0};
  cache->_Ws = {0.0, 1.0};
  cache->_Subdivision = {3, 1, 4};
  const std::vector<unsigned char> bytes = RecordOf(*cache);
  MekRIXStream stream(bytes.data(), bytes.size());
  auto back = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  back->UnStream(stream);
  ASSERT_FALSE(stream.HasFailed());
  EXPECT_EQ(back->GetNbPoints(), 2);
  EXPECT_EQ(back->_DoublePositions, cache->_DoublePositions);
  EXPECT_EQ(RecordOf(*back), bytes);
}

// Reads bytes into a new cache and reports through failed whether the stream gave up. The cache is
// returned in either case, so that a test can look at what a failed reading leaves behind. No
// container is set, so edge lines keep only their tags.
template <class Cache>
MekRef<Cache> ReadCache(const std::vector<unsigned char>& bytes, bool& failed) {
  MekRIXStream stream(bytes.data(), bytes.size());
  MekRef<Cache> cache;
  // The face cache's New is given a number and the edge cache's takes none, so the choice must be
  // made at compile time: an ordinary if would have to compile both calls for both types.
  if constexpr (std::is_same_v<Cache, MekTessFaceDataCache>)
    cache = MekRef<Cache>::Adopt(Cache::New(0));
  else
    cache = MekRef<Cache>::Adopt(Cache::New());
  cache->UnStream(stream);
  failed = stream.HasFailed();
  return cache;
}

// Every index that a read cache holds lies below its points.
bool InRange(const MekTessFaceDataCache& cache) {
  const int points = cache.GetNbPoints();
  const auto below = [&](std::span<const int> indexes) {
    return std::ranges::all_of(indexes, [&](int index) { return index >= 0 && index < points; });
  };
  bool lines = true;
  for (const auto& line : cache._EdgeLines)
    for (const auto& point : line._Points) lines = lines && point._Index >= 0 && point._Index < points;
  return below(cache._Triangles) && below(cache._Strips.GetIndexes()) && below(cache._Fans.GetIndexes()) && lines;
}

TEST(DataCacheRecords, DamagedRecordsFailAndLeaveTheCacheEmptyOrInRange) {
  SampleBody box = MakeBuiltInBody("box");
  const std::vector<unsigned char> face = RecordOf(*FilledFaceCache(*box._Body->GetEdges()[0]));
  // Cuts the record at each length short of the whole, from no bytes up to one byte missing.
  // Whatever was read before the end must be dropped again, so the cache may not keep points,
  // lines or combined buffers.
  for (std::size_t size = 0; size < face.size(); ++size) {
    bool failed = false;
    const auto cache = ReadCache<MekTessFaceDataCache>({face.begin(), face.begin() + size}, failed);
    ASSERT_TRUE(failed) << size;
    ASSERT_TRUE(cache->_Positions.empty() && cache->_EdgeLines.empty() && !cache->HoldsCombinedBuffers());
  }
  for (std::size_t at = 0; at < face.size(); ++at)
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      // The masks change the lowest bit, the highest bit and the whole byte. A changed coordinate
      // is still a legal record, so success is allowed as long as the indices stay below the point
      // count; a changed count or index has to be caught if it breaks that.
      std::vector<unsigned char> damaged = face;
      damaged[at] ^= flip;
      bool failed = false;
      const auto cache = ReadCache<MekTessFaceDataCache>(damaged, failed);
      ASSERT_TRUE(failed || InRange(*cache)) << at;
    }

  auto edgeCache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  edgeCache->_Positions = {0, 0, 0, 1, 0, 0};
  // With combined buffers inside the edge record, the cuts also fall within their part of the
  // bytes.
  edgeCache->_PolyBuffers = SquareBuffers();
  const std::vector<unsigned char> edge = RecordOf(*edgeCache);
  for (std::size_t size = 0; size < edge.size(); ++size) {
    bool failed = false;
    ReadCache<MekTessEdgeDataCache>({edge.begin(), edge.begin() + size}, failed);
    ASSERT_TRUE(failed) << size;
  }
}

TEST(DataCacheRecords, WrongCountsAndIndicesAreRefusedBeforeSizing) {
  struct Case {
    const char* what;
    void (*damage)(MekTessFaceDataCache&);
  };
  // Each entry breaks one rule of a cache that is otherwise sound. There are four points, so 4 is
  // the first index out of range, and nine doubles make three points against the four in floats.
  const Case cases[] = {
      {"triangle index at the point count",
       [](MekTessFaceDataCache& c) {
         c._Triangles = {0, 1, 4};
       }},
      {"negative index",
       [](MekTessFaceDataCache& c) {
         c._Triangles = {0, -1, 2};
       }},
      {"fan index beyond",
       [](MekTessFaceDataCache& c) {
         c._Fans.AddRun(std::vector{0, 1, 9});
       }},
      {"float and double points differ", [](MekTessFaceDataCache& c) { c._DoublePositions.resize(9); }},
      {"line point beyond", [](MekTessFaceDataCache& c) { c._EdgeLines[0]._Points[0]._Index = 4; }},
  };
  SampleBody box = MakeBuiltInBody("box");
  for (const Case& test : cases) {
    const MekRef<MekTessFaceDataCache> cache = FilledFaceCache(*box._Body->GetEdges()[0]);
    test.damage(*cache);
    bool failed = false;
    // The damaged cache is written as it stands; it is the reader that has to refuse it and come
    // back empty.
    const auto back = ReadCache<MekTessFaceDataCache>(RecordOf(*cache), failed);
    EXPECT_TRUE(failed && back->_Positions.empty()) << test.what;
  }

  // A count of 2^32 - 1 floats after the version: refused at once.
  const std::vector<unsigned char> huge = {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  bool failed = false;
  ReadCache<MekTessFaceDataCache>(huge, failed);
  EXPECT_TRUE(failed);
}

TEST(FixedPoint, SumsAndDifferencesOfDoubles) {
  using MekFixedPoint64::Add;
  using MekFixedPoint64::Number;
  struct Case {
    double a, b;
  };
  // The pairs cover either operand being larger, mixed signs, zero on each side, equal values that
  // cancel to 0, and sizes far apart: adding 1e-10 to 1e10 gives 1e10 again, as it does in
  // doubles.
  const Case cases[] = {{1, 2}, {2, 1}, {-1, 0.5}, {0, 3}, {3, 0}, {1e10, 1e-10}, {-2.5, -2.5}, {0.5, 0.25}};
  for (const Case& test : cases) {
    const Number a = Number::FromDouble(test.a), b = Number::FromDouble(test.b);
    // The third argument selects the operation: 0 adds and 1 subtracts.
    EXPECT_EQ(Add(a, b, 0).ToDouble(), test.a + test.b) << test.a << " " << test.b;
    EXPECT_EQ(Add(a, b, 1).ToDouble(), test.a - test.b) << test.a << " " << test.b;
  }
  const Number one = Number::FromDouble(1.0);
  // The significand is kept with its leading one in bit 63, so 1.0 is 2^63 with exponent 0. Zero
  // has no leading one and is marked by a significand of 0.
  EXPECT_EQ(one.significand, std::uint64_t{1} << 63);
  EXPECT_EQ(one.exponent, 0);
  EXPECT_EQ(Number::FromDouble(-0.75).sign, 1);
  EXPECT_EQ(Number::FromDouble(0.0).significand, 0u);
  Number copy;
  MekFixedPoint64::Copy(one, copy);
  EXPECT_EQ(copy.ToDouble(), 1.0);
}

TEST(DoubleCompactor, StoresTheDifferenceFromItsReferenceLosslessly) {
  using MekFixedPoint64::Number;
  // The recorded calls are shared by all compactors, so entries from earlier writing would
  // otherwise mix with the three expected below.
  MekDoubleCompactor::ClearRecordedCalls();
  MekMathStream stream;
  MekDoubleCompactor writer(stream, MekDoubleCompactor::kWrite);
  const Number step = MekFixedPoint64::Add(Number::FromDouble(2), Number::FromDouble(1), 1);
  Number reference = Number::FromDouble(2);
  for (const double value : {3.0, 4.0, 5.0}) {
    // The reference moves on before it is used: from 2 by a step of 1 it reaches 3, 4 and 5, which
    // are just the values written. The differences are therefore zero, and three of them at 8
    // bytes make the 24 zero bytes expected.
    reference = MekFixedPoint64::Add(reference, step, 0);
    writer.WriteDoubleWithRef(value, reference, 1, -10, 0);
  }
  writer.EndWrite();
  ASSERT_EQ(stream.GetLength(), 24u);
  EXPECT_THAT(std::vector(stream.GetData(), stream.GetData() + 24), Each(0));
  std::vector<double> references;
  for (const auto& call : MekDoubleCompactor::GetRecordedCalls()) {
    references.push_back(call.reference);
    EXPECT_TRUE(call.mode == 1 && call.precision == -10 && call.last == 0);
  }
  EXPECT_THAT(references, ElementsAre(3.0, 4.0, 5.0));

  // Any value against any reference comes back bit for bit.
  std::mt19937_64 random(5);
  MekMathStream values;
  MekDoubleCompactor coder(values, MekDoubleCompactor::kWrite);
  std::vector<double> written, references2;
  for (int i = 0; i < 200; ++i) {
    // The mask clears bit 52, the lowest bit of the exponent. The exponent can then never be all
    // ones, which rules out infinities and NaNs but leaves both signs, zeros and very small
    // numbers possible.
    written.push_back(std::bit_cast<double>(random() & 0xFFEFFFFFFFFFFFFFull));
    references2.push_back(std::bit_cast<double>(random() & 0xFFEFFFFFFFFFFFFFull));
    coder.WriteDoubleWithRef(written.back(), Number::FromDouble(references2.back()), 1, -7, 0);
  }
  MekMathStream input(values.GetData(), values.GetLength());
  MekDoubleCompactor decoder(input, MekDoubleCompactor::kRead);
  for (int i = 0; i < 200; ++i) {
    double value = 0;
    // Reading must repeat the references, mode and precision of the writing in the same order,
    // since the stream holds differences and not the values themselves.
    ASSERT_TRUE(decoder.ReadDoubleWithRef(Number::FromDouble(references2[i]), 1, -7, value));
    // Comparing bits also tells -0.0 from 0.0, which == would treat as equal.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(written[i]));
  }
  double untouched = 9;
  // The 200 values have used up the stream, so one more read reports failure and leaves the
  // caller's variable alone.
  EXPECT_FALSE(decoder.ReadDoubleWithRef(Number::FromDouble(1), 1, -7, untouched));
  EXPECT_EQ(untouched, 9);
}

}  // namespace

namespace {

TEST(VertexIndexCaches, BothFormsAreFoundByEdgeAndTagAndTheParameterFlagTravels) {
  SampleBody box = MakeBuiltInBody("box");
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(3));
  cache->_Positions.assign(3 * 4, 0.0f);
  const auto edges = box._Body->GetEdges();
  MekTessVertexIndexCache* against = cache->NewVertexIndexCache(edges[0], 2, false);
  MekTessVertexIndexCache* bare = MekTessFaceDataCache::NewVertexIndexCache(*cache, edges[1], 3, false);
  MekTessVertexIndexCache* withParams = MekTessFaceDataCache::NewVertexIndexCache(*cache, edges[2], 1, true);
  ASSERT_TRUE(against && bare && withParams);
  // A missing edge or a negative count gives null and adds no line.
  EXPECT_EQ(cache->NewVertexIndexCache(nullptr, 2, true), nullptr);
  EXPECT_EQ(cache->NewVertexIndexCache(edges[3], -1, true), nullptr);
  EXPECT_FALSE(against->_SameSense);
  EXPECT_TRUE(against->HasParams());
  EXPECT_TRUE(bare->_SameSense);  // the conversions' form always follows the edge
  EXPECT_FALSE(bare->HasParams());
  EXPECT_TRUE(withParams->HasParams());
  EXPECT_EQ(bare->GetNbPoints(), 3);
  // Lines handed out stay where they are as more come.
  for (int more = 3; more < 12; ++more) cache->NewVertexIndexCache(edges[more], 1, true);
  EXPECT_EQ(cache->GetVertexIndexCache(edges[1]), bare);
  EXPECT_EQ(cache->GetVertexIndexCacheByTag(edges[2]->GetPersistentTag()), withParams);
  EXPECT_EQ(cache->GetVertexIndexCacheByTag(-5), nullptr);
  // Lines changed in place are still found: the index is built again.
  std::swap(cache->_EdgeLines[0]._Edge, cache->_EdgeLines[1]._Edge);
  // The swap went past the cache's methods, so an index remembered from the lookups before would
  // still lead edge 1 to the second line.
  EXPECT_EQ(cache->GetVertexIndexCache(edges[1]), &cache->_EdgeLines[0]);
  EXPECT_EQ(cache->GetVertexIndexCache(edges[0]), &cache->_EdgeLines[1]);
  std::swap(cache->_EdgeLines[0]._Edge, cache->_EdgeLines[1]._Edge);
  EXPECT_EQ(cache->GetVertexIndexCache(edges[0]), against);

  const std::vector<unsigned char> bytes = RecordOf(*cache);
  MekRIXStream stream(bytes.data(), bytes.size());
  stream.SetAssociatedContainer(box._Factory.get());
  auto back = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  back->UnStream(stream);
  ASSERT_FALSE(stream.HasFailed());
  ASSERT_NE(back->GetVertexIndexCache(edges[1]), nullptr);
  EXPECT_FALSE(back->GetVertexIndexCache(edges[1])->HasParams());
  EXPECT_TRUE(back->GetVertexIndexCache(edges[2])->HasParams());
  EXPECT_FALSE(back->GetVertexIndexCache(edges[0])->_SameSense);
}

TEST(VertexIndexCaches, PolyBuffersHandedOutCarryOneMoreReference) {
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  EXPECT_EQ(cache->GetPolyBuffers(), nullptr);
  cache->_PolyBuffers = SquareBuffers();
  const MekMathPolyBuffers* buffers = cache->GetPolyBuffers();
  ASSERT_EQ(buffers, cache->_PolyBuffers.Get());
  // One reference belongs to the cache, one came with GetPolyBuffers and this call adds the third.
  // The two releases that follow give back the last two, and the cache keeps its own.
  EXPECT_EQ(buffers->AddRef(), 3);
  buffers->Release();
  buffers->Release();
}

}  // namespace
