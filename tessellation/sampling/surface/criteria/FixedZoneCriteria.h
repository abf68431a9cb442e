#pragma once

// Criteria for analytic surfaces, whose radii give one zone for all points at construction.

#include "tessellation/sampling/surface/criteria/MekTessStandardSurfaceCriterion.h"

class MekTessFixedZoneSurfaceCriterion : public MekTessStandardSurfaceCriterion {
 public:
  const MekTessSurfaceZone* GetZone(const MekSurEvalLocal&) const final { return &_Zone; }
  const MekTessSurfaceZone* GetFixedZone() const final { return &_Zone; }

 protected:
  MekTessFixedZoneSurfaceCriterion(const MekTessSurface* surface, MekTessMemoryManager& arena,
                                   const MekTessSamplerData& samplerData);

  // The longest chord, along a circle of the radius, that keeps the angle on it and the sag on the parallel circle of
  // the outer radius.
  double LongestChord(double radius, double outerRadius) const;
  // A length cut down to the share of the step, if there is one.
  double WithinStep(double length) const;
  void LimitAspectRatio();

  MekTessSurfaceZone _Zone;
};

// A plane, which only the step limits.
class MekTessStepSurfaceCriterion final : public MekTessFixedZoneSurfaceCriterion {
 public:
  MekTessStepSurfaceCriterion(const MekTessSurface* surface, MekTessMemoryManager& arena,
                              const MekTessSamplerData& samplerData);

  bool IsStepCriterion() const override { return true; }
};

// A cylinder, which turns by coefficientU radians for each unit of u.
class MekTessRadiusSurfaceCriterion final : public MekTessFixedZoneSurfaceCriterion {
 public:
  MekTessRadiusSurfaceCriterion(double radius, const MekTessSurface* surface, double coefficientU,
                                MekTessMemoryManager& arena, const MekTessSamplerData& samplerData);

  bool IsCylinderCriterion() const override { return true; }

 private:
  double LongestArc(double radius) const;
};

// A sphere; the coefficients are the radians for each unit of u and of v.
class MekTessSphereSurfaceCriterion final : public MekTessFixedZoneSurfaceCriterion {
 public:
  MekTessSphereSurfaceCriterion(double radius, const MekTessSurface* surface, double coefficientU, double coefficientV,
                                MekTessMemoryManager& arena, const MekTessSamplerData& samplerData);

  bool IsSphereCriterion() const override { return true; }
};

// A torus, of which the part in use reaches that far from the axis.
class MekTessTorusSurfaceCriterion final : public MekTessFixedZoneSurfaceCriterion {
 public:
  MekTessTorusSurfaceCriterion(double majorRadius, double minorRadius, double reach, double uPerRadian,
                               double vPerRadian, const MekTessSurface* surface, MekTessMemoryManager& arena,
                               const MekTessSamplerData& samplerData);

  bool IsTorusCriterion() const override { return true; }
};
