#pragma once

#include <span>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathTransformation.h"

// Kinds of surfaces that the mesher treats apart and this layer does not build: a modeller supplies them.

// A reference surface under a transformation. Either may be missing.
class MekTransformedSurface : public MekKindOf<MekSurface, MekTransformedSurfaceType> {
 public:
  virtual MekSurface* GetReferenceSurface() const = 0;
  virtual const MekMathTransformation* GetTransformation() const = 0;
};

// A rounding between two surfaces.
class MekBlendSurface : public MekKindOf<MekSurface, MekBlendSurfaceType> {
 public:
  virtual bool HasConstantRadius() const = 0;
  virtual double GetRadius() const = 0;
};

// A surface without knot vectors that lists the ascending parameters where grid lines should lie.
class MekGriddedSurface : public MekKindOf<MekSurface, MekGriddedSurfaceType> {
 public:
  virtual std::span<const double> GetSpecificParamsU() const = 0;
  virtual std::span<const double> GetSpecificParamsV() const = 0;
  virtual int GetDegree() const = 0;
};
