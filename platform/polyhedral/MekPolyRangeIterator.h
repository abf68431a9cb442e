#pragma once

// Walks the numbers first, first + 1, ... of count vertices or triangles, as an index iterator of the given interface.
template <class Interface>
class MekPolyRangeIterator final : public Interface {
 public:
  MekPolyRangeIterator(int first, int count) : _First(first), _Count(count) {}

  void Begin() override { _Offset = 0; }
  bool End() const override { return _Offset >= _Count; }
  void Next() override { ++_Offset; }
  int Get() const override { return _First + _Offset; }

 private:
  int _First;
  int _Count;
  int _Offset = 0;
};
