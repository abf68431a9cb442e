#pragma once

// Range-for over the linked structures of the mesh. Each range is its own iterator and allocates nothing.

struct RangeEnd {};

template <class Derived>
class SelfRange {
 public:
  Derived begin() const { return static_cast<const Derived&>(*this); }
  RangeEnd end() const { return {}; }
};

// A null-terminated chain. The successor is read first, so the loop may unlink the element that it is at.
template <class Element, Element* (Element::*Next)() const>
class ChainRange : public SelfRange<ChainRange<Element, Next>> {
 public:
  explicit ChainRange(Element* first) : _Next(first) { ++*this; }

  Element* operator*() const { return _Current; }
  bool operator!=(RangeEnd) const { return _Current != nullptr; }
  void operator++() {
    _Current = _Next;
    if (_Current) _Next = (_Current->*Next)();
  }

 private:
  Element* _Current = nullptr;
  Element* _Next;
};

// The first `count` elements of a chain.
template <class Element, Element* (Element::*Next)() const>
class CountedRange : public SelfRange<CountedRange<Element, Next>> {
 public:
  CountedRange(Element* first, int count) : _Current(first), _Left(count) {}

  Element* operator*() const { return _Current; }
  bool operator!=(RangeEnd) const { return _Left > 0; }
  void operator++() {
    if (--_Left > 0) _Current = (_Current->*Next)();
  }

 private:
  Element* _Current;
  int _Left;
};
