#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/system/MekList.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/face/MekTessDomain.h"
#include "tessellation/mesh/MekTessAssCont.h"
#include "tessellation/mesh/MekTessEdgeBar.h"
#include "tessellation/mesh/MekTessObject.h"

class MekDomain;
class MekFaceUsePolygonalAttr;
class MekTessCurve;
class MekTessOutHlr;
class MekTessParameters;
class MekTessStore;
class MekTessSurface;
class MekTessVertex;
struct MekTessFaceFlags;

using MekListPtrMekTessCurve = MekListPtr<MekTessCurve>;
using MekListPtrMekListTessPoint = std::vector<std::vector<MekTessPoint*>>;
using MekListPtrMekTessPoint = MekListPtr<MekTessPoint>;

// The mesh of one face. RunDisc turns its edges into contours in (u, v); Run cuts them along the surface's grid,
// triangulates the cells and cleans up; GetResult hands the mesh to a store. A step that cannot go on gives the face
// up, and every later step then does nothing.
//
// All its points, bars, contours and groups come from its factories, and return to its free lists when deleted.
class MekTessFace : public MekTessObject {
 public:
  // --- Set-up, state and element factories ---

  // The flag and the orientation (+1 or -1) come back with the results. InitClass must follow.
  MekTessFace(MekTessContainer* container, MekGeometry* face, bool faceFlag, short orientation,
              const MekTessToleranceSet& tolerances, MekTessOperator* tessOperator);
  ~MekTessFace() override;

  // Reads the surface and the domains of the modeller's face. The face is usable if this succeeds.
  virtual void InitClass();
  // Takes the smallest step in (u, v) from the tess surface.
  void InitTolUv();

  const MekTessToleranceSet& GetTolerances() const { return _Tolerances; }
  // Null for a bare surface or a polygon.
  MekFace* GetInFace() const;
  MekSurface* GetSurface() const { return _Surface; }
  MekTessSurface* GetTessSurface() const { return _TessSurface; }
  bool IsPlanar() const;
  short GetOrientation() const { return _Orientation; }
  // The orientation given at construction times the face's own on its surface.
  short GetSurfaceOrientation() const { return _SurfaceOrientation; }
  void SetSurfaceOrientation(short orientation) { _SurfaceOrientation = orientation; }

  MekTessDomain* GetDomainFirst() const { return _DomainFirst; }
  // The loops and the chains of edges that lie in the face, and all their edges.
  EdgeDomainRange EdgeDomains() const { return EdgeDomainRange(_DomainFirst); }
  DomainEdgeRange Edges() const { return DomainEdgeRange(_DomainFirst); }
  // The points that stand for a vertex in this face: several at a seam, at a pole or where loops touch.
  std::vector<MekTessPoint*> PointsAt(const MekTessVertex* vertex) const;
  int GetNbLoop() const { return _NbLoop; }
  int GetNbEdgeOnFace() const { return _NbEdgeOnFace; }
  int GetNbVertexOnFace() const { return _NbVertexOnFace; }
  // The vertices that lie in the face. On a face that could not be set up, some may be null.
  std::span<MekTessVertex* const> InnerVertices() const {
    return {_VertexOnFace, _VertexOnFace ? static_cast<std::size_t>(_NbVertexOnFace) : 0};
  }

  // Both lists have the newest element first. A loop may remove the element that it is at.
  MekTessPoint* GetPointFirst() const { return _PointFirst; }
  MekTessAssCont* GetAssContFirst() const { return _AssContFirst; }
  PointChain Points() const { return PointChain(_PointFirst); }
  GroupChain Groups() const { return GroupChain(_AssContFirst); }
  MekTessAssCont* GetAssContEnd() const;
  // The newest group of a type, or null.
  MekTessAssCont* FindAssCont(MekTessTypes::TypeAssCont type) const;

  // The groups of the loose triangles and of the polygons left to triangulate: made on first use, never removed.
  MekTessAssCont* GetAssContTri() {
    return _AssContTri ? _AssContTri : _AssContTri = CreateAssCont(MekTessTypes::AssContTriangles);
  }
  MekTessAssCont* GetAssContQcq() {
    return _AssContQcq ? _AssContQcq : _AssContQcq = CreateAssCont(MekTessTypes::AssContPolygons);
  }
  bool IsPermanent(const MekTessAssCont* group) const { return group == _AssContTri || group == _AssContQcq; }
  void SetAssContTri(MekTessAssCont* group) { _AssContTri = group; }

  // The last point number handed out; after RenumPoint, the number of points.
  int GetNbxPoint() const { return _NbxPoint; }
  // How many bars have been marked degenerate, and how many of those on edge contours.
  int GetNbLBarDegen() const { return _NbLBarDegen; }
  int GetNbLBarDegenEdge() const { return _NbLBarDegenEdge; }
  void AddLBarDegen(int count = 1) { _NbLBarDegen += count; }
  void AddLBarDegenEdge(int count = 1) { _NbLBarDegenEdge += count; }
  // The smallest and the largest squared length of a bar of the domain. Answers 1 when there is none.
  int GetBarLength(double& shortest, double& longest) const;

  bool GetFaceOK() const { return _FaceOK; }
  void ForceEtapeOK() { _FaceOK = true; }
  bool IsNewFace() const { return _NewFace; }
  void ForceNewFace() { _NewFace = true; }
  bool GetCalIso() const { return _CalIso; }
  bool GetCalTrian() const { return _CalTrian; }
  bool GetCalContourEdge() const { return _CalContourEdge; }
  void SetCalContourEdge(bool wanted) { _CalContourEdge = wanted; }
  bool HasExactSurfacePoints() const { return _ExactSurfacePoints; }
  // Whether the face uses one of its edges twice, as a seam.
  bool HasEdgeTwiceOnFace() const { return _EdgeTwiceOnFace; }
  void SetEdgeTwiceOnFace(bool twice) { _EdgeTwiceOnFace = twice; }
  enum Thinness { kNotThin = 0, kThinInU = 1, kThinInV = 2 };
  Thinness GetFine() const { return _Fine; }

  // The runs of points that an incremental run added along known edges, each between its two known points.
  const MekListPtrMekListTessPoint& GetExtraPointChains() const { return _ExtraPointChains; }
  void CleanUpExtraPointChains() { _ExtraPointChains.clear(); }

  // A recycled contour or bar keeps its number. The contour names its group, but the caller links it.
  MekTessAssCont* CreateAssCont(MekTessTypes::TypeAssCont type);
  MekTessContour* CreateContour(MekTessTypes::TypeContour type, MekTessAssCont* group);
  MekTessBarre* CreateBarre(MekTessTypes::TypeBarre type, MekTessPoint* start, MekTessPoint* end,
                            MekTessContour* contour);
  MekTessPoint* CreatePoint(const double xyz[3], const MekMathVector& normal);
  MekTessPoint* CreatePoint(const MekTessPointOnSurface* sample, int quality, double w, MekTessTypes::TypePoint type);
  MekTessPoint* CreatePoint(MekTessTypes::TypePoint type, const double uv[2], int quality, double w,
                            const double xyz[3], const MekMathVector& normal, const double widthUv[2]);
  // A copy, which shares the first bar of its model.
  MekTessPoint* CreatePoint(MekTessTypes::TypePoint type, const MekTessPoint* model);

  // Delete an element. Unlike its own Suppression, they need no link from it to the face.
  void SuppElem(MekTessAssCont* group);
  void SuppElem(MekTessContour* contour);
  void SuppElem(MekTessBarre* bar);
  void SuppElem(MekTessPoint* point);
  // Deletes a bar that was never linked. Its ends stay, even without a bar.
  void Discard(MekTessBarre* bar);
  // Only files an element that has already been reset.
  enum ElementKind { kGroupElement = 1, kContourElement = 2, kBarElement = 3, kPointElement = 4 };
  void SuppElemDeprecated(int kind, void* element);

  // Places at which a modeller may check the edges or attach data; this library needs none of them.
  bool TestEdges() const { return true; }
  void AttachDataOnVertexOnFace(MekTessContour*) {}
  void RegularizeTriangleNormals() {}
  void TrackerSplitTriEdge() {}

  // --- The pipeline and its results ---

  // Sets the output modes and builds the boundary, from the edges or from a known triangulation.
  void RunDisc(const MekTessParameters& parameters);
  void RunDiscKnown();
  // The attribute that holds the face's known triangulation, if it has one that is not empty.
  MekFaceUsePolygonalAttr* KnownFaceAttrib() const;
  // Turns the grid of a planar face when many of its vertices share a value of v.
  void AnalyseExternalContourAndChangeOrientation();
  // Widens the limits of the tess surface to the boundary.
  void UpdateSurfaceLimits();

  // Meshes the face. An error leaves the mesh as it is, and the caller then gives the face up with SetFaceKO.
  void Run();
  void SetFaceKO();
  // Lays the grid of the surface.
  void CreBDSurface();
  // Adds a line to the grid of a ruled surface through each point of its edges. Answers 1 when it has nothing to do.
  int SyncEdgesOnSweepSurf(MekIsoParameter direction);
  // Triangulate the cells and polygons; the second is the last resort for what the first has left.
  void TriangContour();
  void TriangContourFill();

  // Whether an inner bar joins two points of the edges of one domain, or of any edges.
  bool TestSiBarreInterneRelieEdges(MekTessBarre* bar) const;
  bool TestSiBarreInterneRelieEdges2(MekTessBarre* bar) const;

  // Flags a known triangulation, and its edges, when other faces have added points to them.
  void CheckForMofidication();
  // Marks the points that the mesh has added along known edges and, unless `checkOnly`, moves them onto those.
  void MakeWaterTight(bool checkOnly);

  // Calls the store once, with iterators that last as long as that call.
  virtual void GetResult(MekTessStore& store);
  std::unique_ptr<MekTessOutHlr> CreateOutHlr() const;
  // Hands the store the grid of the surface.
  void GetSurfPoints(MekTessStore& store);
  // Numbers the live points from 1.
  void RenumPoint();
  // Let the store number the points. After RenumPointIni on all faces, RenumPoint gives a whole ring one number.
  void RenumPointIni();
  void RenumPoint(MekTessStore& store);
  void FillMyPolyWithPoints(MekTessStore& store);

  // --- The boundary domain ---

  // Builds the outer contour, its inner contours and the edge contours from the polylines of the edges. In older
  // generations, gaps in (u, v) up to `step` are closed silently. Answers a DomainResult; a failure gives the face up.
  enum DomainResult { kDomainBuilt = 0, kNoPCurve = 1, kNoSample = 2, kEmptyOuterLoop = 3 };
  virtual int CreBDDomaine(double step);
  // For a face that is already polyhedral: registers an empty edge contour with each of its edges. Answers 0.
  virtual int CreBDDomaineSpecialPoly(MekTessContainer* container);

  // Makes the two edge contours of each seam match bar for bar, and sews them together where they coincide in (u, v).
  void SimpCont2EdgesIdent();
  // False when ordinary edges lie both before a seam and between its two uses.
  static bool TestCont2EdgesIdent(const MekTessFace* face);

  // --- Cells and inner contours ---

  // Cuts the domain into cells along the grid. Inner contours are left unless all three counts come back as 0.
  virtual void CreBDContour(int& innerContours, int& innerEdges, int& innerVertices);
  // Removes the closing bars whose neighbours cross each other. Answers 0.
  int TestIntersex();
  // Cuts every hole open by an iso line, and joins every inner edge and vertex to the cell that holds it.
  void TakeIntCont();
  // Orders the inner contours of each contour of a chain: holes, then lines, then points.
  static void ReordonneContourInterne(MekTessContour* first);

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

  // The edge, and the number of its use, that one of this face's edge contours runs along. Null when it is no use.
  MekTessEdge* FindEdgeOfContour(const MekTessContour& contour, int& use) const;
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
  static bool IsMiddleUseless(const MekTessPoint* before, const MekTessPoint* middle, const MekTessPoint* after,
                              double maxSquareDistance);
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
  static bool NeedFlipBar_2DDelaunayCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                             const MekTessPoint& d);
  static bool NeedFlipBar_NormalCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                         const MekTessPoint& d, double& worst, double& gain, double& sumCurrent,
                                         double& sumFlipped, const double* parameters);
  static bool NeedFlipBar_ShapeFactorCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                              const MekTessPoint& d, double values[2], const double* parameters);
  static bool NeedFlipBar_TriangleAngleCriteria(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c,
                                                const MekTessPoint& d, double& value);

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

 protected:
  enum OutputKind { kMeshWithPoints = 1, kHiddenLineRecord = 2, kMeshWithoutPoints = 3 };

  // Reports a missing object and gives the face up.
  void GiveUpForMissingObject();
  // Hangs a contour of that one point on `outer`.
  void AddIsolatedPoint(MekTessContour& outer, MekTessPoint* point);

  MekTessToleranceSet _Tolerances;
  MekSurface* _Surface = nullptr;
  MekTessSurface* _TessSurface = nullptr;
  short _Orientation;
  short _SurfaceOrientation = 1;

  MekTessDomain* _DomainFirst = nullptr;
  MekTessVertex** _VertexOnFace = nullptr;
  int _NbLoop = 0;
  int _NbEdgeOnFace = 0;
  int _NbVertexOnFace = 0;

  MekTessPoint* _PointFirst = nullptr;
  MekTessAssCont* _AssContFirst = nullptr;
  MekTessAssCont* _AssContTri = nullptr;
  MekTessAssCont* _AssContQcq = nullptr;

  MekTessAssCont* _FreeAssCont = nullptr;
  MekTessContour* _FreeContour = nullptr;
  MekTessBarre* _FreeBarre = nullptr;
  MekTessPoint* _FreePoint = nullptr;

  int _NbxPoint = 0;
  int _NbBarre = 0;
  int _NbContour = 0;
  int _NbLBarDegen = 0;
  int _NbLBarDegenEdge = 0;

  // What the run asks for.
  OutputKind _OutputKind = kMeshWithPoints;
  bool _CalIso = false;
  bool _CalTrian = true;
  bool _CalContourEdge = false;
  bool _HlrFlag = false;
  bool _ExactSurfacePoints = false;  // Points on edges lie on this face's surface, not on the edge's curve.
  bool _FaceFlag;

  // What has become of the face.
  bool _FaceOK = false;
  bool _NewFace = false;  // It was set up in this run.
  bool _EdgeTwiceOnFace = false;
  bool _WaterTightTouched = false;
  bool _Modified = false;
  Thinness _Fine = kNotThin;

  MekListPtrMekListTessPoint _ExtraPointChains;
  std::unique_ptr<MekTessOutHlr> _OutHlr;
  mutable std::vector<MekTessEdge*> _EdgeOfContour;  // By contour number. Only a hint: FindEdgeOfContour checks it.

 private:
  bool ReadDomains(const MekFace& face);
  bool ReadEdges(const MekDomain& source, short orientation, MekTessDomain& domain);
  MekTessPoint* Enlist(MekTessPoint* point);
  void File(MekTessAssCont* group);
  void File(MekTessContour* contour);
  void File(MekTessBarre* bar);
  void File(MekTessPoint* point);
  void SetOutputModes(const MekTessParameters& parameters);
  void FitSurfaceToDomain();
  void CleanUp();
  void RemoveFictitiousPoints(bool final);
  void ImproveTriangles();
  void Finish();
  void StoreMesh(MekTessStore& store, const MekTessFaceFlags& flags) const;
  DomainResult AddContours(double gapTolerance);
  void AddIsolatedPoints(MekTessContour& outer);
};
