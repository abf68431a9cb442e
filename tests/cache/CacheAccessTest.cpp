// The cache accesses: the classic and delta accesses over a cell's attribute or the session's container, the UV
// access over a cell's UV attribute, and the access over an abstract topology, which reads and never changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/MekPoint.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekIRIXSession.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAccess.h"
#include "tessellation/cache/MekRIXUVCacheAccess2.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tests/support/CacheItems.h"
#include "tests/support/codec/CellTopology.h"

namespace {

// Drives the cache accesses through adding, looking up, releasing and marking items persistent,
// and checks their status codes, attribute counts and reference counts. A test binds an access to
// a cell with SetCell and then passes a key and a configuration to each operation. The classic and
// delta accesses store items in an attribute of the cell, or in the session's container once
// SetGeomVisu(1) is called; the UV access uses its own attribute. In general S_OK means found or
// done, S_FALSE nothing matching, and E_FAIL that the operation cannot be carried out in this
// state.
const MekRIXUVParam kUVKey(0.01, 2, 1, 1);
const MekTessellateParamCache kKey = ClassicKey(0.1);
const MekRIXUVParam kClassicUVKey = ClassicUVKey(0.1);

// The access over a topology is not in this list, because it can be copied, as a test further down
// does.
static_assert(!std::is_copy_constructible_v<MekTessCacheAccess> && !std::is_copy_assignable_v<MekTessCacheAccess>);
static_assert(!std::is_copy_constructible_v<MekRIXDeltaCacheAccess> &&
              !std::is_copy_assignable_v<MekRIXDeltaCacheAccess>);
static_assert(!std::is_copy_constructible_v<MekRIXUVCacheAccess> && !std::is_copy_assignable_v<MekRIXUVCacheAccess>);

// The count of a counted object, read without changing it.
int CountOf(const MekBaseUnknown& object) {
  // AddRef returns the raised count, so one less is the count before the call: an object held once
  // gives 2 - 1 = 1. The release puts it back.
  const int count = object.AddRef() - 1;
  object.Release();
  return count;
}

// Adopt takes over the reference that the call returns, so it is not counted a second time.
MekRef<MekSoftwareConfiguration> At(MekRIXLevel level) {
  return MekRef<MekSoftwareConfiguration>::Adopt(GetRIXSoftwareConfiguration(level));
}

// The accesses with what they keep to their subclasses shown.
class ClassicAccess : public MekTessCacheAccess {
 public:
  using MekTessCacheAccess::AddToCellCache;
  using MekTessCacheAccess::FindOrCreateAttribute;
  using MekTessCacheAccess::Resolution;
};
// AddToCellCache needs no line here, since the delta access already offers it publicly; AddAt
// calls it on the base class itself.
class DeltaAccess : public MekRIXDeltaCacheAccess {
 public:
  using MekRIXDeltaCacheAccess::FindOrCreateAttribute;
  using MekRIXDeltaCacheAccess::Resolution;
};
class UVAccess : public MekRIXUVCacheAccess {
 public:
  using MekRIXUVCacheAccess::AddToCellCache;
  using MekRIXUVCacheAccess::FindOrCreateAttribute;
  using MekRIXUVCacheAccess::Resolution;
};
// Inherits the constructors as well, because this access gets its topology when it is made, not
// through SetCell.
class TopologyAccess : public MekRIXUVCacheAccess2 {
 public:
  using MekRIXUVCacheAccess2::MekRIXUVCacheAccess2;
  using MekRIXUVCacheAccess2::Resolution;
};

// A box whose first face gets the caches.
struct Cells {
  // Has to stay the first member: the references below are initialised in order of declaration and
  // point into this box.
  SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  MekEdge& edge = *box._Body->GetEdges()[0];
  MekVertex& vertex = *box._Body->GetVertices()[0];
};

// Counts the attributes themselves, so two of one family on a cell give 2.
template <class Family>
int AttributesOn(const MekCell& cell) {
  return static_cast<int>(cell.GetAttributes(Family::MekRIXAttrIdSecureInit()).size());
}

// Gives 0 both for a cell without the attribute and for one whose attribute holds no items. Use
// AttributesOn to tell them apart.
template <class Family>
int ItemsOn(const MekCell& cell) {
  Family* attribute = nullptr;
  return Family::FindOnCell(cell, attribute) == S_OK ? attribute->GetItemList().Count() : 0;
}

// Emptying the attribute takes it off the cell. The same access is then used again, so it may not
// go on with the attribute it had before.
TEST(UVCacheAccess, ReleasingTheLastItemDetachesTheAttributeAndAddingMakesANewOne) {
  Cells cells;
  const auto cache = SmallFaceCache();
  UVAccess access;
  access.SetCell(cells.face);
  ASSERT_EQ(access.AddToCellCache(kClassicUVKey, nullptr, cache.Get()), S_OK);
  ASSERT_EQ(AttributesOn<MekRIXUVCacheAttribute>(cells.face), 1);
  EXPECT_TRUE(access.IsCacheAvailable(kClassicUVKey, nullptr));
  const MekTessDataCache* found = nullptr;
  EXPECT_EQ(access.GetDataCache(kClassicUVKey, nullptr, found), S_OK);
  EXPECT_EQ(found, cache.Get());
  // GetDataCache counts the cache for its caller. Without this release the count checked below
  // would be 2.
  found->Release();

  EXPECT_EQ(access.ReleaseCacheItem(kClassicUVKey, nullptr), S_OK);
  EXPECT_EQ(AttributesOn<MekRIXUVCacheAttribute>(cells.face), 0);
  EXPECT_EQ(CountOf(*cache), 1);
  EXPECT_FALSE(access.IsCacheAvailable(kClassicUVKey, nullptr));
  // The attribute went with its only item, so a second release finds nothing, which is S_FALSE and
  // not a failure.
  EXPECT_EQ(access.ReleaseCacheItem(kClassicUVKey, nullptr), S_FALSE);

  ASSERT_EQ(access.AddToCellCache(kClassicUVKey, nullptr, cache.Get()), S_OK);
  EXPECT_EQ(AttributesOn<MekRIXUVCacheAttribute>(cells.face), 1);
  EXPECT_TRUE(access.IsCacheAvailable(kClassicUVKey, nullptr));
  EXPECT_EQ(access.RemoveFromCache(kClassicUVKey, nullptr), S_OK);
  EXPECT_EQ(AttributesOn<MekRIXUVCacheAttribute>(cells.face), 0);
}

TEST(UVCacheAccess, ItemsMatchTheCodeVersionOfTheConfiguration) {
  Cells cells;
  const auto cache = SmallFaceCache();
  UVAccess access;
  access.SetCell(cells.face);
  // 6000 and 6500 share code version 2; 7000 has version 3.
  ASSERT_EQ(access.AddToCellCache(kClassicUVKey, At(6000).Get(), cache.Get()), S_OK);
  // The lookup uses another level than the one the item was added at, but both levels map to code
  // version 2, so the item matches.
  EXPECT_TRUE(access.IsCacheAvailable(kClassicUVKey, At(6500).Get()));
  EXPECT_FALSE(access.IsCacheAvailable(kClassicUVKey, At(7000).Get()));
  // Starts at a value the access would not give. With an attribute present but no matching item,
  // the flag is set to 0; without any attribute it is left alone, as a later test shows.
  unsigned char flag = 7;
  EXPECT_EQ(access.GetPersistent(kClassicUVKey, At(7000).Get(), flag), S_FALSE);
  EXPECT_EQ(flag, 0);
  // The item exists and its version matches, yet it cannot be made persistent, because version 2
  // is not the latest.
  EXPECT_EQ(access.SetPersistent(kClassicUVKey, At(6500).Get(), 1), S_FALSE) << "not the latest code version";
}

// What an operation under one modeller level finds of an item made at another: each family's check level, operation
// by operation. The item is made at 7100 and the operation runs at 7000, both of the latest code version.
struct CheckLevelRow {
  const char* _Name;
  // Runs one operation at level 7000 on a face holding a single item made at 7100 and tells
  // whether the operation reached that item.
  std::function<bool(Cells&, bool delta)> _FindsTheItem;
};

// Each call makes its own access, so the operations that follow have to find the item through the
// cell and not through a kept attribute.
MekStatus AddAt(Cells& cells, bool delta, MekRIXLevel level, MekTessDataCache* cache) {
  if (delta) {
    MekRIXDeltaCacheAccess access;
    access.SetCell(cells.face);
    return access.AddToCellCache(kKey, At(level).Get(), cache);
  }
  ClassicAccess access;
  access.SetCell(cells.face);
  return access.AddToCellCache(kKey, At(level).Get(), cache);
}

// Runs the operation on an access of the family, bound to the face.
template <class Operation>
auto WithAccess(Cells& cells, bool delta, Operation operation) {
  // The operation is a generic lambda, because the two access classes have separate bases. Both
  // calls must return the same type, as the function's return type is deduced from them.
  if (delta) {
    DeltaAccess access;
    access.SetCell(cells.face);
    return operation(access);
  }
  ClassicAccess access;
  access.SetCell(cells.face);
  return operation(access);
}

int ItemsOnFace(Cells& cells, bool delta) {
  return delta ? ItemsOn<MekRIXDeltaCacheAttribute>(cells.face) : ItemsOn<MekRIXTessCacheAttribute>(cells.face);
}

// Kept at namespace scope so that the lambdas in the table can use them without capturing, and so
// that the configurations outlive every access.
const MekRef<MekSoftwareConfiguration> kOther = At(7000);
const MekRef<MekSoftwareConfiguration> kOwn = At(7100);

// Each row turns a different effect into one answer, since some operations show a miss by status
// and others only by the number of items left. The rows are matched by position with the expected
// pairs in the test below.
const CheckLevelRow kCheckLevelRows[] = {
    {"AddRefCacheItem",
     [](Cells& cells, bool delta) {
       // The item starts with a count of one. If this call finds it, the count is 2 and the
       // release leaves 1, so the item stays; if not, the release takes the only count and no item
       // remains.
       WithAccess(cells, delta, [](auto& access) { return access.AddRefCacheItem(kKey, kOther.Get()); });
       // One release at the item's own level: the item stays only when the first call counted it.
       WithAccess(cells, delta, [](auto& access) { return access.ReleaseCacheItem(kKey, kOwn.Get()); });
       return ItemsOnFace(cells, delta) == 1;
     }},
    {"AddToCellCache",
     [](Cells& cells, bool delta) {
       // An add that finds the earlier item overwrites it and leaves 1. One that does not find it
       // puts a second item beside it and leaves 2, which is what both families are expected to
       // do.
       EXPECT_EQ(AddAt(cells, delta, 7000, SmallFaceCache().Get()), S_OK);
       return ItemsOnFace(cells, delta) == 1;
     }},
    {"GetPersistent",
     [](Cells& cells, bool delta) {
       // Only the status decides; the item was never marked persistent, so the flag's value tells
       // nothing here.
       unsigned char flag = 7;
       return WithAccess(cells, delta, [&](auto& access) { return access.GetPersistent(kKey, kOther.Get(), flag); }) ==
              S_OK;
     }},
    {"IsCacheAvailable",
     [](Cells& cells, bool delta) {
       return WithAccess(cells, delta, [](auto& access) { return access.IsCacheAvailable(kKey, kOther.Get()); }) != 0;
     }},
    {"ReleaseCacheItem",
     [](Cells& cells, bool delta) {
       // The item has been counted once, so a release that finds it removes it, and an item still
       // there means a miss.
       WithAccess(cells, delta, [](auto& access) { return access.ReleaseCacheItem(kKey, kOther.Get()); });
       return ItemsOnFace(cells, delta) == 0;
     }},
    {"RemoveFromCache",
     [](Cells& cells, bool delta) {
       WithAccess(cells, delta, [](auto& access) { return access.RemoveFromCache(kKey, kOther.Get()); });
       return ItemsOnFace(cells, delta) == 0;
     }},
    {"SetPersistent",
     [](Cells& cells, bool delta) {
       return WithAccess(cells, delta, [](auto& access) { return access.SetPersistent(kKey, kOther.Get(), 1); }) ==
              S_OK;
     }},
};

// An operation that finds the item ignores the difference in level. For the classic access these
// are AddRefCacheItem, GetPersistent and SetPersistent; for the delta access it is GetPersistent
// alone.
TEST(CellCacheAccess, EachOperationOfEachFamilyHasItsCheckLevel) {
  // Whether the operation finds the item made at the other level: classic, then delta.
  const std::pair<bool, bool> expected[] = {{true, false},  {false, false}, {true, true}, {false, false},
                                            {false, false}, {false, false}, {true, false}};
  // Stops the build when a row is added to one table and not to the other; it does not notice a
  // changed order.
  static_assert(std::size(expected) == std::size(kCheckLevelRows));
  for (std::size_t row = 0; row < std::size(kCheckLevelRows); ++row)
    for (const bool delta : {false, true}) {
      // New cells for every run, because several operations add or remove items.
      Cells cells;
      ASSERT_EQ(AddAt(cells, delta, 7100, delta ? nullptr : SmallFaceCache().Get()), S_OK);
      ASSERT_EQ(ItemsOnFace(cells, delta), 1);
      const bool finds = kCheckLevelRows[row]._FindsTheItem(cells, delta);
      EXPECT_EQ(finds, delta ? expected[row].second : expected[row].first)
          << kCheckLevelRows[row]._Name << (delta ? " of the delta access" : " of the classic access");
    }
}

// The last argument chooses the check: with 1 the item made at 7100 is not found from 7000, with 0
// it is.
TEST(CellCacheAccess, TheDeltaAccessDataCacheLookupTakesTheCallersCheckLevel) {
  Cells cells;
  ASSERT_EQ(AddAt(cells, true, 7100, nullptr), S_OK);
  DeltaAccess access;
  access.SetCell(cells.face);
  const MekTessDataCache* found = nullptr;
  EXPECT_EQ(access.GetDataCache(kKey, kOther.Get(), found, 1), S_FALSE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(access.GetDataCache(kKey, kOther.Get(), found, 0), S_OK);
  ASSERT_NE(found, nullptr);
  found->Release();
  ClassicAccess classic;
  classic.SetCell(cells.face);
  // Asked at the item's own level, so the miss comes from the separate attributes and not from the
  // level check.
  EXPECT_EQ(classic.GetDataCache(kKey, kOwn.Get(), found), S_FALSE) << "the classic attribute is another";
}

// Shows the consequence of the table above: an item can be marked persistent and read as such from
// a level at which it does not count as available.
TEST(CellCacheAccess, AClassicItemOfAnotherLevelIsFoundByItsPersistenceAlone) {
  Cells cells;
  ASSERT_EQ(AddAt(cells, false, 7100, SmallFaceCache().Get()), S_OK);
  ClassicAccess access;
  access.SetCell(cells.face);
  EXPECT_EQ(access.SetPersistent(kKey, kOther.Get(), 1), S_OK);
  unsigned char flag = 0;
  EXPECT_EQ(access.GetPersistent(kKey, kOther.Get(), flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(access.IsCacheAvailable(kKey, kOther.Get()));
  EXPECT_TRUE(access.IsCacheAvailable(kKey, kOwn.Get()));
}

// The access replaces a null delta cache by a new empty one, so a later lookup returns an object
// and not null.
TEST(CellCacheAccess, ANullDeltaCacheIsKeptAsANewEmptyOneThatItsItemAloneHolds) {
  Cells cells;
  DeltaAccess access;
  access.SetCell(cells.face);
  ASSERT_EQ(access.AddToCellCache(kKey, nullptr, nullptr), S_OK);
  const MekTessDataCache* found = nullptr;
  ASSERT_EQ(access.GetDataCache(kKey, nullptr, found, 1), S_OK);
  const auto* delta = dynamic_cast<const MekTessFaceInsideDeltaCache*>(found);
  ASSERT_NE(delta, nullptr);
  EXPECT_TRUE(delta->IsEmpty());
  EXPECT_EQ(CountOf(*found), 2) << "the item's and the caller's";
  found->Release();
  EXPECT_EQ(AttributesOn<MekRIXDeltaCacheAttribute>(cells.face), 1);
  EXPECT_EQ(AttributesOn<MekRIXTessCacheAttribute>(cells.face), 0);
}

// Other values are ignored and the earlier mode stays. The sequence 1, 2, -1, 0, 2 should give 1,
// 1, 1, 0, 0.
TEST(CellCacheAccess, GeometricVisualisationTakesOnlyZeroOrOne) {
  ClassicAccess classic;
  DeltaAccess delta;
  EXPECT_EQ(classic.GetGeomVisu(), 0);
  for (const int mode : {1, 2, -1, 0, 2}) {
    // Read from the classic access only, but valid for both: the first value of the loop is
    // accepted and brings the two into step, and they get the same calls after that.
    const int before = classic.GetGeomVisu();
    classic.SetGeomVisu(mode);
    delta.SetGeomVisu(mode);
    const int expected = mode == 0 || mode == 1 ? mode : before;
    EXPECT_EQ(classic.GetGeomVisu(), expected) << mode;
    EXPECT_EQ(delta.GetGeomVisu(), expected) << mode;
  }
}

// The same operations as on a cell's attribute, with the results of container mode: items can be
// added, found and removed, while persistence and counting are refused.
TEST(CellCacheAccess, InContainerModeTheCachesLiveInTheContainerAndNothingIsPersistent) {
  MekRIXStartNewQuerySession();
  Cells cells;
  const auto cache = SmallFaceCache();
  // Takes over the reference that comes with the new object, so the count is 1 and can be compared
  // with 1 at the end.
  const auto deltaCache = MekRef<MekTessDataCache>::Adopt(new MekTessFaceInsideDeltaCache);
  ClassicAccess classic;
  DeltaAccess delta;
  classic.SetGeomVisu(1);
  delta.SetGeomVisu(1);
  classic.SetCell(cells.face);
  delta.SetCell(cells.face);
  // Callers of this mode hold the container's interned key, which its removals compare by address.
  MekTessellateParamCacheContainer* container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  // Needs the cell to be set already, because Resolution gives 0 without one and the container
  // would get the wrong value beside the key.
  const MekTessellateParamCache& key = *container->AddTessellateParamCache(kKey, classic.Resolution());

  EXPECT_EQ(classic.AddToCellCache(key, nullptr, cache.Get()), S_OK);
  EXPECT_EQ(delta.AddToCellCache(key, nullptr, deltaCache.Get()), S_OK);
  EXPECT_EQ(AttributesOn<MekRIXTessCacheAttribute>(cells.face), 0);
  EXPECT_EQ(AttributesOn<MekRIXDeltaCacheAttribute>(cells.face), 0);
  EXPECT_TRUE(classic.IsCacheAvailable(key, nullptr));
  EXPECT_TRUE(delta.IsCacheAvailable(key, nullptr));
  const MekTessDataCache* found = nullptr;
  EXPECT_EQ(classic.GetDataCache(key, nullptr, found), S_OK);
  EXPECT_EQ(found, cache.Get());
  // Tested because EXPECT_EQ does not stop the test, so a failed lookup may reach this line with a
  // null pointer.
  if (found) found->Release();
  EXPECT_EQ(delta.GetDataCache(key, nullptr, found, 1), S_OK);
  EXPECT_EQ(found, deltaCache.Get());
  if (found) found->Release();

  unsigned char flag = 7;
  EXPECT_EQ(classic.GetPersistent(key, nullptr, flag), E_FAIL);
  EXPECT_EQ(classic.SetPersistent(key, nullptr, 1), E_FAIL);
  EXPECT_EQ(classic.AddRefCacheItem(key, nullptr), E_FAIL);
  EXPECT_EQ(delta.GetPersistent(key, nullptr, flag), E_FAIL);
  // The refused calls leave the flag untouched, unlike a missing item in an existing attribute,
  // which sets it to 0.
  EXPECT_EQ(flag, 7);
  // The container holds the delta cache, but no attribute is made to copy it into.
  EXPECT_EQ(delta.SetPersistent(key, nullptr, 1), E_FAIL);
  EXPECT_EQ(AttributesOn<MekRIXDeltaCacheAttribute>(cells.face), 0);
  EXPECT_EQ(delta.AddRefCacheItem(key, nullptr), E_FAIL);
  // Here the two families differ: the classic release takes the item out of the container, while
  // the delta release is refused and only RemoveFromCache does it.
  EXPECT_EQ(delta.ReleaseCacheItem(key, nullptr), E_FAIL);

  EXPECT_EQ(classic.ReleaseCacheItem(key, nullptr), S_OK);
  EXPECT_FALSE(classic.IsCacheAvailable(key, nullptr));
  EXPECT_EQ(delta.RemoveFromCache(key, nullptr), S_OK);
  EXPECT_FALSE(delta.IsCacheAvailable(key, nullptr));
  // Back to the test's own reference: the container has dropped its hold on both caches.
  EXPECT_EQ(CountOf(*cache), 1);
  EXPECT_EQ(CountOf(*deltaCache), 1);

  // The container takes a null delta cache as it is.
  EXPECT_EQ(delta.AddToCellCache(key, nullptr, nullptr), S_OK);
  // Available although the stored pointer is null; in attribute mode the access would have made an
  // empty cache in its place.
  EXPECT_TRUE(delta.IsCacheAvailable(key, nullptr));
  EXPECT_EQ(delta.RemoveFromCache(key, nullptr), S_OK);
  // Gives back the reference that GetTessellateParamCacheContainer handed out.
  container->Release();
}

// Without a cell every operation fails, in both modes, and so does every one of the UV access.
TEST(CellCacheAccess, WithoutACellEveryOperationFails) {
  const auto cache = SmallFaceCache();
  for (const int mode : {0, 1}) {
    ClassicAccess classic;
    DeltaAccess delta;
    classic.SetGeomVisu(mode);
    delta.SetGeomVisu(mode);
    unsigned char flag = 7;
    // Starts non-null to show that the failing lookup clears the pointer. It is not a counted
    // reference, so there is nothing to release.
    const MekTessDataCache* found = cache.Get();
    EXPECT_EQ(classic.AddRefCacheItem(kKey, nullptr), E_FAIL);
    EXPECT_EQ(classic.AddToCellCache(kKey, nullptr, cache.Get()), E_FAIL);
    EXPECT_EQ(classic.GetDataCache(kKey, nullptr, found), E_FAIL);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(classic.GetPersistent(kKey, nullptr, flag), E_FAIL);
    EXPECT_FALSE(classic.IsCacheAvailable(kKey, nullptr));
    EXPECT_EQ(classic.ReleaseCacheItem(kKey, nullptr), E_FAIL);
    EXPECT_EQ(classic.RemoveFromCache(kKey, nullptr), E_FAIL);
    EXPECT_EQ(classic.SetPersistent(kKey, nullptr, 1), E_FAIL);
    EXPECT_EQ(delta.AddRefCacheItem(kKey, nullptr), E_FAIL);
    EXPECT_EQ(delta.AddToCellCache(kKey, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(delta.GetDataCache(kKey, nullptr, found, 1), E_FAIL);
    EXPECT_EQ(delta.GetPersistent(kKey, nullptr, flag), E_FAIL);
    EXPECT_FALSE(delta.IsCacheAvailable(kKey, nullptr));
    EXPECT_EQ(delta.ReleaseCacheItem(kKey, nullptr), E_FAIL);
    EXPECT_EQ(delta.RemoveFromCache(kKey, nullptr), E_FAIL);
    EXPECT_EQ(delta.SetPersistent(kKey, nullptr, 1), E_FAIL);
    EXPECT_EQ(flag, 7);
  }
  // The UV access is tested once, outside the loop over the two modes.
  UVAccess uv;
  unsigned char flag = 7;
  const MekTessDataCache* found = nullptr;
  EXPECT_EQ(uv.AddRefCacheItem(kClassicUVKey, nullptr), E_FAIL);
  EXPECT_EQ(uv.AddToCellCache(kClassicUVKey, nullptr, cache.Get()), E_FAIL);
  EXPECT_EQ(uv.GetDataCache(kClassicUVKey, nullptr, found), E_FAIL);
  EXPECT_EQ(uv.GetPersistent(kClassicUVKey, nullptr, flag), E_FAIL);
  EXPECT_FALSE(uv.IsCacheAvailable(kClassicUVKey, nullptr));
  EXPECT_EQ(uv.ReleaseCacheItem(kClassicUVKey, nullptr), E_FAIL);
  EXPECT_EQ(uv.RemoveFromCache(kClassicUVKey, nullptr), E_FAIL);
  EXPECT_EQ(uv.SetPersistent(kClassicUVKey, nullptr, 1), E_FAIL);
  // None of the refused additions, in either mode, kept a reference to the cache.
  EXPECT_EQ(CountOf(*cache), 1);
}

// A cell without the family's attribute: lookups answer S_FALSE, the classic release E_FAIL, and the persistence
// flag is left as it was.
TEST(CellCacheAccess, WithoutAnAttributeLookupsFindNothing) {
  Cells cells;
  ClassicAccess classic;
  DeltaAccess delta;
  UVAccess uv;
  classic.SetCell(cells.face);
  delta.SetCell(cells.face);
  uv.SetCell(cells.face);
  unsigned char flag = 7;
  const MekTessDataCache* found = nullptr;
  EXPECT_EQ(classic.AddRefCacheItem(kKey, nullptr), S_FALSE);
  EXPECT_EQ(classic.GetDataCache(kKey, nullptr, found), S_FALSE);
  EXPECT_EQ(classic.GetPersistent(kKey, nullptr, flag), S_FALSE);
  // The classic release is the exception among the lookups: a missing attribute is a failure for
  // it, whereas the delta and UV releases answer S_FALSE.
  EXPECT_EQ(classic.ReleaseCacheItem(kKey, nullptr), E_FAIL);
  EXPECT_EQ(classic.RemoveFromCache(kKey, nullptr), S_FALSE);
  EXPECT_EQ(classic.SetPersistent(kKey, nullptr, 1), S_FALSE);
  EXPECT_EQ(delta.AddRefCacheItem(kKey, nullptr), S_FALSE);
  EXPECT_EQ(delta.GetDataCache(kKey, nullptr, found, 1), S_FALSE);
  EXPECT_EQ(delta.GetPersistent(kKey, nullptr, flag), S_FALSE);
  EXPECT_EQ(delta.ReleaseCacheItem(kKey, nullptr), S_FALSE);
  EXPECT_EQ(delta.RemoveFromCache(kKey, nullptr), S_FALSE);
  EXPECT_EQ(delta.SetPersistent(kKey, nullptr, 1), S_FALSE);
  EXPECT_EQ(uv.AddRefCacheItem(kClassicUVKey, nullptr), S_FALSE);
  EXPECT_EQ(uv.GetDataCache(kClassicUVKey, nullptr, found), S_FALSE);
  EXPECT_EQ(uv.GetPersistent(kClassicUVKey, nullptr, flag), S_FALSE);
  EXPECT_EQ(uv.ReleaseCacheItem(kClassicUVKey, nullptr), S_FALSE);
  EXPECT_EQ(uv.RemoveFromCache(kClassicUVKey, nullptr), S_FALSE);
  EXPECT_EQ(uv.SetPersistent(kClassicUVKey, nullptr, 1), S_FALSE);
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(found, nullptr);
  // Looking up must not create an attribute as a side effect, in any family.
  EXPECT_EQ(AttributesOn<MekRIXTessCacheAttribute>(cells.face), 0);
  EXPECT_EQ(AttributesOn<MekRIXDeltaCacheAttribute>(cells.face), 0);
  EXPECT_EQ(AttributesOn<MekRIXUVCacheAttribute>(cells.face), 0);
}

// Adding makes the cell's attribute of the family; a cell that takes none, or one with two attributes of the family,
// gives the family's failure.
TEST(CellCacheAccess, AddingNeedsOneAttributeOfTheFamily) {
  Cells cells;
  const auto cache = SmallFaceCache();
  // A vertex takes no classic attribute, so the addition fails and leaves nothing on the cell.
  ClassicAccess onVertex;
  onVertex.SetCell(cells.vertex);
  EXPECT_EQ(onVertex.AddToCellCache(kKey, nullptr, cache.Get()), E_FAIL);
  EXPECT_EQ(AttributesOn<MekRIXTessCacheAttribute>(cells.vertex), 0);

  MekRIXTessCacheAttribute* attribute = nullptr;
  // Both are created directly on the cell, because an access would find the first and never make
  // the second. The variable ends up with the latter pointer, and the cell has both.
  ASSERT_EQ(MekRIXTessCacheAttribute::CreateOnCell(cells.edge, attribute), S_OK);
  ASSERT_EQ(MekRIXTessCacheAttribute::CreateOnCell(cells.edge, attribute), S_OK);
  ClassicAccess onEdge;
  onEdge.SetCell(cells.edge);
  EXPECT_EQ(onEdge.AddToCellCache(kKey, nullptr, cache.Get()), E_FAIL);
  // With two attributes the access does not choose one; the edge counts as having no cache.
  EXPECT_FALSE(onEdge.IsCacheAvailable(kKey, nullptr));
  EXPECT_EQ(CountOf(*cache), 1);
}

// The attribute lookup finds, makes when asked, and keeps; in container mode it gives no attribute at all.
template <class Access, class Family>
void ExpectLookupOf(MekCell& cell, MekCell& otherCell) {
  // Expects that cell has no attribute of the family yet, and neither does otherCell, which must
  // stay so: the last lookup relies on finding none there.
  Access access;
  Family* attribute = nullptr;
  EXPECT_EQ(access.FindOrCreateAttribute(attribute, 1), E_FAIL) << "no cell";
  access.SetCell(cell);
  // A second argument of 0 only looks, so the cell stays without an attribute; 1 also makes one
  // when none is found.
  EXPECT_EQ(access.FindOrCreateAttribute(attribute, 0), S_FALSE);
  EXPECT_EQ(attribute, nullptr);
  EXPECT_EQ(AttributesOn<Family>(cell), 0);
  ASSERT_EQ(access.FindOrCreateAttribute(attribute, 1), S_OK);
  ASSERT_NE(attribute, nullptr);
  Family* again = nullptr;
  EXPECT_EQ(access.FindOrCreateAttribute(again, 0), S_OK);
  EXPECT_EQ(again, attribute);
  EXPECT_EQ(AttributesOn<Family>(cell), 1);
  // A second access finds the one the cell has.
  Access other;
  other.SetCell(cell);
  EXPECT_EQ(other.FindOrCreateAttribute(again, 1), S_OK);
  EXPECT_EQ(again, attribute);
  EXPECT_EQ(AttributesOn<Family>(cell), 1);
  // Another cell: the kept attribute is forgotten.
  access.SetCell(otherCell);
  EXPECT_EQ(access.FindOrCreateAttribute(again, 0), S_FALSE);
  EXPECT_EQ(again, nullptr);
}

TEST(CellCacheAccess, TheAttributeLookupFindsMakesAndKeeps) {
  Cells cells;
  MekFace& otherFace = *cells.box._Body->GetFaces()[1];
  // The three families can share otherFace, because the helper only looks there and leaves nothing
  // behind.
  ExpectLookupOf<ClassicAccess, MekRIXTessCacheAttribute>(cells.face, otherFace);
  ExpectLookupOf<DeltaAccess, MekRIXDeltaCacheAttribute>(cells.face, otherFace);
  ExpectLookupOf<UVAccess, MekRIXUVCacheAttribute>(cells.edge, otherFace);

  Cells fresh;
  ClassicAccess classic;
  DeltaAccess delta;
  classic.SetGeomVisu(1);
  delta.SetGeomVisu(1);
  classic.SetCell(fresh.face);
  delta.SetCell(fresh.face);
  MekRIXTessCacheAttribute* classicAttribute = nullptr;
  MekRIXDeltaCacheAttribute* deltaAttribute = nullptr;
  // In container mode S_OK comes with a null attribute, even when creation is asked for, so a
  // caller has to test the pointer as well as the status.
  EXPECT_EQ(classic.FindOrCreateAttribute(classicAttribute, 1), S_OK);
  EXPECT_EQ(delta.FindOrCreateAttribute(deltaAttribute, 1), S_OK);
  EXPECT_EQ(classicAttribute, nullptr);
  EXPECT_EQ(deltaAttribute, nullptr);
  EXPECT_EQ(AttributesOn<MekRIXTessCacheAttribute>(fresh.face), 0);
  EXPECT_EQ(AttributesOn<MekRIXDeltaCacheAttribute>(fresh.face), 0);
}

TEST(CellCacheAccess, TheClassicAndDeltaAccessesHoldTheContainerForTheirLife) {
  MekTessellateParamCacheContainer* container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  // Already includes the test's own reference, which is released at the end.
  const int before = container->GetReferenceCount();
  {
    const MekTessCacheAccess classic;
    const MekRIXDeltaCacheAccess delta;
    const MekRIXUVCacheAccess uv;
    // The classic and the delta access hold one reference each; the UV access holds none, which
    // makes two for three accesses.
    EXPECT_EQ(container->GetReferenceCount(), before + 2);
  }
  EXPECT_EQ(container->GetReferenceCount(), before);
  container->Release();
}

TEST(CellCacheAccess, TheResolutionIsTheCellsFactorysOnceACellIsSet) {
  const MekTolerance fine(0.01);
  // Two factories with different tolerances, so that the resolution shows which cell it was taken
  // from.
  MekGeoFactory factory(fine), other;
  MekVertex& vertex = *factory.Create<MekVertex>(*factory.Create<MekPoint>(MekMathPoint(0, 0, 0)));
  MekVertex& elsewhere = *other.Create<MekVertex>(*other.Create<MekPoint>(MekMathPoint(0, 0, 0)));
  MekClearReports();
  ClassicAccess classic;
  DeltaAccess delta;
  UVAccess uv;
  EXPECT_EQ(classic.Resolution(), 0.0);
  EXPECT_EQ(delta.Resolution(), 0.0);
  EXPECT_EQ(uv.Resolution(), 0.0);
  // One report from each of the three accesses, as each was asked without a cell.
  EXPECT_EQ(MekGetReports().nullPointers, 3);
  MekClearReports();
  // Not kept without a cell; kept after, for later cells too.
  classic.SetCell(vertex);
  delta.SetCell(vertex);
  uv.SetCell(vertex);
  EXPECT_EQ(classic.Resolution(), fine.GetResolution());
  EXPECT_EQ(delta.Resolution(), fine.GetResolution());
  EXPECT_EQ(uv.Resolution(), fine.GetResolution());
  // This vertex belongs to the other factory, yet the first resolution is expected to stay. An
  // access reused across factories therefore goes on looking up items with the resolution of its
  // first cell.
  classic.SetCell(elsewhere);
  delta.SetCell(elsewhere);
  uv.SetCell(elsewhere);
  EXPECT_EQ(classic.Resolution(), fine.GetResolution());
  EXPECT_EQ(delta.Resolution(), fine.GetResolution());
  EXPECT_EQ(uv.Resolution(), fine.GetResolution());
  EXPECT_EQ(MekGetReports().Count(), 0);

  // A cell without factory takes the default tolerance.
  MekPoint point(MekMathPoint(0, 0, 0));
  // Made directly and not by a factory, so it has none to take a tolerance from.
  MekVertex loose(point);
  ClassicAccess onLoose;
  onLoose.SetCell(loose);
  EXPECT_EQ(onLoose.Resolution(), MekGetDefaultTolerance().GetResolution());
}

TEST(CellCacheAccess, AToleranceInErrorIsReportedBeforeItsResolutionIsRead) {
  MekGeoFactory broken{MekTolerance(0)};
  MekVertex& vertex = *broken.Create<MekVertex>(*broken.Create<MekPoint>(MekMathPoint(0, 0, 0)));
  UVAccess access;
  access.SetCell(vertex);
  MekClearReports();
  // The result is the same 0 as without a cell; the kind of report is what tells the two cases
  // apart.
  EXPECT_EQ(access.Resolution(), 0.0);
  // One report from the access, one from the read of the inconsistent tolerance.
  EXPECT_EQ(MekGetReports().toleranceErrors, 2);
  MekClearReports();
}

// Unlike the accesses bound to a cell, this one does not keep the resolution: changing it in the
// topology from 0.001 to 0.5 shows in the next call.
TEST(TopologyCacheAccess, ReadsTheTopologysResolutionAtEveryCallAndChangesNothing) {
  CellTopology topology;
  TopologyAccess access(&topology);
  EXPECT_EQ(access.Resolution(), 1e-3);
  topology._Resolution = 0.5;
  EXPECT_EQ(access.Resolution(), 0.5);
  const TopologyAccess copy(access);
  // The copy refers to the same topology, which lives in the test and has to outlast both
  // accesses.
  EXPECT_EQ(copy.GetTopology(), &topology);

  unsigned char flag = 7;
  // Adding reports success although nothing is stored, while the other changing operations fail.
  // S_OK is therefore no sign here that an item can be found afterwards.
  EXPECT_EQ(access.AddToCellCache(kUVKey, nullptr, nullptr), S_OK);
  EXPECT_EQ(access.RemoveFromCache(kUVKey, nullptr), E_FAIL);
  EXPECT_EQ(access.SetPersistent(kUVKey, nullptr, 1), E_FAIL);
  EXPECT_EQ(access.GetPersistent(kUVKey, nullptr, flag), E_FAIL);
  EXPECT_EQ(flag, 7);

  MekClearReports();
  TopologyAccess without(nullptr);
  // A null topology is accepted by the constructor and only reported when the resolution is read,
  // which then gives 0.
  EXPECT_EQ(without.Resolution(), 0.0);
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  MekClearReports();
}

}  // namespace
