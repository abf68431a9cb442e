#pragma once

#include <cstddef>

#include "platform/polyhedral/MekPolyCompactMesh.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"

class MekFace;

// Builds a face mesh as the modeller's compact mesh, with a face support that carries the sign of the face's
// orientation. The compact mesh counts from 1; every number that comes in counts from 0 and is moved up by one. The
// exact surface is not kept.
//
// A storage whose mesh, asked-for layers or support could not all be made holds no mesh at all, and then every
// operation fails: a mesh with a layer missing would look whole to its reader.
class MekRIXUVTessPolyMeshStorage final : public MekRIXUVTessMeshStorage {
 public:
  // The capacity of the mesh, and its layers: normals, UVs, bar tangents; positions in double precision or single.
  MekRIXUVTessPolyMeshStorage(MekFace* face, int orientation, int vertexCount, int triangleCount, bool withNormals,
                              bool withUVs, bool withTangents, bool doublePrecision);

  // The mesh with a reference for the caller; null when it could not be made.
  MekRef<MekPolyCompactMesh> GetPolyMesh() const { return _Mesh; }

  MekStatus BeginFaceMeshStorage(int vertexCount, int triangleCount) override;
  MekStatus StoreMeshVertex(int vertex, const double xyz[3]) override;
  MekStatus UpdateMeshVertex(int vertex, const double xyz[3]) override;
  MekStatus StoreMeshVertexNormal(int vertex, const double* normal, int reverse) override;
  MekStatus StoreMeshVertexUVs(int vertex, const double uv[2]) override;
  // A triangle with two equal corners is refused with a message.
  MekStatus StoreMeshTriangle(int triangle, const int corners[3], int reverse) override;
  MekStatus StoreMeshBarTangents(int first, int second, const double* atFirst, const double* atSecond) override;
  MekStatus GetMeshVertex(int vertex, double xyz[3]) override;
  MekStatus GetMeshTriangle(int triangle, int corners[3]) override;
  MekStatus UpdateMeshTriangle(int triangle, const int corners[3]) override;
  // Adds every triangle that is not degenerate, numbered on from the last one added. A degenerate one is skipped with
  // the message of StoreMeshTriangle and makes the answer E_FAIL; a triangle that the mesh numbers otherwise than
  // expected makes it E_FAIL and ends the loop.
  MekStatus AddVerticesAndTriangles(int firstVertex, int vertexCount, int firstTriangle, int triangleCount,
                                    const int* corners, int reverse) override;
  // Positions go only into vertices that stand at exactly (0, 0, 0), which are not yet placed.
  MekStatus UpdateMeshVertices(const MekMathPolyBuffers* buffers, int firstVertex, int reverse) override;
  MekStatus UpdateMeshVertices(int firstVertex, int count, const double* positions, const double* normals,
                               const double* uvs, int singleNormal, int reverse) override;
  // Positions overwrite whatever the vertices hold. The buffer form does nothing.
  MekStatus UpdateMeshVerticesAlongCurve(const MekMathPolyBuffers* buffers, const int* vertices, int reverse) override;
  MekStatus UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions, const double* normals,
                                         const double* uvs, int singleNormal, int reverse) override;
  MekStatus StoreMathSurface(const MekPolyMathSurface* surface, const MekMathTransformation2D& transformation,
                             int orientation) override;

  bool NeedNormals() override { return static_cast<bool>(_Normals); }
  bool NeedUVs() override { return static_cast<bool>(_UVs); }
  bool NeedTGs() override { return static_cast<bool>(_Tangents); }
  bool NeedMathSurface() override { return false; }

 private:
  // The data of one vertex that an update writes; a null array is not written.
  struct VertexData {
    const double* _Position = nullptr;
    const double* _Normal = nullptr;
    const double* _UV = nullptr;

    // Row k of the arrays; with the single-normal flag every row has the first normal.
    static VertexData Row(int k, const double* positions, const double* normals, const double* uvs, int singleNormal) {
      const std::ptrdiff_t at = 3 * static_cast<std::ptrdiff_t>(k);
      return {positions ? positions + at : nullptr, normals ? (singleNormal ? normals : normals + at) : nullptr,
              uvs ? uvs + 2 * static_cast<std::ptrdiff_t>(k) : nullptr};
    }
  };
  MekStatus UpdateVertex(int meshVertex, const VertexData& data, bool onlyUnplaced, int reverse);
  MekStatus SetNormal(int meshVertex, const double* normal, int reverse);
  MekStatus AddTriangle(const int corners[3], int reverse, int& number);

  MekRef<MekPolyCompactMesh> _Mesh;
  MekRef<MekIPolySurfaceVertexPositionLayer> _Positions;
  MekRef<MekIPolySurfaceVertexNormalLayer> _Normals;
  MekRef<MekIPolySurfaceVertexUVLayer> _UVs;
  MekRef<MekIPolyOrientedBarTangentLayer> _Tangents;
};
