#pragma once

#include "platform/geometry/curves/MekCurve.h"
#include "tessellation/core/MekTessInfo.h"

// An edge curve as it leaves a vertex, at the parameter _From, for the next point of its polyline, at _Towards.
struct Departure {
  Departure(const MekCurve& curve, double from, double towards) : _Curve(curve), _From(from), _Towards(towards) {
    MekCrvEvalLocal local;
    curve.Eval(curve.CreateParam(from), MekCrvEvalCommand::EvalUpToFirstDerivative, local);
    _Origin = local.GetPoint();
    _Tangent = (from > towards ? -local.GetFirstDerivative() : local.GetFirstDerivative()).Normalized();
  }

  MekMathVector Chord() const { return _Curve.EvalPoint(_Curve.CreateParam(_Towards)) - _Origin; }
  void Halve() { _Towards = (_Towards + _From) / 2; }

  const MekCurve& _Curve;
  double _From;
  double _Towards;
  MekMathPoint _Origin;
  MekMathVector _Tangent;
};

// Whether the two chords leave the vertex in the opposite order from the two tangents.
inline bool ChordsAreSwapped(const Departure& first, const Departure& second) {
  const MekMathVector chordTurn = Cross(first.Chord().Normalized(), second.Chord().Normalized());
  return Dot(chordTurn, Cross(first._Tangent, second._Tangent)) < -MekTessInfo::GetMekTolerance().GetDirectionEpsilon();
}
