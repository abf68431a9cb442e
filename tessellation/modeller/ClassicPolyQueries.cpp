// The polyhedral queries of the classic modeller-side tessellator, and the completion of a cell's working data from
// the cells' caches that they rest on. A face is read from its cache (meshed first only without one) and, unless it
// is asked for alone or the tessellator runs in global mode, so are the faces around it; every edge of the face is
// then merged across its faces and its merged points placed, and the face is remembered as completed. The classic
// builder rebuilds the face into poly storages, whose objects are handed out.
//
// Any update may run the mesher, which may lay out new records in the working data. A record or a chain of uses is
// never held across such a call: the cells to update are gathered first, and each record is looked up again after
// its update.

#include <memory>
#include <new>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/modeller/MekRIXPolyQueryTools.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPolyLineStorage.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTData.h"

// --- Working data ---

MekStatus MekRIXTessellator::ComputeFaceWTData(MekFace& face, MekFaceWTData*& faceData, int alone) {
  faceData = nullptr;
  // A face completed earlier answers at once while its record stands; a reset takes it out of the map.
  if (const auto completed = _Completed.find(&face); completed != _Completed.end()) {
    if (_Data && _Data->GetFaceWTData(&face) == completed->second) {
      faceData = completed->second;
      return S_OK;
    }
    _Completed.erase(completed);
  }
  if (!_Data || !_Builder) return E_FAIL;
  MekFaceWTData* record = _Data->GetFaceWTData(&face);
  if (!_BodyPrepared && (!record || !record->ContextualCompleted()) && _Body) {
    _Builder->PreProcessSingleFace(face, *_Data, _Body);
    record = _Data->GetFaceWTData(&face);
  }
  if (!record || record->GetNbCrvs() == 0) return E_FAIL;

  // The steps' own failures leave the face to be read as far as its caches go; refused memory fails the completion,
  // and the face is not taken as completed.
  if (UpdateFaceCache(face) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  record = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!record) return E_FAIL;
  if (_Builder->FillFaceData(*record) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  if (alone || _GlobalMode) {
    faceData = record;
    return S_OK;
  }

  for (MekFace* other : MekRIXPolyQueryTools::FacesAround(*record, face)) {
    if (UpdateFaceCache(*other) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
    if (MekFaceWTData* otherData = _Data ? _Data->GetFaceWTData(other) : nullptr)
      if (_Builder->FillFaceData(*otherData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  }
  record = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!record) return E_FAIL;
  for (unsigned i = 1; i <= record->GetNbCrvs(); ++i) {
    MekEdgeCurveWTData* use = record->GetCrvWTData(i);
    MekEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
    if (!edge) continue;
    if (_Builder->ComputeEdgeDelta(*edge) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
    if (!edge->IsWTDataFilled() && _Builder->ComputeEdgeGeometry(*edge) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  }
  _Completed[&face] = record;
  faceData = record;
  return S_OK;
}

MekStatus MekRIXTessellator::GetEdgeWTData(MekEdge& edge, MekEdgeWTData*& edgeData, short* status, int alone) {
  edgeData = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  const auto lookUp = [&]() -> MekEdgeWTData* {
    if (!_Data) return nullptr;
    MekEdgeWTData* found = _Data->GetEdgeWTData(&edge);
    return found ? found : _Data->GetWireEdgeWTData(&edge);
  };
  if (!_BodyPrepared && !lookUp() && _Body) _Builder->PreProcessEdge(edge, *_Data, _Body);

  // The steps' own failures leave the edge to be read as far as its caches go, and the last one is answered; refused
  // memory fails the query at once, before the edge is merged from faces that could not all be read.
  MekStatus result = S_OK;
  MekEdgeWTData* record = nullptr;
  if (alone) {
    record = _MemoryManager->Place<MekEdgeWTData>(_MemoryManager);
    if (!record) return E_FAIL;
    record->SetEdge(&edge);
    record->SetTag(static_cast<unsigned>(edge.GetPersistentTag()));
    record->SetVertices(edge.GetStartVertex(), edge.GetEndVertex());
    result = UpdateWireEdgeCache(edge) == E_OUTOFMEMORY ? E_OUTOFMEMORY : _Builder->FillFaceEdgeData(*record);
  } else {
    record = lookUp();
    if (!record) return E_FAIL;
    if (!_GlobalMode && record->GetFirstCurveWTData()) {
      for (MekFace* face : MekRIXPolyQueryTools::FacesOf(*record)) {
        if (UpdateFaceCache(*face) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
        if (MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(face) : nullptr)
          if (_Builder->FillFaceData(*faceData) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
      }
      record = lookUp();
      if (!record) return E_FAIL;
    }
    MekMathPolyBuffers* local = nullptr;
    record->GetLocalData(local);
    if (!record->GetFirstCurveWTData() || !local) {
      if (UpdateWireEdgeCache(edge) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
      record = lookUp();
      if (!record) return E_FAIL;
      result = _Builder->FillFaceEdgeData(*record);
      if (result == E_OUTOFMEMORY) return result;
    }
    if (record->GetFirstCurveWTData()) result = _Builder->ComputeEdgeDelta(*record);
  }
  if (result != E_OUTOFMEMORY && !record->IsWTDataFilled()) result = _Builder->ComputeEdgeGeometry(*record);
  if (result == E_OUTOFMEMORY) {
    if (alone) MekRIXMemoryManager::Destroy(record);
    return result;
  }
  if (status) *status = 1;
  edgeData = record;
  return result;
}

// --- Faces ---

MekStatus MekRIXTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface,
                                            MekListPtrMekIPolySurfaceVertexLine* lines,
                                            MekListPtrMekIPolySurfaceVertex* vertices, short* orientation, int alone) {
  surface = nullptr;
  if (!_Data || !_Builder || !_Key) return E_FAIL;
  MekFaceWTData* record = nullptr;
  if (const MekStatus completed = ComputeFaceWTData(face, record, alone); completed == E_OUTOFMEMORY) return completed;
  if (!record || record->GetNbCrvs() == 0) return E_FAIL;
  const MekStatus result = MekRIXPolyQueryTools::MakeSurface(face, *record, _Parameter, _CacheFormat, *_Builder, alone,
                                                             surface, lines, vertices);
  if (orientation) {
    int o = 0;
    GetFaceVsMeshOrientation(face, o);
    *orientation = MekRIXPolyQueryTools::OrientationShort(o);
  }
  return result;
}

MekStatus MekRIXTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface,
                                            MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                            MekMapOfVertexToPolySurfaceVertex* vertices, short* orientation,
                                            int alone) {
  return MekRIXPolyQueryTools::SurfaceIntoMaps(*this, face, surface, lines, vertices, orientation, alone,
                                               &GetEdgeFromPolyCurve, &GetVertexFromPolyPoint);
}

MekStatus MekRIXTessellator::GetPolySurface(MekFace& face, MekIPolySurface*& surface, short* orientation, int alone) {
  return GetPolySurface(face, surface, static_cast<MekListPtrMekIPolySurfaceVertexLine*>(nullptr),
                        static_cast<MekListPtrMekIPolySurfaceVertex*>(nullptr), orientation, alone);
}

unsigned MekRIXTessellator::GetPolySurfaceIsoVertexLines(MekFace& face, MekIPolySurface& surface,
                                                         MekIPolySurfaceVertexLine**& lines) {
  lines = nullptr;
  if (!_Data || !_Builder) return 0;
  MekFaceWTData* record = nullptr;
  // The count carries the failure: refused memory as such, any other as E_FAIL.
  if (const MekStatus completed = ComputeFaceWTData(face, record, 1); MekFailed(completed) || !record)
    return static_cast<unsigned>(completed == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_FAIL);
  return MekRIXPolyQueryTools::MakeIsoLines(*record, surface, lines);
}

MekStatus MekRIXTessellator::GetPolyBuffers(MekFace& face, const MekMathPolyBuffers*& buffers, short& orientation,
                                            int alone) {
  buffers = nullptr;
  if (!_Data || !_Builder) return E_FAIL;
  const int local = alone == 1 || _GlobalMode ? 1 : 0;
  MekFaceWTData* record = nullptr;
  if (const MekStatus completed = ComputeFaceWTData(face, record, local); completed == E_OUTOFMEMORY) return completed;
  if (!record) return E_FAIL;
  return _Builder->GetFaceTessellationBuffers(face, *record, buffers, orientation, local);
}

MekStatus MekRIXTessellator::GetFaceVsMeshOrientation(MekFace& face, int& orientation) {
  orientation = 1;
  if (!_Data) return E_FAIL;
  orientation = MekRIXPolyQueryTools::FaceVsMeshOrientation(_Data->GetFaceWTData(&face), face, _Body);
  return S_OK;
}

MekStatus MekRIXTessellator::GetMeshVsTessCacheOrientation(MekFace& face, int& orientation) {
  orientation = 0;
  if (!_Data) return E_FAIL;
  orientation = MekRIXPolyQueryTools::MeshVsCacheOrientation(_Data->GetFaceWTData(&face));
  return S_OK;
}

// Each line repeats, on the caller's surface, the vertex numbers that the face's merged rebuild writes along the use,
// so that a line found in the map walks the same vertices as the line that the face's poly surface came with. A face
// without uses has no line to give. Working data that cannot be completed, or a rebuild that fails, fail the fill:
// the map would otherwise be taken as the face's whole boundary.
MekStatus MekRIXTessellator::FillEdgeToPolyLineMap(MekFace* face, MekIPolySurface* surface,
                                                   MekMapOfEdgeToPolySurfaceVertexLine* map) {
  const MekFaceWTData* known = face && _Data ? _Data->GetFaceWTData(face) : nullptr;
  if (!known || !surface || !map || !_Builder || known->GetNbCrvs() == 0) return S_OK;
  MekFaceWTData* record = nullptr;
  if (const MekStatus completed = ComputeFaceWTData(*face, record, 0); MekFailed(completed) || !record)
    return MekFailed(completed) ? completed : E_FAIL;
  return MekRIXPolyQueryTools::FillLinesFromRebuild(*face, *record, _Parameter, _CacheFormat, *_Builder, *surface,
                                                    *map);
}

// A use's line keeps coordinate offsets into the face's buffers; a mesh vertex is numbered from 1.
MekStatus MekRIXTessellator::FillVertexToPolyPointMap(MekFace* face, MekIPolySurface* surface,
                                                      MekMapOfVertexToPolySurfaceVertex* map) {
  const MekFaceWTData* record = face && _Data ? _Data->GetFaceWTData(face) : nullptr;
  if (!record || !surface || !map || record->GetNbCrvs() == 0) return S_OK;
  return MekRIXPolyQueryTools::FillVertexMap(
      *record, *surface, *map, true, [](const MekEdgeCurveWTData& use, int& first, int& last) {
        const int* indices = nullptr;
        int count = 0;
        if (MekFailed(use.GetLocalVerticeIndices(indices, count)) || !indices || count < 1) return false;
        first = indices[0] / 3 + 1;
        last = indices[count - 1] / 3 + 1;
        return true;
      });
}

// --- Edges ---

MekStatus MekRIXTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, MekListPtrMekIPolyCurveVertex* vertices,
                                          short* status, int alone) {
  curve = nullptr;
  MekEdgeWTData* record = nullptr;
  if (const MekStatus read = GetEdgeWTData(edge, record, status, alone); MekFailed(read) || !record || !_Key) {
    if (alone && record) MekRIXMemoryManager::Destroy(record);
    return read == E_OUTOFMEMORY ? read : E_FAIL;
  }
  MekRIXUVTessPolyLineStorage storage(&edge, record->GetNbIndices(), _Parameter.GenerateVertexWs() != 0,
                                      _Parameter.GenerateVertexTangents() != 0, _CacheFormat == 1);
  // A storage left without its line, for want of memory, would take the points into nothing.
  if (!storage.GetPolyLine() && record->GetNbIndices() > 0) {
    if (alone) MekRIXMemoryManager::Destroy(record);
    return E_OUTOFMEMORY;
  }
  const MekStatus result = _Builder->GetWireEdgeTessellation(edge, *record, storage);
  curve = storage.GetPolyLine().Detach();
  if (vertices && curve) MekRIXPolyQueryTools::AppendCurveEnds(*curve, edge, *vertices);
  if (alone) MekRIXMemoryManager::Destroy(record);
  return result;
}

MekStatus MekRIXTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve,
                                          MekMapOfVertexToPolyCurveVertex* vertices, short* status, int alone) {
  return MekRIXPolyQueryTools::CurveIntoMap(*this, edge, curve, vertices, status, alone, &GetVertexFromPolyPoint);
}

MekEdge* MekRIXTessellator::GetEdgeFromPolyCurve(const MekIPolyCurve& curve) {
  return MekRIXPolyQueryTools::EdgeBehind(curve);
}

MekVertex* MekRIXTessellator::GetVertexFromPolyPoint(const MekIPolyPoint& point) {
  return MekRIXPolyQueryTools::VertexBehind(point);
}

MekStatus MekRIXTessellator::GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, short* status, int alone) {
  if (status) *status = 1;
  return GetPolyCurve(edge, curve, static_cast<MekListPtrMekIPolyCurveVertex*>(nullptr), nullptr, alone);
}

MekStatus MekRIXTessellator::GetEdgePolyBuffers(MekEdge& edge, const MekMathPolyBuffers*& buffers, short& status,
                                                int alone) {
  buffers = nullptr;
  MekEdgeWTData* record = nullptr;
  MekStatus result = GetEdgeWTData(edge, record, &status, alone);
  if (MekSucceeded(result) && record && _Builder) result = _Builder->GetWireEdgeTessellation(edge, *record, buffers);
  if (alone && record) MekRIXMemoryManager::Destroy(record);
  return result;
}

// --- Vertices ---

MekStatus MekRIXTessellator::GetVertexCoordinates(MekVertex& vertex, double*& xyz) {
  xyz = nullptr;
  if (const MekVertexWTData* vertexData = _Data ? _Data->GetVertexWTData(&vertex) : nullptr) {
    if (const double* position = vertexData->GetVertexPosition()) {
      xyz = MekRIXPolyQueryTools::NewCoordinates<double>(position);
      return xyz ? S_OK : E_OUTOFMEMORY;
    }
    short how = 0;
    auto* edge = MekCast<MekEdge>(vertexData->GetBoundedCells(how));
    const MekEdgeWTData* edgeData = edge && (how == 1 || how == 2) ? _Data->GetEdgeWTData(edge) : nullptr;
    MekMathPolyBuffers* local = nullptr;
    if (edgeData) edgeData->GetLocalData(local);
    if (local && local->GetNbVertices() >= 2) {
      const auto at = static_cast<std::size_t>(how == 1 ? 0 : 3 * (local->GetNbVertices() - 1));
      const std::vector<double>& doubles = local->GetVertexDoubleCoordinates();
      const std::vector<float>& floats = local->GetVertexCoordinates();
      double point[3] = {0, 0, 0};
      if (doubles.size() >= at + 3)
        std::copy_n(doubles.begin() + static_cast<std::ptrdiff_t>(at), 3, point);
      else if (floats.size() >= at + 3)
        std::copy_n(floats.begin() + static_cast<std::ptrdiff_t>(at), 3, point);
      else
        return FreeVertexCoordinates(vertex, xyz);
      xyz = MekRIXPolyQueryTools::NewCoordinates<double>(point);
      return xyz ? S_OK : E_OUTOFMEMORY;
    }
  }
  return FreeVertexCoordinates(vertex, xyz);
}

MekStatus MekRIXTessellator::FreeVertexCoordinates(MekVertex& vertex, double*& xyz) const {
  xyz = nullptr;
  if (!_Builder) return S_OK;
  MekMathPoint point;
  const MekStatus result = _Builder->GetFreeVertexTessellation(vertex, point);
  if (MekFailed(result)) return result;
  const double coordinates[3] = {point.GetX(), point.GetY(), point.GetZ()};
  xyz = MekRIXPolyQueryTools::NewCoordinates<double>(coordinates);
  return xyz ? result : E_OUTOFMEMORY;
}

MekStatus MekRIXTessellator::GetVertexCoordinates(MekVertex& vertex, float*& xyz) {
  return MekRIXPolyQueryTools::FloatCoordinates(*this, vertex, xyz);
}

MekStatus MekRIXTessellator::GetPolyPoint(MekVertex& vertex, MekIPolyPoint*& point) {
  point = nullptr;
  if (!_Builder) return E_FAIL;
  return MekRIXPolyQueryTools::MakePolyPoint(
      *this, vertex, _Body, _CacheFormat,
      [&]() -> std::optional<MekMathPoint> {
        MekMathPoint free;
        if (MekFailed(_Builder->GetFreeVertexTessellation(vertex, free))) return std::nullopt;
        return free;
      },
      point);
}
