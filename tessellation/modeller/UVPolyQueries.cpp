// The polyhedral queries of the UV modeller-side tessellator. Each query first brings the cell's working data up to
// date from the cells' caches: the face, or the faces along the edge, are read (meshed first only when they have no
// cache), and, unless the cell is asked for alone, every edge of the face is merged across the faces that use it and
// its merged points placed. The cache-reading builder then writes the rebuilt mesh into poly storages, whose objects
// are handed out.
//
// Any update may run the mesher, which may lay out new records in the working data. A record or a chain of uses is
// therefore never held across such a call: the cells to update are gathered first, and each record is looked up
// again after its update.

#include <memory>
#include <new>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekPolyRIXSurfaceVertex.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/modeller/MekRIXPolyQueryMaps.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

namespace {

// The faces other than `face` that use the edges of the face's uses, each once, in the order of the uses and of each
// edge's chain.
std::vector<MekFace*> FacesAround(const MekRIXUVFaceWTData& data, const MekFace& face) {
  std::vector<MekFace*> faces;
  for (unsigned i = 1; i <= data.GetNbCrvs(); ++i) {
    const MekRIXUVEdgeWTData* edge = data.GetCrvWTData(i)->GetEdgeWTData();
    for (const MekRIXUVEdgeCurveWTData* use = edge ? edge->GetFirstCurveWTData() : nullptr; use; use = use->GetNext()) {
      MekFace* other = use->GetFaceWTData() ? use->GetFaceWTData()->GetFace() : nullptr;
      if (other && other != &face && std::find(faces.begin(), faces.end(), other) == faces.end())
        faces.push_back(other);
    }
  }
  return faces;
}

// The faces that use the edge, each once, in the order of its chain.
std::vector<MekFace*> FacesOf(const MekRIXUVEdgeWTData& edge) {
  std::vector<MekFace*> faces;
  for (const MekRIXUVEdgeCurveWTData* use = edge.GetFirstCurveWTData(); use; use = use->GetNext()) {
    MekFace* face = use->GetFaceWTData() ? use->GetFaceWTData()->GetFace() : nullptr;
    if (face && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  }
  return faces;
}

// A new array of three values, or null.
template <class Value>
Value* NewCoordinates(const double* xyz) {
  auto* copy = new (std::nothrow) Value[3];
  if (copy)
    for (int axis = 0; axis < 3; ++axis) copy[axis] = static_cast<Value>(xyz[axis]);
  return copy;
}

short OrientationShort(int orientation) {
  if (orientation == 1) return 1;
  if (orientation == -1) return -1;
  return 2;
}

}  // namespace

// The storages of one face's rebuild: the mesh, a curve storage for each use of an edge, and a vertex storage for
// each modeller vertex, shared by the slots that name it. The builder's arrays hold null where a use has no edge.
class MekRIXZorSurfaceRebuild {
 public:
  MekRIXZorSurfaceRebuild(MekFace& face, const MekRIXUVFaceWTData& data, const MekTessellateParam& parameter,
                          int cacheFormat, int alone, bool withLines, bool withVertices)
      : _Face(face), _Data(data), _Alone(alone) {
    const unsigned extra = alone ? 0 : data.GetNbSplits();
    _Mesh = std::make_unique<MekRIXUVTessPolyMeshStorage>(
        &face, data.GetOrientation(), static_cast<int>(data.GetNbVertices() + extra),
        static_cast<int>(data.GetNbTriangles() + extra), parameter.GenerateVertexNormals() != 0,
        parameter.GenerateVertexUVs() != 0, false, cacheFormat == 1);
    if (withLines) MakeCurves(parameter);
    if (withVertices) MakeVertices();
  }

  MekStatus Run(const MekRIXTessBuilder& builder) {
    return builder.GetFaceTessellation(_Face, _Data, *_Mesh, _Curves.empty() ? nullptr : _Curves.data(),
                                       _VertexSlots.empty() ? nullptr : _VertexSlots.data(), _Alone);
  }

  MekRef<MekPolyCompactMesh> GetMesh() const { return _Mesh->GetPolyMesh(); }
  // The line of use i from 1, with a reference, or null.
  MekRef<MekPolyCompactSurfaceVertexLine> GetLine(unsigned i) const {
    const MekRIXUVTessCurveStorage* curve = i >= 1 && i <= _Curves.size() ? _Curves[i - 1] : nullptr;
    return curve ? static_cast<const MekRIXUVTessPolyCurveStorage*>(curve)->GetMeshVertexLine()
                 : MekRef<MekPolyCompactSurfaceVertexLine>();
  }

  // The lines and the mesh vertices, each with a reference, appended to the lists.
  void HandOut(MekListPtrMekIPolySurfaceVertexLine* lines, MekListPtrMekIPolySurfaceVertex* vertices) const {
    if (lines)
      for (unsigned i = 1; i <= _Curves.size(); ++i)
        if (MekRef<MekPolyCompactSurfaceVertexLine> line = GetLine(i)) lines->Append(line.Detach());
    if (vertices)
      for (const auto& storage : _OwnedVertices)
        if (MekRef<MekPolyMeshVertex> vertex = storage->GetPolyMeshVertex()) vertices->Append(vertex.Detach());
  }

 private:
  void MakeCurves(const MekTessellateParam& parameter) {
    for (unsigned i = 1; i <= _Data.GetNbCrvs(); ++i) {
      const MekRIXUVEdgeCurveWTData* use = _Data.GetCrvWTData(i);
      const MekRIXUVEdgeWTData* edge = use->GetEdgeWTData();
      if (!edge || !edge->GetEdge()) {
        _Curves.push_back(nullptr);
        continue;
      }
      const unsigned count = _Alone ? use->GetNbParams() : edge->GetNbIndices();
      _OwnedCurves.push_back(std::make_unique<MekRIXUVTessPolyCurveStorage>(
          edge->GetEdge(), *_Mesh, static_cast<int>(count), parameter.GenerateVertexWs() != 0,
          parameter.GenerateVertexTangents() != 0));
      _Curves.push_back(_OwnedCurves.back().get());
    }
  }

  void MakeVertices() {
    if (const MekMapOfPtrToInt* inFace = _Data.GetVertexInFaceMap())
      for (int k = 0; k < inFace->Size(); ++k)
        _VertexSlots.push_back(StorageOf(static_cast<MekVertex*>(const_cast<void*>(inFace->GetKeyAt(k)))));
    for (unsigned i = 1; i <= _Data.GetNbCrvs(); ++i) {
      MekVertex* start = nullptr;
      MekVertex* end = nullptr;
      if (const MekRIXUVEdgeWTData* edge = _Data.GetCrvWTData(i)->GetEdgeWTData()) edge->GetVertices(start, end);
      _VertexSlots.push_back(StorageOf(start));
      _VertexSlots.push_back(StorageOf(end));
    }
  }

  MekRIXUVTessMeshVertexStorage* StorageOf(MekVertex* vertex) {
    if (!vertex) return nullptr;
    for (const auto& [known, storage] : _ByVertex)
      if (known == vertex) return storage;
    _OwnedVertices.push_back(std::make_unique<MekRIXUVTessPolyMeshVertexStorage>(vertex, *_Mesh));
    _ByVertex.emplace_back(vertex, _OwnedVertices.back().get());
    return _OwnedVertices.back().get();
  }

  MekFace& _Face;
  const MekRIXUVFaceWTData& _Data;
  int _Alone;
  std::unique_ptr<MekRIXUVTessPolyMeshStorage> _Mesh;
  std::vector<std::unique_ptr<MekRIXUVTessPolyCurveStorage>> _OwnedCurves;
  std::vector<MekRIXUVTessCurveStorage*> _Curves;
  std::vector<std::unique_ptr<MekRIXUVTessPolyMeshVertexStorage>> _OwnedVertices;
  std::vector<std::pair<const MekVertex*, MekRIXUVTessPolyMeshVertexStorage*>> _ByVertex;
  std::vector<MekRIXUVTessMeshVertexStorage*> _VertexSlots;
};

// --- Working data ---

MekStatus MekRIXZorTessellator::ComputeFaceWTData(MekFace& face, MekRIXUVFaceWTData*& data, int alone) {
  data = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  const MekRIXUVFaceWTData* known = _Data->GetFaceWTData(&face);
  if (!known || known->GetNbCrvs() == 0) return E_FAIL;
  static_cast<void>(UpdateFaceCache(face));
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  _Builder->FillFaceData(*faceData);
  if (alone) {
    data = faceData;
    return S_OK;
  }

  for (MekFace* other : FacesAround(*faceData, face)) {
    static_cast<void>(UpdateFaceCache(*other));
    if (MekRIXUVFaceWTData* otherData = _Data ? _Data->GetFaceWTData(other) : nullptr)
      _Builder->FillFaceData(*otherData);
  }
  faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    MekRIXUVEdgeWTData* edge = faceData->GetCrvWTData(i)->GetEdgeWTData();
    if (!edge) continue;
    _Builder->ComputeEdgeDelta(*edge);
    PlaceEdge(*edge);
  }
  data = faceData;
  return S_OK;
}

// The merged points of an edge get their positions and tangents once.
MekStatus MekRIXZorTessellator::PlaceEdge(MekRIXUVEdgeWTData& edge) const {
  if (edge.GetPositions() || edge.GetTangents()) return S_OK;
  if (const MekStatus allocated = edge.AllocatePositionsAndTangents(true); MekFailed(allocated)) return allocated;
  return _Builder->ComputeEdgeGeometry(edge);
}

MekStatus MekRIXZorTessellator::GetEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data, short* status, int alone) {
  data = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  MekRIXUVEdgeWTData* edgeData = nullptr;
  if (alone) {
    edgeData = new (std::nothrow) MekRIXUVEdgeWTData;
    if (!edgeData) return E_FAIL;
    edgeData->SetEdge(&edge);
    edgeData->SetTag(static_cast<unsigned>(edge.GetPersistentTag()));
    edgeData->SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
    edgeData->SetOrientation(edge.GetOrientation());
    static_cast<void>(UpdateWireEdgeCache(edge));
    _Builder->FillWireEdgeData(*edgeData);
  } else {
    const auto lookUp = [&] {
      MekRIXUVEdgeWTData* found = _Data ? _Data->GetEdgeWTData(&edge) : nullptr;
      return found ? found : _Data ? _Data->GetWireEdgeWTData(&edge) : nullptr;
    };
    edgeData = lookUp();
    if (!edgeData) return E_FAIL;
    if (edgeData->GetFirstCurveWTData()) {
      for (MekFace* face : FacesOf(*edgeData)) {
        static_cast<void>(UpdateFaceCache(*face));
        if (MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(face) : nullptr)
          _Builder->FillFaceData(*faceData);
      }
      edgeData = lookUp();
      if (!edgeData) return E_FAIL;
      _Builder->ComputeEdgeDelta(*edgeData);
    } else {
      static_cast<void>(UpdateWireEdgeCache(edge));
      edgeData = lookUp();
      if (!edgeData) return E_FAIL;
      _Builder->FillWireEdgeData(*edgeData);
    }
  }
  PlaceEdge(*edgeData);
  if (status) *status = 1;
  data = edgeData;
  return S_OK;
}

// --- Faces ---

MekStatus MekRIXZorTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface,
                                               MekListPtrMekIPolySurfaceVertexLine* lines,
                                               MekListPtrMekIPolySurfaceVertex* vertices, short* orientation,
                                               int alone) {
  surface = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  MekRIXUVFaceWTData* faceData = nullptr;
  if (MekFailed(ComputeFaceWTData(face, faceData, alone)) || !faceData || faceData->GetNbCrvs() == 0) return E_FAIL;
  MekRIXZorSurfaceRebuild rebuild(face, *faceData, _Parameter, _CacheFormat, alone, lines != nullptr,
                                  vertices != nullptr);
  const MekStatus result = rebuild.Run(*_Builder);
  surface = rebuild.GetMesh().Detach();
  rebuild.HandOut(lines, vertices);
  if (orientation) {
    int o = 0;
    GetFaceVsMeshOrientation(face, o);
    *orientation = OrientationShort(o);
  }
  return result;
}

MekStatus MekRIXZorTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface,
                                               MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                               MekMapOfVertexToPolySurfaceVertex* vertices, short* orientation,
                                               int alone) {
  MekListPtrMekIPolySurfaceVertexLine lineList;
  MekListPtrMekIPolySurfaceVertex vertexList;
  const MekStatus result =
      GetPolySurface(face, surface, lines ? &lineList : nullptr, vertices ? &vertexList : nullptr, orientation, alone);
  MekRIXPolyQueryMaps::MoveIntoMap(lineList, lines, MekRIXPolyQueryMaps::EdgeBehind);
  MekRIXPolyQueryMaps::MoveIntoMap(vertexList, vertices, MekRIXPolyQueryMaps::VertexBehind);
  return result;
}

MekStatus MekRIXZorTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface, short* orientation,
                                               int alone) {
  return GetPolySurface(face, surface, static_cast<MekListPtrMekIPolySurfaceVertexLine*>(nullptr),
                        static_cast<MekListPtrMekIPolySurfaceVertex*>(nullptr), orientation, alone);
}

unsigned MekRIXZorTessellator::GetPolySurfaceIsoVertexLines(MekFace& face, MekIPolySurface& surface,
                                                            MekIPolySurfaceVertexLine**& lines) {
  lines = nullptr;
  if (!_Data || !_Builder) return 0;
  const MekRIXUVFaceWTData* known = _Data->GetFaceWTData(&face);
  if (!known || known->GetNbCrvs() == 0) return static_cast<unsigned>(E_FAIL);
  static_cast<void>(UpdateFaceCache(face));
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return static_cast<unsigned>(E_FAIL);
  _Builder->FillFaceData(*faceData);

  std::vector<MekIPolySurfaceVertexLine*> made;
  for (int i = 1; i <= faceData->GetNbIsoVertexLines(); ++i) {
    int count = 0;
    const MekRIXUVArray<int> indices = faceData->GetIsoVertexLineIndicesBuffer(i, count);
    if (!indices || count <= 0) continue;
    MekPolyCompactSurfaceVertexLine* line = MekPolyCompactSurfaceVertexLine::New(surface, count, 0, 0);
    if (!line) continue;
    for (int k = 0; k < count; ++k) line->AddVertex(indices[static_cast<std::size_t>(k)] + 1);
    made.push_back(line);
  }
  if (made.empty()) return 0;
  lines = new (std::nothrow) MekIPolySurfaceVertexLine*[made.size()];
  if (!lines) {
    for (MekIPolySurfaceVertexLine* line : made) line->Release();
    return 0;
  }
  std::copy(made.begin(), made.end(), lines);
  return static_cast<unsigned>(made.size());
}

MekStatus MekRIXZorTessellator::GetFaceVsMeshOrientation(MekFace& face, int& orientation) {
  orientation = 1;
  if (!_Data) return E_FAIL;
  const MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(&face);
  if (!faceData) return S_OK;
  orientation = -faceData->GetOrientation();
  if (orientation == 0) {
    const short inBody = _Body ? face.GetOrientationInBody(*_Body).value_or(2) : 2;
    orientation = inBody == 1 || inBody == -1 ? inBody : 0;
  }
  return S_OK;
}

MekStatus MekRIXZorTessellator::GetMeshVsTessCacheOrientation(MekFace& face, int& orientation) {
  orientation = 0;
  if (!_Data) return E_FAIL;
  const MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(&face);
  if (faceData && faceData->GetOrientation() != 0)
    orientation = -(faceData->GetOrientationWrtSurf() * faceData->GetOrientation());
  return S_OK;
}

// Each line repeats, on the caller's surface, the vertex numbers that the face's merged rebuild writes along the use,
// so that a line found in the map walks the same vertices as the line that the face's poly surface came with.
MekStatus MekRIXZorTessellator::FillEdgeToPolyLineMap(MekFace* face, MekIPolySurface* surface,
                                                      MekMapOfEdgeToPolySurfaceVertexLine* map) {
  if (!face || !surface || !map || !_Data || !_Builder || !_Data->GetFaceWTData(face)) return S_OK;
  MekRIXUVFaceWTData* faceData = nullptr;
  if (MekFailed(ComputeFaceWTData(*face, faceData, 0)) || !faceData) return S_OK;
  MekRIXZorSurfaceRebuild rebuild(*face, *faceData, _Parameter, _CacheFormat, 0, true, false);
  rebuild.Run(*_Builder);
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    const MekRIXUVEdgeWTData* edge = faceData->GetCrvWTData(i)->GetEdgeWTData();
    const MekRef<MekPolyCompactSurfaceVertexLine> rebuilt = rebuild.GetLine(i);
    if (!edge || !edge->GetEdge() || !rebuilt) continue;
    const int count = rebuilt->GetNbVertices();
    const auto line =
        MekRef<MekPolyCompactSurfaceVertexLine>::Adopt(MekPolyCompactSurfaceVertexLine::New(*surface, count, 1, 1));
    if (!line) continue;
    for (int k = 1; k <= count; ++k) line->AddVertex(rebuilt->GetSurfaceVertex(k));
    map->Insert(edge->GetEdge(), line.Get());
  }
  return S_OK;
}

// The rebuild puts a use's first vertex at its edge's start and its last at its end; the numbers are those it walks.
MekStatus MekRIXZorTessellator::FillVertexToPolyPointMap(MekFace* face, MekIPolySurface* surface,
                                                         MekMapOfVertexToPolySurfaceVertex* map) {
  const MekRIXUVFaceWTData* faceData = face && _Data ? _Data->GetFaceWTData(face) : nullptr;
  if (!faceData || !surface || !map || faceData->GetNbCrvs() == 0) return S_OK;
  MekStatus result = S_OK;
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    const MekRIXUVEdgeCurveWTData* use = faceData->GetCrvWTData(i);
    const MekRIXUVEdgeWTData* edge = use->GetEdgeWTData();
    if (!edge || !edge->GetEdge()) continue;
    MekRawCollint numbers;
    use->GetRebuildVertices(numbers);
    if (numbers.IsEmpty()) {
      result = E_FAIL;
      continue;
    }
    MekVertex* ends[2] = {nullptr, nullptr};
    edge->GetVertices(ends[0], ends[1]);
    const int onMesh[2] = {numbers[1] + 1, numbers[numbers.Size()] + 1};
    for (int side = 0; side < 2; ++side) {
      if (!ends[side]) continue;
      MekIPolySurfaceVertex* mapped = nullptr;
      if (map->Locate(ends[side], mapped)) {
        if (mapped->GetVertexNumber() != onMesh[side]) result = E_FAIL;
        mapped->Release();
        continue;
      }
      auto* vertex = new (std::nothrow) MekPolyRIXSurfaceVertex(ends[side], surface, onMesh[side]);
      if (!vertex) return E_OUTOFMEMORY;
      map->Insert(ends[side], vertex);
      vertex->Release();
    }
  }
  return result;
}

// --- Vertices ---

MekStatus MekRIXZorTessellator::GetVertexCoordinates(MekVertex& vertex, double*& xyz) {
  xyz = nullptr;
  if (const MekRIXUVVertexWTData* vertexData = _Data ? _Data->GetVertexWTData(&vertex) : nullptr) {
    if (const double* position = vertexData->GetVertexPosition()) {
      xyz = NewCoordinates<double>(position);
      return xyz ? S_OK : E_OUTOFMEMORY;
    }
    const MekMapOfPtrToInt& bounded = vertexData->GetBoundedCells();
    for (int k = 0; k < bounded.Size(); ++k) {
      const int mark = bounded.GetValueAt(k);
      const auto* edge = static_cast<const MekEdge*>(bounded.GetKeyAt(k));
      const MekRIXUVEdgeWTData* edgeData = mark == 1 || mark == 2 ? _Data->GetEdgeWTData(edge) : nullptr;
      int n = 0;
      const double* params = nullptr;
      const double* positions = nullptr;
      if (!edgeData || MekFailed(edgeData->GetLocalData(n, params, positions)) || n < 2 || !positions) continue;
      xyz = NewCoordinates<double>(positions + (mark == 1 ? 0 : 3 * static_cast<std::ptrdiff_t>(n - 1)));
      return xyz ? S_OK : E_OUTOFMEMORY;
    }
  }
  return FreeVertexCoordinates(vertex, xyz);
}

MekStatus MekRIXZorTessellator::GetVertexCoordinates(MekVertex& vertex, float*& xyz) {
  xyz = nullptr;
  double* coordinates = nullptr;
  const MekStatus found = GetVertexCoordinates(vertex, coordinates);
  const std::unique_ptr<double[]> held(coordinates);
  if (MekFailed(found) || !coordinates) return E_FAIL;
  xyz = NewCoordinates<float>(coordinates);
  return xyz ? S_OK : E_OUTOFMEMORY;
}

MekStatus MekRIXZorTessellator::GetPolyPoint(MekVertex& vertex, MekIPolyPoint*& point) {
  point = nullptr;
  if (!_Builder) return E_FAIL;
  std::optional<MekMathPoint> position;
  double* coordinates = nullptr;
  GetVertexCoordinates(vertex, coordinates);
  if (const std::unique_ptr<double[]> held(coordinates); coordinates) {
    if (_CacheFormat == 0)
      for (int axis = 0; axis < 3; ++axis) coordinates[axis] = static_cast<float>(coordinates[axis]);
    position = MekMathPoint(coordinates);
  }
  if (!position && _Body) position = PositionOnCurves(vertex);
  if (!position) {
    double* free = nullptr;
    FreeVertexCoordinates(vertex, free);
    if (const std::unique_ptr<double[]> held(free); free) position = MekMathPoint(free);
  }
  if (!position) return E_FAIL;
  auto* made = new (std::nothrow) MekPolyPoint(*position);
  if (!made) return E_OUTOFMEMORY;
  const auto support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXVertexSupport(vertex));
  made->SetSupport(support.Get());
  point = made;
  return S_OK;
}

// The position of the vertex as the first edge around it in the held body gives it on that edge's own polyline.
std::optional<MekMathPoint> MekRIXZorTessellator::PositionOnCurves(MekVertex& vertex) {
  for (MekCell* cell : vertex.GetCellsAround(_Body)) {
    auto* edge = MekCast<MekEdge>(cell);
    if (!edge) continue;
    MekMapOfVertexToPolyCurveVertex ends;
    MekIPolyCurve* curve = nullptr;
    GetPolyCurve(*edge, curve, &ends, nullptr, 1);
    const MekRef<MekIPolyCurve> heldCurve = MekRef<MekIPolyCurve>::Adopt(curve);
    MekIPolyPoint* end = nullptr;
    if (!ends.Locate(&vertex, end)) continue;
    const MekRef<MekIPolyPoint> heldEnd = MekRef<MekIPolyPoint>::Adopt(end);
    MekMathPoint position;
    if (MekSucceeded(end->GetPosition(position))) return position;
  }
  return std::nullopt;
}

// --- Edges and buffers ---

MekStatus MekRIXZorTessellator::GetPolyCurve(MekEdge& /*edge*/, MekIPolyCurve*& curve,
                                             MekListPtrMekIPolyCurveVertex* /*vertices*/, short* /*status*/,
                                             int /*alone*/) {
  curve = nullptr;
  return E_NOTIMPL;
}

MekStatus MekRIXZorTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve,
                                             MekMapOfVertexToPolyCurveVertex* vertices, short* status, int alone) {
  MekListPtrMekIPolyCurveVertex list;
  const MekStatus result = GetPolyCurve(edge, curve, vertices ? &list : nullptr, status, alone);
  MekRIXPolyQueryMaps::MoveIntoMap(list, vertices, MekRIXPolyQueryMaps::VertexBehind);
  return result;
}

MekStatus MekRIXZorTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, short* status, int alone) {
  if (status) *status = 1;
  return GetPolyCurve(edge, curve, static_cast<MekListPtrMekIPolyCurveVertex*>(nullptr), nullptr, alone);
}

MekStatus MekRIXZorTessellator::GetPolyBuffers(MekFace& /*face*/, const MekMathPolyBuffers*& buffers,
                                               short& /*orientation*/, int /*alone*/) {
  buffers = nullptr;
  return E_NOTIMPL;
}

MekStatus MekRIXZorTessellator::GetEdgePolyBuffers(MekEdge& /*edge*/, const MekMathPolyBuffers*& buffers,
                                                   short& /*status*/, int /*alone*/) {
  buffers = nullptr;
  return E_NOTIMPL;
}

MekStatus MekRIXZorTessellator::FreeVertexCoordinates(MekVertex& /*vertex*/, double*& xyz) const {
  xyz = nullptr;
  return _Builder ? E_NOTIMPL : S_OK;
}
