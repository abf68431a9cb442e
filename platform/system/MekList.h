#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/system/MekError.h"

// A growable list, indexed from 1. An index outside 1..Size() raises MekRIXIndexOutOfRangeError.
template <class Item>
class MekList {
 public:
  using value_type = Item;
  using iterator = typename std::vector<Item>::iterator;
  using const_iterator = typename std::vector<Item>::const_iterator;

  MekList() = default;
  MekList(std::initializer_list<Item> items) : _Items(items) {}

  int Size() const { return static_cast<int>(_Items.size()); }
  bool IsEmpty() const { return _Items.empty(); }
  Item& operator[](int index) { return _Items[Offset(index, Size())]; }
  const Item& operator[](int index) const { return _Items[Offset(index, Size())]; }

  // The index of the first equal item, or 0.
  int Locate(const Item& item) const {
    const auto found = std::find(begin(), end(), item);
    return found == end() ? 0 : static_cast<int>(found - begin()) + 1;
  }

  void Reserve(int capacity) { _Items.reserve(capacity); }
  void Resize(int size, const Item& filler = {}) { _Items.resize(size, filler); }
  void Append(const Item& item) { _Items.push_back(item); }
  void Append(const MekList& other) { _Items.insert(end(), other.begin(), other.end()); }
  // The item gets the given index, which may be Size() + 1.
  void InsertAt(int index, const Item& item) { _Items.insert(begin() + Offset(index, Size() + 1), item); }

  void RemovePosition(int index) { _Items.erase(begin() + Offset(index, Size())); }
  // Removes the first equal item and answers the index it had, or 0.
  int RemoveValue(const Item& item) {
    const int index = Locate(item);
    if (index != 0) RemovePosition(index);
    return index;
  }
  void RemoveAll() { _Items.clear(); }

  Item* data() { return _Items.data(); }
  const Item* data() const { return _Items.data(); }
  iterator begin() { return _Items.begin(); }
  iterator end() { return _Items.end(); }
  const_iterator begin() const { return _Items.begin(); }
  const_iterator end() const { return _Items.end(); }

  bool operator==(const MekList&) const = default;

  // Item by item, then by size: exactly -1, 0 or +1. Items that are neither less nor greater count as equal.
  int Compare(const MekList& other) const {
    const std::size_t common = std::min(_Items.size(), other._Items.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (_Items[i] < other._Items[i]) return -1;
      if (other._Items[i] < _Items[i]) return 1;
    }
    if (_Items.size() == other._Items.size()) return 0;
    return _Items.size() < other._Items.size() ? -1 : 1;
  }

 private:
  static int Offset(int index, int last) {
    if (index < 1 || index > last) MekThrowIndexOutOfRange(index, 1, last);
    return index - 1;
  }

  std::vector<Item> _Items;
};

// A list of objects that it does not own.
template <class Object>
using MekListPtr = MekList<Object*>;

using MekRawCollint = MekList<int>;
using MekRawColldouble = MekList<double>;
using MekRawCollPV = MekList<void*>;
using MekRawCollMekULONG32 = MekList<std::uint32_t>;
