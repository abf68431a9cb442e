#pragma once

class MekTessContour {
 public:
  // --- Construction, links and the bar chain ---

  // --- Editing ---

  // --- Splitting bars and cutting by a bar ---

  // --- Cutting along iso lines ---

  // --- Joining inner edges, vertices and edge points ---

  // --- Convexity and monotony ---

  // Computes and stores the convexity, removing zero-length bars and folds on the way. `status` becomes
  // kContourUnchanged, kContourChanged (look at the contour again) or kContourVanished.
  MekTessTypes::CvxContour GetConvexite(const MekTessToleranceSet& tolerances, int& status);
  static constexpr int kContourVanished = 0;
  static constexpr int kContourUnchanged = 1;
  static constexpr int kContourChanged = 2;

  // Finds the bars that end at the lowest and at the highest point along `axis` (0 U, 1 V); of a level run, the last.
  // Returns 0, or kNoExtent for a contour without bars.
  int BarreExtreme(int axis, double tolerance, MekTessBarre*& lowest, MekTessBarre*& highest, bool& vanished);
  static constexpr int kNoExtent = 22;

  // Splits pieces off the contour until it is monotone along `axis`, and gives its extreme bars. Returns 0 when done, a
  // negative value when it must be called again, and a positive one when a turning point had to be left.
  int TrianDecExt(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                  int axis, MekTessBarre*& lowest, MekTessBarre*& highest, bool& vanished, MekTessContour*& next);

  // Cuts the contour by a bridge from the end of `bar` to a point of the bars `first` to `last`; the new piece follows
  // this contour in its group. `side` is -1 (any), 0 or 1. A negative result asks for another call.
  int SplitAtNonMonotonicPoint(MekTessFace& face, const MekTessToleranceSet& tolerances,
                               MekTessContourPtIterator& iterator, MekTessBarre* bar, MekTessBarre* first,
                               MekTessBarre* last, int axis, int side, bool& split, bool& removed);

  // Tells through `inside` whether `candidate`, which runs from the end of `beforeStart` to the start of `afterEnd`,
  // may be added. Bars without direction met on the way are removed, after `observers` have been told. The inner
  // contours tested are those of `holder`, or of this contour when it is null. Returns an InnerBarResult.
  enum InnerBarMode { kTestBarAlone = 0, kTestAtEnd = 1, kTestAtBothEnds = 2 };
  enum InnerBarResult {
    kInnerBarTested = 0,
    kNothingBeforeStart = 1,  // 1 to 4: only bars without direction lie on that side of that end
    kNothingAfterStart = 2,
    kNothingBeforeEnd = 3,
    kNothingAfterEnd = 4,
    kCandidateWithoutDirection = 5,
    kGoneAfterEnd = 100,  // 100 to 104: the contour no longer exists
    kGoneBeforeEnd = 101,
    kGoneBeforeStart = 102,
    kGoneAfterStart = 103,
    kGoneInConvexity = 104,
    kChangedInConvexity = 110,  // the contour was repaired: search again
  };
  int BarreInterne(MekTessBarre* candidate, MekTessBarre*& afterEnd, MekTessBarre*& beforeStart,
                   const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                   MekTessIntersComputer& computer, InnerBarMode mode, bool& inside, bool precise = false,
                   MekTessContour* holder = nullptr, MekTessContourChangeObserver* observers = nullptr);

  // True when the bars from `first` up to `last`, excluded, all lie along a line through the end of `last`.
  bool ChercBarreAllConf(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* first,
                         MekTessBarre* last, double factor);

  // Repairs every pair of bars that fold onto each other within `ratio` UV tolerances. Returns the number of pairs met,
  // repaired or not.
  int ChercBarreConf(MekTessFace& face, const MekTessToleranceSet& tolerances, double ratio, bool& removed);

  // Repairs the fold between two consecutive bars. Returns a FoldRepair; `removed` is set when the contour is gone.
  enum FoldRepair { kFoldRepaired = 0, kFoldKept = 1, kFoldCutFailed = 2, kSpikeDeleted = 3 };
  int RemoveBarreConf(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* arriving,
                      MekTessBarre* leaving, bool& removed);

  // --- Triangulation ---

  // Triangulates the contour into `triangles` and strip groups. Pieces split off join its group; `next` receives the
  // contour at which a walk over the group goes on. Returns 0 when done, else the contour is left as a polygon.
  int TrianDec(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
               MekTessAssCont& triangles, MekIsoParameter isoDirection, MekTessContour*& next);

  // The same without slicing along iso levels, for the small polygons left by the removal of a point.
  int TrianDecTri(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                  MekTessAssCont& triangles, MekIsoParameter isoDirection, MekTessContour*& next);

  // Makes the contour a triangle, a quadrangle of `strip` (which it creates, continues or forgets), or triangles.
  int Triangule(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                MekTessAssCont& triangles, int axis, MekTessAssCont*& strip);

  // Sweeps a contour that is monotone along `axis`. Returns 0 when done and -2 when the contour vanished; any other
  // value leaves a valid, smaller contour for TrianQcq.
  int TrianMono(MekTessFace& face, const MekTessToleranceSet& tolerances, int axis, MekTessAssCont& triangles);

  // Tidies the remainder of an abandoned sweep: drops the inner bars at its entry that join a point to itself.
  int FaisLeMenageAvantDeRessortir();

  // Cuts ears off any simple contour, starting at its entry bar. A non-zero result leaves the rest as a piece.
  int TrianQcq(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator, int axis,
               MekTessAssCont& triangles);
  static constexpr int kNoEar = 8;

  // Move the entry bar to a good place for the first ear, or to the side through which a strip enters a cell.
  void BarreOpt(double tolerance);
  void BarreOpt(MekTessBarre* firstRising, MekTessBarre* lastRising, MekTessBarre* firstFalling,
                MekTessBarre* lastFalling);

  // Fills the contour from its UV positions alone, as a last resort. Returns 0 when the fill is complete.
  int TrianFill(MekTessFace& face, MekTessAssCont& target, MekTessContour*& next);

  // Cuts the contour into cells at its grid points without triangulating it, for faces that only want iso lines.
  int TrianCalIsoV(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                   MekTessAssCont& triangles, MekIsoParameter isoDirection, MekTessContour*& next, bool& removed);

  // --- Strips, fans and flips ---

  // Regroup the triangles from this one to `last` in their group: runs around one apex into fans, pairs into strips.
  void GenFanStrip(MekTessFace& face, const MekTessToleranceSet& tolerances, int axis, MekTessContour* last);
  void GenPropagateStrip(MekTessFace& face, const MekTessToleranceSet& tolerances, int axis, MekTessContour* last);

  // Cut off the triangle of `bar` and its next bar from a triangle, fan triangle or strip piece that gained a point.
  // What remains becomes triangles too. Return 0 on success.
  int TrianTri(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* bar, MekTessAssCont& triangles);
  int TrianFan(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* bar, MekTessAssCont& triangles);
  int TrianStr(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* bar, MekTessAssCont& triangles);

  // Flips `bar` to the other diagonal of its two triangles, which leave their strips or fans. Returns a FlipResult.
  enum FlipResult {
    kFlipped = 0,
    kNotATriangle = 1,
    kNoTwin = 2,
    kTwinNotATriangle = 4,
    kSplitFailed = 10,
    kTwinSplitFailed = 11,
  };
  int InvTriangle(MekTessBarre* bar);

  // Removes the triangles on both sides of `bar` when they have the same three points. Returns 0 when it did.
  int SupTrianIden(MekTessBarre* bar);

 private:
};
