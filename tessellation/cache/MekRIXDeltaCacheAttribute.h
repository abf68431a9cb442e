#pragma once

#include "tessellation/cache/MekCellCacheAttribute.h"
#include "tessellation/cache/MekTessellateCacheItemList.h"

// The delta family of cell cache attributes: the face inside-delta caches of a cell, as items of delta byte 1.
// Its record is the list record with stream version 0, written and read at stream levels 1710 and above.
class MekRIXDeltaCacheAttribute : public MekCellCacheAttribute<MekTessellateCacheItemList> {
 public:
  // The family's id, secured on first need after the id of stream attributes. It makes no attributes itself: its
  // creator answers null.
  static inline MekRIXAttrId _UAID{"", "", nullptr};
  static inline MekRIXAttrDefinition _Definition;
  static const MekRIXAttrId& MekRIXAttrIdSecureInit();

  // The cell's attribute of the family: S_FALSE with null when it has none, S_OK with the one it has, E_FAIL when
  // it has several.
  static MekStatus FindOnCell(const MekCell& cell, MekRIXDeltaCacheAttribute*& out);
  // Attaches a new empty attribute of the cell's class, held by the cell alone: S_OK with it, E_FAIL for a cell that
  // is no edge or face or that refuses it (nothing attached), E_OUTOFMEMORY. out is null unless S_OK.
  static MekStatus CreateOnCell(MekCell& cell, MekRIXDeltaCacheAttribute*& out);

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  const MekRIXAttrDefinition* GetAttrDefinition() const override { return &_Definition; }

  unsigned char IsStreamable(int level, unsigned char& out) const override;
  void Stream(MekRIXStream& stream) override;
  void UnStream(MekRIXStream& stream) override;

 protected:
  MekRIXDeltaCacheAttribute() = default;
  ~MekRIXDeltaCacheAttribute() override = default;
};
