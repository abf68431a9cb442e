#pragma once

#include "tessellation/views/MekRIXUVFaceMeshBasicItf.h"

// A face mesh that also tells its triangle adjacency, the triangles around a point, and where its inner points lie
// on a grid of surface parameters (kind 0 a grid node, 1 a cell centre, 2 an explicit UV). The face compressor reads
// it.
class MekRIXUVFaceMeshRichItf : public MekRIXUVFaceMeshBasicItf {
 public:
  // Adjacency symmetric, edge parameters on their curve subdivisions, inner UVs on their grid: the first failure.
  MekStatus CheckMeshCorrectness() const override;
  virtual unsigned char IsSurfParamSubdivisionAvailable() const;
  virtual MekStatus GetSurfParamSubdivision(MekRIXUVParamSubdivision1D& u, MekRIXUVParamSubdivision1D& v) const;
  virtual MekStatus GetPositionOnGrid(unsigned i, unsigned& iu, unsigned& iv, unsigned& kind) const;
  // The triangle and corner across the side that faces the corner, in stored order; S_FALSE on the boundary.
  virtual MekStatus GetOppositeCorner(unsigned t, unsigned char corner, unsigned& oppositeTriangle,
                                      unsigned char& oppositeCorner) const = 0;
  // Appends the triangles that have the point as a corner.
  virtual MekStatus GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const = 0;

  // GetOppositeCorner with corners numbered as GetOrientedTriangleCorners numbers them.
  MekStatus GetOrientedOppositeCorner(unsigned char asFace, unsigned t, unsigned char corner,
                                      unsigned& oppositeTriangle, unsigned char& oppositeCorner) const;

 protected:
  MekStatus CheckOppositeCorners() const;
  MekStatus CheckCurveParamSubdivision() const;
  MekStatus CheckSurfParamSubdivision() const;
};
