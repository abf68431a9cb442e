/*
 * Implements two tables keyed by modeller cells: one stores bare poly cells, the other holds a
 * counted reference for each stored object. In the counted one, Insert and copying take references
 * and RemoveAll gives them back, while lookups and iterators add one more that the caller must
 * release. Iterators read the live table by position, so a map must not change while it is walked.
 */
#include "tessellation/body/MekMapOfCellToPolyCell.h"
#include "tessellation/body/MekMapOfCellToPolyObject.h"

namespace {

template <class Table>
const auto& EntryOf(const Table& table, int entry) {
  return *(table.begin() + entry);
}

void TakeReferences(const MekMapOfPtrToPtr& table) {
  for (const auto& [cell, object] : table) static_cast<MekPolyRefCounted*>(object)->AddRef();
}

}  // namespace

MekMapOfCellToPolyCell::MekMapOfCellToPolyCell(int /*initialSize*/) {}

unsigned char MekMapOfCellToPolyCell::Locate(const MekCell* cell, MekPolyCell*& polyCell) const {
  // An absent cell leaves the caller's pointer unwritten, so only a result of 1 makes it readable.
  void* const* found = _Table.Locate(cell);
  if (!found) return 0;
  polyCell = static_cast<MekPolyCell*>(*found);
  return 1;
}

MekCell* MekMapOfCellToPolyCell::Iterator::GetCell() const {
  return static_cast<MekCell*>(const_cast<void*>(EntryOf(*_Table, _Entry).first));
}

MekPolyCell* MekMapOfCellToPolyCell::Iterator::GetPolyCell() const {
  return static_cast<MekPolyCell*>(EntryOf(*_Table, _Entry).second);
}

MekMapOfCellToPolyObject::MekMapOfCellToPolyObject(unsigned /*initialSize*/) {}

MekMapOfCellToPolyObject::MekMapOfCellToPolyObject(const MekMapOfCellToPolyObject& other) : _Table(other._Table) {
  TakeReferences(_Table);
}

MekMapOfCellToPolyObject& MekMapOfCellToPolyObject::operator=(const MekMapOfCellToPolyObject& other) {
  if (this == &other) return *this;
  const MekMapOfPtrToPtr copy = other._Table;
  // The new entries are counted before the old ones are released; the assignment below then
  // carries that count into this map without a second AddRef.
  TakeReferences(copy);
  RemoveAll();
  _Table = copy;
  return *this;
}

MekMapOfCellToPolyObject::~MekMapOfCellToPolyObject() { RemoveAll(); }

long MekMapOfCellToPolyObject::Insert(const MekCell* cell, MekPolyRefCounted* object) {
  if (!object) return 1;
  const long result = _Table.Put(cell, object);
  // A cell already present keeps its first object, and the refused one gains no reference.
  if (result == 0) object->AddRef();
  return result;
}

unsigned char MekMapOfCellToPolyObject::Locate(const MekCell* cell, MekPolyRefCounted*& object) const {
  void* const* found = _Table.Locate(cell);
  if (!found) return 0;
  object = static_cast<MekPolyRefCounted*>(*found);
  if (object) object->AddRef();
  return 1;
}

long MekMapOfCellToPolyObject::RemoveAll() {
  for (const auto& [cell, object] : _Table) static_cast<MekPolyRefCounted*>(object)->Release();
  // Clearing the table lets the base destructor run RemoveAll again after a derived one and
  // release nothing twice.
  _Table.RemoveAll();
  return 0;
}

MekCell* MekMapOfCellToPolyObject::Iterator::GetCell() const {
  return static_cast<MekCell*>(const_cast<void*>(EntryOf(*_Table, _Entry).first));
}

MekPolyRefCounted* MekMapOfCellToPolyObject::Iterator::GetPolyObject() const {
  auto* object = static_cast<MekPolyRefCounted*>(EntryOf(*_Table, _Entry).second);
  if (object) object->AddRef();
  return object;
}
