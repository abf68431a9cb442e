// The poly objects of polyhedral cell geometry.

#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"

MekRef<const MekIPolyCurve> MekGeoPolyCurveOnSurface::LineOn(const MekGeoPolySurface& surface,
                                                             const std::vector<int>& vertices) {
  const MekIPolyMesh* mesh = surface.GetPolyMesh();
  if (!mesh) return {};
  // The line refers to the mesh that the surface shares, which it does not change.
  return MekRef<const MekIPolyCurve>::Adopt(new MekPolySurfaceVertexLine(const_cast<MekIPolyMesh&>(*mesh), vertices));
}

MekIPolyPoint* MekGeoPolyPoint::GetPolyPoint() const {
  if (!_PolyPoint) _PolyPoint = MekRef<MekIPolyPoint>::Adopt(new MekPolyPoint(GetMathPoint()));
  return _PolyPoint.Get();
}
