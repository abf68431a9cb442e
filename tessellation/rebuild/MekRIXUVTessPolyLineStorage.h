#pragma once

#include "platform/polyhedral/MekPolyLine.h"
#include "tessellation/rebuild/MekRIXUVTessPLineStorage.h"

class MekEdge;

// Builds the polyline of a wire edge as the modeller's polyline, with an edge support. Vertex numbers that come in
// count from 0 and are moved up by one. A storage whose line or asked-for layers could not all be made holds no line,
// and every operation that needs it fails.
class MekRIXUVTessPolyLineStorage final : public MekRIXUVTessPLineStorage {
 public:
  MekRIXUVTessPolyLineStorage(MekEdge* edge, int vertexCount, bool withWs, bool withTangents, bool doublePrecision);

  // The line with a reference for the caller; null when it could not be made.
  MekRef<MekPolyLine> GetPolyLine() const { return _Line; }

  MekStatus BeginPLineStorage(int /*count*/) override { return S_OK; }
  MekStatus StoreCurveVertex(int vertex, const double* xyz) override;
  MekStatus StoreCurveVertexTangent(int vertex, const double* tangent) override;
  MekStatus StoreCurveVertexW(int vertex, double w) override;
  MekStatus UpdateCurveVertices(int firstVertex, int count, const double* positions, const double* tangents,
                                const double* ws) override;

  bool NeedTangents() override { return static_cast<bool>(_Tangents); }
  bool NeedWs() override { return static_cast<bool>(_Ws); }

 private:
  MekRef<MekPolyLine> _Line;
  MekRef<MekIPolyCurveVertexTangentLayer> _Tangents;
  MekRef<MekIPolyCurveVertexWLayer> _Ws;
};
