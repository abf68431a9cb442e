#pragma once

#include "platform/system/MekReports.h"

// The size range that a model is made for.
enum MekRIXScaleCategory : int {
  MekRIXScaleNone = 0,
  MekRIXScaleNormal = 1,
  MekRIXScaleSmall = 2,
  MekRIXScaleLarge = 3
};

// The thresholds of one model. Lengths follow its scale; the comments give each value's symbol and its size at scale 1.
// Every read of an inconsistent object is first reported through MekToleranceError.
class MekTolerance {
 public:
  // A scale that is not positive makes an inconsistent object.
  constexpr explicit MekTolerance(double scale = 1, MekRIXScaleCategory category = MekRIXScaleNormal)
      : _Scale(scale), _Category(category), _ErrorCount(scale > 0 ? 0 : 1) {}

  int GetErrorCount() const { return _ErrorCount; }
  MekRIXScaleCategory GetScaleCategory() const { return _Category; }

  // S.
  double GetScale() const { return Read(_Scale); }
  // The largest extent of a model: 1e5.
  double GetModelSize() const { return Read(1e5 * _Scale); }
  // R, 1e-3: the smallest length that the model tells from nothing.
  double GetResolution() const { return Read(1e-3 * _Scale); }
  // Q, the square of R.
  double GetSquareResolution() const { return Read(1e-3 * _Scale * (1e-3 * _Scale)); }
  // Z, 1e-7: the length or absolute epsilon.
  double GetLengthEpsilon() const { return Read(1e-7 * _Scale); }
  // E, 2^-40: compared with cosines, slopes and squared lengths. A power of two, so that x / E * E is exactly x.
  double GetDirectionEpsilon() const { return Read(0x1p-40); }
  // K, 1e-14: the factor of comparisons that scale with their operands. K0 is the default tolerance's K.
  double GetRelativeEpsilon() const { return Read(1e-14); }
  // K2, 1e-28: compared with fourth powers of derivative lengths.
  double GetSquareRelativeEpsilon() const { return Read(1e-28); }
  // E1, 1e-14: a chord of smaller squared length is a point; also the tolerance on areas.
  double GetChordEpsilon() const { return Read(1e-14 * _Scale * _Scale); }
  // C0, 1e-9: a curve of smaller curvature is straight.
  double GetCurvatureEpsilon() const { return Read(1e-9); }
  // P, 1e-9: compared with differences of parameters.
  double GetParameterEpsilon() const { return Read(1e-9 * _Scale); }
  // The parameter allowance, 1e-9 at every scale: normalised edge parameters (from 0 to 1) that differ by less are
  // one parameter. Dimensionless, so it never follows the model's scale as P does.
  double GetParameterAllowance() const { return Read(1e-9); }
  // A, 1e-6: directions that differ by less are aligned.
  double GetAngleEpsilon() const { return Read(1e-6); }
  // T, 1e-3 rad: directions stored in a cache compare equal within it; packing a unit vector errs by up to 1.4e-4.
  double GetAngleTolerance() const { return Read(1e-3); }
  // V, 1e-9: the relative factor of comparisons between angles.
  double GetAngularFactor() const { return Read(1e-9); }

 private:
  double Read(double value) const {
    if (_ErrorCount > 0) MekToleranceError();
    return value;
  }

  double _Scale;
  MekRIXScaleCategory _Category;
  int _ErrorCount;
};

inline const MekTolerance& MekGetDefaultTolerance() {
  static constexpr MekTolerance kDefault;
  return kDefault;
}

// A process-wide tolerance of the category that belongs to no model: scale 1e-2 when small, 1e2 when large, else 1.
inline const MekTolerance& GetIsolatedScaledMekTolerance(MekRIXScaleCategory category) {
  static constexpr MekTolerance kSmall(1e-2, MekRIXScaleSmall), kLarge(1e2, MekRIXScaleLarge);
  if (category == MekRIXScaleSmall) return kSmall;
  return category == MekRIXScaleLarge ? kLarge : MekGetDefaultTolerance();
}
