#pragma once

#include "platform/system/MekStatus.h"

class MekEdgeCurve;
class MekEdgeWTData;
class MekFaceWTData;
class MekPCurve;
class MekRIXMemoryManager;

// One use of an edge by a face in the classic working data. It keeps no parameters of its own: its parameters and
// vertex indices are the face mesh's boundary line under the edge's tag, read through the face's local buffers. Uses
// of one edge are chained from the edge's record; the face owns them.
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
  // Overwrites the line's parameters; E_FAIL without buffers or line, or when n is not the line's length.
  MekStatus SetLocalParams(const double* params, int n);

 private:
  MekRIXMemoryManager* _MemoryManager;
  MekEdgeWTData* _EdgeData = nullptr;
  MekFaceWTData* _FaceData = nullptr;
  MekEdgeCurveWTData* _Next = nullptr;
  MekEdgeCurve* _EdgeCurve = nullptr;
  MekPCurve* _PCurve = nullptr;
  double _Smaller = 0.0;
  double _Larger = 0.0;
  int _Orientation = 1;
};
