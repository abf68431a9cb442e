/*
 * Finds the factory through the surface, so an input without a surface has none.
 */
#include "tessellation/planar/MekTessInFaceSurfacePoly.h"

#include "platform/geometry/surfaces/MekSurface.h"

MekGeoFactory* MekTessInFaceSurfacePoly::GetFactory() const { return _Surface ? _Surface->GetFactory() : nullptr; }
