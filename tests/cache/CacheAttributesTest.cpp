/*
 * Checks how the three families of cache attributes (delta, classic and UV) behave on the cells of
 * a sample box: which stream levels and switches let them be written or read, what ends up in the
 * record, and who owns what. Most tests follow one path: create an attribute on a cell, add an
 * item marked persistent, stream it to bytes, then read those bytes back, perhaps at another level
 * or under another switch. Writing clears the persistent mark and reading replaces the list, so
 * the order of steps matters. Switches, stream options and report counters are process-wide, so
 * guards restore the first two and tests clear the counters around the calls they measure.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekCacheAttributeIdExt.h"
#include "tessellation/cache/MekRIXDeltaEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXDeltaFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXTessEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXTessFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheZDQUtils.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXUVFaceCacheAttribute.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tests/support/CacheItems.h"

namespace {

using ::testing::ElementsAreArray;

constexpr double r = 0.001;

// Sets a process-wide switch for one test.
template <class Value>
class Switched {
 public:
  // std::exchange stores the new value and hands back the old one in one step. Value is deduced
  // from both arguments, so the switch and the new value must have exactly the same type.
  Switched(Value& value, Value set) : _Value(value), _Earlier(std::exchange(value, set)) {}
  ~Switched() { _Value = _Earlier; }

 private:
  // A reference, so the switch must outlive the guard. Nested guards on one switch unwind in
  // reverse order, each putting back what it found.
  Value& _Value;
  Value _Earlier;
};

// Does the job of Switched for an option that is reached through a getter and a setter, with no
// variable to bind to. The earlier value is read in the initializer, before the constructor body
// overwrites it.
class StreamEmpty {
 public:
  explicit StreamEmpty(bool set) : _Earlier(MekRIXUVCacheZDQUtils::GetOptionStreamEmptyAttr()) {
    MekRIXUVCacheZDQUtils::SetOptionStreamEmptyAttr(set);
  }
  ~StreamEmpty() { MekRIXUVCacheZDQUtils::SetOptionStreamEmptyAttr(_Earlier); }

 private:
  bool _Earlier;
};

// A box whose first face and first edge get attributes.
struct Cells {
  // Must stay the first member: the references below are initialized from it in declaration order,
  // and they dangle once the box is gone.
  SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  MekEdge& edge = *box._Body->GetEdges()[0];
  MekVertex& vertex = *box._Body->GetVertices()[0];
};

// Returns a borrowed pointer: the cell holds the only reference, so callers don't release it and
// must not use it after their Cells ends. A failure is recorded with EXPECT because ASSERT macros
// can't be used in a function that returns a value.
template <class Family>
Family* CreateOn(MekCell& cell) {
  Family* attribute = nullptr;
  EXPECT_EQ(Family::CreateOnCell(cell, attribute), S_OK);
  return attribute;
}

// Fills a UV attribute with one persistent item of the latest code version holding a blob.
void AddPersistentBlob(MekRIXUVCacheAttribute& attribute, double sag = 0.1) {
  unsigned char* blob = BookedBlob({4, 5, 6});
  std::uint32_t size = 3;
  MekRIXUVCacheItemList& items = attribute.GetItemList();
  items.AddOrOverwrite(nullptr, CompressedKey(sag), nullptr, r, MekRIXUVTessCodeVersion::Latest(), blob, size);
  // Adding an item does not mark it for writing; this second call does. It finds the item by its
  // key, so the sag and r must match those used to add it.
  EXPECT_EQ(items.SetPersistent(CompressedKey(sag), nullptr, r, 1), S_OK);
}

// Marks the item persistent as well, so the next write includes it. The delta byte has to suit the
// family that owns the list: callers pass 0 for classic attributes and 1 for delta attributes.
void AddPersistentFace(MekTessellateCacheItemList& items, MekTessDataCache* cache, unsigned char delta) {
  items.AddOrOverwrite(ClassicKey(0.1), nullptr, r, cache, nullptr, delta, 1);
  EXPECT_EQ(items.SetPersistent(ClassicKey(0.1), nullptr, r, 1, 0), S_OK);
}

// Not a pure read: a write that takes place clears the persistent marks, so a test that wants a
// second record must mark its items again first. The result is empty when the attribute writes
// nothing at this level or under the current switches.
std::vector<unsigned char> Streamed(MekRIXStreamAttribute& attribute, MekRIXLevel level) {
  ModelStream out(level);
  attribute.Stream(out._Stream);
  return BytesOf(out._Stream);
}

TEST(CacheAttributes, DeltaRecordsStartAtLevel1710) {
  Cells cells;
  auto* delta = CreateOn<MekRIXDeltaCacheAttribute>(cells.face);
  // Starts at a value that is neither 0 nor 1, so the checks show that the call really sets it.
  unsigned char streamable = 7;
  EXPECT_EQ(delta->IsStreamable(1709, streamable), 0);
  EXPECT_EQ(streamable, 0);
  EXPECT_EQ(delta->IsStreamable(1710, streamable), 1);
  EXPECT_EQ(streamable, 1);
  EXPECT_TRUE(Streamed(*delta, 1709).empty());
  EXPECT_THAT(Streamed(*delta, 1710), ElementsAreArray({1}));  // the empty-list Boolean, with no item persistent

  const auto deltas = MekMakeRef<MekTessFaceInsideDeltaCache>();
  AddPersistentFace(delta->GetItemList(), deltas.Get(), 1);
  EXPECT_EQ(delta->IsPersistent(), 1);
  const std::vector<unsigned char> record = Streamed(*delta, 1710);
  // The write has used up the persistent mark. The item itself is not what this checks, only that
  // it would not be written again.
  EXPECT_EQ(delta->IsPersistent(), 0);

  // Read back below 1710 nothing is read; from 1710 the item comes back as an inside-delta cache.
  for (const MekRIXLevel level : {1709, 1710}) {
    // The order of the levels matters. At 1709 the list still holds the item added above, so a
    // count of 0 shows that UnStream empties it even when it reads no byte. At 1710 the whole
    // record is consumed and one item returns.
    ModelStream in(record, level);
    delta->UnStream(in._Stream);
    EXPECT_EQ(in._Stream.GetBytesLeft(), level < 1710 ? record.size() : 0u);
    ASSERT_EQ(delta->GetItemList().Count(), level < 1710 ? 0 : 1);
  }
  // Looks at the item left by the 1710 pass. The count was asserted in the loop, so the head
  // exists here.
  EXPECT_NE(dynamic_cast<const MekTessFaceInsideDeltaCache*>(delta->GetItemList().GetHead()->PeekDataCache()), nullptr);
}

// Unlike the delta family, whose records start at 1710, this one writes at 1600 as soon as its
// switch is on, and writes nothing even at 7000 when it is off.
TEST(CacheAttributes, ClassicRecordsTravelOnlyUnderTheirSwitch) {
  Cells cells;
  auto* classic = CreateOn<MekRIXTessCacheAttribute>(cells.face);
  const auto face = SmallFaceCache();
  AddPersistentFace(classic->GetItemList(), face.Get(), 0);
  unsigned char streamable = 7;
  std::vector<unsigned char> record;
  {
    const Switched on(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
    EXPECT_EQ(classic->IsStreamable(1600, streamable), 1);
    record = Streamed(*classic, 1600);
    ASSERT_FALSE(record.empty());
    // A leading 0 is the empty-list Boolean set to false: items follow.
    EXPECT_EQ(record.front(), 0);
  }
  const Switched off(MekRIXUVCacheSwitches::TestTessCacheAttribute, false);
  EXPECT_EQ(classic->IsStreamable(7000, streamable), 0);
  EXPECT_EQ(streamable, 0);
  // The write under the switch cleared the mark, so the item is added and marked again. Otherwise
  // the empty result below could simply mean that nothing was persistent.
  AddPersistentFace(classic->GetItemList(), face.Get(), 0);
  EXPECT_TRUE(Streamed(*classic, 7000).empty());
  EXPECT_EQ(classic->IsPersistent(), 1);  // nothing was written

  // Without the switch a record is not read: the attribute comes back empty and the bytes stay.
  ModelStream in(record);
  classic->UnStream(in._Stream);
  EXPECT_TRUE(classic->GetItemList().IsEmpty());
  EXPECT_EQ(in._Stream.GetBytesLeft(), record.size());
  // Nested inside the guard that turned the switch off. At the end of the test this one goes first
  // and restores false, then the outer one restores the value from before the test.
  const Switched on(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
  ModelStream again(record);
  classic->UnStream(again._Stream);
  EXPECT_EQ(classic->GetItemList().Count(), 1);
  EXPECT_EQ(again._Stream.GetBytesLeft(), 0u);
}

// The UV record's version byte, and the width of its items' code versions, by stream level.
TEST(CacheAttributes, UVRecordsCarryTheVersionOfTheirLevel) {
  struct Case {
    MekRIXLevel level;
    int underDevelopment;
    unsigned char version;
    int reports;
  };
  // Without the under-development option, version 1 starts between 1685 and 1686. With the option
  // set, 1683 already gets version 1, while 1690 stays at version 1 either way. Level 1600 is the
  // one case that raises a report.
  const Case cases[] = {
      {1600, 0, 0, 1}, {1680, 0, 0, 0}, {1683, 0, 0, 0}, {1685, 0, 0, 0},
      {1683, 1, 1, 0}, {1686, 0, 1, 0}, {1690, 0, 1, 0}, {1690, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " under development " << c.underDevelopment);
    const Switched option(MekRIXUVCacheDbg::MekRIXUVCacheUseUnderDevUVStreamVersion, c.underDevelopment);
    Cells cells;
    auto* uv = CreateOn<MekRIXUVCacheAttribute>(cells.face);
    unsigned char streamable = 7;
    // At 1600 the answer is no, yet the direct call to Stream below still writes a version 0
    // record and raises one null-pointer report.
    EXPECT_EQ(uv->IsStreamable(c.level, streamable), c.level >= 1680 ? 1 : 0);
    AddPersistentBlob(*uv);
    // Drops whatever the setup reported, so the count after the write belongs to the write alone.
    // The clear after that check does the same for the read.
    MekClearReports();
    const std::vector<unsigned char> record = Streamed(*uv, c.level);
    EXPECT_EQ(MekGetReports().nullPointers, c.reports);
    MekClearReports();
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[0], c.version);
    EXPECT_EQ(record[1], 0);  // the empty-list Boolean
    // The key (3 bytes: a compact sag), the modeller level, then the code version in one byte or two.
    const std::size_t codeVersionAt = 2 + 3 + 2;
    // Offset 7: version byte, empty-list Boolean, three key bytes and two level bytes come first.
    // The byte found there is 3 in both widths, so the total size below is what tells the widths
    // apart.
    EXPECT_EQ(record[codeVersionAt], 3);
    // After the code version come four bytes of blob size, the three blob bytes and the last-item
    // Boolean. That makes 7 + 1 + 8 = 16 bytes for version 0 and 7 + 2 + 8 = 17 for version 1.
    EXPECT_EQ(record.size(), codeVersionAt + (c.version == 0 ? 1 : 2) + 4 + 3 + 1);

    ModelStream in(record, c.level);
    uv->UnStream(in._Stream);
    EXPECT_FALSE(in._Stream.HasFailed());
    EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
    EXPECT_EQ(MekGetReports().nullPointers, c.reports);
    MekClearReports();
    ASSERT_EQ(uv->GetItemList().Count(), 1);
    EXPECT_TRUE(uv->GetItemList().IsAvailable(CompressedKey(0.1), nullptr, r));
    // Items come back unmarked, so a model that is loaded and saved again writes them only if they
    // are marked persistent anew.
    EXPECT_EQ(uv->GetItemList().GetHead()->GetPersistentFlag(), 0);
  }
}

TEST(CacheAttributes, ANewerUVRecordThanItsLevelIsReportedAndReadAllTheSame) {
  Cells cells;
  auto* uv = CreateOn<MekRIXUVCacheAttribute>(cells.face);
  AddPersistentBlob(*uv);
  const std::vector<unsigned char> record = Streamed(*uv, 1690);
  MekClearReports();
  // The record was written at 1690 and so carries version 1, while 1683 writes version 0 in the
  // table above. The mismatch costs one report, but the reader follows the version byte and
  // consumes the whole record.
  ModelStream in(record, 1683);
  uv->UnStream(in._Stream);
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  MekClearReports();
  EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
  EXPECT_TRUE(uv->GetItemList().IsAvailable(CompressedKey(0.1), nullptr, r));
}

TEST(CacheAttributes, TheEmptyAttributeOptionStopsEveryFamily) {
  const Switched classicSwitch(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
  Cells cells;
  auto* delta = CreateOn<MekRIXDeltaCacheAttribute>(cells.face);
  auto* classic = CreateOn<MekRIXTessCacheAttribute>(cells.face);
  auto* uv = CreateOn<MekRIXUVCacheAttribute>(cells.face);
  const auto deltas = MekMakeRef<MekTessFaceInsideDeltaCache>();
  const auto face = SmallFaceCache();
  AddPersistentFace(delta->GetItemList(), deltas.Get(), 1);
  AddPersistentFace(classic->GetItemList(), face.Get(), 0);
  AddPersistentBlob(*uv);
  // Records written without the option, to be read with it.
  ModelStream deltaKeep(7000), classicKeep(7000), uvKeep(7000);
  MekRIXStreamAttribute* families[] = {delta, classic, uv};
  // Same order as families, since the loop below pairs them by index. These writes clear the
  // persistent marks, which is why all three items are added again before the option is set.
  const std::vector<unsigned char> records[] = {Streamed(*delta, 7000), Streamed(*classic, 7000), Streamed(*uv, 7000)};
  AddPersistentFace(delta->GetItemList(), deltas.Get(), 1);
  AddPersistentFace(classic->GetItemList(), face.Get(), 0);
  AddPersistentBlob(*uv);

  // Set only after the records exist; with the option on, the three writes above would have given
  // empty records.
  const StreamEmpty option(true);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Streamed(*families[i], 7000).empty());
    // Still marked, because nothing was written.
    EXPECT_EQ(families[i]->IsPersistent(), 1);
    ModelStream in(records[i]);
    families[i]->UnStream(in._Stream);
    EXPECT_EQ(in._Stream.GetBytesLeft(), records[i].size());
    // UnStream left every byte in the stream but emptied the list, and with the item its mark is
    // gone.
    EXPECT_EQ(families[i]->IsPersistent(), 0);
  }
  EXPECT_TRUE(delta->GetItemList().IsEmpty());
  EXPECT_TRUE(classic->GetItemList().IsEmpty());
  EXPECT_TRUE(uv->GetItemList().IsEmpty());
}

TEST(CacheAttributes, AreFoundAndMadeOnEdgesAndFacesOnly) {
  Cells cells;
  // A non-null dummy that is never dereferenced. It shows that the call sets the pointer to null
  // when it finds nothing, instead of leaving it alone.
  MekRIXUVCacheAttribute* found = reinterpret_cast<MekRIXUVCacheAttribute*>(1);
  // FindOnCell has three outcomes, all met in this test: S_FALSE with null when the family has no
  // attribute on the cell, S_OK for exactly one, and E_FAIL when there are two.
  EXPECT_EQ(MekRIXUVCacheAttribute::FindOnCell(cells.face, found), S_FALSE);
  EXPECT_EQ(found, nullptr);

  MekRIXUVCacheAttribute* made = reinterpret_cast<MekRIXUVCacheAttribute*>(1);
  EXPECT_EQ(MekRIXUVCacheAttribute::CreateOnCell(cells.vertex, made), E_FAIL);
  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(cells.vertex.GetAttributes(MekRIXStreamAttribute::_UAID).empty());

  struct Case {
    MekCell* cell;
    const MekRIXAttrId* uv;
    const MekRIXAttrId* classic;
    const MekRIXAttrId* delta;
    unsigned type;
  };
  const Case cases[] = {
      {&cells.edge, &MekRIXUVEdgeCacheAttribute::_UAID, &MekRIXTessEdgeCacheAttribute::_UAID,
       &MekRIXDeltaEdgeCacheAttribute::_UAID, MekEdgeType},
      {&cells.face, &MekRIXUVFaceCacheAttribute::_UAID, &MekRIXTessFaceCacheAttribute::_UAID,
       &MekRIXDeltaFaceCacheAttribute::_UAID, MekFaceType},
  };
  for (const Case& c : cases) {
    auto* uv = CreateOn<MekRIXUVCacheAttribute>(*c.cell);
    auto* classic = CreateOn<MekRIXTessCacheAttribute>(*c.cell);
    auto* delta = CreateOn<MekRIXDeltaCacheAttribute>(*c.cell);
    // Ids are compared by address, not by name: an attribute reports the static id object of its
    // edge or face class, although it was created through the family class.
    EXPECT_EQ(&uv->GetAttrId(), c.uv);
    EXPECT_EQ(&classic->GetAttrId(), c.classic);
    EXPECT_EQ(&delta->GetAttrId(), c.delta);
    EXPECT_EQ(uv->GetCellType(), c.type);
    EXPECT_EQ(uv->GetReferenceCount(), 1);  // the cell's
    // One of each family: each family finds its own.
    MekRIXTessCacheAttribute* classicFound = nullptr;
    MekRIXDeltaCacheAttribute* deltaFound = nullptr;
    EXPECT_EQ(MekRIXUVCacheAttribute::FindOnCell(*c.cell, found), S_OK);
    EXPECT_EQ(MekRIXTessCacheAttribute::FindOnCell(*c.cell, classicFound), S_OK);
    EXPECT_EQ(MekRIXDeltaCacheAttribute::FindOnCell(*c.cell, deltaFound), S_OK);
    EXPECT_EQ(found, uv);
    EXPECT_EQ(classicFound, classic);
    EXPECT_EQ(deltaFound, delta);
  }
  // Two attributes of one family.
  CreateOn<MekRIXUVCacheAttribute>(cells.face);
  // The face got its first UV attribute in the loop above. CreateOnCell does not look for an
  // existing one, so the second is attached successfully and the lookup is then ambiguous.
  EXPECT_EQ(MekRIXUVCacheAttribute::FindOnCell(cells.face, found), E_FAIL);

  // An attribute that cannot be made.
  MekFailAllocation(1);
  EXPECT_EQ(MekRIXUVCacheAttribute::CreateOnCell(cells.edge, made), E_OUTOFMEMORY);
  // Ends the simulated shortage before the next case, which has to fail with E_FAIL because the
  // face refuses the attribute, not with E_OUTOFMEMORY.
  MekFailAllocation(0);
  EXPECT_EQ(made, nullptr);

  // A cell that refuses attributes attaches nothing.
  cells.box._Body->GetFaces()[1]->SetAcceptsAttributes(false);
  EXPECT_EQ(MekRIXUVCacheAttribute::CreateOnCell(*cells.box._Body->GetFaces()[1], made), E_FAIL);
  EXPECT_EQ(made, nullptr);
}

TEST(CacheAttributes, TopologyChangesEmptyThemAndTheirEndReleasesTheCaches) {
  const auto face = SmallFaceCache();
  // Reads the reference count without changing it: Release returns what is left after undoing the
  // AddRef. A result of 1 is the test's own reference, 2 means a list item holds another.
  const auto count = [&] {
    face->AddRef();
    return face->Release();
  };
  {
    Cells cells;
    auto* classic = CreateOn<MekRIXTessCacheAttribute>(cells.face);
    classic->GetItemList().AddOrOverwrite(ClassicKey(0.1), nullptr, r, face.Get(), nullptr, 0, 1);
    EXPECT_EQ(count(), 2);
    // Empties the list and so releases the data cache, but leaves the attribute on the cell, ready
    // to take new items as the next lines do.
    cells.face.InvalidateExtendedCachesOnTopology(nullptr);
    EXPECT_TRUE(classic->GetItemList().IsEmpty());
    EXPECT_EQ(count(), 1);
    MekRIXTessCacheAttribute* found = nullptr;
    EXPECT_EQ(MekRIXTessCacheAttribute::FindOnCell(cells.face, found), S_OK);  // still attached

    classic->GetItemList().AddOrOverwrite(ClassicKey(0.1), nullptr, r, face.Get(), nullptr, 0, 1);
    EXPECT_EQ(count(), 2);
  }
  EXPECT_EQ(count(), 1);  // the cell's end took the attribute and its items
}

// A classic attribute takes only edge and face data caches with delta byte 0, a delta attribute only inside-delta
// caches with delta byte 1: a record of the other kind empties the list and fails the stream.
TEST(CacheAttributes, RefuseItemsOfTheOtherFamily) {
  const Switched classicSwitch(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
  const auto face = SmallFaceCache();
  const auto deltas = MekMakeRef<MekTessFaceInsideDeltaCache>();
  Cells cells;
  auto* classic = CreateOn<MekRIXTessCacheAttribute>(cells.face);
  auto* delta = CreateOn<MekRIXDeltaCacheAttribute>(cells.face);
  AddPersistentFace(classic->GetItemList(), face.Get(), 0);
  AddPersistentFace(delta->GetItemList(), deltas.Get(), 1);
  // Both records are taken before any reading, while the items still carry their persistent marks.
  // The cases below hold references to these vectors.
  const std::vector<unsigned char> classicRecord = Streamed(*classic, 7000);
  const std::vector<unsigned char> deltaRecord = Streamed(*delta, 7000);

  struct Case {
    const char* what;
    MekRIXStreamAttribute* reader;
    const std::vector<unsigned char>& record;
    bool fails;
  };
  // The matching reads come first on purpose. They leave one item in each list, so the mismatched
  // reads that follow have something to empty.
  const Case cases[] = {
      {"classic reads classic", classic, classicRecord, false},
      {"delta reads delta", delta, deltaRecord, false},
      {"classic reads delta", classic, deltaRecord, true},
      {"delta reads classic", delta, classicRecord, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelStream in(c.record);
    c.reader->UnStream(in._Stream);
    EXPECT_EQ(in._Stream.HasFailed(), c.fails);
    // The common base type is used only to read. The list is reached through the family pointer
    // that the reader is compared with.
    const bool empty = c.reader == classic ? classic->GetItemList().IsEmpty() : delta->GetItemList().IsEmpty();
    EXPECT_EQ(empty, c.fails);
  }
}

// Items that hold no data cache have no class to disagree with the family: an item without data and one holding a
// blob, which no attribute of either family writes but both records can hold, are read and kept.
TEST(CacheAttributes, KeepItemsWithoutADataCacheInEitherFamily) {
  const Switched classicSwitch(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
  // The record is put together by hand, since neither attribute produces such items itself. The
  // leading false says that the list is not empty. Each item is then a key, two level bytes, a
  // code version, a blob size, its content and a last-item Boolean.
  ModelStream out;
  out._Stream.WriteBoolean(false);
  for (const std::uint32_t size : {0u, 3u}) {
    ClassicKey(size == 0 ? 0.1 : 0.2).Stream(out._Stream, r);
    // Taken low byte first this is 0x1B58, or 7000, the level at which the record is read back
    // below.
    const unsigned char level[2] = {0x58, 0x1B};
    out._Stream.WriteUChar(level, 2);
    out._Stream.WriteUChar(3);  // code version
    out._Stream.WriteULong(size);
    // The size decides what follows. A size of 0 is followed by a Boolean that tells whether a
    // data cache comes next, and a size of 3 directly by three blob bytes.
    if (size == 0) {
      out._Stream.WriteBoolean(false);  // no data cache
    } else {
      const unsigned char blob[3] = {7, 8, 9};
      out._Stream.WriteUChar(blob, 3);
    }
    // False after the item of size 0, so the reader goes on; true after the item of size 3, which
    // ends the list.
    out._Stream.WriteBoolean(size != 0);  // the last item
  }
  const std::vector<unsigned char> record = BytesOf(out._Stream);

  Cells cells;
  auto* classic = CreateOn<MekRIXTessCacheAttribute>(cells.face);
  auto* delta = CreateOn<MekRIXDeltaCacheAttribute>(cells.face);
  for (MekTessellateCacheItemList* items : {&classic->GetItemList(), &delta->GetItemList()}) {
    SCOPED_TRACE(items == &classic->GetItemList() ? "classic" : "delta");
    ModelStream in(record, 7000);
    (items == &classic->GetItemList() ? static_cast<MekRIXStreamAttribute*>(classic) : delta)->UnStream(in._Stream);
    EXPECT_FALSE(in._Stream.HasFailed());
    EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
    ASSERT_EQ(items->Count(), 2);
    // Record order is kept: the item without data is the head and the one with the blob comes
    // next.
    EXPECT_FALSE(items->GetHead()->HasData());
    EXPECT_EQ(MekTessellateCacheItemList::GetNext(*items->GetHead())->GetBlobSize(), 3u);
  }
}

TEST(CacheAttributeIds, AreSecuredAtLoadWithTheirCreatorsAndBinders) {
  struct Case {
    const char* idName;
    const char* className;
    const MekRIXAttrId* id;
    const MekRIXAttrId* parent;
    // True for the edge and face classes, false for the three family ids they derive from.
    bool creates;
  };
  const MekRIXAttrId* stream = &MekRIXStreamAttribute::_UAID;
  const Case cases[] = {
      {"MekRIXDeltaCacheAttributeId", "MekRIXDeltaCacheAttribute", &MekRIXDeltaCacheAttribute::_UAID, stream, false},
      {"MekRIXDeltaEdgeCacheAttributeId", "MekRIXDeltaEdgeCacheAttribute", &MekRIXDeltaEdgeCacheAttribute::_UAID,
       &MekRIXDeltaCacheAttribute::_UAID, true},
      {"MekRIXDeltaFaceCacheAttributeId", "MekRIXDeltaFaceCacheAttribute", &MekRIXDeltaFaceCacheAttribute::_UAID,
       &MekRIXDeltaCacheAttribute::_UAID, true},
      {"MekRIXTessCacheAttributeId", "MekRIXTessCacheAttribute", &MekRIXTessCacheAttribute::_UAID, stream, false},
      {"MekRIXTessEdgeCacheAttributeId", "MekRIXTessEdgeCacheAttribute", &MekRIXTessEdgeCacheAttribute::_UAID,
       &MekRIXTessCacheAttribute::_UAID, true},
      {"MekRIXTessFaceCacheAttributeId", "MekRIXTessFaceCacheAttribute", &MekRIXTessFaceCacheAttribute::_UAID,
       &MekRIXTessCacheAttribute::_UAID, true},
      {"MekRIXUVCacheAttributeId", "MekRIXUVCacheAttribute", &MekRIXUVCacheAttribute::_UAID, stream, false},
      {"MekRIXUVEdgeCacheAttributeId", "MekRIXUVEdgeCacheAttribute", &MekRIXUVEdgeCacheAttribute::_UAID,
       &MekRIXUVCacheAttribute::_UAID, true},
      {"MekRIXUVFaceCacheAttributeId", "MekRIXUVFaceCacheAttribute", &MekRIXUVFaceCacheAttribute::_UAID,
       &MekRIXUVCacheAttribute::_UAID, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idName);
    // Nothing in this test has secured an id: the library did when it loaded.
    const MekRIXAttrId* id = MekRIXAttrId::Find(c.idName);
    ASSERT_EQ(id, c.id);
    EXPECT_STREQ(id->_ClassName, c.className);
    EXPECT_EQ(id->_Parent, c.parent);
    EXPECT_EQ(id->_Version, 1);
    // Holds for the family ids too. Their creator is registered like the others, but making an
    // attribute from them gives null, as checked further down.
    ASSERT_NE(id->_Creator, nullptr);

    MekIRIXDomainBinder* binder = MekFindDomainBinder(c.idName);
    ASSERT_NE(binder, nullptr);
    // The binder's class name is the attribute's class name plus IdExt, for example
    // MekRIXUVCacheAttributeIdExt.
    EXPECT_STREQ(binder->IsA(), (std::string(c.className) + "IdExt").c_str());
    EXPECT_TRUE(binder->IsAKindOf("MekIRIXDomainBinder"));
    EXPECT_EQ(binder->GetInterface(), MekIRIXDomainBinder::MetaObject());
    EXPECT_STREQ(binder->GetMetaObject()->_Domain, "Tessellation");
    EXPECT_EQ(binder->GetMetaObject()->_Flags, 32);
    // The lookup handed out a reference, which is given back here. Nothing may use the binder
    // after this line.
    binder->Release();

    MekRIXStreamAttribute* made = MekRIXStreamAttribute::CreateFromIdName(c.idName);
    EXPECT_EQ(made != nullptr, c.creates);
    if (!made) continue;
    EXPECT_EQ(&made->GetAttrId(), c.id);
    ASSERT_NE(made->GetAttrDefinition(), nullptr);
    EXPECT_EQ(made->GetAttrDefinition()->_Id, c.id);
    EXPECT_STREQ(made->GetAttrDefinition()->_ClassName, c.className);
    // An attribute made from its id name belongs to the caller and is attached to no cell, so this
    // single Release brings the count to 0.
    EXPECT_EQ(made->Release(), 0);
  }
  EXPECT_EQ(MekRIXStreamAttribute::CreateFromIdName("NoSuchAttributeId"), nullptr);
}

// What a model load does with a cache attribute record: the id name finds the creator, and the new attribute reads
// the record.
TEST(CacheAttributeIds, AnAttributeMadeFromItsIdNameReadsItsRecord) {
  Cells cells;
  auto* uv = CreateOn<MekRIXUVCacheAttribute>(cells.face);
  AddPersistentBlob(*uv);
  const std::vector<unsigned char> record = Streamed(*uv, 1690);
  const char* idName = uv->GetAttrId()._Name;
  EXPECT_STREQ(idName, "MekRIXUVFaceCacheAttributeId");

  MekRIXStreamAttribute* made = MekRIXStreamAttribute::CreateFromIdName(idName);
  ASSERT_NE(made, nullptr);
  ModelStream in(record, 1690);
  made->UnStream(in._Stream);
  EXPECT_EQ(in._Stream.GetBytesLeft(), 0u);
  // Creation by name returns the common base type. The cast shows that the id name led to the face
  // class, and it gives access to the item list.
  auto* read = dynamic_cast<MekRIXUVFaceCacheAttribute*>(made);
  ASSERT_NE(read, nullptr);
  std::uint32_t size = 0;
  const unsigned char* blob = nullptr;
  MekRIXUVTessCodeVersion version;
  EXPECT_EQ(read->GetItemList().GetMeshBuffer(CompressedKey(0.1), nullptr, r, size, blob, version), S_OK);
  EXPECT_THAT(std::vector(blob, blob + size), ElementsAreArray({4, 5, 6}));
  EXPECT_EQ(read->IsPersistent(), 0);
  // Attaching adds the cell's own reference. The caller still has to release the one from
  // creation, after which a count of 1 remains and the attribute ends with the cell.
  EXPECT_EQ(cells.box._Body->GetFaces()[1]->AttachAttribute(*read), S_OK);
  EXPECT_EQ(read->Release(), 1);
}

}  // namespace
