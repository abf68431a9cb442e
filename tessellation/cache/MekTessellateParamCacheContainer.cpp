// The container of a query session. Keys are interned by a linear search from the most recently used end, with the
// key found moved to that end; identifiers by a search from the first entry, since the two seeded ones of an object
// answer most queries. Cells' caches are kept per factory; see MekTessellateParamCacheContainerFactory.

#include "tessellation/cache/MekTessellateParamCacheContainer.h"

#include <new>
#include <utility>

#include "platform/model/MekRIXTessellateID.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekCell.h"
#include "platform/topology/MekIRIXSession.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainerFactory.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"

namespace {

// The container of the latest session asked for. It holds no reference of its own.
MekTessellateParamCacheContainer* kept = nullptr;

// The modes of the modeller object's container query.
constexpr int kQueryActiveImplicit = 7;
constexpr int kQueryImplicit = 8;

// The switch is read at each call, so a change of it takes effect with the next query.
int FactoryQueryMode() { return MekRIXUVCacheSwitches::UseActiveImplicitEvent ? kQueryActiveImplicit : kQueryImplicit; }

MekGeoFactory* OwnFactory(const MekCell& cell) { return cell.GetContainer(1, FactoryQueryMode()); }

}  // namespace

// The session pointer decides whether the kept container can be reused. When the session has
// changed, the former container is not deleted here: its holders still have their references, and
// it goes with their last Release. A new container starts with a count of 0, which the increment
// below raises to 1 for this caller.
MekTessellateParamCacheContainer* MekTessellateParamCacheContainer::GetTessellateParamCacheContainer() {
  MekIRIXSession* session = MekRIXQuerySession();
  if (!kept || kept->_Session != session) kept = new MekTessellateParamCacheContainer(session);
  ++kept->_References;
  return kept;
}

void MekTessellateParamCacheContainer::Release() {
  // The object may be gone after this line, so nothing here may touch a member afterwards.
  if (--_References == 0) delete this;
}

MekTessellateParamCacheContainer::MekTessellateParamCacheContainer(MekIRIXSession* session) : _Session(session) {}

MekTessellateParamCacheContainer::~MekTessellateParamCacheContainer() {
  _TessBody = MekRef<MekRIXTessBody>();
  // A container of a later session may already have taken this place. Clearing it without the test
  // would make the next request build a second container for that session.
  if (kept == this) kept = nullptr;
  for (MekTessellateParamCache* key : _Keys) delete key;
  for (MekTessellateIDDeltaParams* id : _DeltaIds) delete id;
  for (MekTessellatePolyID* id : _PolyIds) delete id;
  EmptyMapFactoryToCacheContainer();
  // Drops the reference obtained when GetMemoryManager created the manager; it is null if nobody
  // asked for one.
  if (_MemoryManager) _MemoryManager->Release();
}

// --- Interning ---

MekTessellateParamCache* MekTessellateParamCacheContainer::AddTessellateParamCache(const MekTessellateParamCache& key,
                                                                                   double resolution) {
  // The list counts from 1, so the last entry is at Size() and an empty list skips the loop.
  const int last = _Keys.Size();
  for (int index = last; index >= 1; --index) {
    // Matching is tolerant and not transitive, so a key can match several kept ones. The one
    // nearest the end wins, which makes the result depend on earlier calls.
    if (!_Keys[index]->IsMatching(key, resolution)) continue;
    // This is a swap and not a rotation: with A, B, C, D kept, finding B leaves A, D, C, B. Only
    // the pointers move, so key addresses held elsewhere stay valid.
    if (index != last) std::swap(_Keys[index], _Keys[last]);
    return _Keys[last];
  }
  // The list's growth may run out of memory too; the copy is then not kept.
  std::unique_ptr<MekTessellateParamCache> copy(new (std::nothrow) MekTessellateParamCache(key));
  if (copy) _Keys.Append(copy.get());
  return copy.release();
}

MekTessellateIDDeltaParams* MekTessellateParamCacheContainer::AddTessellateID(const void* cachePtr, int orientation,
                                                                              MekRawColldouble* deltas) {
  // The probe is built before anything can fail because it takes the deltas over: each return
  // below, the null ones included, then frees them.
  const MekTessellateIDDeltaParams probe(cachePtr, orientation, deltas);
  // Seeding happens only while the list is empty. Identifiers of a second cachePtr are appended
  // one by one as they are asked for.
  if (_DeltaIds.IsEmpty()) {
    std::unique_ptr<MekTessellateIDDeltaParams> plus(new (std::nothrow)
                                                         MekTessellateIDDeltaParams(cachePtr, 1, nullptr));
    std::unique_ptr<MekTessellateIDDeltaParams> minus(
        plus ? new (std::nothrow) MekTessellateIDDeltaParams(cachePtr, -1, nullptr) : nullptr);
    // The second seed is tried only if the first was made, so this one test covers both. Neither
    // has been appended yet, and a failed allocation leaves the list empty for the next call to
    // seed again.
    if (!minus) return nullptr;
    _DeltaIds.Append(plus.get());
    // Ownership is given up only after the append, so a seed is still freed if the list cannot
    // grow.
    plus.release();
    _DeltaIds.Append(minus.get());
    minus.release();
  }
  // The search runs after the seeding, so a first call for (p, -1) without deltas returns the
  // second seed and adds no third entry.
  for (MekTessellateIDDeltaParams* id : _DeltaIds)
    if (*id == probe) return id;
  std::unique_ptr<MekTessellateIDDeltaParams> copy(new (std::nothrow) MekTessellateIDDeltaParams(probe));
  if (copy) _DeltaIds.Append(copy.get());
  return copy.release();
}

// On an empty list, a call with tag 7 and orientation 1 enters (7, 1) and (7, -1) and returns the
// first. A following call with tag 9 and orientation -1 passes over both and appends (9, -1)
// alone.
MekTessellatePolyID* MekTessellateParamCacheContainer::AddTessellateID(long tag, int orientation) {
  const MekTessellatePolyID probe(tag, orientation);
  if (_PolyIds.IsEmpty()) {
    std::unique_ptr<MekTessellatePolyID> plus(new (std::nothrow) MekTessellatePolyID(tag, 1));
    std::unique_ptr<MekTessellatePolyID> minus(plus ? new (std::nothrow) MekTessellatePolyID(tag, -1) : nullptr);
    // As for the delta identifiers, both seeds exist before either is appended.
    if (!minus) return nullptr;
    _PolyIds.Append(plus.get());
    plus.release();
    _PolyIds.Append(minus.get());
    minus.release();
  }
  for (MekTessellatePolyID* id : _PolyIds)
    if (*id == probe) return id;
  std::unique_ptr<MekTessellatePolyID> copy(new (std::nothrow) MekTessellatePolyID(probe));
  if (copy) _PolyIds.Append(copy.get());
  return copy.release();
}

void MekTessellateParamCacheContainer::RemoveSettings(MekTessellateParamCache* key) {
  // The destructor deletes what is still on the list, so from here on freeing the key is up to the
  // caller.
  if (key) _Keys.RemoveValue(key);
}

void MekTessellateParamCacheContainer::RemoveTessellateID(MekTessellateIDDeltaParams* id) {
  if (id) _DeltaIds.RemoveValue(id);
}

void MekTessellateParamCacheContainer::RemoveTessellateID(MekTessellatePolyID* id) {
  if (id) _PolyIds.RemoveValue(id);
}

// --- Cells' caches ---

MekGeoFactory* MekTessellateParamCacheContainer::FactoryForLookup(const MekCell& cell) const {
  // A current factory takes precedence for every cell, and the cell is then not queried at all.
  // The result is null when neither gives a factory.
  return _CurrentFactory ? _CurrentFactory : OwnFactory(cell);
}

MekTessellateParamCacheContainerFactory* MekTessellateParamCacheContainer::GetFactoryPart(
    const MekGeoFactory* factory) const {
  // Locate gives the address of the stored pointer, or null for an unknown factory. Null is never
  // entered as a factory, so asking for it finds nothing.
  MekTessellateParamCacheContainerFactory* const* part = _Parts.Locate(factory);
  return part ? *part : nullptr;
}

// The factory must not be null, since making a part dereferences it; PartAndKeyFor tests it first.
MekTessellateParamCacheContainerFactory* MekTessellateParamCacheContainer::FindOrMakePart(MekGeoFactory* factory) {
  if (MekTessellateParamCacheContainerFactory* part = GetFactoryPart(factory)) return part;
  auto* part = new (std::nothrow) MekTessellateParamCacheContainerFactory(*factory);
  if (part) _Parts.Insert(factory, part);
  return part;
}

bool MekTessellateParamCacheContainer::PartAndKeyFor(const MekTessellateParamCache& key, double resolution,
                                                     MekCell* cell, MekTessellateParamCacheContainerFactory*& part,
                                                     const MekTessellateParamCache*& interned) {
  if (!cell) return false;
  MekGeoFactory* factory = FactoryForLookup(*cell);
  if (!factory) return false;
  part = FindOrMakePart(factory);
  if (!part) return false;
  // The key is interned last, so a failure to get a part adds no key. If the interning fails
  // instead, a part just made stays in the map, empty, until its factory closes or the map is
  // emptied.
  interned = AddTessellateParamCache(key, resolution);
  return interned != nullptr;
}

bool MekTessellateParamCacheContainer::ExistingPartAndKeyFor(const MekTessellateParamCache& key, double resolution,
                                                             MekCell* cell,
                                                             MekTessellateParamCacheContainerFactory*& part,
                                                             const MekTessellateParamCache*& interned) {
  if (!cell) return false;
  // A cell without factory needs no test of its own: the null goes through GetFactoryPart, which
  // finds no part for it.
  part = GetFactoryPart(FactoryForLookup(*cell));
  if (!part) return false;
  // A lookup interns too. Once the part exists, asking for parameters never used before adds a key
  // to the list even if the cell has no cache under it, and a match changes the search order. A
  // missing part returns earlier and leaves the list alone.
  interned = AddTessellateParamCache(key, resolution);
  return interned != nullptr;
}

MekTessellateParamCacheContainerFactory* MekTessellateParamCacheContainer::OwnFactoryPart(const MekCell& cell) const {
  // Asks the cell directly instead of going through FactoryForLookup, so a current factory has no
  // influence on the unregistering methods.
  MekGeoFactory* factory = OwnFactory(cell);
  return factory ? GetFactoryPart(factory) : nullptr;
}

MekStatus MekTessellateParamCacheContainer::RegisterDataCache(const MekTessellateParamCache& key,
                                                              const MekSoftwareConfiguration* configuration,
                                                              double resolution, MekCell* cell,
                                                              const MekTessDataCache* cache) {
  MekTessellateParamCacheContainerFactory* part = nullptr;
  const MekTessellateParamCache* interned = nullptr;
  if (!PartAndKeyFor(key, resolution, cell, part, interned)) return E_FAIL;
  // The part receives the interned key and not the caller's, so equal parameters from different
  // callers reach it as one address.
  return part->RegisterDataCache(*interned, configuration, cell, cache);
}

MekStatus MekTessellateParamCacheContainer::RegisterDeltaCache(const MekTessellateParamCache& key,
                                                               const MekSoftwareConfiguration* configuration,
                                                               double resolution, MekCell* cell,
                                                               const MekTessDataCache* cache) {
  MekTessellateParamCacheContainerFactory* part = nullptr;
  const MekTessellateParamCache* interned = nullptr;
  if (!PartAndKeyFor(key, resolution, cell, part, interned)) return E_FAIL;
  return part->RegisterDeltaCache(*interned, configuration, cell, cache);
}

MekStatus MekTessellateParamCacheContainer::GetDataCache(const MekTessellateParamCache& key,
                                                         const MekSoftwareConfiguration* configuration,
                                                         double resolution, MekCell* cell,
                                                         const MekTessDataCache*& out) {
  MekTessellateParamCacheContainerFactory* part = nullptr;
  const MekTessellateParamCache* interned = nullptr;
  // On this failure out is not written, so the caller must test the status before using it. The
  // same holds for the other three lookups.
  if (!ExistingPartAndKeyFor(key, resolution, cell, part, interned)) return E_FAIL;
  return part->GetDataCache(*interned, configuration, cell, out);
}

MekStatus MekTessellateParamCacheContainer::GetDeltaCache(const MekTessellateParamCache& key,
                                                          const MekSoftwareConfiguration* configuration,
                                                          double resolution, MekCell* cell,
                                                          const MekTessDataCache*& out) {
  MekTessellateParamCacheContainerFactory* part = nullptr;
  const MekTessellateParamCache* interned = nullptr;
  if (!ExistingPartAndKeyFor(key, resolution, cell, part, interned)) return E_FAIL;
  return part->GetDeltaCache(*interned, configuration, cell, out);
}

unsigned char MekTessellateParamCacheContainer::LocateDataCache(const MekTessellateParamCache& key,
                                                                const MekSoftwareConfiguration* configuration,
                                                                double resolution, MekCell* cell,
                                                                const MekTessDataCache*& out) {
  MekTessellateParamCacheContainerFactory* part = nullptr;
  const MekTessellateParamCache* interned = nullptr;
  // Here the failure is a plain 0, with no distinction between a missing cell, factory, part or
  // key.
  if (!ExistingPartAndKeyFor(key, resolution, cell, part, interned)) return 0;
  return part->LocateDataCache(*interned, configuration, cell, out);
}

unsigned char MekTessellateParamCacheContainer::LocateDeltaCache(const MekTessellateParamCache& key,
                                                                 const MekSoftwareConfiguration* configuration,
                                                                 double resolution, MekCell* cell,
                                                                 const MekTessDataCache*& out) {
  MekTessellateParamCacheContainerFactory* part = nullptr;
  const MekTessellateParamCache* interned = nullptr;
  if (!ExistingPartAndKeyFor(key, resolution, cell, part, interned)) return 0;
  return part->LocateDeltaCache(*interned, configuration, cell, out);
}

MekStatus MekTessellateParamCacheContainer::UnregisterDataCache(const MekTessellateParamCache& key,
                                                                const MekSoftwareConfiguration* configuration,
                                                                double /*resolution*/, MekCell* cell) {
  if (!cell) return E_FAIL;
  MekTessellateParamCacheContainerFactory* part = OwnFactoryPart(*cell);
  // Nothing can be registered in a factory without a part, so this is reported as nothing done and
  // not as an error.
  if (!part) return S_FALSE;
  // The key is passed on without interning, which is why the resolution is unused: a key that
  // merely matches the interned one is not replaced by it here.
  return part->UnregisterDataCache(key, configuration, cell);
}

MekStatus MekTessellateParamCacheContainer::UnregisterDeltaCache(const MekTessellateParamCache& key,
                                                                 const MekSoftwareConfiguration* configuration,
                                                                 double /*resolution*/, MekCell* cell) {
  if (!cell) return E_FAIL;
  MekTessellateParamCacheContainerFactory* part = OwnFactoryPart(*cell);
  if (!part) return S_FALSE;
  // As for data caches, the part gets the caller's own key object.
  return part->UnregisterDeltaCache(key, configuration, cell);
}

// --- Factories ---

void MekTessellateParamCacheContainer::EmptyFactoryDataCache(MekGeoFactory* factory) {
  // The part itself stays in the map with its delta caches, and a factory without a part is
  // ignored.
  if (MekTessellateParamCacheContainerFactory* part = GetFactoryPart(factory)) part->EmptyMapCellToDataCache();
}

void MekTessellateParamCacheContainer::EmptyFactoryDeltaCache(MekGeoFactory* factory) {
  if (MekTessellateParamCacheContainerFactory* part = GetFactoryPart(factory)) part->EmptyMapCellToDeltaCache();
}

void MekTessellateParamCacheContainer::EmptyMapFactoryToCacheContainer() {
  // The map still points at deleted parts until RemoveAll has run, so nothing may look up a part
  // in between. Interned keys and the current factory are left as they are.
  for (const auto& [factory, part] : _Parts) delete part;
  _Parts.RemoveAll();
}

void MekTessellateParamCacheContainer::Closing(MekGeoFactory* factory, short /*reason*/) {
  // Done before the part is looked up, because the current factory may be one that never got a
  // part and would otherwise remain set after closing.
  if (_CurrentFactory == factory) _CurrentFactory = nullptr;
  MekTessellateParamCacheContainerFactory* part = GetFactoryPart(factory);
  if (!part) return;
  // The entry leaves the map before the part is deleted, so no lookup can meet a part that is
  // being destroyed.
  _Parts.Remove(factory);
  delete part;
}

// --- Other ---

void MekTessellateParamCacheContainer::SetTessBody(MekRIXTessBody* body) { _TessBody = MekRef<MekRIXTessBody>(body); }

MekRIXTessBody* MekTessellateParamCacheContainer::GetTessBody() const {
  // This reference belongs to the caller, who has to release it; the container keeps its own.
  if (_TessBody) _TessBody->AddRef();
  return _TessBody.Get();
}

MekRIXMemoryManager* MekTessellateParamCacheContainer::GetMemoryManager() {
  // The container keeps the reference from Create until its destructor. The pointer is returned
  // without a further one, so a caller must not release it.
  if (!_MemoryManager) _MemoryManager = MekRIXMemoryManager::Create("MekTessellateParamCacheContainer");
  return _MemoryManager;
}
