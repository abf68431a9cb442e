// Cache attribute records cut short or with one byte changed: reading fails, or gives items whose data caches are of
// the family's classes, and no single request of memory exceeds what the record's bytes justify.

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/stream/MekDoubleCompactor.h"
#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/CacheItems.h"

namespace {

constexpr double r = 0.001;
// The fixed-size objects that a record's reading makes whatever its counts: items, data caches, maps.
constexpr std::size_t kLargestFixedObject = 512;

// Members are initialised in the order of declaration, so box stands first: face and edge are
// bound to cells of the body it holds. The attribute that a row's _Make answers stays on one of
// these cells, so the Box has to outlive every use of that pointer.
struct Box {
  SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  MekEdge& edge = *box._Body->GetEdges()[0];
};

// Four points, the corners of a unit square: 12 coordinates are 4 points and 8 UV numbers are 4
// pairs. The triangles, the strip and the fan may therefore use only indexes 0 to 3; a further
// index needs a further point in each array.
MekRef<MekTessFaceDataCache> RichFaceCache() {
  auto cache = SmallFaceCache();
  cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  cache->_DoublePositions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  cache->_Uvs = {0, 0, 1, 0, 0, 1, 1, 1};
  cache->_Triangles = {0, 1, 2, 1, 3, 2};
  const int strip[] = {0, 1, 2, 3};
  cache->_Strips.AddRun(strip);
  const int fan[] = {1, 3, 2};
  cache->_Fans.AddRun(fan);
  return cache;
}

void AddClassic(MekTessellateCacheItemList& items, double sag, MekTessDataCache* cache, unsigned char delta) {
  items.AddOrOverwrite(ClassicKey(sag), nullptr, r, cache, nullptr, delta, 1);
  items.SetPersistent(ClassicKey(sag), nullptr, r, 1, 1);
}

// The list takes the blob over, so the buffer comes from BookedBlob and is not freed here. The
// size has to be the number of bytes booked, 5.
void AddUVBlob(MekRIXUVCacheItemList& items, double sag) {
  unsigned char* blob = BookedBlob({1, 2, 3, 4, 5});
  std::uint32_t size = 5;
  items.AddOrOverwrite(nullptr, CompressedKey(sag), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size);
  items.SetPersistent(CompressedKey(sag), nullptr, r, 1);
}

// Whether each data cache is of a class that the attribute's family and cell take.
bool HoldsOnlyItsClasses(const MekRIXStreamAttribute& attribute) {
  // The caches are gathered first and judged at the end, since the expected class depends on both
  // the family and the cell type. An item that holds only a blob is passed over, and an attribute
  // without data caches answers true.
  std::vector<const MekTessDataCache*> caches;
  bool delta = false;
  if (const auto* uv = dynamic_cast<const MekRIXUVCacheAttribute*>(&attribute)) {
    for (auto* item = uv->GetItemList().GetHead(); item; item = MekRIXUVCacheItemList::GetNext(*item))
      if (item->PeekDataCache()) caches.push_back(item->PeekDataCache());
  } else {
    // A null here stands for the classic family. The reference cast below throws std::bad_cast for
    // an attribute of neither family, so a wrong class cannot pass for an empty list.
    const auto* family = dynamic_cast<const MekRIXDeltaCacheAttribute*>(&attribute);
    delta = family != nullptr;
    const MekTessellateCacheItemList& items =
        family ? family->GetItemList() : dynamic_cast<const MekRIXTessCacheAttribute&>(attribute).GetItemList();
    for (auto* item = items.GetHead(); item; item = MekTessellateCacheItemList::GetNext(*item))
      if (item->PeekDataCache()) {
        if (item->GetDelta() != (delta ? 1 : 0)) return false;
        caches.push_back(item->PeekDataCache());
      }
  }
  // The cell type is reached through a base class template whose argument is the item list type.
  // The classic and delta families share one list type and UV has the other, so the pointer cast
  // picks the instance and a reference cast reads it.
  const bool onEdge =
      dynamic_cast<const MekCellCacheAttribute<MekTessellateCacheItemList>*>(&attribute)
          ? dynamic_cast<const MekCellCacheAttribute<MekTessellateCacheItemList>&>(attribute).GetCellType() ==
                MekEdgeType
          : dynamic_cast<const MekCellCacheAttribute<MekRIXUVCacheItemList>&>(attribute).GetCellType() == MekEdgeType;
  const std::type_info& expected = delta    ? typeid(MekTessFaceInsideDeltaCache)
                                   : onEdge ? typeid(MekTessEdgeDataCache)
                                            : typeid(MekTessFaceDataCache);
  // typeid gives the object's own class, so an object derived from the expected class is refused
  // too, which a dynamic_cast would let through.
  for (const MekTessDataCache* cache : caches)
    if (typeid(*cache) != expected) return false;
  return true;
}

int ItemCount(const MekRIXStreamAttribute& attribute) {
  if (const auto* uv = dynamic_cast<const MekRIXUVCacheAttribute*>(&attribute)) return uv->GetItemList().Count();
  if (const auto* delta = dynamic_cast<const MekRIXDeltaCacheAttribute*>(&attribute))
    return delta->GetItemList().Count();
  return dynamic_cast<const MekRIXTessCacheAttribute&>(attribute).GetItemList().Count();
}

// One row of the suite. _Level goes to the writing stream and to each reading stream, so that both
// sides agree on the level of the record; _Name is also the source of the test's name.
struct RecordRow {
  const char* _Name;
  MekRIXLevel _Level;
  bool _Compactor;  // inside deltas written and read in the compacted form
  // Fills an attribute on the box and answers it; the box holds it.
  std::function<MekRIXStreamAttribute*(Box&)> _Make;
};

void PrintTo(const RecordRow& row, std::ostream* out) { *out << row._Name; }

template <class Family>
Family* Create(MekCell& cell) {
  Family* attribute = nullptr;
  Family::CreateOnCell(cell, attribute);
  return attribute;
}

// The rows hold functions, not attributes: a body is made only inside its test, after SetUp has
// set the switches. Between them the rows cover the three attribute families, on faces and on
// edges, and both forms of the inside deltas.
const RecordRow kRows[] = {
    {"classic face", 7000, false,
     [](Box& box) -> MekRIXStreamAttribute* {
       auto* attribute = Create<MekRIXTessCacheAttribute>(box.face);
       AddClassic(attribute->GetItemList(), 0.1, RichFaceCache().Get(), 0);
       AddClassic(attribute->GetItemList(), 0.2, SmallFaceCache().Get(), 0);
       return attribute;
     }},
    {"classic edge", 7000, false,
     [](Box& box) -> MekRIXStreamAttribute* {
       auto* attribute = Create<MekRIXTessCacheAttribute>(box.edge);
       AddClassic(attribute->GetItemList(), 0.1, SmallEdgeCache().Get(), 0);
       return attribute;
     }},
    {"delta face", 7000, false,
     [](Box& box) -> MekRIXStreamAttribute* {
       auto* attribute = Create<MekRIXDeltaCacheAttribute>(box.face);
       const auto deltas = MekMakeRef<MekTessFaceInsideDeltaCache>();
       MekRawColldouble values;
       for (const double value : {0.25, 0.5, 0.625, 0.75, 0.9}) values.Append(value);
       deltas->SetDeltaOnEdge(*box.box._Body->GetEdges()[0], values);
       deltas->SetDeltaOnEdge(*box.box._Body->GetEdges()[1], values);
       AddClassic(attribute->GetItemList(), 0.1, deltas.Get(), 1);
       return attribute;
     }},
    {"delta face, compacted", 7000, true,
     [](Box& box) -> MekRIXStreamAttribute* {
       auto* attribute = Create<MekRIXDeltaCacheAttribute>(box.face);
       const auto deltas = MekMakeRef<MekTessFaceInsideDeltaCache>();
       MekRawColldouble values;
       for (const double value : {0.25, 0.5, 0.625, 0.75, 0.9}) values.Append(value);
       deltas->SetDeltaOnEdge(*box.box._Body->GetEdges()[0], values);
       deltas->SetDeltaOnEdge(*box.box._Body->GetEdges()[1], values);
       AddClassic(attribute->GetItemList(), 0.1, deltas.Get(), 1);
       return attribute;
     }},
    {"UV face, version 1", 7000, false,
     [](Box& box) -> MekRIXStreamAttribute* {
       auto* attribute = Create<MekRIXUVCacheAttribute>(box.face);
       AddUVBlob(attribute->GetItemList(), 0.1);
       // The blob item has no data cache; this second item gives HoldsOnlyItsClasses a cache to
       // judge in the UV family.
       attribute->GetItemList().AddOrOverwrite(ClassicUVKey(0.1), nullptr, r, RichFaceCache().Get(), nullptr);
       attribute->GetItemList().SetPersistent(ClassicUVKey(0.1), nullptr, r, 1);
       return attribute;
     }},
    {"UV edge, version 0", 1683, false,
     [](Box& box) -> MekRIXStreamAttribute* {
       auto* attribute = Create<MekRIXUVCacheAttribute>(box.edge);
       AddUVBlob(attribute->GetItemList(), 0.1);
       AddUVBlob(attribute->GetItemList(), 40.0);  // a sag as a float
       return attribute;
     }},
};

class DamagedCacheRecords : public testing::TestWithParam<RecordRow> {
 protected:
  void SetUp() override {
    // The switches are static, so their earlier values are kept for TearDown, which GoogleTest
    // also calls when an ASSERT has ended the test early. Both are set before _Make runs, since
    // the record is written and read under them.
    _Switch = std::exchange(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
    _Compactor = std::exchange(MekRIXUVCacheSwitches::UseMekDoubleCompactor, GetParam()._Compactor);
  }
  void TearDown() override {
    MekRIXUVCacheSwitches::TestTessCacheAttribute = _Switch;
    MekRIXUVCacheSwitches::UseMekDoubleCompactor = _Compactor;
  }

  // Reads the bytes into a new attribute of the written one's class, and checks what came back.
  void Read(const MekRIXStreamAttribute& written, const std::vector<unsigned char>& bytes, bool mustFail) {
    MekRIXStreamAttribute* read = MekRIXStreamAttribute::CreateFromIdName(written.GetAttrId()._Name);
    ASSERT_NE(read, nullptr);
    ModelStream in(bytes, GetParam()._Level);
    // The compactor's record of its calls, kept for tests, grows over the whole program: start it again.
    MekDoubleCompactor::ClearRecordedCalls();
    {
      const AllocationWatch watch;
      read->UnStream(in._Stream);
      // The limit is the larger of the record's length and 512: a record of 2000 bytes may ask for
      // 2000 at once, one of 40 bytes for 512. A damaged count used unchecked as a size would go
      // over it. The number of requests is bounded as well, by one for each byte and eight more.
      EXPECT_LE(watch.Largest(), std::max(bytes.size(), kLargestFixedObject));
      EXPECT_LE(watch.Count(), bytes.size() + 8);
    }
    // With mustFail false both outcomes are allowed, since a changed byte may lie in a plain
    // number, where another value reads just as well.
    if (mustFail) {
      EXPECT_TRUE(in._Stream.HasFailed());
    }
    // A failed reading must not hand on part of a list: items read before the failure have to be
    // gone too.
    if (in._Stream.HasFailed()) {
      EXPECT_EQ(ItemCount(*read), 0);
    }
    EXPECT_TRUE(HoldsOnlyItsClasses(*read));
    EXPECT_EQ(read->Release(), 0);
  }

  bool _Switch = false;
  bool _Compactor = false;
};

// A record of n bytes is read 4n + 1 times: whole, cut at n lengths, and with each byte changed in
// three ways. For 100 bytes that is 401 readings, so larger caches in the rows make the test
// slower very quickly.
TEST_P(DamagedCacheRecords, PrefixesFailAndChangedBytesStayInRange) {
  Box box;
  MekRIXStreamAttribute* written = GetParam()._Make(box);
  ModelStream out(GetParam()._Level);
  written->Stream(out._Stream);
  const std::vector<unsigned char> record = BytesOf(out._Stream);
  ASSERT_GT(record.size(), 10u);

  Read(*written, record, false);
  for (std::size_t length = 0; length < record.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "cut at " << length);
    Read(*written, std::vector(record.begin(), record.begin() + length), true);
  }
  for (std::size_t at = 0; at < record.size(); ++at)
    for (const unsigned char change : {0x01, 0x80, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int(change));
      // A fresh copy for each change keeps the damage to one byte. XOR with 01 turns the lowest
      // bit, 80 the highest and FF all eight: a byte 05 becomes 04, 85 and FA.
      std::vector<unsigned char> changed = record;
      changed[at] ^= change;
      Read(*written, changed, false);
    }
}

// GoogleTest accepts no spaces or commas in a test name, so they are dropped: "UV face, version 1"
// becomes UVfaceversion1. Two rows must not come out with the same name.
INSTANTIATE_TEST_SUITE_P(Records, DamagedCacheRecords, testing::ValuesIn(kRows), [](const auto& info) {
  std::string name = info.param._Name;
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
});

// A blob size of FFFFFFFF is refused before anything is booked; one that fits but cannot be booked raises the
// out-of-memory error.
TEST(DamagedCacheRecords, BlobSizesAreCheckedBeforeBooking) {
  ModelStream out;
  CompressedKey(0.1).Stream(out._Stream, r);
  // Low byte first, like the size field below, 58 1B is 1B58 in hexadecimal, the level 7000.
  const unsigned char level[2] = {0x58, 0x1B};
  out._Stream.WriteUChar(level, 2);
  // Stream version 1 holds the code version in two bytes; the version 0 records at the end of the
  // file write it as one.
  out._Stream.WriteUShort(3);
  out._Stream.WriteULong(0xFFFFFFFF);
  out._Stream.WriteUChar(std::vector<unsigned char>(16, 7).data(), 16);
  std::vector<unsigned char> bytes = BytesOf(out._Stream);

  // Makes the next request fail. The later call with 0 switches this off and answers the count
  // still outstanding, so 1 means that the size was refused without a single request.
  MekFailAllocation(1);
  ModelStream in(bytes);
  MekRIXUVCacheItem item;
  item.UnStream(in._Stream, MekRIXUVStreamVersion(1), MekFaceType);
  EXPECT_EQ(MekFailAllocation(0), 1);  // nothing was asked for
  EXPECT_TRUE(in._Stream.HasFailed());
  EXPECT_FALSE(item.HasData());

  // 16 bytes fit: booking them is tried, and its failure reaches the caller.
  const std::size_t sizeAt = bytes.size() - 16 - 4;
  // The size field ends right before the 16 blob bytes and has its low byte first: 10 00 00 00
  // reads as 16.
  bytes[sizeAt] = 16;
  bytes[sizeAt + 1] = bytes[sizeAt + 2] = bytes[sizeAt + 3] = 0;
  ModelStream again(bytes);
  MekFailAllocation(1);
  try {
    item.UnStream(again._Stream, MekRIXUVStreamVersion(1), MekFaceType);
    ADD_FAILURE() << "no out-of-memory error";
  } catch (const MekRIXNoMoreMemoryError& error) {
    // The name and the number are compared as literals, so this test has to follow when the place
    // that raises the error gives others.
    EXPECT_STREQ(error.GetSourceFileName(), "MekRIXUVCacheItem");
    EXPECT_EQ(error.GetSourceLineNumber(), 636);
  }
  MekFailAllocation(0);
  // The same item is read into once more, after a refusal and a thrown error, and still has to
  // take a good record.
  ModelStream third(bytes);
  item.UnStream(third._Stream, MekRIXUVStreamVersion(1), MekFaceType);
  EXPECT_FALSE(third._Stream.HasFailed());
  EXPECT_EQ(item.GetBlobSize(), 16u);
}

// An item that cannot be made while a list is read stops the reading with the out-of-memory error; the items read
// before it stay.
TEST(DamagedCacheRecords, AnItemThatCannotBeMadeRaisesTheOutOfMemoryError) {
  MekRIXUVCacheItemList list;
  AddUVBlob(list, 0.1);
  AddUVBlob(list, 0.2);
  ModelStream out;
  list.Stream(out._Stream, MekRIXUVStreamVersion(1), MekFaceType);
  ModelStream in(BytesOf(out._Stream));
  MekRIXUVCacheItemList read;
  MekFailAllocation(3);  // the first item, its blob, the second item
  EXPECT_THROW(read.UnStream(in._Stream, MekRIXUVStreamVersion(1), MekFaceType), MekRIXNoMoreMemoryError);
  MekFailAllocation(0);
  EXPECT_EQ(read.Count(), 1);
  // The item that stays is the first in the record, and its key is the one added last: the list
  // writes 0.2 ahead of 0.1.
  EXPECT_TRUE(read.IsAvailable(CompressedKey(0.2), nullptr, r));
}

// A list whose last-item Boolean never comes ends with the bytes, empty and failed.
TEST(DamagedCacheRecords, AListThatNeverEndsStopsAtTheEndOfItsBytes) {
  ModelStream out;
  out._Stream.WriteBoolean(false);
  for (int i = 0; i < 50; ++i) {
    CompressedKey(0.1).Stream(out._Stream, r);
    const unsigned char level[2] = {0x58, 0x1B};
    out._Stream.WriteUChar(level, 2);
    out._Stream.WriteUShort(3);
    out._Stream.WriteULong(0);
    out._Stream.WriteBoolean(false);
    out._Stream.WriteBoolean(false);  // not the last
  }
  ModelStream in(BytesOf(out._Stream));
  MekRIXUVCacheItemList list;
  list.UnStream(in._Stream, MekRIXUVStreamVersion(1), MekFaceType);
  EXPECT_TRUE(in._Stream.HasFailed());
  // Bytes that run out empty the list, unlike the out-of-memory error in the test above, which
  // leaves the items read so far.
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace

// The smallest item records, a key followed by an item without data, read back; one byte fewer, and the list makes no
// item at all for bytes that cannot hold one.
TEST(DamagedCacheRecords, AListMakesNoItemForBytesThatCannotHoldOne) {
  // A case brings its own key writer and list reader, so that one loop can put the same bytes
  // after either key and test both list classes.
  struct Case {
    const char* name;
    std::function<void(MekRIXStream&)> writeKey;
    std::function<int(MekRIXStream&)> read;  // the items read
  };
  const Case cases[] = {
      {"classic", [](MekRIXStream& out) { ClassicKey(0.1).Stream(out, r); },
       [](MekRIXStream& in) {
         MekTessellateCacheItemList list;
         list.UnStream(in, MekRIXUVStreamVersion(0), MekFaceType);
         return list.Count();
       }},
      {"UV", [](MekRIXStream& out) { CompressedKey(0.1).Stream(out, r); },
       [](MekRIXStream& in) {
         MekRIXUVCacheItemList list;
         list.UnStream(in, MekRIXUVStreamVersion(0), MekFaceType);
         return list.Count();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelStream out;
    out._Stream.WriteBoolean(false);
    c.writeKey(out._Stream);
    const unsigned char level[2] = {0x58, 0x1B};
    out._Stream.WriteUChar(level, 2);
    out._Stream.WriteUChar(3);  // a one-byte code version
    out._Stream.WriteULong(0);
    out._Stream.WriteBoolean(false);  // no data cache
    out._Stream.WriteBoolean(true);   // the last item
    std::vector<unsigned char> bytes = BytesOf(out._Stream);

    ModelStream whole(bytes);
    EXPECT_EQ(c.read(whole._Stream), 1);
    EXPECT_FALSE(whole._Stream.HasFailed());
    // With no byte left over the record is as short as it can be, so taking one away below cuts
    // into what the list needs.
    EXPECT_EQ(whole._Stream.GetBytesLeft(), 0u);

    // The byte taken is the last-item Boolean. The item before it is complete, yet none may be
    // made: the list has to weigh the bytes left before it asks for memory.
    bytes.pop_back();
    ModelStream cut(bytes);
    MekFailAllocation(1);
    EXPECT_EQ(c.read(cut._Stream), 0);
    EXPECT_EQ(MekFailAllocation(0), 1);  // nothing was asked for
    EXPECT_TRUE(cut._Stream.HasFailed());
  }
}
