#pragma once

#include <cstdint>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

class MekEdge;
class MekFace;
class MekRIXUVParamSubdivision1D;

// A face mesh as its producer shows it: points (boundary points lie on the face's edges), triangles, and the points
// along each edge of the face, counted from 0 in the edge's direction. Indices are 0-based. A query answers false when
// its data is missing, and the getter then fails with E_FAIL. The order of the virtual operations is part of the
// interface.
class MekRIXUVFaceMeshBasicItf {
 public:
  virtual ~MekRIXUVFaceMeshBasicItf() = default;

  virtual MekFace* GetFace() const = 0;
  virtual unsigned GetNbPoints() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const = 0;
  virtual bool AreNormalsAvailable() const = 0;
  virtual MekStatus GetNormal(unsigned i, double& x, double& y, double& z) const = 0;
  virtual bool AreUVsAvailable() const = 0;
  virtual MekStatus GetUV(unsigned i, double& u, double& v) const = 0;
  virtual unsigned GetNbTriangles() const = 0;
  // Whether the triangles as stored turn like the face (true) or against it.
  virtual bool AreTrianglesOrientedAsFace() const = 0;
  virtual MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const = 0;
  // An optional data query and its getter, which nothing calls; implementations answer false and E_FAIL.
  virtual bool IsOptionalDataAvailable() const = 0;
  virtual MekStatus GetOptionalData() const = 0;
  virtual unsigned GetNbPointsOnEdge(MekEdge* edge) const = 0;
  // The point index of the k-th point along the edge.
  virtual MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const = 0;
  // Appends the point indices along the edge, in edge order.
  virtual MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const = 0;
  virtual bool AreEdgeParamsAvailable() const = 0;
  // The normalised edge parameter of the k-th point: 0 at the start vertex, 1 at the end vertex.
  virtual MekStatus GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const = 0;
  virtual bool AreEdgeTangentsAvailable() const = 0;
  // The unit tangent at the k-th point.
  virtual MekStatus GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y, double& z) const = 0;
  virtual bool IsCrvParamSubdivisionAvailable() const = 0;
  virtual bool IsCrvParamSubdivisionAvailableForEdge(MekEdge& edge) const;
  virtual MekStatus GetCrvParamSubdivision(MekEdge* edge, MekRIXUVParamSubdivision1D& subdivision) const = 0;
  virtual MekStatus CheckMeshCorrectness() const;
  virtual void Dump() const;

  // The corners of triangle t: with the as-face flag set they turn like the face, with it clear like the surface.
  MekStatus GetOrientedTriangleCorners(unsigned char asFace, unsigned t, unsigned& a, unsigned& b, unsigned& c) const;

 protected:
  // The face turns against its surface.
  bool IsFaceOrientationNegative() const;
  // Whether the stored corners must be swapped to turn as the flag asks.
  bool IsTriangleReversalNeeded(unsigned char asFace) const;
};
