#pragma once

#include <string>

// Every type code of the mesh, and the sets of codes that the algorithms test. The values are fixed: rules order them
// and markers are added to them. Sources say `using namespace MekTessTypes;`.
namespace MekTessTypes {

// True when `code` is one of `candidates`.
template <class Code, class... Candidates>
constexpr bool IsOneOf(Code code, Candidates... candidates) {
  return ((code == candidates) || ...);
}

// --- Axes ---

// A coordinate of (u, v): uv[axis] is a point's level along it. Triangulators work along one axis and cut across it.
enum Axis : int { AxisU = 0, AxisV = 1 };
constexpr Axis Other(Axis axis) { return axis == AxisU ? AxisV : AxisU; }

// --- Points ---

// Where a point comes from. A cut adds markers to the code while it runs; see Marker.
enum TypePoint : int {
  PointRemoved = 0,

  // At a vertex of the model.
  PointVertex = 1,
  PointVertexSnapped = 2,       // moved onto an iso line
  PointVertexOnGrid = 3,        // a kept grid line passes through it
  PointVertexTouchingGrid = 4,  // the boundary touches a kept grid line there and turns back
  PointVertexAtGap = 5,         // on the near side of a far gap in (u, v), as at a pole
  PointGap = 6,                 // the other end of the closing bar that bridges a gap
  PointVertexCopy = 7,          // merged with another point, or copied from a neighbouring face
  PointVertexCopyConfused = 8,  // such a copy that fell outside the bar it splits

  // Inside an edge of the model.
  PointEdge = 9,
  PointEdgeSnapped = 10,
  PointEdgeOnGrid = 11,
  PointEdgeCopy = 12,
  PointEdgeCopyConfused = 13,
  PointEdgeToMerge = 14,  // the neighbouring face's match of a point being removed: it loses every merge

  // Where an iso line crosses the boundary.
  PointFictitious = 15,          // taken out again once the face is triangulated
  PointFictitiousAtEnd = 16,     // the same, at an end of the crossed bar
  PointCrossing = 17,            // kept in the mesh
  PointCrossingAtEnd = 18,       // kept, at an end of the crossed bar
  PointCrossingOnGrid = 19,      // kept, on a grid node or a kept grid line
  PointCrossingDegenerate = 20,  // kept, on a degenerate bar
  PointOnDegenerateBar = 21,     // fictitious, on a degenerate bar

  PointOffSurface = 22,  // its (u, v) does not evaluate to its position

  // Inside the face.
  PointGridNode = 23,  // where two kept grid lines meet
  PointInner = 24,     // an ordinary grid point, or a point of a known triangulation
  PointInnerSnapped = 25,

  PointTakenOut = 26,  // about to go: it loses every merge
};

// Temporary marks, added arithmetically to a type code. Points take all three; bars and groups only the first.
enum Marker : int {
  MarkerNew = 100,         // made by the running cut; on a bar or a group: must not be removed
  MarkerOnSegment = 1000,  // an existing point on the iso segment being cut
  MarkerCrossing = 10000,  // the iso segment meets a contour there
};

template <class Code>
constexpr Code WithMarker(Code code, Marker marker) {
  return static_cast<Code>(static_cast<int>(code) + static_cast<int>(marker));
}

// True when the code lies above the marker: it carries this one or a larger one.
template <class Code>
constexpr bool ExceedsMarker(Code code, Marker marker) {
  return static_cast<int>(code) > static_cast<int>(marker);
}

// Takes the marker off once when the code lies above it, so larger markers must go first.
template <class Code>
constexpr Code WithoutMarker(Code code, Marker marker) {
  return ExceedsMarker(code, marker) ? static_cast<Code>(static_cast<int>(code) - static_cast<int>(marker)) : code;
}

constexpr TypePoint BaseType(TypePoint type) {
  return WithoutMarker(WithoutMarker(WithoutMarker(type, MarkerCrossing), MarkerOnSegment), MarkerNew);
}

// The code of another base type that keeps the markers of `type`.
constexpr TypePoint WithBaseType(TypePoint type, TypePoint base) {
  return static_cast<TypePoint>(type - BaseType(type) + base);
}

// The predicates compare the whole code: pass BaseType(type) to look through markers.
constexpr bool IsAtVertex(TypePoint type) { return type >= PointVertex && type <= PointVertexCopyConfused; }
constexpr bool StandsForVertex(TypePoint type) { return IsAtVertex(type) && type != PointGap; }
constexpr bool IsEdgeSample(TypePoint type) { return IsOneOf(type, PointEdge, PointEdgeSnapped); }
constexpr bool IsFictitious(TypePoint type) { return IsOneOf(type, PointFictitious, PointFictitiousAtEnd); }

// A second (u, v) for a place that another point already stands for, as along a pole.
constexpr bool IsCollapsedDuplicate(TypePoint type) {
  return IsOneOf(type, PointGap, PointOnDegenerateBar, PointOffSurface);
}

// On an edge: the other use of that edge has this point too. Looks through MarkerCrossing.
constexpr bool IsSharedWithOtherUse(TypePoint type) {
  type = WithoutMarker(type, MarkerCrossing);
  return !IsFictitious(type) && !IsCollapsedDuplicate(type) && !IsOneOf(type, PointCrossingDegenerate, PointTakenOut);
}

// On an edge, a point that the edge's other use need not have.
constexpr bool LiesInsidePortion(TypePoint type) {
  return IsFictitious(type) || IsCollapsedDuplicate(type) || type == PointCrossingDegenerate;
}

constexpr bool IsOnKeptGridLine(TypePoint type) {
  return IsOneOf(type, PointVertexOnGrid, PointVertexTouchingGrid, PointEdgeOnGrid, PointCrossingOnGrid,
                 PointCrossingDegenerate, PointGridNode);
}

// What a point becomes when it is merged with, or copied from, a point of an edge.
constexpr TypePoint CopyTypeOf(TypePoint type) { return IsAtVertex(type) ? PointVertexCopy : PointEdgeCopy; }

// --- Bars ---

enum TypeBarre : int {
  BarreRemoved = 0,
  BarreClosing = 1,     // has a length in (u, v) but none in space: bridges a gap, or is a kept degenerate bar
  BarreDegenerate = 2,  // the bar of an isolated point, or an iso bar found degenerate
  BarreDegenerateFictitious = 3,  // a degenerate iso bar between two fictitious points
  BarreBoundary = 4,
  BarreEdge = 5,       // the twin of a boundary bar, in an edge contour
  BarreBoundaryU = 6,  // on the boundary, at constant u
  BarreBoundaryV = 7,  // on the boundary, at constant v
  BarreFolded = 8,     // what an edge contour keeps of a degenerate bar
  BarreIsoU = 9,       // inside the face, at constant u
  BarreSliverU = 10,
  BarreIsoV = 11,  // inside the face, at constant v
  BarreSliverV = 12,
  BarreSliceOblique = 13,   // made by slicing, between two points that are not level
  BarreIsoMarker = 14,      // from a point to itself: remembers where a grid line enters the face
  BarreSliceBoundary = 15,  // an existing bar that a slice was found to run along
  BarreIsoCut = 16,         // on an iso line that is only there to cut
  BarreInner = 17,
  BarreSnappedU = 18,  // moved onto a line of constant u
  BarreSnappedV = 19,  // moved onto a line of constant v
  BarreEdgeGap = 20,   // the edge-contour twin of a bar across a real gap between two edges
};

// Left out when the bars of a contour or of an edge use are counted.
constexpr bool IsDegenerate(TypeBarre type) { return IsOneOf(type, BarreClosing, BarreDegenerate, BarreFolded); }
constexpr bool IsDegenerateIso(TypeBarre type) { return IsOneOf(type, BarreDegenerate, BarreDegenerateFictitious); }
constexpr bool IsIso(TypeBarre type) { return IsOneOf(type, BarreIsoU, BarreIsoV); }
constexpr bool IsSliver(TypeBarre type) { return IsOneOf(type, BarreSliverU, BarreSliverV); }

// Which end of a bar a point lies at; the pivot of a turn round that point.
enum BarEnd : int { NeitherEnd = 0, AtStart = 1, AtEnd = 2 };

// The way in which a bar is read.
enum BarSense : int { Forward = 1, Backward = -1 };

// --- Contours ---

enum TypeContour : int {
  ContourRemoved = 0,
  ContourDomain = 2,  // the outer loop; the inner contours hang on it
  ContourInnerLoop = 3,
  ContourInnerLine = 4,
  ContourInnerPoint = 5,
  ContourCell = 6,  // also the two work contours of an iso cut
  ContourTriangle = 7,
  ContourQuad = 8,           // two triangles of a strip
  ContourStripTriangle = 9,  // the odd triangle that closes a strip
  ContourFanTriangle = 10,
  ContourPiece = 11,          // a polygon still to be triangulated
  ContourCollapsedCell = 12,  // a work contour whose iso segment collapsed
  ContourSliverU = 13,        // one bar of a two-bar cycle that keeps an iso bar findable
  ContourSliverV = 14,
  ContourEdge = 15,            // the far side of the bars of one edge use
  ContourEdgeDegenerate = 16,  // an edge contour left with a folded bar
  ContourEdgeSegment = 17,     // one side of one segment of an edge that lies inside the face
  ContourDegenerateQuad = 18,  // the pieces of a strip that was forced over a bad step
  ContourDegenerateStripTriangle = 19,
};

// Hangs on another contour's inner chain, never in a group's list.
constexpr bool IsInnerContour(TypeContour type) { return type >= ContourInnerLoop && type <= ContourInnerPoint; }
constexpr bool IsWorkContour(TypeContour type) { return IsOneOf(type, ContourCell, ContourCollapsedCell); }
constexpr bool IsSliver(TypeContour type) { return IsOneOf(type, ContourSliverU, ContourSliverV); }
constexpr bool IsQuad(TypeContour type) { return IsOneOf(type, ContourQuad, ContourDegenerateQuad); }

// Along an edge of a boundary loop.
constexpr bool IsEdgeContour(TypeContour type) { return IsOneOf(type, ContourEdge, ContourEdgeDegenerate); }

// Along any edge, one that lies inside the face included.
constexpr bool IsEdgeOrSegment(TypeContour type) { return type >= ContourEdge && type <= ContourEdgeSegment; }

// Encloses nothing: its bars form a cycle that runs through several contours.
constexpr bool IsSliverOrEdge(TypeContour type) { return type >= ContourSliverU && type <= ContourEdgeSegment; }

constexpr bool IsStripPiece(TypeContour type) {
  return IsQuad(type) || IsOneOf(type, ContourStripTriangle, ContourDegenerateStripTriangle);
}

// A triangle or a quadrangle of the final mesh: alone, in a strip or in a fan.
constexpr bool IsFinished(TypeContour type) {
  return IsStripPiece(type) || IsOneOf(type, ContourTriangle, ContourFanTriangle);
}

enum CvxContour : int {
  CvxRemoved = -4,  // removed, or not a valid polygon
  CvxNever = -3,    // not a polygon, so never computed
  CvxUnknown = -2,
  CvxStale = -1,  // was concave before a cut: the quick pass recomputes it
  CvxConcave = 0,
  CvxConvex = 1,
  CvxMonotoneU = 2,
  CvxMonotoneV = 3,
};

constexpr CvxContour InitialConvexity(TypeContour type) {
  return IsOneOf(type, ContourInnerLine, ContourInnerPoint) || IsSliverOrEdge(type) ? CvxNever : CvxUnknown;
}

// --- Groups of contours ---

enum TypeAssCont : int {
  AssContRemoved = 0,
  AssContPolygons = 1,  // still to be triangulated
  AssContStripU = 2,    // one strip; also any regular strip made from loose triangles
  AssContStripV = 3,
  AssContFan = 4,
  AssContTriangles = 5,
  AssContDomain = 6,
  AssContCells = 7,
  AssContIsoU = 8,  // the slivers along the lines of constant u
  AssContIsoV = 9,
  AssContEdges = 10,
  AssContLoose = 11,         // an inner contour that no cell contains; it is not triangulated
  AssContEdgeSegments = 13,  // the segment contours of one edge that lies inside the face
  AssContDegenerateStrip = 14,
};

constexpr bool IsStrip(TypeAssCont type) { return IsOneOf(type, AssContStripU, AssContStripV, AssContDegenerateStrip); }
constexpr bool AwaitsTriangulation(TypeAssCont type) {
  return IsOneOf(type, AssContPolygons, AssContDomain, AssContCells);
}

// Live and without a marker.
constexpr bool IsRemovable(TypeAssCont type) { return type > AssContRemoved && static_cast<int>(type) < MarkerNew; }

// Where a contour enters a group's list.
enum ListEnd : int { AtHead = 0, AtTail = 1 };

// --- Points of an iso line that crosses a contour ---

enum TypePointIso : int {
  PointIsoUnset = 0,
  PointIsoSample = 1,       // a sample of the iso line, inside the domain
  PointIsoGridNode = 2,     // the same, on a node of the grid
  PointIsoInBar = 3,        // a crossing inside a bar
  PointIsoInBarOnNode = 4,  // the same, on a node of the grid
  PointIsoAtPoint = 5,      // the contour passes through the line at one of its points
  PointIsoContact = 6,      // the contour touches the line and turns back; one for each of the two bars
  PointIsoDouble = 7,       // one of two consecutive passages through the same point
  PointIsoIsolated = 8,     // an isolated point of the face on the line
  PointIsoInInnerEdge = 9,  // a crossing inside a bar of an edge that lies inside the face
};

constexpr bool IsInsideBar(TypePointIso type) {
  return IsOneOf(type, PointIsoInBar, PointIsoInBarOnNode, PointIsoInInnerEdge);
}
constexpr bool IsAtContourPoint(TypePointIso type) { return type >= PointIsoAtPoint && type <= PointIsoDouble; }
constexpr bool IsCrossing(TypePointIso type) { return IsInsideBar(type) || IsAtContourPoint(type); }

// --- The grid of a surface ---

enum TypeIsoLine : int {
  IsoLinePlain = 1,  // may be removed as useless
  IsoLineGrid = 2,   // a line of the initial or regular grid
  IsoLineFixed = 3,  // an end line or an imposed one
};

enum TypePointOnSurface : int {
  PointOnSurfacePlain = 1,
  PointOnSurfaceGrid = 2,      // on a line of the grid
  PointOnSurfaceSpecific = 3,  // at an imposed parameter
  PointOnSurfaceFree = 4,      // placed by the criterion alone
};

// --- Names ---

// A code's name as it is spelled here, such as "BarreIsoU", for messages and traces. The markers on a point, bar or
// group code follow a plus ("PointFictitious+MarkerNew"); a value without a name shows its type and number
// ("TypeBarre(42)").
std::string NameOf(Axis code);
std::string NameOf(TypePoint code);
std::string NameOf(Marker code);
std::string NameOf(TypeBarre code);
std::string NameOf(BarEnd code);
std::string NameOf(BarSense code);
std::string NameOf(TypeContour code);
std::string NameOf(CvxContour code);
std::string NameOf(TypeAssCont code);
std::string NameOf(ListEnd code);
std::string NameOf(TypePointIso code);
std::string NameOf(TypeIsoLine code);
std::string NameOf(TypePointOnSurface code);

}  // namespace MekTessTypes
