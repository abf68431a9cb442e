/*
 * Checks how a cache of value lists, one list for each edge, keeps its lists, writes them to a
 * stream and reads them back. A DeltaSwitches is set up before a test makes its cache, because the
 * switches are statics that steer both the coding and the trace. Written turns a cache into bytes
 * and ReadBack turns bytes into a new cache, while Bytes and Concat build the expected record by
 * hand. A record is a 16-bit version and a 32-bit edge count, then for each edge a 32-bit tag, a
 * 32-bit value count and the values. The last two tests feed in malformed and shortened records.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/stream/MekDoubleCompactor.h"
#include "platform/stream/MekFixedPoint64.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tests/support/BodyMesh.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Sets the cache's switches for one test, and sends the trace stream to a string.
struct DeltaSwitches {
  DeltaSwitches(bool compactor, bool trace)
      : _Compactor(std::exchange(MekRIXUVCacheSwitches::UseMekDoubleCompactor, compactor)),
        _Trace(std::exchange(MekRIXUVCacheSwitches::InsideDeltaCacheTrace, trace)),
        _Earlier(MekRIXOutput::SetOut(&_Sink)) {}
  // The body of the destructor runs before the members are destroyed, so the earlier output is
  // back in place before _Sink and _Text go away.
  ~DeltaSwitches() {
    MekRIXUVCacheSwitches::UseMekDoubleCompactor = _Compactor;
    MekRIXUVCacheSwitches::InsideDeltaCacheTrace = _Trace;
    MekRIXOutput::SetOut(_Earlier);
  }

  // The order of these members matters: they are initialised as declared, so _Text exists before
  // _Sink takes it, and _Sink exists before the initialiser of _Earlier installs it as the output.
  bool _Compactor, _Trace;
  std::string _Text;
  MekRIXOutput _Sink{_Text};
  MekRIXOutput* _Earlier;
};

// Keeps the body for as long as the edges are used, since operator[] only lends references into
// it. Indices start at zero and are not checked.
struct Edges {
  SampleBody box = LoadNamedBody("box");
  const MekEdge& operator[](int i) const { return *box._Body->GetEdges()[i]; }
};

MekRef<MekTessFaceInsideDeltaCache> NewCache() { return MekMakeRef<MekTessFaceInsideDeltaCache>(); }

// The bytes are copied out because the stream that holds them ends with the call.
std::vector<unsigned char> Written(const MekTessFaceInsideDeltaCache& cache) {
  MekRIXStream stream;
  cache.Stream(stream);
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

// The cache is returned whether or not the reading failed, so a test can look at what was entered
// before the failure. The flag is taken after UnStream, when the stream's state covers the whole
// record.
MekRef<MekTessFaceInsideDeltaCache> ReadBack(const std::vector<unsigned char>& bytes, bool* failed = nullptr) {
  MekRIXStream stream(bytes.data(), bytes.size());
  auto cache = NewCache();
  cache->UnStream(stream);
  if (failed) *failed = stream.HasFailed();
  return cache;
}

// The argument's type sets the width of the result, which is why callers spell out
// std::uint16_t{1} or 1.0: a plain 1 would give the bytes of an int. The bytes are in the
// machine's own order.
std::vector<unsigned char> Bytes(auto value) {
  std::vector<unsigned char> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

std::vector<unsigned char> Concat(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A second list for an edge that has one is ignored, not merged: edge 0 keeps its two values and
// 0.75 is dropped, so with the single value of edge 1 the cache counts 2 + 1 = 3.
TEST(InsideDeltaCache, KeepsTheFirstListOfAnEdge) {
  DeltaSwitches switches(false, false);
  const Edges edges;
  auto cache = NewCache();
  EXPECT_TRUE(cache->IsEmpty());
  EXPECT_EQ(cache->GetDeltaOnEdge(edges[0]), nullptr);
  cache->SetDeltaOnEdge(edges[0], MekRawColldouble{0.25, 0.5});
  cache->SetDeltaOnEdge(edges[0], MekRawColldouble{0.75});
  cache->SetDeltaOnEdge(edges[1], MekRawColldouble{0.125});
  ASSERT_NE(cache->GetDeltaOnEdge(edges[0]), nullptr);
  EXPECT_THAT(*cache->GetDeltaOnEdge(edges[0]), ElementsAre(0.25, 0.5));
  EXPECT_EQ(cache->DeltaCount(), 3);
  EXPECT_FALSE(cache->IsEmpty());
}

TEST(InsideDeltaCache, StreamsEmptyAsVersionAndCountZero) {
  DeltaSwitches switches(false, false);
  const auto bytes = Written(*NewCache());
  EXPECT_EQ(bytes, Concat({Bytes(std::uint16_t{1}), Bytes(std::int32_t{0})}));
  // Starts as true so that the check below passes only if ReadBack really stored false.
  bool failed = true;
  EXPECT_TRUE(ReadBack(bytes, &failed)->IsEmpty());
  EXPECT_FALSE(failed);
  // The line with the size is traced although the trace switch is off; that switch governs only
  // the lines for edges and values, as the next test shows.
  EXPECT_THAT(switches._Text, HasSubstr("      -> MekTessFaceInsideDeltaCache::Stream - _DeltaOnEdge->Size() : 0\n"));
  EXPECT_THAT(switches._Text, HasSubstr("      -> MekTessFaceInsideDeltaCache::UnStream - _DeltaOnEdge->Size() : 0\n"));
}

TEST(InsideDeltaCache, StreamsPlainValuesAndTracesEachEdgeUnderTheSwitch) {
  const Edges edges;
  for (const bool trace : {false, true}) {
    // Made anew on each pass, so _Text starts empty and the second pass does not count lines of
    // the first.
    DeltaSwitches switches(false, trace);
    auto cache = NewCache();
    cache->SetDeltaOnEdge(edges[2], MekRawColldouble{0.25, 0.5});
    const auto bytes = Written(*cache);
    const auto tag = static_cast<std::uint32_t>(edges[2].GetPersistentTag());
    // With the compactor off, both values are plain doubles: 2 + 4 + 4 + 4 + 16 = 30 bytes. The
    // trace switch must not change them.
    EXPECT_EQ(bytes, Concat({Bytes(std::uint16_t{1}), Bytes(std::int32_t{1}), Bytes(tag), Bytes(std::uint32_t{2}),
                             Bytes(0.25), Bytes(0.5)}));
    const auto back = ReadBack(bytes);
    ASSERT_NE(back->GetDeltaOnEdge(edges[2]), nullptr);
    EXPECT_THAT(*back->GetDeltaOnEdge(edges[2]), ElementsAre(0.25, 0.5));
    const std::string edgeLine =
        "                                     ---> Edge : " + std::to_string(tag) + " - NbDeltaParams : 2\n";
    // Values are numbered from 1 in the trace, so the second one, 0.5, appears as [ 2 ].
    const std::string valueLine = "                                               DeltaParams [ 2 ] = 0.5\n";
    // Once for the writing, once for the reading.
    EXPECT_EQ(Occurrences(switches._Text, edgeLine), trace ? 2 : 0);
    EXPECT_EQ(Occurrences(switches._Text, valueLine), trace ? 2 : 0);
    EXPECT_THAT(switches._Text, HasSubstr("::Stream - _DeltaOnEdge->Size() : 1\n"));
    EXPECT_THAT(switches._Text, HasSubstr("::UnStream - _DeltaOnEdge->Size() : 1\n"));
  }
}

// Under UseMekDoubleCompactor a list writes its first two values as doubles and each further one through the
// compactor, relative to the prediction by the step between the first two; an exact prediction codes as zeros. An
// empty list writes no value.
TEST(InsideDeltaCache, CompactsTheValuesAfterTheSecondUnderTheSwitch) {
  DeltaSwitches switches(true, false);
  const Edges edges;
  const auto tag = static_cast<std::uint32_t>(edges[0].GetPersistentTag());
  const std::vector<unsigned char> eightZeros(8, 0);
  // The prediction of the third value of (0.1, 0.25, ...): the second plus the step, in fixed point.
  const auto fixed = MekFixedPoint64::Number::FromDouble;
  // The inner Add, with 1 as its last argument, gives the step 0.25 - 0.1, and the outer one adds
  // it to 0.25, for about 0.4. It goes through fixed point rather than plain doubles because the
  // result is compared bit for bit, and a different rounding would fail.
  const double predicted =
      MekFixedPoint64::Add(fixed(0.25), MekFixedPoint64::Add(fixed(0.25), fixed(0.1), 1), 0).ToDouble();
  struct Case {
    const char* name;
    MekRawColldouble values;
    std::vector<unsigned char> valueBytes;  // after the tag and the count
    std::vector<double> references;         // of the compactor's calls, with precision exponent
    int precision;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}, {}, 0},
      {"one", {0.5}, Bytes(0.5), {}, 0},
      {"two", {0.25, 0.5}, Concat({Bytes(0.25), Bytes(0.5)}), {}, 0},
      {"five on a line",
       {1, 2, 3, 4, 5},
       Concat({Bytes(1.0), Bytes(2.0), eightZeros, eightZeros, eightZeros}),
       {3, 4, 5},
       -10},
      {"three off the line",
       {0.1, 0.25, 0.3},
       Concat({Bytes(0.1), Bytes(0.25),
               Bytes(std::bit_cast<std::uint64_t>(0.3) ^ std::bit_cast<std::uint64_t>(predicted))}),
       {predicted},
       -9},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto cache = NewCache();
    cache->SetDeltaOnEdge(edges[0], test.values);
    MekDoubleCompactor::ClearRecordedCalls();
    const auto bytes = Written(*cache);
    EXPECT_EQ(bytes, Concat({Bytes(std::uint16_t{1}), Bytes(std::int32_t{1}), Bytes(tag),
                             Bytes(static_cast<std::uint32_t>(test.values.Size())), test.valueBytes}));
    const auto written = MekDoubleCompactor::GetRecordedCalls();
    // Cleared between writing and reading, so that the calls of each direction can be compared
    // apart; written is already a copy.
    MekDoubleCompactor::ClearRecordedCalls();
    bool failed = true;
    const auto back = ReadBack(bytes, &failed);
    EXPECT_FALSE(failed);
    // Holds for the empty list too: an edge with no values is still written and comes back as an
    // entry, not as a missing one.
    ASSERT_NE(back->GetDeltaOnEdge(edges[0]), nullptr);
    EXPECT_EQ(*back->GetDeltaOnEdge(edges[0]), test.values);
    // Reading must use the same references as writing, in the same order, or the coded differences
    // would decode to other values.
    for (const auto& calls : {written, MekDoubleCompactor::GetRecordedCalls()}) {
      ASSERT_EQ(calls.size(), test.references.size());
      for (std::size_t call = 0; call < calls.size(); ++call) {
        EXPECT_EQ(calls[call].reference, test.references[call]) << call;
        EXPECT_EQ(calls[call].mode, 1);
        EXPECT_EQ(calls[call].precision, test.precision);
        EXPECT_EQ(calls[call].last, 0);
      }
    }
  }
}

// A record whose counts the bytes cannot hold, or a repeated tag, reads as far as it can and never allocates for
// what is not there.
TEST(InsideDeltaCache, RefusesCountsTheBytesCannotHold) {
  DeltaSwitches switches(false, false);
  const auto header = [](std::int32_t edges) { return Concat({Bytes(std::uint16_t{1}), Bytes(edges)}); };
  const auto edge = [](std::uint32_t tag, std::uint32_t count) { return Concat({Bytes(tag), Bytes(count)}); };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool fails;
    int edges;
  };
  // Two edges announced with the eight bytes of one enter none, not even the one present. A value
  // count that does not fit leaves its edge out as well. A repeated tag is no failure: it yields
  // one edge holding one value.
  const std::vector<Case> cases = {
      {"negative edge count", header(-1), true, 0},
      {"edge count beyond the bytes", Concat({header(2), edge(7, 0)}), true, 0},
      {"value count 2^31", Concat({header(1), edge(7, 0x80000000u), Bytes(0.5)}), true, 0},
      {"value count beyond the bytes", Concat({header(1), edge(7, 2), Bytes(0.5)}), true, 0},
      {"repeated tag", Concat({header(2), edge(7, 1), Bytes(0.5), edge(7, 1), Bytes(0.75)}), false, 1},
  };
  for (const Case& test : cases) {
    bool failed = false;
    const auto cache = ReadBack(test.bytes, &failed);
    EXPECT_EQ(failed, test.fails) << test.name;
    EXPECT_EQ(cache->EdgeCount(), test.edges) << test.name;
    EXPECT_LE(cache->DeltaCount(), 1) << test.name;
  }
  // Relies on the repeated tag being the last row of cases, so new rows belong before it. The loop
  // only bounds the count from above; here it must be exactly 1.
  MekRIXStream repeated(cases.back().bytes.data(), cases.back().bytes.size());
  auto cache = NewCache();
  cache->UnStream(repeated);
  EXPECT_EQ(cache->DeltaCount(), 1);
}

// Every truncation of a record of two edges reads what it can and leaves the stream failed; none reads a value that
// is not in the bytes.
TEST(InsideDeltaCache, ReadsTruncatedRecordsAsFarAsTheyGo) {
  DeltaSwitches switches(false, false);
  const Edges edges;
  auto cache = NewCache();
  cache->SetDeltaOnEdge(edges[0], MekRawColldouble{0.25, 0.5, 0.75});
  cache->SetDeltaOnEdge(edges[1], MekRawColldouble{0.125});
  const auto bytes = Written(*cache);
  // The full record has 6 + 32 + 16 = 54 bytes, so sizes 0 to 53 are tried and the whole record is
  // left out, as it would not fail.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    bool failed = false;
    const auto back = ReadBack({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, &failed);
    EXPECT_TRUE(failed) << size;
    // Each value takes eight bytes in this coding, so a cache holding more than size / 8 values
    // would have made some up.
    EXPECT_LE(back->DeltaCount() * 8, static_cast<int>(size)) << size;
    // The edge may be absent, but if present it has all three values: a list cut short is not
    // entered in part.
    if (const auto* first = back->GetDeltaOnEdge(edges[0])) {
      EXPECT_THAT(*first, ElementsAre(0.25, 0.5, 0.75));
    }
  }
}

}  // namespace
