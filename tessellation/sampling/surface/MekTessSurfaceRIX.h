#pragma once

#include "tessellation/sampling/surface/MekTessSurface.h"

// The mesher's view of a modeller surface. The kind of the surface decides, at construction, the criterion, the
// manager of the lines and their direction.
class MekTessSurfaceRIX : public MekTessSurface {
 public:
  // The surface must outlive this object.
  MekTessSurfaceRIX(MekSurface* surface, const MekSurLimits& limits, MekTessSurfaceSampler* sampler);

  MekSurface* GetSurface() const final { return _Surface; }
  unsigned GetTagSurface() const final;
  const char* GetId() const final;
  void Eval(const MekSurParam& param, MekSurEvalCommand command, MekSurEvalLocal& local) const final;

  using MekTessSurface::IsTwisted;
  bool IsTwisted(double uMin, double vMin, double uMax, double vMax) const override;
  bool IsTabulated() const final;
  bool IsTabulatedWithNurbs() const final;
  bool IsRevolved() const final;
  std::span<const double> GetParamOfArcU() const final;
  std::span<const double> GetParamOfArcV() const final;
  int GetNbInitTab() final;
  void GetTangentesExtremite(double start, double end, MekMathVector& startTangent,
                             MekMathVector& endTangent) const final;

  // The run's smallest parameter step, divided by the surface's speed.
  void ComputeMinimumDistanceUV() final;

 protected:
  void InitializeIsopars() override;
  void InitializeSpecificPoints() override;
  // Replaces the specific parameters by about as many repeated halvings of the limits, without the ends.
  void RegularizeSpecificPoints() final;
  // The earlier form: only across the lines, and between the first and last parameter, which stay.
  void RegularizeSpecificPointsOLD();
  // Gives a wide cone on which the criterion asked for no line a few of them.
  void ValidAndChangeConeSpecificity() final;

 private:
  // How the grid of one kind of surface is laid.
  struct Specificity {
    MekTessSurfaceCriterion* criterion;
    MekIsoParameter direction;
    bool linesAreAlike = true;
  };

  void InitializeSpecificity(const MekSurLimits& limits);
  double LookThroughTransformation();
  Specificity ChooseSpecificity(const MekSurLimits& limits, double radiusFactor);
  Specificity ConeSpecificity();
  Specificity FreeFormSpecificity(const MekSurLimits& limits);
  MekTessSurfaceCriterion* CreatePlaneCriterion();
  MekIsoParameter ComputeIsoparDirection(const MekSurLimits& limits) const;
  MekIsoParameter DirectionOfLongerSide(const MekSurLimits& limits) const;

  MekSurface* _Surface;
  // What the surface is made of: its underlying surface, or the reference of a transformed one.
  const MekSurface* _Analysed = nullptr;
};
