/*
 * Runs the mesher on a single polygon, which is fixed at construction. The sag comes from the
 * polygon itself, and Run takes the implementation's own path for polygons instead of the general
 * one.
 */
#include "tessellation/frontend/MekPolyTessellator.h"

#include "platform/geometry/MekGeoFactory.h"
#include "tessellation/frontend/MekTessellatorImplementation.h"
#include "tessellation/planar/MekTessInFaceSurfacePoly.h"

namespace {

// A result of 0 from GetResolution means that the polygon has a resolution of its own. Otherwise
// the tolerance of its factory serves, and without a factory, or for a null polygon, the default
// tolerance.
double SagOf(const MekTessInFaceSurfacePoly* polygon) {
  if (double resolution = 0; polygon && polygon->GetResolution(resolution) == 0) return resolution;
  const MekGeoFactory* factory = polygon ? polygon->GetFactory() : nullptr;
  return (factory ? factory->GetTolerance() : MekGetDefaultTolerance()).GetResolution();
}

}  // namespace

MekPolyTessellator::MekPolyTessellator(MekTessInFaceSurfacePoly* polygon, const char* caller)
    : MekTessFrontEnd(SagOf(polygon), MekPIBY4, caller) {
  _Implementation->SetPoly(polygon);
}

void MekPolyTessellator::Run() { _Implementation->RunPoly(); }

void MekPolyTessellator::GetFace(MekTessInFaceSurfacePoly* polygon, bool& isPlanar, MekTessPointIter** points,
                                 MekTessStripeIter** strips, MekTessFanIter** fans, MekTessPolyIter** polygons,
                                 MekTessTrianIter** triangles, short* orientation) {
  _Implementation->Get2D(polygon, {isPlanar, points, strips, fans, polygons, triangles, orientation});
}
