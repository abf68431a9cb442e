/*
 * Checks three cache key classes and the bytes two of them stream. Keys of the first two are
 * written to a memory stream, the bytes compared with a hand-built vector, and the stream read
 * back into a key that starts with other values, so a field left unread shows. Tables of near
 * misses on both sides of an allowance then pin down matching. The identifiers with delta lists
 * are tested for equality, order and deep copying. Reports gather in shared state, so tests that
 * count them clear it first.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "platform/math/MekTolerance.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekReports.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tessellation/core/MekTessSettings.h"

namespace {

using ::testing::ElementsAreArray;

// The resolution handed to streaming and matching; lengths in the cases are written as multiples
// of it. It lies where the default angular allowance does too (0.0009 passes, 0.0011 does not), so
// telling the two apart takes calls with 10 * r and r / 10.
constexpr double r = 0.001;

// The braces pick the vector's iterator-range constructor, since pointers do not convert to
// unsigned char. The result is a copy and does not depend on the stream's lifetime.
std::vector<unsigned char> BytesOf(const MekRIXStream& stream) {
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

std::vector<unsigned char> Concatenate(std::vector<unsigned char> head, const void* tail, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(tail);
  head.insert(head.end(), bytes, bytes + size);
  return head;
}

// The argument's type sets the width: a double adds 8 bytes, a float 4, a std::uint16_t 2, in the
// machine's own byte order. Cast or brace the value to the type the stream writes, since a plain
// int literal would add the size of an int.
template <class Value>
std::vector<unsigned char> Append(std::vector<unsigned char> head, Value value) {
  return Concatenate(std::move(head), &value, sizeof value);
}

MekRIXUVParam RoundTrip(const MekRIXUVParam& key, std::vector<unsigned char>* bytes = nullptr) {
  MekRIXStream out;
  key.Stream(out, r);
  // Assignment replaces what the caller's vector held, so one vector can serve several round
  // trips.
  if (bytes) *bytes = BytesOf(out);
  MekRIXStream in(out.GetData(), out.GetLength());
  // Sag, level, mode and format all differ from the values the callers expect back, so a field
  // that UnStream skipped cannot pass by luck.
  MekRIXUVParam read(3.0, 4, 1, 2);
  // A sag in the header is a count of resolutions, so reading needs the same r as writing.
  read.UnStream(in, r, MekRIXUVStreamVersion(1));
  EXPECT_FALSE(in.HasFailed());
  // Nothing may be left over: a reader that stops early would misplace whatever follows the key in
  // a longer stream.
  EXPECT_EQ(in.GetBytesLeft(), 0u);
  return read;
}

TEST(UVParam, WritesTheSagInItsHeaderWithinOneToMaxResolutions) {
  struct Case {
    double sag;
    std::vector<unsigned char> header;
    double readBack;
  };
  const double epsilon = MekGetDefaultTolerance().GetRelativeEpsilon();
  // In the three-byte rows the first two bytes, low byte first, equal 2n + 1, and the sag reads
  // back as (n + 1) * r. For 2.3 * r, n is 1: the bytes are 03 00 and the fraction is lost, giving
  // 2 * r. The range ends at 32767 * r; 32768 * r already goes out as a float.
  const Case cases[] = {
      {2.3 * r, {0x03, 0x00, 0x37}, 2 * r},
      {r, {0x01, 0x00, 0x37}, r},                                        // the lower bound itself
      {r * (1 - 0.5 * epsilon), {0x01, 0x00, 0x37}, r},                  // just below it, within the allowance
      {32767 * r, {0xFD, 0xFF, 0x37}, 32767 * r},                        // n = 32766
      {32767 * r * (1 + 0.5 * epsilon), {0xFD, 0xFF, 0x37}, 32767 * r},  // just above it, within the allowance
      {0.5 * r, {0x6E}, static_cast<float>(0.5 * r)},                    // below: a float
      {40000 * r, {0x6E}, static_cast<float>(40000 * r)},                // above
      {32768 * r, {0x6E}, static_cast<float>(32768 * r)},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes;
    const MekRIXUVParam read = RoundTrip(MekRIXUVParam(c.sag, 7, 2, 1), &bytes);
    std::vector<unsigned char> expected = c.header;
    // A one-byte header means that the sag follows as a float, five bytes in all.
    if (c.header.size() == 1) expected = Append(expected, static_cast<float>(c.sag));
    EXPECT_THAT(bytes, ElementsAreArray(expected)) << c.sag / r;
    EXPECT_DOUBLE_EQ(read.GetMaxDeviation(), c.readBack) << c.sag / r;
    EXPECT_EQ(read.GetMaxRefinementLevel(), 7);
    EXPECT_EQ(read.GetRefinementMode(), 2);
    EXPECT_EQ(read.GetFormat(), 1);
    EXPECT_EQ(read.GetMaxAngle(), 0.0);
    EXPECT_EQ(read.GetMaxStep(), 0.0);
  }
}

TEST(UVParam, WritesAngleAndStepForTheClassicFormatOnly) {
  std::vector<unsigned char> bytes;
  const MekRIXUVParam read = RoundTrip(MekRIXUVParam(2.3 * r, 0.5, 10.0, 0, 0), &bytes);
  // Three header bytes and two doubles make 19 bytes. Angle and step travel whole and come back
  // exactly, while the sag is still cut to 2 * r.
  EXPECT_THAT(bytes, ElementsAreArray(Append(Append(std::vector<unsigned char>{0x03, 0x00, 0x00}, 0.5), 10.0)));
  EXPECT_EQ(read.GetFormat(), 0);
  EXPECT_EQ(read.GetMaxAngle(), 0.5);
  EXPECT_EQ(read.GetMaxStep(), 10.0);
  EXPECT_DOUBLE_EQ(read.GetMaxDeviation(), 2 * r);

  // Format 3 is the largest that fits; its refinement bytes travel, angle and step do not.
  RoundTrip(MekRIXUVParam(2.3 * r, 1, 3, 3), &bytes);
  EXPECT_THAT(bytes, ElementsAreArray({0x03, 0x00, 0x79}));
}

TEST(UVParam, ReportsEachFieldItsHeaderCannotHoldAndWritesOn) {
  MekClearReports();
  MekRIXStream out;
  // Level 8 and mode 4 are each one more than the largest values written above, 7 and 3. The sag
  // lies below one resolution, so the short header with a float is used.
  MekRIXUVParam(0.5 * r, 8, 4, 1).Stream(out, r);
  // The nullPointers counter is where these two reports are counted, despite its name.
  EXPECT_EQ(MekGetReports().nullPointers, 2) << "the refinement level and mode";
  EXPECT_EQ(out.GetLength(), 1u + sizeof(float)) << "the header byte and the sag";
  MekClearReports();
}

TEST(UVParam, ReportsAConstructorOfTheWrongFormatAndBuildsAllTheSame) {
  MekClearReports();
  // The number of arguments selects the constructor, not the format: four arguments expect a
  // format other than 0, five expect 0. A mismatch is reported, yet the values are kept as given.
  const MekRIXUVParam compressed(0.1, 7, 2, 0);
  EXPECT_EQ(MekGetReports().checkFailures, 1);
  EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:_Format != 0");
  EXPECT_EQ(compressed.GetMaxRefinementLevel(), 7);
  EXPECT_EQ(compressed.GetFormat(), 0);

  // Without this clear the count would include the first constructor's report, and firstText could
  // still show its text.
  MekClearReports();
  const MekRIXUVParam classic(0.1, 0.5, 10.0, 1, 99);
  EXPECT_EQ(MekGetReports().checkFailures, 1);
  EXPECT_STREQ(MekGetReports().firstText, "ExpressionCheck:_Format == 0");
  EXPECT_EQ(classic.GetMaxStep(), 10.0);
  EXPECT_EQ(classic.GetFormat(), 1);

  MekClearReports();
  const MekRIXUVParam good(0.1, 7, 2, 1), goodClassic(0.1, 0.5, 10.0, 0, 0);
  EXPECT_EQ(MekGetReports().Count(), 0);
}

TEST(UVParam, MatchesByTheValuesOfItsFormat) {
  const MekRIXUVParam compressed(0.01, 7, 2, 1);
  const MekRIXUVParam classic(0.01, 0.5, 10.0, 0, 0);
  struct Case {
    const char* what;
    MekRIXUVParam a, b;
    unsigned char matching;
  };
  // Near misses use 0.9 and 1.1 times the allowance instead of exactly r, where binary rounding
  // would decide the result.
  const Case cases[] = {
      {"compressed, sag within r", compressed, MekRIXUVParam(0.01 + 0.9 * r, 7, 2, 1), 1},
      {"compressed, sag beyond r", compressed, MekRIXUVParam(0.01 + 1.1 * r, 7, 2, 1), 0},
      {"compressed, level", compressed, MekRIXUVParam(0.01, 6, 2, 1), 0},
      {"compressed, mode", compressed, MekRIXUVParam(0.01, 7, 1, 1), 0},
      {"compressed, format", compressed, MekRIXUVParam(0.01, 7, 2, 2), 0},
      {"classic, all within", classic, MekRIXUVParam(0.01 + 0.9 * r, 0.5009, 10.0009, 0, 0), 1},
      {"classic, angle beyond", classic, MekRIXUVParam(0.01, 0.5011, 10.0, 0, 0), 0},
      {"classic, step beyond", classic, MekRIXUVParam(0.01, 0.5, 10.0011, 0, 0), 0},
      {"classic against compressed", classic, MekRIXUVParam(0.01, 7, 2, 1), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.IsMatching(c.b, r), c.matching) << c.what;
  // The angle of a classic key has the default tolerance's angular allowance, whatever the resolution.
  EXPECT_EQ(classic.IsMatching(MekRIXUVParam(0.01 + 5 * r, 0.5, 10.0 + 5 * r, 0, 0), 10 * r), 1);
  // The angles differ by 0.005, inside the 0.01 passed as resolution but outside the angular
  // allowance, so there is no match.
  EXPECT_EQ(classic.IsMatching(MekRIXUVParam(0.01, 0.5 + 5 * r, 10.0, 0, 0), 10 * r), 0);
  // Here the difference of 0.0009 is nine times the resolution passed, and the keys match all the
  // same.
  EXPECT_EQ(classic.IsMatching(MekRIXUVParam(0.01, 0.5009, 10.0, 0, 0), r / 10), 1);
  // Compressed keys compare neither angle nor step: a hand-made key with them still matches.
  EXPECT_EQ(compressed.IsMatching(MekRIXUVParam(0.01, 0.9, 3.0, 1, 0), r), 0);  // refinement bytes 0
  // The five-argument key with format 1 just above leaves a report behind; clearing it keeps it
  // out of later counts.
  MekClearReports();
}

TEST(TessellateParamCache, WritesFourDoublesTwoCountsAndTheRegularisation) {
  // The last argument, 9, is the adaptive quality option, which is not streamed. It differs from
  // the 0 expected after reading, so a value carried over would show.
  const MekTessellateParamCache key(0.2, 0.1, 0.5, 30.0, 3, 4, 5, 9);
  MekRIXStream out;
  key.Stream(out, r);
  // Four doubles (32), two 16-bit counts (4) and one byte for the regularisation (1).
  ASSERT_EQ(out.GetLength(), 37u);
  std::vector<unsigned char> expected;
  for (const double value : {0.2, 0.1, 0.5, 30.0}) expected = Append(expected, value);
  // The counts precede the regularisation in the stream, although the constructor takes the
  // regularisation first.
  expected = Append(expected, std::uint16_t{4});
  expected = Append(expected, std::uint16_t{5});
  expected.push_back(3);
  EXPECT_THAT(BytesOf(out), ElementsAreArray(expected));

  MekRIXStream in(out.GetData(), out.GetLength());
  MekTessellateParamCache read(1, 1, 1, 1, 1, 1, 1, 1);
  read.UnStream(in, r, MekRIXUVStreamVersion(0));
  EXPECT_EQ(in.GetBytesLeft(), 0u);
  EXPECT_EQ(read.GetMaxDeviation(), 0.2);
  EXPECT_EQ(read.GetMaxDeviation1D(), 0.1);
  EXPECT_EQ(read.GetMaxAngle(), 0.5);
  EXPECT_EQ(read.GetMaxStep(), 30.0);
  EXPECT_EQ(read.GetNbIsoparU(), 4);
  EXPECT_EQ(read.GetNbIsoparV(), 5);
  EXPECT_EQ(read.GetRegularizeOption(), 3);
  EXPECT_EQ(read.GetAdaptiveQualityOption(), 0);

  // A short record leaves the stream failed and the key zeroed past what it held.
  MekRIXStream shortIn(out.GetData(), 20);
  // Twenty bytes hold two whole doubles and half of the third, so the 1-D sag survives and the
  // angle does not. The key still has 0.5 and 4 from the full read, so the zeros below prove that
  // reading cleared them.
  read.UnStream(shortIn, r, MekRIXUVStreamVersion(0));
  EXPECT_TRUE(shortIn.HasFailed());
  EXPECT_EQ(read.GetMaxDeviation1D(), 0.1);
  EXPECT_EQ(read.GetMaxAngle(), 0.0);
  EXPECT_EQ(read.GetNbIsoparU(), 0);
}

TEST(TessellateParamCache, MatchesLengthsWithinTheResolutionAndOptionsExactly) {
  const MekTessellateParamCache key(0.2, 0.1, 0.5, 30.0, 3, 4, 5, 1);
  struct Case {
    const char* what;
    MekTessellateParamCache other;
    unsigned char matching;
  };
  const Case cases[] = {
      {"identical", MekTessellateParamCache(key), 1},
      {"sag within", {0.2 + 0.9 * r, 0.1, 0.5, 30.0, 3, 4, 5, 1}, 1},
      {"sag beyond", {0.2 + 1.1 * r, 0.1, 0.5, 30.0, 3, 4, 5, 1}, 0},
      {"1-D sag within", {0.2, 0.1 - 0.9 * r, 0.5, 30.0, 3, 4, 5, 1}, 1},
      {"1-D sag beyond", {0.2, 0.1 - 1.1 * r, 0.5, 30.0, 3, 4, 5, 1}, 0},
      {"angle within", {0.2, 0.1, 0.5009, 30.0, 3, 4, 5, 1}, 1},
      {"angle beyond", {0.2, 0.1, 0.5011, 30.0, 3, 4, 5, 1}, 0},
      {"step within", {0.2, 0.1, 0.5, 30.0009, 3, 4, 5, 1}, 1},
      {"step beyond", {0.2, 0.1, 0.5, 30.0011, 3, 4, 5, 1}, 0},
      {"regularisation", {0.2, 0.1, 0.5, 30.0, 2, 4, 5, 1}, 0},
      {"U count", {0.2, 0.1, 0.5, 30.0, 3, 3, 5, 1}, 0},
      {"V count", {0.2, 0.1, 0.5, 30.0, 3, 4, 6, 1}, 0},
      {"adaptive quality alone", {0.2, 0.1, 0.5, 30.0, 3, 4, 5, 0}, 0},
      {"adaptive quality and a close sag", {0.2 + 0.5 * r, 0.1, 0.5, 30.0, 3, 4, 5, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key.IsMatching(c.other, r), c.matching) << c.what;
    // Swapping the two keys must not change the answer.
    EXPECT_EQ(c.other.IsMatching(key, r), c.matching) << c.what;
  }
  // The angle has an allowance of its own, the default tolerance's angular one, whatever the resolution.
  constexpr double coarse = 10 * r;
  EXPECT_EQ(key.IsMatching({0.2 + 5 * r, 0.1, 0.5, 30.0 + 5 * r, 3, 4, 5, 1}, coarse), 1);
  EXPECT_EQ(key.IsMatching({0.2, 0.1, 0.5 + 5 * r, 30.0, 3, 4, 5, 1}, coarse), 0);
  EXPECT_EQ(key.IsMatching({0.2, 0.1, 0.5009, 30.0, 3, 4, 5, 1}, r / 10), 1);
  EXPECT_EQ(key.IsMatching(key, 0.0), 1);
  // Exactly equal keys match even with no allowance at all.
  EXPECT_EQ(key.IsMatching(MekTessellateParamCache(key), -1.0), 1);
}

TEST(TessellateParamCache, TakesItsValuesFromSettings) {
  MekTessSettings settings(0.5, 20.0, 0.3, 0, 4, 6);
  settings.SetSag1D(0.25);
  settings.SetTessRegularize(2);
  settings.SetTessAdaptiveQuality(1);
  // Built while the isoparametric flag is off: the settings already carry the counts 4 and 6, but
  // the key takes 0 for both.
  const MekTessellateParamCache withoutIsoLines(settings);
  EXPECT_EQ(withoutIsoLines.GetMaxDeviation(), settings.GetSag());
  EXPECT_EQ(withoutIsoLines.GetMaxDeviation1D(), settings.GetSag1D());
  EXPECT_EQ(withoutIsoLines.GetMaxAngle(), settings.GetMaxAngle());
  EXPECT_EQ(withoutIsoLines.GetMaxStep(), settings.GetStep());
  EXPECT_EQ(withoutIsoLines.GetRegularizeOption(), 2);
  EXPECT_EQ(withoutIsoLines.GetAdaptiveQualityOption(), 1);
  EXPECT_EQ(withoutIsoLines.GetNbIsoparU() + withoutIsoLines.GetNbIsoparV(), 0);
  settings.SetCalIsopare(1);
  const MekTessellateParamCache withIsoLines(settings);
  EXPECT_EQ(withIsoLines.GetNbIsoparU(), 4);
  EXPECT_EQ(withIsoLines.GetNbIsoparV(), 6);
}

// The tests do not delete these lists; each goes to the constructor of a single identifier. Keep
// it so, and do not hand one list to two identifiers. An empty list, List({}), is not the same as
// nullptr in comparisons.
MekRawColldouble* List(std::initializer_list<double> values) { return new MekRawColldouble(values); }

TEST(DeltaParams, MatchAnyOrientationAgainstZeroAndCompareTheirLists) {
  int object = 0, other = 0;
  struct Case {
    const char* what;
    const void* pointerB;
    int orientationA, orientationB;
    MekRawColldouble *listA, *listB;
    int equal;
  };
  // Orientation 0 equals both 1 and -1, which do not equal each other, so this equality is not
  // transitive: do not group identifiers by it as if it were.
  const Case cases[] = {
      {"0 and 1", &object, 0, 1, List({0.25, 0.5}), List({0.25, 0.5}), 1},
      {"-1 and 0", &object, -1, 0, List({0.25}), List({0.25}), 1},
      {"1 and -1", &object, 1, -1, List({0.25, 0.5}), List({0.25, 0.5}), 0},
      {"other pointer", &other, 1, 1, nullptr, nullptr, 0},
      {"no lists", &object, 1, 1, nullptr, nullptr, 1},
      {"a list on one side", &object, 1, 1, List({}), nullptr, 0},
      {"different lists", &object, 1, 1, List({0.25}), List({0.5}), 0},
      {"longer list", &object, 1, 1, List({0.25}), List({0.25, 0.5}), 0},
  };
  for (const Case& c : cases) {
    const MekTessellateIDDeltaParams a(&object, c.orientationA, c.listA);
    const MekTessellateIDDeltaParams b(c.pointerB, c.orientationB, c.listB);
    EXPECT_EQ(a == b, c.equal) << c.what;
    EXPECT_EQ(b == a, c.equal) << c.what;
    EXPECT_EQ(a != b, !c.equal) << c.what;
    // The settings comparison follows the pointer alone: it holds for orientations 1 and -1 and
    // for different lists.
    EXPECT_EQ(a.AreSettingsEqual(b), c.pointerB == &object) << c.what;
  }
}

TEST(DeltaParams, OrderByOrientationPointerThenList) {
  // Elements of one array have a defined address order, which separate variables would not give.
  int objects[2] = {};
  // The pointers run against the orientations: minus has the higher address and still comes first,
  // so orientation outranks the pointer.
  const MekTessellateIDDeltaParams minus(&objects[1], -1, nullptr), plus(&objects[0], 1, nullptr);
  EXPECT_EQ(minus < plus, 1);
  EXPECT_EQ(plus < minus, 0);
  // The lists run against the pointers: a null list sorts before a present one, so comparing lists
  // first would put second ahead.
  const MekTessellateIDDeltaParams first(&objects[0], 0, List({0.9})), second(&objects[1], 1, nullptr);
  EXPECT_EQ(first < second, 1);
  EXPECT_EQ(second < first, 0);
  const MekTessellateIDDeltaParams none(&objects[0], 1, nullptr), some(&objects[0], 1, List({})),
      small(&objects[0], 1, List({0.1})), large(&objects[0], 1, List({0.2}));
  // An identifier must not be less than itself, as a strict ordering requires; with pointer and
  // orientation equal, null comes before empty, and 0.1 before 0.2.
  EXPECT_EQ(none < none, 0);
  EXPECT_EQ(none < some, 1);
  EXPECT_EQ(some < none, 0);
  EXPECT_EQ(small < large, 1);
  EXPECT_EQ(large < small, 0);
  EXPECT_EQ(small < small, 0);
}

TEST(DeltaParams, CopyTheirListsDeeply) {
  int object = 0;
  auto source = std::make_unique<MekTessellateIDDeltaParams>(&object, 1, List({0.25, 0.75}));
  EXPECT_TRUE(source->HasDelta());
  MekTessellateIDDeltaParams copy(*source);
  // Pointer, orientation and list all differ from the source's, so the checks below show that
  // assignment replaced each one.
  MekTessellateIDDeltaParams assigned(nullptr, -1, List({0.5}));
  // Assigning through the base reference must still reach the derived class's list; a plain base
  // assignment would leave {0.5} in place.
  static_cast<MekRIXTessellateID&>(assigned) = *source;
  // Self-assignment must not free the list before copying from it.
  assigned = assigned;
  // The source goes before the copies are examined, so a list shared with it would no longer be
  // valid.
  source.reset();
  for (const MekTessellateIDDeltaParams* id : {&copy, &assigned}) {
    ASSERT_NE(id->GetDeltas(), nullptr);
    EXPECT_EQ(*id->GetDeltas(), MekRawColldouble({0.25, 0.75}));
    EXPECT_EQ(id->GetOrientation(), 1);
    EXPECT_EQ(id->GetCachePtr(), &object);
  }
  // An empty list counts as no delta, just like nullptr, although the comparisons tell the two
  // apart.
  EXPECT_FALSE(MekTessellateIDDeltaParams(&object, 1, List({})).HasDelta());
  EXPECT_FALSE(MekTessellateIDDeltaParams(&object, 1, nullptr).HasDelta());
  // An identifier of another class is never equal, nor assigned.
  const MekTessellatePolyID polygon(7, 1);
  const MekRIXTessellateID& asId = copy;
  EXPECT_EQ(asId == static_cast<const MekRIXTessellateID&>(polygon), 0);
  // Identifiers of different classes are neither equal nor less here, so a 0 from operator< does
  // not imply the reverse order.
  EXPECT_EQ(asId < static_cast<const MekRIXTessellateID&>(polygon), 0);
  static_cast<MekRIXTessellateID&>(copy) = polygon;
  // The pointer set at construction is still there, so the assignment from the polygon identifier
  // left it alone.
  EXPECT_EQ(copy.GetCachePtr(), &object);
}

}  // namespace
