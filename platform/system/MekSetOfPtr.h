#pragma once

#include <unordered_map>
#include <vector>

#include "platform/system/MekError.h"

// A set of pointers that it does not own, kept in the order of insertion, never in address order. Positions count
// from 0 below Size().
class MekSetOfPtr {
 public:
  // False, and nothing changes, for a pointer that is present.
  bool Add(const void* pointer) {
    if (Contains(pointer)) return false;
    _Positions.emplace(pointer, _Items.size());
    _Items.push_back(pointer);
    return true;
  }
  // Keeps the order of the others. False for a pointer that is absent.
  bool Remove(const void* pointer) {
    const auto found = _Positions.find(pointer);
    if (found == _Positions.end()) return false;
    const std::size_t position = found->second;
    _Positions.erase(found);
    _Items.erase(_Items.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < _Items.size(); ++i) _Positions[_Items[i]] = i;
    return true;
  }
  bool Contains(const void* pointer) const { return _Positions.contains(pointer); }
  int Size() const { return static_cast<int>(_Items.size()); }
  // A position outside raises MekRIXIndexOutOfRangeError.
  const void* GetAt(int position) const {
    if (position < 0 || position >= Size()) MekThrowIndexOutOfRange(position, 0, Size() - 1);
    return _Items[static_cast<std::size_t>(position)];
  }
  void RemoveAll() {
    _Items.clear();
    _Positions.clear();
  }

  auto begin() const { return _Items.begin(); }
  auto end() const { return _Items.end(); }

 private:
  std::vector<const void*> _Items;
  std::unordered_map<const void*, std::size_t> _Positions;
};
