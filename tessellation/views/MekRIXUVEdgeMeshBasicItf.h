#pragma once

#include "platform/system/MekStatus.h"

class MekEdge;
class MekMathBox;
class MekRIXUVParamSubdivision1D;

// The view of one edge's mesh that a producer implements and the codec and the converters read. Points are numbered
// from 0 in the edge's direction; coordinates and tangents are three doubles; a normalised parameter runs from 0 at
// the edge's start vertex to 1 at its end vertex. A query answers false when its data is missing, and the getter then
// fails with E_FAIL.
class MekRIXUVEdgeMeshBasicItf {
 public:
  virtual ~MekRIXUVEdgeMeshBasicItf() = default;
  virtual MekEdge* GetEdge() const = 0;
  virtual unsigned GetNbPoints() const = 0;
  virtual bool AreCoordsAvailable() const = 0;
  virtual MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const = 0;
  virtual MekStatus GetCoordsBoundingBox(MekMathBox& box) const;
  virtual bool AreTangentsAvailable() const = 0;
  virtual MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const = 0;
  virtual bool AreParamsAvailable() const = 0;
  virtual MekStatus GetNormalizedParam(unsigned i, double& t) const = 0;
  virtual bool IsParamSubdivisionAvailable() const = 0;
  virtual MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const = 0;
  // A copy the caller deletes; null by default.
  virtual MekRIXUVEdgeMeshBasicItf* GetCopy() const { return nullptr; }
  // CheckParamSubdivision by default.
  virtual MekStatus CheckMeshCorrectness() const { return CheckParamSubdivision(); }
  // The point of the edge's curve at the point's normalised parameter, from the parameters of the end vertices.
  virtual MekStatus GetCoordsUsingEval(unsigned i, double& x, double& y, double& z) const;

 protected:
  // S_OK unless the mesh has both parameters and a subdivision; then the subdivision, in the direction of the edge's
  // curve, must have one value per point, each within the parameter tolerance of the point's parameter.
  MekStatus CheckParamSubdivision() const;
};
