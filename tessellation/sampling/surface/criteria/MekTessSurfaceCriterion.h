#pragma once

#include "platform/geometry/surfaces/MekSurEvalLocal.h"
#include "tessellation/sampling/MekTessCheckResult.h"
#include "tessellation/sampling/MekTessSurfaceZone.h"

class MekTessPointOnSurface;
class MekTessSamplerData;

// Decides how far apart the points of a surface's grid may lie: it gives each point a zone, and judges the segment
// between two points. This root sets no limit. Criteria and their zones live in an arena and are never destroyed.
class MekTessSurfaceCriterion {
 public:
  explicit MekTessSurfaceCriterion(const MekTessSamplerData& samplerData) : _SamplerData(&samplerData) {}

  // What the evaluation of a point must hold for GetZone.
  MekSurEvalCommand GetFlags() const { return _Flags; }

  // A fixed zone is not computed again.
  void ChangeSamplerData(const MekTessSamplerData* samplerData) { _SamplerData = samplerData; }

  virtual const MekTessSurfaceZone* CreateZone(double /*stepU*/, double /*stepV*/) const { return nullptr; }
  virtual const MekTessSurfaceZone* GetZone(const MekSurEvalLocal& /*local*/) const { return nullptr; }
  // The zone of a point without a normal: wider even than one that sets no limit, so that it can be told apart.
  virtual const MekTessSurfaceZone* CreateInfiniteZone() const { return nullptr; }
  // The zone of every point, where that is one and the same.
  virtual const MekTessSurfaceZone* GetFixedZone() const { return nullptr; }

  // Records in the result why the segment is not acceptable, if it is not.
  virtual void CheckPoints(const MekTessPointOnSurface& /*start*/, const MekTessPointOnSurface& /*end*/,
                           MekTessCheckResult& /*result*/) const {}
  bool Accepts(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end) const {
    MekTessCheckResult result;
    CheckPoints(start, end, result);
    return result.IsSuccessful();
  }

  virtual bool IsSphereCriterion() const { return false; }
  virtual bool IsTorusCriterion() const { return false; }
  virtual bool IsCylinderCriterion() const { return false; }
  virtual bool IsOtherKindCriterion() const { return false; }
  virtual bool IsStepCriterion() const { return false; }

 protected:
  MekSurEvalCommand _Flags = MekSurEvalCommand::EvalPoint | MekSurEvalCommand::EvalNormal;
  const MekTessSamplerData* _SamplerData;
};
