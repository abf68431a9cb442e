#pragma once

#include <cmath>

#include "platform/math/MekMathPoint.h"
#include "tessellation/mesh/MekTessTypes.h"
#include "tessellation/sampling/MekTessSamplePoint.h"
#include "tessellation/sampling/MekTessSurfaceZone.h"

class MekSurEvalLocal;
class MekSurParam;

// A sample of a surface, on an iso line or on a p-curve. Its widths are the parameter steps that may be taken from it.
// It lives in an arena and always has a space point.
class MekTessPointOnSurface : public MekTessSamplePoint {
 public:
  // Links itself in between previous and next. The widths are the zone's, and unlimited without one. Given the
  // derivatives in `local`, the even-grid mode also keeps them within a ratio of each other, measured in space.
  MekTessPointOnSurface(const MekSurParam& param, MekMathPoint* point, const MekMathVector& normal,
                        MekTessPointOnSurface* previous, MekTessPointOnSurface* next, const MekTessSurfaceZone* zone,
                        const MekSurEvalLocal* local = nullptr);

  MekTessPointOnSurface* GetPrevious() const {
    return static_cast<MekTessPointOnSurface*>(MekTessSamplePoint::GetPrevious());
  }
  MekTessPointOnSurface* GetNext() const { return static_cast<MekTessPointOnSurface*>(MekTessSamplePoint::GetNext()); }

  // An axis is 0 for u and 1 for v.
  double GetParamU() const { return _Uv[0]; }
  double GetParamV() const { return _Uv[1]; }
  double GetParam(int axis) const { return _Uv[axis]; }
  const double* GetUv() const { return _Uv; }
  void SetParam(int axis, double value) { _Uv[axis] = value; }
  void SetUv(const double* uv) {
    _Uv[0] = uv[0];
    _Uv[1] = uv[1];
  }

  double GetWidthU() const { return _Widths[0]; }
  double GetWidthV() const { return _Widths[1]; }
  double GetWidth(int axis) const { return _Widths[axis]; }
  void ChangeWidthU(double width) { _Widths[0] = width; }
  void ChangeWidthV(double width) { _Widths[1] = width; }
  void ChangeWidth(int axis, double width) { _Widths[axis] = width; }

  const MekMathVector& GetNormal() const { return _Normal; }
  void SetNormal(const MekMathVector& normal) { _Normal = normal; }

  // May be null.
  const MekTessSurfaceZone* GetZone() const { return _Zone; }
  const MekTessSurfaceZone* GetValidityZone() const { return _Zone; }

  MekTessTypes::TypePointOnSurface GetType() const { return _Type; }
  void SetType(MekTessTypes::TypePointOnSurface type) { _Type = type; }

  double SquareDistanceTo(const MekTessPointOnSurface& other) const {
    return GetSpacePoint()->SquareDistanceTo(*other.GetSpacePoint());
  }
  // The distance of the other point to this one's tangent plane.
  double MinDistanceToNormalPlane(const MekTessPointOnSurface& other) const {
    return std::abs(Dot(*GetSpacePoint() - *other.GetSpacePoint(), _Normal));
  }
  double EvalDotNormal(const MekTessPointOnSurface& other) const { return Dot(_Normal, other._Normal); }

  // Estimates how far the cubic to the other point, with these end tangents, strays from its chord.
  double EvalMaxDistanceToCubic(const MekTessPointOnSurface& other, MekMathVector startTangent,
                                MekMathVector endTangent) const;

 private:
  void LimitWidthRatio(const MekSurEvalLocal& local);

  double _Uv[2];
  double _Widths[2];
  MekMathVector _Normal;
  const MekTessSurfaceZone* _Zone;
  MekTessTypes::TypePointOnSurface _Type = MekTessTypes::PointOnSurfacePlain;
};
