#pragma once

// What the two operations that put the crossings of an iso line into a contour have in common.

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/mesh/crossing/MekTessPointIso.h"

class MekTessFace;

// Where a crossing inside a bar lies in space.
struct CrossingPlace {
  double _Xyz[3] = {};
  double _W = 0;
  bool _OnEdge = false;  // On the curve of the bar's edge, at _W, and not on the chord.
  MekTessPointIso::ProjectionResult _Result = MekTessPointIso::kProjected;

  bool IsAtBarEnd() const { return _Result == MekTessPointIso::kAtBarStart || _Result == MekTessPointIso::kAtBarEnd; }
};

// Projects a crossing onto its bar's chord or, where the bar has one, onto its edge; the latter may move the record
// along its line.
CrossingPlace ProjectCrossing(const MekTessFace& face, MekTessPointIso& crossing, bool ontoEdge, bool tight = false);

// The place of a crossing by interpolation along its bar, without the surface.
CrossingPlace InterpolateCrossing(const MekTessPointIso& crossing);

// A new point there, with the smaller of the widths of the bar's two ends.
MekTessPoint* CreateCrossingPoint(MekTessFace& face, const MekTessPointIso& crossing, const CrossingPlace& place,
                                  MekTessTypes::TypePoint type, int quality);

// Splits the bar so that a half which has no length in space is marked as closing.
MekTessContour::SplitMode SplitModeFor(const CrossingPlace& place);

// Makes the crossing a passage through one end of its bar, and moves that end onto the line.
MekTessPoint* MoveCrossingToBarEnd(MekTessPointIso& crossing, bool atStart);

// Whether two consecutive crossings lie on the two sides of one bar of an inner edge.
bool AreOnSameInnerBar(const MekTessPointIso& first, const MekTessPointIso& second);

// A line that crosses a seam does so twice. Splitting the first side copies the new point to the second, where it now
// starts the crossed bar: that copy is the second crossing, and the bar must not be split again.
bool IsTakenBySeamCopy(const MekTessPointIso& crossing, const MekTessToleranceSet& tolerances);
