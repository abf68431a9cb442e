#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system/MekError.h"

// A hash map that iterates in the order of insertion, so that no result depends on an address.
template <class Key, class Value>
class MekMap {
 public:
  // False, and nothing changes, when the key is present.
  bool Insert(const Key& key, Value value) {
    if (Contains(key)) return false;
    _Entries.emplace_back(key, std::move(value));
    // An entry that the index has no room for is taken back, so that a refused insertion leaves the map as it was.
    try {
      _Positions.emplace(key, _Entries.size() - 1);
    } catch (...) {
      _Entries.pop_back();
      throw;
    }
    return true;
  }
  // The same insertion answering as the modeller's maps do: 0 when stored, 1 when refused because the key is present.
  long Put(const Key& key, Value value) { return Insert(key, std::move(value)) ? 0 : 1; }

  // Removes the key's entry, keeping the order of the others. False when the key is absent.
  bool Remove(const Key& key) {
    const auto found = _Positions.find(key);
    if (found == _Positions.end()) return false;
    const std::size_t position = found->second;
    _Positions.erase(found);
    _Entries.erase(_Entries.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < _Entries.size(); ++i) _Positions[_Entries[i].first] = i;
    return true;
  }

  // The key's value, valid until the next insertion, or null.
  const Value* Locate(const Key& key) const {
    const auto found = _Positions.find(key);
    return found == _Positions.end() ? nullptr : &_Entries[found->second].second;
  }
  Value* Locate(const Key& key) { return const_cast<Value*>(std::as_const(*this).Locate(key)); }

  bool Contains(const Key& key) const { return _Positions.contains(key); }
  int Size() const { return static_cast<int>(_Entries.size()); }

  // The entry at a position of the insertion order, counted from 0 below Size(); the iterators of the working data
  // walk a map by these positions. A position outside raises MekRIXIndexOutOfRangeError.
  const Key& GetKeyAt(int position) const { return Entry(position).first; }
  const Value& GetValueAt(int position) const { return Entry(position).second; }

  void RemoveAll() {
    _Entries.clear();
    _Positions.clear();
  }

  auto begin() const { return _Entries.begin(); }
  auto end() const { return _Entries.end(); }

 private:
  const std::pair<Key, Value>& Entry(int position) const {
    if (position < 0 || position >= Size()) MekThrowIndexOutOfRange(position, 0, Size() - 1);
    return _Entries[static_cast<std::size_t>(position)];
  }

  std::vector<std::pair<Key, Value>> _Entries;
  std::unordered_map<Key, std::size_t> _Positions;
};

using MekMapOfIntToInt = MekMap<int, int>;
using MekHTable_K_D = MekMap<int, int>;
using MekHTableOfPtrToInt = MekMap<const void*, int>;

// The modeller's pointer maps. A value may be null: Locate tells a null value from a missing key.
using MekMapOfPtrToPtr = MekMap<const void*, void*>;
using MekMapOfPtrToInt = MekMap<const void*, int>;
using MekMapOfIntToPtr = MekMap<int, void*>;
