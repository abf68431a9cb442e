// The poly objects of polyhedral cell geometry.

#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"

// Builds a poly curve that runs along mesh vertices given by number, with a w value at each vertex
// when the caller supplies some. A surface without a mesh gives an empty reference.
MekRef<const MekIPolyCurve> MekGeoPolyCurveOnSurface::LineOn(const MekGeoPolySurface& surface,
                                                             const std::vector<int>& vertices,
                                                             const std::vector<double>& ws) {
  const MekIPolyMesh* mesh = surface.GetPolyMesh();
  if (!mesh) return {};
  // The line refers to the mesh that the surface shares, which it does not change.
  auto& shared = const_cast<MekIPolyMesh&>(*mesh);
  if (ws.empty()) return MekRef<const MekIPolyCurve>::Adopt(new MekPolySurfaceVertexLine(shared, vertices));
  MekRef<MekPolySurfaceVertexLine> line = MekPolySurfaceVertexLine::New(shared, 0, 1);
  // A list of ws shorter than the vertices is padded with zeros: vertices {4, 7, 9} with ws {0.5}
  // get 0.5, 0 and 0. Values past the last vertex are ignored.
  for (std::size_t at = 0; at < vertices.size(); ++at)
    line->SetVertexW(line->AddVertex(vertices[at]), at < ws.size() ? ws[at] : 0.0);
  return MekRef<const MekIPolyCurve>::Adopt(line.Detach());
}

MekIPolyPoint* MekGeoPolyPoint::GetPolyPoint() const {
  // Made on the first call and kept in _PolyPoint, which goes on holding the reference; the caller
  // gets a plain pointer to the same object at each call.
  if (!_PolyPoint) _PolyPoint = MekRef<MekIPolyPoint>::Adopt(new MekPolyPoint(GetMathPoint()));
  return _PolyPoint.Get();
}
