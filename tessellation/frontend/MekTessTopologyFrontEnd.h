#pragma once

#include "tessellation/frontend/MekTessFrontEnd.h"

class MekBody;
class MekEdge;
class MekFace;
class MekVertex;

// The results of the tessellators that work on faces, edges and vertices. A cell that was not part of the run gives
// empty results.
class MekTessTopologyFrontEnd : public MekTessFrontEnd {
 public:
  // The mesh of a face. The strips, the fans and the single triangles together cover it once, and name their corners
  // by the numbers of `points`; platform/model/MekRIXTessIterators.h says how strips and fans unroll. Polygons are
  // parts that could not be triangulated. A face that failed has no points. The iterators are never null, and last
  // until the next face is asked for.
  //
  // Triangles run counter-clockwise round the point normals, and the orientation (1 or -1) times those normals points
  // out of the material. A tessellator that knows no body cannot tell, and always answers 1.
  void GetFace(MekFace* face, bool& isPlanar, MekTessPointIter** points, MekTessStripeIter** strips,
               MekTessFanIter** fans, MekTessPolyIter** polygons, MekTessTrianIter** triangles,
               short* orientation = nullptr);

  // The polyline of an edge as x, y, z of each point, valid until the next request in either form; or 0 and null.
  void GetEdge(MekEdge* edge, int& count, float** xyz);
  void GetEdge(MekEdge* edge, int& count, double** xyz);
  // Its points and their parameters on the curve, or null. Every tessellator in the process uses the same two sets,
  // so they are valid only until the next such request or the end of a tessellator.
  void GetEdge(MekEdge* edge, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters);

  // Leaves the point as it is when there is no result.
  void GetVertex(MekVertex* vertex, MekMathPoint& point);

 protected:
  using MekTessFrontEnd::MekTessFrontEnd;
};
