#pragma once

#include <memory>

#include "platform/model/MekRIXTessellateID.h"
#include "platform/system/MekList.h"
#include "tessellation/cache/CachePooled.h"

// The identifier of a delta tessellation: the object it belongs to (not owned), an orientation (+1 or -1; 0 matches
// either) and the delta parameters, an owned list or null. Because orientation 0 matches both signs, neither == nor <
// is an equivalence or a strict order: containers search identifiers with ==, never sort them.
class MekTessellateIDDeltaParams : public MekRIXTessellateID, public MekCachePooled {
 public:
  // Takes the list over, null included.
  MekTessellateIDDeltaParams(const void* cachePtr, int orientation, MekRawColldouble* deltas);
  // Both copy the other's list.
  MekTessellateIDDeltaParams(const MekTessellateIDDeltaParams& other);
  MekTessellateIDDeltaParams& operator=(const MekTessellateIDDeltaParams& other);
  ~MekTessellateIDDeltaParams() override = default;

  const void* GetCachePtr() const { return _CachePtr; }
  int GetOrientation() const { return _Orientation; }
  // The list, or null.
  const MekRawColldouble* GetDeltas() const { return _Deltas.get(); }
  // Whether a list is held and holds a value.
  bool HasDelta() const { return _Deltas && !_Deltas->IsEmpty(); }

  // An identifier of another class is left as it is.
  MekRIXTessellateID& operator=(const MekRIXTessellateID& other) override;
  // Differ when both orientations are set and differ, when the objects differ, or when the lists do (a list on one
  // side only counts as different). An identifier of another class always differs.
  int operator==(const MekRIXTessellateID& other) const override;
  int operator!=(const MekRIXTessellateID& other) const override { return !(*this == other); }
  // By set orientations, then by object address, then by list (a null list first). Never less than another class.
  int operator<(const MekRIXTessellateID& other) const override;
  // Whether both belong to the same object.
  unsigned char AreSettingsEqual(const MekRIXTessellateID& other) const override;

 private:
  static bool OrientationsDiffer(int a, int b) { return a != 0 && b != 0 && a != b; }

  const void* _CachePtr;
  int _Orientation;
  std::unique_ptr<MekRawColldouble> _Deltas;
};
