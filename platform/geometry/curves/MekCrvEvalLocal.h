#pragma once

#include <array>

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathVector.h"

// What a curve evaluation computes: a set of bits that converts to and from int. The lower orders always come too.
class MekCrvEvalCommand {
 public:
  enum : int {
    EvalPoint = 1,
    EvalFirstDerivative = 2,
    EvalSecondDerivative = 4,
    EvalUpToFirstDerivative = 3,
    EvalUpToSecondDerivative = 7,
  };

  constexpr MekCrvEvalCommand(int bits = EvalPoint) : _Bits(bits) {}
  constexpr operator int() const { return _Bits; }
  constexpr void operator|=(int bits) { _Bits |= bits; }

  // The order of the highest derivative asked for.
  constexpr int GetOrder() const { return _Bits & EvalSecondDerivative ? 2 : _Bits & EvalFirstDerivative ? 1 : 0; }

 private:
  int _Bits;
};

// The position of a curve's point, then its derivatives by order.
using MekCrvDerivatives = std::array<MekMathVector, 4>;

// The result of a curve evaluation. What the command did not ask for is unspecified.
class MekCrvEvalLocal {
 public:
  MekMathPoint GetPoint() const { return {_Derivatives[0].GetX(), _Derivatives[0].GetY(), _Derivatives[0].GetZ()}; }
  const MekMathVector& GetFirstDerivative() const { return _Derivatives[1]; }
  const MekMathVector& GetSecondDerivative() const { return _Derivatives[2]; }

  MekCrvDerivatives _Derivatives;
};
