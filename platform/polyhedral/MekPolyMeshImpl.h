#pragma once

#include <array>
#include <vector>

#include "platform/polyhedral/MekIPolyMesh.h"

class MekCell;

// The modeller's editable triangle mesh. Vertices and triangles are numbered from 1 in the order they are added.
// Positions are kept in single precision unless the mesh was made in double; normals and UVs are layers that the mesh
// has when it is made with them. Each vertex may name the modeller cell it lies on (the reserved vertex-cell layer,
// which the mesh has once a cell is set).
class MekPolyMeshImpl final : public MekIPolyMesh {
 public:
  // Precision 0 keeps single-precision positions, any other double; the two bytes add a normal and a UV layer.
  static MekRef<MekPolyMeshImpl> New(int precision, unsigned char withNormals, unsigned char withUVs);

  // The new vertex's number.
  int AddVertex(const MekMathPoint& position);
  // The new triangle's number, or 0 when a corner is no vertex of the mesh.
  int AddTriangle(const std::array<int, 3>& vertices);
  MekStatus SetVertexCell(int vertex, MekCell* cell);
  bool HasNormals() const { return _WithNormals; }
  bool HasUVs() const { return _WithUVs; }

  int GetNbVertices() const override { return static_cast<int>(_Positions.size()); }
  MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const override;
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus SetVertexPosition(int vertex, const MekMathPoint& position) override;
  MekStatus GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const override;
  MekStatus GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const override;
  MekStatus GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) override;
  MekStatus GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const override;
  MekStatus GetVertexUVLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) override;
  MekStatus GetReservedVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const override;

  int GetNbTriangles() const override { return static_cast<int>(_Triangles.size()); }
  MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const override;
  MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const override;

  // The data behind the layers; E_FAIL outside the mesh or without the layer.
  MekStatus GetNormal(int vertex, MekMathVector& normal) const;
  MekStatus SetNormal(int vertex, const MekMathVector& normal);
  MekStatus GetUV(int vertex, double& u, double& v) const;
  MekStatus SetUV(int vertex, double u, double v);
  MekStatus GetCell(int vertex, MekCell*& cell) const;

 private:
  MekPolyMeshImpl(bool isDouble, bool withNormals, bool withUVs)
      : _Double(isDouble), _WithNormals(withNormals), _WithUVs(withUVs) {}

  bool Holds(int vertex) const { return vertex >= 1 && vertex <= GetNbVertices(); }
  MekMathPoint Rounded(const MekMathPoint& position) const;

  bool _Double;
  bool _WithNormals;
  bool _WithUVs;
  bool _HasCells = false;
  std::vector<MekMathPoint> _Positions;
  std::vector<MekMathVector> _Normals;
  std::vector<std::array<double, 2>> _UVs;
  std::vector<MekCell*> _Cells;
  std::vector<std::array<int, 3>> _Triangles;
};
