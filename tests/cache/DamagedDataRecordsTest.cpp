// The records of the data caches themselves, a face's, an edge's and a face's inside deltas in both forms, cut short
// or with one byte changed: reading fails, or gives data whose every index is in range, and no single request of
// memory exceeds what the record's bytes justify. A count of 2^31 fails before anything is sized by it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekDoubleCompactor.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/CacheItems.h"

namespace {

// The fixed-size objects that a reading makes whatever its counts.
constexpr std::size_t kLargestFixedObject = 512;

// A negative index is refused as well as one too high: with a limit of 4, 3 passes while 4 and -1
// do not. An empty list passes, even with a limit of 0.
bool AllBelow(std::span<const int> indexes, int limit) {
  return std::ranges::all_of(indexes, [&](int index) { return index >= 0 && index < limit; });
}

// The limit is the point count of the cache as it was read, not as it was written, so a record
// that lost points must have lost the indexes to them too. For a face the triangles, strips, fans
// and the points of each edge line are held against it.
bool InRange(const MekTessDataCache& read) {
  if (const auto* face = dynamic_cast<const MekTessFaceDataCache*>(&read)) {
    const int points = face->GetNbPoints();
    bool lines = true;
    for (const auto& line : face->_EdgeLines)
      for (const auto& point : line._Points) lines = lines && point._Index >= 0 && point._Index < points;
    return AllBelow(face->_Triangles, points) && AllBelow(face->_Strips.GetIndexes(), points) &&
           AllBelow(face->_Fans.GetIndexes(), points) && lines;
  }
  if (const auto* deltas = dynamic_cast<const MekTessFaceInsideDeltaCache*>(&read)) return deltas->DeltaCount() >= 0;
  return true;
}

// _Make and _Empty have to give the same class, since the record that the first one's cache writes
// is read by the second one's. _Empty is called for each reading, so nothing from an earlier
// damaged record is carried over.
struct DataRow {
  const char* _Name;
  bool _Compactor;
  // A filled cache, and a new empty one of its class.
  std::function<MekRef<MekTessDataCache>(const MekBody&)> _Make;
  std::function<MekRef<MekTessDataCache>()> _Empty;
};

void PrintTo(const DataRow& row, std::ostream* out) { *out << row._Name; }

// Three edges with five, one and no values, so that lists of different lengths, an empty one among
// them, go through both forms.
MekRef<MekTessDataCache> Deltas(const MekBody& body) {
  auto deltas = MekMakeRef<MekTessFaceInsideDeltaCache>();
  deltas->SetDeltaOnEdge(*body.GetEdges()[0], MekRawColldouble{0.25, 0.5, 0.625, 0.75, 0.9});
  deltas->SetDeltaOnEdge(*body.GetEdges()[1], MekRawColldouble{0.125});
  deltas->SetDeltaOnEdge(*body.GetEdges()[2], MekRawColldouble{});
  // The answer takes a reference of its own from the raw pointer, because the local one is given
  // up at the return. Adopt, used below on new objects, takes over the reference that already
  // exists.
  return MekRef<MekTessDataCache>(deltas.Get());
}

MekRef<MekMathPolyBuffers> Buffers() {
  auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(3, true, false));
  std::ranges::fill_n(buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate(), 9, 0.5);
  buffers->InitializeTriangles(1, 0, 0, 1, 3);
  // Three vertices have 9 coordinates, and the indices count coordinates, not vertices: 0, 3 and 6
  // are where vertices 0, 1 and 2 begin. The fan uses the same three, which is why its single
  // count is 3.
  std::ranges::copy(std::vector{0, 3, 6}, buffers->GetIsolatedTriangleBuffer_ForUpdate());
  std::ranges::copy(std::vector{0, 3, 6}, buffers->GetFanIndicesBuffer_ForUpdate());
  buffers->GetFanCountsBuffer_ForUpdate()[0] = 3;
  return buffers;
}

const DataRow kRows[] = {
    {"face", false,
     [](const MekBody& body) -> MekRef<MekTessDataCache> {
       auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1));
       cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
       cache->_DoublePositions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
       cache->_Uvs = {0, 0, 1, 0, 0, 1, 1, 1};
       cache->_Normals = {0, 0, 1};
       cache->_Triangles = {0, 1, 2};
       cache->_Strips.AddRun(std::vector{1, 3, 2});
       cache->_Fans.AddRun(std::vector{0, 1, 3});
       // The line refers to an edge of the body that was passed in, and the _Index of both its
       // points is below 4, the number of points above, as InRange asks.
       cache->_EdgeLines.push_back({body.GetEdges()[0], true, {{0, 0.0, 1}, {1, 1.0, 2}}, 0, {7, 8}});
       cache->_PolyBuffers = Buffers();
       return MekRef<MekTessDataCache>(cache.Get());
     },
     [] { return MekRef<MekTessDataCache>::Adopt(MekTessFaceDataCache::New(0)); }},
    {"edge", false,
     [](const MekBody&) -> MekRef<MekTessDataCache> {
       auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
       cache->_Positions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
       cache->_DoublePositions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
       cache->_Tangents = {1, 0, 0};
       cache->_Ws = {0, 1, 2};
       cache->_Subdivision = {1, 2, 3};
       cache->_PolyBuffers = Buffers();
       return MekRef<MekTessDataCache>(cache.Get());
     },
     [] { return MekRef<MekTessDataCache>::Adopt(MekTessEdgeDataCache::New()); }},
    {"inside deltas", false, Deltas,
     [] { return MekRef<MekTessDataCache>(MekMakeRef<MekTessFaceInsideDeltaCache>().Get()); }},
    {"inside deltas, compacted", true, Deltas,
     [] { return MekRef<MekTessDataCache>(MekMakeRef<MekTessFaceInsideDeltaCache>().Get()); }},
};

class DamagedDataRecords : public testing::TestWithParam<DataRow> {
 protected:
  void SetUp() override {
    _Compactor = std::exchange(MekRIXUVCacheSwitches::UseMekDoubleCompactor, GetParam()._Compactor);
  }
  void TearDown() override { MekRIXUVCacheSwitches::UseMekDoubleCompactor = _Compactor; }

  // Reads the bytes into a new cache of the row's class; false when the stream failed.
  bool Read(const std::vector<unsigned char>& bytes) {
    MekRef<MekTessDataCache> read = GetParam()._Empty();
    ModelStream in(bytes);
    MekDoubleCompactor::ClearRecordedCalls();
    {
      const AllocationWatch watch;
      read->UnStream(in._Stream);
      EXPECT_LE(watch.Largest(), std::max(bytes.size(), kLargestFixedObject));
      EXPECT_LE(watch.Count(), bytes.size() + 8);
    }
    // Checked after a failed reading too: the cache may then keep part of the data, but no index
    // may point outside the points it has.
    EXPECT_TRUE(InRange(*read));
    // The caller decides what the answer means: the whole record must read, a prefix must not, and
    // for a changed byte the answer is dropped, since a damaged coordinate can still be read.
    return !in._Stream.HasFailed();
  }

  bool _Compactor = false;
};

TEST_P(DamagedDataRecords, PrefixesFailAndChangedBytesStayInRange) {
  const SampleBody box = MakeBuiltInBody("box");
  // The box is declared before the cache and so destroyed after it, which keeps the edges alive
  // for as long as the cache refers to them.
  const MekRef<MekTessDataCache> written = GetParam()._Make(*box._Body);
  ModelStream out;
  written->Stream(out._Stream);
  const std::vector<unsigned char> record = BytesOf(out._Stream);
  ASSERT_GT(record.size(), 10u);
  EXPECT_TRUE(Read(record));
  for (std::size_t length = 0; length < record.size(); ++length)
    EXPECT_FALSE(Read(std::vector(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length)))) << length;
  for (std::size_t at = 0; at < record.size(); ++at)
    for (const unsigned char change : {0x01, 0x80, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int(change));
      std::vector<unsigned char> changed = record;
      changed[at] ^= change;
      Read(changed);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedDataRecords, testing::ValuesIn(kRows), [](const auto& info) {
  std::string name = info.param._Name;
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
});

// A first count of 2^31 values, followed by a few bytes: refused before anything is sized by it.
TEST(DamagedDataRecords, ACountOf2To31FailsBeforeAllocating) {
  // Low byte first, 00 00 00 80 is 80000000 in hexadecimal, 2^31: one more than a 32-bit int can
  // hold, and negative when taken as one. The 16 bytes of the tail are far too few for so many
  // values.
  const std::vector<unsigned char> version = {1, 0}, huge = {0, 0, 0, 0x80}, tail(16, 0);
  const auto concat = [](std::initializer_list<std::vector<unsigned char>> parts) {
    std::vector<unsigned char> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    const char* name;
    MekRef<MekTessDataCache> cache;
    std::vector<unsigned char> bytes;
  };
  // Each record is valid up to the huge count, so the reading gets as far as the count before it
  // can fail. The caches live through both passes of the loop below, so the second pass reads into
  // caches that have already failed once.
  const Case cases[] = {
      {"face floats", MekRef<MekTessDataCache>::Adopt(MekTessFaceDataCache::New(0)), concat({version, huge, tail})},
      {"edge floats", MekRef<MekTessDataCache>::Adopt(MekTessEdgeDataCache::New()), concat({version, huge, tail})},
      // One edge, tag 7, then the value count.
      {"inside-delta values", MekRef<MekTessDataCache>(MekMakeRef<MekTessFaceInsideDeltaCache>().Get()),
       concat({version, {1, 0, 0, 0}, {7, 0, 0, 0}, huge, tail})},
  };
  for (const bool compactor : {false, true}) {
    // Put back by hand at the end of the pass, as no fixture does it here. The checks between are
    // EXPECTs, which go on after a failure; an ASSERT would return and leave the switch changed
    // for later tests.
    const bool earlier = std::exchange(MekRIXUVCacheSwitches::UseMekDoubleCompactor, compactor);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ModelStream in(c.bytes);
      // Begun after the stream is made, so that the stream's own copy of the bytes is not counted.
      const AllocationWatch watch;
      c.cache->UnStream(in._Stream);
      EXPECT_TRUE(in._Stream.HasFailed());
      // The records are 22 and 30 bytes long, so the limit for fixed objects is enough by itself;
      // space for 2^31 values, or for a small part of them, would go far beyond it.
      EXPECT_LE(watch.Largest(), kLargestFixedObject);
    }
    MekRIXUVCacheSwitches::UseMekDoubleCompactor = earlier;
  }
}

}  // namespace
