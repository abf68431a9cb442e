#pragma once

#include "platform/geometry/MekIsoParameter.h"
#include "tessellation/mesh/MekTessBarre.h"
#include "tessellation/mesh/MekTessObject.h"
#include "tessellation/mesh/MekTessTypes.h"
#include "tessellation/mesh/MeshRanges.h"

class MekMathBox2D;
class MekTessContourChangeObserver;
class MekTessContourPtIterator;
class MekTessIntersComputer;
class MekTessPointIso;
class MekTessPointIsoSolver;
class MekTessToleranceSet;
struct MekTessBridge;
struct MekTessBridgeSearch;
struct MekTessIsoCut;

// A chain of bars in the (u, v) plane of one face, with the face on its left. A face starts as one contour on which its
// holes, inner lines and isolated points hang; cuts divide it until every contour is a triangle or a quadrangle.
//
// An operation that may delete the contour says so through a `removed` flag; the caller must then let go of it.
class MekTessContour : public MekTessObject {
 public:
  // --- Construction, links and the bar chain ---

  // The contour names the group but is not yet in its list.
  MekTessContour(int number, MekTessTypes::TypeContour type, MekTessAssCont* group, MekTessOperator* tessOperator);

  int GetNumero() const { return _Number; }
  MekTessTypes::TypeContour GetType() const { return _Type; }
  void SetType(MekTessTypes::TypeContour type) { _Type = type; }
  bool IsRemoved() const { return _Type == MekTessTypes::ContourRemoved; }
  MekTessTypes::CvxContour GetConvexite() const { return _Convexity; }
  void SetConvexite(MekTessTypes::CvxContour convexity) { _Convexity = convexity; }

  MekTessAssCont* GetAssCont() const { return _Group; }
  void SetAssCont(MekTessAssCont* group) { _Group = group; }
  // Throws for a contour without a group.
  MekTessFace* GetFace() const;
  unsigned GetTag() const override;

  // The neighbours in the one chain that holds the contour: its group's list, or another contour's inner chain.
  MekTessContour* GetContourSuiv() const { return _Next; }
  void SetContourSuiv(MekTessContour* contour) { _Next = contour; }
  MekTessContour* GetContourPrec() const { return _Previous; }
  void SetContourPrec(MekTessContour* contour) { _Previous = contour; }
  using Chain = ChainRange<MekTessContour, &MekTessContour::GetContourSuiv>;

  MekTessContour* GetContourIntSuiv() const { return _FirstInner; }
  void SetContourIntSuiv(MekTessContour* contour) { _FirstInner = contour; }
  // The loop may unlink the inner contour that it is at.
  Chain InnerContours() const { return Chain(_FirstInner); }

  // The entry bar: any one of the chain.
  MekTessBarre* GetBarre() const { return _Entry; }
  void SetBarre(MekTessBarre* bar) { _Entry = bar; }
  // From the entry bar on, while the bars belong to this contour.
  BarChain Bars() const { return BarChain(_Entry, this); }

  int NbBarre() const;
  // Counts no farther than it must.
  bool HasMoreBarsThan(int count) const {
    for ([[maybe_unused]] const MekTessBarre* bar : Bars())
      if (--count < 0) return true;
    return false;
  }
  // Without the degenerate bars. From a segment contour on, it counts this side of the whole edge.
  int NbBarreNDeg() const;
  // Without the bars that end at a point which the other use of the edge need not have.
  int NbBarreNDegAj() const;
  // For a segment contour, the bar on the same side of the previous or next segment; otherwise null.
  MekTessBarre* BarrePrecOnFull() const;
  MekTessBarre* BarreSuivOnFull() const;

  // The smallest and the largest squared length of a bar. Answers 1, and writes nothing, for an empty contour.
  int GetBarLength(double& shortest, double& longest) const;
  void GetEncUv(MekMathBox2D& box) const;

  // The bars through which a strip or a fan enters and leaves this piece; null when it has none.
  void FindPropagationBoundary(MekTessBarre*& first, MekTessBarre*& last, bool skipEdgeBars) const;

  // Moves a grid point that would make a flat triangle next to a fictitious point back along its iso line. Answers the
  // number of points moved.
  int RegularizeBeforeTriangulating();

  // With the switch MekTessCheckData, checks the links and traces the verdict after `label`.
  enum ChainState { kChainSound = 0, kLinksDisagree = 1, kRemovedBarInChain = 2 };
  ChainState Check(const char* label) const { return _CheckData ? CheckAndTrace(label) : kChainSound; }

  // --- Editing ---

  void AddContourInt(MekTessContour* inner);
  // Clears the links of `inner` even when it is not in this contour's chain.
  void RemoveContourInt(MekTessContour* inner);

  // Hands the contour back to its face; its bars are not touched.
  void Suppression();
  // Deletes the bars too.
  void RemoveBarreAll();
  // Deletes a contour of one or two bars, whose neighbours then meet directly.
  void RemoveContour();

  // Takes out a bar whose ends have been merged, and its twin. A triangle that this flattens goes as a whole.
  void RemoveBarre(MekTessBarre* bar, bool& removed);
  // Its two steps: one bar, in whose place `before` and `after` are linked, or a bar and its twin in this same contour.
  void SuppBarre(MekTessBarre* bar, MekTessBarre* before, MekTessBarre* after, bool& removed);
  void SuppBarre(MekTessBarre* bar, MekTessBarre* twin, bool& removed);
  // Collapses every bar of the given type, except those whose collapse would pinch the face.
  void RemoveBarreDegenType(MekTessTypes::TypeBarre type, bool& removed);

  // Moves a piece of a strip or a fan to the head of `target` with a new type, cutting its group in two if need be.
  // Any other contour stays where it is.
  void RemoveAssContStripe(MekTessAssCont* target, MekTessTypes::TypeContour type);
  // Merges this contour into the one across `bar`, which survives as a piece at `end` of `target`. Without a target the
  // survivor is left in no list. Answers 0.
  int MergeCont(MekTessTypes::ListEnd end, MekTessBarre* bar, MekTessAssCont* target);

  // Where a point lies, found along the iso line through it on which coordinate `axis` is constant. It overwrites the
  // list of the container's iso-point solver, as do the two operations below.
  enum Location { kUndetermined = -2, kOutside = -1, kOnContour = 0, kInside = 1 };
  Location PointInterne(MekTessContainer& container, const MekTessToleranceSet& tolerances, int axis,
                        const double uv[2]);
  // After a cut in two, hands `other` the inner contours that lie in it. Answers how many found a place on either.
  int MajContourIntV(MekTessContainer& container, const MekTessToleranceSet& tolerances, int axis,
                     MekTessContour* other);
  // After a cut into two runs of cells, hands each inner contour to its cell and counts it in `moved`. False when none
  // is left on this contour or in the first run.
  bool MajContourInt(MekTessContainer& container, const MekTessToleranceSet& tolerances, int axis,
                     MekTessContour* const starts[2], MekTessContour* const ends[2], int& moved);

  // --- Splitting bars and cutting by a bar ---

  // Puts a point into a bar and its twin; `bar` becomes the second half. A finished contour across is triangulated
  // again. With `onEdge` the faces that share the edge get the point too; `withTwinSegments` goes to that search.
  enum SplitMode { kTestHalves = 0, kPlainSplit = 1, kFirstHalfClosing = 2, kSecondHalfClosing = 3 };
  enum SplitResult { kBarSplit = 0, kFirstHalfDegenerate = 1, kSecondHalfDegenerate = 2 };
  SplitResult BreakBarreByPoint(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPoint* point,
                                MekTessBarre* bar, int mode, bool onEdge, bool withTwinSegments);

  // Cuts off the triangle of `first`, the bar `last` after it and the unlinked bar `closing`, as a new contour at the
  // head of `group`. This contour is then entered at the twin of `closing`. When `closing` joins a point to itself it
  // is not used: the contour is pinched apart there, and a side with fewer than three bars goes.
  enum CutEntry { kEnterAtClosing = 1, kEnterAtFirst = 2, kEnterAtLast = 3 };
  enum CutResult { kVanishedInCut = -2, kChangedInCut = -1, kCutDone = 0, kCutRefused = 1 };
  CutResult BreakByBarre(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* closing,
                         MekTessBarre* first, MekTessBarre* last, CutEntry entry, MekTessTypes::TypeContour type,
                         MekTessAssCont* group);
  // Links firstIn to secondOut and secondIn to firstOut, then gives `target` every bar of the chain of its entry bar.
  void BreakByBarre(MekTessBarre* firstIn, MekTessBarre* firstOut, MekTessBarre* secondOut, MekTessBarre* secondIn,
                    MekTessContour* target);
  // Links the two bars; a target other than this contour then takes its chain likewise.
  void BreakByBarre(MekTessBarre* before, MekTessBarre* after, MekTessContour* target);

  // --- Cutting along iso lines ---

  // Cuts the contour, and the inner contours on the way, along the line whose crossings the solver holds. Answers an
  // IsoCutResult: a negative one asks for another look (AsksForAnotherLook) and cuts nothing; any positive one means
  // that the crossings do not fit the contour, and leaves the face unusable.
  enum IsoCutResult {
    kCrossingsReordered = -3,   // nothing was cut: call again
    kCrossingOnBarEnd = -2,     // nothing was cut: compute the crossings again
    kBarEndMovedOntoLine = -1,  // likewise
    kIsoCutDone = 0,
    // The links round a crossing do not fit its contour bars:
    kPassageOutOfTurn = 1,          // at a point that the contour leaves, no line bar arrives
    kArrivalOutOfTurn = 2,          // at a point that the contour reaches, no line bar leaves
    kContactOutOfTurn = 3,          // a contact that the contour leaves has no line bar before
    kContactWithoutNext = 4,        // a contact that the contour reaches has no line bar after
    kContactWithoutBar = 5,         // a contact has no contour bar or no line bar below the line
    kCrossingOutOfTurn = 6,         // a split crossing from above has no line bar after
    kCrossingWithoutNextBelow = 7,  // a split crossing from below has no line bar after
    kBrokenCrossing = 8,            // a side that is no side, a missing link, or a failed projection
    kEndsOnDifferentContours = 9,
  };
  static constexpr bool CrossingsDoNotFit(int isoCutResult) { return isoCutResult > 0; }
  int Isopare(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPointIsoSolver& solver,
              MekTessIsoCut& cut);
  // One cell of a cut: moves the chain from `first` to `last` into `target`, following each crossing of this contour
  // that is still to be cut on `side` (0 above the line, 1 below). `ends` and `count` are the solver's records.
  void BreakByIsopare(MekTessPointIso* const ends[2], int count, int side, MekTessBarre* first, MekTessBarre* last,
                      MekTessContour* target);
  // Puts the solver's crossings into the bars without cutting; `mode` is a MekTessIsoCut::Mode. `markers`, when given,
  // receives a marker contour at each place where the line enters the face. Answers 0.
  int AddPointIso(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPointIsoSolver& solver, int mode,
                  MekTessAssCont* markers);
  // Slips a pair of slivers between each bar of the group's iso direction and its twin.
  void CreContIso(MekTessFace& face, MekTessAssCont& slivers);
  // On a marker contour: follows the iso bars from its point, and slips a pair of slivers along each. Answers 0.
  int GenContourIso(MekTessFace& face);

  // --- Joining inner edges, vertices and edge points ---

  // Join an inner line or an isolated point to this contour by bridges. axes[1] is the coordinate along whose level
  // bridges are sought, axes[0] the one used to share out the other inner contours. They answer a JoinResult.
  enum JoinResult { kJoined = 0, kNoBridge = 1, kNoSecondBridge = 2 };
  int EdgeOnFace(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                 MekTessContour* line, const int axes[2]);
  // For a line that is an open chain of bars without twins.
  int EdgeOnFaceOldFashion(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                           MekTessContour* line, const int axes[2]);
  int VertexOnFace(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                   MekTessContour* point, const int axes[2]);

  // Looks for the shortest bridge from a point to this contour among the ends of the bars that cross the point's level.
  // Answers 0, with or without a bridge, when candidates were tested; a negative value when the contour changed and the
  // search must start again; a positive one when there was nothing to test. See MekTessBridge.h.
  int FindBarrePtCont(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                      MekTessBridgeSearch& search, MekTessBridge& bridge);
  // Finds the bar that the level of a point of this contour meets next, and splits it there so that it starts on the
  // level. `squareDistance` is as in MekTessBridge. A non-zero answer tells why there is none.
  int FindPtWithIso(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessPoint* point, int axis,
                    MekTessBarre*& met, double& squareDistance);
  // Of this contour's bars that leave the end of `bar` (side 0) or reach its start (side 1), picks the one that
  // continues it. Without any, `continuation` stays as it is.
  void DetectOrder(MekTessBarre* bar, int side, MekTessBarre*& continuation);

  // On an edge contour: puts a copy of `point`, which lies between `portionStart` and `portionEnd` on the edge's other
  // use, into `target`. `origin` is the bar of that use, and `portion` the rank of the target's portion. Without `uv`
  // the copy is placed by interpolation. Answers 0, or the negated SplitResult of a refused split.
  int AddPointEdge(MekTessFace& face, const MekTessToleranceSet& tolerances, int mode, MekTessPoint* portionStart,
                   MekTessPoint* portionEnd, MekTessPoint* point, MekTessBarre* origin, MekTessBarre* target,
                   int portion, const double* uv, MekTessPoint*& made);
  // A portion of an edge contour runs between two points of the edge's own polyline. These find one by its rank, from
  // 1, or by one of its bars. They answer 1, with null points, when there is none.
  int FindBarreOnOrigEdge(int portion, MekTessBarre*& bar, MekTessPoint*& first, MekTessPoint*& last) const;
  int FindBarreOnOrigEdge(MekTessBarre* bar, int& portion, MekTessPoint*& first, MekTessPoint*& last) const;

  // --- Convexity and monotony ---

  // What the analyses and triangulators answer. 0 is done; a negative answer asks for another look at the contour, and
  // a positive one leaves a valid polygon for a later pass. The operations keep answering an `int`.
  enum Answer {
    kDone = 0,
    kLostItsBars = -111,  // a bar that was being followed has gone: analyse the contour again
    kNothingLeft = -2,
    kAnalyseAgain = -1,
    kLeftNonMonotone = 1,
    kExtremeRemoved = 1,
    kWithoutBars = 1,
    kIsoCellFailed = 2,
    kNoEar = 8,
    kNoExtent = 22,
  };
  static constexpr bool AsksForAnotherLook(int answer) { return answer < 0; }
  static constexpr bool LeavesAPolygon(int answer) { return answer > 0; }

  // Computes and stores the convexity, removing zero-length bars and folds on the way. `status` becomes
  // kContourUnchanged, kContourChanged (look at the contour again) or kContourVanished.
  MekTessTypes::CvxContour GetConvexite(const MekTessToleranceSet& tolerances, int& status);
  enum ConvexityChange { kContourVanished = 0, kContourUnchanged = 1, kContourChanged = 2 };

  // Finds the bars that end at the lowest and at the highest point along `axis`; of a level run, the last.
  // Returns 0, or kNoExtent for a contour without bars.
  int BarreExtreme(MekTessTypes::Axis axis, double tolerance, MekTessBarre*& lowest, MekTessBarre*& highest,
                   bool& vanished);

  // Splits pieces off the contour until it is monotone along `axis`, and gives its extreme bars. Returns 0 when done, a
  // negative value when it must be called again, and a positive one when a turning point had to be left.
  int TrianDecExt(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                  MekTessTypes::Axis axis, MekTessBarre*& lowest, MekTessBarre*& highest, bool& vanished,
                  MekTessContour*& next);

  // Cuts the contour by a bridge from the end of `bar` to a point of the bars `first` to `last`; the new piece follows
  // this contour in its group. `side` is -1 (any), 0 or 1. A negative result asks for another call.
  int SplitAtNonMonotonicPoint(MekTessFace& face, const MekTessToleranceSet& tolerances,
                               MekTessContourPtIterator& iterator, MekTessBarre* bar, MekTessBarre* first,
                               MekTessBarre* last, MekTessTypes::Axis axis, int side, bool& split, bool& removed);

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
  bool ChercBarreAllConf(const MekTessToleranceSet& tolerances, MekTessBarre* first, MekTessBarre* last, double factor);

  // Which triangles a fold may be cut off as: good ones, or thin and needle-like ones too, never one turned over. Only
  // the last pass over the polygons left takes a thin one: nothing after it would fill the gap that refusing it leaves.
  enum class FoldCut { kGoodTriangle, kThinTriangleToo };

  // Repairs every pair of bars that fold onto each other within `ratio` UV tolerances. Returns the number of pairs met,
  // repaired or not.
  int ChercBarreConf(MekTessFace& face, const MekTessToleranceSet& tolerances, double ratio, bool& removed,
                     FoldCut cut = FoldCut::kGoodTriangle);

  // Repairs the fold between two consecutive bars. Returns a FoldRepair; `removed` is set when the contour is gone.
  enum FoldRepair { kFoldRepaired = 0, kFoldKept = 1, kFoldCutFailed = 2, kSpikeDeleted = 3 };
  int RemoveBarreConf(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* arriving,
                      MekTessBarre* leaving, bool& removed, FoldCut cut = FoldCut::kGoodTriangle);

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
                MekTessAssCont& triangles, MekTessTypes::Axis axis, MekTessAssCont*& strip);

  // Sweeps a contour that is monotone along `axis`. Returns 0 when done and -2 when the contour vanished; any other
  // value leaves a valid, smaller contour for TrianQcq.
  int TrianMono(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessTypes::Axis axis,
                MekTessAssCont& triangles);

  // Tidies the remainder of an abandoned sweep: drops the inner bars at its entry that join a point to itself.
  // True when the contour has gone with them.
  bool FaisLeMenageAvantDeRessortir();

  // Cuts ears off any simple contour, starting at its entry bar. A non-zero result leaves the rest as a piece.
  int TrianQcq(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
               MekTessTypes::Axis axis, MekTessAssCont& triangles);

  // Moves the entry bar to a good place for the first ear.
  void BarreOpt(double tolerance);
  // Enters a cell by its top or else by its bottom. A cap that is given twice stands for none.
  void BarreOpt(MekTessBarre* beforeBottom, MekTessBarre* bottom, MekTessBarre* beforeTop, MekTessBarre* top);

  // A bar of each of the two chains between the extreme points. As a pair of points, it stands for the end of the
  // rising one and the start of the falling one.
  struct ChainBars {
    MekTessBarre* _Rising = nullptr;
    MekTessBarre* _Falling = nullptr;
  };
  // The first two points that face each other, going down (D) or up (C) from a pair and no farther than `limit`.
  static ChainBars TrianIsoPointD(double tolerance, ChainBars from, ChainBars limit, MekTessTypes::Axis axis);
  static ChainBars TrianIsoPointC(double tolerance, ChainBars from, ChainBars limit, MekTessTypes::Axis axis);

  // Slices the contour at each pair of facing points between its extreme bars, and triangulates the slices.
  int TrianDecQcq(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                  MekTessAssCont& triangles, MekTessTypes::Axis axis, MekTessBarre* lowest, MekTessBarre* highest,
                  MekTessAssCont*& strip);
  // The same for a contour both of whose chains follow iso lines, from their `first` bars to their `last` ones.
  int TrianDecIso(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                  MekTessAssCont& triangles, MekTessTypes::Axis axis, ChainBars first, ChainBars last);

  // Cut along the level of a grid point: a convex contour once, any other as often as it can. The contour keeps what
  // lies below, with its extreme bars, and the other pieces follow it in its group. `noMore`: no grid point is left.
  void TrianCalIsoVC(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessTypes::Axis axis,
                     MekTessBarre*& lowest, MekTessBarre*& highest);
  int TrianCalIsoVNcvx(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                       MekTessTypes::Axis axis, MekTessBarre*& lowest, MekTessBarre*& highest, bool& noMore);

  // Fills the contour from its UV positions alone, as a last resort, and takes it out of its group. Returns a
  // FillResult.
  enum FillResult { kFilled = 0, kFillMetEmptyPiece = 1, kFillLacksTwin = 2 };
  int TrianFill(MekTessFace& face, MekTessAssCont& target, MekTessContour*& next);

  // Cuts the contour into cells at its grid points without triangulating it, for faces that only want iso lines.
  int TrianCalIsoV(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                   MekTessAssCont& triangles, MekIsoParameter isoDirection, MekTessContour*& next, bool& removed);

  // --- Strips, fans and flips ---

  // Regroup the triangles from this one to `last` in their group: runs around one apex into fans, pairs into strips.
  void GenFanStrip(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessTypes::Axis axis,
                   MekTessContour* last);
  void GenPropagateStrip(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessTypes::Axis axis,
                         MekTessContour* last);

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

  // Removes the triangles on both sides of `bar` when they have the same three points. Returns a PairRemoval.
  enum PairRemoval { kPairRemoved = 0, kNotIdentical = 1, kPairSplitFailed = 12, kTwinPairSplitFailed = 13 };
  int SupTrianIden(MekTessBarre* bar);

 private:
  int TrianFill(MekTessFace& face, MekTessAssCont& target);
  ChainState CheckAndTrace(const char* label) const;

  static const bool _CheckData;

  MekTessBarre* _Entry = nullptr;
  MekTessAssCont* _Group;
  MekTessContour* _Next = nullptr;
  MekTessContour* _Previous = nullptr;
  MekTessContour* _FirstInner = nullptr;
  int _Number;
  MekTessTypes::TypeContour _Type;
  MekTessTypes::CvxContour _Convexity;
};

inline MekTessTypes::TypeContour MekTessBarre::ContourType() const {
  return _Contour ? _Contour->GetType() : MekTessTypes::ContourRemoved;
}

inline MekTessTypes::TypeContour MekTessBarre::TwinContourType() const {
  return _Twin ? _Twin->ContourType() : MekTessTypes::ContourRemoved;
}
