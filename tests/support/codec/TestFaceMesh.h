#pragma once

// A face mesh that a test fills by hand: points with coordinates, normals and UVs, triangles, the points along each
// edge in edge direction, their parameters and tangents, and a grid of surface parameters. Its adjacency follows from
// the triangles.

#include <array>
#include <map>
#include <vector>

#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

class TestFaceMesh final : public MekRIXUVFaceMeshRichItf {
 public:
  struct EdgeData {
    std::vector<unsigned> _Points;
    std::vector<double> _Params;
    std::vector<std::array<double, 3>> _Tangents;
    std::vector<unsigned char> _Subdivision;
  };

  struct GridPosition {
    unsigned _U = 0, _V = 0, _Kind = 2;
  };

  MekFace* _Face = nullptr;
  bool _OrientedAsFace = true;
  bool _HasCoords = true, _HasNormals = true, _HasUVs = true, _HasEdgeParams = true, _HasEdgeTangents = false;
  std::vector<std::array<double, 3>> _Coords, _Normals;
  std::vector<std::array<double, 2>> _UVs;
  std::vector<std::array<unsigned, 3>> _Triangles;
  std::map<const MekEdge*, EdgeData> _Edges;
  // The grid, when both lists of compact bytes are given.
  std::vector<unsigned char> _USubdivision, _VSubdivision;
  std::vector<GridPosition> _Grid;

  // Computes the adjacency; call once the triangles are laid.
  void Finish();
  // Makes the adjacency say otherwise, for the checks.
  void SetOpposite(unsigned t, int corner, int oppositeTriangle, int oppositeCorner) {
    _Opposite[t][corner] = {oppositeTriangle, oppositeCorner};
  }
  unsigned AddPoint(const std::array<double, 3>& xyz, const std::array<double, 2>& uv,
                    const std::array<double, 3>& normal = {0, 0, 1});

  MekFace* GetFace() const override { return _Face; }
  unsigned GetNbPoints() const override { return static_cast<unsigned>(_Coords.size()); }
  bool AreCoordsAvailable() const override { return _HasCoords; }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override;
  bool AreNormalsAvailable() const override { return _HasNormals; }
  MekStatus GetNormal(unsigned i, double& x, double& y, double& z) const override;
  bool AreUVsAvailable() const override { return _HasUVs; }
  MekStatus GetUV(unsigned i, double& u, double& v) const override;
  unsigned GetNbTriangles() const override { return static_cast<unsigned>(_Triangles.size()); }
  bool AreTrianglesOrientedAsFace() const override { return _OrientedAsFace; }
  MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const override;
  bool IsOptionalDataAvailable() const override { return false; }
  MekStatus GetOptionalData() const override { return E_FAIL; }
  unsigned GetNbPointsOnEdge(MekEdge* edge) const override;
  MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const override;
  MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const override;
  bool AreEdgeParamsAvailable() const override { return _HasEdgeParams; }
  MekStatus GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const override;
  bool AreEdgeTangentsAvailable() const override { return _HasEdgeTangents; }
  MekStatus GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y, double& z) const override;
  bool IsCrvParamSubdivisionAvailable() const override;
  bool IsCrvParamSubdivisionAvailableForEdge(MekEdge& edge) const override;
  MekStatus GetCrvParamSubdivision(MekEdge* edge, MekRIXUVParamSubdivision1D& subdivision) const override;
  unsigned char IsSurfParamSubdivisionAvailable() const override { return !_USubdivision.empty(); }
  MekStatus GetSurfParamSubdivision(MekRIXUVParamSubdivision1D& u, MekRIXUVParamSubdivision1D& v) const override;
  MekStatus GetPositionOnGrid(unsigned i, unsigned& iu, unsigned& iv, unsigned& kind) const override;
  MekStatus GetOppositeCorner(unsigned t, unsigned char corner, unsigned& oppositeTriangle,
                              unsigned char& oppositeCorner) const override;
  MekStatus GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const override;

  using MekRIXUVFaceMeshRichItf::CheckCurveParamSubdivision;
  using MekRIXUVFaceMeshRichItf::CheckOppositeCorners;
  using MekRIXUVFaceMeshRichItf::CheckSurfParamSubdivision;

 private:
  const EdgeData* Find(const MekEdge* edge) const;

  // For each triangle and corner, the triangle and corner across the side that faces it; -1 on the boundary.
  std::vector<std::array<std::pair<int, int>, 3>> _Opposite;
  std::vector<std::vector<unsigned>> _TrianglesOfPoint;
};
