#pragma once

#include <memory>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

class MekEdgeCurve;
class MekPCurve;
class MekRIXUVEdgeWTData;
class MekRIXUVFaceWTData;

// One use of an edge by a face: the face-mesh vertex at each point of the use, the normalised edge parameter of each
// point (0 to 1, ascending along the curve), and the parameters merged across the edge's faces. Uses of one edge are
// chained from the edge's working data. The use owns its curve mesh and its parameter array.
class MekRIXUVEdgeCurveWTData {
 public:
  MekRIXUVEdgeCurveWTData() = default;
  MekRIXUVEdgeCurveWTData(const MekRIXUVEdgeCurveWTData&) = delete;
  MekRIXUVEdgeCurveWTData& operator=(const MekRIXUVEdgeCurveWTData&) = delete;
  virtual ~MekRIXUVEdgeCurveWTData() = default;

  void SetEdgeWTData(MekRIXUVEdgeWTData* edge) { _EdgeData = edge; }
  MekRIXUVEdgeWTData* GetEdgeWTData() const { return _EdgeData; }
  void SetFaceWTData(MekRIXUVFaceWTData* face) { _FaceData = face; }
  MekRIXUVFaceWTData* GetFaceWTData() const { return _FaceData; }
  // Takes the view over; a previous one is deleted.
  void SetCurveMesh(MekRIXUVFaceMeshCurveBuffersItf* mesh) { _CurveMesh.reset(mesh); }
  MekRIXUVFaceMeshCurveBuffersItf* GetCurveMesh() const { return _CurveMesh.get(); }
  MekRIXUVEdgeCurveWTData* GetNext() const { return _Next; }
  void SetNext(MekRIXUVEdgeCurveWTData* next) { _Next = next; }

  MekStatus SetOriginalCurve(MekEdgeCurve* curve, MekPCurve* pcurve) {
    _EdgeCurve = curve;
    _PCurve = pcurve;
    return S_OK;
  }
  void GetOriginalCurve(MekEdgeCurve*& curve, MekPCurve*& pcurve) const {
    curve = _EdgeCurve;
    pcurve = _PCurve;
  }

  // Keeps the smaller and the larger value; the orientation is +1 when b > a, else -1.
  void SetLimits(double a, double b);
  // (smaller, larger) for orientation +1, else (larger, smaller).
  void GetLimits(double& first, double& last) const;
  int GetLimitsOrientation() const { return _Orientation; }

  // Appends a face-mesh vertex and gives the new count.
  void AppendMeshVertex(int index, int& count);
  // Sets local parameter i, from 1: appended at count + 1, the list padded with 0.0 below a larger i, else replaced.
  // E_FAIL for i = 0.
  MekStatus SetVertexLocalParam(int i, double value);
  // Local parameter k + 1, for k counted from 0; E_FAIL outside the list.
  MekStatus GetCurveLocalParamAtEdgeVertex(int k, double& t) const;
  // The curve parameter of local parameter k + 1 between the limits, from the first towards the last.
  MekStatus GetCurveParamAtEdgeVertex(int k, double& parameter) const;
  void GetLocalParams(MekRawColldouble& params) const { params = _LocalParams; }
  void GetVertices(MekRawCollint& vertices) const { vertices = _MeshVertices; }
  int GetNbLocalParams() const { return _LocalParams.Size(); }
  int GetNbMeshVertices() const { return _MeshVertices.Size(); }
  // The face-mesh vertices that the face's rebuild walks along this use, in the edge's storage order: the curve
  // mesh's when the face is rebuilt from its cached mesh and has one, else the use's mesh vertices, else the line of
  // the edge's tag in the face's poly buffers. Empty when there is none of them; a single vertex comes twice.
  MekStatus GetRebuildVertices(MekRawCollint& vertices) const;

  // Takes the array over, freeing the previous one.
  void SetParams(MekRIXUVArray<double> params, unsigned count) {
    _Params = std::move(params);
    _NbParams = _Params ? count : 0;
  }
  // A copy of the local parameters becomes the params; E_OUTOFMEMORY when refused.
  MekStatus SetParamsFromLocalParams();
  const double* GetParams() const { return _Params.get(); }
  unsigned GetNbParams() const { return _NbParams; }

  // Cleans the local parameters up when the face is finished: a single one becomes (0, 1) on one vertex, points that
  // go backwards or repeat their predecessor go, and a last point too close to its predecessor removes the latter.
  // E_FAIL without face data or parameters, and when the list does not run from exactly 0 to exactly 1.
  MekStatus CheckParams();

  // Back to a use that nothing has read: no params, local params, mesh vertices or curve mesh.
  void Reset();

 private:
  MekStatus TakeRebuildVertices(MekRawCollint& vertices) const;

  MekRIXUVEdgeWTData* _EdgeData = nullptr;
  MekRIXUVFaceWTData* _FaceData = nullptr;
  std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf> _CurveMesh;
  MekRIXUVEdgeCurveWTData* _Next = nullptr;
  MekRIXUVArray<double> _Params;
  unsigned _NbParams = 0;
  MekRawCollint _MeshVertices;
  MekRawColldouble _LocalParams;
  MekEdgeCurve* _EdgeCurve = nullptr;
  MekPCurve* _PCurve = nullptr;
  double _Smaller = 0.0;
  double _Larger = 0.0;
  int _Orientation = 1;
};
