#pragma once

// The gates and surface tests that several steps of the face pipeline share.

#include <cmath>
#include <functional>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/mesh/MekTessPoint.h"
#include "tessellation/sampling/SamplingModes.h"

// Fictitious points are collapsed onto a neighbour, instead of having their surroundings triangulated again.
inline bool CollapsesFictitiousPoints() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_Fix_RemFictifPt); }

// Points that stand for one vertex are merged before the grid cuts the domain, not after.
inline bool MergesVerticesBeforeCutting() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage); }

// Whether the surface is a sweep whose iso lines of this direction are its straight rulings.
inline bool IsSweptAlong(const MekSurface* surface, MekIsoParameter direction) {
  if (!surface || !surface->IsATypeOf(MekSweepSurfaceType)) return false;
  const MekSurface& spline = *surface->GetUnderlyingSurface();
  const MekKnotVector* knots = direction == MekIsoParamU ? spline.GetKnotVectorV() : spline.GetKnotVectorU();
  return spline.IsATypeOf(MekNurbsSurfaceType) && knots && knots->GetDegree() == 1;
}

// The type of a boundary bar, which tells whether it runs along a line of the grid; those hold `axis` constant.
inline MekTessTypes::TypeBarre BoundaryBarType(const MekTessPoint& start, const MekTessPoint& end, int axis,
                                               double tolerance) {
  if (std::abs(start.GetUv()[axis] - end.GetUv()[axis]) > tolerance) return MekTessTypes::BarreBoundary;
  return axis == 0 ? MekTessTypes::BarreBoundaryU : MekTessTypes::BarreBoundaryV;
}

// --- The choices of the face phase, which its tests read too ---

// Which pair of steps simplifies the boundary of a finished face, if any.
enum class BoundarySimplification { kNone, kOlder, kNewer };
BoundarySimplification ChooseBoundarySimplification();

// What improves the triangles of a face after its clean-up, if anything.
enum class TriangleImprovement { kNone, kCheck, kRegularize };

// What the choice looks at besides the run's doctor bits and levels. The costly questions are asked only where they
// decide.
struct TriangleImprovementFacts {
  bool makesTriangles = true;
  int edgesInside = 0;
  int degenerateBars = 0;
  long long bars = 0;
  std::function<bool()> isTwisted = [] { return false; };
  std::function<bool()> hasFoldedTriangle = [] { return false; };  // Of a curved face only.
};
TriangleImprovement ChooseTriangleImprovement(const TriangleImprovementFacts& facts);

// The gates of the other steps after triangulation; the face phase adds what the face itself says.

// The slivers along the kept lines are rebuilt on a face that has iso lines, or on a fitted grid.
inline bool RebuildsIsoSlivers(bool calIso) { return calIso || FitsGridsToFaces(); }

// Points that stand for one vertex are merged once the face is triangulated, where the loop stays one good loop.
inline bool MergesNonManifoldVertices() {
  return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_MergePointSurVertexNonManifold) && !MekTessInfo::GeomVisu();
}

inline bool RemovesDegenerateBars(int degenerateBars, bool makesTriangles) {
  return degenerateBars != 0 && makesTriangles;
}

inline bool RemovesShortBars() { return MekTessInfo::GetStepMin() > 0; }

inline bool MakesFansAndStrips(bool makesTriangles) { return makesTriangles && !MekTessInfo::OnlyTriangle(); }

// An incremental run that marks the points that it adds to edges closes the gaps that they leave.
inline bool MakesWaterTight() { return MekTessInfo::IncrMarkExtraEdgePoints(); }

// Polygons that the triangulators left are filled at the very end.
inline bool FillsLeftOverPolygons() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_Fill_Contour); }

// Triangles beside the edges of a curved face are split where they meet them with a corner.
inline bool SplitsTrianglesOnEdges() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_Add_SplitTriEdge); }
