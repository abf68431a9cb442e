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

class MekTessellateParamCacheContainer;

// The session's parameter-cache container with one more reference for the caller, or null; and the reference let go.
MekTessellateParamCacheContainer* MekAcquireParamCacheContainer();
void MekReleaseParamCacheContainer(MekTessellateParamCacheContainer* container);

// What the classic and delta accesses share: the binding to a cell, and the mode that files the caches in the cell's
// attribute of the family (0) or in the session's parameter-cache container (1, geometric visualisation). The access
// holds a reference on the container for its life, and cannot be copied.
template <class Attribute>
class MekModalCellCacheAccess {
 public:
  MekModalCellCacheAccess() : _Container(MekAcquireParamCacheContainer()) {}
  MekModalCellCacheAccess(const MekModalCellCacheAccess&) = delete;
  MekModalCellCacheAccess& operator=(const MekModalCellCacheAccess&) = delete;
  virtual ~MekModalCellCacheAccess() {
    _GeomVisu = 0;
    _Binding.Reset();
    MekReleaseParamCacheContainer(_Container);
    _Container = nullptr;
  }

  // Binds the access to the cell and forgets the attribute found on the earlier one. The resolution stays as it was
  // computed for the earlier cell.
  void SetCell(MekCell& cell) { _Binding.SetCell(cell); }
  MekCell* GetCell() const { return _Binding.GetCell(); }
  // 0 attribute mode, 1 container mode; other values are ignored.
  void SetGeomVisu(int mode) {
    if (mode == 0 || mode == 1) _GeomVisu = mode;
  }
  int GetGeomVisu() const { return _GeomVisu; }

 protected:
  // The cell's attribute of the family, kept after the first lookup, made when create is set and the cell has none.
  // Container mode: no attribute, S_OK when the access holds a container, else E_FAIL.
  MekStatus FindOrCreateAttribute(Attribute*& out, unsigned char create) {
    out = nullptr;
    if (!GetCell()) return E_FAIL;
    if (InContainerMode()) return _Container ? S_OK : E_FAIL;
    return _Binding.FindOrCreate(out, create);
  }
  MekStatus FindAttribute(Attribute*& out) { return FindOrCreateAttribute(out, 0); }
  // The resolution of the cell's factory, computed once; 0 without a cell, which is reported.
  double Resolution() { return _Binding.Resolution(); }
  // Takes the attribute off the cell when its list is empty, and forgets it.
  void DetachIfEmpty(Attribute& attribute) { _Binding.DetachIfEmpty(attribute); }
  bool InContainerMode() const { return _GeomVisu == 1; }
  MekTessellateParamCacheContainer* GetContainer() const { return _Container; }

 private:
  int _GeomVisu = 0;
  MekCellCacheBinding<Attribute> _Binding;
  MekTessellateParamCacheContainer* _Container;
};
