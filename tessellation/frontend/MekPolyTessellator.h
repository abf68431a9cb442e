#pragma once

#include "tessellation/frontend/MekTessFrontEnd.h"

class MekTessInFaceSurfacePoly;

// Triangulates a polygon input, such as a MekTessPoly2D, with its holes, inner lines and isolated points.
class MekPolyTessellator : public MekTessFrontEnd {
 public:
  // The input must outlive the tessellator. The sag is its resolution.
  explicit MekPolyTessellator(MekTessInFaceSurfacePoly* polygon, const char* caller = "Tessellation");

  void Run() override;

  // The mesh, as MekTessTopologyFrontEnd::GetFace gives that of a face; but the iterators are null if the run failed.
  void GetFace(MekTessInFaceSurfacePoly* polygon, bool& isPlanar, MekTessPointIter** points, MekTessStripeIter** strips,
               MekTessFanIter** fans, MekTessPolyIter** polygons, MekTessTrianIter** triangles,
               short* orientation = nullptr);
};
