#pragma once

#include "tessellation/sampling/surface/criteria/MekTessSurfaceCriterion.h"

class MekTessMemoryManager;
class MekTessSurface;

// The criterion of any surface: it finds each point's zone from the first and second derivatives there.
class MekTessStandardSurfaceCriterion : public MekTessSurfaceCriterion {
 public:
  // Zones are made in the arena. The surface, if any, gives the share of the sag to spend.
  MekTessStandardSurfaceCriterion(const MekTessSurface* surface, MekTessMemoryManager& arena,
                                  const MekTessSamplerData& samplerData);

  // The steps that keep that share of the sag, the angle and the step, to second order.
  static MekTessSurfaceZone ComputeZone(const MekSurEvalLocal& local, const MekTessSamplerData& samplerData,
                                        double sagShare);

  const MekTessSurfaceZone* CreateZone(double stepU, double stepV) const final;
  const MekTessSurfaceZone* GetZone(const MekSurEvalLocal& local) const override;
  const MekTessSurfaceZone* CreateInfiniteZone() const final;
  void CheckPoints(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end,
                   MekTessCheckResult& result) const final;

 protected:
  // Eight times the sag to spend, and the minimum one: the squared chord of an arc of radius r is r times that.
  double SagData() const;
  double MinSagData() const;

  MekTessMemoryManager& _Arena;
  double _Scale;
};
