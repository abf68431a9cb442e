/*
 * Checks the container that a session shares: it interns parameter keys and identifiers, and keeps
 * the tessellation caches of cells in a part for each factory. A test starts a new session first,
 * so nothing entered by an earlier test is found, and then holds the container through Held, or by
 * raw pointers it releases itself. Registration goes from a cell to a factory, from there to that
 * factory's part, and then to an entry for the key, configuration and cell. Much of the checking
 * is done through reference counts: CountOf shows whether the container has taken or dropped its
 * reference to a cache.
 */
#include <gmock/gmock.h>

#include <type_traits>

#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/system/MekRIXVirtual.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekIRIXSession.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/cache/MekTessellateParamCacheContainerFactory.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"

namespace {

constexpr double r = 0.001;

// --- The platform's seams ---

void StartNewSession() { MekRIXStartNewQuerySession(); }
void GiveFreshTag(MekGeoFactory& factory, MekCell& cell) { factory.RenewTag(cell); }

// The count of a counted object, read without changing it.
int CountOf(const MekBaseUnknown& object) {
  // AddRef answers the count with its own reference included, so one is taken off, and Release
  // then gives that reference back.
  const int count = object.AddRef() - 1;
  object.Release();
  return count;
}

class CountedBody final : public MekHZKTessBody {};

// A container held for the length of a test.
class Held {
 public:
  // The call hands over a reference, which the destructor gives back. Copying is deleted because
  // two holders would release that one reference twice.
  Held() : _Container(MekTessellateParamCacheContainer::GetTessellateParamCacheContainer()) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { _Container->Release(); }
  MekTessellateParamCacheContainer* operator->() const { return _Container; }
  MekTessellateParamCacheContainer& operator*() const { return *_Container; }

 private:
  MekTessellateParamCacheContainer* _Container;
};

TEST(ParamCacheContainer, IsSharedWithinASessionAndLivesWhileHeld) {
  StartNewSession();
  auto body = MekMakeRef<CountedBody>();
  MekTessellateParamCacheContainer* first = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  MekTessellateParamCacheContainer* second = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetReferenceCount(), 2);
  first->SetTessBody(body.Get());
  // One reference is the test's own and one is the container's.
  EXPECT_EQ(CountOf(*body), 2);
  MekRIXTessBody* handedOut = first->GetTessBody();
  EXPECT_EQ(handedOut, body.Get());
  // GetTessBody adds a reference for its caller. Without this release the counts of the body
  // further down would be one too high.
  handedOut->Release();
  EXPECT_EQ(first->GetMemoryManager()->GetName(), "MekTessellateParamCacheContainer");
  EXPECT_EQ(first->GetMemoryManager(), first->GetMemoryManager());

  // A new session gets a container of its own; the old one lives until its holders let go.
  StartNewSession();
  MekTessellateParamCacheContainer* other = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  EXPECT_NE(other, first);
  EXPECT_EQ(other->GetReferenceCount(), 1);
  EXPECT_EQ(other->GetTessBody(), nullptr);
  // The old container had two holders, so the first release leaves it alive and still holding the
  // body. Only the second ends it and takes the body from 2 to 1.
  first->Release();
  EXPECT_EQ(CountOf(*body), 2);
  second->Release();
  EXPECT_EQ(CountOf(*body), 1);  // the first container is gone
  other->Release();

  // In the same session, once the last holder has let go, the next call starts again with a count
  // of 1 and no keys.
  MekTessellateParamCacheContainer* fresh = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  EXPECT_EQ(fresh->GetReferenceCount(), 1);
  EXPECT_EQ(fresh->GetNbTessellateParamCache(), 0);
  fresh->Release();
}

TEST(ParamCacheContainer, InternsKeysMovingTheOneFoundToTheEnd) {
  StartNewSession();
  Held container;
  const MekTessellateParamCache a(0.1, 0.1, 0.5, 10, 0, 0, 0, 0), b(0.2, 0.2, 0.5, 10, 0, 0, 0, 0);
  const MekTessellateParamCache nearA(0.1 + 0.5 * r, 0.1, 0.5, 10, 0, 0, 0, 0);
  MekTessellateParamCache* internedA = container->AddTessellateParamCache(a, r);
  ASSERT_NE(internedA, nullptr);
  EXPECT_NE(internedA, &a);
  MekTessellateParamCache* internedB = container->AddTessellateParamCache(b, r);
  EXPECT_EQ(container->AddTessellateParamCache(b, r), internedB);  // found last: nothing moves
  ASSERT_EQ(container->GetNbTessellateParamCache(), 2);
  EXPECT_EQ(container->GetTessellateParamCache(1), internedA);
  // The list goes from A, B to B, A, and positions count from 1. nearA finds A because 0.1005 is
  // within r of 0.1. The entry found keeps its own values, so its deviation stays 0.1.
  EXPECT_EQ(container->AddTessellateParamCache(nearA, r), internedA);
  ASSERT_EQ(container->GetNbTessellateParamCache(), 2);
  EXPECT_EQ(container->GetTessellateParamCache(1), internedB);
  EXPECT_EQ(container->GetTessellateParamCache(2), internedA);
  EXPECT_EQ(internedA->GetMaxDeviation(), 0.1);

  container->RemoveSettings(internedB);
  container->RemoveSettings(nullptr);
  EXPECT_EQ(container->GetNbTessellateParamCache(), 1);
  // RemoveSettings only takes the key out of the list, and deleting it is then up to the caller. A
  // null key is accepted and removes nothing.
  delete internedB;
}

TEST(ParamCacheContainer, SeedsIdentifiersWithBothOrientations) {
  StartNewSession();
  Held container;
  int object = 0, other = 0;
  // The first identifier entered in an empty list brings its opposite along: orientation 1 stands
  // at position 1 and -1 at position 2, whichever was asked for.
  MekTessellateIDDeltaParams* plus = container->AddTessellateID(&object, 1, nullptr);
  ASSERT_NE(plus, nullptr);
  ASSERT_EQ(container->GetNbTessellateIDDeltaParams(), 2);
  EXPECT_EQ(container->GetTessellateIDDeltaParams(1), plus);
  EXPECT_EQ(plus->GetOrientation(), 1);
  EXPECT_EQ(container->GetTessellateIDDeltaParams(2)->GetOrientation(), -1);
  // An orientation of 0 matches the entry with orientation 1, so nothing is added; -1 finds the
  // second seed.
  EXPECT_EQ(container->AddTessellateID(&object, 0, nullptr), plus);
  EXPECT_EQ(container->AddTessellateID(&object, -1, nullptr), container->GetTessellateIDDeltaParams(2));

  // The list handed over is the call's; the entry keeps a copy.
  MekTessellateIDDeltaParams* withDeltas = container->AddTessellateID(&object, 1, new MekRawColldouble{0.5});
  EXPECT_EQ(container->GetNbTessellateIDDeltaParams(), 3);
  ASSERT_TRUE(withDeltas->HasDelta());
  // Lists are compared by their values, not by address: a new list with the same 0.5 finds the
  // entry made above, and the count stays at 3.
  EXPECT_EQ(container->AddTessellateID(&object, 0, new MekRawColldouble{0.5}), withDeltas);
  // With the list no longer empty, an unknown object gets a single entry, which takes the count
  // from 3 to 4 and not to 5.
  EXPECT_NE(container->AddTessellateID(&other, 1, nullptr), plus);
  EXPECT_EQ(container->GetNbTessellateIDDeltaParams(), 4);

  // The identifiers of polygons have a list and seeds of their own: tag 17 enters two, and tag 18
  // then adds only one.
  MekTessellatePolyID* polygon = container->AddTessellateID(17L, 1);
  ASSERT_EQ(container->GetNbTessellatePolyID(), 2);
  EXPECT_EQ(container->GetTessellatePolyID(1), polygon);
  EXPECT_EQ(container->GetTessellatePolyID(2)->GetOrientation(), -1);
  EXPECT_EQ(container->AddTessellateID(18L, 1)->GetTag(), 18);
  EXPECT_EQ(container->GetNbTessellatePolyID(), 3);

  container->RemoveTessellateID(withDeltas);
  container->RemoveTessellateID(polygon);
  // The cast picks the overload, since a bare nullptr would fit the pointer types of both.
  container->RemoveTessellateID(static_cast<MekTessellatePolyID*>(nullptr));
  EXPECT_EQ(container->GetNbTessellateIDDeltaParams(), 3);
  EXPECT_EQ(container->GetNbTessellatePolyID(), 2);
  // Removed entries belong to the caller, as with the keys.
  delete withDeltas;
  delete polygon;
}

// A body of its own factory, a configuration and a key, for the cell tests.
struct CellFixture {
  SampleBody box = MakeBuiltInBody("box");
  MekRef<MekSoftwareConfiguration> configuration = MekMakeRef<MekSoftwareConfiguration>();
  MekTessellateParamCache key{0.1, 0.1, 0.5, 10, 0, 0, 0, 0};
  MekFace* face = box._Body->GetFaces()[0];
  MekEdge* edge = box._Body->GetEdges()[0];
};

TEST(ParamCacheContainer, DropsACellsCacheWhenItsTagChangesItIsRemovedOrItsFactoryEnds) {
  for (const char* way : {"fresh tag", "removal", "factory end"}) {
    StartNewSession();
    // Declared before the cells, so it is destroyed after them and is still there when their
    // factory closes.
    Held container;
    CellFixture cells;
    auto cache = MekMakeRef<MekTessFaceDataCache>();
    EXPECT_EQ(container->RegisterDataCache(cells.key, cells.configuration.Get(), r, cells.face, cache.Get()), S_OK);
    EXPECT_EQ(CountOf(*cache), 2) << way;
    // Registering stamps the cache with the cell's tag. A later lookup can thus tell that the cell
    // has changed since.
    EXPECT_EQ(cache->GetStamp(), cells.face->GetPersistentTag());
    const MekTessDataCache* found = nullptr;
    // A key within the resolution finds it.
    const MekTessellateParamCache nearKey(0.1 + 0.5 * r, 0.1, 0.5, 10, 0, 0, 0, 0);
    EXPECT_EQ(container->LocateDataCache(nearKey, cells.configuration.Get(), r, cells.face, found), 1);
    EXPECT_EQ(found, cache.Get());
    EXPECT_EQ(container->GetDataCache(cells.key, cells.configuration.Get(), r, cells.face, found), S_OK);
    // GetDataCache adds a reference for its caller: the test, the container and found make 3.
    // LocateDataCache above only lends the pointer, so it needs no release.
    EXPECT_EQ(CountOf(*cache), 3);
    found->Release();

    // Converted to a string so that the characters are compared and not the addresses of two
    // literals.
    if (way == std::string("fresh tag")) {
      GiveFreshTag(*cells.box._Factory, *cells.face);
      // The stamp no longer equals the renewed tag, so the lookup answers 0, sets found to null
      // and drops the container's reference, leaving only the test's.
      EXPECT_EQ(container->LocateDataCache(cells.key, cells.configuration.Get(), r, cells.face, found), 0);
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(CountOf(*cache), 1);
      EXPECT_EQ(container->GetDataCache(cells.key, cells.configuration.Get(), r, cells.face, found), E_FAIL);
    } else if (way == std::string("removal")) {
      cells.box._Factory->Remove(cells.face);
      // Here no lookup is needed: the removal itself makes the container let go, and so does the
      // end of the factory below.
      EXPECT_EQ(CountOf(*cache), 1);
    } else {
      cells.box._Factory.reset();
      EXPECT_EQ(CountOf(*cache), 1);
      EXPECT_EQ(container->GetFactoryPart(nullptr), nullptr);
    }
  }
}

TEST(ParamCacheContainer, KeepsDataAndDeltaCachesApartAndAcceptsNullCaches) {
  StartNewSession();
  Held container;
  CellFixture cells;
  auto data = MekMakeRef<MekTessFaceDataCache>(), delta = MekMakeRef<MekTessFaceDataCache>();
  const MekSoftwareConfiguration* configuration = cells.configuration.Get();
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.face, data.Get()), S_OK);
  EXPECT_EQ(container->RegisterDeltaCache(cells.key, configuration, r, cells.face, delta.Get()), S_OK);
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.edge, nullptr), S_OK);
  const MekTessDataCache* found = nullptr;
  EXPECT_EQ(container->LocateDeltaCache(cells.key, configuration, r, cells.face, found), 1);
  EXPECT_EQ(found, delta.Get());
  // An answer of 1 with a null pointer means that an entry exists and holds no cache; 0 means that
  // there is no entry. Callers must look at the answer, not only at the pointer.
  EXPECT_EQ(container->LocateDataCache(cells.key, configuration, r, cells.edge, found), 1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(container->GetDataCache(cells.key, configuration, r, cells.edge, found), S_OK);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(container->LocateDeltaCache(cells.key, configuration, r, cells.edge, found), 0);

  // Registering again replaces the entry, releasing the cache held before.
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.face, delta.Get()), S_OK);
  EXPECT_EQ(CountOf(*data), 1);
  // The test holds one reference and the data and delta entries of the face hold one each.
  EXPECT_EQ(CountOf(*delta), 3);

  // Unregistering takes the interned key as given.
  MekTessellateParamCache* interned = container->AddTessellateParamCache(cells.key, r);
  // The key is matched by identity here: cells.key has equal values but is not the interned
  // object, so the call answers S_OK and removes nothing. The pointer from AddTessellateParamCache
  // is needed to reach the entry, and then the count falls from 3 to 2.
  EXPECT_EQ(container->UnregisterDeltaCache(cells.key, configuration, r, cells.face), S_OK);  // not interned
  EXPECT_EQ(CountOf(*delta), 3);
  EXPECT_EQ(container->UnregisterDeltaCache(*interned, configuration, r, cells.face), S_OK);
  EXPECT_EQ(CountOf(*delta), 2);
  EXPECT_EQ(container->UnregisterDeltaCache(*interned, configuration, r, cells.edge), S_OK);  // never registered

  // Drops every entry of the factory at once, the face's data cache as well as the null entry of
  // the edge.
  container->EmptyFactoryDataCache(cells.box._Factory.get());
  EXPECT_EQ(CountOf(*delta), 1);
  EXPECT_EQ(container->LocateDataCache(cells.key, configuration, r, cells.edge, found), 0);
}

TEST(ParamCacheContainer, AnswersMissingCellsFactoriesAndParts) {
  StartNewSession();
  Held container;
  // Two fixtures give two factories, and nothing is registered for a cell of elsewhere, so its
  // factory never gets a part.
  CellFixture cells, elsewhere;
  const MekSoftwareConfiguration* configuration = cells.configuration.Get();
  const MekTessDataCache* found = nullptr;
  auto cache = MekMakeRef<MekTessFaceDataCache>();
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, nullptr, cache.Get()), E_FAIL);
  EXPECT_EQ(container->GetDataCache(cells.key, configuration, r, nullptr, found), E_FAIL);
  EXPECT_EQ(container->LocateDeltaCache(cells.key, configuration, r, nullptr, found), 0);
  EXPECT_EQ(container->UnregisterDataCache(cells.key, configuration, r, nullptr), E_FAIL);
  // A factory without a part.
  EXPECT_EQ(container->GetDataCache(cells.key, configuration, r, elsewhere.face, found), E_FAIL);
  EXPECT_EQ(container->LocateDataCache(cells.key, configuration, r, elsewhere.face, found), 0);
  // A missing part is S_FALSE when unregistering, as there is nothing to undo, but E_FAIL when
  // getting. A null cell is E_FAIL for both.
  EXPECT_EQ(container->UnregisterDataCache(cells.key, configuration, r, elsewhere.face), S_FALSE);
  EXPECT_EQ(container->UnregisterDeltaCache(cells.key, configuration, r, elsewhere.face), S_FALSE);
  EXPECT_EQ(container->GetFactoryPart(elsewhere.box._Factory.get()), nullptr);
  // The refused registration took no reference.
  EXPECT_EQ(CountOf(*cache), 1);
}

TEST(ParamCacheContainer, EntersNothingWhenAnAllocationFails) {
  StartNewSession();
  Held container;
  CellFixture cells;
  const MekSoftwareConfiguration* configuration = cells.configuration.Get();
  // An argument of 1 makes the next allocation fail, 2 the one after it, and 0 ends the failing.
  MekFailAllocation(1);
  EXPECT_EQ(container->AddTessellateParamCache(cells.key, r), nullptr);
  MekFailAllocation(0);
  EXPECT_EQ(container->GetNbTessellateParamCache(), 0);
  // Interned ahead of the next step on purpose: with the key already there, the allocation that
  // fails in the registration is that of the factory's part.
  MekTessellateParamCache* interned = container->AddTessellateParamCache(cells.key, r);
  ASSERT_NE(interned, nullptr);
  EXPECT_EQ(container->GetNbTessellateParamCache(), 1);

  // The part of a factory, made on the first registration.
  MekFailAllocation(1);
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.face, nullptr), E_FAIL);
  MekFailAllocation(0);
  EXPECT_EQ(container->GetFactoryPart(cells.box._Factory.get()), nullptr);
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.face, nullptr), S_OK);
  EXPECT_NE(container->GetFactoryPart(cells.box._Factory.get()), nullptr);

  // A new key on a registration.
  const MekTessellateParamCache other(0.3, 0.3, 0.5, 10, 0, 0, 0, 0);
  // The part exists by now, so this time the failure hits the new key. The list must stay at one
  // key, and the same call must succeed once allocations work again.
  MekFailAllocation(1);
  EXPECT_EQ(container->RegisterDataCache(other, configuration, r, cells.face, nullptr), E_FAIL);
  MekFailAllocation(0);
  EXPECT_EQ(container->GetNbTessellateParamCache(), 1);
  EXPECT_EQ(container->RegisterDataCache(other, configuration, r, cells.face, nullptr), S_OK);
  EXPECT_EQ(container->GetNbTessellateParamCache(), 2);

  // The seeds of the identifiers come in pairs: when the second cannot be made, neither is entered, and the next call
  // seeds both.
  int object = 0;
  // Lets the first seed be made and fails the second. Keeping the first alone would leave the list
  // non-empty, and the opposite orientation would then never be seeded with it.
  MekFailAllocation(2);
  EXPECT_EQ(container->AddTessellateID(&object, -1, nullptr), nullptr);
  MekFailAllocation(0);
  EXPECT_EQ(container->GetNbTessellateIDDeltaParams(), 0);
  MekTessellateIDDeltaParams* minus = container->AddTessellateID(&object, -1, nullptr);
  ASSERT_EQ(container->GetNbTessellateIDDeltaParams(), 2);
  EXPECT_EQ(container->GetTessellateIDDeltaParams(2), minus);
}

TEST(ParamCacheContainer, ForgetsACurrentFactoryThatCloses) {
  StartNewSession();
  Held container;
  CellFixture cells;
  const MekSoftwareConfiguration* configuration = cells.configuration.Get();
  auto current = std::make_unique<MekGeoFactory>();
  container->SetCurrentFactory(current.get());
  auto cache = MekMakeRef<MekTessFaceDataCache>();
  // While a current factory is set, registrations go to its part instead of that of the cell's own
  // factory.
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.face, cache.Get()), S_OK);
  EXPECT_NE(container->GetFactoryPart(current.get()), nullptr);
  EXPECT_EQ(container->GetFactoryPart(cells.box._Factory.get()), nullptr);
  // Unregistering asks the cell for its own factory, which has no part.
  EXPECT_EQ(container->UnregisterDataCache(cells.key, configuration, r, cells.face), S_FALSE);

  // The container hears of the closing: it forgets the pointer, which would otherwise dangle, and
  // drops the part with its reference to the cache. The next registration falls back to the cell's
  // own factory.
  current.reset();
  EXPECT_EQ(container->GetCurrentFactory(), nullptr);
  EXPECT_EQ(CountOf(*cache), 1);
  EXPECT_EQ(container->RegisterDataCache(cells.key, configuration, r, cells.face, cache.Get()), S_OK);
  EXPECT_NE(container->GetFactoryPart(cells.box._Factory.get()), nullptr);

  container->ResetCurrentFactory();
  // Drops the parts of the factories while the factories live on, so the cache is down to the
  // test's reference.
  container->EmptyMapFactoryToCacheContainer();
  EXPECT_EQ(CountOf(*cache), 1);
  EXPECT_EQ(container->GetFactoryPart(cells.box._Factory.get()), nullptr);
}

TEST(ParamCacheContainer, FindsTheSameFactoryInBothQueryModes) {
  const bool saved = MekRIXUVCacheSwitches::UseActiveImplicitEvent;
  for (const bool active : {false, true}) {
    // Set before the session starts, so the container of each pass is obtained and used under one
    // mode.
    MekRIXUVCacheSwitches::UseActiveImplicitEvent = active;
    StartNewSession();
    Held container;
    CellFixture cells;
    EXPECT_EQ(container->RegisterDeltaCache(cells.key, cells.configuration.Get(), r, cells.edge, nullptr), S_OK);
    EXPECT_NE(container->GetFactoryPart(cells.box._Factory.get()), nullptr) << active;
  }
  // The switch is a static shared with the other tests, so its earlier value is put back. A failed
  // EXPECT does not leave the test, so this line is still reached after one.
  MekRIXUVCacheSwitches::UseActiveImplicitEvent = saved;
}

// Checked when compiling: a copy would hold the same counted caches and owned entries as the
// original without having taken them itself.
static_assert(!std::is_copy_constructible_v<MekTessellateParamCacheContainer>);
static_assert(!std::is_copy_assignable_v<MekTessellateParamCacheContainer>);
static_assert(!std::is_copy_constructible_v<MekTessellateParamCacheContainerFactory>);
// Both are the platform's listeners, and so its polymorphic objects.
static_assert(std::is_base_of_v<MekRIXVirtual, MekTessellateParamCacheContainer>);
static_assert(std::is_base_of_v<MekRIXVirtual, MekTessellateParamCacheContainerFactory>);

}  // namespace
