// The second of a face's two phases: from its boundary to its triangles, strips and fans.
//
// The surface lays a grid of parallel iso lines that is fine enough for the sag. The lines cut the domain into narrow
// cells, and further lines cut the holes open. Where a line meets the boundary, the cut needs a point that the face
// beyond the edge knows nothing of; so once the cells are triangulated, these fictitious points are taken out again.
// The remaining steps remove what has degenerated, improve the triangles and group them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIso.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"

using namespace MekTessTypes;

namespace {

bool SyncsRuledSurfaces() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_RemFictPtRuledSurface_Lq3a); }
bool FailedFacesKeepTheirEdges() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

bool ImprovesEveryFace() {
  return !InUnversionedRun() && MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001);
}

// Calls `triangulate(contour, next)` on every cell and polygon. The groups that this creates are not visited.
template <class Triangulate>
void ForEachPolygon(const MekTessFace& face, Triangulate triangulate) {
  std::vector<MekTessAssCont*> groups;
  for (MekTessAssCont* group : face.Groups())
    if (AwaitsTriangulation(group->GetType())) groups.push_back(group);

  for (MekTessAssCont* group : groups) {
    if (!AwaitsTriangulation(group->GetType())) continue;
    for (MekTessContour* contour = group->GetContourDeb(); contour && !contour->IsRemoved();) {
      MekTessContour* next = nullptr;
      const int status = triangulate(*contour, next);
      if (status != 0 && ExceedsMarker(group->GetType(), MarkerNew)) group->SetType(AssContPolygons);
      contour = next;
    }
  }
}

MekTessBarre* FirstEdgeBar(const MekTessFace& face) {
  for (const MekTessAssCont* group : face.Groups())
    if (group->GetType() == AssContEdges)
      for (const MekTessContour* contour : group->Contours())
        if (contour->GetType() == ContourEdge) return contour->GetBarre();
  return nullptr;
}

bool RunsAcrossLines(MekTessBarre& bar, MekIsoParameter direction, double tolerance) {
  const double across = direction == MekIsoParamV ? 1.0 : 0.0;
  double angle = 0;
  return bar.Angle(Forward, tolerance, angle) && (std::abs(angle - across) < 0.5 || std::abs(angle - across - 2) < 0.5);
}

// The bar of an edge contour starts at a point of the edges, on a stretch of boundary that the grid's lines meet.
bool StartsOnRail(MekTessBarre& bar, MekIsoParameter direction, double tolerance) {
  MekTessBarre* before = bar.GetBarrePrec();
  return before && RunsAcrossLines(bar, direction, tolerance) && RunsAcrossLines(*before, direction, tolerance) &&
         IsOneOf(bar.GetPoint1()->GetType(), PointVertex, PointVertexSnapped, PointVertexAtGap, PointEdge,
                 PointEdgeSnapped) &&
         bar.GetBarreJum() && bar.GetBarreJum()->GetBarreSuiv() == before->GetBarreJum();
}

// Adds a line at `value` unless the grid has one there. Answers the line from which to look for the next value. The
// cursor only steps back past lines that lie beyond the value, so it follows the rail that the walk takes upwards.
MekTessIsoLine* AddLineAt(MekTessSurface& surface, MekTessIsoLine* cursor, double value, double tolerance) {
  while (cursor->GetPrevious() && cursor->GetPrevious()->GetParameter() > value + tolerance)
    cursor = cursor->GetPrevious();
  while (cursor->GetNext() && cursor->GetNext()->GetParameter() < value - tolerance) cursor = cursor->GetNext();

  MekTessIsoLine* next = cursor->GetNext();
  if (!next || value <= cursor->GetParameter() + tolerance || value >= next->GetParameter() - tolerance) return cursor;
  MekTessIsoLine* added = surface.InsertIsopar(value, cursor, next, false);
  return added ? added : cursor;
}

// Among the loose triangles and the fans, which are all that the check looks at in such a run.
bool HasFoldedTriangle(const MekTessFace& face) {
  for (const MekTessAssCont* group : face.Groups()) {
    if (!IsOneOf(group->GetType(), AssContTriangles, AssContFan)) continue;
    for (const MekTessContour* triangle : group->Contours()) {
      MekTessTriangleMeasures measures;
      if (RateTriangleAgainstCorners(*triangle->GetBarre(), measures) == MekTessPoint::kTriangleFolded) return true;
    }
  }
  return false;
}

void WithdrawUses(MekTessEdge& edge, const MekTessFace* face) {
  const auto store = [&](int number, MekTessEdgeUse use) {
    edge.SetContourEdge(number, use.face, use.contour, use.pcurve, use.sense);
  };
  if (edge.GetUse(2).face == face) store(2, {});
  if (edge.GetUse(1).face != face) return;
  store(1, edge.GetUse(2));
  store(2, {});
}

}  // namespace

BoundarySimplification ChooseBoundarySimplification() {
  if (MekTessInfo::LocalTessellation() || !FitsGridsToFaces()) return BoundarySimplification::kNone;
  const double sag = std::min(MekTessInfo::GetSag1D(), MekTessInfo::GetSag2D());
  const bool older =
      MekTessInfo::TessRegularize() == kRegularizeFittedGrid && sag <= 3 * MekGetDefaultTolerance().GetResolution();
  return older ? BoundarySimplification::kOlder : BoundarySimplification::kNewer;
}

// A flip could take away a bar of an inner edge, so faces with such edges are left alone. A run without configuration
// also checks a curved face that has a triangle turned against its corners: the last triangle of a cell is taken as it
// comes, and a coarse sag can leave it facing into the material.
TriangleImprovement ChooseTriangleImprovement(const TriangleImprovementFacts& facts) {
  constexpr long long kTooManyBars = 1000000;
  if (!facts.makesTriangles || facts.edgesInside > 0) return TriangleImprovement::kNone;
  if (HasDoctor(kDoctorRegularize))
    return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1) ? TriangleImprovement::kNone
                                                                    : TriangleImprovement::kRegularize;
  const bool wanted =
      facts.degenerateBars != 0 || ImprovesEveryFace() || (InUnversionedRun() && facts.hasFoldedTriangle());
  return wanted && facts.bars < kTooManyBars && !facts.isTwisted() ? TriangleImprovement::kCheck
                                                                   : TriangleImprovement::kNone;
}

void MekTessFace::Run() {
  if (!_FaceOK) return;
  CreBDSurface();
  if (const MekTessIsoLine* line = _TessSurface ? _TessSurface->GetFirstIsopar() : nullptr)
    if (SyncsRuledSurfaces() && IsSweptAlong(_TessSurface->GetSurface(), line->GetDirection()))
      SyncEdgesOnSweepSurf(line->GetDirection());

  int innerContours = 0, innerEdges = 0, innerVertices = 0;
  CreBDContour(innerContours, innerEdges, innerVertices);
  if (innerContours != 0 || innerEdges != 0 || innerVertices != 0) TakeIntCont();
  TriangContour();

  CleanUp();
  ImproveTriangles();
  Finish();
}

void MekTessFace::CleanUp() {
  if (!_FaceOK) return;
  if (RebuildsIsoSlivers(_CalIso)) RemContourIso();

  const auto removeFictitiousPoints = [this] {
    if (_CalTrian) RemoveFictitiousPoints(false);
    if (_FaceOK && MergesNonManifoldVertices()) MergePointIfGoodManifoldDetected();
  };
  // One removal, in two places: the older one triangulates each hole again, and what it makes goes through the
  // removal of degenerate bars next; the collapse makes no bars, and finds the degenerate ones already gone.
  if (!CollapsesFictitiousPoints()) removeFictitiousPoints();
  if (RemovesDegenerateBars(_NbLBarDegen, _CalTrian)) RemoveBarreDegen();
  if (CollapsesFictitiousPoints()) removeFictitiousPoints();
  if (RemovesShortBars()) RemoveBarreStepMin();

  if (const BoundarySimplification choice = ChooseBoundarySimplification(); choice == BoundarySimplification::kOlder) {
    BoundariesSimplification();
    RemoveBarreEdgeIsoIntersection();
  } else if (choice == BoundarySimplification::kNewer) {
    BoundariesSimplificationNew();
    RemoveBarreEdgeIsoIntersectionNew();
  }
  if (_CalTrian) RemoveContQcq();
}

void MekTessFace::RemoveFictitiousPoints(bool final) {
  CollapsesFictitiousPoints() ? RemoveFictifPoint2(final) : RemoveFictifPoint(final);
}

void MekTessFace::ImproveTriangles() {
  if (!_FaceOK) return;
  const TriangleImprovementFacts facts{.makesTriangles = _CalTrian,
                                       .edgesInside = _NbEdgeOnFace,
                                       .degenerateBars = _NbLBarDegen,
                                       .bars = _NbBarre,
                                       .isTwisted = [this] { return _TessSurface->IsTwisted(); },
                                       .hasFoldedTriangle = [this] { return !IsPlanar() && HasFoldedTriangle(*this); }};
  const TriangleImprovement choice = ChooseTriangleImprovement(facts);
  if (choice == TriangleImprovement::kCheck) CheckForBetterTriangles();
  if (choice == TriangleImprovement::kRegularize) RegularizeTriangles();
}

void MekTessFace::Finish() {
  if (!_FaceOK) return;
  if (MakesFansAndStrips(_CalTrian)) {
    CreFan();
    CreStrip();
  }
  if (SplitsTrianglesOnEdges() && !IsPlanar()) SplitTrianglesOnEdge();
  if (_CalTrian) RemoveFictitiousPoints(true);
  if (MakesWaterTight()) MakeWaterTight(!MekTessInfo::IncrDegenTriangles());
  if (FillsLeftOverPolygons()) TriangContourFill();
}

void MekTessFace::SetFaceKO() {
  _FaceOK = false;
  if (FailedFacesKeepTheirEdges()) return;
  for (MekTessEdge* edge : Edges()) WithdrawUses(*edge, this);
}

void MekTessFace::CreBDSurface() {
  if (!_FaceOK || !_Surface) return;
  MekTessSurfaceSampler* sampler = _Container ? _Container->GetSurfaceSampler() : nullptr;
  if (!sampler) return MekRIXnull();
  sampler->SetSurface(_TessSurface);
  sampler->Discretize();
}

int MekTessFace::SyncEdgesOnSweepSurf(MekIsoParameter direction) {
  MekTessBarre* first = FirstEdgeBar(*this);
  MekTessIsoLine* cursor = _TessSurface ? _TessSurface->GetFirstIsopar() : nullptr;
  if (!first || !first->GetBarrePrec() || !cursor) return 1;

  const double tolerance = _Tolerances.GetMinDeltaUV();
  const MekTessBarre* const last = first->GetBarrePrec();
  for (MekTessBarre* bar = first; bar && bar != last && bar->GetPoint1(); bar = bar->GetBarreSuiv())
    if (StartsOnRail(*bar, direction, tolerance))
      cursor = AddLineAt(*_TessSurface, cursor, bar->GetPoint1()->GetUv()[FixedAxis(direction)], tolerance);
  return 0;
}

void MekTessFace::TriangContour() {
  if (!_FaceOK) return;
  if (!_TessSurface) return MekRIXnull();
  const MekIsoParameter direction = _TessSurface->GetDirection();
  MekTessAssCont& triangles = *GetAssContTri();
  MekTessContourPtIterator iterator;

  ForEachPolygon(*this, [&](MekTessContour& contour, MekTessContour*& next) {
    if (!_CalTrian) {
      bool removed = false;
      return contour.TrianCalIsoV(*this, _Tolerances, iterator, triangles, direction, next, removed);
    }
    if (MekTessInfo::TessRegularize() != kRegularizeOff) contour.RegularizeBeforeTriangulating();
    contour.Check("--> MekTessFace::TriangContour - Check contour AVANT TrianDec ");
    const int status = contour.TrianDec(*this, _Tolerances, iterator, triangles, direction, next);
    contour.Check("--> MekTessFace::TriangContour - Check contour APRES TrianDec ");
    return status;
  });
}

void MekTessFace::TriangContourFill() {
  if (!_FaceOK || !_CalTrian) return;
  MekTessAssCont& triangles = *GetAssContTri();
  ForEachPolygon(*this, [&](MekTessContour& contour, MekTessContour*& next) {
    contour.Check("--> MekTessFace::TriangContourFill - Check contour AVANT TrianFill ");
    const int status = contour.TrianFill(*this, triangles, next);
    contour.Check("--> MekTessFace::TriangContourFill - Check contour APRES TrianFill ");
    return status;
  });
}
