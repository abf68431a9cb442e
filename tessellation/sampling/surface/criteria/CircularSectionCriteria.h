#pragma once

// Criteria for surfaces whose iso lines are circles or straight, but not the same circles everywhere.

#include "tessellation/sampling/surface/criteria/MekTessStandardSurfaceCriterion.h"

// A cone: straight in v, and limited in u by the normal curvature.
class MekTessPlainSurfaceCriterion final : public MekTessStandardSurfaceCriterion {
 public:
  using MekTessStandardSurfaceCriterion::MekTessStandardSurfaceCriterion;

  const MekTessSurfaceZone* GetZone(const MekSurEvalLocal& local) const override;
};

// A blend of constant radius: a circle of that radius in v, and limited in u by the curvature of its iso line.
class MekTessFixedValueSurfaceCriterion final : public MekTessStandardSurfaceCriterion {
 public:
  MekTessFixedValueSurfaceCriterion(double radius, const MekTessSurface* surface, MekTessMemoryManager& arena,
                                    const MekTessSamplerData& samplerData)
      : MekTessStandardSurfaceCriterion(surface, arena, samplerData), _Radius(radius) {}

  const MekTessSurfaceZone* GetZone(const MekSurEvalLocal& local) const override;

 private:
  double _Radius;
};
