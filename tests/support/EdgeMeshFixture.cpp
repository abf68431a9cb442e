/*
 * Fills an edge mesh either by sampling the edge's curve or by decoding a compressed record, then
 * answers the mesh view's queries from the resulting arrays. A part that was not filled leaves its
 * array empty, and that emptiness is what the availability queries and the getters go by. The
 * count is stored separately, so a decoded mesh can report points while having no coordinates to
 * give.
 */
#include "tests/support/EdgeMeshFixture.h"

#include <cmath>

#include "platform/math/MekMathBox.h"
#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"

EdgeMeshFixture::EdgeMeshFixture(MekEdge& meshEdge, const std::vector<double>& normalised, bool withSubdivision)
    : edge(&meshEdge), count(static_cast<unsigned>(normalised.size())), params(normalised) {
  const MekEdgeCurve& curve = *meshEdge.GetCurve();
  const double w0 = meshEdge.GetStartPoint()->GetParam().GetParam();
  const double w1 = meshEdge.GetEndPoint()->GetParam().GetParam();
  for (const double t : normalised) {
    // Blends from the smaller end parameter to the larger, whichever end the edge starts at. With
    // ends at 5 and 1, t = 0.25 gives 1 * 0.75 + 5 * 0.25 = 2.
    const double w = std::min(w0, w1) * (1 - t) + std::max(w0, w1) * t;
    const MekMathPoint point = curve.EvalPoint(MekCrvParam(w, curve.GetParamReference()));
    points.push_back({point.GetX(), point.GetY(), point.GetZ()});
    const MekMathVector tangent = meshEdge.EvalTangent(MekCrvParam(w, curve.GetParamReference()));
    const double length =
        std::sqrt(tangent.GetX() * tangent.GetX() + tangent.GetY() * tangent.GetY() + tangent.GetZ() * tangent.GetZ());
    tangents.push_back({tangent.GetX() / length, tangent.GetY() / length, tangent.GetZ() / length});
  }
  if (withSubdivision) MekPolyGenericSubdivision(normalised).ComputeCompactData(subdivision);
}

std::optional<EdgeMeshFixture> EdgeMeshFixture::Decode(const MekRIXUVCompressedEdgeMesh& record, MekEdge* meshEdge,
                                                       const MekRIXUVTessCodeVersion& codeVersion, double resolution,
                                                       MekRIXUVCacheMemPool* pool) {
  EdgeMeshFixture mesh;
  mesh.edge = meshEdge;
  mesh.count = record.GetNbPoints();
  // Holds three doubles per point and serves twice: the points are copied out before the tangents
  // overwrite it.
  std::vector<double> buffer(3 * std::size_t{mesh.count});
  if (record.HasQuantizedPoints() || record.HasFloatPoints()) {
    if (MekFailed(DecodeEdgePoints(pool, record, codeVersion, resolution, buffer.data()))) return std::nullopt;
    for (unsigned i = 0; i < mesh.count; ++i)
      mesh.points.push_back({buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]});
  }
  if (record.HasTangents()) {
    if (MekFailed(DecodeEdgeTangents(record, buffer.data()))) return std::nullopt;
    for (unsigned i = 0; i < mesh.count; ++i)
      mesh.tangents.push_back({buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]});
  }
  // Explicit parameters win: when the record has them, its subdivision is not looked at and stays
  // empty here. Otherwise the parameters are rebuilt from the subdivision's bytes, which are kept
  // as well.
  if (!record.GetParams().IsEmpty()) {
    mesh.params.assign(record.GetParams().GetData(), record.GetParams().GetData() + record.GetParams().GetCount());
  } else if (!record.GetSubdivision().IsEmpty()) {
    const auto& bytes = record.GetSubdivision();
    mesh.subdivision.assign(bytes.GetData(), bytes.GetData() + bytes.GetCount());
    // Sized beforehand because the expansion writes straight into this array; a negative result
    // from it makes the whole decode fail.
    mesh.params.resize(mesh.count);
    if (MekPolyGenericSubdivision::ComputeFromCompactData(bytes.GetData(), bytes.GetCount(), mesh.params.data(),
                                                          static_cast<int>(mesh.count)) < 0)
      return std::nullopt;
  }
  return mesh;
}

MekStatus EdgeMeshFixture::GetCoords(unsigned i, double& x, double& y, double& z) const {
  // The bound is the array's size and not the count, so a mesh without coordinates fails for every
  // index and leaves the outputs untouched.
  if (i >= points.size()) return E_FAIL;
  x = points[i][0];
  y = points[i][1];
  z = points[i][2];
  return S_OK;
}

MekStatus EdgeMeshFixture::GetCoordsBoundingBox(MekMathBox& result) const {
  result = MekMathBox();
  if (box) {
    // The array holds low and high per axis in turn: {0, 1, 0, 2, 0, 3} gives the corners (0, 0,
    // 0) and (1, 2, 3). It is used even when there are no points.
    result.AddInside(MekMathPoint((*box)[0], (*box)[2], (*box)[4]));
    result.AddInside(MekMathPoint((*box)[1], (*box)[3], (*box)[5]));
    return S_OK;
  }
  if (points.empty()) return E_FAIL;
  for (const Point& point : points) result.AddInside(MekMathPoint(point[0], point[1], point[2]));
  return S_OK;
}

MekStatus EdgeMeshFixture::GetTangent(unsigned i, double& x, double& y, double& z) const {
  if (i >= tangents.size()) return E_FAIL;
  x = tangents[i][0];
  y = tangents[i][1];
  z = tangents[i][2];
  return S_OK;
}

MekStatus EdgeMeshFixture::GetNormalizedParam(unsigned i, double& t) const {
  if (i >= params.size()) return E_FAIL;
  t = params[i];
  return S_OK;
}

MekStatus EdgeMeshFixture::GetParamSubdivision(MekRIXUVParamSubdivision1D& result) const {
  if (subdivision.empty()) return E_FAIL;
  return result.CopyFrom(static_cast<std::uint32_t>(subdivision.size()), subdivision.data());
}
