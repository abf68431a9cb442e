/*
 * Reads and writes per-vertex values in flat arrays of floats or doubles, with vertices numbered
 * from 1. The getters go through EntriesOf, which turns a vertex number into a slice of the array,
 * or an empty one when the array is absent or too short. An empty slice becomes E_FAIL and leaves
 * the caller's output as it was.
 */
#include <cstdint>

#include "tessellation/body/MekTessCacheLayers.h"

namespace {

// The entries of vertex i in an array of `width` values per vertex, or nothing when the array does not reach it.
template <class Value>
std::span<const Value> EntriesOf(std::span<const Value> array, int vertex, int width) {
  // Computed in 64 bits so that a large vertex number times the width cannot overflow an int.
  // Vertex 3 at width 3 starts at 6 and needs an array of at least 9 values.
  const std::int64_t start = (std::int64_t{vertex} - 1) * width;
  if (vertex < 1 || start + width > std::ssize(array)) return {};
  return array.subspan(start, width);
}

MekStatus ReadVector(std::span<const float> array, int vertex, bool negate, MekMathVector& vector) {
  const std::span<const float> xyz = EntriesOf(array, vertex, 3);
  if (xyz.empty()) return E_FAIL;
  vector = MekMathVector(xyz[0], xyz[1], xyz[2]);
  if (negate) vector = -vector;
  return S_OK;
}

}  // namespace

MekStatus MekTessCacheVertexFloatPositionLayer::Get(int vertex, std::array<float, 3>& xyz) const {
  const std::span<const float> entries = EntriesOf(_Positions, vertex, 3);
  if (entries.empty()) return E_FAIL;
  xyz = {entries[0], entries[1], entries[2]};
  return S_OK;
}

MekStatus MekTessCacheCurveVertexPositionLayer::Get(int vertex, std::array<double, 3>& xyz) const {
  // Doubles win whenever there are some. A vertex beyond their end fails and does not fall back to
  // the floats.
  if (!_Doubles.empty()) {
    const std::span<const double> entries = EntriesOf(_Doubles, vertex, 3);
    if (entries.empty()) return E_FAIL;
    xyz = {entries[0], entries[1], entries[2]};
    return S_OK;
  }
  const std::span<const float> entries = EntriesOf(_Floats, vertex, 3);
  if (entries.empty()) return E_FAIL;
  xyz = {entries[0], entries[1], entries[2]};
  return S_OK;
}

// Converts what the array overload reads, so the same choice between doubles and floats holds
// here.
MekStatus MekTessCacheCurveVertexPositionLayer::Get(int vertex, MekMathPoint& position) const {
  std::array<double, 3> xyz{};
  const MekStatus status = Get(vertex, xyz);
  if (status == S_OK) position = MekMathPoint(xyz.data());
  return status;
}

MekStatus MekTessCacheCurveVertexTangentLayer::Get(int vertex, MekMathVector& tangent) const {
  return ReadVector(_Tangents, vertex, false, tangent);
}

MekStatus MekTessCacheCurveVertexWLayer::Get(int vertex, double& w) const {
  const std::span<const double> entries = EntriesOf(_Ws, vertex, 1);
  if (entries.empty()) return E_FAIL;
  w = entries[0];
  return S_OK;
}

MekStatus MekTessComputedCurveVertexTangentLayer::Get(int vertex, MekMathVector& tangent) const {
  // Template deduction makes no conversions, so the store is turned into a const span by hand.
  const std::span<const double> entries = EntriesOf(std::span<const double>(_Tangents), vertex, 3);
  if (entries.empty()) return E_FAIL;
  tangent = MekMathVector(entries.data());
  return S_OK;
}

MekStatus MekTessComputedCurveVertexTangentLayer::Set(int vertex, const MekMathVector& tangent) {
  return Set(vertex, tangent.GetX(), tangent.GetY(), tangent.GetZ());
}

MekStatus MekTessComputedCurveVertexTangentLayer::Set(int vertex, double x, double y, double z) {
  // The test for vertex < 1 must come first, since a negative number would wrap to a huge one as
  // std::size_t. With 6 values, vertex 2 passes (6 > 6 is false) and fills entries 3 to 5.
  if (vertex < 1 || 3 * std::size_t(vertex) > _Tangents.size()) return E_FAIL;
  double* const entries = &_Tangents[3 * std::size_t(vertex - 1)];
  entries[0] = x;
  entries[1] = y;
  entries[2] = z;
  return S_OK;
}

MekStatus MekTessCacheSurfaceVertexPositionLayer::Get(int vertex, MekMathPoint& position) const {
  const std::span<const float> xyz = EntriesOf(_Positions, vertex, 3);
  if (xyz.empty()) return E_FAIL;
  position = MekMathPoint(xyz[0], xyz[1], xyz[2]);
  return S_OK;
}

MekStatus MekTessCacheSurfaceVertexNormalLayer::Get(int vertex, MekMathVector& normal) const {
  return ReadVector(_Normals, vertex, _Negate, normal);
}

MekStatus MekTessCacheVertexFloatNormalLayer::Get(int vertex, std::array<float, 3>& xyz) const {
  const std::span<const float> entries = EntriesOf(_Normals, vertex, 3);
  if (entries.empty()) return E_FAIL;
  // The stored normals stay as they are; the flip is applied to the copy handed out.
  const float sign = _Negate ? -1.0f : 1.0f;
  xyz = {sign * entries[0], sign * entries[1], sign * entries[2]};
  return S_OK;
}

MekStatus MekTessCacheSurfaceVertexUVLayer::Get(int vertex, double& u, double& v) const {
  // Pairs lie one after another: vertex 2 has its u at index 2 and its v at index 3.
  const std::span<const double> entries = EntriesOf(_Uvs, vertex, 2);
  if (entries.empty()) return E_FAIL;
  u = entries[0];
  v = entries[1];
  return S_OK;
}
