#pragma once

// The singly linked chain of items under a list's head: it owns its items, runs from the head, and takes new items at
// the head or, when a stream is read, at the end. Shared by the two kinds of item list.
template <class Item>
class MekCacheItemChain {
 public:
  MekCacheItemChain() = default;
  MekCacheItemChain(const MekCacheItemChain&) = delete;
  MekCacheItemChain& operator=(const MekCacheItemChain&) = delete;
  ~MekCacheItemChain() { Clear(); }

  Item* GetHead() const { return _Head; }
  static Item* Next(const Item& item) { return item._Next; }
  bool IsEmpty() const { return _Head == nullptr; }
  int Count() const {
    int count = 0;
    for (const Item* item = _Head; item; item = item->_Next) ++count;
    return count;
  }

  // The first item from the head that the predicate accepts, or null.
  template <class Predicate>
  Item* Find(Predicate accepts) const {
    for (Item* item = _Head; item; item = item->_Next)
      if (accepts(*item)) return item;
    return nullptr;
  }
  template <class Predicate>
  bool Any(Predicate accepts) const {
    return Find(accepts) != nullptr;
  }

  void PushFront(Item* item) {
    item->_Next = _Head;
    _Head = item;
  }
  // Appends after the item last appended, or at the head of an empty chain; reading keeps the streamed order so.
  void Append(Item* item, Item*& last) {
    item->_Next = nullptr;
    (last ? last->_Next : _Head) = item;
    last = item;
  }
  // Unlinks the item and destroys it.
  void Destroy(Item* item) {
    for (Item** link = &_Head; *link; link = &(*link)->_Next)
      if (*link == item) {
        *link = item->_Next;
        delete item;
        return;
      }
  }
  // Destroys every item, one after the other, so that no chain is too long to end.
  void Clear() {
    while (Item* item = _Head) {
      _Head = item->_Next;
      delete item;
    }
  }

 private:
  Item* _Head = nullptr;
};
