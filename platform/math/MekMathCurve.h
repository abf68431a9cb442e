#pragma once

#include <string_view>

// The mathematical form of a curve. Only lines and circles have one.
class MekMathCurve {
 public:
  static constexpr unsigned kLineType = 0x3500003;
  static constexpr unsigned kCircleType = 0x3310004;

  virtual ~MekMathCurve() = default;

  // "MekMathLine" or "MekMathCircle".
  virtual std::string_view IsA() const = 0;
  // The form answers the type code of the curves that have it.
  virtual bool IsATypeOf(unsigned type) const = 0;
};
