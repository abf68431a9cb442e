/*
 * Answers mesh queries from arrays that are moved in at construction. A caller's index becomes an
 * array offset by subtracting the index of the first element, and an offset outside the array is
 * refused. Iterators and layers are made anew for each request, and the normal layer reads back
 * through the mesh instead of copying its data.
 */
#include "platform/polyhedral/MekPolyTriangleMesh.h"

#include <cstdint>
#include <utility>

#include "platform/polyhedral/MekPolyRangeIterator.h"
#include "platform/polyhedral/MekPolySurfacePositionLayer.h"

namespace {

// Keeps a reference on the mesh, so that a caller may hold the layer and still read normals
// through it.
class NormalLayer final : public MekIPolySurfaceVertexNormalConstLayer {
 public:
  explicit NormalLayer(const MekPolyTriangleMesh& mesh) : _Mesh(&mesh) {}

  MekStatus Get(int vertex, MekMathVector& normal) const override { return _Mesh->GetVertexNormal(vertex, normal); }

 private:
  MekRef<const MekPolyTriangleMesh> _Mesh;
};

template <class Item>
MekStatus ReadItem(const std::vector<Item>& items, int firstIndex, int index, Item& item) {
  // The subtraction is done in 64 bits, so that no pair of int values can overflow it. With
  // firstIndex 1 and three items, index 3 gives offset 2, while 0 and 4 fail and leave item as it
  // was.
  const std::int64_t offset = std::int64_t{index} - firstIndex;
  if (offset < 0 || offset >= std::ssize(items)) return E_FAIL;
  item = items[offset];
  return S_OK;
}

}  // namespace

MekPolyTriangleMesh::MekPolyTriangleMesh(std::vector<MekMathPoint> positions, std::vector<MekMathVector> normals,
                                         std::vector<std::array<int, 3>> triangles, int firstVertex)
    : _Positions(std::move(positions)),
      _Normals(std::move(normals)),
      _Triangles(std::move(triangles)),
      _FirstVertex(firstVertex) {}

MekStatus MekPolyTriangleMesh::GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const {
  using Interface = MekIPolySurfaceVertexIterator;
  iterator = MekRef<Interface>::Adopt(new MekPolyRangeIterator<Interface>(_FirstVertex, GetNbVertices()));
  return S_OK;
}

MekStatus MekPolyTriangleMesh::GetVertexPosition(int vertex, MekMathPoint& position) const {
  return ReadItem(_Positions, _FirstVertex, vertex, position);
}

MekStatus MekPolyTriangleMesh::GetVertexPositionConstLayer(
    MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const {
  layer = MekRef<MekIPolySurfaceVertexPositionConstLayer>::Adopt(new MekPolySurfacePositionLayer(*this));
  return S_OK;
}

MekStatus MekPolyTriangleMesh::GetVertexNormal(int vertex, MekMathVector& normal) const {
  return ReadItem(_Normals, _FirstVertex, vertex, normal);
}

MekStatus MekPolyTriangleMesh::GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const {
  // Without normals every Get of the layer would fail, so the base class gives the answer instead.
  if (_Normals.empty()) return MekIPolyMesh::GetVertexNormalConstLayer(layer);
  layer = MekRef<MekIPolySurfaceVertexNormalConstLayer>::Adopt(new NormalLayer(*this));
  return S_OK;
}

MekStatus MekPolyTriangleMesh::GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const {
  using Interface = MekIPolyMeshTriangleIterator;
  // The start must match the 1 that GetTriangle passes to ReadItem.
  iterator = MekRef<Interface>::Adopt(new MekPolyRangeIterator<Interface>(1, GetNbTriangles()));
  return S_OK;
}

MekStatus MekPolyTriangleMesh::GetTriangle(int triangle, std::array<int, 3>& vertices) const {
  return ReadItem(_Triangles, 1, triangle, vertices);
}
