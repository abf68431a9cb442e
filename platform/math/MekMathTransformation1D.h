#pragma once

// An affine map of the real line, x -> scale x + shift; the identity by default.
class MekMathTransformation1D {
 public:
  MekMathTransformation1D() = default;
  MekMathTransformation1D(double scale, double shift) : _Scale(scale), _Shift(shift) {}

  void SetCoef(double scale, double shift) {
    _Scale = scale;
    _Shift = shift;
  }
  void GetCoef(double& scale, double& shift) const {
    scale = _Scale;
    shift = _Shift;
  }
  double GetScale() const { return _Scale; }
  double GetShift() const { return _Shift; }

  double Apply(double x) const { return _Scale * x + _Shift; }

  bool operator==(const MekMathTransformation1D&) const = default;

 private:
  double _Scale = 1;
  double _Shift = 0;
};
