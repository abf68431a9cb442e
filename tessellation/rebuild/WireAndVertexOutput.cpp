// The polyline of a wire edge and the point of a free vertex, as the UV builders hand them out.
//
// A wire edge carries its merged points after the merge and the geometry: positions and tangents in the edge's
// storage order. Its W are the curve parameters at which those positions were evaluated, so that W[i] always belongs
// to position i whichever way the edge runs along its curve: for an edge running against its stored order the
// normalised parameters are read from the back and placed from its end towards its start.

#include <memory>

#include "platform/geometry/MekPoint.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathTransformation1D.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekPolyMath.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPLineStorage.h"

namespace {

// The value rounded to single precision and widened again; the volatile keeps the compiler from folding the round
// trip away when it pairs neighbouring ones into vector instructions.
double ThroughSingle(double value) {
  const volatile float rounded = static_cast<float>(value);
  return rounded;
}

// Whether the wire edge's points get their curve parameters: asked for by the parameter, with merged parameters and
// a polyline of at least two points placed between the edge's ends.
bool GivesWs(const MekTessellateParam& parameter, const MekEdge& edge, const MekRIXUVEdgeWTData& data) {
  return parameter.GenerateVertexWs() && data.GetParams() && data.GetNbIndices() > 1 && edge.GetStartPoint() &&
         edge.GetEndPoint();
}

}  // namespace

double MekRIXTessBuilder::WireWOf(const MekEdge& edge, const MekRIXUVEdgeWTData& data, unsigned i) {
  const unsigned m = data.GetNbIndices();
  const int sense = data.GetSens() == 1 ? 1 : -1;
  const double t = sense == 1 ? data.GetParams()[i] : data.GetParams()[m - 1 - i];
  return PlaceOnEdge(edge, t, sense).GetParam();
}

MekStatus MekRIXTessBuilder::WireEdgeBuffers(const MekTessellateParam& parameter, int cacheFormat, const MekEdge& edge,
                                             const MekRIXUVEdgeWTData& data, const MekMathPolyBuffers*& out) {
  out = nullptr;
  const unsigned m = data.GetNbIndices();
  const MekStatus status = m > 1 ? S_OK : E_FAIL;
  auto* buffers =
      new (std::nothrow) MekMathPolyBuffers(static_cast<int>(m), cacheFormat == 1 ? 1 : 0, 1, nullptr, nullptr);
  if (!buffers) return E_FAIL;
  if (m == 0) {
    out = buffers;
    return status;
  }
  if (const double* positions = data.GetPositions()) {
    if (double* doubles = buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate())
      std::copy_n(positions, 3 * m, doubles);
    else if (float* floats = buffers->GetVertexCoordinatesBuffer_ForUpdate())
      for (unsigned c = 0; c < 3 * m; ++c) floats[c] = static_cast<float>(positions[c]);
  }
  if (const double* tangents = data.GetTangents()) {
    float* vectors = buffers->GetVertexVectorBuffer_ForUpdate();
    for (unsigned c = 0; c < 3 * m; ++c) vectors[c] = static_cast<float>(tangents[c]);
  }
  if (GivesWs(parameter, edge, data)) {
    double* ws = buffers->GetVertexWBuffer_ForUpdate();
    for (unsigned i = 0; i < m; ++i) ws[i] = WireWOf(edge, data, i);
  }
  out = buffers;
  return status;
}

MekStatus MekRIXTessBuilder::WireEdgePolyline(const MekTessellateParam& parameter, MekEdge& edge,
                                              MekRIXUVEdgeWTData& data, MekRIXUVTessPLineStorage& storage) {
  if (storage.NeedMathCurve()) {
    std::unique_ptr<MekPolyMathCurve> canonical;
    MekMathTransformation1D transformation;
    if (CanonicalMathCurveOf(data, canonical, transformation)) storage.StoreMathCurve(canonical.get(), transformation);
  }
  const unsigned m = data.GetNbIndices();
  const MekStatus status = m > 1 ? S_OK : E_FAIL;
  const bool withWs = GivesWs(parameter, edge, data) && storage.NeedWs();
  storage.BeginPLineStorage(static_cast<int>(m));
  if (m < 2) return status;
  const double* positions = data.GetPositions();
  const double* tangents = data.GetTangents();
  for (unsigned i = 0; i < m; ++i) {
    const int vertex = static_cast<int>(i);
    if (positions) storage.StoreCurveVertex(vertex, positions + 3 * i);
    if (tangents) storage.StoreCurveVertexTangent(vertex, tangents + 3 * i);
    if (withWs) storage.StoreCurveVertexW(vertex, WireWOf(edge, data, i));
  }
  return status;
}

MekStatus MekRIXTessBuilder::FreeVertexPoint(int cacheFormat, const MekVertex& vertex, MekMathPoint& point) {
  MekStatus status = E_FAIL;
  if (const MekPoint* at = vertex.GetPoint()) {
    point = at->GetMathPoint();
    status = S_OK;
  }
  // The rounding applies to whatever the point holds, also when the vertex gave none.
  if (cacheFormat == 0)
    point = MekMathPoint(ThroughSingle(point.GetX()), ThroughSingle(point.GetY()), ThroughSingle(point.GetZ()));
  return status;
}

MekStatus MekRIXTessBuilder::GetWireEdgeTessellation(MekEdge& edge, MekRIXUVEdgeWTData& data,
                                                     const MekMathPolyBuffers*& buffers) const {
  return WireEdgeBuffers(_Parameter, _CacheFormat, edge, data, buffers);
}

MekStatus MekRIXTessBuilder::GetWireEdgeTessellation(MekEdge& edge, MekRIXUVEdgeWTData& data,
                                                     MekRIXUVTessPLineStorage& storage) const {
  return WireEdgePolyline(_Parameter, edge, data, storage);
}

MekStatus MekRIXTessBuilder::GetFreeVertexTessellation(MekVertex& vertex, MekMathPoint& point) const {
  return FreeVertexPoint(_CacheFormat, vertex, point);
}
