#pragma once

// The ways in which a caller can take over sampling and bar flipping. Each exists as a function with a context and
// as an object; where both are set, the function is used.

class MekCrvLimits;
class MekCurve;
class MekMathSetOfPointsND;
class MekSurface;
class MekSurLimits;

using MekTessCurveHook = int (*)(void* context, const MekCurve* curve, const MekCrvLimits& limits,
                                 MekMathSetOfPointsND*& points);
using MekTessSurfaceHook = int (*)(void* context, const MekSurface* surface, const MekSurLimits& limits, int direction,
                                   MekMathSetOfPointsND*& parameters, MekMathSetOfPointsND**& pointSets);
using MekTessFlipBarHook = int (*)(void* context, MekSurface* surface, double* positions, double* normals, double* uvs);

class MekTessCurveDiscretizer {
 public:
  virtual ~MekTessCurveDiscretizer() = default;

  // Samples the curve between the limits.
  virtual int Discretize(const MekCurve* curve, const MekCrvLimits& limits, MekMathSetOfPointsND*& points) = 0;
};

class MekTessSurfaceDiscretizer {
 public:
  virtual ~MekTessSurfaceDiscretizer() = default;

  // Gives the iso lines of one direction: their parameters and a point set for each.
  virtual int Discretize(const MekSurface* surface, const MekSurLimits& limits, int direction,
                         MekMathSetOfPointsND*& parameters, MekMathSetOfPointsND**& pointSets) = 0;
};

class MekTessSurfaceRegularizer {
 public:
  virtual ~MekTessSurfaceRegularizer() = default;

  // Non-zero to flip the diagonal of a quadrangle. The arrays describe its four corners in order, with three, three
  // and two doubles for each.
  virtual int FlipBar(MekSurface* surface, double* positions, double* normals, double* uvs) = 0;
};
