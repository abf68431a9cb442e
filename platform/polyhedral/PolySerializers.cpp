// The serializers of polyhedral layers and triangle sets, and the compact numbering of a surface's vertices.

#include "platform/polyhedral/MekPolyLayerSerializers.h"
#include "platform/polyhedral/MekPolyMeshTriangleSetSerializer.h"
#include "platform/polyhedral/MekPolySurfaceCompactVertexIndexMapper.h"

namespace {

// The buffer pointer is taken by reference, so it moves on with each value and the next vertex is
// written behind this one. The size is not known here: the caller must provide Count values for
// each vertex.
template <class Value, std::size_t Count>
void Put(Value*& buffer, const std::array<double, Count>& values) {
  for (const double value : values) *buffer++ = static_cast<Value>(value);
}

// Reads each vertex of the curve through the reader, which answers a status and the values of that vertex.
template <class Value, class Reader>
MekStatus WriteCurve(const MekIPolyCurve& curve, Value* buffer, Reader read) {
  // The curve's own vertex order is the order in the buffer. The loop ends at vertex 0, so an
  // empty curve writes nothing and succeeds.
  for (int vertex = curve.GetFirstVertex(); vertex != 0; vertex = curve.GetNextVertex(vertex)) {
    const auto [status, values] = read(vertex);
    // Stops at the first vertex that cannot be read; the values of the vertices before it are
    // already in the buffer.
    if (MekFailed(status)) return status;
    Put(buffer, values);
  }
  return S_OK;
}

template <class Value>
MekStatus WriteCurvePositions(const MekIPolyCurve& curve, Value* buffer) {
  MekRef<MekIPolyCurveVertexPositionConstLayer> layer;
  const MekStatus status = curve.GetVertexPositionConstLayer(layer);
  // Without a layer the curve's own answer is passed on and the buffer is untouched. That answer
  // may be a success code, which then does not mean that values were written.
  if (!layer) return status;
  return WriteCurve(curve, buffer, [&layer](int vertex) {
    std::array<double, 3> xyz{};
    const MekStatus read = layer->Get(vertex, xyz);
    return std::pair{read, xyz};
  });
}

template <class Value>
MekStatus WriteCurveWs(const MekIPolyCurve& curve, Value* buffer) {
  MekRef<MekIPolyCurveVertexWConstLayer> layer;
  const MekStatus status = curve.GetVertexWConstLayer(layer);
  if (!layer) return status;
  return WriteCurve(curve, buffer, [&layer](int vertex) {
    // The single value sits in an array of one so that WriteCurve and Put handle it like a
    // position.
    std::array<double, 1> w{};
    const MekStatus read = layer->Get(vertex, w[0]);
    return std::pair{read, w};
  });
}

// The iterator alone decides the order of the values. To match the indices written by the triangle
// set serializer, it must visit the vertices in the same order, without repeats, as the one that
// built the index mapper.
template <class Value, class Reader>
MekStatus WriteSurface(MekIPolySurfaceVertexIterator& iterator, Value* buffer, Reader read) {
  for (iterator.Begin(); !iterator.End(); iterator.Next()) {
    const auto [status, values] = read(iterator.GetVertex());
    if (MekFailed(status)) return status;
    Put(buffer, values);
  }
  return S_OK;
}

template <class Layer>
auto CoordinatesOf(const Layer& layer) {
  // Positions and normals share this reader because both layers offer GetCoordinates. It holds the
  // layer by reference and so must not outlive it; here it is used up within the call.
  return [&layer](int vertex) {
    std::array<double, 3> xyz{};
    const MekStatus status = layer.GetCoordinates(vertex, xyz);
    return std::pair{status, xyz};
  };
}

auto UVsOf(const MekIPolySurfaceVertexUVLayer& layer) {
  return [&layer](int vertex) {
    std::array<double, 2> uv{};
    const MekStatus status = layer.Get(vertex, uv[0], uv[1]);
    return std::pair{status, uv};
  };
}

}  // namespace

// The buffer needs three values for each vertex, x, y and z together: 30 values for a curve of 10
// vertices.
MekStatus MekPolyCurveVertexPositionLayerSerializer::Serialize(const MekIPolyCurve& curve, double* buffer) {
  return WriteCurvePositions(curve, buffer);
}
MekStatus MekPolyCurveVertexPositionLayerSerializer::Serialize(const MekIPolyCurve& curve, float* buffer) {
  return WriteCurvePositions(curve, buffer);
}
// The buffer needs one value for each vertex.
MekStatus MekPolyCurveVertexWLayerSerializer::Serialize(const MekIPolyCurve& curve, double* buffer) {
  return WriteCurveWs(curve, buffer);
}
MekStatus MekPolyCurveVertexWLayerSerializer::Serialize(const MekIPolyCurve& curve, float* buffer) {
  return WriteCurveWs(curve, buffer);
}

MekStatus MekPolySurfaceVertexPositionLayerSerializer::Serialize(const MekIPolySurfaceVertexPositionConstLayer& layer,
                                                                 MekIPolySurfaceVertexIterator& iterator,
                                                                 double* buffer) {
  return WriteSurface(iterator, buffer, CoordinatesOf(layer));
}
MekStatus MekPolySurfaceVertexPositionLayerSerializer::Serialize(const MekIPolySurfaceVertexPositionConstLayer& layer,
                                                                 MekIPolySurfaceVertexIterator& iterator,
                                                                 float* buffer) {
  return WriteSurface(iterator, buffer, CoordinatesOf(layer));
}
MekStatus MekPolySurfaceVertexNormalLayerSerializer::Serialize(const MekIPolySurfaceVertexNormalConstLayer& layer,
                                                               MekIPolySurfaceVertexIterator& iterator,
                                                               double* buffer) {
  return WriteSurface(iterator, buffer, CoordinatesOf(layer));
}
MekStatus MekPolySurfaceVertexNormalLayerSerializer::Serialize(const MekIPolySurfaceVertexNormalConstLayer& layer,
                                                               MekIPolySurfaceVertexIterator& iterator, float* buffer) {
  return WriteSurface(iterator, buffer, CoordinatesOf(layer));
}
// The buffer needs two values for each vertex, u before v.
MekStatus MekPolySurfaceVertexUVLayerSerializer::Serialize(const MekIPolySurfaceVertexUVLayer& layer,
                                                           MekIPolySurfaceVertexIterator& iterator, double* buffer) {
  return WriteSurface(iterator, buffer, UVsOf(layer));
}
MekStatus MekPolySurfaceVertexUVLayerSerializer::Serialize(const MekIPolySurfaceVertexUVLayer& layer,
                                                           MekIPolySurfaceVertexIterator& iterator, float* buffer) {
  return WriteSurface(iterator, buffer, UVsOf(layer));
}

MekPolySurfaceCompactVertexIndexMapper::MekPolySurfaceCompactVertexIndexMapper(
    const MekIPolySurface& /*surface*/, MekIPolySurfaceVertexIterator& iterator) {
  // The next number is the size of the map before the insertion, so numbering starts at 0 and has
  // no gaps. A vertex met again keeps its first number: the visits 7, 3, 7, 9 give 7 the number 0,
  // 3 the number 1 and 9 the number 2.
  for (iterator.Begin(); !iterator.End(); iterator.Next())
    _Positions.try_emplace(iterator.GetVertex(), static_cast<int>(_Positions.size()));
}

MekStatus MekPolySurfaceCompactVertexIndexMapper::Map(int vertex, int& position) const {
  // A vertex that the iterator did not visit fails, and position keeps its former value.
  const auto found = _Positions.find(vertex);
  if (found == _Positions.end()) return E_FAIL;
  position = found->second;
  return S_OK;
}

// Writes three ints for each triangle, in the order of the mesh's triangle iterator; the buffer
// must have room for them.
MekStatus MekPolyMeshTriangleSetSerializer::Serialize(const MekIPolyMesh& mesh,
                                                      const MekPolySurfaceCompactVertexIndexMapper& mapper, int* buffer,
                                                      Operator op, int offset) {
  MekRef<MekIPolyMeshTriangleVertexIterator> triangles;
  const MekStatus status = mesh.GetTriangleVertexIterator(triangles);
  if (!triangles) return MekFailed(status) ? status : E_FAIL;
  for (triangles->Begin(); !triangles->End(); triangles->Next()) {
    std::array<int, 3> vertices{};
    triangles->Get(vertices);
    // The operator runs before the mapping, so it sees the mesh's own vertex numbers and not the
    // compact ones.
    op(vertices);
    MekStatus mapped = S_OK;
    // Map takes the vertex by value and writes through the reference, so one variable can serve
    // for both. With 7, 3 and 9 mapped to 0, 1 and 2 and an offset of 100, the triangle {3, 9, 7}
    // becomes {101, 102, 100}. A vertex that cannot be mapped keeps its number and gets no offset.
    for (int& vertex : vertices)
      if (const MekStatus one = mapper.Map(vertex, vertex); MekFailed(one))
        mapped = one;
      else
        vertex += offset;
    // The triangle is written before the failure is answered, so after a failure the buffer ends
    // with the triangle that could not be mapped completely.
    for (const int vertex : vertices) *buffer++ = vertex;
    if (MekFailed(mapped)) return mapped;
  }
  return S_OK;
}
