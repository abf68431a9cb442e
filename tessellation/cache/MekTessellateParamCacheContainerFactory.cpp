// The cells' caches of one factory. Entries are keyed by the address of an interned key, so that a lookup is two hash
// probes; the tolerant matching of keys happens once, when the container interns the caller's key.

#include "tessellation/cache/MekTessellateParamCacheContainerFactory.h"

#include <new>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekCell.h"

namespace {

// Keeps two separate tables of cell caches, data and delta, each a map from key address to a map
// from cell to cache pointer. The public methods pick a table and pass the call on to its Family,
// where Get is built on Locate. An entry goes by replacement, by unregistering, by a lookup that
// finds its stamp out of date, by removal of the cell or by emptying, and each way gives back the
// reference taken at registration.
constexpr int kCellComponents = MekCellType;

// The inner maps hold void*, so the pointer must have gone in as a MekTessDataCache*: the cast
// back adjusts no address. A null entry holds no reference.
void ReleaseCache(void* cache) {
  if (cache) static_cast<const MekTessDataCache*>(cache)->Release();
}

}  // namespace

MekTessellateParamCacheContainerFactory::MekTessellateParamCacheContainerFactory(MekGeoFactory& factory)
    : MekRIXEventRemoveComponent(factory, kCellComponents), _Factory(&factory) {}

MekTessellateParamCacheContainerFactory::~MekTessellateParamCacheContainerFactory() {
  EmptyMapCellToDataCache();
  EmptyMapCellToDeltaCache();
}

// Stamps the cache with the cell's present tag, which Locate compares later. Only the key's
// address is kept, so the key must stay where it is: an equal key at another address opens a map
// of its own.
MekStatus MekTessellateParamCacheContainerFactory::Family::Register(const MekTessellateParamCache& key, MekCell* cell,
                                                                    const MekTessDataCache* cache) {
  if (!cell) return E_FAIL;
  std::unique_ptr<CellMap>* found = _Maps.Locate(&key);
  if (!found) {
    auto made = std::unique_ptr<CellMap>(new (std::nothrow) CellMap);
    if (!made) return E_FAIL;
    _Maps.Insert(&key, std::move(made));
    found = _Maps.Locate(&key);
  }
  CellMap& cells = **found;
  // The old entry is removed, not just overwritten, so that its reference is given back and Put
  // meets a cell without an entry.
  if (void** held = cells.Locate(cell)) {
    ReleaseCache(*held);
    cells.Remove(cell);
  }
  if (cache) {
    cache->SetStamp(cell->GetPersistentTag());
    cache->AddRef();
  }
  return cells.Put(cell, const_cast<MekTessDataCache*>(cache)) == 0 ? S_OK : S_FALSE;
}

// Gives 0 for no entry, 1 with a null out for an entry holding a null cache, and 1 with out set
// when the stamp matches. The pointer is lent, so a caller that keeps it must add a reference, as
// Get does.
unsigned char MekTessellateParamCacheContainerFactory::Family::Locate(const MekTessellateParamCache& key, MekCell* cell,
                                                                      const MekTessDataCache*& out) {
  if (!cell) return 0;
  out = nullptr;
  std::unique_ptr<CellMap>* cells = _Maps.Locate(&key);
  if (!cells) return 0;
  void** held = (*cells)->Locate(cell);
  if (!held) return 0;
  const auto* cache = static_cast<const MekTessDataCache*>(*held);
  if (!cache) return 1;
  // A cache registered while the cell had tag 7 carries stamp 7. If the cell now has tag 9, the
  // two differ and the entry is released, removed and reported missing.
  if (cache->GetStamp() == cell->GetPersistentTag()) {
    out = cache;
    return 1;
  }
  cache->Release();
  (*cells)->Remove(cell);
  return 0;
}

MekStatus MekTessellateParamCacheContainerFactory::Family::Get(const MekTessellateParamCache& key, MekCell* cell,
                                                               const MekTessDataCache*& out) {
  if (!cell || !Locate(key, cell, out)) return E_FAIL;
  if (out) out->AddRef();
  return S_OK;
}

// Compares no stamp, so a stale entry is released as well. The key's map stays, even when this was
// its last cell.
MekStatus MekTessellateParamCacheContainerFactory::Family::Unregister(const MekTessellateParamCache& key,
                                                                      MekCell* cell) {
  if (!cell) return E_FAIL;
  std::unique_ptr<CellMap>* cells = _Maps.Locate(&key);
  if (!cells) return S_OK;
  void** held = (*cells)->Locate(cell);
  if (!held) return S_OK;
  ReleaseCache(*held);
  return (*cells)->Remove(cell) ? S_OK : E_FAIL;
}

// Entries are grouped by key first, so each key's map is searched for the cell. Removing from an
// inner map leaves the outer one, which is being walked, unchanged.
void MekTessellateParamCacheContainerFactory::Family::Forget(const MekCell* cell) {
  for (const auto& [key, cells] : _Maps) {
    if (void** held = cells->Locate(cell)) {
      ReleaseCache(*held);
      cells->Remove(cell);
    }
  }
}

void MekTessellateParamCacheContainerFactory::Family::Empty() {
  // The references must be given back before RemoveAll, since the inner maps hold bare pointers
  // and would drop them unreleased.
  for (const auto& [key, cells] : _Maps)
    for (const auto& [cell, cache] : *cells) ReleaseCache(cache);
  _Maps.RemoveAll();
}

// The configuration takes no part in the lookup: registering the same key and cell under a second
// configuration replaces the first cache.
MekStatus MekTessellateParamCacheContainerFactory::RegisterDataCache(const MekTessellateParamCache& key,
                                                                     const MekSoftwareConfiguration* /*configuration*/,
                                                                     MekCell* cell, const MekTessDataCache* cache) {
  return _Data.Register(key, cell, cache);
}

MekStatus MekTessellateParamCacheContainerFactory::RegisterDeltaCache(const MekTessellateParamCache& key,
                                                                      const MekSoftwareConfiguration* /*configuration*/,
                                                                      MekCell* cell, const MekTessDataCache* cache) {
  return _Delta.Register(key, cell, cache);
}

MekStatus MekTessellateParamCacheContainerFactory::GetDataCache(const MekTessellateParamCache& key,
                                                                const MekSoftwareConfiguration* /*configuration*/,
                                                                MekCell* cell, const MekTessDataCache*& out) {
  return _Data.Get(key, cell, out);
}

MekStatus MekTessellateParamCacheContainerFactory::GetDeltaCache(const MekTessellateParamCache& key,
                                                                 const MekSoftwareConfiguration* /*configuration*/,
                                                                 MekCell* cell, const MekTessDataCache*& out) {
  return _Delta.Get(key, cell, out);
}

unsigned char MekTessellateParamCacheContainerFactory::LocateDataCache(
    const MekTessellateParamCache& key, const MekSoftwareConfiguration* /*configuration*/, MekCell* cell,
    const MekTessDataCache*& out) {
  return _Data.Locate(key, cell, out);
}

unsigned char MekTessellateParamCacheContainerFactory::LocateDeltaCache(
    const MekTessellateParamCache& key, const MekSoftwareConfiguration* /*configuration*/, MekCell* cell,
    const MekTessDataCache*& out) {
  return _Delta.Locate(key, cell, out);
}

MekStatus MekTessellateParamCacheContainerFactory::UnregisterDataCache(
    const MekTessellateParamCache& key, const MekSoftwareConfiguration* /*configuration*/, MekCell* cell) {
  return _Data.Unregister(key, cell);
}

MekStatus MekTessellateParamCacheContainerFactory::UnregisterDeltaCache(
    const MekTessellateParamCache& key, const MekSoftwareConfiguration* /*configuration*/, MekCell* cell) {
  return _Delta.Unregister(key, cell);
}

// A null component, or one that is no cell, fails the cast and is ignored, as is a cell of another
// type.
void MekTessellateParamCacheContainerFactory::ComponentLife(MekIRIXObject* component) {
  const auto* cell = dynamic_cast<const MekCell*>(component);
  if (!cell) return;
  bool removable = false;
  for (const int type : {MekFaceType, MekEdgeType, MekVertexType}) removable = removable || cell->IsATypeOf(type);
  if (!removable) return;
  _Data.Forget(cell);
  _Delta.Forget(cell);
}
