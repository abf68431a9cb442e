/*
 * Tests the iterators that read points, triangles, strips and fans out of a cached face mesh. Walk
 * reads one face through the four iterators, element by element and in bulk, into a Walked record
 * that can be compared. CacheStore receives the mesher's faces, records each one and fills two
 * caches from the record, one with plain arrays and one with combined buffers. Walking those
 * caches must then give the mesher's record again, rounded to floats. Small hand-made caches cover
 * the ends of the walks, ownership, missing data and the choice between float and double records.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "platform/math/MekMathConstants.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekBody.h"
#include "tessellation/cache/MekTessCacheFanIter.h"
#include "tessellation/cache/MekTessCachePointIter.h"
#include "tessellation/cache/MekTessCacheStripeIter.h"
#include "tessellation/cache/MekTessCacheTrianIter.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAre;

// Everything a caller reads through the four iterators of one face, point by point in the order of their numbers.
struct Walked {
  std::map<int, std::array<double, 3>> xyz;
  // Keyed by point number; a point without a normal has no entry, so its absence is compared too.
  // The same holds for the surface parameters.
  std::map<int, std::array<double, 3>> normals;
  std::map<int, std::array<double, 2>> uvs;
  // Results of the bulk getters, which deliver floats even where the getters for a single point
  // give doubles.
  std::vector<std::array<float, 3>> xyzAll, normalsAll;
  std::vector<std::array<float, 2>> uvsAll;
  std::vector<std::array<int, 3>> triangles, trianglesAll;
  std::vector<std::vector<int>> strips, fans;
  std::vector<int> stripCounts, stripNumbers, fanCounts, fanNumbers;

  // Compares exactly, without tolerance, so the mesher's doubles must be rounded before they are
  // compared with a cache.
  bool operator==(const Walked&) const = default;
};

template <class Iter>
void WalkRuns(const Iter& all, Iter& walk, auto count, auto current, auto numbers, auto allNumbers,
              std::vector<std::vector<int>>& runs, std::vector<int>& counts, std::vector<int>& flat) {
  // The count method returns the number of runs and stores the number of indices in total. Both
  // vectors need these sizes before the bulk getter writes through their raw pointers.
  int total = 0;
  counts.resize((all.*count)(total));
  flat.resize(total);
  (all.*allNumbers)(counts.data(), flat.data());
  for (walk.Reset(); !walk.IsExhausted(); walk.GoToNext()) {
    // Round parentheses make a vector of that many zeros, which the next call fills; braces would
    // make a vector holding the number itself.
    std::vector<int> run((walk.*current)());
    (walk.*numbers)(run.data());
    runs.push_back(run);
  }
}

Walked Walk(MekRIXTessPointIter& points, MekRIXTessTrianIter& triangles, MekRIXTessStripeIter& strips,
            MekRIXTessFanIter& fans) {
  Walked walked;
  for (points.Reset(); !points.IsExhausted(); points.GoToNext()) {
    // The number files the point in the maps, so the order in which an iterator visits its points
    // does not affect the comparison.
    const int number = points.GetPointNu();
    const double* xyz = points.GetPointXyz();
    const double* uv = points.GetPointUv();
    const MekMathVector* normal = nullptr;
    walked.xyz[number] = {xyz[0], xyz[1], xyz[2]};
    if (uv) walked.uvs[number] = {uv[0], uv[1]};
    // The getter reports by its result whether the point has a normal, and the pointer is
    // dereferenced only when it does.
    if (points.GetPointNor(normal)) walked.normals[number] = {(*normal)[0], (*normal)[1], (*normal)[2]};
  }
  // The walk has left the iterator exhausted, but the count still covers the whole mesh. Resizing
  // fills with zeros, so rows that a bulk getter does not write compare equal on both sides.
  walked.xyzAll.resize(points.GetNbPoint());
  walked.normalsAll.resize(points.GetNbPoint());
  walked.uvsAll.resize(points.GetNbPoint());
  // Treats consecutive std::array rows as rows of a plain two-dimensional array, which relies on
  // the arrays having no padding.
  points.GetPointXyzAll(reinterpret_cast<float(*)[3]>(walked.xyzAll.data()));
  points.GetPointNorAll(reinterpret_cast<float(*)[3]>(walked.normalsAll.data()));
  points.GetPointUvAll(reinterpret_cast<float(*)[2]>(walked.uvsAll.data()));
  walked.trianglesAll.resize(triangles.GetNbTrian());
  triangles.GetTrianAllNuPts(reinterpret_cast<int(*)[3]>(walked.trianglesAll.data()));
  for (triangles.Reset(); !triangles.IsExhausted(); triangles.GoToNext())
    triangles.GetTrianNuPts(walked.triangles.emplace_back().data());
  // The same iterator goes in twice: as a const object for the totals and as a mutable one for the
  // walk.
  WalkRuns(strips, strips, &MekRIXTessStripeIter::GetNbStri, &MekRIXTessStripeIter::GetStriNbPts,
           &MekRIXTessStripeIter::GetStriNuPts, &MekRIXTessStripeIter::GetStriAllNuPts, walked.strips,
           walked.stripCounts, walked.stripNumbers);
  WalkRuns(fans, fans, &MekRIXTessFanIter::GetNbFan, &MekRIXTessFanIter::GetFanNbPts, &MekRIXTessFanIter::GetFanNuPts,
           &MekRIXTessFanIter::GetFanAllNuPts, walked.fans, walked.fanCounts, walked.fanNumbers);
  return walked;
}

// A test store: what the mesher's own iterators give for each face, and a classic face cache filled from them.
class CacheStore : public MekTessStore {
 public:
  // One face in three forms, the two caches being built from the first.
  struct Face {
    Walked fromMesher;
    MekRef<MekTessFaceDataCache> cache;     // in its triangle-strip-fan part
    MekRef<MekTessFaceDataCache> combined;  // in combined poly buffers
  };
  std::vector<Face> faces;

  using MekTessStore::StoreFace;
  // Overriding one overload would hide the base class's others, which the using-declaration above
  // brings back into view.
  void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter* points, int, MekTessStripeIter* strips,
                 int, MekTessFanIter* fans, int, MekTessPolyIter*, int, MekTessTrianIter* triangles) override {
    // A face without points leaves no entry, which the comparison of face counts in the test would
    // show.
    if (!points) return;
    Face& face = faces.emplace_back();
    // The mesher's iterators are read once, here; both caches are filled from this record and not
    // from a second walk.
    face.fromMesher = Walk(*points, *triangles, *strips, *fans);
    face.cache = MekMakeRef<MekTessFaceDataCache>();
    Fill(face.fromMesher, *face.cache);
    face.combined = MekMakeRef<MekTessFaceDataCache>();
    // The plain arrays of this cache stay empty, so whatever its iterators give must come from the
    // buffers.
    face.combined->_PolyBuffers = Combined(face.fromMesher);
  }

 private:
  // The same in combined buffers, whose indices are coordinate offsets.
  static MekRef<MekMathPolyBuffers> Combined(const Walked& walked) {
    const int points = static_cast<int>(walked.xyzAll.size());
    // Adopt takes over the reference that the new object starts with. The two false flags ask for
    // float coordinates and a normal for each point.
    auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(points, false, false));
    std::ranges::copy(walked.xyzAll | std::views::join, buffers->GetVertexCoordinatesBuffer_ForUpdate());
    float* normals = buffers->GetVertexVectorBuffer_ForUpdate();
    // Placed by point number, so a point without a normal leaves a gap and does not shift the ones
    // after it.
    for (const auto& [number, normal] : walked.normals)
      for (int axis = 0; axis < 3; ++axis) normals[3 * number + axis] = static_cast<float>(normal[axis]);
    double* uvs = buffers->GetVertexUVBuffer_ForUpdate();
    for (const auto& [number, uv] : walked.uvs) std::ranges::copy(uv, uvs + 2 * number);
    const auto total = [](const std::vector<std::vector<int>>& runs) {
      int count = 0;
      for (const auto& run : runs) count += static_cast<int>(run.size());
      return count;
    };
    // The counts come first because the index and count buffers filled below are sized by them:
    // triangles, strips, strip indices, fans, fan indices.
    buffers->InitializeTriangles(static_cast<int>(walked.triangles.size()), static_cast<int>(walked.strips.size()),
                                 total(walked.strips), static_cast<int>(walked.fans.size()), total(walked.fans));
    // A vertex number becomes the position of its x coordinate: vertex 7 starts at coordinate 21.
    const auto offset = [](int number) { return 3 * number; };
    std::ranges::transform(walked.triangles | std::views::join, buffers->GetIsolatedTriangleBuffer_ForUpdate(), offset);
    std::ranges::transform(walked.strips | std::views::join, buffers->GetStripIndicesBuffer_ForUpdate(), offset);
    std::ranges::transform(walked.fans | std::views::join, buffers->GetFanIndicesBuffer_ForUpdate(), offset);
    // Run lengths go in a buffer of their own, since the joined indices no longer show where a run
    // ends.
    std::ranges::transform(walked.strips, buffers->GetStripCountsBuffer_ForUpdate(), &std::vector<int>::size);
    std::ranges::transform(walked.fans, buffers->GetFanCountsBuffer_ForUpdate(), &std::vector<int>::size);
    return buffers;
  }

  static void Fill(const Walked& walked, MekTessFaceDataCache& cache) {
    for (const auto& row : walked.xyzAll) cache._Positions.insert(cache._Positions.end(), row.begin(), row.end());
    // Packs the normals in ascending point order without their numbers. This fits as long as each
    // point has one or none has; a gap would move later normals to lower points.
    for (const auto& [number, normal] : walked.normals)
      for (const double coordinate : normal) cache._Normals.push_back(static_cast<float>(coordinate));
    for (const auto& [number, uv] : walked.uvs) cache._Uvs.insert(cache._Uvs.end(), uv.begin(), uv.end());
    for (const auto& triangle : walked.triangles)
      cache._Triangles.insert(cache._Triangles.end(), triangle.begin(), triangle.end());
    // AddRun keeps each strip as a run of its own, so the boundaries between strips survive in the
    // cache.
    for (const auto& strip : walked.strips) cache._Strips.AddRun(strip);
    for (const auto& fan : walked.fans) cache._Fans.AddRun(fan);
  }
};

struct CacheIters {
  // The create functions return raw pointers that the caller must delete. A null cache is accepted
  // and gives iterators that are exhausted from the start.
  explicit CacheIters(const MekTessFaceDataCache* cache)
      : points(CreateTessCachePointIter(cache)),
        triangles(CreateTessCacheTrianIter(cache)),
        strips(CreateTessCacheStripeIter(cache)),
        fans(CreateTessCacheFanIter(cache)) {}

  // The leading colons are needed: inside the class the plain name finds this member and not the
  // function above.
  Walked Walk() { return ::Walk(*points, *triangles, *strips, *fans); }

  std::unique_ptr<MekRIXTessPointIter> points;
  std::unique_ptr<MekRIXTessTrianIter> triangles;
  std::unique_ptr<MekRIXTessStripeIter> strips;
  std::unique_ptr<MekRIXTessFanIter> fans;
};

// The cache holds positions and normals as floats: the mesher's doubles come back rounded to them.
Walked RoundedToFloats(Walked walked) {
  // Leaves the surface parameters alone, because the cache keeps them as doubles. The bulk arrays
  // are floats already and the indices are integers.
  for (auto* record : {&walked.xyz, &walked.normals})
    for (auto& [number, row] : *record)
      for (double& coordinate : row) coordinate = static_cast<float>(coordinate);
  return walked;
}

// The parameter is the name of the sample body to load.
class CacheIteratorsOnBodies : public ::testing::TestWithParam<std::string> {};

TEST_P(CacheIteratorsOnBodies, GiveWhatTheMesherGave) {
  ResetRunState();
  const SampleBody sample = LoadNamedBody(GetParam());
  MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6);
  MekTessellate mesher(sample._Body, settings);
  CacheStore store;
  mesher.Run(store);
  // The store goes to both calls, and its faces are looked at after the second one.
  mesher.GetFaces(store);
  ASSERT_EQ(store.faces.size(), sample._Body->GetFaces().size());
  for (const CacheStore::Face& face : store.faces) {
    const Walked fromCache = CacheIters(face.cache.Get()).Walk();
    // Two empty records would be equal as well, so this makes sure that there was something to
    // compare.
    EXPECT_FALSE(fromCache.xyz.empty());
    EXPECT_EQ(fromCache, RoundedToFloats(face.fromMesher));
    // The same expectation for both layouts: a reader must not notice which one a cache uses.
    EXPECT_EQ(CacheIters(face.combined.Get()).Walk(), RoundedToFloats(face.fromMesher));
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, CacheIteratorsOnBodies, ::testing::Values("box", "sphere", "trimmed_spline_sheet"));

MekRef<MekTessFaceDataCache> TwoFans() {
  auto cache = MekMakeRef<MekTessFaceDataCache>();
  // Indices without positions are enough, as the fan iterator reads no coordinates. The lengths 4
  // and 5 differ so that a mixed-up run shows.
  cache->_Fans.AddRun(std::vector{0, 1, 2, 3});
  cache->_Fans.AddRun(std::vector{4, 5, 6, 7, 8});
  return cache;
}

TEST(CacheFanIter, WalksFanByFanAndEndsWithCountZero) {
  const auto cache = TwoFans();
  std::unique_ptr<MekRIXTessFanIter> fans(CreateTessCacheFanIter(cache.Get()));
  int total = 0;
  EXPECT_EQ(fans->GetNbFan(total), 2);
  // 4 + 5 indices, whatever fan the iterator stands on.
  EXPECT_EQ(total, 9);
  EXPECT_EQ(fans->GetFanNbPts(), 4);
  fans->GoToNext();
  EXPECT_EQ(fans->GetFanNbPts(), 5);
  std::vector<int> numbers(5);
  fans->GetFanNuPts(numbers.data());
  EXPECT_THAT(numbers, ElementsAre(4, 5, 6, 7, 8));
  fans->GoToNext();
  EXPECT_TRUE(fans->IsExhausted());
  EXPECT_EQ(fans->GetFanNbPts(), 0);
  // The -1 shows whether an exhausted iterator still writes into the caller's array.
  std::vector<int> untouched{-1};
  fans->GetFanNuPts(untouched.data());
  EXPECT_THAT(untouched, ElementsAre(-1));
  // Stepping on from the end must leave the iterator at the end, neither wrapping round nor
  // running past the counts.
  fans->GoToNext();
  EXPECT_TRUE(fans->IsExhausted());
  fans->Reset();
  EXPECT_EQ(fans->GetFanNbPts(), 4);
}

TEST(CacheIters, HoldTheirCacheUntilDeleted) {
  auto cache = TwoFans();
  MekTessFaceDataCache* raw = cache.Get();
  std::unique_ptr<MekRIXTessFanIter> fans(CreateTessCacheFanIter(raw));
  std::unique_ptr<MekRIXTessStripeIter> strips(CreateTessCacheStripeIter(raw));
  // AddRef returns the new count: one for the test's own reference, one for each of the two
  // iterators, and this one. The Release that follows takes it back.
  EXPECT_EQ(raw->AddRef(), 4);
  raw->Release();
  // Drops the test's reference. From here the iterators keep the object alive, and the raw pointer
  // is valid only as long as one of them exists.
  cache = {};
  int total = 0;
  EXPECT_EQ(fans->GetNbFan(total), 2);
  fans.reset();
  // The strip iterator's reference plus this one: deleting the fan iterator gave back its own.
  EXPECT_EQ(raw->AddRef(), 2);
  raw->Release();
}

// Without a cache, or once exhausted, every getter of the current element writes nothing and answers 0, null or false.
TEST(CacheIters, GiveNothingWithoutCacheOrOnceExhausted) {
  auto cache = MekMakeRef<MekTessFaceDataCache>();
  cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  cache->_Normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  cache->_Uvs = {0, 0, 1, 0, 0, 1};
  cache->_Triangles = {0, 1, 2};
  CacheIters empty(nullptr), full(cache.Get());
  // Three points take three steps to exhaust; the single triangle takes one.
  for (int exhaust = 0; exhaust < 3; ++exhaust) full.points->GoToNext();
  full.triangles->GoToNext();
  for (CacheIters* iters : {&empty, &full}) {
    // Starts at -1, so the 0 expected below must have been written by the strip iterator.
    int total = -1;
    EXPECT_TRUE(iters->points->IsExhausted());
    EXPECT_TRUE(iters->triangles->IsExhausted());
    EXPECT_EQ(iters->points->GetPointNu(), 0);
    EXPECT_EQ(iters->points->GetPointXyz(), nullptr);
    EXPECT_EQ(iters->points->GetPointUv(), nullptr);
    const MekMathVector dummy;
    // Points at a real vector first, to show that the getter resets the pointer to null and does
    // not merely return false.
    const MekMathVector* normal = &dummy;
    EXPECT_FALSE(iters->points->GetPointNor(normal));
    EXPECT_EQ(normal, nullptr);
    int corners[3] = {-1, -1, -1};
    iters->triangles->GetTrianNuPts(corners);
    EXPECT_THAT(corners, ElementsAre(-1, -1, -1));
    // Holds for the filled cache without a step, since it has no strips.
    EXPECT_TRUE(iters->strips->IsExhausted());
    EXPECT_EQ(iters->strips->GetNbStri(total), 0);
    EXPECT_EQ(total, 0);
  }
  // Asked of the set without a cache alone, because the other one still counts its three points
  // and one triangle after the walk.
  EXPECT_EQ(empty.points->GetNbPoint(), 0);
  EXPECT_EQ(empty.triangles->GetNbTrian(), 0);
}

// Normals: the single-normal flag and a count of 1 give the first for every point, a count of 2 or more each point's
// own, 0 none; GetPointNorAll writes one row under the flag.
TEST(CachePointIter, ChoosesNormalsByFlagAndCount) {
  struct Case {
    const char* name;
    std::vector<float> normals;
    unsigned flags;
    std::vector<bool> found;
    std::vector<float> firstCoordinates;  // z of each point's normal
    // Rows that the bulk getter fills, which can be fewer than the points that have a normal: with
    // a count of 1, three points find a normal but one row is written.
    int rowsWritten;
  };
  const std::vector<Case> cases = {
      {"single-normal flag",
       {0, 0, 1, 0, 0, 2, 0, 0, 3},
       MekTessFaceDataCache::kConstantNormal,
       {1, 1, 1},
       {1, 1, 1},
       1},
      {"count 1", {0, 0, 1}, 0, {1, 1, 1}, {1, 1, 1}, 1},
      {"count 3", {0, 0, 1, 0, 0, 2, 0, 0, 3}, 0, {1, 1, 1}, {1, 2, 3}, 3},
      {"count 2 of 3 points", {0, 0, 1, 0, 0, 2}, 0, {1, 1, 0}, {1, 2, 0}, 2},
      // Rows beyond the points would overrun the caller's array.
      {"count 4 of 3 points", {0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4}, 0, {1, 1, 1}, {1, 2, 3}, 3},
      {"none", {}, 0, {0, 0, 0}, {0, 0, 0}, 0},
  };
  // In the case of 2 normals for 3 points, points 0 and 1 find their own with z 1 and 2. Point 2
  // gets false and a null pointer, and the bulk getter writes two rows.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto cache = MekMakeRef<MekTessFaceDataCache>();
    cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    cache->_Normals = test.normals;
    cache->_NormalFlags = test.flags;
    // Four pairs for three points, to show that the bulk getter stops at the number of points.
    cache->_Uvs = {0, 0, 1, 0, 0, 1, 1, 1};
    std::unique_ptr<MekRIXTessPointIter> points(CreateTessCachePointIter(cache.Get()));
    for (int point = 0; point < 3; ++point, points->GoToNext()) {
      const MekMathVector* normal = nullptr;
      EXPECT_EQ(points->GetPointNor(normal), test.found[point]) << point;
      if (normal) {
        EXPECT_EQ((*normal)[2], test.firstCoordinates[point]) << point;
      }
    }
    // One row more than there are points, so writing too far lands in the test's own array. No
    // normal used here has x = -1, so a changed x marks a written row.
    std::vector<std::array<float, 3>> rows(4, {-1, -1, -1});
    points->GetPointNorAll(reinterpret_cast<float(*)[3]>(rows.data()));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(rows[row][0] != -1, row < test.rowsWritten) << row;
    // The surface parameters of the three points only, though the record holds four.
    std::vector<std::array<float, 2>> uvs(4, {-1, -1});
    points->GetPointUvAll(reinterpret_cast<float(*)[2]>(uvs.data()));
    // Row 2 belongs to the last point and receives (0, 1); row 3 keeps its marker.
    EXPECT_EQ(uvs[2][0], 0);
    EXPECT_EQ(uvs[3][0], -1);
  }
}

}  // namespace

namespace {

// Double points only give floats converted from them, and a cache holding both gives the float record's points at
// the double record's count. Combined buffers give vertex numbers, their offsets divided by 3, in fans, strips and
// triangles, and their single-vector flag one normal for every point.
TEST(CachePointIter, ReadsDoublePointsAndCombinedBuffers) {
  // One third has no exact float value, so a detour through floats would show in the exact
  // comparison of the double below.
  const double third = 1.0 / 3;
  auto doubles = MekMakeRef<MekTessFaceDataCache>();
  doubles->_DoublePositions = {third, 0, 0, 0, third, 0};
  std::unique_ptr<MekRIXTessPointIter> points(CreateTessCachePointIter(doubles.Get()));
  EXPECT_EQ(points->GetNbPoint(), 2);
  EXPECT_EQ(points->GetPointXyz()[0], third);
  std::vector<std::array<float, 3>> rows(2);
  points->GetPointXyzAll(reinterpret_cast<float(*)[3]>(rows.data()));
  EXPECT_THAT(rows[1], ElementsAre(0.0f, static_cast<float>(third), 0.0f));
  points->GoToNext();
  points->GoToNext();
  EXPECT_TRUE(points->IsExhausted());
  EXPECT_EQ(points->GetPointXyz(), nullptr);

  // A float record of three points beside the double record of two: the count is the double record's.
  doubles->_Positions = {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f};
  // A new iterator is made because the old one stands at its end, after the float record was
  // added.
  points.reset(CreateTessCachePointIter(doubles.Get()));
  // 0.5 is exact in both types and differs from one third, so it tells which record was read.
  EXPECT_EQ(points->GetPointXyz()[0], 0.5);
  EXPECT_EQ(points->GetNbPoint(), 2);

  auto combined = MekMakeRef<MekTessFaceDataCache>();
  // Nine vertices, this time with double coordinates and a single normal shared by them.
  auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(9, true, true));
  // Coordinate i is i / 2. Vertex 8 holds coordinates 24 to 26, hence 12, 12.5 and 13 below.
  std::ranges::copy(std::views::iota(0, 27) | std::views::transform([](int i) { return i * 0.5; }),
                    buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate());
  // Sets z of the one shared normal; its x and y are expected to read as 0.
  buffers->GetVertexVectorBuffer_ForUpdate()[2] = 1;
  // One triangle, one strip of 3 indices, and two fans with 4 + 5 = 9 indices together.
  buffers->InitializeTriangles(1, 1, 3, 2, 9);
  std::ranges::copy(std::vector{0, 3, 6}, buffers->GetIsolatedTriangleBuffer_ForUpdate());
  // The offsets 21, 18 and 24 are vertices 7, 6 and 8. Out of ascending order, they show that the
  // strip keeps its own sequence.
  std::ranges::copy(std::vector{21, 18, 24}, buffers->GetStripIndicesBuffer_ForUpdate());
  buffers->GetStripCountsBuffer_ForUpdate()[0] = 3;
  std::ranges::copy(std::vector{4, 5}, buffers->GetFanCountsBuffer_ForUpdate());
  std::ranges::copy(std::vector{0, 3, 6, 9, 12, 15, 18, 21, 24}, buffers->GetFanIndicesBuffer_ForUpdate());
  combined->_PolyBuffers = buffers;
  CacheIters iters(combined.Get());
  const Walked walked = iters.Walk();
  EXPECT_EQ(walked.xyz.size(), 9u);
  EXPECT_THAT(walked.xyz.at(8), ElementsAre(12, 12.5, 13));
  EXPECT_THAT(walked.triangles, ElementsAre(ElementsAre(0, 1, 2)));
  EXPECT_THAT(walked.strips, ElementsAre(ElementsAre(7, 6, 8)));
  EXPECT_THAT(walked.fans, ElementsAre(ElementsAre(0, 1, 2, 3), ElementsAre(4, 5, 6, 7, 8)));
  EXPECT_THAT(walked.fanNumbers, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_EQ(walked.normals.size(), 9u);
  EXPECT_THAT(walked.normals.at(8), ElementsAre(0, 0, 1));
  // Nine points answer with the shared normal, but the bulk getter writes a single row. The other
  // rows keep the zeros from resizing and are not counted.
  int rowsWritten = 0;
  for (const auto& row : walked.normalsAll) rowsWritten += row[2] == 1.0f;
  EXPECT_EQ(rowsWritten, 1);
}

}  // namespace
