/*
 * Answers an input's resolution from whatever factory the derived class supplies through
 * GetFactory.
 */
#include "tessellation/planar/MekTessInCell.h"

#include "platform/geometry/MekGeoFactory.h"

int MekTessInCell::GetResolution(double& resolution) const {
  const MekGeoFactory* factory = GetFactory();
  resolution = factory ? factory->GetTolerance().GetResolution() : -1.0;
  return factory ? 0 : 1;
}
