// The polyhedral body, its cells and their layers, and the lookups over them.

#include <algorithm>
#include <new>

#include "platform/polyhedral/MekIPolyBodyAttributes.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/polyhedral/MekPolyBodyUtil.h"
#include "platform/polyhedral/MekPolyCurveVertex.h"
#include "platform/polyhedral/MekPolySurfaceVertexCellLayer.h"

namespace {

// Makes a cell that the body will own; null when it cannot be allocated.
template <class Cell, class... Arguments>
std::unique_ptr<Cell> NewCell(Arguments&... arguments) {
  // The nothrow form turns a failed allocation into null, which the Make methods report as
  // E_OUTOFMEMORY before they have changed the body.
  return std::unique_ptr<Cell>(new (std::nothrow) Cell(arguments...));
}

// Moves the cell into the body's list and returns its plain address. The address outlasts any
// growth of the vector, since only the unique_ptr moves and the cell stays where it is on the
// heap.
template <class Cell>
Cell* Keep(std::vector<std::unique_ptr<Cell>>& cells, std::unique_ptr<Cell> cell) {
  cells.push_back(std::move(cell));
  return cells.back().get();
}

}  // namespace

// The dimension stands for the class in these three casts: a static_cast checks nothing, so 0, 1
// and 2 must be reported by vertices, edges and faces alone.
MekPolyVertex* MekPolyCell::CastAsVertex() { return GetDimension() == 0 ? static_cast<MekPolyVertex*>(this) : nullptr; }
MekPolyEdge* MekPolyCell::CastAsEdge() { return GetDimension() == 1 ? static_cast<MekPolyEdge*>(this) : nullptr; }
MekPolyFace* MekPolyCell::CastAsFace() { return GetDimension() == 2 ? static_cast<MekPolyFace*>(this) : nullptr; }

MekPolyFace::~MekPolyFace() = default;

// Takes over the caller's reference whatever the result. It is adopted before the test, so a layer
// made for another face is released on the E_FAIL path, and the layer already held stays. Null
// passes the test and drops the current layer.
MekStatus MekPolyFace::AbsorbSurfaceVertexCellLayer(MekPolySurfaceVertexCellLayer* layer) {
  MekRef<MekPolySurfaceVertexCellLayer> absorbed = MekRef<MekPolySurfaceVertexCellLayer>::Adopt(layer);
  if (layer && &layer->GetFace() != this) return E_FAIL;
  _CellLayer = std::move(absorbed);
  return S_OK;
}

MekStatus MekPolyFace::GetSurfaceVertexCellLayer(MekRef<MekPolySurfaceVertexCellLayer>& layer) const {
  layer = _CellLayer;
  return layer ? S_OK : S_FALSE;
}

MekStatus MekPolyFace::FlushSurfaceVertexCellLayer() { return _CellLayer ? _CellLayer->Flush() : S_FALSE; }

MekPolyBody::~MekPolyBody() = default;

bool MekPolyBody::HasVertex(const MekPolyFace& face, const MekPolyVertex& vertex) {
  return std::ranges::any_of(face._VertexUses,
                             [&](const MekPolyFace::VertexUse& use) { return use._Vertex == &vertex; });
}

bool MekPolyBody::HasEdge(const MekPolyFace& face, const MekPolyEdge& edge) {
  return std::ranges::any_of(face._EdgeUses, [&](const MekPolyFace::EdgeUse& use) { return use._Edge == &edge; });
}

MekStatus MekPolyBody::MakeVertex(MekIPolyPoint& point, MekPolyVertex*& vertex) {
  vertex = nullptr;
  std::unique_ptr<MekPolyVertex> made = NewCell<MekPolyVertex>(*this);
  if (!made) return E_OUTOFMEMORY;
  made->_Points.emplace_back(&point);
  vertex = Keep(_Vertices, std::move(made));
  return S_OK;
}

// Makes an edge that lies on no face yet: only its curve is recorded, and FaceAddEdge ties it to a
// face later. Both vertices must already belong to this body.
MekStatus MekPolyBody::MakeEdge(MekPolyVertex& first, MekPolyVertex& second, MekIPolyCurve& curve, MekPolyEdge*& edge) {
  edge = nullptr;
  if (!Owns(first) || !Owns(second)) return E_FAIL;
  std::unique_ptr<MekPolyEdge> made = NewCell<MekPolyEdge>(*this, first, second);
  if (!made) return E_OUTOFMEMORY;
  made->_Curves.emplace_back(&curve);
  edge = Keep(_Edges, std::move(made));
  return S_OK;
}

MekStatus MekPolyBody::MakeFace(MekIPolySurface& surface, MekPolyFace*& face) {
  face = nullptr;
  std::unique_ptr<MekPolyFace> made = NewCell<MekPolyFace>(*this, surface);
  if (!made) return E_OUTOFMEMORY;
  face = Keep(_Faces, std::move(made));
  return S_OK;
}

// The point is recorded twice, and both places are needed: MekPolyBodyUtil::GetPoint searches the
// points of the vertex, while the cell layer's Flush walks the uses of the face. The point must
// lie on the very surface object of the face, as the test compares addresses.
MekStatus MekPolyBody::MakeFaceVertex(MekPolyFace& face, MekIPolySurfaceVertex& point, MekPolyVertex*& vertex) {
  vertex = nullptr;
  if (!Owns(face) || point.GetSurface() != &face.GetSurface()) return E_FAIL;
  std::unique_ptr<MekPolyVertex> made = NewCell<MekPolyVertex>(*this);
  if (!made) return E_OUTOFMEMORY;
  made->_Points.emplace_back(&point);
  vertex = Keep(_Vertices, std::move(made));
  face._VertexUses.push_back({vertex, MekRef<MekIPolySurfaceVertex>(&point)});
  return S_OK;
}

MekStatus MekPolyBody::FaceAddVertex(MekPolyFace& face, MekPolyVertex& vertex, MekIPolySurfaceVertex& point) {
  // Every test comes before the first change, so a refused call leaves face and vertex as they
  // were. HasVertex keeps a vertex from being used twice by one face.
  if (!Owns(face) || !Owns(vertex) || point.GetSurface() != &face.GetSurface() || HasVertex(face, vertex))
    return E_FAIL;
  vertex._Points.emplace_back(&point);
  face._VertexUses.push_back({&vertex, MekRef<MekIPolySurfaceVertex>(&point)});
  return S_OK;
}

// Ties edge and face in both directions: the edge lists the line and the face, and the face lists
// the edge with the line. FaceAddEdge keeps the same three records in step for an edge that exists
// already.
MekStatus MekPolyBody::MakeFaceEdge(MekPolyFace& face, MekPolyVertex& first, MekPolyVertex& second,
                                    MekIPolySurfaceVertexLine& line, MekPolyEdge*& edge) {
  edge = nullptr;
  if (!Owns(face) || !Owns(first) || !Owns(second) || line.GetSurface() != &face.GetSurface()) return E_FAIL;
  std::unique_ptr<MekPolyEdge> made = NewCell<MekPolyEdge>(*this, first, second);
  if (!made) return E_OUTOFMEMORY;
  made->_Curves.emplace_back(&line);
  made->_Faces.push_back(&face);
  edge = Keep(_Edges, std::move(made));
  face._EdgeUses.push_back({edge, MekRef<MekIPolySurfaceVertexLine>(&line)});
  return S_OK;
}

MekStatus MekPolyBody::FaceAddEdge(MekPolyFace& face, MekPolyEdge& edge, MekIPolySurfaceVertexLine& line) {
  if (!Owns(face) || !Owns(edge) || line.GetSurface() != &face.GetSurface() || HasEdge(face, edge)) return E_FAIL;
  edge._Curves.emplace_back(&line);
  edge._Faces.push_back(&face);
  face._EdgeUses.push_back({&edge, MekRef<MekIPolySurfaceVertexLine>(&line)});
  return S_OK;
}

// Touches the vertex alone. No face use is recorded, so Flush makes no claim from this point,
// though GetPoint can still find it.
MekStatus MekPolyBody::VertexAddPoint(MekPolyVertex& vertex, MekIPolyPoint& point) {
  if (!Owns(vertex)) return E_FAIL;
  vertex._Points.emplace_back(&point);
  return S_OK;
}

MekStatus MekPolyBody::AbsorbAttributes(MekIPolyBodyAttributes* attributes) {
  // The caller's reference is taken over, and the attributes held before are replaced; null leaves
  // the body without any.
  _Attributes = MekRef<MekIPolyBodyAttributes>::Adopt(attributes);
  return S_OK;
}

MekStatus MekPolyBody::GetAttributes(MekRef<MekIPolyBodyAttributes>& attributes) const {
  attributes = _Attributes;
  return attributes ? S_OK : S_FALSE;
}

MekPolySurfaceVertexCellLayer* MekPolySurfaceVertexCellLayer::New(MekPolyFace& face, MekPolyDiagnosis* diagnosis,
                                                                  MekIPolyObserver* observer) {
  return new (std::nothrow) MekPolySurfaceVertexCellLayer(face, diagnosis, observer);
}

MekPolySurfaceVertexCellLayer::MekPolySurfaceVertexCellLayer(MekPolyFace& face, MekPolyDiagnosis* diagnosis,
                                                             MekIPolyObserver* observer)
    : _Face(&face), _Diagnosis(diagnosis), _Observer(observer) {
  // An observer that could not be registered is forgotten, so that the destructor unregisters only
  // what was registered.
  if (_Observer && MekFailed(_Face->GetSurface().RegisterObserver(*_Observer))) _Observer = nullptr;
}

MekPolySurfaceVertexCellLayer::~MekPolySurfaceVertexCellLayer() {
  if (_Observer) _Face->GetSurface().UnregisterObserver(*_Observer);
}

void MekPolySurfaceVertexCellLayer::Claim(int vertex, MekPolyCell& cell, int number) {
  // The first claim on a mesh vertex wins, and repeating the same claim is silent. If vertex 7 is
  // held by a vertex cell with number 0 and an edge then claims it with number 3, the vertex cell
  // stays and a conflict on 7 goes to the diagnosis, if there is one.
  const auto [place, claimed] = _Places.try_emplace(vertex, Place{&cell, number});
  if (claimed) return;
  const bool same = place->second._Cell == &cell && place->second._Number == number;
  if (!same && _Diagnosis) _Diagnosis->AddConflict(vertex);
}

// The face's vertices come first, so that a vertex keeps a mesh vertex that a line also reaches; each line then
// claims its ends for the edge's vertices and its inner vertices for the edge.
MekStatus MekPolySurfaceVertexCellLayer::Flush() {
  // Starting from nothing lets the layer be flushed again after the face has gained uses; until
  // then Get answers from the earlier claims.
  _Places.clear();
  for (const MekPolyFace::VertexUse& use : _Face->GetVertices()) Claim(use._Point->GetVertexNumber(), *use._Vertex, 0);
  for (const MekPolyFace::EdgeUse& use : _Face->GetEdges()) {
    const MekIPolySurfaceVertexLine& line = *use._Line;
    const int first = line.GetFirstVertex();
    const int last = line.GetLastVertex();
    // Vertex 0 ends the walk. If a line runs through its vertices 1, 2, 3, 4 on mesh vertices 10,
    // 11, 12, 13, then 10 and 13 go to the edge's two vertices with number 0, and 11 and 12 go to
    // the edge with numbers 2 and 3.
    for (int vertex = first; vertex != 0; vertex = line.GetNextVertex(vertex)) {
      const int meshVertex = line.GetSurfaceVertex(vertex);
      // The line's first vertex goes to GetVertex1 and its last to GetVertex2, so the line has to
      // run the same way as the edge.
      if (vertex == first)
        Claim(meshVertex, use._Edge->GetVertex1(), 0);
      else if (vertex == last)
        Claim(meshVertex, use._Edge->GetVertex2(), 0);
      else
        Claim(meshVertex, *use._Edge, vertex);
    }
  }
  return S_OK;
}

// Finds the cell on which a mesh vertex lies. The number depends on the kind of cell: 0 for a
// vertex, the line's own vertex for an edge, and the mesh vertex itself for the face, which gets
// whatever nothing else has claimed.
MekStatus MekPolySurfaceVertexCellLayer::Get(int vertex, MekPolyCell*& cell, int& number) const {
  cell = nullptr;
  number = 0;
  if (const auto place = _Places.find(vertex); place != _Places.end()) {
    cell = place->second._Cell;
    number = place->second._Number;
    return S_OK;
  }
  MekMathPoint position;
  // The position is read only to learn whether the surface has such a vertex; if not, the answer
  // is S_FALSE with a null cell.
  if (MekFailed(_Face->GetSurface().GetVertexPosition(vertex, position))) return S_FALSE;
  cell = _Face;
  number = vertex;
  return S_OK;
}

MekPolyCurveVertex* MekPolyCurveVertex::New(MekIPolyCurve& curve, int vertex) {
  MekMathPoint position;
  // Vertex 0 means no vertex, and any other must have a position on the curve. Null can therefore
  // mean a bad vertex as well as a failed allocation.
  if (vertex == 0 || MekFailed(curve.GetVertexPosition(vertex, position))) return nullptr;
  return new (std::nothrow) MekPolyCurveVertex(curve, vertex);
}

namespace {

template <class Object>
MekStatus GetIDOf(const Object& object, unsigned int& id) {
  id = 0;
  MekRef<MekIPolySupport> support;
  const MekStatus status = object.GetSupport(support);
  // An object without a support has no ID, which is an error here even when GetSupport itself did
  // not fail. The GetID methods of the default tools answer S_FALSE in that case.
  if (!support) return MekFailed(status) ? status : E_FAIL;
  return support->GetID(id);
}

}  // namespace

MekStatus MekPolyGetID(const MekIPolySurface& surface, unsigned int& id) { return GetIDOf(surface, id); }
MekStatus MekPolyGetID(const MekIPolyCurve& curve, unsigned int& id) { return GetIDOf(curve, id); }
MekStatus MekPolyGetID(const MekIPolyPoint& point, unsigned int& id) { return GetIDOf(point, id); }

// Answers 0 both for a surface that is not planar and for one whose support is absent or is not a
// surface support, so 0 does not prove a curved surface.
unsigned char MekPolyIsPlanar(const MekIPolySurface& surface) {
  MekRef<MekIPolySupport> support;
  surface.GetSupport(support);
  const MekIPolySurfaceSupport* const surfaceSupport = support ? support->CastAsSurface() : nullptr;
  return surfaceSupport ? surfaceSupport->IsPlanar() : 0;
}

MekIPolyCurve* MekPolyGetACurve(const MekPolyEdge& edge) {
  return edge.GetCurves().empty() ? nullptr : edge.GetCurves().front().Get();
}

MekIPolyPoint* MekPolyGetAPoint(const MekPolyVertex& vertex) {
  return vertex.GetPoints().empty() ? nullptr : vertex.GetPoints().front().Get();
}

// Picks the edge's line on one given surface. Curves given to MakeEdge need not lie on any
// surface, hence the dynamic_cast. If two faces share the surface, the line added first is
// returned. The pointer is borrowed from the edge's own reference.
MekIPolySurfaceVertexLine* MekPolyBodyUtil::GetCurve(const MekIPolySurface& surface, const MekPolyEdge& edge) {
  for (const MekRef<MekIPolyCurve>& curve : edge.GetCurves())
    if (auto* const line = dynamic_cast<MekIPolySurfaceVertexLine*>(curve.Get());
        line && line->GetSurface() == &surface)
      return line;
  return nullptr;
}

MekIPolySurfaceVertex* MekPolyBodyUtil::GetPoint(const MekIPolySurface& surface, const MekPolyVertex& vertex) {
  for (const MekRef<MekIPolyPoint>& point : vertex.GetPoints())
    if (auto* const onMesh = dynamic_cast<MekIPolySurfaceVertex*>(point.Get());
        onMesh && onMesh->GetSurface() == &surface)
      return onMesh;
  return nullptr;
}
