#pragma once

#include <memory>

#include "platform/system/MekTemporaryArray.h"

class MekMathPoint;
class MekTessMemoryManager;

// The root of a run's sampling. Its main arena holds what lasts as long as the run (space points, points on curves,
// p-curves); its temporary arena what the face meshing no longer needs (criteria, points on surfaces).
class MekTessBodySampler : public MekPooled {
 public:
  MekTessBodySampler();
  virtual ~MekTessBodySampler();

  // A copy of the position, which lives until its arena is reset. Not every regime honours "temporary".
  MekMathPoint* CreatePoint(const MekMathPoint& position, bool temporary = false);

  MekTessMemoryManager* GetMemoryManager() const { return _Arena.get(); }
  MekTessMemoryManager* GetTempoMemoryManager() const { return _TemporaryArena; }

  // Borrows another sampler's arena as the temporary one.
  void SetTempoMemoryManager(MekTessMemoryManager* arena) { _TemporaryArena = arena; }
  // Leaves the sampler without a temporary arena. Its own is deleted; a borrowed one is only forgotten.
  void DeleteMemoryManager();

 private:
  std::unique_ptr<MekTessMemoryManager> _Arena;
  std::unique_ptr<MekTessMemoryManager> _OwnTemporaryArena;
  MekTessMemoryManager* _TemporaryArena;
};
