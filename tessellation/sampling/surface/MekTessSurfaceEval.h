#pragma once

#include "platform/geometry/MekIsoParameter.h"

class MekKnotVector;
class MekMathPoint;
class MekMathVector;
class MekSurEvalLocal;
class MekSurface;

// Evaluates a surface, and one of its iso lines as a curve. It keeps the surface's use bracket open.
// An evaluation without a surface, or without an iso line, leaves its output as it is.
class MekTessSurfaceEval {
 public:
  MekTessSurfaceEval() = default;
  explicit MekTessSurfaceEval(const MekSurface* surface) { SetSurface(surface); }
  MekTessSurfaceEval(const MekTessSurfaceEval&) = delete;
  MekTessSurfaceEval& operator=(const MekTessSurfaceEval&) = delete;
  ~MekTessSurfaceEval() { SetSurface(nullptr); }

  void SetSurface(const MekSurface* surface);
  void EvalPoint(double u, double v, MekMathPoint& point) const;

  // Selects the line on which that parameter has that value. Any other direction than u or v is reported on the trace
  // stream and leaves no line selected.
  void SetIsoLine(MekIsoParameter direction, double value);

  void EvalIsoLinePoint(double t, MekMathPoint& point) const;
  void EvalIsoLineFirstDeriv(double t, MekMathVector& derivative) const;
  void EvalIsoLineSecondDeriv(double t, MekMathVector& derivative) const;

  // The surface's own limits along the line; 0 and 1 before any line.
  double GetIsoLineStartLimit() const { return _StartLimit; }
  double GetIsoLineEndLimit() const { return _EndLimit; }

  // The knots met along the line; null when there are none.
  const MekKnotVector* GetIsoLineKnotVector() const;

 private:
  bool HasIsoLine() const { return _Surface && (_Direction == MekIsoParamU || _Direction == MekIsoParamV); }
  MekSurEvalLocal EvalOnIsoLine(double t, int command) const;

  const MekSurface* _Surface = nullptr;
  MekIsoParameter _Direction = MekIsoParamNone;
  double _Value = 0.0;
  double _StartLimit = 0.0;
  double _EndLimit = 1.0;
};
