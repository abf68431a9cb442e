// The three mesher runs of the UV modeller-side tessellator. Each makes a result store over the working data, hands
// the mesher the cells to mesh, and files what the store wrote as the cells' caches.
//
// What the result store answers the mesher's local-tessellation question with is the working mode plus one:
//   0  local tessellation, the mesher keeping its run container from one run to the next (a persistent facade);
//   1  local tessellation, ordinary computation (a face run turns this mode into 3 for good);
//   2  the same, the results being fetched after the run;
//   3  local computation: each face is meshed and delivered to the store at once. Body runs always use it.
//
// A run answers the store's status when the mesher did its work, E_FAIL when the mesher failed or a modeller error
// cut the run short, and S_FALSE when there was nothing to do. Running out of memory always reaches the caller.

#include <memory>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekScopeExit.h"
#include "platform/system/MekXHContext.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXTessRun.h"
#include "tessellation/modeller/MekRIXUVTessStoreZor.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

// What the three runs share: the mesher's settings for the run, the store, and the result as it forms.
class MekRIXZorTessellator::Run_T : public MekRIXTessRun<MekRIXUVTessStoreZor> {
 public:
  Run_T(MekRIXZorTessellator& tessellator, const char* name)
      : MekRIXTessRun(*tessellator._Settings, name, tessellator._Settings.get(), tessellator._WorkingMode,
                      tessellator._Data.get(), tessellator._CacheFormat, tessellator._GeomVisu) {}

  MekRIXUVTessStoreZor& Store() { return GetStore(); }
};

namespace {

using UVRun = MekRIXTessRun<MekRIXUVTessStoreZor>;

bool Delivered(MekTessDiagnostic diagnostic) { return UVRun::Delivered(diagnostic); }
MekTessDiagnostic FirstNonZero(std::initializer_list<MekTessDiagnostic> diagnostics) {
  return UVRun::FirstNonZero(diagnostics);
}

}  // namespace

MekStatus MekRIXZorTessellator::AttachFaceCache(MekFace& face) {
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) {
    MekSysCheckFailure("ExpressionCheck:tessFace!=0");
    return E_FAIL;
  }
  // A face whose boundary some edge use did not receive would not meet its neighbours. The builder gives every use
  // its curves when it lays the face out, so that a use the run left out shows by its points too.
  int missing = 0;
  faceData->Verify(missing);
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) missing += faceData->GetCrvWTData(i)->GetNbMeshVertices() == 0;
  if (missing > 0) return E_FAIL;
  if (faceData->FinishTessellation() == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  MekStatus filed = S_OK;
  if (MekTessFaceDataCache* cache = faceData->GetData()) {
    _FaceAccess.SetCell(face);
    filed = _FaceAccess.AddToCache(Key(), _Settings->GetSoftwareConfiguration(), *cache);
    cache->Release();
  }
  return filed == E_OUTOFMEMORY ? filed : S_OK;
}

MekStatus MekRIXZorTessellator::Run(MekBody& body, const char* name) {
  if (!_Settings || !_Settings->GetGeoFactory()) return E_FAIL;
  if (&body != _Body) {
    _Body = &body;
    if (const MekStatus laidOut = ReplaceWTData(&body); laidOut == E_OUTOFMEMORY) return laidOut;
  }
  _WorkingMode = 3;
  Run_T run(*this, name);
  const std::unique_ptr<MekTessellate> tessellate = run.NewTessellate();
  MekListPtrMekCell cached, toRun, edges;
  for (MekFace* face : body.GetFaces()) {
    if (HasFaceCache(*face)) {
      cached.Append(face);
      continue;
    }
    tessellate->AddFace(face);
    toRun.Append(face);
    if (MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(face) : nullptr) faceData->Reset();
    MekListPtrMekCell faceEdges;
    GetAllCells(*face, faceEdges);
    for (MekCell* edge : faceEdges)
      if (!edges.Locate(edge)) {
        edges.Append(edge);
        tessellate->AddEdge(MekCast<MekEdge>(edge));
      }
  }
  run.Guarded([&] {
    run.Store().AskForCurveDataAsPointsFaceD();
    run.Take(tessellate->Run(run.Store()));
    if (!_Builder || !_Data) return;
    for (MekCell* face : cached)
      if (MekRIXUVFaceWTData* faceData = _Data->GetFaceWTData(MekCast<MekFace>(face)))
        _Builder->FillFaceData(*faceData);
  });
  bool skipped = false;
  if (!run.Caught() && run.Result() != E_OUTOFMEMORY)
    for (MekCell* cell : toRun) {
      auto* face = MekCast<MekFace>(cell);
      if (!_Data || !_Data->GetFaceWTData(face) || MekFailed(AttachFaceCache(*face))) {
        skipped = true;
        continue;
      }
      if (const MekStatus deltas = AddFaceInsideDeltaCache(*face, 0); MekFailed(deltas)) run.SetResult(deltas);
    }
  if (run.Diagnostic() == MekTessDiagnosticNothingDone) return S_FALSE;
  // The mesher gives a shared edge to the first of its faces only, so that the others can be left without their
  // boundary: the caller then goes over the cells one by one.
  if (skipped && run.Result() == S_OK) return S_FALSE;
  return run.Result();
}

MekStatus MekRIXZorTessellator::Run(MekFace& face, const char* name) {
  if (!_Settings || !_Settings->GetGeoFactory()) return E_FAIL;
  const MekStatus laidOut = LayOut(face);
  if (laidOut == E_OUTOFMEMORY) return laidOut;
  if (!_Data || !_Data->GetFaceWTData(&face)) return MekFailed(laidOut) ? laidOut : E_FAIL;
  // A face meshed again must not keep the points of its earlier mesh.
  _Data->GetFaceWTData(&face)->Reset();
  if (_WorkingMode == 1) _WorkingMode = 3;
  Run_T run(*this, name);
  MekListPtrMekCell edges;
  GetAllCells(face, edges);
  std::unique_ptr<MekTessellate> fresh;
  if (_WorkingMode == 0 && !_LocalTessellator) _LocalTessellator = run.NewTessellate();
  if (_WorkingMode != 0) fresh = run.NewTessellate();
  MekTessellate& tessellate = _WorkingMode == 0 ? *_LocalTessellator : *fresh;
  tessellate.AddFace(&face);
  for (MekCell* edge : edges) tessellate.AddEdge(MekCast<MekEdge>(edge));
  MekRIXUVTessStoreZor& store = run.Store();
  // The persistent facade forgets this face's input however the run ends, so that no later run meshes it again.
  const MekScopeExit forget([&] {
    if (_WorkingMode == 0) tessellate.ResetForLocalTessellation();
  });
  run.Guarded([&] {
    store.AskForCurveDataAsPointsFaceD();
    MekTessDiagnostic diagnostic = tessellate.Run(store);
    if (_WorkingMode == 0) {
      if (Delivered(diagnostic))
        diagnostic = FirstNonZero({diagnostic, tessellate.GetFaces(store), tessellate.GetEdges(store)});
    } else if (_WorkingMode != 3 && Delivered(diagnostic)) {
      diagnostic = FirstNonZero(
          {diagnostic, tessellate.GetFaces(store), tessellate.GetVertices(store), tessellate.GetEdges(store)});
    }
    run.Take(diagnostic);
  });
  // After a modeller error, or once memory ran out, the store's results are incomplete: nothing is filed.
  if (run.Caught() || run.Result() == E_OUTOFMEMORY) return run.Result();
  const MekStatus attached = AttachFaceCache(face);
  return MekFailed(attached) ? attached : run.Result();
}

MekStatus MekRIXZorTessellator::Run(MekEdge& edge, const char* name) {
  if (!_Settings || !_Settings->GetGeoFactory()) return E_FAIL;
  if (const MekStatus laidOut = LayOut(edge); laidOut == E_OUTOFMEMORY) return laidOut;
  Run_T run(*this, name);
  const std::unique_ptr<MekTessellate> tessellate = run.NewTessellate();
  tessellate->AddEdge(&edge);
  MekRIXUVTessStoreZor& store = run.Store();
  run.Guarded([&] {
    store.AskForCurveDataAsPoints();
    MekTessDiagnostic diagnostic = tessellate->Run(store);
    if (Delivered(diagnostic)) diagnostic = FirstNonZero({diagnostic, tessellate->GetEdges(store)});
    run.Take(diagnostic);
  });
  if (run.Caught() || !_Data) return run.Result();
  // An edge of faces keeps its polyline in the working data; a wire edge got its cache from the store.
  if (MekRIXUVEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge); edgeData && !HasEdgeCache(edge))
    if (MekTessEdgeDataCache* cache = edgeData->GetData()) {
      _EdgeAccess.AddToCache(Key(), _Settings->GetSoftwareConfiguration(), *cache);
      cache->Release();
    }
  return run.Result();
}
