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

// Makes the crossing a passage through one end of its bar and, with `ontoLine`, moves that end onto the line.
MekTessPoint* MoveCrossingToBarEnd(MekTessPointIso& crossing, bool atStart, bool ontoLine);
