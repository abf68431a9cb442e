#pragma once

#include <span>
#include <vector>

#include "tessellation/sampling/curve/MekTessCurve.h"
#include "tessellation/sampling/edge/MekTessPCurve.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCurve.h"

class MekEdgeCurve;
class MekHelix;
class MekPLine;
class MekSurface;

// How edge-curve parameters are carried over to p-curves, chosen by the variable MekTessEdgeCurveGetPoint.
enum class MekTessEdgeCurve_GetPoint {
  kMarkEveryMapping = 1,   // any mapping by points counts as complex
  kMarkLooseMappings = 2,  // only one that is coarser than the sag does
  kConvertWithinSag = 3,   // as the first, and complex mappings are converted only as precisely as the sag needs
};

// The polyline of a modeller edge curve. Each of its points also lies on the surface of every p-curve, and a segment
// must suit the curve in space as well as each of those surfaces, so that all faces can share the one polyline.
class MekTessEdgeCurve : public MekTessCurve {
 public:
  MekTessEdgeCurve(MekEdgeCurve* edgeCurve, const MekCrvParam& start, const MekCrvParam& end,
                   MekTessCurveSampler* sampler);

  MekEdgeCurve* GetEdgeCurve() const { return _EdgeCurve; }
  static MekTessEdgeCurve_GetPoint GetEdgeCurveStrategy();

  // --- P-curves ---

  // Makes a p-curve for each component that lies on the given surface, or on any surface when it is null.
  void InitializeCriterion(MekTessContainer* container, MekSurface* surface);
  void AddPCurve(MekTessPCurve& pcurve) { _PCurves.push_back(&pcurve); }
  int GetCountPCurves() const { return static_cast<int>(_PCurves.size()); }
  std::span<MekTessPCurve* const> GetPCurves() const { return _PCurves; }
  // Drops the p-curves, whose points are about to go with their arena. The polyline stays.
  void SuppPCurve() override;

  // --- Points ---

  MekTessPointOnCurve* InsertPoint(double parameter, MekTessPointOnCurve* previous, MekTessPointOnCurve* next,
                                   MekMathPoint* spacePoint = nullptr, MekTessCurveZone* zone = nullptr) override;
  // Takes the position and the surface data from a stored point.
  MekTessPointOnCurve* InsertPoint(MekTessPointOnEdgeCache& cached, MekTessPointOnCurve* previous,
                                   MekTessPointOnCurve* next);
  // Adds a point on the curve with a zone that sets no limit, so it also serves once the criterion is gone.
  MekTessPointOnCurve* InsertPointAutoAllocZone(double parameter, MekTessPointOnCurve* previous,
                                                MekTessPointOnCurve* next);
  void RemovePoint(MekTessPointOnCurve& point) override;
  // The parameter halfway between two points.
  static double EvaluateParameter(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) {
    return (start.GetParameter() + end.GetParameter()) / 2;
  }

  // --- Discretisation ---

  // Whether the whole curve may stay one segment.
  bool AcceptSingleBarTessellation() const { return _AcceptSingleBarTessellation; }
  void AcceptSingleBarTessellation(bool accept) { _AcceptSingleBarTessellation = accept; }

  void InitializeCriterionPartTwo() override;
  void ReInitializeCriterionPartTwo() override;
  // Makes initial points of the knots of a component, and of places in between where they alone are too few.
  void InitializeNurbsCriterion(const MekCurve& curve);
  // Asks for about as many points as the p-curve crosses knot lines of the surface. It is a component of the edge
  // curve, or else the profile of a tabulated surface under one.
  void GetSpecificPoints(const MekPCurve& pcurve, const MekSurface& surface, bool isProfile);
  // Makes initial points where a line along an iso line crosses knot lines.
  void GetSpecificOnPLine(const MekPLine& line, const MekSurface& surface);

  void DiscretizeByExternalFunction(MekTessContainer* container) override;
  MekStatus DiscretizeByChordalDiscretizer(MekTessContainer* container) override;

  void CheckPoints(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                   MekTessCheckResult& result) const override;
  void CheckPointsUv() override;
  void CheckInfiniteAxisLine() override;

  void Eval(const MekCrvParam& parameter, MekCrvEvalLocal& local) const override;
  unsigned int GetTag() const override;

 protected:
  void EvalAndSetMappingComplexity(MekTessPCurve& pcurve);
  void DropPolyline() override;
  void MarkPointsAsOnGrid() override;
  bool IsOnGrid(const MekTessPointOnCurve& point) const override;

 private:
  // Whether a curve is sampled for the first time, or again at a finer sag.
  enum class Pass { kFirst, kRefinement };

  // From this complexity on, parameters are converted between the components with care.
  static constexpr short kComplex = 2;

  bool CanMakePoints() const;
  // Makes the point and, through createOnSurface, its counterpart on each p-curve.
  template <class CreateOnSurface>
  MekTessPointOnCurve* LinkPoint(double parameter, MekTessPointOnCurve* previous, MekTessPointOnCurve* next,
                                 MekMathPoint* spacePoint, MekTessCurveZone* zone, CreateOnSurface createOnSurface);
  const MekCrvEvalLocal& EvalAt(double parameter) const;
  MekTessCurveZone* CreateUnlimitedZone() const;
  void NarrowZoneToImage(const MekTessPCurve& pcurve, double parameter, MekTessCurveZone& zone) const;
  void InsertBetweenEnds(std::span<const double> ascendingParameters);
  bool IsTooShortToSplit(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const;
  bool CoincideOnSomeSurface(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end) const;

  bool HasComplexMapping(const MekPCurve* pcurve) const;
  bool TakeHintsFromComponents(bool isLine);
  bool TakeHintsFromKnots(const MekPCurve& pcurve);
  void TakeHintsFromProfile(const MekPCurve& pcurve);
  void TakeHintsFromSpaceCurve(const MekCurve& curve, Pass pass);
  void CountPointsOnHelix(const MekHelix& helix, Pass pass);
  // Carries a parameter between the edge curve and one of its components.
  MekCrvParam Convert(double parameter, const MekCurve& from, const MekCurve& to) const;

  MekEdgeCurve* _EdgeCurve;
  std::vector<MekTessPCurve*> _PCurves;
  bool _AcceptSingleBarTessellation = true;
};
