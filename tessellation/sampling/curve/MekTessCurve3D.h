#pragma once

#include "tessellation/sampling/curve/MekTessCurve.h"

class MekPCurve;
class MekPLine;
class MekSurface;

// The polyline of a modeller curve between two parameters, checked in space only.
class MekTessCurve3D : public MekTessCurve {
 public:
  MekTessCurve3D(MekCurve* curve, const MekCrvParam& start, const MekCrvParam& end, MekTessCurveSampler* sampler);

  // Chooses the criterion, the initial points and the default number of points from the kind of the curve.
  void InitializeCriterion();
  // Makes initial points of the curve's knots, if it has any.
  void InitializeNurbsCriterion(const MekCurve& curve);
  // Asks for about as many points as the p-curve crosses knot lines of its surface.
  void GetSpecificPoints(const MekPCurve& pcurve, const MekSurface& surface);
  // Makes initial points where a line along an iso line crosses knot lines.
  void GetSpecificOnPLine(const MekPLine& line, const MekSurface& surface);

  void InitializeCriterionPartTwo() override;
  MekTessPointOnCurve* InsertPoint(double parameter, MekTessPointOnCurve* previous, MekTessPointOnCurve* next,
                                   MekMathPoint* spacePoint = nullptr, MekTessCurveZone* zone = nullptr) override;
  void CheckPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                   MekTessCheckResult& result) const override;
  void Eval(const MekCrvParam& parameter, MekCrvEvalLocal& local) const override;
  const char* GetId() const override;
  unsigned int GetTag() const override;
  MekCurve* GetCurve3D() const override { return _Curve; }
  void GetResult(MekTessStore& store) override;

 private:
  void ChooseInitialPoints();
  MekTessCurveCriterion* CreateCriterion();

  MekCurve* _Curve;
};
