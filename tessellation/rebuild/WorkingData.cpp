// The tables of a body's working data, the loops of its faces, and the cell wrappers of a run.
//
// A face's loop holds its edges, each with working data in the container's edge table, and its full vertices: a
// domain that is a vertex lying in the face gives a full vertex and no edge.

#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekRIXUVCell.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVLoopWTData.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

namespace {

// The table holds untyped pointers, so Data has to be the type that was inserted; a wrong one
// would run the wrong destructor. Emptying the table afterwards leaves no entry that points at
// deleted data.
template <class Data>
void DeleteAll(MekMapOfPtrToPtr& table) {
  for (const auto& [cell, data] : table) delete static_cast<Data*>(data);
  table.RemoveAll();
}

}  // namespace

// Deletes the data of faces, edges, wire edges and both vertex tables. The table of free vertices
// is emptied without a delete, so whatever its entries point to does not end here.
MekRIXUVWTData::~MekRIXUVWTData() {
  DeleteAll<MekRIXUVFaceWTData>(_Faces);
  DeleteAll<MekRIXUVEdgeWTData>(_Edges);
  DeleteAll<MekRIXUVEdgeWTData>(_WireEdges);
  _FreeVertices.RemoveAll();
  DeleteAll<MekRIXUVVertexWTData>(_Vertices);
  DeleteAll<MekRIXUVVertexWTData>(_IsolatedVertices);
}

// Get-or-create: a new object is offered to the table, and when the cell already has an entry, the
// insertion is refused, the new object dies with its unique_ptr and data receives the existing
// one. Adding the same cell twice therefore gives the same data and S_OK both times.
template <class Data, class Cell>
MekStatus MekRIXUVWTData::Add(MekMapOfPtrToPtr& table, Cell& cell, Data*& data) {
  auto made = std::make_unique<Data>();
  if (!table.Insert(&cell, made.get())) {
    data = Find<Data>(table, &cell);
    return S_OK;
  }
  // Released only once the insertion has succeeded; from here on the table owns the object.
  data = made.release();
  return S_OK;
}

MekStatus MekRIXUVWTData::AddFaceWTData(MekFace& face, MekRIXUVFaceWTData*& data) { return Add(_Faces, face, data); }
MekStatus MekRIXUVWTData::AddEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data) { return Add(_Edges, edge, data); }
MekStatus MekRIXUVWTData::AddWireEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data) {
  return Add(_WireEdges, edge, data);
}
MekStatus MekRIXUVWTData::AddVertexWTData(MekVertex& vertex, MekRIXUVVertexWTData*& data) {
  return Add(_Vertices, vertex, data);
}
MekStatus MekRIXUVWTData::AddIsolatedVertexWTData(MekVertex& vertex, MekRIXUVVertexWTData*& data) {
  return Add(_IsolatedVertices, vertex, data);
}

// Takes one face out while the edge data stays, since other faces may use the same edges. A face
// without data is left alone.
void MekRIXUVWTData::RemoveFaceWTData(const MekFace* face) {
  MekRIXUVFaceWTData* data = GetFaceWTData(face);
  if (!data) return;
  // Curves are numbered from 1. Each edge has to drop its link before the delete below, or it
  // would keep a pointer to the deleted face data.
  for (unsigned i = 1; i <= data->GetNbCrvs(); ++i)
    if (MekRIXUVEdgeWTData* edge = data->GetCrvWTData(i)->GetEdgeWTData()) edge->UnlinkFrom(data);
  _Faces.Remove(face);
  delete data;
}

// The counts go to zero first and the capacity is set last, so after a failed allocation the
// capacity is 0 and AddEdgeWTData stores nothing. With n = 0 a null array is accepted.
MekStatus MekRIXUVLoopWTData::InitEdges(unsigned n) {
  _NbEdges = _EdgeCapacity = 0;
  _Edges = MekRIXUVNewArray<MekRIXUVEdgeWTData*>(n);
  _Orientations = MekRIXUVNewArray<short>(n);
  if (n > 0 && (!_Edges || !_Orientations)) return E_OUTOFMEMORY;
  _EdgeCapacity = n;
  return S_OK;
}

MekStatus MekRIXUVLoopWTData::InitFullVertices(unsigned n) {
  _NbFullVertices = _FullVertexCapacity = 0;
  _FullVertices = MekRIXUVNewArray<MekVertex*>(n);
  if (n > 0 && !_FullVertices) return E_OUTOFMEMORY;
  _FullVertexCapacity = n;
  return S_OK;
}

// Edge and orientation share one slot number. An edge beyond the capacity given to InitEdges is
// dropped without a report.
void MekRIXUVLoopWTData::AddEdgeWTData(MekRIXUVEdgeWTData* edge, short orientation) {
  if (_NbEdges >= _EdgeCapacity) return;
  _Edges[_NbEdges] = edge;
  _Orientations[_NbEdges++] = orientation;
}

void MekRIXUVLoopWTData::AddFullVertex(MekVertex* vertex) {
  if (_NbFullVertices < _FullVertexCapacity) _FullVertices[_NbFullVertices++] = vertex;
}

// Numbers run from 1 to the edge count, so i = 1 reads slot 0. Any other number gives null and
// orientation 0.
MekRIXUVEdgeWTData* MekRIXUVLoopWTData::GetEdgeWTData(unsigned i, short& orientation) const {
  orientation = 0;
  if (i < 1 || i > _NbEdges) return nullptr;
  orientation = _Orientations[i - 1];
  return _Edges[i - 1];
}

MekVertex* MekRIXUVLoopWTData::GetFullVertex(unsigned i) const {
  return i >= 1 && i <= _NbFullVertices ? _FullVertices[i - 1] : nullptr;
}

// Walks the domain twice: the first pass counts cells by dimension to size the arrays, the second
// fills them. Cells of dimension 2 or more are neither counted nor stored, and a null cell fails
// before anything is allocated.
MekStatus MekRIXUVLoopWTData::Init(const MekDomain* loop, MekRIXUVWTData* container) {
  if (!loop || !container) return E_FAIL;
  unsigned edges = 0, vertices = 0;
  for (const auto [cell, orientation] : loop->GetCells()) {
    if (!cell) return E_FAIL;
    if (cell->GetDimension() == 0)
      ++vertices;
    else if (cell->GetDimension() == 1)
      ++edges;
  }
  if (MekFailed(InitEdges(edges)) || MekFailed(InitFullVertices(vertices))) return E_OUTOFMEMORY;
  for (const auto [cell, orientation] : loop->GetCells()) {
    if (auto* vertex = MekCast<MekVertex>(cell)) {
      AddFullVertex(vertex);
      continue;
    }
    auto* edge = MekCast<MekEdge>(cell);
    if (!edge) continue;
    // Data made for this edge by an earlier loop is reused, so faces sharing an edge meet in one
    // object. An edge occurring twice in this loop takes two slots with the same data, each with
    // its own orientation.
    MekRIXUVEdgeWTData* data = container->GetEdgeWTData(edge);
    if (!data) container->AddEdgeWTData(*edge, data);
    AddEdgeWTData(data, orientation);
  }
  return S_OK;
}

// Gives back the one reference per wrapper that SetWrapper took.
MekRIXUVData::~MekRIXUVData() {
  for (const auto& [face, wrapper] : _Faces) static_cast<MekRIXUVFace*>(wrapper)->Release();
  for (const auto& [edge, wrapper] : _Edges) static_cast<MekRIXUVEdge*>(wrapper)->Release();
  _Faces.RemoveAll();
  _Edges.RemoveAll();
}

namespace {

template <class Wrapper>
MekStatus SetWrapper(MekMapOfPtrToPtr& map, Wrapper* wrapper, const void* cell) {
  if (!wrapper) return E_FAIL;
  if (void* const* previous = map.Locate(cell)) {
    static_cast<Wrapper*>(*previous)->Release();
    // Insert does not replace an entry under a key already present, as Add relies on, so the old
    // one has to go first.
    map.Remove(cell);
  }
  map.Insert(cell, wrapper);
  wrapper->AddRefAtomically();
  return S_OK;
}

// Lends the wrapper without adding a reference: a caller that keeps it beyond the map's own hold
// must take one itself.
template <class Wrapper>
Wrapper* GetWrapper(const MekMapOfPtrToPtr& map, const void* cell) {
  void* const* found = map.Locate(cell);
  return found ? static_cast<Wrapper*>(*found) : nullptr;
}

}  // namespace

MekStatus MekRIXUVData::SetFace(MekRIXUVFace* wrapper, MekFace* face) { return SetWrapper(_Faces, wrapper, face); }
MekStatus MekRIXUVData::SetEdge(MekRIXUVEdge* wrapper, MekEdge* edge) { return SetWrapper(_Edges, wrapper, edge); }
MekRIXUVFace* MekRIXUVData::GetFace(const MekFace* face) const { return GetWrapper<MekRIXUVFace>(_Faces, face); }
MekRIXUVEdge* MekRIXUVData::GetEdge(const MekEdge* edge) const { return GetWrapper<MekRIXUVEdge>(_Edges, edge); }
