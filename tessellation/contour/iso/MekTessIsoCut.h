#pragma once

class MekTessAssCont;
class MekTessContour;

// What MekTessContour::Isopare is asked to do, and what came of it. The cells on each side of the line form a run of
// consecutive contours of one group.
struct MekTessIsoCut {
  // Of the line: towards greater and towards smaller values of the coordinate that it holds constant.
  enum Side { kAbove = 0, kBelow = 1 };

  enum Mode {
    kParametersOnly = 0,       // crossings are placed in (u, v) alone
    kFictitiousCrossings = 1,  // they lie on the chord and are taken out after triangulation
    kAuxiliaryLine = 2,        // they lie on the edge and stay, but the line is no iso line of the result
    kKeptCrossings = 3,        // they lie on the edge and stay
    kAuxiliaryLineToEnds = 4,  // as kAuxiliaryLine, but one that falls on the end of a bar is fictitious
  };

  Mode _Mode = kFictitiousCrossings;
  MekTessContour* _Work[2] = {};   // Hold the new bars of each side until the cells take them.
  MekTessContour* _First[2] = {};  // Given: the contour to cut and an empty one. Null once a run has vanished.
  MekTessContour* _Last[2] = {};
  MekTessAssCont* _Slivers = nullptr;  // When given, receives a pair of slivers along each new bar.
  int _InnerMoved = 0;                 // Grows by the inner contours handed to another cell.
  bool _HasInner = false;              // Some inner contour may be left above the line.
};
