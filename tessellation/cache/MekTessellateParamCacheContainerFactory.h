#pragma once

#include <memory>

#include "platform/objects/MekRIXEventRemoveComponent.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"
#include "tessellation/cache/CachePooled.h"

class MekCell;
class MekGeoFactory;
class MekIRIXObject;
class MekSoftwareConfiguration;
class MekTessDataCache;
class MekTessellateParamCache;

// The caches that the parameter-cache container holds for the cells of one geometric factory: data caches and delta
// caches, each by interned key, then by cell. Each cache held carries one reference of the part's; a null cache may be
// held. A cache is stamped with its cell's tag when it is registered, and a lookup that finds another tag on the cell
// drops the entry as stale. The factory tells the part of each removed component, whose entries go.
class MekTessellateParamCacheContainerFactory : public MekRIXEventRemoveComponent, public MekCachePooled {
 public:
  // Made and freed by the cache's own allocation, whose nothrow form answers null.
  using MekCachePooled::operator new;
  using MekCachePooled::operator delete;

  // Listens to the removal of the factory's cells (component type 0x8010004).
  explicit MekTessellateParamCacheContainerFactory(MekGeoFactory& factory);
  MekTessellateParamCacheContainerFactory(const MekTessellateParamCacheContainerFactory&) = delete;
  MekTessellateParamCacheContainerFactory& operator=(const MekTessellateParamCacheContainerFactory&) = delete;
  // Releases every cache held.
  ~MekTessellateParamCacheContainerFactory() override;

  MekGeoFactory* GetGeoFactory() const { return _Factory; }

  // Replaces the cell's entry for the key (releasing the old cache) by the cache, stamped and referenced. E_FAIL for a
  // null cell or when no map can be made; else S_OK.
  MekStatus RegisterDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                              MekCell* cell, const MekTessDataCache* cache);
  MekStatus RegisterDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                               MekCell* cell, const MekTessDataCache* cache);
  // The cell's cache with a reference for the caller (null for a null entry): S_OK, or E_FAIL when there is none.
  MekStatus GetDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                         MekCell* cell, const MekTessDataCache*& out);
  MekStatus GetDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          MekCell* cell, const MekTessDataCache*& out);
  // Whether the cell has an entry for the key; out gets its cache without a reference. A stale entry is dropped and
  // reported missing.
  unsigned char LocateDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                MekCell* cell, const MekTessDataCache*& out);
  unsigned char LocateDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                 MekCell* cell, const MekTessDataCache*& out);
  // Drops the cell's entry: S_OK, also when there is none; E_FAIL for a null cell.
  MekStatus UnregisterDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                MekCell* cell);
  MekStatus UnregisterDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                 MekCell* cell);

  // Release every cache of one family and forget its maps.
  void EmptyMapCellToDataCache() { _Data.Empty(); }
  void EmptyMapCellToDeltaCache() { _Delta.Empty(); }

  // A face, edge or vertex of the factory is removed: its entries go from both families.
  void ComponentLife(MekIRIXObject* component) override;

 private:
  // One family: by interned key, the caches of cells.
  class Family {
   public:
    Family() = default;
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;
    ~Family() { Empty(); }

    MekStatus Register(const MekTessellateParamCache& key, MekCell* cell, const MekTessDataCache* cache);
    MekStatus Get(const MekTessellateParamCache& key, MekCell* cell, const MekTessDataCache*& out);
    unsigned char Locate(const MekTessellateParamCache& key, MekCell* cell, const MekTessDataCache*& out);
    MekStatus Unregister(const MekTessellateParamCache& key, MekCell* cell);
    void Forget(const MekCell* cell);
    void Empty();

   private:
    using CellMap = MekMapOfPtrToPtr;  // MekCell* to const MekTessDataCache*
    MekMap<const void*, std::unique_ptr<CellMap>> _Maps;
  };

  Family _Data;
  Family _Delta;
  MekGeoFactory* _Factory;
};
