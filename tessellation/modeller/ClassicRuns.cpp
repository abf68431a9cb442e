// The three mesher runs of the classic modeller-side tessellator. Each makes a classic result store over the working
// data, hands the mesher the cells to mesh, and files what the store wrote as the cells' caches.
//
// The store answers the mesher's local-tessellation question with the working mode plus one:
//   0  local tessellation, one mesher driver kept from one face run to the next and reset after each;
//   1  the same with a driver of its own; a face run turns this mode into 3 for good;
//   2  the results are fetched from the mesher after the run;
//   3  each face is delivered to the store as soon as it is meshed, and nothing is fetched. Body runs use it.
//
// A run answers the store's status when the mesher did its work, E_FAIL when the mesher failed or a modeller error
// cut the run short, and S_FALSE when there was nothing to do. Running out of memory always reaches the caller, and
// leaves no cache made from the incomplete results.

#include <memory>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekScopeExit.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXTessRun.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/modeller/MekTessStoreZor.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"

class MekRIXTessellator::Run_T : public MekRIXTessRun<MekTessStoreZor> {
 public:
  Run_T(MekRIXTessellator& tessellator, const char* name, int globalMode)
      : MekRIXTessRun(*tessellator._Settings, name, tessellator._Settings.get(), tessellator._WorkingMode,
                      tessellator._Data, tessellator._CacheFormat, tessellator._GeomVisu, globalMode),
        _Micron(tessellator._MicronMode != 0) {}

  // A mesher over the given body, or none, that asks for its small sag in micron mode.
  std::unique_ptr<MekTessellate> NewTessellate(MekBody* body = nullptr) const {
    std::unique_ptr<MekTessellate> tessellate = MekRIXTessRun::NewTessellate(body);
    if (_Micron) tessellate->PetiteSag();
    return tessellate;
  }
  bool Micron() const { return _Micron; }

 private:
  bool _Micron;
};

MekStatus MekRIXTessellator::AttachFaceCache(MekFace& face) {
  MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return E_FAIL;
  // A face whose boundary some edge use did not receive would not meet its neighbours. The builder gives every use
  // its curves when it lays the face out, so that a use the run left out shows by its missing line too.
  int missing = 0;
  faceData->Verify(missing);
  MekMathPolyBuffers* buffers = nullptr;
  if (MekFailed(faceData->GetLocalData(buffers)) || !buffers) return E_FAIL;
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i) {
    const MekEdgeCurveWTData* use = faceData->GetCrvWTData(i);
    const MekEdgeWTData* edgeData = use ? use->GetEdgeWTData() : nullptr;
    const MekEdge* edge = edgeData ? edgeData->GetEdge() : nullptr;
    if (!edge || !buffers->GetEdgeVertexLine(edge->GetPersistentTag())) ++missing;
  }
  if (missing > 0) return E_FAIL;
  MekStatus filed = S_OK;
  if (MekTessFaceDataCache* cache = faceData->GetData()) {
    _FaceAccess.SetCell(face);
    filed = _FaceAccess.AddToCache(*_Key, _Settings->GetSoftwareConfiguration(), *cache);
    cache->Release();
  }
  return filed == E_OUTOFMEMORY ? filed : S_OK;
}

MekStatus MekRIXTessellator::Run(MekBody& body, MekListPtrMekCell* cells, int mode, const char* name) {
  if (!_Settings || !_Key) return E_FAIL;
  if (&body != _Body) {
    _Body = &body;
    if (const MekStatus laidOut = ReplaceWTData(&body, 1); laidOut == E_OUTOFMEMORY) return laidOut;
  }
  _WorkingMode = 3;
  Run_T run(*this, name, _GlobalMode);
  const std::unique_ptr<MekTessellate> tessellate = run.NewTessellate(_GlobalMode ? &body : nullptr);
  MekListPtrMekCell cached, toRun, edges;
  if (!_GlobalMode) {
    MekListPtrMekCell all;
    if (!cells)
      for (MekFace* face : body.GetFaces()) all.Append(face);
    for (MekCell* cell : cells ? *cells : all) {
      auto* face = MekCast<MekFace>(cell);
      if (!face) continue;
      bool needsRun = false;
      if (mode == 0) needsRun = !HasFaceCache(*face);
      if (mode == 1) {
        _DeltaAccess.SetCell(*face);
        needsRun = !_DeltaAccess.IsCacheAvailable(*_Key, _Settings->GetSoftwareConfiguration());
      }
      if (!needsRun) {
        cached.Append(face);
        continue;
      }
      // The store writes into the face's record, which must be there and hold nothing of an earlier mesh.
      if (const MekStatus laidOut = LayOut(*face); laidOut == E_OUTOFMEMORY) return laidOut;
      if (MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(face) : nullptr) faceData->Reset();
      tessellate->AddFace(face);
      toRun.Append(face);
      MekListPtrMekCell faceEdges;
      GetAllCells(*face, faceEdges);
      for (MekCell* edge : faceEdges)
        if (!edges.Locate(edge)) {
          edges.Append(edge);
          tessellate->AddEdge(MekCast<MekEdge>(edge));
        }
    }
  }
  MekTessStoreZor& store = run.GetStore();
  bool skipped = false;
  const MekScopeExit dropHalfMade([&] {
    for (MekCell* cell : toRun) DropHalfMade(*MekCast<MekFace>(cell));
  });
  run.Guarded([&] {
    store.AskForCurveDataAsPointsFaceD();
    MekTessDiagnostic diagnostic = tessellate->Run(store);
    if (_GlobalMode && Run_T::Delivered(diagnostic)) {
      diagnostic = Run_T::FirstNonZero({diagnostic, tessellate->GetFaces(store), tessellate->GetVertices(store)});
      store.AskForCurveDataAsPoints();
      diagnostic = Run_T::FirstNonZero({diagnostic, tessellate->GetEdges(store)});
      store.AskForCurveDataAsPointsFaceD();
      diagnostic = Run_T::FirstNonZero({diagnostic, tessellate->GetEdges(store)});
    }
    run.Take(diagnostic);
    // Incomplete results once memory ran out: nothing is filed.
    if (run.Result() == E_OUTOFMEMORY) return;
    for (MekCell* cell : cached)
      if (MekFaceWTData* faceData = _Builder && _Data ? _Data->GetFaceWTData(MekCast<MekFace>(cell)) : nullptr)
        _Builder->FillFaceData(*faceData);
    for (MekCell* cell : toRun) {
      auto* face = MekCast<MekFace>(cell);
      if (_Data && _Data->GetFaceWTData(face)) {
        const MekStatus attached = AttachFaceCache(*face);
        if (attached == E_OUTOFMEMORY) {
          run.SetResult(attached);
          return;
        }
        if (MekFailed(attached)) {
          skipped = true;
          continue;
        }
      }
      if (const MekStatus deltas = AddFaceInsideDeltaCache(*face, 0); MekFailed(deltas)) run.SetResult(deltas);
    }
  });
  if (run.Caught() || MekFailed(run.Result())) return run.Result();
  if (run.Diagnostic() == MekTessDiagnosticNothingDone) return S_FALSE;
  // The mesher gives a shared edge to the first of its faces only, so that the others can be left without their
  // boundary: the caller then goes over the cells one by one.
  if (skipped && run.Result() == S_OK) return S_FALSE;
  return run.Result();
}

MekStatus MekRIXTessellator::Run(MekFace& face, const char* name) {
  if (!_Settings || !_Key) return E_FAIL;
  const MekStatus laidOut = LayOut(face);
  if (laidOut == E_OUTOFMEMORY) return laidOut;
  MekFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return MekFailed(laidOut) ? laidOut : E_FAIL;
  // A face meshed again must not keep the numbers of its earlier mesh.
  faceData->Reset();
  if (_WorkingMode == 1) _WorkingMode = 3;
  Run_T run(*this, name, 0);
  MekListPtrMekCell edges;
  GetAllCells(face, edges);
  std::unique_ptr<MekTessellate> fresh;
  if (_WorkingMode == 0 && !_LocalTessellator)
    _LocalTessellator = run.MekRIXTessRun<MekTessStoreZor>::NewTessellate(nullptr);
  if (_WorkingMode != 0) fresh = run.NewTessellate();
  MekTessellate& tessellate = _WorkingMode == 0 ? *_LocalTessellator : *fresh;
  tessellate.AddFace(&face);
  for (MekCell* edge : edges) tessellate.AddEdge(MekCast<MekEdge>(edge));
  if (_WorkingMode == 0 && run.Micron()) tessellate.PetiteSag();
  MekTessStoreZor& store = run.GetStore();
  // The kept driver forgets this face's input however the run ends, so that no later run meshes it again; what the
  // run wrote goes when the face got no cache.
  const MekScopeExit forget([&] {
    if (_WorkingMode == 0) tessellate.ResetForLocalTessellation();
    DropHalfMade(face);
  });
  run.Guarded([&] {
    store.AskForCurveDataAsPointsFaceD();
    MekTessDiagnostic diagnostic = tessellate.Run(store);
    if (_WorkingMode == 0 && Run_T::Delivered(diagnostic))
      diagnostic = Run_T::FirstNonZero({diagnostic, tessellate.GetFaces(store), tessellate.GetEdges(store)});
    else if (_WorkingMode == 2 && Run_T::Delivered(diagnostic))
      diagnostic = Run_T::FirstNonZero(
          {diagnostic, tessellate.GetFaces(store), tessellate.GetVertices(store), tessellate.GetEdges(store)});
    run.Take(diagnostic);
  });
  // After a modeller error, or once memory ran out, the store's results are incomplete: nothing is filed.
  if (run.Caught() || run.Result() == E_OUTOFMEMORY) return run.Result();
  const MekStatus attached = AttachFaceCache(face);
  return MekFailed(attached) ? attached : run.Result();
}

MekStatus MekRIXTessellator::Run(MekEdge& edge, const char* name) {
  if (!_Settings || !_Key) return E_FAIL;
  if (const MekStatus laidOut = LayOut(edge); laidOut == E_OUTOFMEMORY) return laidOut;
  Run_T run(*this, name, 0);
  const std::unique_ptr<MekTessellate> tessellate = run.NewTessellate();
  tessellate->AddEdge(&edge);
  MekTessStoreZor& store = run.GetStore();
  // An edge left without its cache starts afresh next time.
  const MekScopeExit dropHalfMade([&] {
    if (!HasEdgeCache(edge)) ForgetEdge(edge);
  });
  run.Guarded([&] {
    store.AskForCurveDataAsPoints();
    MekTessDiagnostic diagnostic = tessellate->Run(store);
    if (Run_T::Delivered(diagnostic)) diagnostic = Run_T::FirstNonZero({diagnostic, tessellate->GetEdges(store)});
    run.Take(diagnostic);
  });
  if (!_Data || run.Result() == E_OUTOFMEMORY) return run.Result();
  MekEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge);
  if (!edgeData) edgeData = _Data->GetWireEdgeWTData(&edge);
  if (edgeData && !HasEdgeCache(edge))
    if (MekTessEdgeDataCache* cache = edgeData->GetData()) {
      _EdgeAccess.AddToCache(*_Key, _Settings->GetSoftwareConfiguration(), *cache);
      cache->Release();
    }
  return run.Result();
}
