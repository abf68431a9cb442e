// The poly mesh storage writes straight into a compact mesh. Numbers that come in count from 0; the mesh counts from
// 1. The builders fill the mesh in order, vertices first, so every append must get the next number: a mesh that
// numbers otherwise is not the one the builder is describing, and the storage says so.

#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"

#include <new>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXOutput.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"

namespace {

// A null pointer becomes a default vector, so the callers that pass optional normals or tangents
// store a value rather than skip the entry.
MekMathVector VectorOf(const double* xyz) { return xyz ? MekMathVector(xyz) : MekMathVector(); }

// Two equal corners are enough to refuse a triangle. The test compares numbers, not positions, so
// distinct vertices at the same place pass.
bool IsDegenerate(const int corners[3]) {
  return corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2];
}

void ReportDegenerateTriangle() {
  MekRIXOutput::GetOut()
      << "error!! degenerate triangle not acceptable in MekRIXUVTessPolyMeshStorage::StoreMeshTriangle" << '\n';
}

// Reads one vertex's data out of buffers, in the precision that they hold.
struct BufferRow {
  // The flags tell a value that was read from the zeros the arrays start with; a reader must look
  // at them before using an array.
  double _Position[3] = {};
  double _Normal[3] = {};
  double _UV[2] = {};
  bool _HasPosition = false, _HasNormal = false, _HasUV = false;

  BufferRow(const MekMathPolyBuffers& buffers, int vertex) {
    // Coordinates are packed by threes: vertex 2 starts at 6 and needs an array of at least 9
    // values. The cast comes before any large product can overflow an int.
    const std::size_t at = 3 * static_cast<std::size_t>(vertex);
    const auto& floats = buffers.GetVertexCoordinates();
    const auto& doubles = buffers.GetVertexDoubleCoordinates();
    // Single precision is tried first, and the doubles serve when the float array does not reach
    // this vertex. If neither does, the position stays marked as absent.
    if (at + 3 <= floats.size()) {
      for (int axis = 0; axis < 3; ++axis) _Position[axis] = floats[at + axis];
      _HasPosition = true;
    } else if (at + 3 <= doubles.size()) {
      for (int axis = 0; axis < 3; ++axis) _Position[axis] = doubles[at + axis];
      _HasPosition = true;
    }
    const auto& vectors = buffers.GetVertexVectors();
    // With a single shared vector, every vertex reads its normal from offset 0.
    const std::size_t normalAt = buffers.HasSingleVector() ? 0 : at;
    if (normalAt + 3 <= vectors.size()) {
      for (int axis = 0; axis < 3; ++axis) _Normal[axis] = vectors[normalAt + axis];
      _HasNormal = true;
    }
    const auto& uvs = buffers.GetVertexUVs();
    const std::size_t uvAt = 2 * static_cast<std::size_t>(vertex);
    if (uvAt + 2 <= uvs.size()) {
      _UV[0] = uvs[uvAt];
      _UV[1] = uvs[uvAt + 1];
      _HasUV = true;
    }
  }
};

}  // namespace

// _Mesh is set last, once the requested layers and the support exist. A non-null _Mesh therefore
// means a complete storage, and after a failure the methods answer E_FAIL instead of working on
// half a mesh. Construction itself reports nothing.
MekRIXUVTessPolyMeshStorage::MekRIXUVTessPolyMeshStorage(MekFace* face, int orientation, int vertexCount,
                                                         int triangleCount, bool withNormals, bool withUVs,
                                                         bool withTangents, bool doublePrecision) {
  MekRef<MekPolyCompactMesh> mesh =
      MekRef<MekPolyCompactMesh>::Adopt(MekPolyCompactMesh::Create(vertexCount, triangleCount, doublePrecision));
  if (!mesh || MekFailed(mesh->GetVertexPositionLayer(_Positions))) return;
  // A layer that was not asked for counts as made and its member stays null, which the store
  // methods later test.
  const bool made = (!withNormals || MekSucceeded(mesh->GetVertexNormalLayer(_Normals))) &&
                    (!withUVs || MekSucceeded(mesh->GetVertexUVLayer(_UVs))) &&
                    (!withTangents || MekSucceeded(mesh->GetOrientedBarTangentLayer(_Tangents)));
  MekRef<MekIPolySupport> support;
  // The orientation is reduced to a sign: -3 gives -1, while 0 and 5 give 1. Without a face no
  // support is built, and that is not a failure.
  if (made && face)
    support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXFaceSupport(*face, orientation < 0 ? -1 : 1));
  if (!made || (face && !support)) {
    // The layers were taken from a mesh that is not being kept, so they are cleared; otherwise the
    // guards in the store methods would let writes through to it.
    _Positions = {};
    _Normals = {};
    _UVs = {};
    _Tangents = {};
    return;
  }
  mesh->SetSupport(support.Get());
  _Mesh = std::move(mesh);
}

MekStatus MekRIXUVTessPolyMeshStorage::BeginFaceMeshStorage(int vertexCount, int /*triangleCount*/) {
  if (!_Mesh) return E_FAIL;
  // Creates the vertices that StoreMeshVertex later places, so it must run first. For three
  // vertices the mesh has to answer 1, 2, 3; a second call on the same mesh would be answered 4
  // and fail. Vertices added before a failure stay in the mesh.
  for (int vertex = 0; vertex < vertexCount; ++vertex)
    if (_Mesh->AddVertex() != vertex + 1) return E_FAIL;
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::StoreMeshVertex(int vertex, const double xyz[3]) {
  if (!_Positions) return E_FAIL;
  return _Positions->Set(vertex + 1, MekMathPoint(xyz));
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateMeshVertex(int vertex, const double xyz[3]) {
  return StoreMeshVertex(vertex, xyz);
}

// Takes the mesh's own number, counted from 1, unlike the public store methods. The caller must
// have checked _Normals.
MekStatus MekRIXUVTessPolyMeshStorage::SetNormal(int meshVertex, const double* normal, int reverse) {
  const MekMathVector value = VectorOf(normal);
  return _Normals->Set(meshVertex, reverse ? -value : value);
}

MekStatus MekRIXUVTessPolyMeshStorage::StoreMeshVertexNormal(int vertex, const double* normal, int reverse) {
  if (!_Normals) return E_FAIL;
  return SetNormal(vertex + 1, normal, reverse);
}

MekStatus MekRIXUVTessPolyMeshStorage::StoreMeshVertexUVs(int vertex, const double uv[2]) {
  if (!_UVs) return E_FAIL;
  return _UVs->Set(vertex + 1, uv[0], uv[1]);
}

//   a         a
//  / \   ->  / \      With reverse the triangle (a, b, c) is stored as (a, c, b).
// b---c     c---b
MekStatus MekRIXUVTessPolyMeshStorage::AddTriangle(const int corners[3], int reverse, int& number) {
  // Zero tells the caller that no triangle was added, since the mesh numbers from 1.
  number = 0;
  if (IsDegenerate(corners)) {
    ReportDegenerateTriangle();
    return E_FAIL;
  }
  // Corners (0, 1, 2) become (1, 2, 3), or (1, 3, 2) with reverse. The first corner keeps its
  // place and the winding turns.
  const int a = corners[0] + 1, b = corners[1] + 1, c = corners[2] + 1;
  number = _Mesh->AddTriangle(reverse ? std::array<int, 3>{a, c, b} : std::array<int, 3>{a, b, c});
  // Success means that the triangle was handed to the mesh. Whether it got the expected number is
  // for the caller to compare.
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::StoreMeshTriangle(int triangle, const int corners[3], int reverse) {
  if (!_Mesh) return E_FAIL;
  int number = 0;
  if (MekFailed(AddTriangle(corners, reverse, number))) return E_FAIL;
  // Triangle 4 must come back as number 5. On a mismatch the triangle is already in the mesh and
  // is not taken out again.
  return number == triangle + 1 ? S_OK : E_FAIL;
}

MekStatus MekRIXUVTessPolyMeshStorage::AddVerticesAndTriangles(int /*firstVertex*/, int /*vertexCount*/,
                                                               int firstTriangle, int triangleCount, const int* corners,
                                                               int reverse) {
  if (!_Mesh) return E_FAIL;
  MekStatus status = S_OK;
  // Counts stored triangles, not those read. With firstTriangle 0 and the second of three
  // degenerate, the first and third get numbers 1 and 2, and the call still ends with E_FAIL.
  int expected = firstTriangle + 1;
  for (int triangle = 0; triangle < triangleCount; ++triangle) {
    int number = 0;
    // The offset is computed in ptrdiff_t, so a long corner list does not overflow an int.
    if (MekFailed(AddTriangle(corners + 3 * static_cast<std::ptrdiff_t>(triangle), reverse, number))) {
      status = E_FAIL;
      continue;
    }
    // Unlike a degenerate triangle, which is passed over, a wrong number ends the call: the
    // numbers of the triangles after it would be off as well.
    if (number != expected) return E_FAIL;
    ++expected;
  }
  return status;
}

MekStatus MekRIXUVTessPolyMeshStorage::GetMeshVertex(int vertex, double xyz[3]) {
  if (!_Positions) return E_FAIL;
  MekMathPoint position;
  const MekStatus status = _Positions->Get(vertex + 1, position);
  // On failure xyz keeps what the caller had in it.
  if (MekSucceeded(status)) position.GetCoord(xyz);
  return status;
}

MekStatus MekRIXUVTessPolyMeshStorage::GetMeshTriangle(int triangle, int corners[3]) {
  if (!_Mesh) return E_FAIL;
  std::array<int, 3> vertices{};
  const MekStatus status = _Mesh->GetTriangle(triangle + 1, vertices);
  if (MekFailed(status)) return status;
  for (int corner = 0; corner < 3; ++corner) corners[corner] = vertices[corner] - 1;
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateMeshTriangle(int triangle, const int corners[3]) {
  if (!_Mesh) return E_FAIL;
  // Corners are stored in the order given: there is no reverse here and no degenerate test, so the
  // caller must supply the final winding.
  return _Mesh->SetTriangle(triangle + 1, {corners[0] + 1, corners[1] + 1, corners[2] + 1});
}

MekStatus MekRIXUVTessPolyMeshStorage::StoreMeshBarTangents(int first, int second, const double* atFirst,
                                                            const double* atSecond) {
  if (!_Tangents) return E_FAIL;
  // Tangents are keyed by the ordered pair of bar ends, the end they belong to first. For the bar
  // from 0 to 4, the tangent at 0 goes under (1, 5) and the one at 4 under (5, 1). If the first
  // write fails the second is not tried.
  const MekStatus forward = _Tangents->Set(first + 1, second + 1, VectorOf(atFirst));
  if (MekFailed(forward)) return forward;
  return _Tangents->Set(second + 1, first + 1, VectorOf(atSecond));
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateVertex(int meshVertex, const VertexData& data, bool onlyUnplaced,
                                                    int reverse) {
  if (data._Position) {
    MekMathPoint current;
    if (const MekStatus status = _Positions->Get(meshVertex, current); MekFailed(status)) return status;
    // A position equal to the origin stands for a vertex not yet placed. With onlyUnplaced the
    // first position written away from the origin therefore stays, and later rows leave it alone.
    // Normals and UVs below have no such test and are overwritten.
    if (!onlyUnplaced || current == MekMathO) _Positions->Set(meshVertex, MekMathPoint(data._Position));
  }
  // Data for a layer that this storage lacks is passed over without an error, whereas
  // StoreMeshVertexNormal and StoreMeshVertexUVs answer E_FAIL.
  if (data._Normal && _Normals) SetNormal(meshVertex, data._Normal, reverse);
  if (data._UV && _UVs) _UVs->Set(meshVertex, data._UV[0], data._UV[1]);
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateMeshVertices(int firstVertex, int count, const double* positions,
                                                          const double* normals, const double* uvs, int singleNormal,
                                                          int reverse) {
  if (!_Positions) return E_FAIL;
  for (int k = 0; k < count; ++k) {
    const VertexData data = VertexData::Row(k, positions, normals, uvs, singleNormal);
    // With firstVertex 10, row 2 goes to mesh vertex 13. A failure stops the loop, and the rows
    // before it stay written.
    if (const MekStatus status = UpdateVertex(firstVertex + k + 1, data, true, reverse); MekFailed(status))
      return status;
  }
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateMeshVertices(const MekMathPolyBuffers* buffers, int firstVertex,
                                                          int reverse) {
  if (!buffers || !_Positions) return E_FAIL;
  for (int k = 0; k < buffers->GetNbVertices(); ++k) {
    const BufferRow row(*buffers, k);
    // The data points into row's arrays, so row must live until UpdateVertex returns. What the
    // buffers lack is passed as null and leaves the mesh value unchanged.
    const VertexData data{row._HasPosition ? row._Position : nullptr, row._HasNormal ? row._Normal : nullptr,
                          row._HasUV ? row._UV : nullptr};
    if (const MekStatus status = UpdateVertex(firstVertex + k + 1, data, true, reverse); MekFailed(status))
      return status;
  }
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateMeshVerticesAlongCurve(const MekMathPolyBuffers* /*buffers*/,
                                                                    const int* /*vertices*/, int /*reverse*/) {
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::UpdateMeshVerticesAlongCurve(int count, const int* vertices,
                                                                    const double* positions, const double* normals,
                                                                    const double* uvs, int singleNormal, int reverse) {
  if (!_Positions) return E_FAIL;
  for (int k = 0; k < count; ++k) {
    const VertexData data = VertexData::Row(k, positions, normals, uvs, singleNormal);
    // Points along a curve replace positions already there, unlike the two UpdateMeshVertices
    // forms. Curve positions away from the origin thus win whichever of the two updates runs
    // first.
    if (const MekStatus status = UpdateVertex(vertices[k] + 1, data, false, reverse); MekFailed(status)) return status;
  }
  return S_OK;
}

MekStatus MekRIXUVTessPolyMeshStorage::StoreMathSurface(const MekPolyMathSurface* /*surface*/,
                                                        const MekMathTransformation2D& /*transformation*/,
                                                        int /*orientation*/) {
  return S_OK;
}
