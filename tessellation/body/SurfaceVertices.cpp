/*
 * Implements the points and the curve line that expose tessellation results through the polyhedral
 * interfaces. Each point answers for its position, its topological support, the visitor and the
 * shared const tools. The line does the same for an edge, and takes its positions, tangents and W
 * values from the edge's cached data through MekTessCachedCurve. It also links two numberings: a
 * vertex number along the edge becomes a vertex number of the surface. Vertex numbers along the
 * line start at 1, and 0 stands for no vertex.
 */
#include <new>

#include "platform/polyhedral/MekPolyVisitors.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXSurfaceVertex.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/body/MekTessConstTools.h"
#include "tessellation/body/MekTessPolyLine.h"
#include "tessellation/body/MekTessPolyMeshVertex.h"
#include "tessellation/body/MekTessPolyMeshVertexLine.h"
#include "tessellation/body/MekTessPolyPoint.h"

namespace {

// The nothrow new yields null instead of throwing, so testing the adopted reference is the
// out-of-memory check. On failure the caller's reference is left empty, not holding an earlier
// support.
MekStatus NewVertexSupport(MekVertex& vertex, MekRef<MekIPolySupport>& support) {
  support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXVertexSupport(vertex));
  return support ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// The surface is used without a test, so this vertex must be made with one;
// MekPolyRIXSurfaceVertex tests its own instead.
MekStatus MekTessPolyMeshVertex::GetPosition(MekMathPoint& position) const {
  return _Surface->GetVertexPosition(_Number, position);
}

MekStatus MekTessPolyMeshVertex::GetSupport(MekRef<MekIPolySupport>& support) const {
  return NewVertexSupport(*_Vertex, support);
}

MekStatus MekTessPolyMeshVertex::Accept(MekPolyPointConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolyPointConstTools& MekTessPolyMeshVertex::GetConstTools() const { return MekTessPointConstTools::Get(); }

// An empty reference has three causes the caller can't tell apart: the face data holds no index
// cache for this edge, the counts differ, or memory ran out.
MekRef<MekTessPolyMeshVertexLine> MekTessPolyMeshVertexLine::Make(MekEdge& edge, MekTessCachePolySurface& surface,
                                                                  const MekTessEdgeDataCache& edgeData) {
  const MekTessVertexIndexCache* const indexes = surface.GetFaceData().GetVertexIndexCache(&edge);
  if (!indexes) return {};
  // Each curve vertex needs exactly one indexed point, or GetSurfaceVertex would pair them
  // wrongly: 5 edge vertices against 4 points give no line.
  if (std::ssize(indexes->_Points) != MekTessCachedCurve::GetNbVertices(edgeData)) return {};
  return MekRef<MekTessPolyMeshVertexLine>::Adopt(new (std::nothrow)
                                                      MekTessPolyMeshVertexLine(edge, surface, edgeData, *indexes));
}

int MekTessPolyMeshVertexLine::GetNbVertices() const { return MekTessCachedCurve::GetNbVertices(*_EdgeData); }

// With 4 vertices, 3 gives 4, while 4, 0 and 5 give 0.
int MekTessPolyMeshVertexLine::GetNextVertex(int vertex) const {
  return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0;
}

// The upper bound is included here, unlike in GetNextVertex: with 4 vertices, 4 gives 3, and 1
// gives 0 by the subtraction itself.
int MekTessPolyMeshVertexLine::GetPreviousVertex(int vertex) const {
  return vertex >= 1 && vertex <= GetNbVertices() ? vertex - 1 : 0;
}

MekStatus MekPolyRIXSurfaceVertex::GetPosition(MekMathPoint& position) const {
  if (!_Surface) return E_FAIL;
  MekRef<MekIPolySurfaceVertexPositionConstLayer> positions;
  // The returned status is not looked at; whether a layer was delivered decides.
  _Surface->GetVertexPositionConstLayer(positions);
  return positions ? positions->Get(_Number, position) : E_FAIL;
}

MekStatus MekPolyRIXSurfaceVertex::GetSupport(MekRef<MekIPolySupport>& support) const {
  if (!_Vertex) {
    // Clears the reference so that a failed call does not leave the caller with a previous
    // support.
    support = {};
    return E_FAIL;
  }
  return NewVertexSupport(*_Vertex, support);
}

MekStatus MekPolyRIXSurfaceVertex::Accept(MekPolyPointConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolyPointConstTools& MekPolyRIXSurfaceVertex::GetConstTools() const { return MekTessPointConstTools::Get(); }

MekStatus MekTessPolyMeshVertexLine::GetVertexIterator(MekRef<MekIPolyCurveVertexIterator>& iterator) const {
  iterator = MekRef<MekIPolyCurveVertexIterator>::Adopt(new (std::nothrow) MekTessCacheCurveVertexIterator(*this));
  return iterator ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekTessPolyMeshVertexLine::GetVertexPositionConstLayer(
    MekRef<MekIPolyCurveVertexPositionConstLayer>& layer) const {
  return MekTessCachedCurve::GetVertexPositionConstLayer(*_EdgeData, layer);
}

MekStatus MekTessPolyMeshVertexLine::GetVertexTangentConstLayer(
    MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
  return MekTessCachedCurve::GetVertexTangentConstLayer(*this, *_Edge, *_EdgeData, layer);
}

MekStatus MekTessPolyMeshVertexLine::GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
  return MekTessCachedCurve::GetVertexWConstLayer(*_EdgeData, layer);
}

MekStatus MekTessPolyMeshVertexLine::GetSupport(MekRef<MekIPolySupport>& support) const {
  support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXEdgeSupport(*_Edge));
  return support ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekTessPolyMeshVertexLine::Accept(MekPolyCurveConstVisitor& visitor) const {
  // The visitor receives this one object twice, first as a surface vertex line and then as itself.
  return visitor.VisitConst(static_cast<const MekIPolySurfaceVertexLine&>(*this), *this);
}

const MekIPolyCurveConstTools& MekTessPolyMeshVertexLine::GetConstTools() const {
  return MekTessCurveConstTools::Get();
}

MekStatus MekTessPolyMeshVertexLine::GetVertexPosition(int vertex, MekMathPoint& position) const {
  return MekTessCachedCurve::GetVertexPosition(*_EdgeData, vertex, position);
}

int MekTessPolyMeshVertexLine::GetSurfaceVertex(int vertex) const {
  const int count = GetNbVertices();
  const std::vector<MekTessVertexIndexCache::Point>& points = _Indexes->_Points;
  // The count is compared with the points again, so the entry computed below stays within 0 to
  // count - 1.
  if (vertex < 1 || vertex > count || count > std::ssize(points)) return 0;
  // When the face runs against the edge, the points are read backwards: with 4 vertices, vertex 1
  // reads entry 0 in the same sense and entry 3 otherwise. The stored index starts at 0, hence the
  // 1 added to the result.
  const int entry = _Indexes->_SameSense ? vertex - 1 : count - vertex;
  return 1 + points[entry]._Index;
}

MekStatus MekTessPolyPoint::GetPosition(MekMathPoint& position) const {
  // The position comes from the vertex's own geometry, not from a surface's tessellation. A vertex
  // without a point fails and leaves the position unchanged.
  const MekPoint* const point = _Vertex->GetPoint();
  if (!point) return E_FAIL;
  position = point->GetMathPoint();
  return S_OK;
}

MekStatus MekTessPolyPoint::GetSupport(MekRef<MekIPolySupport>& support) const {
  return NewVertexSupport(*_Vertex, support);
}

MekStatus MekTessPolyPoint::Accept(MekPolyPointConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolyPointConstTools& MekTessPolyPoint::GetConstTools() const { return MekTessPointConstTools::Get(); }
