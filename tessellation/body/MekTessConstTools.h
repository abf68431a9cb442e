#pragma once

#include "platform/polyhedral/MekIPolyConstTools.h"

// The tools that the cache-backed poly objects hand out. Stateless singletons, made on first use. They learn the
// class of what they are given through constant visitors, and understand the platform's poly lines, surface vertex
// lines and points when these carry a support of this library.

class MekTessCurveConstTools final : public MekIPolyCurveConstTools {
 public:
  static const MekTessCurveConstTools& Get();

  // The exact curve of the edge of a surface vertex line of a cached surface, or of a platform line whose support is
  // an edge support; a cached poly line gives none (S_FALSE).
  MekStatus GetMathCurve(const MekIPolyCurve& curve, std::unique_ptr<MekPolyMathCurve>& math) const override;
  MekStatus GetBoundingSphere(const MekIPolyCurve& curve, MekPolyBoundingSphere& sphere) const override;
  MekStatus GetAABB(const MekIPolyCurve& curve, MekMathBox& box) const override;
  MekStatus GetOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box) const override;
  MekStatus GetAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb, MekPolyOrientedBox& obb) const override;
  MekStatus GetID(const MekIPolyCurve& curve, unsigned int& id) const override;
  MekStatus Prepare(const MekIPolyCurve& curve) const override;
  // Both cached poly lines, or both surface vertex lines of cached surfaces, over the same edge data.
  bool IsSame(const MekIPolyCurve& first, const MekIPolyCurve& second) const override;
  // For a cached poly line only: S_OK, or S_FALSE with null when its data has no float positions.
  MekStatus GetVertexFloatPositionConstLayer(const MekIPolyCurve& curve,
                                             MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const override;
  MekStatus GetVertexFloatTangentConstLayer(const MekIPolyCurve& curve,
                                            MekRef<MekIPolyVertexFloatTangentConstLayer>& layer) const override;
};

class MekTessPointConstTools final : public MekIPolyPointConstTools {
 public:
  static const MekTessPointConstTools& Get();

  MekStatus GetID(const MekIPolyPoint& point, unsigned int& id) const override;
  MekStatus Prepare(const MekIPolyPoint& point) const override;
  // Only an object is the same as itself.
  bool IsSame(const MekIPolyPoint& first, const MekIPolyPoint& second) const override;
};

class MekTessSurfaceConstTools final : public MekPolyDefaultSurfaceConstTools {
 public:
  static const MekTessSurfaceConstTools& Get();

  // The exact surface of a cached surface's face; a plane turned by the surface's writable normals, which a cached
  // surface has not.
  MekStatus GetMathSurface(const MekIPolySurface& surface, std::unique_ptr<MekPolyMathSurface>& math) const override;
  MekStatus GetKeptMathSurface(const MekIPolySurface& surface, const MekPolyMathSurface*& math) const override;
  // 0 for a cached surface whose normal cache holds a single normal, 1 otherwise.
  int TestUniqueNormal(const MekIPolySurface& surface) const override;
  MekStatus GetID(const MekIPolySurface& surface, unsigned int& id) const override;
  // Both cached surfaces over the same face data, with the same outcome of the flip rule.
  bool IsSame(const MekIPolySurface& first, const MekIPolySurface& second) const override;
  // For a cached surface only; E_FAIL with null for any other.
  MekStatus GetVertexFloatPositionConstLayer(const MekIPolySurface& surface,
                                             MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const override;
  MekStatus GetVertexFloatNormalConstLayer(const MekIPolySurface& surface,
                                           MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const override;
};
