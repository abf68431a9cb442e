#pragma once

#include <vector>

#include "tessellation/sampling/surface/MekTessIsoparManager.h"

// The manager of a surface whose lines are all alike, because it is swept by a turn or a translation. Only the first
// line finds its points, starting from the knots of the profile; the others copy them.
class MekTessAngularIsoparManager final : public MekTessIsoparManager {
 public:
  using MekTessIsoparManager::MekTessIsoparManager;

  MekTessIsoLine* CreateIsopar(double parameter, MekTessIsoLine* previous, MekTessIsoLine* next, bool gridEnds,
                               std::span<const double> specific) override;
  void ForgetLines() override { _Model = nullptr; }
  bool IsAngular() const override { return true; }

 private:
  void DiscretizeModel(MekTessIsoLine& line, bool gridEnds) const;
  std::vector<double> SubdivideSharpArcs(std::span<const double> knots) const;

  const MekTessIsoLine* _Model = nullptr;
};
