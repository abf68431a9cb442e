#pragma once

#include "tessellation/mesh/MekTessTypes.h"

class MekTessBarre;
class MekTessContour;
class MekTessContourChangeObserver;
class MekTessPoint;

// What MekTessContour::FindBarrePtCont looks for: a bar from a point to a point of a contour that crosses nothing.
struct MekTessBridgeSearch {
  static constexpr int kAnySide = -1;

  MekTessPoint* _Point = nullptr;
  MekTessBarre* _Bar = nullptr;    // Ends at the point.
  MekTessBarre* _First = nullptr;  // The run of the contour's bars to search. The search keeps both valid.
  MekTessBarre* _Last = nullptr;
  int _Side = kAnySide;  // Which end of a bar that crosses the point's level is tried: 0 the lower, 1 the upper.
  MekTessTypes::Axis _Axis = MekTessTypes::AxisU;  // The coordinate that is constant on that level.
  double _Tolerance = 0;
  bool _Precise = false;
  bool _ExtraCandidates = false;      // Also tries up to three neighbours of a point that cannot be reached.
  MekTessContour* _Holder = nullptr;  // Whose inner contours must not be crossed; null for the searched contour's.
  MekTessContourChangeObserver* _Observers = nullptr;
};

// What the search found.
struct MekTessBridge {
  static constexpr double kDistanceNotWanted = -2;
  static constexpr double kNoDistance = -1;

  // From the point to the start of _Target, linked to nothing; BarreClosing when it has no length in space. The caller
  // links or deletes it.
  MekTessBarre* _Bar = nullptr;
  MekTessBarre* _Target = nullptr;
  // Set to kNoDistance to learn, when no bridge is found, how far along the level _Target is (squared).
  double _SquareDistance = kDistanceNotWanted;
};
