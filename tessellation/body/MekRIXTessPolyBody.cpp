/*
 * Answers tessellation queries for a body whose faces, edges and vertices already carry polyhedral
 * geometry. Queries either hand out the cell's mesh, polyline or point with a reference for the
 * caller, or copy its data into new buffers. Asking for vertex maps also leaves the made vertices
 * as raw attributes on the modeller cells, under one key for edges and one for faces that are
 * created on first use. The destructor walks the body by those keys to free them, so it needs the
 * modeller body alive until then. Tessellation ids are kept per cell in a table, and belong to the
 * session's container when there is one.
 */
#include "tessellation/body/MekRIXTessPolyBody.h"

// The body hands out the cells' own poly objects and computes nothing. A face's surface vertices are found through
// its loops: the line that each edge's geometry on the face gives starts and ends on the mesh vertices of the edge's
// two vertices, the start vertex first when the geometry runs with the edge. They are made once per face and kept in
// a map on the face; an edge's two curve vertices likewise, on the edge.

#include <algorithm>
#include <new>

#include "platform/attribute/MekRIXRawAttribute.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekRIXTessellateID.h"
#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyBodyUtil.h"
#include "platform/polyhedral/MekPolyCurveVertex.h"
#include "platform/polyhedral/MekPolyLayerSerializers.h"
#include "platform/polyhedral/MekPolyMeshTriangleSetSerializer.h"
#include "platform/polyhedral/MekPolyMeshVertex.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"

namespace {

// The two curve vertices that an edge's attribute holds, one reference on each.
struct CurveVertices {
  // Made at the polyline's first vertex. Which modeller vertex it is tied to depends on the form
  // passed to GetPolyCurve, not on this field.
  MekIPolyPoint* _Start;
  MekIPolyPoint* _End;
};

const MekIPolyMesh* MeshOf(const MekFace& face) {
  // Null covers both a face without poly geometry and a poly surface without a mesh;
  // GetPolySurface tells the two apart with its own cast.
  const auto* geometry = MekCast<MekGeoPolySurface>(face.GetGeometry());
  return geometry ? geometry->GetPolyMesh() : nullptr;
}

MekIPolyCurve* PolyCurveOf(const MekEdge& edge) {
  const auto* geometry = MekCast<MekGeoPolyCurve>(edge.GetGeometry());
  // The body hands the curve out for its caller to hold; the geometry does not change it.
  return geometry ? const_cast<MekIPolyCurve*>(geometry->GetPolyCurve()) : nullptr;
}

// The edge's geometry on the face, and the line of mesh vertices that it gives; null when it is no poly curve.
MekIPolySurfaceVertexLine* LineOnFace(const MekEdge& edge, const MekFace& face, short side, short* orientation) {
  const auto* geometry = MekCast<MekGeoPolyCurve>(edge.GetGeometryOnFace(face, side, orientation));
  if (!geometry || !geometry->GetPolyCurve()) return nullptr;
  // A poly curve need not run along mesh vertices, so the cast may give null even though the edge
  // has a polyline on the face.
  return const_cast<MekIPolySurfaceVertexLine*>(
      dynamic_cast<const MekIPolySurfaceVertexLine*>(geometry->GetPolyCurve()));
}

template <class Pointee>
Pointee* AttributeData(const MekIRIXObject& object, int key) {
  // Key 0 means that no key has been created yet, so nothing can be stored under it.
  if (key == 0) return nullptr;
  const MekRIXRawAttribute* attribute = MekRIXRawAttribute::Find(object, key);
  return attribute ? attribute->GetPointer<Pointee>() : nullptr;
}

// The loops of a face whose edges the buffers and the maps walk: the vertex loops are left out.
bool IsWalked(const MekDomain& domain) { return domain.GetDimension() == 1 && !domain.IsATypeOf(MekVertexLoopType); }

}  // namespace

MekRIXTessPolyBody::MekRIXTessPolyBody(MekBody* body, const MekTessellateParam& parameter, int /*workingMode*/,
                                       int /*precision*/, int keepBody)
    : _Body(body),
      _Parameter(std::make_unique<MekTessellateParam>(parameter)),
      _Container(MekTessellateParamCacheContainer::GetTessellateParamCacheContainer()),
      _KeepBody(keepBody) {
  // A nonzero keepBody takes no reference and leaves the body's lifetime to the caller. The copy
  // constructor and the destructor apply the same test, which keeps the count balanced.
  if (_Body && !_KeepBody) _Body->AddRef();
}

MekRIXTessPolyBody::MekRIXTessPolyBody(const MekRIXTessPolyBody& other)
    : MekHZKTessBody(),
      _Body(other._Body),
      _Parameter(other._Parameter ? std::make_unique<MekTessellateParam>(*other._Parameter) : nullptr),
      _Container(other._Container),
      _Inner(other._Inner),
      _Ids(other._Ids),
      _EdgeKey(other._EdgeKey),
      _FaceKey(other._FaceKey),
      _KeepBody(other._KeepBody) {
  if (_Body && !_KeepBody) _Body->AddRef();
  // The ids of the map live in the original's container, which may no longer be the session's: the copy holds that
  // one, so that they outlive the original.
  if (_Container) _Container->AddRef();
}

MekRIXTessPolyBody::~MekRIXTessPolyBody() {
  _Parameter.reset();
  // Kept vertices are freed while the body is still held, since releasing it at the end may
  // destroy the edges and faces that carry them.
  if (_Body && _EdgeKey != 0) {
    for (MekEdge* edge : _Body->GetEdges()) {
      if (auto* vertices = AttributeData<CurveVertices>(*edge, _EdgeKey)) {
        vertices->_Start->Release();
        vertices->_End->Release();
        delete vertices;
        // The attribute has to go along with its data: a copy of this object has the same keys,
        // and its destructor would otherwise find the freed pair and release it again. The same
        // holds for the face maps below.
        MekRIXRawAttribute::Remove(*edge, _EdgeKey);
      }
    }
  }
  if (_Body && _FaceKey != 0) {
    for (MekFace* face : _Body->GetFaces()) {
      if (auto* vertices = AttributeData<MekMapOfVertexToPolySurfaceVertex>(*face, _FaceKey)) {
        // Deleting the map gives back its reference on each surface vertex.
        delete vertices;
        MekRIXRawAttribute::Remove(*face, _FaceKey);
      }
    }
  }
  if (_Container) {
    _Container->ResetCurrentFactory();
    _Container->Release();
  } else {
    // Without a container the ids are the body's own.
    for (const auto& [cell, id] : _Ids) static_cast<MekRIXTessellateID*>(id)->Release();
  }
  if (_Body && !_KeepBody) _Body->Release();
}

double MekRIXTessPolyBody::GetSag() const { return _Parameter ? _Parameter->GetMaxDeviation() : 0.0; }

const MekTessParam& MekRIXTessPolyBody::GetTessParam() const {
  // The inner tessellated body answers for the parameter and the token when there is one;
  // otherwise the base class's defaults do.
  return _Inner ? _Inner->GetTessParam() : MekHZKTessBody::GetTessParam();
}

const MekTessParamToken& MekRIXTessPolyBody::GetTessToken() const {
  return _Inner ? _Inner->GetTessToken() : MekHZKTessBody::GetTessToken();
}

// Multiplies the face's own orientation by the one its shell uses it with: -1 and -1 give 1, 1 and
// -1 give -1. The first use found decides when several shells hold the face. The value 2 stands
// for a face that no shell of the body holds, or for no body at all.
int MekRIXTessPolyBody::FaceOrientation(const MekFace& face) const {
  if (!_Body) return 2;
  for (const MekDomain* shell : _Body->GetShells())
    for (const auto& [cell, orientation] : shell->GetCells())
      if (cell == &face) return face.GetOrientation() * orientation;
  return 2;
}

int MekRIXTessPolyBody::OrientationOf(const MekCell& cell) const {
  const auto* face = MekCast<MekFace>(&cell);
  // Only faces have a side to tell apart; any other cell counts as 1.
  return face ? FaceOrientation(*face) : 1;
}

MekStatus MekRIXTessPolyBody::GetTessellateID(MekCell* cell, MekRIXTessellateID*& id) {
  id = nullptr;
  if (!cell) return E_FAIL;
  // A new id for each call, entered neither in the table nor in the container, so the caller alone
  // holds it.
  id = new (std::nothrow) MekTessellatePolyID(cell->GetPersistentTag(), OrientationOf(*cell));
  return id ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekRIXTessPolyBody::GetTessID(MekCell* cell, MekRIXTessID& id) {
  // A null cell is not an error here: the id is filled with tag 0 and the result is still S_OK.
  MekRIXTessIDPopulate::PopulateForPoly(id, _Inner, cell ? cell->GetPersistentTag() : 0, 0);
  return S_OK;
}

MekStatus MekRIXTessPolyBody::GetRefCountedTessellateID(MekCell* cell, MekRIXTessellateID*& id) {
  id = nullptr;
  if (!cell) return E_FAIL;
  // The same cell gets the same id object on later calls, with one more reference each time.
  if (void* const* found = _Ids.Locate(cell)) {
    id = static_cast<MekRIXTessellateID*>(*found);
    id->AddRef();
    return S_OK;
  }
  const int tag = cell->GetPersistentTag();
  MekRIXTessellateID* made = _Container ? _Container->AddTessellateID(tag, OrientationOf(*cell))
                                        : new (std::nothrow) MekTessellatePolyID(tag, OrientationOf(*cell));
  if (!made) return E_OUTOFMEMORY;
  const MekStatus inserted = _Ids.Put(cell, made);
  // This reference is the caller's. The one from creation stays behind the table entry: the
  // container answers for it, or, without a container, the destructor releases it.
  made->AddRef();
  id = made;
  return inserted;
}

MekStatus MekRIXTessPolyBody::GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) {
  // Without maps to fill, no surface vertices are made and no attribute is put on the face.
  return GetPolySurface(face, surface, nullptr, nullptr, form);
}

MekStatus MekRIXTessPolyBody::GetPolySurface(MekFace* face, MekIPolySurface*& surface,
                                             MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                             MekMapOfVertexToPolySurfaceVertex* vertices, short* /*form*/) {
  surface = nullptr;
  // A null face or one without poly geometry gives S_OK with a null surface, so callers must test
  // the pointer as well as the status. Poly geometry that lacks its mesh is a failure instead.
  if (!face || !MekCast<MekGeoPolySurface>(face->GetGeometry())) return S_OK;
  // The body hands the mesh out for its caller to hold; the geometry does not change it.
  auto* mesh = const_cast<MekIPolyMesh*>(MeshOf(*face));
  if (!mesh) return E_FAIL;

  MekMapOfVertexToPolySurfaceVertex* faceMap = nullptr;
  if (vertices) {
    // A map kept by an earlier call is copied into the caller's, so repeated queries share the
    // same surface vertex objects.
    if (auto* kept = AttributeData<MekMapOfVertexToPolySurfaceVertex>(*face, _FaceKey)) {
      for (MekMapOfVertexToPolySurfaceVertex::Iterator it(*kept); !it.IsDone(); it.Next()) {
        // The iterator returns a counted vertex; adopting it gives that reference back after the
        // caller's map has taken its own.
        const MekRef<MekIPolySurfaceVertex> vertex = MekRef<MekIPolySurfaceVertex>::Adopt(it.GetPolyObject());
        vertices->Insert(it.GetCell(), vertex.Get());
      }
      // The vertices are complete, so the loop below is left with the lines alone to collect.
      vertices = nullptr;
    } else {
      // The empty map is attached to the face first and filled by the loop below, together with
      // the caller's map. From then on the face's attribute owns it, and the destructor deletes
      // it.
      faceMap = new MekMapOfVertexToPolySurfaceVertex;
      if (_FaceKey == 0) _FaceKey = MekGiveUniqueAttributeKey();
      if (MekFailed(MekRIXRawAttribute::Put(*face, _FaceKey, MekRIXRawAttribute::FromPointer(faceMap)))) {
        delete faceMap;
        return E_FAIL;
      }
    }
  }

  for (const auto& [domain, location] : face->GetBoundaries()) {
    if (!IsWalked(*domain)) continue;
    for (const auto& [cell, sense] : domain->GetCells()) {
      const auto* edge = MekCast<MekEdge>(cell);
      short orientation = 1;
      MekIPolySurfaceVertexLine* line = edge ? LineOnFace(*edge, *face, sense, &orientation) : nullptr;
      // An edge without a line on this face adds nothing to either map, and the walk goes on.
      if (!line) continue;
      if (lines) lines->Insert(edge, line);
      if (!vertices) continue;
      // The line's own direction decides which end comes first. With an orientation of 1 its first
      // mesh vertex belongs to the edge's start vertex; with any other value, to its end vertex.
      MekVertex* const first = orientation == 1 ? edge->GetStartVertex() : edge->GetEndVertex();
      MekVertex* const last = orientation == 1 ? edge->GetEndVertex() : edge->GetStartVertex();
      for (const auto& [vertex, at] : {std::pair{first, line->GetFirstVertex()}, {last, line->GetLastVertex()}}) {
        MekIPolySurfaceVertex* present = nullptr;
        // Neighbouring edges meet at a vertex, so each is seen more than once: a loop of three
        // edges offers six ends but makes three surface vertices. A closed edge, with one vertex
        // at both ends, also makes only one.
        if (faceMap->Locate(vertex, present)) {
          // Locate added a reference that is not needed; the temporary gives it back at once.
          MekRef<MekIPolySurfaceVertex>::Adopt(present);
          continue;
        }
        // Each map takes its own reference, so the one from creation can end with this scope.
        const auto made =
            MekRef<MekIPolySurfaceVertex>::Adopt(new MekPolyMeshVertex(*mesh, line->GetSurfaceVertex(at)));
        vertices->Insert(vertex, made.Get());
        faceMap->Insert(vertex, made.Get());
      }
    }
  }
  // The surface is set only here, so the failing returns above leave it null with nothing to
  // release.
  mesh->AddRef();
  surface = mesh;
  return S_OK;
}

MekStatus MekRIXTessPolyBody::GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) {
  return GetPolyCurve(edge, curve, nullptr, form);
}

MekStatus MekRIXTessPolyBody::GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve,
                                           MekMapOfVertexToPolyCurveVertex* vertices, short* form) {
  curve = nullptr;
  MekIPolyCurve* const polyline = edge ? PolyCurveOf(*edge) : nullptr;
  // Unlike a face without a mesh surface, an edge without a polyline is a failure.
  if (!polyline) return E_FAIL;
  // The curve is handed out before its vertices are dealt with: if making or keeping them fails
  // below, the caller still holds a counted curve.
  polyline->AddRef();
  curve = polyline;

  MekVertex* start = edge->GetStartVertex();
  MekVertex* end = edge->GetEndVertex();
  // Any form other than 1 reverses the pairing, so the polyline's first vertex is tied to the
  // edge's end vertex. A null form keeps the edge's own direction.
  if (form && *form != 1) std::swap(start, end);
  if (!vertices) return S_OK;

  if (const auto* kept = AttributeData<CurveVertices>(*edge, _EdgeKey)) {
    // On a closed edge start and end are one vertex; the second Insert is then refused, and the
    // map keeps the curve vertex at the polyline's beginning.
    vertices->Insert(start, kept->_Start);
    vertices->Insert(end, kept->_End);
    return S_OK;
  }
  const auto first = MekRef<MekPolyCurveVertex>::Adopt(MekPolyCurveVertex::New(*polyline, polyline->GetFirstVertex()));
  const auto last = MekRef<MekPolyCurveVertex>::Adopt(MekPolyCurveVertex::New(*polyline, polyline->GetLastVertex()));
  if (!first || !last) return E_FAIL;
  vertices->Insert(start, first.Get());
  vertices->Insert(end, last.Get());
  if (_EdgeKey == 0) _EdgeKey = MekGiveUniqueAttributeKey();
  auto* kept = new CurveVertices{first.Get(), last.Get()};
  if (MekFailed(MekRIXRawAttribute::Put(*edge, _EdgeKey, MekRIXRawAttribute::FromPointer(kept)))) {
    delete kept;
    return E_FAIL;
  }
  // The kept pair gets its references only once the attribute is in place, so the failing branch
  // above can delete the bare pair without releasing anything. The two local references end at
  // return.
  first->AddRef();
  last->AddRef();
  return S_OK;
}

MekStatus MekRIXTessPolyBody::GetPolyBuffers(MekFace* face, MekMathPolyBuffers*& buffers, short& orientation,
                                             int /*flags*/) {
  buffers = nullptr;
  orientation = 1;
  const MekIPolyMesh* mesh = face ? MeshOf(*face) : nullptr;
  // No mesh means no buffers, yet S_OK: callers must check the pointer.
  if (!mesh) return S_OK;
  // A planar mesh can do with one normal for the whole face, so the buffers are told whether to
  // make room for one per vertex.
  const bool planar = MekPolyIsPlanar(*mesh) != 0;
  const auto made = MekRef<MekMathPolyBuffers>::Adopt(new (std::nothrow) MekMathPolyBuffers(
      mesh->GetNbVertices(), 0, static_cast<unsigned char>(!planar), nullptr, nullptr));
  if (!made) return E_FAIL;
  made->InitializeTriangles(mesh->GetNbTriangles(), 0, 0, 0, 0);

  MekRef<MekIPolySurfaceVertexPositionConstLayer> positions;
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  // Positions are required, and even a success code other than S_OK fails here. Normals, below,
  // are optional.
  if (mesh->GetVertexPositionConstLayer(positions) != S_OK || !positions) return E_FAIL;
  if (MekFailed(mesh->GetVertexIterator(vertices)) || !vertices) return E_FAIL;
  // The buffers decide between float and double coordinates, and the serializer writes straight
  // into the matching array.
  MekStatus status = made->IsDoublePrecision()
                         ? MekPolySurfaceVertexPositionLayerSerializer::Serialize(
                               *positions, *vertices, made->GetVertexDoubleCoordinatesBuffer_ForUpdate())
                         : MekPolySurfaceVertexPositionLayerSerializer::Serialize(
                               *positions, *vertices, made->GetVertexCoordinatesBuffer_ForUpdate());
  if (MekFailed(status)) return status;

  MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
  if (mesh->GetVertexNormalConstLayer(normals) == S_OK && normals) {
    float* const vectors = made->GetVertexVectorBuffer_ForUpdate();
    if (made->HasSingleVector()) {
      // One normal stands for the face: the first vertex's.
      vertices->Begin();
      MekMathVector normal;
      status = vertices->End() ? E_FAIL : normals->Get(vertices->Get(), normal);
      if (MekSucceeded(status))
        for (int axis = 0; axis < 3; ++axis) vectors[axis] = static_cast<float>(normal[axis]);
    } else {
      status = MekPolySurfaceVertexNormalLayerSerializer::Serialize(*normals, *vertices, vectors);
    }
    if (MekFailed(status)) return status;
  }

  if (mesh->GetNbTriangles() > 0) {
    // The iterator was moved by the serializers and must start again, so that the mapper numbers
    // the vertices in the order in which their coordinates were written.
    vertices->Begin();
    const MekPolySurfaceCompactVertexIndexMapper mapper(*mesh, *vertices);
    int* const triangles = made->GetIsolatedTriangleBuffer_ForUpdate();
    status = MekPolyMeshTriangleSetSerializer::Serialize(*mesh, mapper, triangles,
                                                         MekPolyMeshTriangleSetSerializer::Identity, 0);
    if (MekFailed(status)) return status;
    // Turns vertex indices into offsets into the coordinate array, which has three numbers for
    // each vertex: index 4 becomes 12.
    for (int index = 0; index < 3 * mesh->GetNbTriangles(); ++index) triangles[index] *= 3;
  }

  for (const auto& [domain, location] : face->GetBoundaries()) {
    if (!IsWalked(*domain)) continue;
    for (const auto& [cell, sense] : domain->GetCells()) {
      const auto* edge = MekCast<MekEdge>(cell);
      const auto* geometry = edge ? MekCast<MekGeoPolyCurve>(edge->GetGeometryOnFace(*face, sense)) : nullptr;
      // An edge without poly geometry on the face is passed over, but geometry that is no surface
      // vertex line fails the whole call, as its points could not be tied to mesh vertices.
      if (!geometry) continue;
      const auto* line = dynamic_cast<const MekIPolySurfaceVertexLine*>(geometry->GetPolyCurve());
      if (!line) return E_FAIL;
      // Edge lines are filed under the edge's persistent tag, with room for as many entries as the
      // line has vertices.
      MekMathPolyBuffers::EdgeVertexLine& buffer =
          made->InitializeEdgeVertexLines(edge->GetPersistentTag(), line->GetNbVertices());
      MekRef<MekIPolyCurveVertexWConstLayer> ws;
      // Curve parameters are optional; without this layer only the indices are filled.
      geometry->GetPolyCurve()->GetVertexWConstLayer(ws);
      std::size_t written = 0;
      // Vertex number 0 ends the walk.
      for (int vertex = line->GetFirstVertex(); vertex != 0; vertex = line->GetNextVertex(vertex)) {
        const int onSurface = line->GetSurfaceVertex(vertex);
        // Line vertices without a mesh vertex are skipped, and the size test keeps writes inside
        // the buffer.
        if (onSurface < 1 || written >= buffer._Indices.size()) continue;
        // Mesh vertices count from 1 and offsets from 0: mesh vertex 5 gives (5 - 1) * 3 = 12, the
        // same scale as the triangle offsets.
        buffer._Indices[written] = (onSurface - 1) * 3;
        if (ws) {
          status = ws->Get(vertex, buffer._Params[written]);
          if (MekFailed(status)) return status;
        }
        // Advances only for vertices that were written, which keeps each parameter beside its
        // index.
        ++written;
      }
    }
  }
  // Failures above return with the output still null; the local reference frees the unfinished
  // buffers.
  buffers = made.Get();
  buffers->AddRef();
  return status;
}

MekStatus MekRIXTessPolyBody::GetEdgePolyBuffers(MekEdge* edge, MekMathPolyBuffers*& buffers, short& /*orientation*/,
                                                 int /*flags*/) {
  buffers = nullptr;
  const MekIPolyCurve* const polyline = edge ? PolyCurveOf(*edge) : nullptr;
  if (!polyline) return E_FAIL;
  const int count = polyline->GetNbVertices();
  // Fewer than two vertices make no segment, so the result is S_OK with null buffers.
  if (count < 2) return S_OK;
  const auto made =
      MekRef<MekMathPolyBuffers>::Adopt(new (std::nothrow) MekMathPolyBuffers(count, 0, 1, nullptr, nullptr));
  if (!made) return E_FAIL;
  float* const xyz = made->GetVertexCoordinatesBuffer_ForUpdate();
  MekStatus status = S_OK;
  int read = 0;
  // Bounded by the count as well as by the end mark, since the coordinate array has room for
  // exactly that many vertices.
  for (int vertex = polyline->GetFirstVertex(); vertex != 0 && read < count; vertex = polyline->GetNextVertex(vertex)) {
    MekMathPoint position;
    status = polyline->GetVertexPosition(vertex, position);
    if (MekFailed(status)) break;
    // Coordinates are packed and narrowed to float: the third vertex, with read at 2, fills places
    // 6 to 8.
    for (int axis = 0; axis < 3; ++axis) xyz[3 * read + axis] = static_cast<float>(position[axis]);
    ++read;
  }
  buffers = made.Get();
  buffers->AddRef();
  // A position that cannot be read stops the walk before read is advanced, so both that case and a
  // short polyline end in E_FAIL. The caller has received the buffers by then and must release
  // them.
  return read < count ? E_FAIL : status;
}

MekStatus MekRIXTessPolyBody::GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) {
  point = nullptr;
  const auto* geometry = vertex ? MekCast<MekGeoPolyPoint>(vertex->GetPoint()) : nullptr;
  MekIPolyPoint* const polyPoint = geometry ? geometry->GetPolyPoint() : nullptr;
  // A missing vertex, other geometry and geometry without a poly point all fail alike, with the
  // output null.
  if (!polyPoint) return E_FAIL;
  polyPoint->AddRef();
  point = polyPoint;
  return S_OK;
}

template <class Value>
MekStatus MekRIXTessPolyBody::CopyCoordinates(MekVertex* vertex, Value*& xyz) const {
  const auto* geometry = vertex ? MekCast<MekGeoPolyPoint>(vertex->GetPoint()) : nullptr;
  MekIPolyPoint* const polyPoint = geometry ? geometry->GetPolyPoint() : nullptr;
  MekMathPoint position;
  // Checked before anything is allocated, so a failure leaves the caller's pointer as it was.
  if (!polyPoint || MekFailed(polyPoint->GetPosition(position))) return E_FAIL;
  // A null pointer asks for a new array of three, which the caller must free with delete[].
  // Otherwise the caller's array is filled and needs room for three values.
  if (!xyz) xyz = new Value[3];
  for (int axis = 0; axis < 3; ++axis) xyz[axis] = static_cast<Value>(position[axis]);
  return S_OK;
}

MekStatus MekRIXTessPolyBody::GetVertexCoordinates(MekVertex* vertex, float*& xyz) {
  return CopyCoordinates(vertex, xyz);
}

MekStatus MekRIXTessPolyBody::GetVertexCoordinates(MekVertex* vertex, double*& xyz) {
  return CopyCoordinates(vertex, xyz);
}

// This lookup and the three after it take a face as context and find nothing in this kind of body:
// null and S_FALSE, which is not a failure code. Lines and surface vertices come from the maps
// that GetPolySurface fills.
MekStatus MekRIXTessPolyBody::GetPolySurfaceVertexLine(MekFace*, MekEdge*, MekIPolySurface&,
                                                       MekIPolySurfaceVertexLine*& line) {
  line = nullptr;
  return S_FALSE;
}

MekStatus MekRIXTessPolyBody::GetPolySurfaceVertex(MekFace*, MekVertex*, MekIPolySurface&,
                                                   MekIPolySurfaceVertex*& point) {
  point = nullptr;
  return S_FALSE;
}

MekStatus MekRIXTessPolyBody::GetPolyCurve(MekFace*, MekEdge*, MekIPolySurfaceVertexLine*& line) {
  line = nullptr;
  return S_FALSE;
}

MekStatus MekRIXTessPolyBody::GetPolyPoint(MekFace*, MekVertex*, MekIPolySurfaceVertex*& point) {
  point = nullptr;
  return S_FALSE;
}
