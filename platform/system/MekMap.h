#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// A hash map that iterates in the order of insertion, so that no result depends on an address.
template <class Key, class Value>
class MekMap {
 public:
  // False, and nothing changes, when the key is present.
  bool Insert(const Key& key, Value value) {
    if (Contains(key)) return false;
    _Entries.emplace_back(key, std::move(value));
    _Positions.emplace(key, _Entries.size() - 1);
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

  void RemoveAll() {
    _Entries.clear();
    _Positions.clear();
  }

  auto begin() const { return _Entries.begin(); }
  auto end() const { return _Entries.end(); }

 private:
  std::vector<std::pair<Key, Value>> _Entries;
  std::unordered_map<Key, std::size_t> _Positions;
};

using MekMapOfIntToInt = MekMap<int, int>;
using MekHTable_K_D = MekMap<int, int>;
using MekHTableOfPtrToInt = MekMap<const void*, int>;
