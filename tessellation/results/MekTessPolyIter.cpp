/*
 * Counts the polygons, giving zero for both figures in a strips-only run.
 */
#include "tessellation/results/MekTessPolyIter.h"

#include "tessellation/core/MekTessInfo.h"

int MekTessPolyIter::GetNbPoly(int& total) const {
  total = 0;
  return MekTessInfo::OnlyStripes() ? 0 : _Sequences.Count(total);
}
