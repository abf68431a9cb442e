#pragma once

#include <utility>

#include "platform/geometry/MekGeometry.h"
#include "platform/polyhedral/MekIPolyCurve.h"

// The geometry of a polyhedral edge, and the kind of every geometry that gives a poly curve.
class MekGeoPolyCurve : public MekKindOf<MekGeometry, MekGeoPolyCurveType> {
 public:
  explicit MekGeoPolyCurve(MekRef<const MekIPolyCurve> polyline) : _Polyline(std::move(polyline)) {}

  // May be null.
  const MekIPolyCurve* GetPolyCurve() const { return _Polyline.Get(); }

  // The point at the start parameter, or at the end parameter. Fails without a polyline or without vertices.
  MekStatus GetEndPosition(bool atEnd, MekMathPoint& position) const {
    if (!_Polyline) return E_FAIL;
    return _Polyline->GetVertexPosition(atEnd ? _Polyline->GetLastVertex() : _Polyline->GetFirstVertex(), position);
  }

  const char* GetClassName() const override { return "MekGeoPolyCurve"; }

 private:
  MekRef<const MekIPolyCurve> _Polyline;
};
