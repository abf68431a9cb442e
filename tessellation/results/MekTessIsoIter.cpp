/*
 * Tells which parameter the current line holds constant: u for ContourSliverU, v for other contour
 * types.
 */
#include "tessellation/results/MekTessIsoIter.h"

#include "platform/geometry/MekIsoParameter.h"
#include "tessellation/contour/MekTessContour.h"

int MekTessIsoIter::GetIsoparam() const {
  if (IsExhausted()) return 0;
  return _Sequences.Current()->GetType() == MekTessTypes::ContourSliverU ? MekIsoParamU : MekIsoParamV;
}
