// The names of the type codes, for messages and traces. The switches name every enumerator, so that the compiler
// points at a code that is added without a name.

#include "tessellation/mesh/MekTessTypes.h"

namespace MekTessTypes {

namespace {

// Each enum has its own overload, and the static type of the code picks it, which lets the
// templates below call one name for all of them. The result is a string literal, so nobody owns or
// frees it. A null result means that the value equals no enumerator; Plain turns that into text.
const char* Spelling(Axis code) {
  switch (code) {
    case AxisU: return "AxisU";
    case AxisV: return "AxisV";
  }
  // Reached because an enum variable can hold a number that no enumerator has. It stands after the
  // switch and not under a default label, since a default would silence the compiler's report of a
  // forgotten code.
  return nullptr;
}

// Matches bare codes only. A point that still carries a marker, such as 115 for PointFictitious
// with MarkerNew, fits no case and gives null, so WithMarkers strips the markers before it asks
// here.
const char* Spelling(TypePoint code) {
  switch (code) {
    case PointRemoved: return "PointRemoved";
    case PointVertex: return "PointVertex";
    case PointVertexSnapped: return "PointVertexSnapped";
    case PointVertexOnGrid: return "PointVertexOnGrid";
    case PointVertexTouchingGrid: return "PointVertexTouchingGrid";
    case PointVertexAtGap: return "PointVertexAtGap";
    case PointGap: return "PointGap";
    case PointVertexCopy: return "PointVertexCopy";
    case PointVertexCopyConfused: return "PointVertexCopyConfused";
    case PointEdge: return "PointEdge";
    case PointEdgeSnapped: return "PointEdgeSnapped";
    case PointEdgeOnGrid: return "PointEdgeOnGrid";
    case PointEdgeCopy: return "PointEdgeCopy";
    case PointEdgeCopyConfused: return "PointEdgeCopyConfused";
    case PointEdgeToMerge: return "PointEdgeToMerge";
    case PointFictitious: return "PointFictitious";
    case PointFictitiousAtEnd: return "PointFictitiousAtEnd";
    case PointCrossing: return "PointCrossing";
    case PointCrossingAtEnd: return "PointCrossingAtEnd";
    case PointCrossingOnGrid: return "PointCrossingOnGrid";
    case PointCrossingDegenerate: return "PointCrossingDegenerate";
    case PointOnDegenerateBar: return "PointOnDegenerateBar";
    case PointOffSurface: return "PointOffSurface";
    case PointGridNode: return "PointGridNode";
    case PointInner: return "PointInner";
    case PointInnerSnapped: return "PointInnerSnapped";
    case PointTakenOut: return "PointTakenOut";
  }
  return nullptr;
}

// Knows single markers only: a sum of two, such as 1100, has no spelling.
const char* Spelling(Marker code) {
  switch (code) {
    case MarkerNew: return "MarkerNew";
    case MarkerOnSegment: return "MarkerOnSegment";
    case MarkerCrossing: return "MarkerCrossing";
  }
  return nullptr;
}

// Like the point codes, a bar code must arrive here without its marker: 109 gives null, 9 gives
// "BarreIsoU".
const char* Spelling(TypeBarre code) {
  switch (code) {
    case BarreRemoved: return "BarreRemoved";
    case BarreClosing: return "BarreClosing";
    case BarreDegenerate: return "BarreDegenerate";
    case BarreDegenerateFictitious: return "BarreDegenerateFictitious";
    case BarreBoundary: return "BarreBoundary";
    case BarreEdge: return "BarreEdge";
    case BarreBoundaryU: return "BarreBoundaryU";
    case BarreBoundaryV: return "BarreBoundaryV";
    case BarreFolded: return "BarreFolded";
    case BarreIsoU: return "BarreIsoU";
    case BarreSliverU: return "BarreSliverU";
    case BarreIsoV: return "BarreIsoV";
    case BarreSliverV: return "BarreSliverV";
    case BarreSliceOblique: return "BarreSliceOblique";
    case BarreIsoMarker: return "BarreIsoMarker";
    case BarreSliceBoundary: return "BarreSliceBoundary";
    case BarreIsoCut: return "BarreIsoCut";
    case BarreInner: return "BarreInner";
    case BarreSnappedU: return "BarreSnappedU";
    case BarreSnappedV: return "BarreSnappedV";
    case BarreEdgeGap: return "BarreEdgeGap";
  }
  return nullptr;
}

const char* Spelling(BarEnd code) {
  switch (code) {
    case NeitherEnd: return "NeitherEnd";
    case AtStart: return "AtStart";
    case AtEnd: return "AtEnd";
  }
  return nullptr;
}

// The two values are 1 and -1, so a zero is not a sense and ends up as "BarSense(0)".
const char* Spelling(BarSense code) {
  switch (code) {
    case Forward: return "Forward";
    case Backward: return "Backward";
  }
  return nullptr;
}

// The values skip 1, so that number has no spelling although it lies inside the range.
const char* Spelling(TypeContour code) {
  switch (code) {
    case ContourRemoved: return "ContourRemoved";
    case ContourDomain: return "ContourDomain";
    case ContourInnerLoop: return "ContourInnerLoop";
    case ContourInnerLine: return "ContourInnerLine";
    case ContourInnerPoint: return "ContourInnerPoint";
    case ContourCell: return "ContourCell";
    case ContourTriangle: return "ContourTriangle";
    case ContourQuad: return "ContourQuad";
    case ContourStripTriangle: return "ContourStripTriangle";
    case ContourFanTriangle: return "ContourFanTriangle";
    case ContourPiece: return "ContourPiece";
    case ContourCollapsedCell: return "ContourCollapsedCell";
    case ContourSliverU: return "ContourSliverU";
    case ContourSliverV: return "ContourSliverV";
    case ContourEdge: return "ContourEdge";
    case ContourEdgeDegenerate: return "ContourEdgeDegenerate";
    case ContourEdgeSegment: return "ContourEdgeSegment";
    case ContourDegenerateQuad: return "ContourDegenerateQuad";
    case ContourDegenerateStripTriangle: return "ContourDegenerateStripTriangle";
  }
  return nullptr;
}

// The codes run from -4 to 3. Negative values are ordinary states here, and null is the only sign
// of an unknown one.
const char* Spelling(CvxContour code) {
  switch (code) {
    case CvxRemoved: return "CvxRemoved";
    case CvxNever: return "CvxNever";
    case CvxUnknown: return "CvxUnknown";
    case CvxStale: return "CvxStale";
    case CvxConcave: return "CvxConcave";
    case CvxConvex: return "CvxConvex";
    case CvxMonotoneU: return "CvxMonotoneU";
    case CvxMonotoneV: return "CvxMonotoneV";
  }
  return nullptr;
}

// The values skip 12. A marked group code with that base, 112, is therefore shown as
// "TypeAssCont(12)+MarkerNew".
const char* Spelling(TypeAssCont code) {
  switch (code) {
    case AssContRemoved: return "AssContRemoved";
    case AssContPolygons: return "AssContPolygons";
    case AssContStripU: return "AssContStripU";
    case AssContStripV: return "AssContStripV";
    case AssContFan: return "AssContFan";
    case AssContTriangles: return "AssContTriangles";
    case AssContDomain: return "AssContDomain";
    case AssContCells: return "AssContCells";
    case AssContIsoU: return "AssContIsoU";
    case AssContIsoV: return "AssContIsoV";
    case AssContEdges: return "AssContEdges";
    case AssContLoose: return "AssContLoose";
    case AssContEdgeSegments: return "AssContEdgeSegments";
    case AssContDegenerateStrip: return "AssContDegenerateStrip";
  }
  return nullptr;
}

const char* Spelling(ListEnd code) {
  switch (code) {
    case AtHead: return "AtHead";
    case AtTail: return "AtTail";
  }
  return nullptr;
}

const char* Spelling(TypePointIso code) {
  switch (code) {
    case PointIsoUnset: return "PointIsoUnset";
    case PointIsoSample: return "PointIsoSample";
    case PointIsoGridNode: return "PointIsoGridNode";
    case PointIsoInBar: return "PointIsoInBar";
    case PointIsoInBarOnNode: return "PointIsoInBarOnNode";
    case PointIsoAtPoint: return "PointIsoAtPoint";
    case PointIsoContact: return "PointIsoContact";
    case PointIsoDouble: return "PointIsoDouble";
    case PointIsoIsolated: return "PointIsoIsolated";
    case PointIsoInInnerEdge: return "PointIsoInInnerEdge";
  }
  return nullptr;
}

// The codes start at 1, so a zeroed variable shows as "TypeIsoLine(0)" and not as a plain line.
const char* Spelling(TypeIsoLine code) {
  switch (code) {
    case IsoLinePlain: return "IsoLinePlain";
    case IsoLineGrid: return "IsoLineGrid";
    case IsoLineFixed: return "IsoLineFixed";
  }
  return nullptr;
}

const char* Spelling(TypePointOnSurface code) {
  switch (code) {
    case PointOnSurfacePlain: return "PointOnSurfacePlain";
    case PointOnSurfaceGrid: return "PointOnSurfaceGrid";
    case PointOnSurfaceSpecific: return "PointOnSurfaceSpecific";
    case PointOnSurfaceFree: return "PointOnSurfaceFree";
  }
  return nullptr;
}

// The first operand is made a std::string because two character pointers cannot be added. The
// number keeps its sign, so -5 gives "CvxContour(-5)".
std::string Unnamed(const char* type, int value) { return std::string(type) + "(" + std::to_string(value) + ")"; }

// Every Spelling overload must be declared above this template. The call is resolved by ordinary
// lookup from here, and lookup through the argument's namespace does not enter the unnamed
// namespace, so an overload added further down would not be found.
template <class Code>
std::string Plain(Code code, const char* type) {
  const char* const spelling = Spelling(code);
  // The null test has to come first, because building a std::string from a null pointer is
  // undefined.
  return spelling ? spelling : Unnamed(type, static_cast<int>(code));
}

// Takes the markers off from the largest down, as WithoutMarker requires, and names them after the base code.
template <class Code>
std::string WithMarkers(Code code, const char* type) {
  std::string markers;
  // The order matters: if MarkerNew were tried first on 1015, it would be taken off wrongly and
  // leave 915. As listed, 11117 goes to 1117, 117 and 17, and the result is
  // "PointCrossing+MarkerNew+MarkerOnSegment+MarkerCrossing".
  for (const Marker marker : {MarkerCrossing, MarkerOnSegment, MarkerNew}) {
    // The comparison is strict, so a code equal to a marker does not count as carrying it: 100
    // stays whole and is shown as "TypePoint(100)".
    if (!ExceedsMarker(code, marker)) continue;
    code = WithoutMarker(code, marker);
    // Put in front of the earlier ones, so the names read from the smallest marker to the largest
    // although they come off the other way round.
    markers = "+" + Plain(marker, "Marker") + markers;
  }
  // By now the code is down to its base. If that has no name, the number shown is the one left
  // after the markers, not the one passed in.
  return Plain(code, type) + markers;
}

}  // namespace

std::string NameOf(Axis code) { return Plain(code, "Axis"); }
// Points, bars and groups go through WithMarkers because cuts add markers to their codes; the
// other enums are looked up as they are. The quoted type name appears only when a value has no
// spelling.
std::string NameOf(TypePoint code) { return WithMarkers(code, "TypePoint"); }
std::string NameOf(Marker code) { return Plain(code, "Marker"); }
std::string NameOf(TypeBarre code) { return WithMarkers(code, "TypeBarre"); }
std::string NameOf(BarEnd code) { return Plain(code, "BarEnd"); }
std::string NameOf(BarSense code) { return Plain(code, "BarSense"); }
// Contour codes take no markers, so nothing is stripped: 106 would show as "TypeContour(106)".
std::string NameOf(TypeContour code) { return Plain(code, "TypeContour"); }
std::string NameOf(CvxContour code) { return Plain(code, "CvxContour"); }
std::string NameOf(TypeAssCont code) { return WithMarkers(code, "TypeAssCont"); }
std::string NameOf(ListEnd code) { return Plain(code, "ListEnd"); }
std::string NameOf(TypePointIso code) { return Plain(code, "TypePointIso"); }
std::string NameOf(TypeIsoLine code) { return Plain(code, "TypeIsoLine"); }
std::string NameOf(TypePointOnSurface code) { return Plain(code, "TypePointOnSurface"); }

}  // namespace MekTessTypes
