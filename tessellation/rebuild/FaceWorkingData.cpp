// The structure of a face's working data: its edge uses and loops, the vertices lying in it, and the delta status
// that the builders ask for once the edges are merged.

#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVLoopWTData.h"
#include "tessellation/rebuild/MekRIXUVVertexWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

// Holds a face's edge uses and loops, and answers the builders' queries about them. Uses and loops
// are each added up to a capacity set beforehand, and are then read back by index counted from 1.
// Setting up the loops walks the face's boundaries and also records, in the shared container,
// vertices that form a loop alone. The delta status is gathered from the edges of the uses, so it
// stays unknown until they all have theirs.
MekRIXUVFaceWTData::~MekRIXUVFaceWTData() = default;

void MekRIXUVFaceWTData::SetDeltaCache(MekTessFaceInsideDeltaCache* cache) {
  _DeltaCache = MekRef<MekTessFaceInsideDeltaCache>(cache);
}

// Adds a reference for the caller, who has to release it; null when no cache is stored.
MekTessFaceDataCache* MekRIXUVFaceWTData::GetData() const {
  if (_DataCache) _DataCache->AddRef();
  return _DataCache.Get();
}

// Destroys the uses held before, so pointers obtained from GetCrvWTData die here.
MekStatus MekRIXUVFaceWTData::InitCurvesWTData(unsigned n) {
  _Uses.clear();
  _Uses.reserve(n);
  _UseCapacity = n;
  return S_OK;
}

// Takes ownership even when it refuses: after InitCurvesWTData(2), a third use is deleted on
// return and the caller's pointer dangles.
void MekRIXUVFaceWTData::AddCurveWTData(MekRIXUVEdgeCurveWTData* use) {
  std::unique_ptr<MekRIXUVEdgeCurveWTData> owned(use);
  if (use && _Uses.size() < _UseCapacity) _Uses.push_back(std::move(owned));
}

void MekRIXUVFaceWTData::AddLoopWTData(MekRIXUVLoopWTData* loop, short orientation) {
  std::unique_ptr<MekRIXUVLoopWTData> owned(loop);
  if (!loop || _Loops.size() >= _LoopCapacity) return;
  _Loops.push_back(std::move(owned));
  _LoopOrientations.push_back(orientation);
}

MekRIXUVEdgeCurveWTData* MekRIXUVFaceWTData::GetCrvWTData(unsigned i) const {
  return i >= 1 && i <= _Uses.size() ? _Uses[i - 1].get() : nullptr;
}

// Orientation is 0 whenever null is returned.
MekRIXUVLoopWTData* MekRIXUVFaceWTData::GetLoopWTData(unsigned i, short& orientation) const {
  orientation = 0;
  if (i < 1 || i > _Loops.size()) return nullptr;
  orientation = _LoopOrientations[i - 1];
  return _Loops[i - 1].get();
}

// Without a container the call succeeds and leaves the loops untouched.
MekStatus MekRIXUVFaceWTData::InitLoopsWTData(MekRIXUVWTData* container) {
  if (!container) return S_OK;
  if (!_Face) return E_FAIL;
  _Loops.clear();
  _LoopOrientations.clear();
  _LoopCapacity = static_cast<unsigned>(_Face->GetNbDomains());
  _Loops.reserve(_LoopCapacity);
  int vertexLoops = 0;
  for (const auto [domain, location] : _Face->GetBoundaries()) {
    if (!domain) return E_FAIL;
    auto loop = std::make_unique<MekRIXUVLoopWTData>(static_cast<unsigned>(domain->GetPersistentTag()));
    if (const MekStatus status = loop->Init(domain, container); MekFailed(status)) return status;
    AddLoopWTData(loop.release(), static_cast<short>(location));
    if (domain->GetNbCells() != 1) continue;
    auto* vertex = MekCast<MekVertex>(domain->GetCells()[0]._Cell);
    if (!vertex) continue;
    ++vertexLoops;
    if (container->GetVertexWTData(vertex)) continue;
    MekRIXUVVertexWTData* data = nullptr;
    container->AddVertexWTData(*vertex, data);
    data->SetVertex(vertex);
    data->AddBoundedCells(_Face, 0);
  }
  // Without this map, AddVertexInFace silently drops what it is given.
  if (vertexLoops > 0) _VertexInFace = std::make_unique<MekMapOfPtrToInt>();
  return S_OK;
}

void MekRIXUVFaceWTData::AddVertexInFace(MekVertex* vertex, int value) {
  if (_VertexInFace && vertex) _VertexInFace->Put(vertex, value);
}

MekStatus MekRIXUVFaceWTData::GetDeltaStatus(int& status, MekListPtrMekCell* cells) {
  if (_DeltaStatus == -1) {
    for (const auto& use : _Uses) {
      MekRIXUVEdgeWTData* edge = use->GetEdgeWTData();
      if (!edge) continue;
      int edgeStatus = -1;
      edge->GetDeltaStatus(edgeStatus, &_DeltaCells);
      // One undecided edge leaves the face undecided: the call still returns S_OK, and since
      // _DeltaStatus stays -1, the next call asks the edges again.
      if (edgeStatus == -1) {
        status = -1;
        return S_OK;
      }
    }
    _DeltaCells.RemoveValue(_Face);
    // The status is the face's split count, not a sum of the edges' values; once it is set, later
    // calls skip the edges.
    _DeltaStatus = static_cast<int>(_NbSplits);
  }
  status = _DeltaStatus;
  if (cells) cells->Append(_DeltaCells);
  return S_OK;
}

// A use lacking both curves counts once. Missing curves don't change the returned status, so
// callers must read the count.
MekStatus MekRIXUVFaceWTData::Verify(int& missing) const {
  missing = 0;
  for (const auto& use : _Uses) {
    MekEdgeCurve* curve = nullptr;
    MekPCurve* pcurve = nullptr;
    use->GetOriginalCurve(curve, pcurve);
    if (!curve || !pcurve) ++missing;
  }
  if (missing != 0 && _Face)
    MekRIXOutput::GetOut() << " WARNING MekRIXUVTessZorFace::Verify() - Face : " << _Face->GetPersistentTag()
                           << " - Nb Missing Edges =  " << missing << '\n';
  return S_OK;
}
