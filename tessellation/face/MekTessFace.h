#pragma once

#include "tessellation/mesh/MekTessEdgeBar.h"

class MekPolyExactArithmetic;

class MekTessFace {
 public:
  // --- Set-up, state and element factories ---

  // --- The pipeline and its results ---

  // --- The boundary domain ---

  // --- Cells and inner contours ---

  // --- Crossings of boundary polylines ---

  enum CrossingResult { kNoCrossing = 0, kCrossingsLeft = 1, kNoSurfacePoint = 2 };
  enum CrossingMode {
    kReportCrossings = 0,
    kSplitTwoSegmentLoops = 1,  // Also reports a loop made of two single segments.
    kRepairAllCrossings = 2,    // Also repairs crossings between loops, and repeated ones on an edge.
  };

  // Looks for boundary polylines that cross in (u, v), repairs simple cases by adding edge points, and appends the
  // edges concerned, possibly more than once. Answers a CrossingResult; kNoSurfacePoint gives the face up.
  int AnalyseIntersec(double sag, MekListPtrMekEdge& edges, int mode = kReportCrossings);
  // Adds edge points until no polylines cross. When it cannot, it appends the edges to sample again to `curves`.
  int AnalyseAndSolveIntersec(MekListPtrMekTessCurve* curves);

  // --- Points on edges ---

  enum EdgePointMode { kOnIsoU = 3, kOnIsoV = 4, kParameterOnly = 5, kProjectOnEdge = 6 };
  enum EdgePointResult {
    kAtPortionEnd = -2,
    kAtPortionStart = -1,
    kInsidePortion = 0,
    kBarNotInContour = 1,
    kIsoMissesPortion = 6,
  };

  // Locates a point on the edge under `bar`, a bar of an edge contour, and gives its curve parameter. Except in mode
  // kParameterOnly, position and uv are then recomputed from the edge. Answers an EdgePointResult.
  int CalPtsOnEdge(MekTessBarre* bar, int mode, double position[3], double uv[2], bool& onEdge, double& w, bool fine);
  // Appends `bar`, then the bars that stand for the same piece of edge in the other face uses. When `point`, an end of
  // the bar, is given, its counterparts are marked to go with it.
  void FindBarreOnEdge(MekTessBarre* bar, MekTessPoint* point, MekTessEdgeBars& found, bool withTwinSegments) const;
  // Puts a copy of the point into every bar but the first.
  void AddPtsOnEdge(MekTessPoint* point, int mode, const MekTessEdgeBars& bars);
  // Repeats on the other face uses the split of a bar at `point` into `first` and `second`. When a use refuses because
  // one of the two is degenerate, that one is removed everywhere and the answer is 1 or 2; otherwise it is 0.
  int BreakBarreOnEdge(MekTessPoint* point, MekTessBarre* first, MekTessBarre* second, int mode, MekTessEdgeBars& bars);
  // Finds the point at the same place on the other use of the edge that `contour` runs along, and the edge contour
  // behind it if there is one. Throws when an ordinary edge point has no counterpart.
  void FindPtsOnEdge(const MekTessPoint* point, const MekTessContour* contour, MekTessPoint*& counterpart,
                     MekTessContour*& contourBehind) const;
  // Links the points of this use of the edge with those of its other use, and gives the edge's vertices their points.
  void MajPtsOnEdge(MekTessEdge* edge, MekTessContour* edgeContour, bool forward);
  // Removes from each of an edge's two edge contours the points that the other one lacks.
  void SuppPtsOnEdge(MekTessContour* first, MekTessContour* second, bool opposite);
  // Merges the end of `secondBefore` into the end of `firstBefore`, which joins two contours or splits a single one.
  int BreakAndMerge(MekTessBarre* firstBefore, MekTessBarre* firstAfter, MekTessBarre* secondAfter,
                    MekTessBarre* secondBefore, MekTessContour* first, MekTessContour* second);

  // Where the boundary touches itself at a vertex, these make one point of the vertex's several. True after a merge.
  bool MergePointSurMemeVertex();
  bool MergePointSurMemeVertexSpecialExterne();
  // The same after triangulation, for loops that stay simple. Answers 1 when an edge has no use on this face.
  int MergePointIfGoodManifoldDetected() const;
  bool IsThereAVertexNonManifold() const;
  // Appends, once each, the edges that end at the vertex for which the point stands.
  int GetVertexFromPoint(MekTessPoint* point, MekRawCollPV* edges) const;
  // Counts this face's points in the point's ring, and lists them when there are several.
  int GetNbListOfRefToTheSamePoint(MekTessPoint* point, MekListPtrMekTessPoint& list, MekTessPoint*& vertexPoint) const;

  // --- Clean-up ---

  enum KeptEnd { kKeepBestEnd = 0, kKeepFirstEnd = 1, kKeepSecondEnd = 2 };
  enum CollapseResult { kCollapseRefused = -1, kCollapsed = 0, kCollapsedWithContour = 1 };

  // Collapses a bar onto the end named by `keep`, a KeptEnd. Answers a CollapseResult.
  int RemoveBarAndMergePoints(MekTessBarre* bar, int keep);
  // Replaces `removed` by `kept` in every bar, deletes it, and cleans away what degenerates.
  void MergePointAndClean(MekTessPoint* kept, MekTessPoint* removed);
  // Removes a contour of one or two bars, whose neighbours then meet directly, and clears the pointer.
  void RemoveContour(MekTessContour*& contour);
  // Unlinks an inner contour from the domain contours that hold it.
  int RemoveContIntFromExt(MekTessContour* contour);

  void RemoveBarreDegen();
  // Collapses the bars shorter than the run's minimum step.
  void RemoveBarreStepMin();
  // Take out the points that only served to cut the domain: by triangulating again round each, or by collapsing each
  // onto a neighbour. The final call also takes those on degenerate boundary bars.
  void RemoveFictifPoint(bool final);
  void RemoveFictifPoint2(bool final);
  // Rebuilds the sliver contours along the iso lines.
  void RemContourIso();
  // Repairs the folds of the polygons left over, and triangulates them.
  void RemoveContQcq();

  // Whether `middle` lies on the segment between its neighbours, within the distance and the grid's widths.
  bool IsMiddleUseless(MekTessPoint* before, MekTessPoint* middle, MekTessPoint* after, double maxSquareDistance);
  // Drop the edge points that add nothing next to a crossing of an iso line.
  void BoundariesSimplification();
  void BoundariesSimplificationNew();
  // Collapse the boundary bars that such a crossing left much shorter than their neighbours.
  void RemoveBarreEdgeIsoIntersection();
  void RemoveBarreEdgeIsoIntersectionNew();

  // --- Flips, fans and strips ---

  // Gathers the triangles around the first point of each edge into fans.
  void CreFan();

  // Grows the fans, turns the small ones into strips, joins strips end to end and extends them with free triangles.
  void CreStrip();

  // Whether the triangles (a, b, d) and (b, c, d) had better be (a, b, c) and (a, c, d). `parameters` holds the
  // tolerance on shapes and normals, then the one on areas; without them the answer is no.
  bool NeedFlipBar_2DDelaunayCriteria(MekPolyExactArithmetic& exact, MekTessPoint& a, MekTessPoint& b, MekTessPoint& c,
                                      MekTessPoint& d);
  bool NeedFlipBar_NormalCriteria(MekTessPoint& a, MekTessPoint& b, MekTessPoint& c, MekTessPoint& d, double& worst,
                                  double& gain, double& sumCurrent, double& sumFlipped, const double* parameters);
  bool NeedFlipBar_ShapeFactorCriteria(MekTessPoint& a, MekTessPoint& b, MekTessPoint& c, MekTessPoint& d,
                                       double values[2], const double* parameters);
  bool NeedFlipBar_TriangleAngleCriteria(MekTessPoint& a, MekTessPoint& b, MekTessPoint& c, MekTessPoint& d,
                                         double& value);

  // Flips away flat and folded triangles.
  void CheckForBetterTriangles();
  // Flip until no pair of triangles improves. Both put a new group in the place of the triangle group.
  void RegularizeTriangles();
  void RegularizeTrianglesNew();
  // Gives an inner bar to the boundary points that a single triangle or quadrangle hugs.
  void SplitTrianglesOnEdge();

  // --- Sag-driven remeshing ---

  // Starts the dual-mesh builder of SAGRemeshing, when one is installed.
  void InitRegularizationBasedOnSAG();
  // Splits the triangles that lie farther than the sag from the geometry, as SAGRemeshing::_param asks. It needs
  // triangles-only output, and is not watertight across edges. The call that brings `counter` to 0 finishes the
  // dual-mesh builder. Answers 0, -2 for an unusable face, E_FAIL, or what the builder answers.
  int RegularizeTrianglesBasedOnSAG(int& counter, double sag, double unused);

 private:
};
