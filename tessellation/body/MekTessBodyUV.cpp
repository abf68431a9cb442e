#include "tessellation/body/MekTessBodyUV.h"

// The dynamic body copies and never shares: a caller may edit what it receives. A face mesh is copied whole, with
// its layers, and the vertex map of the copy is kept with the face. A surface vertex is made on the copy at the
// number that the map gives for the inner surface vertex, and kept, so that a second request for the same mesh gets
// the same object. Where the copy says that the vertex lies on a cell below a face (an edge or a vertex), the inner
// vertex is copied once more and the surface vertex stands on that new vertex of its own.
//
// A vertex line is the inner line copied through the face's vertex map. Its ends are then put on the surface vertices
// handed out for the edge's two vertices, so that the lines of a face meet where its vertices are; a line of one
// vertex gets a second one for that.

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyMeshCopier.h"
#include "platform/polyhedral/MekPolyMeshImpl.h"
#include "platform/polyhedral/MekPolyMeshVertex.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekCell.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/body/MekTessBodyBuilder.h"

namespace {

using SurfaceVertexList = MekRawCollPV;

template <class Object>
MekRef<Object> Take(Object* object) {
  return MekRef<Object>::Adopt(object);
}

MekPolyMeshVertex* VertexOn(const SurfaceVertexList& list, const MekIPolySurface& surface) {
  for (int item = 1; item <= list.Size(); ++item) {
    auto* vertex = static_cast<MekPolyMeshVertex*>(list[item]);
    if (vertex->IsLyingOn(surface)) return vertex;
  }
  return nullptr;
}

}  // namespace

MekTessBodyUV::MekTessBodyUV(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
                             MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
                             MekTessSurfaceRegularizer* surfaceRegularizer)
    : _IndexMaps(std::make_unique<MekMapOfPtrToPtr>()), _SurfaceVertices(std::make_unique<MekMapOfPtrToPtr>()) {
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  builder.SetTessParam(parameter);
  if (configuration) builder.SetSoftwareConfiguration(configuration);
  if (curveDiscretizer) builder.SetCurveDiscretizer(*curveDiscretizer);
  if (surfaceDiscretizer) builder.SetSurfaceDiscretizer(*surfaceDiscretizer);
  if (surfaceRegularizer) builder.SetSurfaceRegularizer(*surfaceRegularizer);
  builder.DoDynamicTessellation(1);
  builder.Run(_Inner);
}

MekTessBodyUV::MekTessBodyUV(const MekTessBodyUV& other) : MekHZKTessBody() {
  _Inner = other._Inner;
  if (_Inner) _Inner->AddRef();
  CopyMapsOf(other);
}

MekTessBodyUV& MekTessBodyUV::operator=(const MekTessBodyUV& other) {
  if (this == &other) return *this;
  ReleaseAll();
  _Inner = other._Inner;
  if (_Inner) _Inner->AddRef();
  CopyMapsOf(other);
  return *this;
}

MekTessBodyUV::~MekTessBodyUV() { ReleaseAll(); }

void MekTessBodyUV::CopyMapsOf(const MekTessBodyUV& other) {
  _IndexMaps = std::make_unique<MekMapOfPtrToPtr>();
  _SurfaceVertices = std::make_unique<MekMapOfPtrToPtr>();
  for (const auto& [face, map] : *other._IndexMaps)
    _IndexMaps->Insert(face, new MekMapOfIntToInt(*static_cast<const MekMapOfIntToInt*>(map)));
  for (const auto& [vertex, list] : *other._SurfaceVertices) {
    auto* copy = new SurfaceVertexList(*static_cast<const SurfaceVertexList*>(list));
    for (int item = 1; item <= copy->Size(); ++item) static_cast<MekPolyMeshVertex*>((*copy)[item])->AddRef();
    _SurfaceVertices->Insert(vertex, copy);
  }
}

void MekTessBodyUV::ReleaseAll() {
  if (_Inner) _Inner->Release();
  _Inner = nullptr;
  if (_IndexMaps)
    for (const auto& [face, map] : *_IndexMaps) delete static_cast<MekMapOfIntToInt*>(map);
  _IndexMaps.reset();
  if (_SurfaceVertices) {
    for (const auto& [vertex, list] : *_SurfaceVertices) {
      auto* vertices = static_cast<SurfaceVertexList*>(list);
      for (int item = 1; item <= vertices->Size(); ++item)
        static_cast<MekPolyMeshVertex*>((*vertices)[item])->Release();
      delete vertices;
    }
  }
  _SurfaceVertices.reset();
}

MekMapOfIntToInt* MekTessBodyUV::IndexMapOf(const MekFace* face) const {
  void* const* found = _IndexMaps ? _IndexMaps->Locate(face) : nullptr;
  return found ? static_cast<MekMapOfIntToInt*>(*found) : nullptr;
}

MekBody* MekTessBodyUV::GetBody() { return _Inner ? _Inner->GetBody() : nullptr; }
const MekBody* MekTessBodyUV::GetBody() const { return _Inner ? std::as_const(*_Inner).GetBody() : nullptr; }
double MekTessBodyUV::GetSag() const { return _Inner ? _Inner->GetSag() : 0.0; }

MekStatus MekTessBodyUV::GetTessellateID(MekCell*, MekRIXTessellateID*& id) {
  id = nullptr;
  return E_FAIL;
}

MekStatus MekTessBodyUV::GetTessID(MekCell*, MekRIXTessID&) { return S_OK; }

const MekTessParam& MekTessBodyUV::GetTessParam() const {
  return _Inner ? _Inner->GetTessParam() : MekHZKTessBody::GetTessParam();
}

const MekTessParamToken& MekTessBodyUV::GetTessToken() const {
  return _Inner ? _Inner->GetTessToken() : MekHZKTessBody::GetTessToken();
}

MekStatus MekTessBodyUV::GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) {
  surface = nullptr;
  if (!_Inner || !_IndexMaps) return E_FAIL;
  MekIPolySurface* found = nullptr;
  const MekStatus status = _Inner->GetPolySurface(face, found, form);
  const MekRef<MekIPolySurface> inner = Take(found);
  const auto* innerMesh = dynamic_cast<const MekIPolyMesh*>(inner.Get());
  if (MekFailed(status)) return status;
  if (!innerMesh) return E_FAIL;

  MekRef<MekPolyMeshImpl> copy = MekPolyMeshImpl::New(0, 1, 1);
  auto indexMap = std::make_unique<MekMapOfIntToInt>();
  const MekStatus copied = MekPolyMeshCopier::Copy(*innerMesh, *copy, indexMap.get(), nullptr, true);
  if (MekFailed(copied)) return copied;
  // A second copy of the face has the same numbers as the first, which the map keeps.
  if (_IndexMaps->Put(face, indexMap.get()) == 0) indexMap.release();
  surface = copy.Detach();
  return copied;
}

MekStatus MekTessBodyUV::GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) {
  curve = nullptr;
  if (!_Inner) return E_FAIL;
  MekIPolyCurve* found = nullptr;
  const MekStatus status = _Inner->GetPolyCurve(edge, found, form);
  const MekRef<MekIPolyCurve> inner = Take(found);
  if (MekFailed(status)) return status;
  if (!inner) return E_FAIL;
  MekRef<MekPolyLine> line = MekPolyLine::New(1, 0, 0);
  const MekStatus copied = MekPolyMeshCopier::Copy(*inner, *line, nullptr);
  if (MekSucceeded(copied)) curve = line.Detach();
  return copied;
}

MekStatus MekTessBodyUV::GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) {
  point = nullptr;
  if (!_Inner) return E_FAIL;
  MekIPolyPoint* found = nullptr;
  const MekStatus status = _Inner->GetPolyPoint(vertex, found);
  const MekRef<MekIPolyPoint> inner = Take(found);
  if (MekFailed(status)) return status;
  if (!inner) return E_FAIL;
  auto copy = MekMakeRef<MekPolyPoint>();
  const MekStatus copied = MekPolyMeshCopier::Copy(*inner, *copy);
  if (MekSucceeded(copied)) point = copy.Detach();
  return copied;
}

MekStatus MekTessBodyUV::GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                              MekIPolySurfaceVertex*& point) {
  point = nullptr;
  if (!_IndexMaps || !_SurfaceVertices) return E_FAIL;
  void** listed = _SurfaceVertices->Locate(vertex);
  if (!listed) {
    _SurfaceVertices->Insert(vertex, new SurfaceVertexList);
    listed = _SurfaceVertices->Locate(vertex);
  }
  auto& list = *static_cast<SurfaceVertexList*>(*listed);
  if (!_Inner) return E_FAIL;

  MekIPolySurfaceVertex* found = nullptr;
  MekStatus status = _Inner->GetPolyPoint(face, vertex, found);
  const MekRef<MekIPolySurfaceVertex> inner = Take(found);
  if (MekFailed(status)) return status;
  if (!inner) return E_FAIL;
  const auto* innerMesh = dynamic_cast<const MekIPolyMesh*>(inner->GetSurface());
  auto* copy = dynamic_cast<MekPolyMeshImpl*>(&surface);
  const MekMapOfIntToInt* indexMap = IndexMapOf(face);
  if (!innerMesh || !copy || !indexMap) return E_FAIL;

  // A vertex made for this mesh already is handed out again.
  if (MekPolyMeshVertex* present = VertexOn(list, surface)) {
    present->AddRef();
    point = present;
    return status;
  }
  const int innerNumber = inner->GetVertexNumber();
  int number = 0;
  const int* mapped = indexMap->Locate(innerNumber);
  MekCell* cell = nullptr;
  MekRef<MekIPolyVertexCellLayer> cells;
  if (mapped && copy->GetReservedVertexCellLayer(cells) == S_OK) cells->Get(*mapped, cell);
  if (!mapped || (cell && cell->GetDimension() != 2)) {
    status = MekPolyMeshCopier::Copy(*innerMesh, innerNumber, *copy, number);
    if (MekFailed(status)) return status;
  } else {
    number = *mapped;
  }
  auto* made = new MekPolyMeshVertex(*copy, number);
  made->AddRef();
  list.Append(made);
  point = made;
  return status;
}

MekStatus MekTessBodyUV::GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                                  MekIPolySurfaceVertexLine*& line) {
  line = nullptr;
  if (!_SurfaceVertices || !edge) return E_FAIL;
  void* const* startList = _SurfaceVertices->Locate(edge->GetStartVertex());
  void* const* endList = _SurfaceVertices->Locate(edge->GetEndVertex());
  if (!startList || !endList) return E_FAIL;
  const MekPolyMeshVertex* start = VertexOn(*static_cast<const SurfaceVertexList*>(*startList), surface);
  const MekPolyMeshVertex* end = VertexOn(*static_cast<const SurfaceVertexList*>(*endList), surface);

  MekIPolySurfaceVertexLine* found = nullptr;
  const MekStatus status = _Inner ? _Inner->GetPolyCurve(face, edge, found) : E_FAIL;
  const MekRef<MekIPolySurfaceVertexLine> inner = Take(found);
  if (!inner) {
    MekRIXOutput::GetOut() << "UNHANDLED ERROR !! TESS POLYCURVE NOT FOUND"
                           << "\n";
    return E_FAIL;
  }
  if (MekFailed(status)) return status;
  const MekMapOfIntToInt* indexMap = IndexMapOf(face);
  if (!indexMap || !start || !end) return E_FAIL;

  MekRef<MekPolySurfaceVertexLine> made = MekPolySurfaceVertexLine::New(surface, 1, 1);
  if (const MekStatus copied = MekPolyMeshCopier::Copy(*inner, *made, *indexMap); MekFailed(copied)) return copied;
  if (const MekStatus finished = made->FinishConstruction(); MekFailed(finished)) return finished;

  EndLineOn(*made, start->GetVertexNumber(), end->GetVertexNumber());
  line = made.Detach();
  return S_OK;
}

void MekTessBodyUV::EndLineOn(MekPolySurfaceVertexLine& line, int start, int end) {
  const int first = line.GetFirstVertex();
  const int last = line.GetLastVertex();
  const int f = line.GetSurfaceVertex(first);
  const int l = line.GetSurfaceVertex(last);
  if (line.GetNbVertices() > 1) {
    if (f != start) line.UpdateSurfaceVertex(first, start);
    if (l != end) line.UpdateSurfaceVertex(last, end);
    return;
  }
  // A lone vertex that is not the start stays as the line's end, behind the start; one that is gets the end after it.
  const int added = line.AddVertex(f != start ? start : end);
  if (f != start) {
    line.UpdateSurfaceVertex(first, start);
    line.UpdateSurfaceVertex(added, f);
  }
}

MekStatus MekTessBodyUV::GetPolyCurve(MekFace*, MekEdge*, MekIPolySurfaceVertexLine*& line) {
  line = nullptr;
  return E_FAIL;
}

MekStatus MekTessBodyUV::GetPolyPoint(MekFace*, MekVertex*, MekIPolySurfaceVertex*& point) {
  point = nullptr;
  return E_FAIL;
}
