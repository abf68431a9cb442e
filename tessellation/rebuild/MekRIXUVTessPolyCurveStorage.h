#pragma once

#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "tessellation/rebuild/MekRIXUVTessCurveStorage.h"

class MekEdge;
class MekRIXUVTessPolyMeshStorage;

// Builds the vertex line of an edge use on the mesh of a poly mesh storage, with an edge support. Entries and mesh
// vertices that come in count from 0 and are moved up by one. A storage whose line or asked-for layers could not all
// be made holds no line, and every operation that needs it fails.
class MekRIXUVTessPolyCurveStorage final : public MekRIXUVTessCurveStorage {
 public:
  MekRIXUVTessPolyCurveStorage(MekEdge* edge, const MekRIXUVTessPolyMeshStorage& meshStorage, int vertexCount,
                               bool withWs, bool withTangents);

  // The line with a reference for the caller; null when it could not be made.
  MekRef<MekPolyCompactSurfaceVertexLine> GetMeshVertexLine() const { return _Line; }

  MekStatus BeginFaceEdgeCurveStorage(int /*count*/) override { return S_OK; }
  MekStatus StoreCurveMeshVertex(int entry, int meshVertex) override;
  MekStatus StoreCurveVertexTangent(int entry, const double* tangent) override;
  MekStatus StoreCurveVertexW(int entry, double w) override;
  MekStatus AddMeshVertices(int firstEntry, int count, const int* meshVertices) override;
  MekStatus UpdateCurveVertices(const MekMathPolyBuffers* buffers, int firstEntry) override;
  MekStatus UpdateCurveVertices(int firstEntry, int count, const double* positions, const double* tangents,
                                const double* ws) override;
  MekStatus StoreMathCurve(const MekPolyMathCurve* /*curve*/,
                           const MekMathTransformation1D& /*transformation*/) override {
    return S_OK;
  }

  bool NeedTangents() override { return static_cast<bool>(_Tangents); }
  bool NeedWs() override { return static_cast<bool>(_Ws); }
  bool NeedMathCurve() override { return false; }

 private:
  MekRef<MekPolyCompactSurfaceVertexLine> _Line;
  MekRef<MekIPolyCurveVertexTangentLayer> _Tangents;
  MekRef<MekIPolyCurveVertexWLayer> _Ws;
};
