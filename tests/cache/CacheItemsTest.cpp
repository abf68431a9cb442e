/*
 * Tests two lists of cached tessellation items, a classic one and a UV one, and the byte record an
 * item writes and reads. Items are added under a key, a configuration and a resolution, and found
 * again by the same three values to be read, marked, counted or removed. Marking an item
 * persistent lets its list write it, and writing clears the mark. A written list puts a 0 before
 * each record and a 1 at its end; some tests build these bytes by hand. Reading takes the stream
 * version used for writing and the cell type of the cached data.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/cache/MekRIXUVCacheItemList.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateCacheItemList.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tests/support/CacheItems.h"

namespace {

using ::testing::ElementsAreArray;

// Resolution used when keys are compared or streamed: sags 0.1 and 0.1005 meet as one key, 0.1 and
// 0.2 stay apart.
constexpr double r = 0.001;
constexpr unsigned kEdge = MekEdgeType;
constexpr unsigned kFace = MekFaceType;
const MekRIXUVStreamVersion kVersion0(0);
// A UV record is one byte longer under version 1 than under version 0, so it must be read with the
// version it was written with.
const MekRIXUVStreamVersion kVersion1(1);

// In calls such as At(5000).Get() the reference is a temporary, so the raw pointer is good until
// the end of that full expression. Lookups with a second At(5000) still match, because levels are
// compared and not pointers.
MekRef<MekSoftwareConfiguration> At(MekRIXLevel level) { return MekMakeRef<MekSoftwareConfiguration>(level); }

std::vector<unsigned char> Concat(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The record of one classic item holding the cache, written alone.
std::vector<unsigned char> ClassicRecord(double sag, MekTessDataCache* cache, unsigned char delta = 0) {
  MekTessellateCacheItemList list;
  // With a null configuration the item gets the running level, so the record's level bytes depend
  // on it; the layout test below expects 7000.
  list.AddOrOverwrite(ClassicKey(sag), nullptr, r, cache, nullptr, delta, 1);
  ModelStream out;
  // Written directly, the item needs no persistent flag and gets no list Booleans around it.
  // GetHead gives a const pointer while Stream clears the item's flag, hence the cast.
  const_cast<MekTessellateCacheItem*>(list.GetHead())->Stream(out._Stream, kVersion0);
  return BytesOf(out._Stream);
}

TEST(CacheItemLists, StreamEachStreamableItemOnceBetweenTheirBooleans) {
  const auto face = SmallFaceCache();
  MekTessellateCacheItemList list;
  for (const double sag : {0.1, 0.2, 0.3}) list.AddOrOverwrite(ClassicKey(sag), nullptr, r, face.Get(), nullptr, 0, 1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetHead()->GetKey().GetMaxDeviation(), 0.3);  // the newest first
  EXPECT_FALSE(list.HasStreamableItem());
  // Marks the middle item of three, so a list that wrote its head, its tail or everything would
  // fail the byte comparison below.
  EXPECT_EQ(list.SetPersistent(ClassicKey(0.2), nullptr, r, 1, 0), S_OK);
  EXPECT_TRUE(list.HasStreamableItem());

  ModelStream first;
  list.Stream(first._Stream, kVersion0, kFace);
  // The expected record comes from a fresh item that was never marked, so the bytes also show that
  // the persistent flag is not part of a record.
  EXPECT_THAT(BytesOf(first._Stream), ElementsAreArray(Concat({{0}, ClassicRecord(0.2, face.Get()), {1}})));

  // Writing cleared the flag: the second write holds the empty-list Boolean only.
  EXPECT_FALSE(list.HasStreamableItem());
  ModelStream second;
  list.Stream(second._Stream, kVersion0, kFace);
  EXPECT_THAT(BytesOf(second._Stream), ElementsAreArray({1}));
}

TEST(CacheItemLists, ReadBackTheStreamedItemsInTheirOrder) {
  const auto face = SmallFaceCache();
  MekTessellateCacheItemList list;
  for (const double sag : {0.1, 0.2, 0.3}) {
    list.AddOrOverwrite(ClassicKey(sag), nullptr, r, face.Get(), nullptr, 0, 1);
    // Marked one by one, since the list leaves unmarked items out of the stream.
    list.SetPersistent(ClassicKey(sag), nullptr, r, 1, 1);
  }
  ModelStream out;
  list.Stream(out._Stream, kVersion0, kFace);

  ModelStream in(BytesOf(out._Stream));
  MekTessellateCacheItemList read;
  // Items must be appended as they are read. Adding puts the newest first, so a reader that did
  // the same would turn 0.3, 0.2, 0.1 into 0.1, 0.2, 0.3.
  read.UnStream(in._Stream, kVersion0, kFace);
  EXPECT_FALSE(in._Stream.HasFailed());
  EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
  std::vector<double> sags;
  for (const MekTessellateCacheItem* item = read.GetHead(); item; item = MekTessellateCacheItemList::GetNext(*item)) {
    sags.push_back(item->GetKey().GetMaxDeviation());
    EXPECT_EQ(item->GetPersistentFlag(), 0);  // never streamed
    // The count is not taken from the stream either: an item that was read starts with one
    // reference, like one that was added.
    EXPECT_EQ(item->GetReferenceCount(), 1);
  }
  EXPECT_THAT(sags, ElementsAreArray({0.3, 0.2, 0.1}));
  MekTessDataCache* cache = nullptr;
  ASSERT_EQ(read.GetDataCache(ClassicKey(0.2), nullptr, r, nullptr, cache, 1), S_OK);
  // GetDataCache hands the caller a reference of its own. Adopt takes it over without counting
  // again, so it is released at the end of the test.
  const auto held = MekRef<MekTessDataCache>::Adopt(cache);
  const auto* readFace = dynamic_cast<const MekTessFaceDataCache*>(cache);
  ASSERT_NE(readFace, nullptr);
  // Reading made a new cache object, so contents are compared here and not pointers.
  EXPECT_EQ(readFace->_Triangles, face->_Triangles);
}

TEST(CacheItems, PersistenceNeedsAStreamableItem) {
  const auto face = SmallFaceCache();
  MekTessellateCacheItemList list;
  // The pointer and the size are passed by reference: on success the list owns the bytes and
  // resets both variables, so the caller must not free the blob.
  unsigned char* blob = BookedBlob({1, 2, 3});
  std::uint32_t size = 3;
  ASSERT_EQ(list.AddOrOverwrite(nullptr, ClassicKey(0.1), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size, 1),
            S_OK);
  EXPECT_EQ(blob, nullptr);  // taken over
  EXPECT_EQ(size, 0u);
  // A classic item that holds only a blob never streams.
  EXPECT_EQ(list.SetPersistent(ClassicKey(0.1), nullptr, r, 1, 1), S_FALSE);
  EXPECT_EQ(list.Locate(ClassicKey(0.1), nullptr, r, 1)->GetPersistentFlag(), 0);

  // An item of an older code version is not streamable, whatever its stored flag.
  const auto older = At(5000);
  list.AddOrOverwrite(ClassicKey(0.2), older.Get(), r, face.Get(), nullptr, 0, 1);
  MekTessellateCacheItem* item = list.Locate(ClassicKey(0.2), older.Get(), r, 1);
  EXPECT_EQ(item->GetCodeVersion().GetValue(), 2);
  EXPECT_EQ(list.SetPersistent(ClassicKey(0.2), older.Get(), r, 1, 1), S_FALSE);
  // Sets the flag on the item itself, past the check in SetPersistent. GetPersistent still answers
  // 0 below, because it also asks whether the item is streamable.
  item->SetPersistentFlag(1);
  // 7 is neither answer, so a getter that left the variable alone would be noticed.
  unsigned char flag = 7;
  EXPECT_EQ(list.GetPersistent(ClassicKey(0.2), older.Get(), r, flag, 1), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(list.GetPersistent(ClassicKey(0.9), older.Get(), r, flag, 1), S_FALSE);

  // A UV item of compressed meshes streams with its blob.
  MekRIXUVCacheItemList uv;
  blob = BookedBlob({1, 2, 3});
  size = 3;
  uv.AddOrOverwrite(nullptr, CompressedKey(0.1), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size);
  EXPECT_EQ(uv.SetPersistent(CompressedKey(0.1), nullptr, r, 1), S_OK);
  // The variable still holds 0 from the older item, so the 1 checked next must have been written
  // by this call.
  EXPECT_EQ(uv.GetPersistent(CompressedKey(0.1), nullptr, r, flag), S_OK);
  EXPECT_EQ(flag, 1);
}

TEST(CacheItems, ReferencesMoveTheCountAndTheLastReleaseDestroys) {
  const auto face = SmallFaceCache();
  MekTessellateCacheItemList list;
  list.AddOrOverwrite(ClassicKey(0.1), nullptr, r, face.Get(), nullptr, 0, 1);
  // The item starts at one reference; two more make 3, so it takes three releases to destroy it.
  EXPECT_EQ(list.AddRef(ClassicKey(0.1), nullptr, r, 1), S_OK);
  EXPECT_EQ(list.AddRef(ClassicKey(0.1), nullptr, r, 1), S_OK);
  EXPECT_EQ(list.GetHead()->GetReferenceCount(), 3);
  EXPECT_EQ(list.Release(ClassicKey(0.1), nullptr, r, 1), S_OK);
  EXPECT_EQ(list.Release(ClassicKey(0.1), nullptr, r, 1), S_OK);
  // Two releases bring the count from 3 to 1 and the item must still be there; the next one takes
  // it to 0 and unlinks it.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetHead()->GetReferenceCount(), 1);
  EXPECT_EQ(list.Release(ClassicKey(0.1), nullptr, r, 1), S_OK);
  EXPECT_TRUE(list.IsEmpty());
  // Nothing matches: still S_OK.
  EXPECT_EQ(list.AddRef(ClassicKey(0.1), nullptr, r, 1), S_OK);
  // A release too many therefore goes unnoticed by the caller: S_OK does not prove that an item
  // was found.
  EXPECT_EQ(list.Release(ClassicKey(0.1), nullptr, r, 1), S_OK);
  EXPECT_EQ(list.Remove(ClassicKey(0.1), nullptr, r, 1), S_OK);

  // Remove destroys whatever the count.
  list.AddOrOverwrite(ClassicKey(0.1), nullptr, r, face.Get(), nullptr, 0, 1);
  // Raises the count to 2, so that a Remove working like Release would leave the item in the list.
  list.AddRef(ClassicKey(0.1), nullptr, r, 1);
  list.Remove(ClassicKey(0.1), nullptr, r, 1);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(CacheItems, AnOverwriteKeepsTheCountAndDropsTheFlag) {
  const auto face = SmallFaceCache();
  const auto other = SmallFaceCache();
  MekTessellateCacheItemList list;
  list.AddOrOverwrite(ClassicKey(0.1), nullptr, r, face.Get(), nullptr, 0, 1);
  list.AddRef(ClassicKey(0.1), nullptr, r, 1);
  list.SetPersistent(ClassicKey(0.1), nullptr, r, 1, 1);
  // 0.1005 lies within the resolution of 0.1, so this call finds the existing item and replaces
  // its contents instead of adding a second one.
  EXPECT_EQ(list.AddOrOverwrite(ClassicKey(0.1 + r / 2), nullptr, r, other.Get(), nullptr, 0, 1), S_OK);
  ASSERT_EQ(list.Count(), 1);
  // The two references belong to holders of the item, not to its contents, so they outlive the
  // overwrite. The flag spoke for the old contents and has to be set again.
  EXPECT_EQ(list.GetHead()->GetReferenceCount(), 2);
  EXPECT_EQ(list.GetHead()->GetPersistentFlag(), 0);
  EXPECT_EQ(list.GetHead()->PeekDataCache(), other.Get());

  // A new item that cannot be made.
  MekFailAllocation(1);
  EXPECT_EQ(list.AddOrOverwrite(ClassicKey(0.5), nullptr, r, face.Get(), nullptr, 0, 1), E_OUTOFMEMORY);
  MekFailAllocation(0);
  ASSERT_EQ(list.Count(), 1);

  // A compressed overwrite without a blob fails and leaves the item empty, matching nothing.
  unsigned char* blob = nullptr;
  // A size of 4 beside a null blob is the contradiction that makes the call fail.
  std::uint32_t size = 4;
  EXPECT_EQ(list.AddOrOverwrite(nullptr, ClassicKey(0.1), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size, 1),
            E_FAIL);
  // The earlier data cache is gone too: after E_FAIL a caller cannot fall back on what the item
  // held before.
  EXPECT_FALSE(list.GetHead()->HasData());
  // Looked up with the level unchecked, so the miss comes from the missing data and not from a
  // level mismatch.
  EXPECT_FALSE(list.IsAvailable(ClassicKey(0.1), nullptr, r, 0));
}

TEST(CacheItems, MatchTheirKeyTheirLevelAndTheirCodeVersion) {
  const auto face = SmallFaceCache();
  const auto older = At(5000);
  const auto running = At(GetKvdRIXLevel());
  MekTessellateCacheItemList classic;
  classic.AddOrOverwrite(ClassicKey(0.1), older.Get(), r, face.Get(), nullptr, 0, 1);
  MekRIXUVCacheItemList uv;
  uv.AddOrOverwrite(ClassicUVKey(0.1), older.Get(), r, face.Get(), nullptr);

  struct Case {
    const char* what;
    double sag;
    const MekSoftwareConfiguration* configuration;
    // Goes to the classic lookup alone. The UV lookup has no such argument and compares the code
    // version each time, which is why the unchecked rows differ: the item has version 2, the
    // running level asks for 3.
    unsigned char checkLevel;
    bool classic, uv;
  };
  const Case cases[] = {
      {"the level it was made at", 0.1, older.Get(), 1, true, true},
      {"another level, unchecked", 0.1, running.Get(), 0, true, false},
      {"another level, checked", 0.1, running.Get(), 1, false, false},
      {"no configuration is the running level", 0.1, nullptr, 1, false, false},
      {"no configuration, unchecked", 0.1, nullptr, 0, true, false},
      {"a key within the resolution", 0.1 + r / 2, older.Get(), 1, true, true},
      {"another key", 0.2, older.Get(), 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(classic.IsAvailable(ClassicKey(c.sag), c.configuration, r, c.checkLevel), c.classic);
    EXPECT_EQ(uv.IsAvailable(ClassicUVKey(c.sag), c.configuration, r), c.uv);
  }
  // UV items compare their code version: 5000 and 6000 share code level 2.
  EXPECT_TRUE(uv.IsAvailable(ClassicUVKey(0.1), At(6000).Get(), r));
  EXPECT_FALSE(uv.IsAvailable(CompressedKey(0.1), older.Get(), r));  // formats differ
}

TEST(CacheItems, GiveTheirMeshBufferAndDataCache) {
  const auto face = SmallFaceCache();
  MekRIXUVCacheItemList list;
  unsigned char* blob = BookedBlob({9, 8, 7, 6});
  std::uint32_t size = 4;
  const MekRIXUVTessCodeVersion first = MekRIXUVTessCodeVersion::First();
  // The code version is passed in beside the configuration, and the lookup at level 5000 below
  // must accept it for the item to be found.
  list.AddOrOverwrite(nullptr, CompressedKey(0.1), At(5000).Get(), r, first, blob, size);
  list.AddOrOverwrite(ClassicUVKey(0.1), nullptr, r, face.Get(), nullptr);

  // Starts at 1 so that the reset to 0 on a miss can be seen.
  std::uint32_t gotSize = 1;
  const unsigned char* gotBlob = nullptr;
  MekRIXUVTessCodeVersion gotVersion;
  EXPECT_EQ(list.GetMeshBuffer(CompressedKey(0.1), At(5000).Get(), r, gotSize, gotBlob, gotVersion), S_OK);
  EXPECT_EQ(gotSize, 4u);
  EXPECT_EQ(gotBlob[0], 9);
  EXPECT_EQ(gotVersion, first);
  // The item is found but holds a data cache and no blob. A missing item gives the same S_FALSE
  // below, so a caller cannot tell the two cases apart by the status.
  EXPECT_EQ(list.GetMeshBuffer(ClassicUVKey(0.1), nullptr, r, gotSize, gotBlob, gotVersion), S_FALSE);
  EXPECT_EQ(gotSize, 0u);
  EXPECT_EQ(gotBlob, nullptr);
  EXPECT_EQ(list.GetMeshBuffer(ClassicUVKey(0.7), nullptr, r, gotSize, gotBlob, gotVersion), S_FALSE);

  // A marker that is never dereferenced; it shows that a failing call overwrites the pointer with
  // null.
  MekTessDataCache* cache = reinterpret_cast<MekTessDataCache*>(1);
  // Here the two cases do differ: E_FAIL for an item without a data cache, S_FALSE for no item.
  EXPECT_EQ(list.GetDataCache(CompressedKey(0.1), At(5000).Get(), r, nullptr, cache), E_FAIL);
  EXPECT_EQ(cache, nullptr);
  EXPECT_EQ(list.GetDataCache(ClassicUVKey(0.7), nullptr, r, nullptr, cache), S_FALSE);
  ASSERT_EQ(list.GetDataCache(ClassicUVKey(0.1), nullptr, r, nullptr, cache), S_OK);
  // The very object that was stored, not a copy, so changes made through it would reach the cached
  // item.
  EXPECT_EQ(cache, face.Get());
  cache->Release();  // the caller's reference
}

TEST(CacheItems, AMeshBufferOfOnlyASizeOrOnlyABlobIsAFailure) {
  struct Case {
    std::uint32_t size;
    bool blob;
    MekStatus expected;
  };
  for (const Case& c : {Case{4, true, S_OK}, Case{0, false, S_FALSE}, Case{4, false, E_FAIL}, Case{0, true, E_FAIL}}) {
    MekRIXUVCacheItem item;
    // Sets size and pointer independently, to reach pairs that adding through a list does not
    // leave behind. The status rests on whether each of the two is zero or null.
    item.SetMeshBufferForTests(c.size, c.blob ? BookedBlob({1}) : nullptr);
    std::uint32_t size = 0;
    const unsigned char* blob = nullptr;
    MekRIXUVTessCodeVersion version;
    EXPECT_EQ(item.GetMeshBuffer(size, blob, version), c.expected) << c.size << " " << c.blob;
  }
}

TEST(CacheItems, AnOlderUVItemReadsBackEmptyAndStaysInItsList) {
  MekRIXUVCacheItemList list;
  unsigned char* blob = BookedBlob({1, 2, 3});
  std::uint32_t size = 3;
  list.AddOrOverwrite(nullptr, CompressedKey(0.1), nullptr, r, MekRIXUVTessCodeVersion::First(), blob, size);
  // Its code version is not the latest: it would not stream through the list, so write the item itself.
  ModelStream out;
  // Writes by hand the framing that the list would write: 0 announces a record, and the 1 further
  // down ends the list.
  out._Stream.WriteBoolean(false);
  const_cast<MekRIXUVCacheItem*>(list.GetHead())->Stream(out._Stream, kVersion1);
  out._Stream.WriteBoolean(true);

  ModelStream in(BytesOf(out._Stream));
  MekRIXUVCacheItemList read;
  read.UnStream(in._Stream, kVersion1, kFace);
  EXPECT_FALSE(in._Stream.HasFailed());
  // The item is kept without its blob and the stream does not count as failed, so a list's count
  // says nothing about usable meshes.
  ASSERT_EQ(read.Count(), 1);
  EXPECT_FALSE(read.GetHead()->HasData());
  // Asked at the old level and at the running one, so neither code version can bring the emptied
  // item back.
  EXPECT_FALSE(read.IsAvailable(CompressedKey(0.1), At(5000).Get(), r));
  EXPECT_FALSE(read.IsAvailable(CompressedKey(0.1), nullptr, r));
}

TEST(CacheItems, ARecordWithoutDataReadsBackAsAnItemWithoutData) {
  ModelStream out;
  ClassicKey(0.1).Stream(out._Stream, r);
  // The level takes two bytes, low byte first: 0x1B58 is 27 * 256 + 88 = 7000.
  const unsigned char level[2] = {0x58, 0x1B};  // 7000
  out._Stream.WriteUChar(level, 2);
  out._Stream.WriteUChar(3);  // code version
  out._Stream.WriteULong(0);  // blob size
  // Says that no data cache follows. The record ends here, since the delta Boolean is written only
  // ahead of a data cache.
  out._Stream.WriteBoolean(false);

  ModelStream in(BytesOf(out._Stream));
  MekTessellateCacheItem item;
  item.UnStream(in._Stream, kVersion0, kFace);
  EXPECT_FALSE(in._Stream.HasFailed());
  EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
  EXPECT_FALSE(item.HasData());
  EXPECT_EQ(item.GetModellerLevel(), 7000);
  EXPECT_EQ(item.GetCodeVersion().GetValue(), 3);
  EXPECT_EQ(item.GetKey().GetMaxDeviation(), 0.1);
}

// The record's layout, field by field: the cell type picks the class of the data cache, the delta Boolean an
// inside-delta cache on a face, and the stream version the width of the code version.
TEST(CacheItems, RecordsTheirFieldsInOrder) {
  const auto face = SmallFaceCache();
  const auto edge = SmallEdgeCache();
  const auto delta = MekMakeRef<MekTessFaceInsideDeltaCache>();
  struct Case {
    const char* what;
    MekTessDataCache* cache;
    unsigned char delta;
    unsigned cellType;
    // Type information objects live until the program ends, so keeping a reference to one is
    // enough.
    const std::type_info& readClass;
  };
  const Case cases[] = {
      {"edge", edge.Get(), 0, kEdge, typeid(MekTessEdgeDataCache)},
      {"face", face.Get(), 0, kFace, typeid(MekTessFaceDataCache)},
      {"inside deltas", delta.Get(), 1, kFace, typeid(MekTessFaceInsideDeltaCache)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> record = ClassicRecord(0.1, c.cache, c.delta);
    ModelStream key;
    ClassicKey(0.1).Stream(key._Stream, r);
    // The offsets below count from the end of the key, whose length is measured here and not
    // assumed.
    const std::size_t k = key._Stream.GetLength();
    // The fields after the key take nine bytes: level 2, code version 1, blob size 4 and two
    // Booleans. A longer record means that the data cache wrote something, and it keeps the
    // indexing below in range.
    ASSERT_GT(record.size(), k + 9);
    EXPECT_EQ(record[k], 0x58);  // 7000, low byte first
    EXPECT_EQ(record[k + 1], 0x1B);
    EXPECT_EQ(record[k + 2], 3);  // one byte of code version
    EXPECT_THAT(std::vector(record.begin() + k + 3, record.begin() + k + 7), ElementsAreArray({0, 0, 0, 0}));
    EXPECT_EQ(record[k + 7], 1);        // a data cache follows
    EXPECT_EQ(record[k + 8], c.delta);  // the delta Boolean
    ModelStream in(record);
    MekTessellateCacheItem item;
    item.UnStream(in._Stream, kVersion0, c.cellType);
    EXPECT_FALSE(in._Stream.HasFailed());
    EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
    ASSERT_NE(item.PeekDataCache(), nullptr);
    // Gives the dynamic class of the object. On a null pointer typeid would throw, hence the
    // assertion just before.
    EXPECT_EQ(typeid(*item.PeekDataCache()), c.readClass);
    EXPECT_EQ(item.GetDelta(), c.delta);
  }

  // Another cell type reads no cache.
  ModelStream in(ClassicRecord(0.1, face.Get()));
  MekTessellateCacheItem item;
  item.UnStream(in._Stream, kVersion0, MekVertexType);
  EXPECT_EQ(item.PeekDataCache(), nullptr);
  // The bytes of the data cache stay unread, so a reader with the wrong cell type is left in the
  // middle of the record.
  EXPECT_GT(in._Stream.GetBytesLeft(), 0u);

  // Under stream version 1 the code version takes two bytes; a UV item has no delta Boolean.
  MekRIXUVCacheItemList list;
  list.AddOrOverwrite(ClassicUVKey(0.1), nullptr, r, face.Get(), nullptr);
  ModelStream v0, v1;
  const_cast<MekRIXUVCacheItem*>(list.GetHead())->Stream(v0._Stream, kVersion0);
  const_cast<MekRIXUVCacheItem*>(list.GetHead())->Stream(v1._Stream, kVersion1);
  EXPECT_EQ(v1._Stream.GetLength(), v0._Stream.GetLength() + 1);
  ModelStream uvKey;
  ClassicUVKey(0.1).Stream(uvKey._Stream, r);
  const std::vector<unsigned char> bytes = BytesOf(v1._Stream);
  const std::size_t k = uvKey._Stream.GetLength();
  EXPECT_THAT(std::vector(bytes.begin() + k + 2, bytes.begin() + k + 4), ElementsAreArray({3, 0}));
  // Offset 8 is level 2 + code version 2 + blob size 4.
  EXPECT_EQ(bytes[k + 8], 1);  // a data cache follows, and its record at once
}

TEST(CacheItems, BlobsTravelWithTheirSize) {
  MekRIXUVCacheItemList list;
  unsigned char* blob = BookedBlob({5, 6, 7});
  std::uint32_t size = 3;
  list.AddOrOverwrite(nullptr, CompressedKey(0.1), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size);
  list.SetPersistent(CompressedKey(0.1), nullptr, r, 1);
  ModelStream out;
  // The edge type serves as well as the face type here: it selects the class of a data cache, and
  // this record has none.
  list.Stream(out._Stream, kVersion1, kEdge);
  const std::vector<unsigned char> bytes = BytesOf(out._Stream);
  // Four bytes of size, the three blob bytes, then the list's closing 1. No data cache Boolean
  // stands between them; it appears in the records whose blob size is 0.
  EXPECT_THAT(std::vector(bytes.end() - 8, bytes.end()), ElementsAreArray({3, 0, 0, 0, 5, 6, 7, 1}));

  ModelStream in(bytes);
  MekRIXUVCacheItemList read;
  read.UnStream(in._Stream, kVersion1, kEdge);
  std::uint32_t gotSize = 0;
  const unsigned char* gotBlob = nullptr;
  MekRIXUVTessCodeVersion version;
  ASSERT_EQ(read.GetMeshBuffer(CompressedKey(0.1), nullptr, r, gotSize, gotBlob, version), S_OK);
  EXPECT_THAT(std::vector(gotBlob, gotBlob + gotSize), ElementsAreArray({5, 6, 7}));
  EXPECT_EQ(version, MekRIXUVTessCodeVersion::Latest());
}

TEST(CacheItems, AStreamWithoutContainerIsReportedAndCarriesNothing) {
  const auto face = SmallFaceCache();
  MekTessellateCacheItemList list;
  list.AddOrOverwrite(ClassicKey(0.1), nullptr, r, face.Get(), nullptr, 0, 1);
  list.SetPersistent(ClassicKey(0.1), nullptr, r, 1, 1);
  // Empties the report counters, so that the single null pointer counted below belongs to this
  // write.
  MekClearReports();
  MekRIXStream bare;
  const_cast<MekTessellateCacheItem*>(list.GetHead())->Stream(bare, kVersion0);
  EXPECT_EQ(bare.GetLength(), 0u);
  // The write went nowhere, yet the item counts as written and must be marked again before its
  // list would stream it.
  EXPECT_EQ(list.GetHead()->GetPersistentFlag(), 0);  // cleared all the same
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  MekClearReports();
}

}  // namespace
