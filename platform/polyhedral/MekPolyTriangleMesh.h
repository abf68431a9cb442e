#pragma once

#include <array>
#include <vector>

#include "platform/polyhedral/MekIPolyMesh.h"

// A mesh that holds its own arrays. The vertices are indexed from firstVertex on, the triangles from 1.
class MekPolyTriangleMesh final : public MekIPolyMesh {
 public:
  // One normal for each position, or none at all.
  MekPolyTriangleMesh(std::vector<MekMathPoint> positions, std::vector<MekMathVector> normals,
                      std::vector<std::array<int, 3>> triangles, int firstVertex = 1);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override {
    support = _Support;
    return support ? S_OK : S_FALSE;
  }

  int GetNbVertices() const override { return static_cast<int>(_Positions.size()); }
  MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const override;
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const override;
  MekStatus GetVertexNormal(int vertex, MekMathVector& normal) const;
  MekStatus GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const override;

  int GetNbTriangles() const override { return static_cast<int>(_Triangles.size()); }
  MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const override;
  MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const override;

 private:
  std::vector<MekMathPoint> _Positions;
  std::vector<MekMathVector> _Normals;
  std::vector<std::array<int, 3>> _Triangles;
  int _FirstVertex;
  MekRef<MekIPolySupport> _Support;
};
