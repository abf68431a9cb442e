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
#include "platform/model/MekMathPolyBuffers.h"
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
#include "tessellation/modeller/MekRIXPolyQueryTools.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPolyLineStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

// --- Working data ---

MekStatus MekRIXZorTessellator::ComputeFaceWTData(MekFace& face, MekRIXUVFaceWTData*& data, int alone) {
  data = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  const MekRIXUVFaceWTData* known = _Data->GetFaceWTData(&face);
  if (!known || known->GetNbCrvs() == 0) return E_FAIL;
  // The steps' own failures leave the face to be read as far as its caches go; refused memory fails the completion.
  if (UpdateFaceCache(face) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  if (_Builder->FillFaceData(*faceData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  if (alone) {
    data = faceData;
    return S_OK;
  }

  for (MekFace* other : MekRIXPolyQueryTools::FacesAround(*faceData, face)) {
    if (UpdateFaceCache(*other) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
    if (MekRIXUVFaceWTData* otherData = _Data ? _Data->GetFaceWTData(other) : nullptr)
      if (_Builder->FillFaceData(*otherData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  }
  faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    MekRIXUVEdgeWTData* edge = faceData->GetCrvWTData(i)->GetEdgeWTData();
    if (!edge) continue;
    if (_Builder->ComputeEdgeDelta(*edge) == E_OUTOFMEMORY || PlaceEdge(*edge) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  }
  data = faceData;
  return S_OK;
}

// The merged points of an edge get their positions and tangents once.
MekStatus MekRIXZorTessellator::PlaceEdge(MekRIXUVEdgeWTData& edge) const {
  if (edge.GetPositions() || edge.GetTangents()) return S_OK;
  if (const MekStatus allocated = edge.AllocatePositionsAndTangents(true); MekFailed(allocated)) return allocated;
  const MekStatus placed = _Builder->ComputeEdgeGeometry(edge);
  // Points left unplaced by refused memory are placed again by the next call.
  if (placed == E_OUTOFMEMORY) {
    edge.SetPositions(nullptr);
    edge.SetTangents(nullptr);
  }
  return placed;
}

MekStatus MekRIXZorTessellator::GetEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data, short* status, int alone) {
  data = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  // The steps' own failures leave the edge to be read as far as its caches go; refused memory fails the query at
  // once, before the edge is merged from faces that could not all be read, and leaves its points to be placed again.
  MekRIXUVEdgeWTData* edgeData = nullptr;
  std::unique_ptr<MekRIXUVEdgeWTData> separate;
  if (alone) {
    separate.reset(new (std::nothrow) MekRIXUVEdgeWTData);
    if (!separate) return E_FAIL;
    edgeData = separate.get();
    edgeData->SetEdge(&edge);
    edgeData->SetTag(static_cast<unsigned>(edge.GetPersistentTag()));
    edgeData->SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
    edgeData->SetOrientation(edge.GetOrientation());
    if (UpdateWireEdgeCache(edge) == E_OUTOFMEMORY || _Builder->FillWireEdgeData(*edgeData) == E_OUTOFMEMORY)
      return E_OUTOFMEMORY;
  } else {
    const auto lookUp = [&] {
      MekRIXUVEdgeWTData* found = _Data ? _Data->GetEdgeWTData(&edge) : nullptr;
      return found ? found : _Data ? _Data->GetWireEdgeWTData(&edge) : nullptr;
    };
    edgeData = lookUp();
    if (!edgeData) return E_FAIL;
    if (edgeData->GetFirstCurveWTData()) {
      for (MekFace* face : MekRIXPolyQueryTools::FacesOf(*edgeData)) {
        if (UpdateFaceCache(*face) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
        if (MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(face) : nullptr)
          if (_Builder->FillFaceData(*faceData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
      }
      edgeData = lookUp();
      if (!edgeData) return E_FAIL;
      if (_Builder->ComputeEdgeDelta(*edgeData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
    } else {
      if (UpdateWireEdgeCache(edge) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
      edgeData = lookUp();
      if (!edgeData) return E_FAIL;
      if (_Builder->FillWireEdgeData(*edgeData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
    }
  }
  if (PlaceEdge(*edgeData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  if (status) *status = 1;
  separate.release();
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
  if (const MekStatus completed = ComputeFaceWTData(face, faceData, alone); completed == E_OUTOFMEMORY)
    return completed;
  if (!faceData || faceData->GetNbCrvs() == 0) return E_FAIL;
  const MekStatus result = MekRIXPolyQueryTools::MakeSurface(face, *faceData, _Parameter, _CacheFormat, *_Builder,
                                                             alone, surface, lines, vertices);
  if (orientation) {
    int o = 0;
    GetFaceVsMeshOrientation(face, o);
    *orientation = MekRIXPolyQueryTools::OrientationShort(o);
  }
  return result;
}

MekStatus MekRIXZorTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface,
                                               MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                               MekMapOfVertexToPolySurfaceVertex* vertices, short* orientation,
                                               int alone) {
  return MekRIXPolyQueryTools::SurfaceIntoMaps(*this, face, surface, lines, vertices, orientation, alone);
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
  // The count carries the failure: refused memory as such, before a face read short of its cache gives no lines.
  if (UpdateFaceCache(face) == E_OUTOFMEMORY) return static_cast<unsigned>(E_OUTOFMEMORY);
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return static_cast<unsigned>(E_FAIL);
  if (_Builder->FillFaceData(*faceData) == E_OUTOFMEMORY) return static_cast<unsigned>(E_OUTOFMEMORY);

  return MekRIXPolyQueryTools::MakeIsoLines(*faceData, surface, lines);
}

MekStatus MekRIXZorTessellator::GetFaceVsMeshOrientation(MekFace& face, int& orientation) {
  orientation = 1;
  if (!_Data) return E_FAIL;
  orientation = MekRIXPolyQueryTools::FaceVsMeshOrientation(_Data->GetFaceWTData(&face), face, _Body);
  return S_OK;
}

MekStatus MekRIXZorTessellator::GetMeshVsTessCacheOrientation(MekFace& face, int& orientation) {
  orientation = 0;
  if (!_Data) return E_FAIL;
  orientation = MekRIXPolyQueryTools::MeshVsCacheOrientation(_Data->GetFaceWTData(&face));
  return S_OK;
}

// Each line repeats, on the caller's surface, the vertex numbers that the face's merged rebuild writes along the use,
// so that a line found in the map walks the same vertices as the line that the face's poly surface came with. Nothing
// asked of a face without uses is S_OK; a face that cannot be completed or rebuilt gives the failure, not a map that
// lacks its lines.
MekStatus MekRIXZorTessellator::FillEdgeToPolyLineMap(MekFace* face, MekIPolySurface* surface,
                                                      MekMapOfEdgeToPolySurfaceVertexLine* map) {
  const MekRIXUVFaceWTData* known = face && _Data ? _Data->GetFaceWTData(face) : nullptr;
  if (!surface || !map || !_Builder || !known || known->GetNbCrvs() == 0) return S_OK;
  MekRIXUVFaceWTData* faceData = nullptr;
  if (const MekStatus computed = ComputeFaceWTData(*face, faceData, 0); MekFailed(computed) || !faceData)
    return MekFailed(computed) ? computed : E_FAIL;
  return MekRIXPolyQueryTools::FillLinesFromRebuild(*face, *faceData, _Parameter, _CacheFormat, *_Builder, *surface,
                                                    *map);
}

// The rebuild puts a use's first vertex at its edge's start and its last at its end; the numbers are those it walks.
MekStatus MekRIXZorTessellator::FillVertexToPolyPointMap(MekFace* face, MekIPolySurface* surface,
                                                         MekMapOfVertexToPolySurfaceVertex* map) {
  const MekRIXUVFaceWTData* faceData = face && _Data ? _Data->GetFaceWTData(face) : nullptr;
  if (!faceData || !surface || !map || faceData->GetNbCrvs() == 0) return S_OK;
  return MekRIXPolyQueryTools::FillVertexMap(*faceData, *surface, *map, false,
                                             [](const MekRIXUVEdgeCurveWTData& use, int& first, int& last) {
                                               MekRawCollint numbers;
                                               use.GetRebuildVertices(numbers);
                                               if (numbers.IsEmpty()) return false;
                                               first = numbers[1] + 1;
                                               last = numbers[numbers.Size()] + 1;
                                               return true;
                                             });
}

// --- Vertices ---

MekStatus MekRIXZorTessellator::GetVertexCoordinates(MekVertex& vertex, double*& xyz) {
  xyz = nullptr;
  if (const MekRIXUVVertexWTData* vertexData = _Data ? _Data->GetVertexWTData(&vertex) : nullptr) {
    if (const double* position = vertexData->GetVertexPosition()) {
      xyz = MekRIXPolyQueryTools::NewCoordinates<double>(position);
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
      xyz = MekRIXPolyQueryTools::NewCoordinates<double>(positions +
                                                         (mark == 1 ? 0 : 3 * static_cast<std::ptrdiff_t>(n - 1)));
      return xyz ? S_OK : E_OUTOFMEMORY;
    }
  }
  return FreeVertexCoordinates(vertex, xyz);
}

MekStatus MekRIXZorTessellator::GetVertexCoordinates(MekVertex& vertex, float*& xyz) {
  return MekRIXPolyQueryTools::FloatCoordinates(*this, vertex, xyz);
}

MekStatus MekRIXZorTessellator::GetPolyPoint(MekVertex& vertex, MekIPolyPoint*& point) {
  point = nullptr;
  if (!_Builder) return E_FAIL;
  return MekRIXPolyQueryTools::MakePolyPoint(
      *this, vertex, _Body, _CacheFormat,
      [&]() -> std::optional<MekMathPoint> {
        double* free = nullptr;
        FreeVertexCoordinates(vertex, free);
        const std::unique_ptr<double[]> held(free);
        if (!free) return std::nullopt;
        return MekMathPoint(free);
      },
      point);
}

// --- Edges and buffers ---

MekStatus MekRIXZorTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve,
                                             MekListPtrMekIPolyCurveVertex* vertices, short* status, int alone) {
  curve = nullptr;
  MekRIXUVEdgeWTData* record = nullptr;
  if (const MekStatus read = GetEdgeWTData(edge, record, status, alone); MekFailed(read) || !record)
    return read == E_OUTOFMEMORY ? read : E_FAIL;
  // A separate record of an edge read alone is the query's own.
  const std::unique_ptr<MekRIXUVEdgeWTData> separate(alone ? record : nullptr);
  MekRIXUVTessPolyLineStorage storage(&edge, static_cast<int>(record->GetNbIndices()),
                                      _Parameter.GenerateVertexWs() != 0, _Parameter.GenerateVertexTangents() != 0,
                                      _CacheFormat == 1);
  // A storage left without its line, for want of memory, would take the points into nothing.
  if (!storage.GetPolyLine() && record->GetNbIndices() > 0) return E_OUTOFMEMORY;
  const MekStatus result = _Builder->GetWireEdgeTessellation(edge, *record, storage);
  curve = storage.GetPolyLine().Detach();
  if (vertices && curve) MekRIXPolyQueryTools::AppendCurveEnds(*curve, edge, *vertices);
  return result;
}

MekStatus MekRIXZorTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve,
                                             MekMapOfVertexToPolyCurveVertex* vertices, short* status, int alone) {
  return MekRIXPolyQueryTools::CurveIntoMap(*this, edge, curve, vertices, status, alone);
}

MekStatus MekRIXZorTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, short* status, int alone) {
  if (status) *status = 1;
  return GetPolyCurve(edge, curve, static_cast<MekListPtrMekIPolyCurveVertex*>(nullptr), nullptr, alone);
}

MekStatus MekRIXZorTessellator::GetPolyBuffers(MekFace& face, const MekMathPolyBuffers*& buffers, short& orientation,
                                               int alone) {
  buffers = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  MekRIXUVFaceWTData* faceData = nullptr;
  if (const MekStatus completed = ComputeFaceWTData(face, faceData, alone); completed == E_OUTOFMEMORY)
    return completed;
  if (!faceData) return E_FAIL;
  const MekStatus result = _Builder->GetFaceTessellationBuffers(face, *faceData, buffers, orientation, alone);
  // The layout kept for display says itself how its buffers face.
  if (_GeomVisu == 1 && buffers) orientation = static_cast<short>(buffers->GetOrientation());
  return result;
}

MekStatus MekRIXZorTessellator::GetEdgePolyBuffers(MekEdge& edge, const MekMathPolyBuffers*& buffers, short& status,
                                                   int alone) {
  buffers = nullptr;
  MekRIXUVEdgeWTData* record = nullptr;
  MekStatus result = GetEdgeWTData(edge, record, &status, alone);
  const std::unique_ptr<MekRIXUVEdgeWTData> separate(alone ? record : nullptr);
  if (MekSucceeded(result) && record && _Builder) result = _Builder->GetWireEdgeTessellation(edge, *record, buffers);
  return result;
}

MekStatus MekRIXZorTessellator::FreeVertexCoordinates(MekVertex& vertex, double*& xyz) const {
  xyz = nullptr;
  if (!_Builder) return S_OK;
  MekMathPoint point;
  const MekStatus result = _Builder->GetFreeVertexTessellation(vertex, point);
  if (MekFailed(result)) return result;
  const double coordinates[3] = {point.GetX(), point.GetY(), point.GetZ()};
  xyz = MekRIXPolyQueryTools::NewCoordinates<double>(coordinates);
  return xyz ? result : E_OUTOFMEMORY;
}
