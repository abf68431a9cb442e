#pragma once

#include <memory>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"
#include "platform/system/MekPolyIntDoublyLinkedList.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekTessParamMerge.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"

class MekEdge;
class MekMathCurve;
class MekRIXUVEdgeCurveWTData;
class MekRIXUVFaceWTData;
class MekTessPointOnEdgeCache;
class MekVertex;

// The working data of one edge: its own discretisation, the chain of its uses by faces, and the one list of
// parameters that the uses agree on after the merge. Normalised parameters run from 0 to 1 along the edge's curve;
// the sense says whether the edge's cached storage follows that direction.
//
// An edge moves through three states: created (delta count -1), filled (data cache, local data, bounding limits) and
// merged (delta computed, params and index array set, positions and tangents allocated or given). The uses it chains
// belong to their faces. It owns its math curve, its edge mesh, its arrays and its copy of the point-on-edge chain,
// and holds one reference on its data cache.
class MekRIXUVEdgeWTData {
 public:
  MekRIXUVEdgeWTData() = default;
  MekRIXUVEdgeWTData(const MekRIXUVEdgeWTData&) = delete;
  MekRIXUVEdgeWTData& operator=(const MekRIXUVEdgeWTData&) = delete;
  virtual ~MekRIXUVEdgeWTData();

  void SetEdge(MekEdge* edge) { _Edge = edge; }
  MekEdge* GetEdge() const { return _Edge; }
  void SetTag(unsigned tag) { _Tag = tag; }
  unsigned GetTag() const { return _Tag; }
  void SetVertices(MekVertex* start, MekVertex* end) {
    _StartVertex = start;
    _EndVertex = end;
  }
  void GetVertices(MekVertex*& start, MekVertex*& end) const {
    start = _StartVertex;
    end = _EndVertex;
  }
  void SetSens(int sense) { _Sense = sense; }
  int GetSens() const { return _Sense; }
  void SetOrientation(short orientation) { _Orientation = orientation; }
  short GetOrientation() const { return _Orientation; }
  // Takes the curve over; a previous one is deleted.
  void SetMathCurve(MekMathCurve* curve);
  MekMathCurve* GetMathCurve() const { return _MathCurve.get(); }
  // Takes the mesh over; a previous one is deleted.
  void SetEdgeMesh(MekRIXUVEdgeMeshBuffersItf* mesh) { _EdgeMesh.reset(mesh); }
  MekRIXUVEdgeMeshBuffersItf* GetEdgeMesh() const { return _EdgeMesh.get(); }
  const MekTessPointOnEdgeCache* GetFirstTessPointOnEdgeCache() const { return _FirstPointOnEdge; }
  void* GetMesh() const { return nullptr; }

  // The merged parameters, and the counts before and after the merge.
  const double* GetParams() const { return _Params.get(); }
  unsigned GetNbIndices0() const { return _NbIndices0; }
  unsigned GetNbIndices() const { return _NbIndices; }
  // Entry i of the index array (from 0): the number of the initial point at that place from 1, 0 for an inserted
  // parameter; i itself without an index array.
  unsigned GetEdgeIndex(unsigned i) const { return _IndexArray ? _IndexArray[i] : i; }

  // Positions and tangents, three doubles per merged parameter: owned when allocated here, else slices that the
  // caller keeps.
  void SetPositions(double* positions) { _Positions = positions; }
  const double* GetPositions() const { return _Positions; }
  double* GetPositionsToUpdate() { return _Positions; }
  void SetTangents(double* tangents) { _Tangents = tangents; }
  const double* GetTangents() const { return _Tangents; }
  double* GetTangentsToUpdate() { return _Tangents; }
  // Zeroed arrays for every merged parameter, tangents when asked, owned here; E_OUTOFMEMORY when refused.
  MekStatus AllocatePositionsAndTangents(bool withTangents);

  bool IsDeltaComputed() const { return _DeltaComputed != 0; }
  void SetDeltaComputed(unsigned char computed, int count) {
    _DeltaComputed = computed;
    _DeltaCount = count;
  }
  int GetDeltaCount() const { return _DeltaCount; }
  const MekListPtrMekCell& GetDeltaCells() const { return _DeltaCells; }
  // Moves the cell to the end of the delta cells.
  void AddDeltaCell(MekCell* cell);

  // The uses, chained in the order they were added.
  void AddCurveWTData(MekRIXUVEdgeCurveWTData* use);
  MekRIXUVEdgeCurveWTData* GetFirstCurveWTData() const { return _FirstUse; }
  bool IsLinkedTo(const MekRIXUVFaceWTData* face) const;
  // Unchains every use of the face, which keeps owning them.
  void UnlinkFrom(const MekRIXUVFaceWTData* face);

  // The bounding limits in increasing order, with orientation +1 when b > a, else -1.
  MekStatus Init(double a, double b);
  MekStatus GetBoundingLimits(double& smaller, double& larger, int& orientation) const;

  // Takes the array over as the merged params, both counts becoming n.
  void SetParams(MekRIXUVArray<double> params, unsigned n);
  // Writes a merged list back: the values in the order of the list, and the index array from the front for sense 1,
  // from the back otherwise. An order list of another size leaves both arrays allocated and unfilled.
  MekStatus SetParams(const MekRawColldouble& values, const MekPolyIntDoublyLinkedList& order);

  // The final parameters of the edge.
  MekStatus SetGlobalParams(const MekRawColldouble& params) {
    _GlobalParams = params;
    return S_OK;
  }
  const MekRawColldouble& GetGlobalParams() const { return _GlobalParams; }
  int GetNbVertices() const { return _GlobalParams.Size(); }

  // Copies the edge's own discretisation once: n >= 2 normalised parameters and 3n coordinates. Otherwise S_OK
  // without effect; E_FAIL when memory is refused.
  MekStatus SetLocalData(int n, const double* params, const double* positions);
  // E_FAIL, with every output cleared, without at least two local points.
  MekStatus GetLocalData(int& n, const double*& params, const double*& positions) const;

  // The edge data cache with one more reference for the caller, or null.
  MekTessEdgeDataCache* GetData() const;

  // Stores the mesher's points of the edge as its data cache (W from 0 to 1, floats or doubles as the format says)
  // and as its local data, keeping a copy of the chain. E_FAIL when the edge already has a cache, for no points, or
  // when no cache can be made.
  MekStatus Fill(int n, const double* params, const double* positions, const MekTessPointOnEdgeCache* chain,
                 const int* format);
  // Replaces the data cache by the polyline at the global parameters: the end vertices' points at the ends and the
  // curve between. E_FAIL without the edge, its vertices or its curve, without parameters or memory.
  MekStatus FinishTessellation();
  // Merges the parameters of every use into one list, inserting what a use has and the list lacks, and adds to each
  // face the delta vertices its rebuild inserts on this edge; see MekTessParamMerge. The first form keeps a workspace
  // of its own; the builders give theirs and the texts of their family.
  MekStatus ComputeEdgeDelta(int& count);
  MekStatus ComputeEdgeDelta(int& count, MekRawColldouble& values, MekPolyIntDoublyLinkedList& order,
                             const MekTessMergeMessages& messages);
  // Undoes the merge and drops the merged list, positions and tangents, so that the edge is filled again; with the
  // cache removed, its mesh view, data cache and local data go too.
  void Reset(bool cacheRemoved);
  // The delta count, computing it when the uses disagree on their counts; the delta cells go to the end of the list.
  MekStatus GetDeltaStatus(int& status, MekListPtrMekCell* cells);

 private:
  void KeepChain(const MekTessPointOnEdgeCache* chain);
  void FreeChain();

  MekRIXUVEdgeCurveWTData* _FirstUse = nullptr;
  MekEdge* _Edge = nullptr;
  unsigned _Tag = 0;
  MekVertex* _StartVertex = nullptr;
  MekVertex* _EndVertex = nullptr;
  short _Orientation = 0;
  std::unique_ptr<MekMathCurve> _MathCurve;
  unsigned _NbIndices0 = 0;
  unsigned _NbIndices = 0;
  MekRIXUVArray<unsigned> _IndexArray;
  MekRIXUVArray<double> _OwnedPositions;
  MekRIXUVArray<double> _OwnedTangents;
  double* _Positions = nullptr;
  double* _Tangents = nullptr;
  MekRIXUVArray<double> _Params;
  unsigned char _DeltaComputed = 0;
  int _DeltaCount = -1;
  MekListPtrMekCell _DeltaCells;
  std::unique_ptr<MekRIXUVEdgeMeshBuffersItf> _EdgeMesh;
  int _Sense = 1;
  double _BoundSmaller = 0.0;
  double _BoundLarger = 0.0;
  int _BoundOrientation = 1;
  MekRawColldouble _GlobalParams;
  MekRef<MekTessEdgeDataCache> _DataCache;
  MekTessPointOnEdgeCache* _FirstPointOnEdge = nullptr;
  int _LocalCount = 0;
  MekRIXUVArray<double> _LocalParams;
  MekRIXUVArray<double> _LocalPositions;
};
