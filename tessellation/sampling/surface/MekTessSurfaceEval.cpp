/*
 * Answers point and derivative queries on a surface, either at a given (u, v) or along one line on
 * which u or v stays fixed. SetIsoLine reads the limits of the surface held at that moment, so
 * SetSurface comes first. The iso line evaluations then go through EvalOnIsoLine, which puts the
 * fixed value and the running parameter in their places.
 */
#include "tessellation/sampling/surface/MekTessSurfaceEval.h"

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekRIXOutput.h"

void MekTessSurfaceEval::SetSurface(const MekSurface* surface) {
  if (_Surface) _Surface->Unlock();
  _Surface = surface;
  if (_Surface) _Surface->Lock();
}

void MekTessSurfaceEval::EvalPoint(double u, double v, MekMathPoint& point) const {
  if (_Surface) point = _Surface->EvalPoint(_Surface->CreateParam(u, v));
}

void MekTessSurfaceEval::SetIsoLine(MekIsoParameter direction, double value) {
  if (!_Surface) return;
  _Direction = direction;
  _Value = value;
  // The direction is stored before this test, so a rejected one makes HasIsoLine false, while the
  // limits keep their earlier values.
  if (!HasIsoLine()) {
    MekRIXOutput::GetOut() << "!!! MekTessSurfaceEval IsoEquation NOT FOUND !!! \n";
    return;
  }
  double low[2], high[2];
  _Surface->GetLimits().GetExtremities(low[0], low[1], high[0], high[1]);
  _StartLimit = low[RunningAxis(direction)];
  _EndLimit = high[RunningAxis(direction)];
}

// Callers test HasIsoLine first, since the surface is used unchecked here. With u fixed at 0.3, t
// = 2 evaluates (0.3, 2).
MekSurEvalLocal MekTessSurfaceEval::EvalOnIsoLine(double t, int command) const {
  MekSurEvalLocal local;
  _Surface->Eval(_Direction == MekIsoParamU ? _Surface->CreateParam(_Value, t) : _Surface->CreateParam(t, _Value),
                 command, local);
  return local;
}

void MekTessSurfaceEval::EvalIsoLinePoint(double t, MekMathPoint& point) const {
  if (HasIsoLine()) point = EvalOnIsoLine(t, MekSurEvalCommand::EvalPoint).GetPoint();
}

void MekTessSurfaceEval::EvalIsoLineFirstDeriv(double t, MekMathVector& derivative) const {
  if (!HasIsoLine()) return;
  const MekSurEvalLocal local = EvalOnIsoLine(t, MekSurEvalCommand::EvalUpToFirstDerivatives);
  // On a line of fixed u only v moves, so the derivative along it is the one in V.
  derivative = _Direction == MekIsoParamU ? local.GetFirstDerivativeV() : local.GetFirstDerivativeU();
}

void MekTessSurfaceEval::EvalIsoLineSecondDeriv(double t, MekMathVector& derivative) const {
  if (!HasIsoLine()) return;
  const MekSurEvalLocal local = EvalOnIsoLine(t, MekSurEvalCommand::EvalUpToSecondDerivatives);
  derivative = _Direction == MekIsoParamU ? local.GetSecondDerivativeV2() : local.GetSecondDerivativeU2();
}

const MekKnotVector* MekTessSurfaceEval::GetIsoLineKnotVector() const {
  if (!HasIsoLine()) return nullptr;
  return _Direction == MekIsoParamU ? _Surface->GetKnotVectorV() : _Surface->GetKnotVectorU();
}
