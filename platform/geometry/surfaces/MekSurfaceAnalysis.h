#pragma once

#include <memory>

#include "platform/geometry/surfaces/MekSurLimits.h"

class MekGeoFactory;
class MekSoftwareConfiguration;
class MekSurface;

// Looks, by sampling, for a place in a box where the surface folds back on itself.
class MekHZKTwistAnalysis {
 public:
  MekHZKTwistAnalysis(const MekSurface& surface, const MekSurLimits& box) : _Surface(surface), _Box(box) {}

  // A curvature above this one then counts as a twist too.
  void SetMaxCurvature(double curvature) { _MaxCurvature = curvature; }
  void Run();
  bool IsTwisted() const { return _Twisted; }

 private:
  const MekSurface& _Surface;
  MekSurLimits _Box;
  double _MaxCurvature = 0;
  bool _Twisted = false;
};

// Finds, by sampling, how far a box of a surface can be offset to each side. Only a bend of less than ten times the
// resolution in radius sets a limit.
class MekHZKMaxOffset {
 public:
  enum Kind : int { kLimitedByCurvature = 1, kUnlimited = 3 };
  struct Offset {
    double _Value = 0;
    Kind _Kind = kUnlimited;
  };

  MekHZKMaxOffset(const MekSurface& surface, const MekSurLimits& box, double resolution)
      : _Surface(surface), _Box(box), _Resolution(resolution) {}

  void Run();
  Offset GetPositiveOffset() const { return _Positive; }
  Offset GetNegativeOffset() const { return _Negative; }

 private:
  const MekSurface& _Surface;
  MekSurLimits _Box;
  double _Resolution;
  Offset _Positive;
  Offset _Negative;
};

// The factory and the configuration may be null; the result never is.
std::unique_ptr<MekHZKTwistAnalysis> MekHZKCreateTwistAnalysis(const MekGeoFactory* factory,
                                                               const MekSoftwareConfiguration* configuration,
                                                               const MekSurface& surface, const MekSurLimits& box);
std::unique_ptr<MekHZKMaxOffset> MekHZKCreateMaxOffset(const MekGeoFactory* factory,
                                                       const MekSoftwareConfiguration* configuration,
                                                       const MekSurface& surface, const MekSurLimits& box);
