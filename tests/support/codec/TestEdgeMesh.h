/*
 * Stands in for real edge meshes in tests: each kind of data is a public vector, and it counts as
 * available once its vector is not empty. The point count comes from the coordinates alone, so a
 * test can leave tangents or parameters shorter than the points, and reading past their end then
 * fails. The fetcher maps edges to such meshes.
 */
#pragma once

// An edge mesh that a test fills by hand, and a fetcher of such meshes that can be told to answer null.

#include <array>
#include <map>
#include <set>
#include <vector>

#include "tessellation/views/MekRIXUVEdgeMeshFetcher.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"

class TestEdgeMesh final : public MekRIXUVEdgeMeshRichItf {
 public:
  MekEdge* _Edge = nullptr;
  std::vector<std::array<double, 3>> _Coords, _Tangents;
  std::vector<double> _Params;
  std::vector<unsigned char> _Subdivision;

  MekEdge* GetEdge() const override { return _Edge; }
  unsigned GetNbPoints() const override { return static_cast<unsigned>(_Coords.size()); }
  bool AreCoordsAvailable() const override { return !_Coords.empty(); }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override;
  MekStatus GetCoordsBoundingBox(MekMathBox& box) const override;
  bool AreTangentsAvailable() const override { return !_Tangents.empty(); }
  MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const override;
  bool AreParamsAvailable() const override { return !_Params.empty(); }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override;
  bool IsParamSubdivisionAvailable() const override { return !_Subdivision.empty(); }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const override;
};

class TestFetcher final : public MekRIXUVEdgeMeshFetcher {
 public:
  // The pointers are not owned: the meshes must outlive the fetcher's use of them.
  std::map<const MekEdge*, const MekRIXUVEdgeMeshRichItf*> _Meshes;
  std::set<const MekEdge*> _Missing;

  const MekRIXUVEdgeMeshRichItf* FetchEdgeMesh(MekEdge* edge) const override;
};
