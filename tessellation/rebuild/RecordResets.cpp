// Putting working records back to their unfilled state, so that the builders read a cell again after its cache has
// changed. The merge of an edge only ever adds to the split counts of its faces; undoing it means resetting the edge
// and deriving each face's count again from the merges that stand.

#include <vector>

#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekTessParamMerge.h"

void MekRIXUVEdgeCurveWTData::Reset() {
  _Params.reset();
  _NbParams = 0;
  _MeshVertices.RemoveAll();
  _LocalParams.RemoveAll();
  _CurveMesh.reset();
}

void MekRIXUVFaceWTData::Reset() {
  _NbVertices = _NbTriangles = _NbSplits = 0;
  _DeltaStatus = -1;
  _DeltaCells.RemoveAll();
  _DataCache = MekRef<MekTessFaceDataCache>();
  _FaceMesh.reset();
  _TrianglesOrientedAsSurf = 1;
  for (const auto& use : _Uses) use->Reset();
}

unsigned MekRIXUVFaceWTData::DeriveNbSplits() {
  unsigned splits = 0;
  for (const auto& use : _Uses) {
    const MekRIXUVEdgeWTData* edge = use->GetEdgeWTData();
    if (!edge || !edge->IsDeltaComputed() || !edge->GetParams()) continue;
    MekRawCollint vertices;
    use->GetRebuildVertices(vertices);
    const MekTessMergeUse walked{const_cast<double*>(use->GetParams()), use->GetNbParams(),
                                 static_cast<unsigned>(vertices.Size())};
    unsigned count = 0;
    MekTessParamMerge::CountSplits({edge->GetParams(), edge->GetNbIndices()}, edge->GetSens(), walked, count);
    splits += count;
  }
  _NbSplits = splits;
  return splits;
}

void MekRIXUVEdgeWTData::Reset(bool cacheRemoved) {
  _DeltaComputed = 0;
  _DeltaCount = -1;
  _DeltaCells.RemoveAll();
  _Params.reset();
  _IndexArray.reset();
  _NbIndices0 = _NbIndices = 0;
  _OwnedPositions.reset();
  _OwnedTangents.reset();
  _Positions = _Tangents = nullptr;
  if (!cacheRemoved) return;
  _EdgeMesh.reset();
  _DataCache = MekRef<MekTessEdgeDataCache>();
  _LocalCount = 0;
  _LocalParams.reset();
  _LocalPositions.reset();
}
