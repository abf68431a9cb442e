#include "tessellation/modeller/MekRIXTessellator.h"

#include <new>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekError.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/system/MekReports.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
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
  _MemoryManager = MekRIXMemoryManager::Create("MekRIXTessellator");
  if (!_MemoryManager) {
    _Container->Release();
    MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekRIXMemoryManager)));
  }
  const double resolution = KeyResolution(factory);
  _Settings.reset(new (std::nothrow) MekRIXZorSettings(parameter, factory));
  MekTessellateParamCache key;
  _Parameter.GetTessellateParamCache(key);
  _Key = _Container->AddTessellateParamCache(key, resolution);
  if (_Key) {
    _Builder = _MemoryManager->Place<MekTessBuilder>(_MemoryManager, _Parameter, _Key);
    if (_Builder) _Builder->SetCacheFormat(1);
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

void MekRIXTessellator::ReplaceWTData(MekBody* body, int prepare) {
  // The old records are destroyed; their memory stays with the arena until it goes.
  _Completed.clear();
  MekRIXMemoryManager::Destroy(_Data);
  _Data = nullptr;
  _BodyPrepared = 0;
  if (!body || !_Builder) return;
  _Data = _MemoryManager->Place<MekWTData>(_MemoryManager);
  if (!_Data) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekWTData)));
  if (prepare) {
    _Builder->PreProcessBody(*body, *_Data);
    _BodyPrepared = 1;
  }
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

// --- Not built yet ---

MekStatus MekRIXTessellator::UpdateCache(MekBody& /*body*/, MekListPtrMekCell* /*cells*/, int /*mode*/) {
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::UpdateDeltaCache(MekBody& /*body*/, MekListPtrMekCell* /*cells*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::CheckAndCreateDeltaCache(MekBody& /*body*/, MekListPtrMekCell* /*cells*/) {
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::SetCachePersistent(MekBody& /*body*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::SetDeltaCachePersistent(MekBody& /*body*/, MekListPtrMekCell* /*cells*/) {
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::CheckCache(MekBody& /*body*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::CheckDeltaCache(MekBody& /*body*/, MekListPtrMekCell* /*cells*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::ClearBodyCache(MekBody& /*body*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::UpdateFaceCache(MekFace& face) { return UpdateFaceCache(face, 0); }
MekStatus MekRIXTessellator::UpdateFaceCache(MekFace& /*face*/, int /*force*/) { return E_NOTIMPL; }
MekStatus MekRIXTessellator::UpdateWireEdgeCache(MekEdge& /*edge*/) { return E_NOTIMPL; }
void MekRIXTessellator::GetAllCells(MekFace& /*face*/, MekListPtrMekCell& /*cells*/) const {}
