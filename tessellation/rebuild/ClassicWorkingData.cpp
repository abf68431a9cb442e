// The tables of a body's classic working data, the loops and the uses of its faces, and its vertices.
//
// Every record of a body is placed in the body's arena: one allocation pattern for all of them and no frees one by
// one. A face owns its uses, which were placed in the builder's arena; each use remembers where it was placed, so that
// the face can undo it there.

#include <span>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekLoopWTData.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTBuffers.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tessellation/rebuild/MekWTRecordMemory.h"

// Keeps one record per cell in pointer-keyed tables and gives faces, loops and edge uses their
// structure and mesh lines. A use's parameters, indices and counts are all reached through `View`,
// which finds the use's line in the face's buffers by the edge's tag and holds on to it until the
// face's mesh generation or the tag changes. `SetLocalParams` writes to wherever that view points,
// while `SnapLocalParams` gives the use a copy of its own first. Loops and faces hold fixed
// arrays, so their Init methods must set a capacity before anything can be added.
template <class Data>
void MekWTData::DestroyAll(MekMapOfPtrToPtr& table) {
  // The table stores untyped pointers, so `Data` must be the very type that was added to it; the
  // cast checks nothing.
  for (const auto& [cell, data] : table) MekWTDeleteRecord(_MemoryManager, static_cast<Data*>(data));
  table.RemoveAll();
}

MekWTData::~MekWTData() {
  // Faces go first because destroying a face destroys its uses, and those point at edge records
  // that are still alive at this moment.
  DestroyAll<MekFaceWTData>(_Faces);
  DestroyAll<MekEdgeWTData>(_Edges);
  DestroyAll<MekEdgeWTData>(_WireEdges);
  DestroyAll<MekVertexWTData>(_Vertices);
  DestroyAll<MekVertexWTData>(_IsolatedVertices);
  _FreeVertices.RemoveAll();
  // Cleared last, since each `DestroyAll` above hands the manager to the deletion of its records.
  _MemoryManager = nullptr;
}

template <class Data, class... Arguments>
MekStatus MekWTData::Add(MekMapOfPtrToPtr& table, const void* cell, Data*& data, Arguments... arguments) {
  // A cell that already has a record gets that one back with S_OK and the arguments are ignored,
  // so callers cannot tell a new record from an old one by the status. When memory is refused,
  // `data` is null and the table is unchanged.
  data = Find<Data>(table, cell);
  if (data) return S_OK;
  data = MekWTNewRecord<Data>(_MemoryManager, arguments...);
  if (!data) return E_OUTOFMEMORY;
  table.Insert(cell, data);
  return S_OK;
}

MekStatus MekWTData::AddFaceWTData(MekFace& face, MekFaceWTData*& data) {
  return Add(_Faces, &face, data, _MemoryManager);
}
MekStatus MekWTData::AddEdgeWTData(MekEdge& edge, MekEdgeWTData*& data) {
  return Add(_Edges, &edge, data, _MemoryManager);
}
// Wire edges have their own table, so a record made by `AddEdgeWTData` is not found here and one
// edge can have both. Isolated vertices are kept apart from bounding ones in the same way.
MekStatus MekWTData::AddWireEdgeWTData(MekEdge& edge, MekEdgeWTData*& data) {
  return Add(_WireEdges, &edge, data, _MemoryManager);
}
MekStatus MekWTData::AddVertexWTData(MekVertex& vertex, MekVertexWTData*& data) {
  return Add(_Vertices, &vertex, data);
}
MekStatus MekWTData::AddIsolatedVertexWTData(MekVertex& vertex, MekVertexWTData*& data) {
  return Add(_IsolatedVertices, &vertex, data);
}

void MekEdgeCurveWTDataIter::Begin() { _Current = _Edge.GetFirstCurveWTData(); }

MekEdgeCurveWTDataIter& MekEdgeCurveWTDataIter::operator++() {
  // Stepping past the last use stays at null, so an extra increment does no harm.
  if (_Current) _Current = _Current->GetNext();
  return *this;
}

double* MekVertexWTData::GetVertexPosition_ForUpdate() {
  // The array is handed out once, as three zeros for the caller to fill; later calls get null and
  // must not expect to rewrite the position.
  if (_PositionGiven) return nullptr;
  _PositionGiven = true;
  _Position = std::make_unique<double[]>(3);
  return _Position.get();
}

// The use's line in its face's buffers.

MekStatus MekEdgeCurveWTData::SetLimits(double a, double b) {
  // The limits are stored sorted, with their direction apart: (5, 2) becomes 2, 5 and orientation
  // -1, from which `GetLimits` returns 5 then 2. Equal limits get -1 too, which changes nothing as
  // both ends are the same value.
  _Smaller = std::min(a, b);
  _Larger = std::max(a, b);
  _Orientation = b > a ? 1 : -1;
  return S_OK;
}

MekStatus MekEdgeCurveWTData::GetLimits(double& first, double& last) const {
  first = _Orientation == 1 ? _Smaller : _Larger;
  last = _Orientation == 1 ? _Larger : _Smaller;
  return S_OK;
}

double* MekEdgeCurveWTData::AllocateParams(std::size_t n) const {
  if (_MemoryManager) return _MemoryManager->AllocateArray<double>(n);
  // Without a manager there is one vector per use, so a second call overwrites the array that the
  // first one returned.
  _HeapParams.assign(n, 0.0);
  return _HeapParams.data();
}

int* MekEdgeCurveWTData::AllocateIndices(std::size_t n) const {
  if (_MemoryManager) return _MemoryManager->AllocateArray<int>(n);
  _HeapIndices.assign(n, 0);
  return _HeapIndices.data();
}

bool MekEdgeCurveWTData::MakeOwnParams(LineView& view, const double* values, int n) const {
  // `values` must not lie in `_HeapParams`, because without a manager this allocation zeroes that
  // vector before the copy. The view is changed only once the copy exists, and its count is left
  // to the caller.
  double* own = AllocateParams(static_cast<std::size_t>(n));
  if (!own) return false;
  std::copy_n(values, n, own);
  view._Params = own;
  view._OwnParams = true;
  return true;
}

// The arrays that the use reads in place are read again from the line at every use, so that a store rewriting the
// line keeps them true.
void MekEdgeCurveWTData::ReadInPlace(LineView& view) {
  const MekMathPolyBuffers::EdgeVertexLine& line = *view._Line;
  // Each array is tested on its own: after normalising, the parameters may be the use's copy while
  // the indices still follow the line.
  if (!view._OwnIndices) {
    view._Indices = line._Indices.empty() ? nullptr : line._Indices.data();
    view._NbIndices = static_cast<int>(line._Indices.size());
  }
  if (!view._OwnParams) {
    view._Params = line._Params.empty() ? nullptr : const_cast<double*>(line._Params.data());
    view._NbParams = static_cast<int>(line._Params.size());
  }
}

namespace {

bool IsNormalised(const MekMathPolyBuffers::EdgeVertexLine& line) {
  // An empty line passes, so no copy is made for it. The ends are compared exactly: 0, 0.4, 1
  // passes, while 2, 3, 4 or a single value does not.
  return line._Params.empty() ||
         (line._Params.size() >= 2 && line._Params.front() == 0.0 && line._Params.back() == 1.0);
}

}  // namespace

// The line is looked up when the face's mesh or the edge's tag is new to the use. A line of a cached mesh with curve
// parameters is read through a normalised copy; one of a single point stands for both ends of the edge on one vertex,
// its parameter (0, 1) and its vertex twice. A line missing now is looked for again next time, as a store writes the
// lines after the mesh.
const MekEdgeCurveWTData::LineView* MekEdgeCurveWTData::View() const {
  const MekFaceWTData* face = _FaceData;
  if (!face || !_EdgeData) return nullptr;
  const unsigned mesh = face->GetMeshGeneration();
  const unsigned tag = _EdgeData->GetTag();
  // The kept line pointer is followed here without a new lookup, so whatever replaces the face's
  // buffers has to change the mesh generation as well.
  if (_View._Line && _View._Mesh == mesh && _View._Tag == tag) {
    ReadInPlace(_View);
    return &_View;
  }
  // Forgetting the view also forgets its own copies and the snapped mark, since they belonged to
  // the former mesh or tag.
  _View = {};
  MekMathPolyBuffers* buffers = nullptr;
  if (MekFailed(face->GetLocalData(buffers)) || !buffers) return nullptr;
  const MekMathPolyBuffers::EdgeVertexLine* line = buffers->GetEdgeVertexLine(static_cast<int>(tag));
  if (!line) return nullptr;
  // Built aside and stored only at the end, so that a refused allocation leaves `_View` empty and
  // the next call starts over.
  LineView view;
  view._Line = line;
  view._Mesh = mesh;
  view._Tag = tag;
  ReadInPlace(view);
  if (face->NormalisesLines() && !IsNormalised(*line)) {
    if (line->_Params.size() == 1) {
      int* indices = AllocateIndices(2);
      if (!indices) return nullptr;
      indices[0] = indices[1] = line->_Indices.front();
      view._Indices = indices;
      view._OwnIndices = true;
      // `ReadInPlace` had set both counts to 1. They are raised together because the merge
      // discards the parameters of a use whose two counts differ.
      view._NbIndices = view._NbParams = 2;
      const double ends[2] = {0.0, 1.0};
      if (!MakeOwnParams(view, ends, 2)) return nullptr;
    } else {
      // Normalising writes in place, so it must work on a copy; `view._Params` still points into
      // the cached mesh until this call.
      if (!MakeOwnParams(view, line->_Params.data(), view._NbParams)) return nullptr;
      MekWTNormaliseParams(std::span<double>(view._Params, static_cast<std::size_t>(view._NbParams)));
    }
  }
  _View = view;
  return &_View;
}

MekStatus MekEdgeCurveWTData::GetLocalParams(const double*& params, int& count) const {
  params = nullptr;
  count = 0;
  const LineView* view = View();
  // A use without a line fails, whereas a line without parameters succeeds with null and 0.
  // Callers have to allow for both.
  if (!view) return E_FAIL;
  count = view->_NbParams;
  params = count > 0 ? view->_Params : nullptr;
  return S_OK;
}

MekStatus MekEdgeCurveWTData::GetLocalVerticeIndices(const int*& indices, int& count) const {
  indices = nullptr;
  count = 0;
  const LineView* view = View();
  if (!view) return E_FAIL;
  count = view->_NbIndices;
  indices = count > 0 ? view->_Indices : nullptr;
  return S_OK;
}

int MekEdgeCurveWTData::GetNbParams() const {
  const LineView* view = View();
  // Zero stands for a missing line as well as an empty one; the edge's `GetDeltaStatus` takes it
  // as not ready and leaves its status at -1.
  return view ? view->_NbParams : 0;
}

MekStatus MekEdgeCurveWTData::SetLocalParams(const double* params, int n) {
  const LineView* view = View();
  if (!view || n < 0 || n != view->_NbParams || (n > 0 && !params)) return E_FAIL;
  // Unless the use has its own copy, this writes into the face's buffers themselves, so every
  // reader of that line sees the change.
  std::copy_n(params, n, view->_Params);
  return S_OK;
}

MekStatus MekEdgeCurveWTData::SnapLocalParams(const double* params, int n) {
  const LineView* found = View();
  // These refusals give E_FAIL, which `SnapBack` passes over; only E_OUTOFMEMORY stops a merge.
  if (!found || n < 0 || n != found->_NbParams || (n > 0 && !params)) return E_FAIL;
  LineView& view = _View;
  // The comparison is exact, and an unmoved line returns before any copy, so it goes on being read
  // in place.
  if (std::equal(params, params + n, view._Params)) return S_OK;
  if (!view._OwnParams) {
    if (!MakeOwnParams(view, params, n)) return E_OUTOFMEMORY;
    // Marks only a copy made here. A use that already had a normalised copy is overwritten below
    // without the mark, and `GetSnappedParams` returns null for it.
    view._Snapped = true;
  }
  std::copy_n(params, n, view._Params);
  return S_OK;
}

const double* MekEdgeCurveWTData::GetSnappedParams(int& count) const {
  count = 0;
  const LineView* view = View();
  if (!view || !view->_Snapped) return nullptr;
  count = view->_NbParams;
  return view->_Params;
}

// Loops.

MekStatus MekLoopWTData::InitEdges(unsigned n) {
  _NbEdges = _EdgeCapacity = 0;
  _Edges = MekRIXUVNewArray<MekEdgeWTData*>(n);
  _Orientations = MekRIXUVNewArray<short>(n);
  if (n > 0 && (!_Edges || !_Orientations)) return E_OUTOFMEMORY;
  // Set only when both arrays exist, so after refused memory the capacity is 0 and `AddEdgeWTData`
  // drops what it is given.
  _EdgeCapacity = n;
  return S_OK;
}

MekStatus MekLoopWTData::InitFullVertices(unsigned n) {
  _NbFullVertices = _FullVertexCapacity = 0;
  _FullVertices = MekRIXUVNewArray<MekVertex*>(n);
  if (n > 0 && !_FullVertices) return E_OUTOFMEMORY;
  _FullVertexCapacity = n;
  return S_OK;
}

void MekLoopWTData::AddEdgeWTData(MekEdgeWTData* edge, short orientation) {
  if (_NbEdges >= _EdgeCapacity) return;
  _Edges[_NbEdges] = edge;
  _Orientations[_NbEdges++] = orientation;
}

void MekLoopWTData::AddFullVertex(MekVertex* vertex) {
  if (_NbFullVertices < _FullVertexCapacity) _FullVertices[_NbFullVertices++] = vertex;
}

MekEdgeWTData* MekLoopWTData::GetEdgeWTData(unsigned i, short& orientation) const {
  orientation = 0;
  // Positions count from 1: i = 1 reads slot 0, and i = 0 or anything past the count gives null
  // with orientation 0.
  if (i < 1 || i > _NbEdges) return nullptr;
  orientation = _Orientations[i - 1];
  return _Edges[i - 1];
}

MekVertex* MekLoopWTData::GetFullVertex(unsigned i) const {
  return i >= 1 && i <= _NbFullVertices ? _FullVertices[i - 1] : nullptr;
}

MekStatus MekLoopWTData::Init(const MekDomain* loop, MekWTData* container) {
  if (!loop || !container) return E_FAIL;
  // Sized by all cells of the loop, edges or not, so the additions below always fit and `_NbEdges`
  // may end lower.
  if (const MekStatus status = InitEdges(static_cast<unsigned>(loop->GetNbCells())); MekFailed(status)) return status;
  for (const auto [cell, orientation] : loop->GetCells()) {
    auto* edge = MekCast<MekEdge>(cell);
    if (!edge) continue;
    MekEdgeWTData* data = container->GetEdgeWTData(edge);
    if (!data && MekFailed(container->AddEdgeWTData(*edge, data))) return E_OUTOFMEMORY;
    AddEdgeWTData(data, orientation);
  }
  return S_OK;
}

// The structure of a face.

MekFaceWTData::~MekFaceWTData() {
  for (unsigned i = 0; i < _NbUses; ++i) {
    MekEdgeCurveWTData* use = _Uses[i];
    if (use) MekWTDeleteRecord(use->GetMemoryManager(), use);
  }
}

void MekFaceWTData::Set2DBox(const double box[4]) { std::copy_n(box, 4, _Box); }
void MekFaceWTData::Get2DBox(double box[4]) const { std::copy_n(_Box, 4, box); }

MekStatus MekFaceWTData::InitCurvesWTData(unsigned n) {
  if (n == 0) return S_OK;
  // The new array is made before the old one is let go, so refused memory leaves the uses and the
  // capacity as they were.
  MekRIXUVArray<MekEdgeCurveWTData*> uses = MekRIXUVNewArray<MekEdgeCurveWTData*>(n);
  if (!uses) return E_OUTOFMEMORY;
  for (unsigned i = 0; i < _NbUses; ++i) uses[i] = _Uses[i];
  _Uses = std::move(uses);
  _UseCapacity = n;
  _NbUses = std::min(_NbUses, n);
  return S_OK;
}

bool MekFaceWTData::AddCurveWTData(MekEdgeCurveWTData* use) {
  // False means the face has not taken the use: the caller still owns it and must destroy it, as
  // `PreProcessFaceEdge` does.
  if (!use || _NbUses >= _UseCapacity) return false;
  _Uses[_NbUses++] = use;
  return true;
}

MekEdgeCurveWTData* MekFaceWTData::GetCrvWTData(unsigned i) const {
  return i >= 1 && i <= _NbUses ? _Uses[i - 1] : nullptr;
}

MekStatus MekFaceWTData::InitLoopsWTData(MekWTData* container) {
  if (!container || !_Face) return S_OK;
  _NbLoops = static_cast<unsigned>(_Face->GetNbDomains());
  int vertexLoops = 0;
  for (const auto [domain, location] : _Face->GetBoundaries()) {
    if (!domain || domain->GetNbCells() != 1) continue;
    auto* vertex = MekCast<MekVertex>(domain->GetCells()[0]._Cell);
    if (!vertex) continue;
    ++vertexLoops;
    // A vertex that has a record is skipped whole, so laying out the face again does not add the
    // face to it twice.
    if (container->GetVertexWTData(vertex)) continue;
    MekVertexWTData* data = nullptr;
    if (MekFailed(container->AddVertexWTData(*vertex, data))) return E_OUTOFMEMORY;
    data->SetVertex(vertex);
    data->AddBoundedCells(_Face, 0);
  }
  // Without a vertex loop there is no map, and `AddVertexInFace` then ignores its calls. Another
  // run replaces the map with an empty one.
  if (vertexLoops > 0) _VertexInFace = std::make_unique<MekMapOfPtrToInt>();
  return S_OK;
}

void MekFaceWTData::AddVertexInFace(MekVertex* vertex, int index) {
  if (_VertexInFace && vertex) _VertexInFace->Insert(vertex, index);
}

MekTessFaceDataCache* MekFaceWTData::GetData() const {
  // The caller receives a reference of its own and has to release it, unlike the pointer from
  // `GetLocalData`, which comes without one.
  if (_DataCache) _DataCache->AddRef();
  return _DataCache.Get();
}

MekStatus MekFaceWTData::GetLocalData(MekMathPolyBuffers*& buffers) const {
  // The face's own buffers win over the cached ones, which serve only when there are none.
  buffers = _LocalBuffers.Get();
  if (!buffers && _DataCache) buffers = _DataCache->_PolyBuffers.Get();
  return buffers ? S_OK : E_FAIL;
}

MekStatus MekFaceWTData::Verify(int& missing) const {
  unsigned complete = 0;
  for (unsigned i = 0; i < _NbUses; ++i) {
    MekEdgeCurve* curve = nullptr;
    MekPCurve* pcurve = nullptr;
    if (_Uses[i]) _Uses[i]->GetOriginalCurve(curve, pcurve);
    // A use needs both curves to count, and an empty slot counts as missing: 5 uses with 3
    // complete give 2. The status is S_OK even then, so callers must read `missing`.
    if (curve && pcurve) ++complete;
  }
  missing = static_cast<int>(_NbUses - complete);
  if (missing > 0 && _Face)
    MekRIXOutput::GetOut() << " WARNING MekFaceWTData::Verify() - Face : " << _Tag
                           << " - Nb Missing Edges =  " << missing << '\n';
  return S_OK;
}

void MekFaceWTData::Reset() {
  _NbVertices = _NbTriangles = _NbSplits = 0;
  _DataCache = {};
  _LocalBuffers = {};
  // Comes with the release of the buffers, since the uses hold pointers to lines inside them and
  // look at the generation before following one.
  MeshChanged();
  _TrianglesOrientedAsSurf = 1;
  _LayoutSign = 0;
  // `GetDeltaStatus` reads -1 as not yet known and asks the edges again. The uses and loops
  // themselves stay, as only mesh results are dropped here.
  _DeltaStatus = -1;
  _DeltaCells.reset();
}
