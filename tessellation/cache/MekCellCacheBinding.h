#pragma once

#include "platform/system/MekStatus.h"

class MekCell;
class MekRIXAttribute;

// The resolution of a cell's caches: its factory's tolerance, or the default one without a factory. A tolerance in
// error is reported first. Without a cell the null hook is called and 0 answered.
double MekCellCacheResolution(const MekCell* cell);
// The cell lets go of the attribute.
void MekRemoveCellAttribute(MekCell& cell, const MekRIXAttribute& attribute);

// What the three cell accesses share: the cell they are bound to, the resolution they match keys with, computed once,
// and the attribute of one family that they found or made on the cell, kept until the cell changes or the access
// detaches it. Attribute is a family's base class, with its FindOnCell and CreateOnCell.
template <class Attribute>
class MekCellCacheBinding {
 public:
  MekCell* GetCell() const { return _Cell; }
  // Forgets the kept attribute; the resolution stays as computed for the earlier cell.
  void SetCell(MekCell& cell) {
    _Cell = &cell;
    _Attribute = nullptr;
  }

  // The kept value once computed; nothing is kept while there is no cell.
  double Resolution() {
    if (_Resolution >= 0) return _Resolution;
    const double resolution = MekCellCacheResolution(_Cell);
    if (_Cell) _Resolution = resolution;
    return resolution;
  }

  // The kept attribute, else the cell's own, made when asked for and the cell has none. S_FALSE with null when
  // there is none and none is to be made; a failure as the family answers it when no attribute came back, E_FAIL when
  // one did. Without a cell, E_FAIL.
  MekStatus FindOrCreate(Attribute*& out, unsigned char create) {
    out = nullptr;
    if (!_Cell) return E_FAIL;
    if (_Attribute) {
      out = _Attribute;
      return S_OK;
    }
    Attribute* found = nullptr;
    MekStatus status = Attribute::FindOnCell(*_Cell, found);
    if (status == S_FALSE && create) status = Attribute::CreateOnCell(*_Cell, found);
    if (MekFailed(status)) return found ? E_FAIL : status;
    if (!found) return S_FALSE;
    _Attribute = out = found;
    return S_OK;
  }

  // After an item went: an attribute whose list is now empty leaves the cell, which held it alone, and is forgotten.
  void DetachIfEmpty(Attribute& attribute) {
    if (!attribute.GetItemList().IsEmpty()) return;
    if (_Attribute == &attribute) _Attribute = nullptr;
    MekRemoveCellAttribute(*_Cell, attribute);
  }

  void Reset() {
    _Resolution = -1;
    _Cell = nullptr;
    _Attribute = nullptr;
  }

 private:
  double _Resolution = -1;
  MekCell* _Cell = nullptr;
  Attribute* _Attribute = nullptr;
};
