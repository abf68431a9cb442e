#include "tessellation/modeller/MekRIXTessellator.h"

#include <new>
#include <vector>

#include "platform/attribute/MekRIXAttrInstance.h"
#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/system/MekReports.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXBodyWalk.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXUVCacheTransfoUtils.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"

namespace {

// The tolerance the key is interned with: the model resolution of the factory's tolerance, else a default length.
double KeyResolution(const MekGeoFactory* factory) {
  if (!factory) return 0.001;
  const MekTolerance& tolerance = factory->GetTolerance();
  if (tolerance.GetErrorCount() > 0) MekToleranceError();
  return tolerance.GetResolution();
}

}  // namespace

MekRIXTessellator::MekRIXTessellator(const MekTessellateParam& parameter, MekGeoFactory* factory)
    : _Parameter(parameter) {
  _Container = MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  if (!_Container) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekTessellateParamCacheContainer)));
  // Settings that the request cannot give throw, and so does memory refused for the arena, the settings or the
  // builder: a tessellator without them would answer every query with a plain failure. The container and the arena
  // taken so far go first, since no destructor runs for a tessellator that is not made.
  try {
    _MemoryManager = MekRIXMemoryManager::Create("MekRIXTessellator");
    if (!_MemoryManager) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekRIXMemoryManager)));
    const double resolution = KeyResolution(factory);
    _Settings.reset(new (std::nothrow) MekRIXZorSettings(parameter, factory));
    if (!_Settings) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekRIXZorSettings)));
    MekTessellateParamCache key;
    _Parameter.GetTessellateParamCache(key);
    _Key = _Container->AddTessellateParamCache(key, resolution);
    if (_Key) {
      _Builder = _MemoryManager->Place<MekTessBuilder>(_MemoryManager, _Parameter, _Key);
      if (!_Builder) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekTessBuilder)));
      _Builder->SetCacheFormat(1);
    }
  } catch (...) {
    _Settings.reset();
    if (_MemoryManager) _MemoryManager->Release();
    _MemoryManager = nullptr;
    _Container->Release();
    throw;
  }
}

MekRIXTessellator::~MekRIXTessellator() {
  _Settings.reset();
  _LocalTessellator.reset();
  MekRIXMemoryManager::Destroy(_Builder);
  _Builder = nullptr;
  MekRIXMemoryManager::Destroy(_Data);
  _Data = nullptr;
  _WorkingMode = 0;
  _CacheFormat = 1;
  _GlobalMode = 0;
  _Body = nullptr;
  _BodyPrepared = 0;
  _Store = nullptr;
  _Completed.clear();
  _MemoryManager->Release();
  _Container->Release();
  _Key = nullptr;
}

// --- Working data ---

MekStatus MekRIXTessellator::ReplaceWTData(MekBody* body, int prepare) {
  // The old records are destroyed; their memory stays with the arena until it goes.
  _Completed.clear();
  MekRIXMemoryManager::Destroy(_Data);
  _Data = nullptr;
  _BodyPrepared = 0;
  if (!body || !_Builder) return S_OK;
  _Data = _MemoryManager->Place<MekWTData>(_MemoryManager);
  if (!_Data) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekWTData)));
  if (!prepare) return S_OK;
  // A body whose layout was cut short by refused memory would leave records half made that later runs take as
  // whole: the data start empty instead, unprepared, and each run lays out the cells it needs.
  if (const MekStatus status = _Builder->PreProcessBody(*body, *_Data); status == E_OUTOFMEMORY) {
    MekRIXMemoryManager::Destroy(_Data);
    _Data = _MemoryManager->Place<MekWTData>(_MemoryManager);
    if (!_Data) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekWTData)));
    return status;
  }
  _BodyPrepared = 1;
  return S_OK;
}

// --- Setters ---

void MekRIXTessellator::SetBody(MekBody* body, int prepare) {
  if (body == _Body) return;
  _Body = body;
  if (body && _Builder) ReplaceWTData(body, prepare);
}

void MekRIXTessellator::SetWorkingMode(int mode) {
  if (mode >= 0 && mode <= 3) _WorkingMode = mode;
}

void MekRIXTessellator::SetCacheFormat(int format) {
  if (format == 0 || format == 1) _CacheFormat = format;
  if (_Builder) _Builder->SetCacheFormat(_CacheFormat);
}

void MekRIXTessellator::SetGeomVisu(int geomVisu) {
  if (geomVisu == 0 || geomVisu == 1) {
    _GeomVisu = geomVisu;
    _DeltaAccess.SetGeomVisu(geomVisu);
    _FaceAccess.SetGeomVisu(geomVisu);
    _EdgeAccess.SetGeomVisu(geomVisu);
  }
  if (_Builder) _Builder->SetGeomVisu(geomVisu);
}

void MekRIXTessellator::SetGlobalMode(int mode) {
  if (mode == 0 || mode == 1) _GlobalMode = mode;
  if (_Builder) _Builder->SetGlobalMode(_GlobalMode);
}

void MekRIXTessellator::SetMicronTessellation(int mode) {
  if (mode == 0 || mode == 1) _MicronMode = mode;
}

// --- Cells and their caches ---

bool MekRIXTessellator::HasFaceCache(MekFace& face) {
  _FaceAccess.SetCell(face);
  return _FaceAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration()) != 0;
}

bool MekRIXTessellator::HasEdgeCache(MekEdge& edge) {
  _EdgeAccess.SetCell(edge);
  return _EdgeAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration()) != 0;
}

// A record that a layout refused memory left half made has no mark, and is laid out again.
MekStatus MekRIXTessellator::LayOut(MekFace& face) {
  if (const MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr; faceData && faceData->IsLaidOut())
    return S_OK;
  if (!_Builder) return E_FAIL;
  if (!_Data) {
    _Data = _MemoryManager->Place<MekWTData>(_MemoryManager);
    if (!_Data) return E_OUTOFMEMORY;
  }
  return _Builder->PreProcessFace(face, *_Data, 1, _Body);
}

// An edge that bounds faces comes with them, never as a wire edge; one that bounds none as a wire edge.
MekStatus MekRIXTessellator::LayOut(MekEdge& edge) {
  // A wire edge whose layout was refused memory may lack the records of its vertices.
  const auto bound = [this](MekVertex* vertex) { return !vertex || _Data->GetVertexWTData(vertex); };
  if (_Data && (_Data->GetEdgeWTData(&edge) ||
                (_Data->GetWireEdgeWTData(&edge) && bound(edge.GetStartVertex()) && bound(edge.GetEndVertex()))))
    return S_OK;
  if (!_Builder) return E_FAIL;
  if (!_Data) {
    _Data = _MemoryManager->Place<MekWTData>(_MemoryManager);
    if (!_Data) return E_OUTOFMEMORY;
  }
  return _Builder->PreProcessEdge(edge, *_Data, _Body);
}

void MekRIXTessellator::GetAllCells(MekFace& face, MekListPtrMekCell& cells) const {
  if (MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr) {
    for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i)
      if (MekEdgeCurveWTData* use = faceData->GetCrvWTData(i))
        if (MekEdgeWTData* edgeData = use->GetEdgeWTData(); edgeData && edgeData->GetEdge())
          cells.Append(edgeData->GetEdge());
    return;
  }
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (cell->GetDimension() == 1) cells.Append(cell);
}

// A face whose cache went, or is made again, is read or meshed from scratch: its record goes back to unfilled, the
// merges of its edges are undone, and the faces along them count their splits again from the merges that stand.
void MekRIXTessellator::ForgetFace(MekFace& face, bool edgeCachesGone) {
  MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return;
  faceData->Reset();
  _Completed.erase(&face);
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    MekEdgeCurveWTData* use = faceData->GetCrvWTData(i);
    MekEdgeWTData* edgeData = use ? use->GetEdgeWTData() : nullptr;
    if (!edgeData) continue;
    edgeData->Reset(edgeCachesGone);
    for (MekEdgeCurveWTData* other = edgeData->GetFirstCurveWTData(); other; other = other->GetNext())
      if (MekFaceWTData* around = other->GetFaceWTData()) {
        around->SetNbSplits(around->DeriveNbSplits());
        if (around->GetFace()) _Completed.erase(around->GetFace());
      }
  }
}

void MekRIXTessellator::DropHalfMade(MekFace& face) {
  MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData || HasFaceCache(face)) return;
  faceData->Reset();
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    MekEdgeCurveWTData* use = faceData->GetCrvWTData(i);
    MekEdgeWTData* edgeData = use ? use->GetEdgeWTData() : nullptr;
    if (edgeData && edgeData->GetEdge() && !HasEdgeCache(*edgeData->GetEdge())) ForgetEdge(*edgeData->GetEdge());
  }
}

void MekRIXTessellator::ForgetEdge(MekEdge& edge) {
  if (!_Data) return;
  if (MekEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge)) {
    edgeData->Reset(true);
    for (MekEdgeCurveWTData* use = edgeData->GetFirstCurveWTData(); use; use = use->GetNext())
      if (MekFaceWTData* around = use->GetFaceWTData()) {
        around->SetNbSplits(around->DeriveNbSplits());
        if (around->GetFace()) _Completed.erase(around->GetFace());
      }
  }
  if (MekEdgeWTData* wire = _Data->GetWireEdgeWTData(&edge)) wire->Reset(true);
}

void MekRIXTessellator::SetFactory(MekBody& body) {
  if (_Container)
    _Container->SetCurrentFactory(body.GetContainer(1, MekRIXUVCacheSwitches::UseActiveImplicitEvent ? 7 : 8));
}

// --- Updates ---

MekStatus MekRIXTessellator::UpdateCache(MekBody& body, MekListPtrMekCell* cells, int /*mode*/) {
  SetFactory(body);
  SetBody(&body, 1);
  if (Run(body, cells, 0, "Tessellation") == S_OK) return S_OK;
  const auto onFace = [this](MekFace& face) { return UpdateFaceCache(face); };
  const auto onWireEdge = [this](MekEdge& edge) { return UpdateWireEdgeCache(edge); };
  MekStatus result = S_OK;
  for (MekDomain* domain : body.GetDomains())
    if (const MekStatus updated = MekRIXBodyWalk::Update(*domain, onFace, onWireEdge); MekFailed(updated))
      result = updated;
  return result;
}

MekStatus MekRIXTessellator::UpdateCache(MekDomain& domain) {
  return MekRIXBodyWalk::Update(
      domain, [this](MekFace& face) { return UpdateFaceCache(face); },
      [this](MekEdge& edge) { return UpdateWireEdgeCache(edge); });
}

MekStatus MekRIXTessellator::UpdateCache(MekVolume& volume) {
  return MekRIXBodyWalk::Update(
      volume, [this](MekFace& face) { return UpdateFaceCache(face); },
      [this](MekEdge& edge) { return UpdateWireEdgeCache(edge); });
}

MekStatus MekRIXTessellator::UpdateFaceCache(MekFace& face) { return UpdateFaceCache(face, 0); }

MekStatus MekRIXTessellator::UpdateFaceCache(MekFace& face, int force) {
  if (!_Settings || !_Key) return E_FAIL;
  MekStatus result = HasFaceCache(face) ? S_OK : S_FALSE;
  if (result == S_OK && _Parameter.GenerateVertexUVs() && !force && LacksVertexUVs(face)) {
    result = S_FALSE;
    // The mesh made again must not meet the numbers of the one it replaces.
    ForgetFace(face, false);
  }
  if (result == S_FALSE && !TransferFromReference(face)) {
    // In global mode the held body is meshed whole; a face it does not hold would not be among its faces, and is
    // meshed alone.
    result = _GlobalMode && _Body && _Body->Contains(face) ? Run(*_Body, nullptr, 0, "Tessellation")
                                                           : Run(face, "Tessellation");
    if (result == E_OUTOFMEMORY) return result;
  }
  const MekStatus deltas = AddFaceInsideDeltaCache(face, force);
  return MekFailed(deltas) ? deltas : result;
}

// A cache that can be read and has no vertex UVs in either precision.
bool MekRIXTessellator::LacksVertexUVs(MekFace& face) {
  const MekTessDataCache* read = nullptr;
  _FaceAccess.SetCell(face);
  if (MekFailed(_FaceAccess.GetDataCache(*_Key, _Settings->GetSoftwareConfiguration(), read)) || !read) return false;
  const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(read);
  const auto* cache = dynamic_cast<const MekTessFaceDataCache*>(read);
  const MekMathPolyBuffers* buffers = cache ? cache->_PolyBuffers.Get() : nullptr;
  return !buffers || (buffers->GetVertexUVs().empty() && buffers->GetVertexFloatUVs().empty());
}

bool MekRIXTessellator::TransferFromReference(MekFace& face) {
  if (!MekRIXModellerSwitches::TopPatternAttrInstance) return false;
  const MekRIXInstanceLink* link = MekRIXAttrInstance::GetInstanceLink(face);
  if (!link || !link->_Instance || !MekCast<MekFace>(link->_Reference)) return false;
  MekListPtrMekCell cells;
  GetAllCells(face, cells);
  const std::vector<MekCell*> edges(cells.begin(), cells.end());
  // A copy whose transfer made no face cache is meshed as any face is.
  return MekRIXUVCacheTransfoUtils::TransferInstanceFace(
             face, *link, *_Key, _Settings->GetSoftwareConfiguration(), edges, _EdgeAccess, _FaceAccess,
             [this](MekFace& reference) { static_cast<void>(Run(reference, "Tessellation")); }) == S_OK;
}

MekStatus MekRIXTessellator::UpdateWireEdgeCache(MekEdge& edge) {
  if (!_Settings || !_Key) return E_FAIL;
  if (HasEdgeCache(edge)) return S_OK;
  const MekStatus run = Run(edge, "Tessellation");
  if (MekFailed(run)) return run;
  // A run that made no cache has not done its work.
  return HasEdgeCache(edge) ? S_FALSE : E_FAIL;
}

// --- Walks over a body ---

MekStatus MekRIXTessellator::ProcessBody(MekBody& body, Command_T command, MekListPtrMekCell* cells) {
  return MekRIXBodyWalk::Body(
      body, cells, [&](MekFace& face) { return ProcessFace(face, command); },
      [&](MekEdge& edge) { return ProcessWireEdge(edge, command); });
}

MekStatus MekRIXTessellator::ProcessDomain(MekDomain& domain, Command_T command, MekListPtrMekCell* cells) {
  return MekRIXBodyWalk::Domain(
      domain, cells, [&](MekFace& face) { return ProcessFace(face, command); },
      [&](MekEdge& edge) { return ProcessWireEdge(edge, command); });
}

MekStatus MekRIXTessellator::ProcessVolume(MekVolume& volume, Command_T command, MekListPtrMekCell* cells) {
  return MekRIXBodyWalk::Volume(
      volume, cells, [&](MekFace& face) { return ProcessFace(face, command); },
      [&](MekEdge& edge) { return ProcessWireEdge(edge, command); });
}

MekStatus MekRIXTessellator::ProcessFace(MekFace& face, Command_T command) {
  switch (command) {
    case kUpdate: return UpdateFaceCache(face);
    case kSetPersistent: return SetFaceCachePersistent(face);
    case kCheck: return CheckFaceCache(face);
    case kClear: return ClearFaceCache(face);
    case kCheckAndCreateDelta: return UpdateFaceInsideDeltaCache(face, 1);
    case kUpdateDelta: return UpdateFaceInsideDeltaCache(face, 0);
    case kUpdateDeltaAlways: return UpdateFaceInsideDeltaCache(face, 2);
    case kSetDeltaPersistent: return SetFaceDeltaCachePersistent(face);
    case kCheckDelta: return CheckFaceDeltaCache(face);
    case kClearDelta: return ClearFaceDeltaCache(face);
  }
  return E_FAIL;
}

MekStatus MekRIXTessellator::ProcessWireEdge(MekEdge& edge, Command_T command) {
  switch (command) {
    case kUpdate: return UpdateWireEdgeCache(edge);
    case kSetPersistent: return SetWireEdgeCachePersistent(edge);
    case kCheck: return CheckWireEdgeCache(edge);
    case kClear: return ClearEdgeCache(edge);
    case kCheckAndCreateDelta:
    case kUpdateDelta:
    case kUpdateDeltaAlways:
    case kSetDeltaPersistent:
    case kCheckDelta:
    case kClearDelta: return S_FALSE;
  }
  return E_FAIL;
}

MekStatus MekRIXTessellator::UpdateDeltaCache(MekBody& body, MekListPtrMekCell* cells) {
  SetFactory(body);
  return ProcessBody(body, kUpdateDelta, cells);
}

MekStatus MekRIXTessellator::CheckAndCreateDeltaCache(MekBody& body, MekListPtrMekCell* cells) {
  SetFactory(body);
  return ProcessBody(body, kCheckAndCreateDelta, cells);
}

MekStatus MekRIXTessellator::SetCachePersistent(MekBody& body) { return ProcessBody(body, kSetPersistent, nullptr); }
MekStatus MekRIXTessellator::SetDeltaCachePersistent(MekBody& body, MekListPtrMekCell* cells) {
  return ProcessBody(body, kSetDeltaPersistent, cells);
}
MekStatus MekRIXTessellator::CheckCache(MekBody& body) { return ProcessBody(body, kCheck, nullptr); }
MekStatus MekRIXTessellator::CheckDeltaCache(MekBody& body, MekListPtrMekCell* cells) {
  return ProcessBody(body, kCheckDelta, cells);
}
MekStatus MekRIXTessellator::ClearBodyCache(MekBody& body) { return ProcessBody(body, kClear, nullptr); }
