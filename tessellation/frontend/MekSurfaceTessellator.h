#pragma once

#include "platform/geometry/surfaces/MekSurLimits.h"
#include "tessellation/frontend/MekTessFrontEnd.h"

class MekSurface;

// Meshes rectangles of the parameters of surfaces. MekTessFrontEnd describes the sag, the angle and the run.
class MekSurfaceTessellator : public MekTessFrontEnd {
 public:
  MekSurfaceTessellator(double sag, double angle) : MekTessFrontEnd(sag, angle) {}

  // The surface is input for the next run only.
  void AddSurface(MekSurface* surface, const MekSurLimits& limits);

  // The mesh, as MekTessTopologyFrontEnd::GetFace gives that of a face.
  void GetSurface(MekSurface* surface, bool& isPlanar, MekTessPointIter** points, MekTessStripeIter** strips,
                  MekTessFanIter** fans, MekTessPolyIter** polygons, MekTessTrianIter** triangles);

  static const MekRIXVirtualMetaClass* StaticMetaClass();
  const MekRIXVirtualMetaClass* GetMetaClass() const override { return StaticMetaClass(); }
};

inline const MekRIXVirtualMetaClass* MekSurfaceTessellator_MetaClass() {
  return MekSurfaceTessellator::StaticMetaClass();
}

// The same at the behaviour level of a configuration, which may be null.
class MekSurfaceTessellatorInternal : public MekSurfaceTessellator {
 public:
  MekSurfaceTessellatorInternal(MekSoftwareConfiguration* configuration, double sag, double angle);
};
