#pragma once

#include "platform/polyhedral/MekPolyRefCounted.h"
#include "platform/system/MekMap.h"

class MekCell;

// Ties modeller cells to polyhedral objects, on each of which the map holds one reference. A copy takes references of
// its own; RemoveAll and the destructor give every one back once.
class MekMapOfCellToPolyObject {
 public:
  // Walks the entries in the order of the table.
  class Iterator {
   public:
    explicit Iterator(const MekMapOfCellToPolyObject& map) : _Table(&map._Table) {}
    bool IsDone() const { return _Entry >= _Table->Size(); }
    void Next() { ++_Entry; }
    MekCell* GetCell() const;
    // With one reference for the caller.
    MekPolyRefCounted* GetPolyObject() const;

   private:
    const MekMapOfPtrToPtr* _Table;
    int _Entry = 0;
  };

  explicit MekMapOfCellToPolyObject(unsigned initialSize = 0);
  MekMapOfCellToPolyObject(const MekMapOfCellToPolyObject& other);
  MekMapOfCellToPolyObject& operator=(const MekMapOfCellToPolyObject& other);
  virtual ~MekMapOfCellToPolyObject();

  // S_FALSE (1) for a null object, which is not stored; else 0 when stored, with a reference taken, or 1 when the cell
  // is present already.
  long Insert(const MekCell* cell, MekPolyRefCounted* object);
  // 1 and the object with one reference for the caller when the cell is present, else 0.
  unsigned char Locate(const MekCell* cell, MekPolyRefCounted*& object) const;
  long RemoveAll();
  int Size() const { return _Table.Size(); }

 private:
  MekMapOfPtrToPtr _Table;
};

// The same map, typed for its keys and values.
template <class Key, class Value>
class MekTypedMapOfCellToPolyObject : public MekMapOfCellToPolyObject {
 public:
  class Iterator : public MekMapOfCellToPolyObject::Iterator {
   public:
    using MekMapOfCellToPolyObject::Iterator::Iterator;
    Key* GetCell() const { return static_cast<Key*>(MekMapOfCellToPolyObject::Iterator::GetCell()); }
    Value* GetPolyObject() const { return static_cast<Value*>(MekMapOfCellToPolyObject::Iterator::GetPolyObject()); }
  };

  using MekMapOfCellToPolyObject::MekMapOfCellToPolyObject;
  ~MekTypedMapOfCellToPolyObject() override { RemoveAll(); }

  long Insert(const Key* key, Value* value) { return MekMapOfCellToPolyObject::Insert(key, value); }
  unsigned char Locate(const Key* key, Value*& value) const {
    MekPolyRefCounted* object = nullptr;
    const unsigned char found = MekMapOfCellToPolyObject::Locate(key, object);
    value = static_cast<Value*>(object);
    return found;
  }
};
