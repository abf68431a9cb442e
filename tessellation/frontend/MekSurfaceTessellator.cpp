/*
 * Forwards surfaces and their limits to the implementation, and reads each mesh back by surface.
 * It shares the mesh request with the other front ends.
 */
#include "tessellation/frontend/MekSurfaceTessellator.h"

#include "tessellation/frontend/MekTessellatorImplementation.h"

void MekSurfaceTessellator::AddSurface(MekSurface* surface, const MekSurLimits& limits) {
  _Implementation->AddSurface(surface, limits);
}

void MekSurfaceTessellator::GetSurface(MekSurface* surface, bool& isPlanar, MekTessPointIter** points,
                                       MekTessStripeIter** strips, MekTessFanIter** fans, MekTessPolyIter** polygons,
                                       MekTessTrianIter** triangles) {
  // The null stands in the place of the orientation, which this request does not offer to its
  // callers.
  _Implementation->Get2D(surface, {isPlanar, points, strips, fans, polygons, triangles, nullptr});
}

const MekRIXVirtualMetaClass* MekSurfaceTessellator::StaticMetaClass() {
  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekSurfaceTessellator", &MekRIXVirtual::kMetaClass};
  return &kMetaClass;
}

MekSurfaceTessellatorInternal::MekSurfaceTessellatorInternal(MekSoftwareConfiguration* configuration, double sag,
                                                             double angle)
    : MekSurfaceTessellator(sag, angle) {
  // Surfaces are added only after construction, so there is no input to give again when the
  // implementation is replaced.
  Reconfigure(configuration, sag, angle);
}
