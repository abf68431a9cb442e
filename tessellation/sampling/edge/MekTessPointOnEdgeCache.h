#pragma once

#include <array>
#include <vector>

#include "platform/math/MekMathPoint.h"

// One point of an edge's polyline as a store keeps it between runs, with what is needed to put it back on each face
// without evaluating anything. Items are chained; whoever builds a chain destroys its items.
class MekTessPointOnEdgeCache {
 public:
  explicit MekTessPointOnEdgeCache(double parameter) : _GlobalParameter(parameter) {}

  double GetGlobalParameter() const { return _GlobalParameter; }
  const MekMathPoint& GetSpacePoint() const { return _SpacePoint; }
  void SetSpacePoint(const MekMathPoint& point) { _SpacePoint = point; }

  // The point on the surface of one p-curve.
  struct SurfaceData {
    double u = 0.0, v = 0.0;
    double widthU = 0.0, widthV = 0.0;
    std::array<double, 3> normal = {};
  };
  // P-curves count from 0. One that was never set reads as zeros.
  SurfaceData GetPointsOnSurface(int pcurve) const {
    return pcurve >= 0 && pcurve < static_cast<int>(_SurfaceData.size()) ? _SurfaceData[pcurve] : SurfaceData{};
  }
  void SetPointsOnSurface(int pcurve, const SurfaceData& data) {
    if (pcurve >= static_cast<int>(_SurfaceData.size())) _SurfaceData.resize(pcurve + 1);
    _SurfaceData[pcurve] = data;
  }

  MekTessPointOnEdgeCache* GetPrevious() const { return _Previous; }
  MekTessPointOnEdgeCache* GetNext() const { return _Next; }
  void SetPrevious(MekTessPointOnEdgeCache* previous) { _Previous = previous; }
  void SetNext(MekTessPointOnEdgeCache* next) { _Next = next; }

 private:
  double _GlobalParameter;
  MekMathPoint _SpacePoint;
  std::vector<SurfaceData> _SurfaceData;
  MekTessPointOnEdgeCache* _Previous = nullptr;
  MekTessPointOnEdgeCache* _Next = nullptr;
};
