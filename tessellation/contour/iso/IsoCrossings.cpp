/*
 * Turns the record of an iso line crossing a contour bar into a place in space and then into a
 * mesh point. The place comes from a projection onto the chord or the edge, or from plain
 * interpolation between the bar's ends. It must be found before the point is created, since a
 * projection may shift the parameters that the new point reads from the record. A crossing that
 * falls on a bar end can take over that end instead.
 */
#include "tessellation/contour/iso/IsoCrossings.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/contour/bridges/InnerLines.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

CrossingPlace ProjectCrossing(const MekTessFace& face, MekTessPointIso& crossing, bool ontoEdge, bool tight) {
  const MekTessBarre* twin = crossing.GetBarreCont(0)->GetBarreJum();
  int mode = MekTessPointIso::kOnChord;
  if (ontoEdge && twin && twin->GetType() == BarreEdge)
    mode = crossing.GetIsoparDir() == MekIsoParamU ? MekTessPointIso::kOnEdgeAtU : MekTessPointIso::kOnEdgeAtV;

  CrossingPlace place;
  double uv[2];
  crossing.GetUv(uv);
  place._Result = crossing.ProjectionXyzYN(face.GetSurface(), mode, place._Xyz, uv, place._W, tight);
  // Relies on both edge modes comparing greater than kOnChord.
  place._OnEdge = mode > MekTessPointIso::kOnChord;
  return place;
}

CrossingPlace InterpolateCrossing(const MekTessPointIso& crossing) {
  const MekTessPoint *start = crossing.GetBarreCont(0)->GetPoint1(), *end = crossing.GetBarreCont(0)->GetPoint2();
  const int axis = FixedAxis(crossing.GetIsoparDir());
  // With ends at levels 2 and 6 and the line at 3, the share is 0.25, so heights 10 and 18 give
  // 12. The ends must differ in this coordinate.
  const double share = (crossing.GetUv()[axis] - start->GetUv()[axis]) / (end->GetUv()[axis] - start->GetUv()[axis]);
  CrossingPlace place;
  for (const int index : {0, 1, 2})
    place._Xyz[index] = start->GetXyz()[index] + share * (end->GetXyz()[index] - start->GetXyz()[index]);
  return place;
}

MekTessPoint* CreateCrossingPoint(MekTessFace& face, const MekTessPointIso& crossing, const CrossingPlace& place,
                                  TypePoint type, int quality) {
  const MekTessBarre& bar = *crossing.GetBarreCont(0);
  const double *startWidths = bar.GetPoint1()->GetWidthUv(), *endWidths = bar.GetPoint2()->GetWidthUv();
  const double widths[2] = {std::min(startWidths[0], endWidths[0]), std::min(startWidths[1], endWidths[1])};
  const double* uv = crossing.GetUv();
  const MekSurface& surface = *face.GetSurface();
  // The normal is taken from the surface at the record's parameters, while the position is that of
  // the place, which may lie on the chord.
  return face.CreatePoint(type, uv, quality, place._W, place._Xyz,
                          surface.EvalNormal(surface.CreateParam(uv[0], uv[1])), widths);
}

MekTessContour::SplitMode SplitModeFor(const CrossingPlace& place) {
  if (place._Result == MekTessPointIso::kAtBarStart) return MekTessContour::kFirstHalfClosing;
  return place._Result == MekTessPointIso::kAtBarEnd ? MekTessContour::kSecondHalfClosing : MekTessContour::kPlainSplit;
}

MekTessPoint* MoveCrossingToBarEnd(MekTessPointIso& crossing, bool atStart, bool ontoLine) {
  MekTessBarre* crossed = crossing.GetBarreCont(0);
  MekTessBarre* arriving = atStart ? crossed->GetBarrePrec() : crossed;
  MekTessBarre* leaving = atStart ? crossed : crossed->GetBarreSuiv();
  MekTessPoint* point = atStart ? crossed->GetPoint1() : crossed->GetPoint2();

  const int axis = FixedAxis(crossing.GetIsoparDir());
  // With the line at 5 and an arriving bar that starts at 7, the contour comes down, so the
  // arriving bar takes index 0, the side above. Otherwise, also without an arriving bar, the
  // leaving one does.
  const bool fromAbove = arriving && arriving->GetPoint1()->GetUv()[axis] > crossing.GetUv()[axis];
  crossing.SetTypePoint(PointIsoAtPoint);
  crossing.SetPoint(point);
  crossing.SetBarreCont(0, fromAbove ? arriving : leaving);
  crossing.SetBarreCont(1, fromAbove ? leaving : arriving);
  // Replaces both parameters but leaves the position in space as it was.
  if (ontoLine) point->SetUv(crossing.GetUv());
  return point;
}
