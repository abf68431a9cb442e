#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"
#include "platform/system/MekPolyIntDoublyLinkedList.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekTessParamMerge.h"

class MekEdge;
class MekEdgeCurveWTData;
class MekFaceWTData;
class MekRIXMemoryManager;
class MekTessPointOnEdgeCache;
class MekVertex;
struct MekTessMergeMessages;

// The classic working data of one edge, of a face or a wire edge: its own discretisation (local buffers, from its
// data cache), the chain of its uses by faces, and the merged discretisation (merged buffers) that the uses agree on
// after the merge. Parameters are normalised: 0 at the first point of the edge's discretisation, 1 at the last; the
// sense says whether the edge's cached storage follows that direction.
//
// The record goes from created (delta status -1) to filled (local buffers) to merged (delta computed, merged buffers
// when something was inserted). It holds one reference on its data cache and on each buffer set, owns its index
// array, its delta cells and its copy of the point-on-edge chain; the uses belong to their faces.
class MekEdgeWTData {
 public:
  explicit MekEdgeWTData(MekRIXMemoryManager* memory = nullptr) : _MemoryManager(memory) {}
  MekEdgeWTData(const MekEdgeWTData&) = delete;
  MekEdgeWTData& operator=(const MekEdgeWTData&) = delete;
  virtual ~MekEdgeWTData();

  MekRIXMemoryManager* GetMemoryManager() const { return _MemoryManager; }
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
  void SetContextualCompleted(unsigned char completed) { _ContextualCompleted = completed; }
  unsigned char ContextualCompleted() const { return _ContextualCompleted; }
  unsigned char IsDeltaComputed() const { return _DeltaComputed; }
  void SetDeltaComputed(unsigned char computed, int status) {
    _DeltaComputed = computed;
    _DeltaStatus = status;
  }
  int GetDeltaStatusValue() const { return _DeltaStatus; }
  const MekTessPointOnEdgeCache* GetFirstTessPointOnEdgeCache() const { return _FirstPointOnEdge; }

  // The bounding limits in increasing order, with orientation +1 when b > a, else -1.
  MekStatus Init(double a, double b);
  MekStatus GetBoundingLimits(double& smaller, double& larger, int& orientation) const;

  // Appends the use at the end of the chain.
  void AddCurveWTData(MekEdgeCurveWTData* use);
  MekEdgeCurveWTData* GetFirstCurveWTData() const { return _FirstUse; }
  // Whether some use of the edge belongs to that face.
  bool IsLinkedTo(const MekFaceWTData* face) const;

  // Moves the cell to the end of the delta cells, making the list on first use.
  void AddDeltaCell(MekCell* cell);
  const MekListPtrMekCell* GetDeltaCells() const { return _DeltaCells.get(); }

  // Sets both counts.
  void SetNbIndices(int n) { _NbIndices0 = _NbIndices = n; }
  int GetNbIndices0() const { return _NbIndices0; }
  int GetNbIndices() const { return _NbIndices; }
  // Entry i (from 1) of the index array, or i itself without one; 0 outside the array.
  int GetEdgeIndex(int i) const;

  // Replaces the data cache, holding one reference on the new one. GetData adds a reference for the caller, or null.
  void SetData(MekTessEdgeDataCache* cache) { _DataCache = MekRef<MekTessEdgeDataCache>(cache); }
  MekTessEdgeDataCache* GetData() const;
  // Replaces the local buffers; the local count becomes their vertex count (0 without). The record's own W and
  // tangents go with the buffers they stood beside.
  void SetLocalData(MekMathPolyBuffers* buffers);
  MekStatus GetLocalData(MekMathPolyBuffers*& buffers) const;
  // Local buffers with coordinates of either precision and vertex vectors, their own or the record's.
  bool IsLocalDataFilled() const;

  // The local buffers may be an edge cache's own, which a save streams: what the record derives from them is kept
  // beside them, in its arena, rather than written into them. W normalised from the curve parameters that a writer of
  // the other family keeps, and tangents computed from the curve for buffers that hold none. Each is read in place of
  // the buffers' own by every reader of the record. False when the arena refuses the array.
  bool KeepLocalParams(const double* ws, int count);
  float* KeepLocalVectors(int count);
  // The local tangents, the record's own else the buffers', with their count (1 for a single vector); null and 0
  // without.
  const float* GetLocalVectors(int& count) const;
  // The local buffers with the record's own W and tangents written in, as new buffers with one reference for the
  // caller, or the local buffers themselves with one reference added when the record holds nothing of its own. Null
  // without local buffers or memory.
  MekMathPolyBuffers* NewLocalDataWithOwnArrays() const;

  // The merged buffers, else the local ones; E_FAIL without either.
  MekStatus GetWTData(MekMathPolyBuffers*& buffers) const;
  // The arrays of the same buffers; the vector count is 1 for a single vector, else the point count. Everything zeroed
  // and E_FAIL without buffers.
  MekStatus GetWTData(int& count, const double*& ws, const double*& doubleCoordinates, const float*& floatCoordinates,
                      int& vectorCount, const double*& doubleVectors, const float*& floatVectors) const;
  bool IsWTDataFilled() const;
  // The W array and point count of the local, respectively the merged-else-local, buffers; E_FAIL when absent.
  MekStatus GetLocalParams(const double*& ws, int& count) const;
  MekStatus GetWTParams(const double*& ws, int& count) const;

  // Stores the mesher's points of the edge as its data cache and local buffers, owning a copy of the chain. See the
  // source.
  MekStatus Fill(int n, const double* params, const double* positions, const MekTessPointOnEdgeCache* chain,
                 const int* format);
  // Writes a merged list of m parameters: W in the order of the list and, for each merged point, the index array's
  // entry in the edge's own sense. An order of another size leaves new merged buffers unfilled. E_FAIL without local
  // buffers or memory.
  MekStatus SetWTData(const MekRawColldouble& params, const MekPolyIntDoublyLinkedList& order);

  // The data side's merge of the uses' parameters into one list; see the source. The status is the record's delta
  // status.
  MekStatus ComputeEdgeDelta(int& status);
  // The delta status, merging when the uses disagree on their counts; the delta cells go to the end of the list, and
  // the inserted values to theirs.
  MekStatus GetDeltaStatus(int& status, MekListPtrMekCell* cells, MekRawColldouble* inserted);
  // The arrays a merge works in, which a caller that merges edge after edge keeps from one to the next.
  struct MergeArrays {
    std::vector<std::pair<MekTessMergeUse, MekFaceWTData*>> _Uses;
    std::vector<double> _Params;
    std::vector<double> _Merged;
  };
  // The merge itself, with a family's texts and workspace: the uses' lines snapped (each use keeps a snapped line of
  // its own, never writing into the face's buffers), the merged list written back when something was inserted, and
  // each face's split count grown by what its walk will insert. E_FAIL when a use has more parameters than the merged
  // list; E_OUTOFMEMORY when a use's copy is refused. Without local W nothing happens.
  MekStatus Merge(const MekTessMergeMessages& messages, MekRawColldouble& values, MekPolyIntDoublyLinkedList& order,
                  int& inserted, MergeArrays& arrays);

  // Frees the coordinate and vector arrays of the local buffers and lets the data cache go.
  MekStatus EmptyLocalDataTessellation();
  // Undoes the merge: delta status -1, no merged buffers, index array or delta cells; with `dropLocalData` the data
  // cache and local buffers go too, for an edge whose cache was removed.
  void Reset(bool dropLocalData);

  // The record's merged buffers themselves, or null.
  const MekMathPolyBuffers* GetMergedBuffers() const { return _MergedBuffers.Get(); }

 private:
  static bool IsFilled(const MekMathPolyBuffers* buffers);
  const MekMathPolyBuffers* WTBuffers() const { return _MergedBuffers ? _MergedBuffers.Get() : _LocalBuffers.Get(); }
  void KeepChain(const MekTessPointOnEdgeCache* chain);
  void FreeChain();

  MekRIXMemoryManager* _MemoryManager;
  MekEdgeCurveWTData* _FirstUse = nullptr;
  MekEdge* _Edge = nullptr;
  unsigned _Tag = 0;
  MekVertex* _StartVertex = nullptr;
  MekVertex* _EndVertex = nullptr;
  MekRef<MekMathPolyBuffers> _MergedBuffers;
  int _NbIndices0 = 0;
  int _NbIndices = 0;
  MekRIXUVArray<int> _IndexArray;
  unsigned char _DeltaComputed = 0;
  int _DeltaStatus = -1;
  std::unique_ptr<MekListPtrMekCell> _DeltaCells;
  int _Sense = 1;
  double _BoundSmaller = 0.0;
  double _BoundLarger = 0.0;
  int _BoundOrientation = 1;
  MekRef<MekMathPolyBuffers> _LocalBuffers;
  const double* _OwnWs = nullptr;  // in the arena, as many as the local buffers' vertices
  const float* _OwnVectors = nullptr;
  int _NbOwnVectors = 0;
  std::vector<double> _HeapWs;  // where the own arrays go for a record made without an arena
  std::vector<float> _HeapVectors;
  MekRef<MekTessEdgeDataCache> _DataCache;
  MekTessPointOnEdgeCache* _FirstPointOnEdge = nullptr;
  unsigned char _ContextualCompleted = 0;
};
