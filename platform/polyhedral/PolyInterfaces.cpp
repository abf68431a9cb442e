// What the polyhedral interfaces do where a class does not say otherwise, and the platform's own lines and points.

#include <algorithm>
#include <new>

#include "platform/polyhedral/MekIPolyConstTools.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyMeshVertexFacetNeighborhood.h"
#include "platform/polyhedral/MekPolyObserver.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyVisitors.h"

namespace {

// Walks a curve through its own GetFirstVertex and GetNextVertex, so it follows whatever numbering
// the curve has and takes 0 as the end. The reference it holds keeps the curve alive for as long
// as the iterator.
class CurveVertexIterator final : public MekIPolyCurveVertexIterator {
 public:
  explicit CurveVertexIterator(const MekIPolyCurve& curve) : _Curve(&curve) {}

  void Begin() override { _Current = _Curve->GetFirstVertex(); }
  bool End() const override { return _Current == 0; }
  void Next() override { _Current = _Curve->GetNextVertex(_Current); }
  int Get() const override { return _Current; }

 private:
  MekRef<const MekIPolyCurve> _Curve;
  // 0 is also the end mark, so an iterator on which Begin has not been called reports End.
  int _Current = 0;
};

// The triangles by number, each read as the mesh gives it, while a triangle iterator of the mesh lives.
class TriangleVertexIterator final : public MekIPolyMeshTriangleVertexIterator {
 public:
  TriangleVertexIterator(const MekIPolyMesh& mesh, MekRef<MekIPolyMeshTriangleIterator> triangles)
      : _Mesh(&mesh), _Triangles(std::move(triangles)) {}

  void Begin() override { _Triangles->Begin(); }
  bool End() const override { return _Triangles->End(); }
  void Next() override { _Triangles->Next(); }
  void Get(std::array<int, 3>& vertices) const override {
    // Get has no status to answer, so a triangle that the mesh refuses comes out as three zeros
    // instead of leaving the caller's former numbers in place.
    if (MekFailed(_Mesh->GetTriangle(_Triangles->Get(), vertices))) vertices = {0, 0, 0};
  }

 private:
  MekRef<const MekIPolyMesh> _Mesh;
  MekRef<MekIPolyMeshTriangleIterator> _Triangles;
};

// Gives the positions of a line as floats without storing them: each Get asks the line again, so a
// vertex moved after the layer was handed out is read at its new place.
class FloatPositionLayer final : public MekIPolyVertexFloatPositionConstLayer {
 public:
  explicit FloatPositionLayer(const MekPolyLine& line) : _Line(&line) {}

  MekStatus Get(int vertex, std::array<float, 3>& xyz) const override {
    MekMathPoint position;
    const MekStatus status = _Line->GetVertexPosition(vertex, position);
    // The caller's array is written only on success; a vertex number out of range leaves it as it
    // was.
    if (MekSucceeded(status))
      for (int axis = 0; axis < 3; ++axis) xyz[axis] = static_cast<float>(position[axis]);
    return status;
  }

 private:
  MekRef<const MekPolyLine> _Line;
};

}  // namespace

int MekIPolyCurve::GetPreviousVertex(int vertex) const {
  // Takes vertices as numbered 1 to GetNbVertices without gaps; a curve numbered otherwise must
  // override this. With 5 vertices, 5 gives 4 and 2 gives 1, while 1, which has no predecessor,
  // and 6, which is out of range, give 0.
  return vertex >= 2 && vertex <= GetNbVertices() ? vertex - 1 : 0;
}

MekStatus MekIPolyCurve::GetVertexIterator(MekRef<MekIPolyCurveVertexIterator>& iterator) const {
  iterator = MekRef<MekIPolyCurveVertexIterator>::Adopt(new CurveVertexIterator(*this));
  // The iterator is handed out standing on the first vertex. Without this call it would report End
  // at once, since its current vertex starts at 0.
  iterator->Begin();
  return S_OK;
}

MekStatus MekIPolyCurve::Accept(MekPolyCurveConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolyCurveConstTools& MekIPolyCurve::GetConstTools() const { return MekPolyDefaultCurveConstTools::Get(); }

MekStatus MekIPolySurface::GetVertexFacetNeighborhood(MekRef<MekPolyMeshVertexFacetNeighborhood>& neighborhood) const {
  // The default is to have no neighborhood. S_FALSE is not a failure code, so a caller has to test
  // the reference itself before using it.
  neighborhood = {};
  return S_FALSE;
}

MekStatus MekIPolySurface::GetBoundingBox(MekMathBox& box) const {
  return MekPolyDefaultComputeBoundingBox(*this, nullptr, box);
}

MekStatus MekIPolySurface::Accept(MekPolySurfaceConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolySurfaceConstTools& MekIPolySurface::GetConstTools() const {
  return MekPolyDefaultSurfaceConstTools::Get();
}

MekStatus MekIPolyMesh::GetTriangleVertexIterator(MekRef<MekIPolyMeshTriangleVertexIterator>& iterator) const {
  // Emptied before anything can fail, so that a caller who passes a used reference is not left
  // with an iterator of another mesh.
  iterator = {};
  MekRef<MekIPolyMeshTriangleIterator> triangles;
  // A mesh that reports success but gives no triangle iterator is also answered with E_FAIL; on
  // S_OK the caller can therefore rely on an iterator being there.
  if (const MekStatus status = GetTriangleIterator(triangles); MekFailed(status) || !triangles) return E_FAIL;
  iterator = MekRef<MekIPolyMeshTriangleVertexIterator>::Adopt(new TriangleVertexIterator(*this, std::move(triangles)));
  iterator->Begin();
  return S_OK;
}

MekStatus MekIPolyMesh::GetFacetVertices(int facet, MekRawCollint& vertices) const {
  // The default treats a facet as one triangle, so success gives exactly three vertices. The list
  // is cleared first, and a facet that GetTriangle refuses leaves it empty.
  vertices.RemoveAll();
  std::array<int, 3> triangle{};
  const MekStatus status = GetTriangle(facet, triangle);
  if (MekSucceeded(status))
    for (const int vertex : triangle) vertices.Append(vertex);
  return status;
}

MekStatus MekIPolyPoint::Accept(MekPolyPointConstVisitor& visitor) const { return visitor.VisitConst(*this); }

const MekIPolyPointConstTools& MekIPolyPoint::GetConstTools() const { return MekPolyDefaultPointConstTools::Get(); }

MekStatus MekPolyReservedGetVertexCellLayer(const MekIPolyObserver& observer, MekRef<MekIPolyVertexCellLayer>& layer) {
  layer = {};
  return observer.GetVertexCellLayer(layer);
}

// Collects, in one pass over the mesh, the facets that touch each vertex. The result is a
// snapshot: triangles changed in the mesh later do not appear in it. If the mesh gives no triangle
// iterator, the map stays empty and GetFacets answers an empty span for every vertex.
MekPolyMeshVertexFacetNeighborhood::MekPolyMeshVertexFacetNeighborhood(const MekIPolyMesh& mesh) : _Mesh(&mesh) {
  MekRef<MekIPolyMeshTriangleIterator> triangles;
  if (MekFailed(mesh.GetTriangleIterator(triangles)) || !triangles) return;
  std::array<int, 3> vertices{};
  for (triangles->Begin(); !triangles->End(); triangles->Next()) {
    const int facet = triangles->Get();
    // A triangle that cannot be read is left out; the others are still collected.
    if (MekFailed(mesh.GetTriangle(facet, vertices))) continue;
    for (const int vertex : vertices) {
      std::vector<int>& facets = _Facets[vertex];
      // A triangle may name a vertex twice, as facet 12 with corners {5, 5, 8} does. Its corners
      // are handled one after another, so comparing with the last entry is enough to list facet 12
      // once under vertex 5.
      if (facets.empty() || facets.back() != facet) facets.push_back(facet);
    }
  }
  // The iterator need not deliver facets in rising order, so the lists are sorted here and
  // GetFacets gives ascending numbers.
  for (auto& [vertex, facets] : _Facets) std::sort(facets.begin(), facets.end());
}

std::span<const int> MekPolyMeshVertexFacetNeighborhood::GetFacets(int vertex) const {
  const auto found = _Facets.find(vertex);
  // The span looks into the vector held by the map, so it is valid only while this neighborhood
  // lives. A vertex that no triangle uses gives an empty span.
  return found == _Facets.end() ? std::span<const int>() : std::span<const int>(found->second);
}

MekPolyLine::MekPolyLine(std::span<const MekMathPoint> points) {
  // Positions lie flat, three floats to a vertex, so vertex n starts at index 3 * (n - 1).
  _Positions.reserve(3 * points.size());
  for (const MekMathPoint& point : points)
    for (int axis = 0; axis < 3; ++axis) _Positions.push_back(static_cast<float>(point[axis]));
}

MekRef<MekPolyLine> MekPolyLine::New(int precision, unsigned char withTangents, unsigned char withW) {
  MekRef<MekPolyLine> line = MekRef<MekPolyLine>::Adopt(new MekPolyLine(0, precision != 0));
  // The vertex data are replaced while the line still has no vertices, so there is nothing to
  // carry over. From then on _FixedLayers keeps the layer getters from adding a layer that was not
  // asked for here.
  line->_Data = MekPolyCurveVertexData(withTangents != 0, withW != 0);
  line->_FixedLayers = true;
  return line;
}

MekPolyLine* MekPolyLine::Create(int capacity, bool doublePrecision) {
  return new (std::nothrow) MekPolyLine(capacity, doublePrecision);
}

MekPolyLine::MekPolyLine(int capacity, bool doublePrecision) : _DoublePrecision(doublePrecision) {
  // The capacity only reserves room; the line starts without vertices and can grow beyond it. A
  // negative capacity counts as 0, which keeps the conversion to an unsigned size from giving a
  // huge number.
  const std::size_t values = 3 * static_cast<std::size_t>(capacity > 0 ? capacity : 0);
  _Positions.reserve(values);
  if (doublePrecision) _DoublePositions.reserve(values);
}

int MekPolyLine::AddVertex(const MekMathPoint& position) {
  // Room is made before the position is set, because SetVertexPosition refuses a vertex that does
  // not exist yet. The floats, the doubles if kept, and the vertex data must grow together. On a
  // line of two vertices the new values go to indices 6 to 8, and 3 is returned.
  _Positions.insert(_Positions.end(), 3, 0.0f);
  if (_DoublePrecision) _DoublePositions.insert(_DoublePositions.end(), 3, 0.0);
  _Data.Append();
  SetVertexPosition(GetNbVertices(), position);
  return GetNbVertices();
}

MekStatus MekPolyLine::GetVertexPosition(int vertex, MekMathPoint& position) const {
  if (vertex < 1 || vertex > GetNbVertices()) return E_FAIL;
  if (_DoublePrecision) {
    // The doubles give back the position as it was set. A line without them widens its floats, so
    // a coordinate set as 0.1 is read as about 0.1000000015.
    position = MekMathPoint(&_DoublePositions[3 * (vertex - 1)]);
    return S_OK;
  }
  const float* const xyz = &_Positions[3 * (vertex - 1)];
  position = MekMathPoint(xyz[0], xyz[1], xyz[2]);
  return S_OK;
}

MekStatus MekPolyLine::SetVertexPosition(int vertex, const MekMathPoint& position) {
  if (vertex < 1 || vertex > GetNbVertices()) return E_FAIL;
  // The floats are written in both precisions, and the doubles beside them when the line keeps
  // them; a new way of moving a vertex must update both.
  position.GetCoord(&_Positions[3 * (vertex - 1)]);
  if (_DoublePrecision) position.GetCoord(&_DoublePositions[3 * (vertex - 1)]);
  return S_OK;
}

MekStatus MekPolyLine::GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
  // The cast only serves the shared helper, which takes a line that can be changed; the false
  // tells it not to add a missing layer, so reading leaves the line as it is.
  return MekPolyHandOutTangentLayer(const_cast<MekPolyLine&>(*this), false, layer);
}

MekStatus MekPolyLine::GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
  return MekPolyHandOutWLayer(const_cast<MekPolyLine&>(*this), false, layer);
}

MekStatus MekPolyLine::GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) {
  // A line made with fixed layers hands out only those it has.
  return MekPolyHandOutTangentLayer(*this, !_FixedLayers, layer);
}

MekStatus MekPolyLine::GetVertexWLayer(MekRef<MekIPolyCurveVertexWLayer>& layer) {
  return MekPolyHandOutWLayer(*this, !_FixedLayers, layer);
}

MekStatus MekPolyLine::GetVertexFloatPositionConstLayer(MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const {
  layer = MekRef<MekIPolyVertexFloatPositionConstLayer>::Adopt(new FloatPositionLayer(*this));
  return S_OK;
}

MekStatus MekPolyLine::GetSupport(MekRef<MekIPolySupport>& support) const {
  // A line without a support answers S_FALSE and an empty reference, which overwrites what the
  // caller passed in.
  support = _Support;
  return support ? S_OK : S_FALSE;
}

// The text is that of the base class, but here *this is a MekPolyLine, so the overload of
// VisitConst is chosen for this class. Dropping the override would send lines to the overload for
// plain curves.
MekStatus MekPolyLine::Accept(MekPolyCurveConstVisitor& visitor) const { return visitor.VisitConst(*this); }

MekRef<MekPolySurfaceVertexLine> MekPolySurfaceVertexLine::New(MekIPolySurface& surface, unsigned char withTangents,
                                                               unsigned char withW) {
  return MekRef<MekPolySurfaceVertexLine>::Adopt(new MekPolySurfaceVertexLine(surface, withTangents != 0, withW != 0));
}

int MekPolySurfaceVertexLine::AddVertex(int surfaceVertex) {
  _Vertices.push_back(surfaceVertex);
  // The vertex data keep one entry for each vertex, so they are resized with the list. The surface
  // vertex is not checked here; FinishConstruction does that for the whole line.
  _VertexData.Resize(GetNbVertices());
  return GetNbVertices();
}

MekStatus MekPolySurfaceVertexLine::UpdateSurfaceVertex(int vertex, int surfaceVertex) {
  if (vertex < 1 || vertex > GetNbVertices()) return E_FAIL;
  // Only the surface vertex is exchanged; the tangent and w stored for this place on the line
  // stay.
  _Vertices[vertex - 1] = surfaceVertex;
  return S_OK;
}

// Asks the surface for the position of each vertex of the line and fails at the first one it does
// not know. Nothing is changed, and a line without vertices passes.
MekStatus MekPolySurfaceVertexLine::FinishConstruction() const {
  MekMathPoint position;
  for (const int onSurface : _Vertices)
    if (MekFailed(_Surface->GetVertexPosition(onSurface, position))) return E_FAIL;
  return S_OK;
}

MekStatus MekPolySurfaceVertexLine::GetVertexTangentConstLayer(
    MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
  return _VertexData.GetTangentConstLayer(*this, layer);
}

MekStatus MekPolySurfaceVertexLine::GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) {
  return _VertexData.GetTangentLayer(*this, layer);
}

MekStatus MekPolySurfaceVertexLine::GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
  return _VertexData.GetWLayer(*this, layer);
}

MekStatus MekPolySurfaceVertexLine::GetVertexPosition(int vertex, MekMathPoint& position) const {
  // The line stores no coordinates: its vertex number is turned into a surface vertex, and the
  // surface gives the position. A 0 here stands for no vertex and fails without asking the
  // surface.
  const int onSurface = GetSurfaceVertex(vertex);
  return onSurface == 0 ? E_FAIL : _Surface->GetVertexPosition(onSurface, position);
}

MekStatus MekPolySurfaceVertexLine::GetSupport(MekRef<MekIPolySupport>& support) const {
  support = _Support;
  return support ? S_OK : S_FALSE;
}

MekStatus MekPolySurfaceVertexLine::Accept(MekPolyCurveConstVisitor& visitor) const {
  // The visitor gets the same object twice, as a line on surface vertices and as this class; the
  // cast selects the overload that takes both.
  return visitor.VisitConst(static_cast<const MekIPolySurfaceVertexLine&>(*this), *this);
}

MekStatus MekPolyPoint::GetSupport(MekRef<MekIPolySupport>& support) const {
  support = _Support;
  return support ? S_OK : S_FALSE;
}

MekStatus MekPolyPoint::Accept(MekPolyPointConstVisitor& visitor) const { return visitor.VisitConst(*this); }
