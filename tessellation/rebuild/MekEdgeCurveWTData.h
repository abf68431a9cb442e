#pragma once

#include <cstddef>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekStatus.h"

class MekEdgeCurve;
class MekEdgeWTData;
class MekFaceWTData;
class MekPCurve;
class MekRIXMemoryManager;

// One use of an edge by a face in the classic working data. Its parameters and vertex indices are the face mesh's
// boundary line under the edge's tag, read in place in the face's local buffers, which may be a cell cache's own: the
// line is looked up once for each mesh the face takes. Only where the line's parameters are not yet normalised (a
// writer of the other family keeps curve parameters), or where the merge snaps one onto the edge's value, does the
// use hold its own parameters, in its arena; the cached buffers, which a save streams, stay as their writer made them.
// Uses of one edge are chained from the edge's record; the face owns them.
class MekEdgeCurveWTData {
 public:
  explicit MekEdgeCurveWTData(MekRIXMemoryManager* memory = nullptr) : _MemoryManager(memory) {}
  MekEdgeCurveWTData(const MekEdgeCurveWTData&) = delete;
  MekEdgeCurveWTData& operator=(const MekEdgeCurveWTData&) = delete;
  virtual ~MekEdgeCurveWTData() = default;

  MekRIXMemoryManager* GetMemoryManager() const { return _MemoryManager; }
  void SetEdgeWTData(MekEdgeWTData* edge) { _EdgeData = edge; }
  MekEdgeWTData* GetEdgeWTData() const { return _EdgeData; }
  void SetFaceWTData(MekFaceWTData* face) { _FaceData = face; }
  MekFaceWTData* GetFaceWTData() const { return _FaceData; }
  MekEdgeCurveWTData* GetNext() const { return _Next; }
  void SetNext(MekEdgeCurveWTData* next) { _Next = next; }

  MekStatus SetOriginalCurve(MekEdgeCurve* curve, MekPCurve* pcurve) {
    _EdgeCurve = curve;
    _PCurve = pcurve;
    return S_OK;
  }
  MekStatus GetOriginalCurve(MekEdgeCurve*& curve, MekPCurve*& pcurve) const {
    curve = _EdgeCurve;
    pcurve = _PCurve;
    return S_OK;
  }

  // Keeps the smaller and the larger value; the orientation is +1 when b > a, else -1.
  MekStatus SetLimits(double a, double b);
  // (smaller, larger) for orientation +1, else (larger, smaller).
  MekStatus GetLimits(double& first, double& last) const;
  int GetLimitsOrientation() const { return _Orientation; }

  // The parameters, respectively the stored vertex indices, of the face's boundary line under the edge's tag, and the
  // line's length. E_FAIL, with null and 0, when the face has no buffers or no such line.
  MekStatus GetLocalParams(const double*& params, int& count) const;
  MekStatus GetLocalVerticeIndices(const int*& indices, int& count) const;
  // That line's length, 0 without one.
  int GetNbParams() const;
  // Overwrites the line's parameters; E_FAIL without buffers or line, or when n is not the line's length. A use
  // that holds its own parameters overwrites those, else the line's in the face's buffers (a store writing its cache).
  MekStatus SetLocalParams(const double* params, int n);
  // The merge's snap: the parameters the use reads become these (n of them, the line's length), in the use's own copy
  // once one of them changes, so that the face's buffers keep what they held. E_OUTOFMEMORY when the copy is refused.
  MekStatus SnapLocalParams(const double* params, int n);
  // The snapped parameters of a line that the use read in place from the face's buffers, where the snap moved a value
  // and the buffers still hold the old one; null and 0 for a line the snap left as it was, or one read normalised.
  const double* GetSnappedParams(int& count) const;

 private:
  // The line of the face's current mesh, found at most once for it; the parameters and indices the use reads.
  struct LineView {
    const MekMathPolyBuffers::EdgeVertexLine* _Line = nullptr;
    unsigned _Mesh = 0;  // the face's mesh it was found in, 0 for none
    unsigned _Tag = 0;   // the edge's tag it was found under
    const int* _Indices = nullptr;
    double* _Params = nullptr;
    int _NbIndices = 0;
    int _NbParams = 0;
    bool _OwnParams = false;
    bool _OwnIndices = false;
    bool _Snapped = false;  // the own parameters are the snap of a line read in place
  };
  static void ReadInPlace(LineView& view);
  const LineView* View() const;
  bool MakeOwnParams(LineView& view, const double* values, int n) const;
  double* AllocateParams(std::size_t n) const;
  int* AllocateIndices(std::size_t n) const;

  MekRIXMemoryManager* _MemoryManager;
  mutable LineView _View;
  // Where the own parameters go for a use made without an arena.
  mutable std::vector<double> _HeapParams;
  mutable std::vector<int> _HeapIndices;
  MekEdgeWTData* _EdgeData = nullptr;
  MekFaceWTData* _FaceData = nullptr;
  MekEdgeCurveWTData* _Next = nullptr;
  MekEdgeCurve* _EdgeCurve = nullptr;
  MekPCurve* _PCurve = nullptr;
  double _Smaller = 0.0;
  double _Larger = 0.0;
  int _Orientation = 1;
};
