#pragma once

#include <new>

#include "platform/attribute/MekRIXStreamAttribute.h"
#include "tessellation/cache/CachePooled.h"

class MekCell;

// What the three families of cell cache attribute share: a stream attribute of one edge or face that owns the item
// list of the cell's cached tessellations. It answers persistent while an item can be streamed, and topology changes
// empty it, leaving it attached. Attributes live in the class pools.
template <class List>
class MekCellCacheAttribute : public MekRIXStreamAttribute, public MekCachePooled {
 public:
  using MekCachePooled::operator new;
  using MekCachePooled::operator delete;

  List& GetItemList() { return _Items; }
  const List& GetItemList() const { return _Items; }

  int IsPersistent() const override { return _Items.HasStreamableItem() ? 1 : 0; }
  void InvalidateExtendedCachesOnTopology(const MekGeometry* /*geometry*/) override { _Items.RemoveAll(); }

  // The type of the cells the class is made for: MekEdgeType or MekFaceType.
  virtual unsigned GetCellType() const = 0;

 protected:
  MekCellCacheAttribute() = default;
  ~MekCellCacheAttribute() override { _Items.RemoveAll(); }

  List _Items;
};

// The edge or face class of a family: its own secured id, with a creator that makes an empty attribute, its
// definition and its cell type. Self names its class and id (kClassName, kIdName).
template <class Self, class Family, unsigned CellType>
class MekCellCacheAttributeOf : public Family {
 public:
  static inline MekRIXAttrId _UAID{"", "", nullptr};
  static inline MekRIXAttrDefinition _Definition;

  // Secures the family's id first, then this class's.
  static const MekRIXAttrId& MekRIXAttrIdSecureInit() {
    MekRIXAttrId::SecureInit(_UAID, Self::kClassName, Self::kIdName, &Family::MekRIXAttrIdSecureInit(), 1,
                             &CreateForLoad, 0, _Definition);
    return _UAID;
  }
  // An empty attribute with one reference for the caller, or null without memory.
  static MekRIXAttribute* Create() { return new (std::nothrow) Self; }
  // The creator of the id, through which a model load makes the attribute of a record: without memory it raises the
  // out-of-memory error, so that the load answers it rather than passing over the record as one of an unknown class.
  static MekRIXAttribute* CreateForLoad() { return new Self; }

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  const MekRIXAttrDefinition* GetAttrDefinition() const override { return &_Definition; }
  unsigned GetCellType() const override { return CellType; }

 protected:
  ~MekCellCacheAttributeOf() override = default;
};
