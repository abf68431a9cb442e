#pragma once

#include <cstdint>

// The quantisation of one axis: coordinates from minimum to maximum on steps of the given size, each sent as a step
// index in a field of NbBitsNeeded bits. All zero when initialised.
class MekRIXUVQuantData {
 public:
  void Set(double maximum, double minimum, double step, std::uint8_t nbBits, std::uint32_t count) {
    _Maximum = maximum;
    _Minimum = minimum;
    _Step = step;
    _NbBits = nbBits;
    _Count = count;
  }

  double GetMaximum() const { return _Maximum; }
  double GetMinimum() const { return _Minimum; }
  double GetStep() const { return _Step; }
  std::uint8_t NbBitsNeeded() const { return _NbBits; }
  std::uint32_t GetCount() const { return _Count; }

 private:
  double _Maximum = 0;
  double _Minimum = 0;
  double _Step = 0;
  std::uint8_t _NbBits = 0;
  std::uint32_t _Count = 0;
};
