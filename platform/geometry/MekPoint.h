#pragma once

#include <span>
#include <vector>

#include "platform/geometry/MekGeometry.h"
#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/geometry/surfaces/MekSurParam.h"
#include "platform/math/MekMathPoint.h"

class MekEdgeCurve;
class MekPointOnEdgeCurve;
class MekPointOnSurface;
class MekSurface;

// A point of the model.
class MekPoint : public MekKindOf<MekGeometry, MekPointType> {
 public:
  explicit MekPoint(const MekMathPoint& position) : _Position(position) {}

  const MekMathPoint& GetMathPoint() const { return _Position; }

  // The same point as its curves and surfaces see it. Only a MekGatheredPoint has any.
  virtual std::span<MekPoint* const> GetGatheredPoints() const { return {}; }

  // The first gathered point on an edge curve, or the one after a given one; null past the last.
  MekPointOnEdgeCurve* GetNextPointOnEdgeCurve(const MekPointOnEdgeCurve* previous = nullptr) const;

  // The first representation on that surface, or null.
  MekPointOnSurface* GetPointOnSurface(const MekSurface& surface) const;

  const char* GetClassName() const override { return "MekPoint"; }

 private:
  MekMathPoint _Position;
};

// The point of a vertex: a position of its own, and a representation on each curve and surface that meets there.
class MekGatheredPoint final : public MekKindOf<MekPoint, MekGatheredPointType> {
 public:
  using MekKindOf::MekKindOf;

  void Gather(MekPoint& point) { _Points.push_back(&point); }

  std::span<MekPoint* const> GetGatheredPoints() const override { return _Points; }
  const char* GetClassName() const override { return "MekGatheredPoint"; }

 private:
  std::vector<MekPoint*> _Points;
};

// The only kind of point on a curve here, so its curve is always an edge curve.
class MekPointOnEdgeCurve final : public MekKindOf<MekPoint, MekPointOnCurveType> {
 public:
  MekPointOnEdgeCurve(MekEdgeCurve& curve, double t);
  // At the position that a save found, as a load makes it again.
  MekPointOnEdgeCurve(MekEdgeCurve& curve, double t, const MekMathPoint& position);

  MekEdgeCurve* GetCurve() const { return _Curve; }
  const MekCrvParam& GetParam() const { return _Param; }

  const char* GetClassName() const override { return "MekPointOnEdgeCurve"; }

 private:
  MekEdgeCurve* _Curve;
  MekCrvParam _Param;
};

class MekPointOnSurface final : public MekKindOf<MekPoint, MekPointOnSurfaceType> {
 public:
  MekPointOnSurface(MekSurface& surface, double u, double v);
  // At the position that a save found, as a load makes it again.
  MekPointOnSurface(MekSurface& surface, double u, double v, const MekMathPoint& position);

  MekSurface* GetSurface() const { return _Surface; }
  const MekSurParam& GetParam() const { return _Param; }

  const char* GetClassName() const override { return "MekPointOnSurface"; }

 private:
  MekSurface* _Surface;
  MekSurParam _Param;
};
