/*
 * Stores an indexed triangle mesh in parallel arrays, with one slot per vertex in positions, cells
 * and whichever of normals and UVs the mesh was made with. Vertices must be added before the
 * triangles or per-vertex data that refer to them. Layers copy nothing: they pass each vertex
 * number back to the mesh's own getters and setters, so a value set through one layer is read at
 * once through another. Numbers stay valid as the mesh grows, because nothing here removes a
 * vertex or triangle.
 */
#include "platform/polyhedral/MekPolyMeshImpl.h"

#include <cstddef>

#include "platform/polyhedral/MekPolyRangeIterator.h"
#include "platform/polyhedral/MekPolySurfacePositionLayer.h"

namespace {

// The layers read and write through the mesh, which they keep alive.
class NormalLayer final : public MekIPolySurfaceVertexNormalLayer {
 public:
  explicit NormalLayer(MekPolyMeshImpl& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int vertex, MekMathVector& normal) const override { return _Mesh->GetNormal(vertex, normal); }
  MekStatus Set(int vertex, const MekMathVector& normal) override { return _Mesh->SetNormal(vertex, normal); }

 private:
  MekRef<MekPolyMeshImpl> _Mesh;
};

class UVLayer final : public MekIPolySurfaceVertexUVLayer {
 public:
  explicit UVLayer(MekPolyMeshImpl& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int vertex, double& u, double& v) const override { return _Mesh->GetUV(vertex, u, v); }
  MekStatus Set(int vertex, double u, double v) override { return _Mesh->SetUV(vertex, u, v); }

 private:
  MekRef<MekPolyMeshImpl> _Mesh;
};

class CellLayer final : public MekIPolyVertexCellLayer {
 public:
  // Holds the mesh as const, since cells are only read here; they are set through SetVertexCell.
  explicit CellLayer(const MekPolyMeshImpl& mesh) : _Mesh(&mesh) {}
  MekStatus Get(int vertex, MekCell*& cell) const override { return _Mesh->GetCell(vertex, cell); }

 private:
  MekRef<const MekPolyMeshImpl> _Mesh;
};

// Turns a number counted from 1 into an array index, so 1 gives 0. Callers check the range first:
// 0 would wrap to the largest size_t.
std::size_t At(int number) { return static_cast<std::size_t>(number - 1); }

}  // namespace

MekRef<MekPolyMeshImpl> MekPolyMeshImpl::New(int precision, unsigned char withNormals, unsigned char withUVs) {
  return MekRef<MekPolyMeshImpl>::Adopt(new MekPolyMeshImpl(precision != 0, withNormals != 0, withUVs != 0));
}

// Passing through float drops the digits that single precision can't hold, though the result is
// still stored as doubles: 0.1 becomes about 0.1000000015.
MekMathPoint MekPolyMeshImpl::Rounded(const MekMathPoint& position) const {
  if (_Double) return position;
  return MekMathPoint(static_cast<float>(position[0]), static_cast<float>(position[1]),
                      static_cast<float>(position[2]));
}

// Grows every array in use by one slot, which is why the other methods can check a vertex against
// the position count alone. The count after the push is the new number.
int MekPolyMeshImpl::AddVertex(const MekMathPoint& position) {
  _Positions.push_back(Rounded(position));
  if (_WithNormals) _Normals.emplace_back();
  if (_WithUVs) _UVs.push_back({0, 0});
  _Cells.push_back(nullptr);
  return GetNbVertices();
}

int MekPolyMeshImpl::AddTriangle(const std::array<int, 3>& vertices) {
  // All corners are checked before anything is stored, so a refused triangle leaves the mesh
  // unchanged. With 3 vertices, {1, 2, 4} gives 0. Repeated corners such as {1, 1, 2} are
  // accepted.
  for (const int vertex : vertices)
    if (!Holds(vertex)) return 0;
  _Triangles.push_back(vertices);
  return GetNbTriangles();
}

MekStatus MekPolyMeshImpl::SetVertexCell(int vertex, MekCell* cell) {
  if (!Holds(vertex)) return E_FAIL;
  // Only the pointer is kept, with no reference taken, so the cell must outlive its use through
  // this mesh.
  _Cells[At(vertex)] = cell;
  // Set even for a null cell and never cleared, so the cell layer stays available from the first
  // successful call on.
  _HasCells = true;
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const {
  using Interface = MekIPolySurfaceVertexIterator;
  // The count is taken now; vertices added later are not walked by this iterator.
  iterator = MekRef<Interface>::Adopt(new MekPolyRangeIterator<Interface>(1, GetNbVertices()));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetVertexPosition(int vertex, MekMathPoint& position) const {
  if (!Holds(vertex)) return E_FAIL;
  position = _Positions[At(vertex)];
  return S_OK;
}

MekStatus MekPolyMeshImpl::SetVertexPosition(int vertex, const MekMathPoint& position) {
  if (!Holds(vertex)) return E_FAIL;
  // Rounded as in AddVertex, so that moving a vertex can't bring double precision into a
  // single-precision mesh.
  _Positions[At(vertex)] = Rounded(position);
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const {
  layer = MekRef<MekIPolySurfaceVertexPositionConstLayer>::Adopt(new MekPolySurfacePositionLayer(*this));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const {
  // Emptied first, so that S_FALSE never leaves the caller holding a layer from an earlier query.
  layer = {};
  if (!_WithNormals) return S_FALSE;
  // NormalLayer also serves writing and so needs a non-const mesh, hence the cast.
  layer = MekRef<MekIPolySurfaceVertexNormalConstLayer>::Adopt(new NormalLayer(const_cast<MekPolyMeshImpl&>(*this)));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) {
  layer = {};
  if (!_WithNormals) return S_FALSE;
  layer = MekRef<MekIPolySurfaceVertexNormalLayer>::Adopt(new NormalLayer(*this));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const {
  return const_cast<MekPolyMeshImpl&>(*this).GetVertexUVLayer(layer);
}

MekStatus MekPolyMeshImpl::GetVertexUVLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) {
  layer = {};
  if (!_WithUVs) return S_FALSE;
  layer = MekRef<MekIPolySurfaceVertexUVLayer>::Adopt(new UVLayer(*this));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetReservedVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const {
  layer = {};
  if (!_HasCells) return S_FALSE;
  layer = MekRef<MekIPolyVertexCellLayer>::Adopt(new CellLayer(*this));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const {
  using Interface = MekIPolyMeshTriangleIterator;
  iterator = MekRef<Interface>::Adopt(new MekPolyRangeIterator<Interface>(1, GetNbTriangles()));
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetTriangle(int triangle, std::array<int, 3>& vertices) const {
  // Holds tests vertex numbers, so triangles need a range check of their own.
  if (triangle < 1 || triangle > GetNbTriangles()) return E_FAIL;
  vertices = _Triangles[At(triangle)];
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetNormal(int vertex, MekMathVector& normal) const {
  if (!_WithNormals || !Holds(vertex)) return E_FAIL;
  normal = _Normals[At(vertex)];
  return S_OK;
}

MekStatus MekPolyMeshImpl::SetNormal(int vertex, const MekMathVector& normal) {
  if (!_WithNormals || !Holds(vertex)) return E_FAIL;
  _Normals[At(vertex)] = normal;
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetUV(int vertex, double& u, double& v) const {
  if (!_WithUVs || !Holds(vertex)) return E_FAIL;
  u = _UVs[At(vertex)][0];
  v = _UVs[At(vertex)][1];
  return S_OK;
}

MekStatus MekPolyMeshImpl::SetUV(int vertex, double u, double v) {
  if (!_WithUVs || !Holds(vertex)) return E_FAIL;
  _UVs[At(vertex)] = {u, v};
  return S_OK;
}

MekStatus MekPolyMeshImpl::GetCell(int vertex, MekCell*& cell) const {
  // Cleared before the check, unlike the outputs of the other getters, which keep their old value
  // on E_FAIL. S_OK with null means a vertex that has been given no cell.
  cell = nullptr;
  if (!Holds(vertex)) return E_FAIL;
  cell = _Cells[At(vertex)];
  return S_OK;
}
