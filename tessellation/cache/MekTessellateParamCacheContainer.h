#pragma once

#include <memory>

#include "platform/model/MekHZKTessBody.h"
#include "platform/objects/MekRIXEventImplicitFactoryLife.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"

class MekCell;
class MekGeoFactory;
class MekIRIXSession;
class MekRIXMemoryManager;
class MekSoftwareConfiguration;
class MekTessDataCache;
class MekTessellateIDDeltaParams;
class MekTessellateParamCache;
class MekTessellateParamCacheContainerFactory;
class MekTessellatePolyID;

// The store that the cache keeps for the modeller's current query session. It interns cache keys, so that every user
// of the same parameters holds one key object and per-cell lookups compare addresses; it interns delta and polygon
// tessellation identifiers; and in geometric-visualisation mode it holds the cells' data and delta caches itself, per
// factory (MekTessellateParamCacheContainerFactory), dropping them when a cell is removed or its factory closes.
//
// Counted by hand: GetTessellateParamCacheContainer hands out one reference, Release drops it, the last one deletes
// the container. It serves the caller's thread only, and cannot be copied.
class MekTessellateParamCacheContainer : public MekRIXEventImplicitFactoryLife {
 public:
  // The container of the current session with one more reference; a new one when none is kept for that session.
  static MekTessellateParamCacheContainer* GetTessellateParamCacheContainer();
  // One more reference on this container, for a holder that shares what it interned, whatever the session now is.
  void AddRef() { ++_References; }
  void Release();

  MekTessellateParamCacheContainer(const MekTessellateParamCacheContainer&) = delete;
  MekTessellateParamCacheContainer& operator=(const MekTessellateParamCacheContainer&) = delete;

  // --- Interning ---

  // The kept key matching this one (moved to the end of the list, where searches start), or a new copy appended.
  // Null, entering nothing, when no copy can be made.
  MekTessellateParamCache* AddTessellateParamCache(const MekTessellateParamCache& key, double resolution);
  // The first kept identifier equal to (p, o, d), or a new one appended; an empty list is first seeded with (p, +1)
  // and (p, -1). The call takes the deltas over and deletes them; the entry holds a copy. Null when no entry can be
  // made.
  MekTessellateIDDeltaParams* AddTessellateID(const void* cachePtr, int orientation, MekRawColldouble* deltas);
  // The same for polygon identifiers, seeded with (t, 1) and (t, -1).
  MekTessellatePolyID* AddTessellateID(long tag, int orientation);
  // Take the pointer off its list, deleting nothing; null is ignored.
  void RemoveSettings(MekTessellateParamCache* key);
  void RemoveTessellateID(MekTessellateIDDeltaParams* id);
  void RemoveTessellateID(MekTessellatePolyID* id);

  int GetNbTessellateParamCache() const { return _Keys.Size(); }
  MekTessellateParamCache* GetTessellateParamCache(int index) const { return _Keys[index]; }
  int GetNbTessellateIDDeltaParams() const { return _DeltaIds.Size(); }
  MekTessellateIDDeltaParams* GetTessellateIDDeltaParams(int index) const { return _DeltaIds[index]; }
  int GetNbTessellatePolyID() const { return _PolyIds.Size(); }
  MekTessellatePolyID* GetTessellatePolyID(int index) const { return _PolyIds[index]; }

  // --- Cells' caches, under the interned key; the configuration, which may be null, is not used ---

  // E_FAIL for a null cell, a cell without factory, or when no part or key can be made; else the part's answer.
  MekStatus RegisterDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                              double resolution, MekCell* cell, const MekTessDataCache* cache);
  MekStatus RegisterDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                               double resolution, MekCell* cell, const MekTessDataCache* cache);
  // E_FAIL without cell, factory or part; else the part's answer, with a reference for the caller.
  MekStatus GetDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                         double resolution, MekCell* cell, const MekTessDataCache*& out);
  MekStatus GetDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          double resolution, MekCell* cell, const MekTessDataCache*& out);
  // False without cell, factory or part; else the part's answer, without reference.
  unsigned char LocateDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                double resolution, MekCell* cell, const MekTessDataCache*& out);
  unsigned char LocateDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                 double resolution, MekCell* cell, const MekTessDataCache*& out);
  // Under the caller's key as given, in the cell's own factory: E_FAIL for a null cell, S_FALSE without factory or
  // part, else the part's answer.
  MekStatus UnregisterDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                double resolution, MekCell* cell);
  MekStatus UnregisterDeltaCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                 double resolution, MekCell* cell);

  // --- Factories ---

  void EmptyFactoryDataCache(MekGeoFactory* factory);
  void EmptyFactoryDeltaCache(MekGeoFactory* factory);
  // Deletes every part, releasing every cache held.
  void EmptyMapFactoryToCacheContainer();
  void ResetCurrentFactory() { _CurrentFactory = nullptr; }
  // The factory used in place of each cell's own (Register, Get, Locate); null by default.
  void SetCurrentFactory(MekGeoFactory* factory) { _CurrentFactory = factory; }
  MekGeoFactory* GetCurrentFactory() const { return _CurrentFactory; }
  // The factory's part, or null.
  MekTessellateParamCacheContainerFactory* GetFactoryPart(const MekGeoFactory* factory) const;
  int GetReferenceCount() const { return _References; }

  // The factory closes: its part goes, releasing its caches, and a current factory that is this one is forgotten.
  void Closing(MekGeoFactory* factory, short reason) override;

  // --- Other ---

  // Keeps the body with a reference, releasing the one kept before; null allowed.
  void SetTessBody(MekRIXTessBody* body);
  // The kept body with one more reference, or null.
  MekRIXTessBody* GetTessBody() const;
  // Made on first use, named "MekTessellateParamCacheContainer".
  MekRIXMemoryManager* GetMemoryManager();

 private:
  explicit MekTessellateParamCacheContainer(MekIRIXSession* session);
  ~MekTessellateParamCacheContainer() override;

  // The current factory, else the cell's own in the query mode of the switch.
  MekGeoFactory* FactoryForLookup(const MekCell& cell) const;
  MekTessellateParamCacheContainerFactory* FindOrMakePart(MekGeoFactory* factory);
  // The part of the cell's factory, made if need be, and the interned key; false when the cell, its factory, the part
  // or the key cannot be had.
  bool PartAndKeyFor(const MekTessellateParamCache& key, double resolution, MekCell* cell,
                     MekTessellateParamCacheContainerFactory*& part, const MekTessellateParamCache*& interned);
  // The same for a lookup: the part already there, none is made; false also when it is missing.
  bool ExistingPartAndKeyFor(const MekTessellateParamCache& key, double resolution, MekCell* cell,
                             MekTessellateParamCacheContainerFactory*& part, const MekTessellateParamCache*& interned);
  // The part of the cell's own factory, whatever the current one; null when there is none.
  MekTessellateParamCacheContainerFactory* OwnFactoryPart(const MekCell& cell) const;

  MekRef<MekRIXTessBody> _TessBody;
  MekIRIXSession* _Session;
  MekGeoFactory* _CurrentFactory = nullptr;
  int _References = 0;
  MekList<MekTessellateParamCache*> _Keys;
  MekList<MekTessellateIDDeltaParams*> _DeltaIds;
  MekList<MekTessellatePolyID*> _PolyIds;
  MekRIXMemoryManager* _MemoryManager = nullptr;
  MekMap<const void*, MekTessellateParamCacheContainerFactory*> _Parts;
};
