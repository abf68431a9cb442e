// The growing mesh keeps its vertex data in flat arrays of the chosen precision. Its layers are small counted views
// that hold a reference on the mesh and read or write its arrays, so a layer that outlives its holder keeps the data.

#include "platform/polyhedral/MekPolyCompactMesh.h"

#include <limits>
#include <new>

namespace {

// Walks the numbers 1 to the count, which is fixed when the iterator is made, so vertices or
// triangles added afterwards are not visited. It holds no reference on the mesh. With a count of 0
// it is at its end at once; with 3 it gives 1, 2, 3 and ends when the current number is 4.
template <class Interface>
class RangeIterator final : public Interface {
 public:
  explicit RangeIterator(int count) : _Count(count) {}

  void Begin() override { _Current = 1; }
  bool End() const override { return _Current > _Count; }
  void Next() override { ++_Current; }
  int Get() const override { return _Current; }

 private:
  int _Count;
  int _Current = 1;
};

// Forwards by vertex number and keeps no pointer into the arrays, so it stays usable when
// AddVertex makes them reallocate. The range check is left to the mesh, whose E_FAIL is passed on.
class PositionLayer final : public MekIPolySurfaceVertexPositionLayer, public MekPooled {
 public:
  explicit PositionLayer(MekPolyCompactMesh& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int vertex, MekMathPoint& position) const override {
    return _Mesh->GetVertexPosition(vertex, position);
  }
  MekStatus Set(int vertex, const MekMathPoint& position) override {
    return _Mesh->SetVertexPosition(vertex, position);
  }

 private:
  MekRef<MekPolyCompactMesh> _Mesh;
};

// Building one touches no normals. GetVertexNormalLayer relies on this, because it makes the layer
// object before the array exists.
class NormalLayer final : public MekIPolySurfaceVertexNormalLayer, public MekPooled {
 public:
  explicit NormalLayer(MekPolyCompactMesh& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int vertex, MekMathVector& normal) const override { return _Mesh->GetVertexNormal(vertex, normal); }
  MekStatus Set(int vertex, const MekMathVector& normal) override { return _Mesh->SetVertexNormal(vertex, normal); }

 private:
  MekRef<MekPolyCompactMesh> _Mesh;
};

class UVLayer final : public MekIPolySurfaceVertexUVLayer, public MekPooled {
 public:
  explicit UVLayer(MekPolyCompactMesh& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int vertex, double& u, double& v) const override { return _Mesh->GetVertexUV(vertex, u, v); }
  MekStatus Set(int vertex, double u, double v) override { return _Mesh->SetVertexUV(vertex, u, v); }

 private:
  MekRef<MekPolyCompactMesh> _Mesh;
};

// Addressed by an ordered pair of vertices and not by one vertex number: from 2 to 5 and from 5 to
// 2 reach different entries.
class BarTangentLayer final : public MekIPolyOrientedBarTangentLayer, public MekPooled {
 public:
  explicit BarTangentLayer(MekPolyCompactMesh& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int from, int to, MekMathVector& tangent) const override {
    return _Mesh->GetBarTangent(from, to, tangent);
  }
  MekStatus Set(int from, int to, const MekMathVector& tangent) override {
    return _Mesh->SetBarTangent(from, to, tangent);
  }

 private:
  MekRef<MekPolyCompactMesh> _Mesh;
};

// Hands out a new layer over the mesh, or E_OUTOFMEMORY.
template <class Layer, class Interface>
MekStatus HandOut(MekPolyCompactMesh& mesh, MekRef<Interface>& layer) {
  // The nothrow form turns a failed allocation into a null handle, which the next line reports.
  // Adopt takes over the reference that the new object starts with, so nothing is counted twice.
  layer = MekRef<Interface>::Adopt(new (std::nothrow) Layer(mesh));
  return layer ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

MekPolyCompactMesh* MekPolyCompactMesh::Create(int vertexCapacity, int triangleCapacity, bool doublePrecision) {
  return new (std::nothrow) MekPolyCompactMesh(vertexCapacity, triangleCapacity, doublePrecision);
}

// The capacities only reserve memory and the mesh still starts empty. Room is set aside for
// positions and triangles alone, since the other layers may never be asked for.
MekPolyCompactMesh::MekPolyCompactMesh(int vertexCapacity, int triangleCapacity, bool doublePrecision)
    : _DoublePrecision(doublePrecision) {
  // A negative capacity becomes 0 here; cast straight to size_t it would turn into a huge request.
  const std::size_t vertices = vertexCapacity > 0 ? static_cast<std::size_t>(vertexCapacity) : 0;
  if (doublePrecision)
    _DoublePositions.reserve(3 * vertices);
  else
    _FloatPositions.reserve(3 * vertices);
  if (triangleCapacity > 0) _Triangles.reserve(static_cast<std::size_t>(triangleCapacity));
}

// Three values per vertex lie side by side, so vertex 3 starts at 3 * (3 - 1) = 6 and takes the
// places 6, 7 and 8. Only the array of the chosen precision is filled. There is no range check:
// callers must first test IsVertex and, for normals, that the layer is made.
MekMathCoordinates MekPolyCompactMesh::Read(const std::vector<float>& singles, const std::vector<double>& doubles,
                                            int vertex) const {
  const std::size_t at = 3 * static_cast<std::size_t>(vertex - 1);
  if (_DoublePrecision) return {doubles[at], doubles[at + 1], doubles[at + 2]};
  return {singles[at], singles[at + 1], singles[at + 2]};
}

// Uses the same places and has the same preconditions as Read. GetCoord fills three consecutive
// values from the address given.
void MekPolyCompactMesh::Write(std::vector<float>& singles, std::vector<double>& doubles, int vertex,
                               const MekMathCoordinates& xyz) {
  const std::size_t at = 3 * static_cast<std::size_t>(vertex - 1);
  if (_DoublePrecision)
    xyz.GetCoord(&doubles[at]);
  else
    xyz.GetCoord(&singles[at]);
}

// Sizes the new layer for the vertices already present, filled with zeros: with 4 vertices, 12
// normal values or 8 UV values. From then on AddVertex keeps it in step. Bar tangents live in a
// map and need no sizing, so for them only the flag is set. A second call returns early and leaves
// stored values alone.
void MekPolyCompactMesh::Make(Layer layer) {
  if (Has(layer)) return;
  const std::size_t values = 3 * static_cast<std::size_t>(_VertexCount);
  if (layer == kNormals && _DoublePrecision) _DoubleNormals.resize(values);
  if (layer == kNormals && !_DoublePrecision) _FloatNormals.resize(values);
  if (layer == kUVs) _UVs.resize(2 * static_cast<std::size_t>(_VertexCount));
  _Layers |= layer;
}

// Each array that is in use must grow by one entry here, because the accessors check a number
// against the vertex count and not against the array sizes. A layer that is not made is skipped;
// Make sizes it later from the count.
int MekPolyCompactMesh::AddVertex() {
  // One more vertex would overflow the int count, and 0 is free to signal this because numbers
  // start at 1.
  if (_VertexCount == std::numeric_limits<int>::max()) return 0;
  const auto grow = [](auto& values, std::size_t count) { values.insert(values.end(), count, 0); };
  if (_DoublePrecision) {
    grow(_DoublePositions, 3);
    if (Has(kNormals)) grow(_DoubleNormals, 3);
  } else {
    grow(_FloatPositions, 3);
    if (Has(kNormals)) grow(_FloatNormals, 3);
  }
  if (Has(kUVs)) grow(_UVs, 2);
  return ++_VertexCount;
}

int MekPolyCompactMesh::AddTriangle(const std::array<int, 3>& vertices) {
  // All three corners are checked before anything is stored, so a refused triangle leaves the mesh
  // unchanged. Corners that repeat, such as 1, 1, 2, are accepted.
  for (const int vertex : vertices)
    if (!IsVertex(vertex)) return 0;
  _Triangles.push_back(vertices);
  return GetNbTriangles();
}

// Replaces the corners in place and keeps the triangle's number. On E_FAIL the old corners remain.
MekStatus MekPolyCompactMesh::SetTriangle(int triangle, const std::array<int, 3>& vertices) {
  if (triangle < 1 || triangle > GetNbTriangles()) return E_FAIL;
  for (const int vertex : vertices)
    if (!IsVertex(vertex)) return E_FAIL;
  _Triangles[static_cast<std::size_t>(triangle - 1)] = vertices;
  return S_OK;
}

MekStatus MekPolyCompactMesh::GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const {
  using Interface = MekIPolySurfaceVertexIterator;
  iterator = MekRef<Interface>::Adopt(new RangeIterator<Interface>(_VertexCount));
  return S_OK;
}

MekStatus MekPolyCompactMesh::GetVertexPosition(int vertex, MekMathPoint& position) const {
  if (!IsVertex(vertex)) return E_FAIL;
  const MekMathCoordinates xyz = Read(_FloatPositions, _DoublePositions, vertex);
  position = MekMathPoint(xyz.GetX(), xyz.GetY(), xyz.GetZ());
  return S_OK;
}

MekStatus MekPolyCompactMesh::SetVertexPosition(int vertex, const MekMathPoint& position) {
  if (!IsVertex(vertex)) return E_FAIL;
  Write(_FloatPositions, _DoublePositions, vertex, position);
  return S_OK;
}

MekStatus MekPolyCompactMesh::GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const {
  using Interface = MekIPolyMeshTriangleIterator;
  iterator = MekRef<Interface>::Adopt(new RangeIterator<Interface>(GetNbTriangles()));
  return S_OK;
}

MekStatus MekPolyCompactMesh::GetTriangle(int triangle, std::array<int, 3>& vertices) const {
  if (triangle < 1 || triangle > GetNbTriangles()) return E_FAIL;
  vertices = _Triangles[static_cast<std::size_t>(triangle - 1)];
  return S_OK;
}

// Positions exist from the start, so unlike the other constant layers this one has no S_FALSE
// answer. The handle given out takes its own reference before the local writable one lets go, and
// is null if the layer could not be made.
MekStatus MekPolyCompactMesh::GetVertexPositionConstLayer(
    MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const {
  MekRef<MekIPolySurfaceVertexPositionLayer> writable;
  const MekStatus status = const_cast<MekPolyCompactMesh&>(*this).GetVertexPositionLayer(writable);
  layer = MekRef<MekIPolySurfaceVertexPositionConstLayer>(writable.Get());
  return status;
}

// Asking for the constant form never makes the normals: without them the caller gets S_FALSE and
// an empty handle, even if the handle held something before.
MekStatus MekPolyCompactMesh::GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const {
  layer = {};
  if (!Has(kNormals)) return S_FALSE;
  MekRef<MekIPolySurfaceVertexNormalLayer> writable;
  const MekStatus status = HandOut<NormalLayer>(const_cast<MekPolyCompactMesh&>(*this), writable);
  layer = MekRef<MekIPolySurfaceVertexNormalConstLayer>(writable.Get());
  return status;
}

MekStatus MekPolyCompactMesh::GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const {
  layer = {};
  if (!Has(kUVs)) return S_FALSE;
  return HandOut<UVLayer>(const_cast<MekPolyCompactMesh&>(*this), layer);
}

MekStatus MekPolyCompactMesh::GetOrientedBarTangentConstLayer(
    MekRef<MekIPolyOrientedBarTangentConstLayer>& layer) const {
  layer = {};
  if (!Has(kBarTangents)) return S_FALSE;
  MekRef<MekIPolyOrientedBarTangentLayer> writable;
  const MekStatus status = HandOut<BarTangentLayer>(const_cast<MekPolyCompactMesh&>(*this), writable);
  layer = MekRef<MekIPolyOrientedBarTangentConstLayer>(writable.Get());
  return status;
}

MekStatus MekPolyCompactMesh::GetVertexPositionLayer(MekRef<MekIPolySurfaceVertexPositionLayer>& layer) {
  return HandOut<PositionLayer>(*this, layer);
}

// The array is made only once the layer object exists, so running out of memory for the object
// does not leave the mesh with a normal layer nobody received. The UV and bar tangent versions
// keep the same order.
MekStatus MekPolyCompactMesh::GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) {
  const MekStatus status = HandOut<NormalLayer>(*this, layer);
  if (layer) Make(kNormals);
  return status;
}

MekStatus MekPolyCompactMesh::GetVertexUVLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) {
  const MekStatus status = HandOut<UVLayer>(*this, layer);
  if (layer) Make(kUVs);
  return status;
}

MekStatus MekPolyCompactMesh::GetOrientedBarTangentLayer(MekRef<MekIPolyOrientedBarTangentLayer>& layer) {
  const MekStatus status = HandOut<BarTangentLayer>(*this, layer);
  if (layer) Make(kBarTangents);
  return status;
}

MekStatus MekPolyCompactMesh::GetSupport(MekRef<MekIPolySupport>& support) const {
  support = _Support;
  return support ? S_OK : S_FALSE;
}

MekStatus MekPolyCompactMesh::GetVertexNormal(int vertex, MekMathVector& normal) const {
  if (!Has(kNormals) || !IsVertex(vertex)) return E_FAIL;
  const MekMathCoordinates xyz = Read(_FloatNormals, _DoubleNormals, vertex);
  normal = MekMathVector(xyz.GetX(), xyz.GetY(), xyz.GetZ());
  return S_OK;
}

// The vector is stored as given, without being normalised.
MekStatus MekPolyCompactMesh::SetVertexNormal(int vertex, const MekMathVector& normal) {
  if (!Has(kNormals) || !IsVertex(vertex)) return E_FAIL;
  Write(_FloatNormals, _DoubleNormals, vertex, normal);
  return S_OK;
}

MekStatus MekPolyCompactMesh::GetVertexUV(int vertex, double& u, double& v) const {
  if (!Has(kUVs) || !IsVertex(vertex)) return E_FAIL;
  u = _UVs[2 * static_cast<std::size_t>(vertex - 1)];
  v = _UVs[2 * static_cast<std::size_t>(vertex - 1) + 1];
  return S_OK;
}

// Two values per vertex: vertex 3 has its u at place 4 and its v at place 5.
MekStatus MekPolyCompactMesh::SetVertexUV(int vertex, double u, double v) {
  if (!Has(kUVs) || !IsVertex(vertex)) return E_FAIL;
  _UVs[2 * static_cast<std::size_t>(vertex - 1)] = u;
  _UVs[2 * static_cast<std::size_t>(vertex - 1) + 1] = v;
  return S_OK;
}

// Needs no test of the layer or the vertex numbers, because SetBarTangent lets in only valid pairs
// once the layer is made; anything else is simply not found.
MekStatus MekPolyCompactMesh::GetBarTangent(int from, int to, MekMathVector& tangent) const {
  const auto found = _BarTangents.find({from, to});
  if (found == _BarTangents.end()) return E_FAIL;
  tangent = found->second;
  return S_OK;
}

// Setting the same ordered pair again replaces its tangent. The two vertices need not be joined by
// a triangle.
MekStatus MekPolyCompactMesh::SetBarTangent(int from, int to, const MekMathVector& tangent) {
  if (!Has(kBarTangents) || !IsVertex(from) || !IsVertex(to)) return E_FAIL;
  _BarTangents[{from, to}] = tangent;
  return S_OK;
}
