#pragma once

#include "tessellation/mesh/MekTessObject.h"

class MekBody;
class MekEdge;
class MekFace;
class MekMathPoint;
class MekTessBodySampler;
class MekTessParameters;
class MekTessPoint;
class MekTessStore;
class MekTessToleranceSet;
class MekVertex;

// The mesh object of a modeller vertex.
class MekTessVertex : public MekTessObject {
 public:
  // `isInput` tells a cell that the run was asked for from one that was only met on an edge or a face.
  MekTessVertex(MekTessContainer* container, MekVertex* vertex, bool isInput, MekTessOperator* tessOperator);

  // Computes the position, in the sampler's main arena. A vertex without geometry stays without one.
  void Run(const MekTessParameters& parameters, const MekTessToleranceSet& tolerances, MekTessBodySampler& sampler,
           MekBody* body);

  // Whether two neighbouring edges of the body leave this vertex in almost the same direction.
  bool DetectPossibleNarrowSituation(MekBody* body) const;

  // Hands the vertex to the store, in the format that the store asks for.
  void GetResult(MekTessStore& store);
  // For polyhedral geometry: delivers the vertex's own point or, given an edge, the end of that edge's polyline.
  void GetResultForPoly(MekTessStore& store, MekEdge* edge);
  // Delivers the end of the edge's polyline on a face, with its number in that face's mesh.
  void GetResultForPoly(MekTessStore& store, MekFace* face, MekEdge* edge);

  MekVertex* GetVertex() const;
  // Null before Run.
  MekMathPoint* GetSpacePoint() const { return _SpacePoint; }
  // The mesh point that stands for the vertex on a face; its ring leads to those on the other faces.
  MekTessPoint* GetPointFace() const { return _PointFace; }
  void SetPointFace(MekTessPoint* point) { _PointFace = point; }
  // Whether the vertex lies inside a face rather than on a boundary.
  bool IsThisVertexInFace() const { return _IsInFace; }
  void SetVertexInFaceStatus() { _IsInFace = true; }

 private:
  MekMathPoint* _SpacePoint = nullptr;
  MekTessPoint* _PointFace = nullptr;
  bool _IsInput;
  bool _IsInFace = false;
};
