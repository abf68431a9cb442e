#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolySurface.h"

// A polyhedral edge as one of its faces sees it (MekEdge::GetGeometryOnFace): a line of vertices of the face's mesh.
// It runs like the edge's own polyline, so MekEdge::GetOrientation holds for both. As a poly curve it is that line, a
// surface vertex line of the face's mesh (none when the face has no mesh). Given the edge's parameter at each of its
// vertices, the line has a W layer too; the Ws are not saved with the model.
class MekGeoPolyCurveOnSurface final : public MekKindOf<MekGeoPolyCurve, MekGeoPolyCurveOnSurfaceType> {
 public:
  MekGeoPolyCurveOnSurface(const MekGeoPolySurface& surface, std::vector<int> vertices, std::vector<double> ws = {})
      : MekKindOf(LineOn(surface, vertices, ws)), _Surface(surface), _Vertices(std::move(vertices)) {}

  const MekGeoPolySurface& GetSurface() const { return _Surface; }
  std::span<const int> GetMeshVertices() const { return _Vertices; }

  // The index and position of the mesh vertex at the start, or at the end. Fails without a mesh or without vertices.
  MekStatus GetEndVertex(bool atEnd, int& vertex, MekMathPoint& position) const {
    if (_Vertices.empty() || !_Surface.GetPolyMesh()) return E_FAIL;
    vertex = atEnd ? _Vertices.back() : _Vertices.front();
    return _Surface.GetPolyMesh()->GetVertexPosition(vertex, position);
  }

  const char* GetClassName() const override { return "MekGeoPolyCurveOnSurface"; }

 private:
  static MekRef<const MekIPolyCurve> LineOn(const MekGeoPolySurface& surface, const std::vector<int>& vertices,
                                            const std::vector<double>& ws);

  const MekGeoPolySurface& _Surface;
  std::vector<int> _Vertices;
};
