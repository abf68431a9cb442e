#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/system/MekTemporaryArray.h"

// The modeller's growing mesh: vertices and triangles are appended one by one and numbered from 1 in that order. A
// new vertex stands at exactly (0, 0, 0), which readers may take for "not yet placed". Positions and normals are held
// in single or double precision. Beyond positions each layer is made when its writable form is first asked for:
// normals, UVs, and the tangents of oriented bars, where the bar from i to j and the bar from j to i are two entries.
class MekPolyCompactMesh final : public MekIPolyMesh, public MekPooled {
 public:
  // An empty mesh with room for that many vertices and triangles; null without memory.
  static MekPolyCompactMesh* Create(int vertexCapacity, int triangleCapacity, bool doublePrecision);

  bool IsDoublePrecision() const { return _DoublePrecision; }

  // The number of the new vertex, or 0 when it cannot be added.
  int AddVertex();
  // The number of the new triangle, or 0 when a corner is no vertex of the mesh.
  int AddTriangle(const std::array<int, 3>& vertices);
  MekStatus SetTriangle(int triangle, const std::array<int, 3>& vertices);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }

  int GetNbVertices() const override { return _VertexCount; }
  MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const override;
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus SetVertexPosition(int vertex, const MekMathPoint& position) override;

  int GetNbTriangles() const override { return static_cast<int>(_Triangles.size()); }
  MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const override;
  MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const override;

  // The constant layers answer S_FALSE until the layer is made.
  MekStatus GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const override;
  MekStatus GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const override;
  MekStatus GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const override;
  MekStatus GetOrientedBarTangentConstLayer(MekRef<MekIPolyOrientedBarTangentConstLayer>& layer) const override;
  // The writable layers, made on the first request: S_OK, or E_OUTOFMEMORY when the layer object cannot be made.
  MekStatus GetVertexPositionLayer(MekRef<MekIPolySurfaceVertexPositionLayer>& layer) override;
  MekStatus GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) override;
  MekStatus GetVertexUVLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) override;
  MekStatus GetOrientedBarTangentLayer(MekRef<MekIPolyOrientedBarTangentLayer>& layer) override;

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;

  // What the layers read and write. E_FAIL outside the mesh or before the layer is made.
  MekStatus GetVertexNormal(int vertex, MekMathVector& normal) const;
  MekStatus SetVertexNormal(int vertex, const MekMathVector& normal);
  MekStatus GetVertexUV(int vertex, double& u, double& v) const;
  MekStatus SetVertexUV(int vertex, double u, double v);
  // A bar without a tangent answers E_FAIL.
  MekStatus GetBarTangent(int from, int to, MekMathVector& tangent) const;
  MekStatus SetBarTangent(int from, int to, const MekMathVector& tangent);

 private:
  enum Layer { kNormals = 1, kUVs = 2, kBarTangents = 4 };

  MekPolyCompactMesh(int vertexCapacity, int triangleCapacity, bool doublePrecision);

  bool IsVertex(int vertex) const { return vertex >= 1 && vertex <= _VertexCount; }
  bool Has(Layer layer) const { return (_Layers & layer) != 0; }
  void Make(Layer layer);
  MekMathCoordinates Read(const std::vector<float>& singles, const std::vector<double>& doubles, int vertex) const;
  void Write(std::vector<float>& singles, std::vector<double>& doubles, int vertex, const MekMathCoordinates& xyz);

  bool _DoublePrecision;
  int _VertexCount = 0;
  int _Layers = 0;
  std::vector<float> _FloatPositions, _FloatNormals;
  std::vector<double> _DoublePositions, _DoubleNormals;
  std::vector<double> _UVs;
  std::map<std::pair<int, int>, MekMathVector> _BarTangents;
  std::vector<std::array<int, 3>> _Triangles;
  MekRef<MekIPolySupport> _Support;
};
