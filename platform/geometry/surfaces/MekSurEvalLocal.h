#pragma once

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathVector.h"

// What a surface evaluation computes: a set of bits that converts to and from int. The lower orders always come too:
// the normal brings the first derivatives, and the second derivatives bring the normal.
class MekSurEvalCommand {
 public:
  enum : int {
    EvalPoint = 1,
    EvalFirstDerivatives = 2,
    EvalNormal = 4,
    EvalSecondDerivatives = 8,
    EvalUpToFirstDerivatives = 3,
    EvalUpToNormal = 7,
    EvalUpToSecondDerivatives = 15,
  };

  constexpr MekSurEvalCommand(int bits = EvalPoint) : _Bits(bits) {}
  constexpr operator int() const { return _Bits; }
  constexpr void operator|=(int bits) { _Bits |= bits; }

  // The order of the highest derivative needed.
  constexpr int GetOrder() const {
    return _Bits & EvalSecondDerivatives ? 2 : _Bits & (EvalFirstDerivatives | EvalNormal) ? 1 : 0;
  }
  constexpr bool WantsNormal() const { return _Bits & (EvalNormal | EvalSecondDerivatives); }

 private:
  int _Bits;
};

// The position of a surface's point and its partial derivatives. The third ones serve offset surfaces.
struct MekSurDerivatives {
  MekMathVector _S;
  MekMathVector _Su, _Sv;
  MekMathVector _Suu, _Suv, _Svv;
  MekMathVector _Suuu, _Suuv, _Suvv, _Svvv;
};

// The result of a surface evaluation. What the command did not ask for is unspecified.
class MekSurEvalLocal {
 public:
  MekMathPoint GetPoint() const { return {_Derivatives._S.GetX(), _Derivatives._S.GetY(), _Derivatives._S.GetZ()}; }
  const MekMathVector& GetFirstDerivativeU() const { return _Derivatives._Su; }
  const MekMathVector& GetFirstDerivativeV() const { return _Derivatives._Sv; }
  const MekMathVector& GetSecondDerivativeU2() const { return _Derivatives._Suu; }
  const MekMathVector& GetSecondDerivativeUV() const { return _Derivatives._Suv; }
  const MekMathVector& GetSecondDerivativeV2() const { return _Derivatives._Svv; }

  // Unit Su x Sv, whatever the orientation of the face; at a pole or apex, its limit along the meridian.
  const MekMathVector& GetNormal() const { return _Normal; }

  MekSurDerivatives _Derivatives;
  MekMathVector _Normal;
};
