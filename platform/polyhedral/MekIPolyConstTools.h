#pragma once

#include <memory>

#include "platform/math/MekMathBox.h"
#include "platform/math/MekMathTransformation.h"
#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekPolyMath.h"

// A sphere that holds every vertex.
struct MekPolyBoundingSphere {
  MekMathPoint _Center;
  double _Radius = -1;  // below 0 while empty
};

// A box along three orthonormal axes that holds every vertex: center + sum of c_k axis_k with |c_k| <= halfSize_k.
struct MekPolyOrientedBox {
  MekMathPoint _Center;
  MekMathDirection _Axes[3] = {MekMathI, MekMathJ, MekMathK};
  double _HalfSizes[3] = {-1, -1, -1};  // below 0 while empty
};

// Generic questions about a polyhedral object, which its class answers through tools that it hands out
// (GetConstTools). Tools are stateless and live as long as the process. Every query answers S_OK, or S_FALSE when
// there is nothing to give, with its output empty.
class MekIPolyCurveConstTools {
 public:
  virtual ~MekIPolyCurveConstTools() = default;

  // New exact geometry for the caller.
  virtual MekStatus GetMathCurve(const MekIPolyCurve& curve, std::unique_ptr<MekPolyMathCurve>& math) const = 0;
  virtual MekStatus GetBoundingSphere(const MekIPolyCurve& curve, MekPolyBoundingSphere& sphere) const = 0;
  virtual MekStatus GetAABB(const MekIPolyCurve& curve, MekMathBox& box) const = 0;
  virtual MekStatus GetOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box) const = 0;
  virtual MekStatus GetAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb, MekPolyOrientedBox& obb) const = 0;
  // The tag of the modeller object that the curve stands for.
  virtual MekStatus GetID(const MekIPolyCurve& curve, unsigned int& id) const = 0;
  // Lets the tools prepare what they keep for the curve; nothing by default.
  virtual MekStatus Prepare(const MekIPolyCurve& curve) const = 0;
  // Whether the two stand for one polyline.
  virtual bool IsSame(const MekIPolyCurve& first, const MekIPolyCurve& second) const = 0;
  virtual MekStatus GetVertexFloatPositionConstLayer(const MekIPolyCurve& curve,
                                                     MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const = 0;
  virtual MekStatus GetVertexFloatTangentConstLayer(const MekIPolyCurve& curve,
                                                    MekRef<MekIPolyVertexFloatTangentConstLayer>& layer) const = 0;
};

class MekIPolyPointConstTools {
 public:
  virtual ~MekIPolyPointConstTools() = default;

  virtual MekStatus GetID(const MekIPolyPoint& point, unsigned int& id) const = 0;
  virtual MekStatus Prepare(const MekIPolyPoint& point) const = 0;
  virtual bool IsSame(const MekIPolyPoint& first, const MekIPolyPoint& second) const = 0;
};

class MekIPolySurfaceConstTools {
 public:
  virtual ~MekIPolySurfaceConstTools() = default;

  // New exact geometry for the caller.
  virtual MekStatus GetMathSurface(const MekIPolySurface& surface, std::unique_ptr<MekPolyMathSurface>& math) const = 0;
  virtual MekStatus GetKeptMathSurface(const MekIPolySurface& surface, const MekPolyMathSurface*& math) const = 0;
  // 0 when one normal stands for the whole surface, 1 otherwise.
  virtual int TestUniqueNormal(const MekIPolySurface& surface) const = 0;
  virtual MekStatus GetBoundingSphere(const MekIPolySurface& surface, MekPolyBoundingSphere& sphere) const = 0;
  virtual MekStatus GetAABB(const MekIPolySurface& surface, MekMathBox& box) const = 0;
  virtual MekStatus GetOBB(const MekIPolySurface& surface, MekPolyOrientedBox& box) const = 0;
  virtual MekStatus GetAABBAndOBB(const MekIPolySurface& surface, MekMathBox& aabb, MekPolyOrientedBox& obb) const = 0;
  // The tag of the modeller object that the surface stands for.
  virtual MekStatus GetID(const MekIPolySurface& surface, unsigned int& id) const = 0;
  // The numbers of vertices and facets.
  virtual MekStatus GetSize(const MekIPolySurface& surface, int& vertices, int& facets) const = 0;
  // Whether the two stand for one mesh.
  virtual bool IsSame(const MekIPolySurface& first, const MekIPolySurface& second) const = 0;
  // The lowest and highest vertex number; S_FALSE for a surface without vertices.
  virtual MekStatus GetVertexRange(const MekIPolySurface& surface, int& first, int& last) const = 0;
  // Whether a reader should walk the triangles by their vertices rather than by number.
  virtual bool PrefersTriangleVertexIterators(const MekIPolySurface& surface) const = 0;
  virtual MekStatus GetVertexFloatPositionConstLayer(const MekIPolySurface& surface,
                                                     MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const = 0;
  virtual MekStatus GetVertexFloatNormalConstLayer(const MekIPolySurface& surface,
                                                   MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const = 0;
  // The lowest and highest facet number; S_FALSE for a surface without facets.
  virtual MekStatus GetFacetRange(const MekIPolySurface& surface, int& first, int& last) const = 0;
};

// The platform's bounding volumes of the vertices, each S_OK, or S_FALSE with an empty result without vertices. The
// transformation, when given, moves the vertices first.
MekStatus MekPolyDefaultComputeBoundingBox(const MekIPolySurface& surface, const MekMathTransformation* transformation,
                                           MekMathBox& box);
MekStatus MekPolyDefaultComputeBoundingSphere(const MekIPolySurface& surface, MekPolyBoundingSphere& sphere);
MekStatus MekPolyDefaultComputeBoundingSphere(const MekIPolyCurve& curve, MekPolyBoundingSphere& sphere);
MekStatus MekPolyDefaultComputeAABB(const MekIPolySurface& surface, MekMathBox& box);
MekStatus MekPolyDefaultComputeAABB(const MekIPolyCurve& curve, MekMathBox& box);
// Along the principal axes of the vertices.
MekStatus MekPolyDefaultComputeOBB(const MekIPolySurface& surface, MekPolyOrientedBox& box);
MekStatus MekPolyDefaultComputeOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box);
MekStatus MekPolyDefaultComputeAABBAndOBB(const MekIPolySurface& surface, MekMathBox& aabb, MekPolyOrientedBox& obb);
MekStatus MekPolyDefaultComputeAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb, MekPolyOrientedBox& obb);

// The platform's tools: exact geometry and ids through the object's support, sameness by identity, bounding volumes
// by the functions above.
class MekPolyDefaultCurveConstTools : public MekIPolyCurveConstTools {
 public:
  static const MekPolyDefaultCurveConstTools& Get();

  MekStatus GetMathCurve(const MekIPolyCurve& curve, std::unique_ptr<MekPolyMathCurve>& math) const override;
  MekStatus GetBoundingSphere(const MekIPolyCurve& curve, MekPolyBoundingSphere& sphere) const override;
  MekStatus GetAABB(const MekIPolyCurve& curve, MekMathBox& box) const override;
  MekStatus GetOBB(const MekIPolyCurve& curve, MekPolyOrientedBox& box) const override;
  MekStatus GetAABBAndOBB(const MekIPolyCurve& curve, MekMathBox& aabb, MekPolyOrientedBox& obb) const override;
  MekStatus GetID(const MekIPolyCurve& curve, unsigned int& id) const override;
  MekStatus Prepare(const MekIPolyCurve& curve) const override;
  bool IsSame(const MekIPolyCurve& first, const MekIPolyCurve& second) const override;
  MekStatus GetVertexFloatPositionConstLayer(const MekIPolyCurve& curve,
                                             MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const override;
  MekStatus GetVertexFloatTangentConstLayer(const MekIPolyCurve& curve,
                                            MekRef<MekIPolyVertexFloatTangentConstLayer>& layer) const override;
};

class MekPolyDefaultPointConstTools : public MekIPolyPointConstTools {
 public:
  static const MekPolyDefaultPointConstTools& Get();

  MekStatus GetID(const MekIPolyPoint& point, unsigned int& id) const override;
  MekStatus Prepare(const MekIPolyPoint& point) const override;
  bool IsSame(const MekIPolyPoint& first, const MekIPolyPoint& second) const override;
};

class MekPolyDefaultSurfaceConstTools : public MekIPolySurfaceConstTools {
 public:
  static const MekPolyDefaultSurfaceConstTools& Get();

  MekStatus GetMathSurface(const MekIPolySurface& surface, std::unique_ptr<MekPolyMathSurface>& math) const override;
  MekStatus GetKeptMathSurface(const MekIPolySurface& surface, const MekPolyMathSurface*& math) const override;
  int TestUniqueNormal(const MekIPolySurface& surface) const override;
  MekStatus GetBoundingSphere(const MekIPolySurface& surface, MekPolyBoundingSphere& sphere) const override;
  MekStatus GetAABB(const MekIPolySurface& surface, MekMathBox& box) const override;
  MekStatus GetOBB(const MekIPolySurface& surface, MekPolyOrientedBox& box) const override;
  MekStatus GetAABBAndOBB(const MekIPolySurface& surface, MekMathBox& aabb, MekPolyOrientedBox& obb) const override;
  MekStatus GetID(const MekIPolySurface& surface, unsigned int& id) const override;
  MekStatus GetSize(const MekIPolySurface& surface, int& vertices, int& facets) const override;
  bool IsSame(const MekIPolySurface& first, const MekIPolySurface& second) const override;
  MekStatus GetVertexRange(const MekIPolySurface& surface, int& first, int& last) const override;
  bool PrefersTriangleVertexIterators(const MekIPolySurface& surface) const override;
  MekStatus GetVertexFloatPositionConstLayer(const MekIPolySurface& surface,
                                             MekRef<MekIPolyVertexFloatPositionConstLayer>& layer) const override;
  MekStatus GetVertexFloatNormalConstLayer(const MekIPolySurface& surface,
                                           MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const override;
  MekStatus GetFacetRange(const MekIPolySurface& surface, int& first, int& last) const override;
};
