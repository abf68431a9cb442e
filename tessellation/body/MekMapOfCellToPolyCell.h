#pragma once

#include "platform/system/MekMap.h"

class MekCell;
class MekPolyCell;

// Ties modeller cells to the poly cells made for them. The poly cells are not counted: the map neither takes nor
// gives back references.
class MekMapOfCellToPolyCell {
 public:
  // Walks the entries in the order of the table.
  class Iterator {
   public:
    explicit Iterator(const MekMapOfCellToPolyCell& map) : _Table(&map._Table) {}
    bool IsDone() const { return _Entry >= _Table->Size(); }
    void Next() { ++_Entry; }
    MekCell* GetCell() const;
    MekPolyCell* GetPolyCell() const;

   private:
    const MekMapOfPtrToPtr* _Table;
    int _Entry = 0;
  };

  explicit MekMapOfCellToPolyCell(int initialSize = 0);

  // 0 when stored, 1 when the cell is present already.
  long Insert(const MekCell* cell, MekPolyCell* polyCell) { return _Table.Put(cell, polyCell); }
  // 1 and the poly cell when the cell is present, else 0.
  unsigned char Locate(const MekCell* cell, MekPolyCell*& polyCell) const;
  long Remove(const MekCell* cell) { return _Table.Remove(cell) ? 0 : 1; }
  long RemoveAll() {
    _Table.RemoveAll();
    return 0;
  }
  int Size() const { return _Table.Size(); }

 private:
  MekMapOfPtrToPtr _Table;
};
