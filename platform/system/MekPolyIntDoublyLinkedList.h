#pragma once

#include <vector>

#include "platform/system/MekError.h"

// A doubly linked list of ints. Elements are numbered from 1 in the order they are made and keep their number
// wherever they are linked; 0 stands for no element. A number that names no element raises
// MekRIXIndexOutOfRangeError.
class MekPolyIntDoublyLinkedList {
 public:
  int GetNbElements() const { return static_cast<int>(_Nodes.size()); }
  // The first and the last element, or 0 when empty.
  int GetHead() const { return _Head; }
  int GetTail() const { return _Tail; }
  int GetNext(int element) const { return Node(element)._Next; }
  int GetPrevious(int element) const { return Node(element)._Previous; }
  int GetValue(int element) const { return Node(element)._Value; }

  // Links a new element holding the value at the end and answers its number.
  int Append(int value) { return InsertBefore(0, value); }
  // Links a new element before the given one, or at the end for 0, and answers its number.
  int InsertBefore(int element, int value) {
    const int previous = element == 0 ? _Tail : Node(element)._Previous;
    _Nodes.push_back({value, previous, element});
    const int added = GetNbElements();
    (previous == 0 ? _Head : _Nodes[previous - 1]._Next) = added;
    (element == 0 ? _Tail : _Nodes[element - 1]._Previous) = added;
    return added;
  }
  void RemoveAll() {
    _Nodes.clear();
    _Head = _Tail = 0;
  }

 private:
  struct Links {
    int _Value;
    int _Previous;
    int _Next;
  };
  const Links& Node(int element) const {
    if (element < 1 || element > GetNbElements()) MekThrowIndexOutOfRange(element, 1, GetNbElements());
    return _Nodes[static_cast<std::size_t>(element - 1)];
  }

  std::vector<Links> _Nodes;
  int _Head = 0;
  int _Tail = 0;
};
