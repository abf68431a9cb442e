#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"

class MekEdge;
class MekRIXUVCacheMemPool;
class MekRIXUVCompressedEdgeMesh;
class MekRIXUVTessCodeVersion;

// An edge mesh held in arrays, for the codec's tests: points in the edge's direction with both ends, unit tangents,
// normalised parameters and an optional compact subdivision of them. Each part may be left out.
class EdgeMeshFixture : public MekRIXUVEdgeMeshRichItf {
 public:
  using Point = std::array<double, 3>;

  EdgeMeshFixture() = default;
  // Points of the edge's curve at the given normalised parameters, with the curve's unit tangents; the subdivision
  // is made from the parameters when asked for.
  EdgeMeshFixture(MekEdge& edge, const std::vector<double>& params, bool withSubdivision);

  // The mesh that a compressed record decodes to, or nothing when it does not decode.
  static std::optional<EdgeMeshFixture> Decode(const MekRIXUVCompressedEdgeMesh& record, MekEdge* edge,
                                               const MekRIXUVTessCodeVersion& codeVersion, double resolution,
                                               MekRIXUVCacheMemPool* pool);

  MekEdge* edge = nullptr;
  unsigned count = 0;
  std::vector<Point> points;
  std::vector<Point> tangents;
  std::vector<double> params;
  std::vector<unsigned char> subdivision;
  // When set, the box the view reports in place of the points' own.
  std::optional<std::array<double, 6>> box;

  MekEdge* GetEdge() const override { return edge; }
  unsigned GetNbPoints() const override { return count; }
  bool AreCoordsAvailable() const override { return !points.empty(); }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override;
  MekStatus GetCoordsBoundingBox(MekMathBox& result) const override;
  bool AreTangentsAvailable() const override { return !tangents.empty(); }
  MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const override;
  bool AreParamsAvailable() const override { return !params.empty(); }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override;
  bool IsParamSubdivisionAvailable() const override { return !subdivision.empty(); }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D& result) const override;
};
