// Cutting the domain along iso lines leaves fictitious points on its boundary, which the neighbouring face does not
// have. They are taken out once the face is triangulated, in one of two ways.
//
//       a---b               a---b
//      / \ / \     ->      /     \      p goes
//     c---p---d           c-------d
//
// The older procedure merges the triangles round p into a polygon and triangulates that again. The newer one slides p
// onto its nearest neighbour along the boundary, provided that no triangle turns over.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/contour/MekTessContourPtIterator.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessParameters.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"
#include "tessellation/mesh/Facing.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

bool TriangulatesAllPolygons() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

// The slide is checked against the triangles round the point, but a polygon left by ear cutting may lie there too, and
// would be turned over as a whole: a locally meshed face with a hole thinner than its grid came out with a clockwise
// triangle that way.
bool KeepsPiecesTurnedUp() { return InUnversionedRun(); }

// A neighbour as far as the one rejected last is tried as well, in the order of the turn round the point: edge points
// either side of a grid line lie at the same distance from the point between them, and only the second slide may
// close the thin band triangle that the cut left turned over in space.
// Runs without configuration, and those that pass every generation.
bool TriesNeighboursAsFar() { return InUnversionedRun(); }

// The polygon round a point taken out is swept across the iso lines. Where a grid line is its far side, the sweep
// meets that line's points last, all at one level, and can close them only by a fan from the point before them. At the
// thin rim of a propeller blade that point was an edge point beside the line's end, lying in space on the other side of
// the line, which bends in the tangent plane: every triangle of that fan faced against its corners and the piece was
// left, open. When a piece is left, the triangles cut from the polygon are merged back and it is swept along the iso
// lines instead, in the same runs.
bool SweepsTheOtherWayOnAPieceLeft() { return InUnversionedRun(); }

// A slide is kept near the surface, in the same runs; older configurations slide as they did.
bool KeepsSlidesNearSurface() { return InUnversionedRun(); }

// The rating of a triangle weighs its corners' normals by their nearness to its middle in (u, v), so that on a long,
// low triangle the nearest corner decides alone. On bands half a unit wide, a cone's and a flat ring's, a slide along
// the rim drew a chord past the opposite corner, and the triangle faced into the material while the rating passed it.
// The same runs refuse such a slide.
bool KeepsSlidesFacingOut() { return InUnversionedRun(); }

bool IsToBeRemoved(TypePoint type, bool final) { return IsFictitious(type) || (final && type == PointOnDegenerateBar); }

// Hands out the points of a face. It starts again when the point that it was going to hand out has been deleted.
class PointCursor {
 public:
  explicit PointCursor(MekTessFace& face) : _Face(face), _Next(face.GetPointFirst()) {}

  MekTessPoint* Next() {
    MekTessPoint* const point = _Next && _Next->IsRemoved() ? _Face.GetPointFirst() : _Next;
    _Next = point ? point->GetPointSuiv() : nullptr;
    return point;
  }

  void Skip(const MekTessPoint& point) {
    if (&point == _Next) _Next = point.GetPointSuiv();
  }

 private:
  MekTessFace& _Face;
  MekTessPoint* _Next;
};

class Retriangulator {
 public:
  explicit Retriangulator(MekTessFace& face)
      : _Face(face), _Triangles(*face.GetAssContTri()), _Polygons(*face.GetAssContQcq()) {}

  void Run(bool final) {
    constexpr int kMaxPasses = 3;
    for (int pass = 0; pass < kMaxPasses; ++pass)
      if (!RunPass(final)) break;
  }

 private:
  bool RunPass(bool final) {
    bool metAny = false;
    PointCursor cursor(_Face);
    while (MekTessPoint* point = cursor.Next()) {
      if (!IsToBeRemoved(point->GetType(), final) && point->GetType() != PointOffSurface) continue;
      metAny = true;
      // After a run whose polygon vanished, what waits in the polygon group is left for the next run or later steps.
      if (TakeOutRun(point, cursor)) TriangulatePolygons();
    }
    return metAny;
  }

  // Takes out the point and the fictitious points that follow it along the boundary. False when a contour vanished.
  bool TakeOutRun(MekTessPoint* point, PointCursor& cursor) {
    const bool followsNeighbours = point->GetType() != PointFictitiousAtEnd;
    for (;;) {
      MekTessContour* merged = nullptr;
      MekTessPoint* neighbour = nullptr;
      point->SuppContour(&_Polygons, merged, neighbour);
      if (point->GetBarre() && !Collapse(*point)) return false;
      if (!followsNeighbours || !neighbour || neighbour->IsRemoved()) return true;
      cursor.Skip(*neighbour);
      point = neighbour;
    }
  }

  static bool Collapse(MekTessPoint& point) {
    MekTessBarre* const first = point.GetBarre();
    MekTessBarre* const arriving = first->GetPoint1() == &point ? first->GetBarrePrec() : first;
    if (!arriving || !arriving->GetBarreSuiv()) return ReportNull(false);
    point.SetType(PointTakenOut);
    bool contourRemoved = false;
    (arriving->GetType() == BarreClosing ? arriving : arriving->GetBarreSuiv())->RemoveOfContour(contourRemoved);
    return !contourRemoved;
  }

  void TriangulatePolygons() {
    MekTessContour* contour = _Polygons.GetContourDeb();
    if (!contour || contour->IsRemoved() || IsEdgeContour(contour->GetType())) return;
    const MekTessContour* stop = TriangulatesAllPolygons() ? nullptr : contour->GetContourSuiv();
    const MekIsoParameter direction = _Face.GetTessSurface()->GetDirection();
    MekTessContourPtIterator iterator;
    while (contour && contour != stop) {
      MekTessContour* next = nullptr;
      const std::vector<const MekTessBarre*> sides = SidesOf(*contour);
      contour->TrianDecTri(_Face, _Face.GetTolerances(), iterator, _Triangles, direction, next);
      if (SweepsTheOtherWayOnAPieceLeft() && IsLeft(*contour)) {
        MekTessContour* again = nullptr;
        MergeBack(contour, sides)
            ->TrianDecTri(_Face, _Face.GetTolerances(), iterator, _Triangles, OtherDirection(direction), again);
      }
      contour = next;
    }
  }

  static std::vector<const MekTessBarre*> SidesOf(const MekTessContour& polygon) {
    std::vector<const MekTessBarre*> sides;
    for (const MekTessBarre* bar : polygon.Bars()) sides.push_back(bar);
    std::ranges::sort(sides);
    return sides;
  }

  bool IsLeft(const MekTessContour& polygon) const {
    return !polygon.IsRemoved() && polygon.GetAssCont() == &_Polygons;
  }

  static MekIsoParameter OtherDirection(MekIsoParameter direction) {
    return direction == MekIsoParamV ? MekIsoParamU : MekIsoParamV;
  }

  // Merges the piece with the triangles cut from the same polygon, across the diagonals that the cut drew, until the
  // polygon is whole again. Those triangles form a tree across the diagonals, so each merge takes one in.
  MekTessContour* MergeBack(MekTessContour* piece, const std::vector<const MekTessBarre*>& sides) {
    for (;;) {
      MekTessBarre* diagonal = nullptr;
      for (MekTessBarre* bar : piece->Bars()) {
        const MekTessBarre* twin = bar->GetBarreJum();
        if (twin && twin->GetContour() != piece && !std::ranges::binary_search(sides, bar)) {
          diagonal = bar;
          break;
        }
      }
      if (!diagonal) return piece;
      MekTessContour* const whole = diagonal->GetBarreJum()->GetContour();
      piece->MergeCont(AtHead, diagonal, &_Polygons);
      if (!piece->IsRemoved()) return piece;  // not merged: nothing more can be taken in
      piece = whole;
    }
  }

  MekTessFace& _Face;
  MekTessAssCont& _Triangles;
  MekTessAssCont& _Polygons;
};

// Slides one point onto a neighbour: along its edge when it lies on one, and by the shortest bar that will do.
class Slide {
 public:
  explicit Slide(MekTessPoint& point) : _Point(point), _Start(point.GetBarre()) {
    if (_Start && _Start->GetPoint1() != &point) _Start = _Start->GetBarreJum();
    if (!_Start || _Start->GetPoint1() != &point) ThrowInternalError();
    // The bars along a segment of an edge inside the face count as edge bars here, a departure from sliding along
    // the edge contours of the boundary only: a point on such a segment would slide off it, and take the inner edge
    // out of the triangles.
    for (const auto [bar, end] : Bars()) _IsOnEdge |= IsEdgeOrSegment(bar->ContourType());
  }

  // The nearest neighbour whose triangles face the right way is taken, unless that slide would draw a bar further
  // from the surface than the sag lets a cell's diagonal go and a further neighbour would not. On a cone each end of a
  // grid line slid on its own, one along each rim, so that the line became a chord across the surface three sags
  // away from it; the points still slide, so the edges keep the neighbouring face's points. A neighbour whose bars
  // keep within the sag itself comes first, then one within twice the sag: between two edge points almost equally
  // far, on a torus whose cells' diagonals keep within one sag, the nearer one drew bars across a cell and a half,
  // 1.35 sags out, where the other kept within 0.63.
  void Run(MekTessFace& face) {
    const double tolerance = face.GetTolerances().GetMinDeltaUV();
    Candidate rejected, firstSound, firstNear;
    for (Candidate best; (best = NextCandidate(rejected))._Bar; rejected = best) {
      if (!KeepsTrianglesSound(*best._Target, tolerance)) continue;
      if (!firstSound._Bar) firstSound = best;
      if (!KeepsSlidesNearSurface() || KeepsNearSurface(face, *best._Target, 1)) return Merge(face, best);
      if (!firstNear._Bar && KeepsNearSurface(face, *best._Target, 2)) firstNear = best;
    }
    if (firstNear._Bar) return Merge(face, firstNear);
    if (firstSound._Bar) return Merge(face, firstSound);
    _Point.SetType(PointCrossing);
    if (!_IsOnEdge || !_Point.GetQualPt() || !rejected._Bar) return;
    // The parameter is read along the edge contour itself: from the twin when the bar lies on another side.
    const MekTessBarre* alongEdge =
        rejected._Bar->ContourType() == ContourEdge ? rejected._Bar : rejected._Bar->GetBarreJum();
    if (!alongEdge) return MekRIXnull();
    InterpolateW(*alongEdge);
  }

 private:
  struct Candidate {
    MekTessBarre* _Bar = nullptr;
    MekTessPoint* _Target = nullptr;
    double _SquareLength = -1;
    int _Rank = -1;  // in the turn round the point

    bool ComesAfter(const Candidate& other) const {
      if (_SquareLength != other._SquareLength || !TriesNeighboursAsFar()) return _SquareLength > other._SquareLength;
      return _Rank > other._Rank;
    }
  };

  BarsAroundPoint Bars() const { return _Start->BarsAround(AtStart); }

  // The shortest bar that comes after the one rejected last.
  Candidate NextCandidate(const Candidate& rejected) const {
    Candidate best;
    int rank = 0;
    for (const auto [bar, end] : Bars()) {
      if (bar->PointAt(end) != &_Point) ThrowInternalError();
      if (_IsOnEdge ? !IsEdgeOrSegment(bar->ContourType()) : end != AtStart) continue;
      MekTessPoint* const target = bar->PointOpposite(end);
      const Candidate candidate{bar, target, _Point.SquareDistPtXyz(target), rank++};
      if (target != &_Point && candidate.ComesAfter(rejected) &&
          (!best._Bar || candidate._SquareLength < best._SquareLength))
        best = candidate;
    }
    return best;
  }

  bool KeepsTrianglesSound(const MekTessPoint& target, double tolerance) const {
    for (const auto [bar, end] : Bars()) {
      if (bar->ContourType() == ContourPiece && end == AtStart && KeepsPiecesTurnedUp() &&
          !KeepsCornerTurnedUp(*bar, target))
        return false;
      if (bar->ContourType() < ContourTriangle || bar->ContourType() > ContourFanTriangle) continue;
      const MekTessBarre* farSide = end == AtStart ? bar->GetBarreSuiv() : bar->GetBarrePrec();
      if (!farSide) ThrowInternalError();
      if (farSide->EndAt(&target) != NeitherEnd) continue;
      const MekTessPoint *second = farSide->GetPoint1(), *third = farSide->GetPoint2();
      MekTessTriangleMeasures measures;
      if (target.Get3PointNormal(second, third, measures, false) != MekTessPoint::kTriangleGood) return false;
      if (KeepsSlidesFacingOut() && FacesBackwards(&target, second, third)) return false;
      // Nor may a triangle lose its area in (u, v), which the normals alone do not see: without this a locally meshed
      // face with sheets inside it kept a flat triangle.
      if (!HasAreaInUv(&target, second, third, tolerance) && HasAreaInUv(&_Point, second, third, 0)) return false;
    }
    return true;
  }

  void Merge(MekTessFace& face, const Candidate& candidate) const {
    face.RemoveBarAndMergePoints(candidate._Bar, candidate._Bar->GetPoint1() == &_Point ? MekTessFace::kKeepSecondEnd
                                                                                        : MekTessFace::kKeepFirstEnd);
  }

  // Whether the bars that the slide moves to the target keep their middles within so many sags of the surface.
  bool KeepsNearSurface(const MekTessFace& face, const MekTessPoint& target, double sags) const {
    const MekSurface* surface = face.GetSurface();
    if (!surface) return true;
    for (const auto [bar, end] : Bars()) {
      const MekTessPoint* neighbour = bar->PointOpposite(end);
      if (neighbour != &target && neighbour != &_Point && StraysFromSurface(*surface, target, *neighbour, sags))
        return false;
    }
    return true;
  }

  // The corner of the piece at the point, whose bar `leaving` leaves the point, moved to the target.
  static bool KeepsCornerTurnedUp(const MekTessBarre& leaving, const MekTessPoint& target) {
    const MekTessBarre* arriving = leaving.GetBarrePrec();
    if (!arriving) return ReportNull(true);
    const MekTessPoint *next = leaving.GetPoint2(), *previous = arriving->GetPoint1();
    if (IsOneOf(&target, next, previous)) return true;
    const double *at = target.GetUv(), *after = next->GetUv(), *before = previous->GetUv();
    return (after[0] - at[0]) * (before[1] - at[1]) - (after[1] - at[1]) * (before[0] - at[0]) > 0;
  }

  void InterpolateW(const MekTessBarre& edgeBar) {
    const bool leaves = edgeBar.GetPoint1() == &_Point;
    const MekTessBarre* otherBar = leaves ? edgeBar.GetBarrePrec() : edgeBar.GetBarreSuiv();
    if (!otherBar) return MekRIXnull();
    const MekTessPoint* near = leaves ? edgeBar.GetPoint2() : edgeBar.GetPoint1();
    const MekTessPoint* far = leaves ? otherBar->GetPoint1() : otherBar->GetPoint2();
    const double toNear = std::sqrt(_Point.SquareDistPtUv(near)), toFar = std::sqrt(_Point.SquareDistPtUv(far));
    const double fraction = toNear + toFar > 0 ? toNear / (toNear + toFar) : 0;
    _Point.SetW(near->GetW() + fraction * (far->GetW() - near->GetW()));
    _Point.SetQualPt(0);
  }

  MekTessPoint& _Point;
  MekTessBarre* _Start;
  bool _IsOnEdge = false;
};

}  // namespace

void MekTessFace::RemoveFictifPoint(bool final) {
  if (!_FaceOK) return;
  if (!_TessSurface) return MekRIXnull();
  Retriangulator(*this).Run(final);
}

void MekTessFace::RemoveFictifPoint2(bool final) {
  if (!_FaceOK) return;
  PointCursor cursor(*this);
  while (MekTessPoint* point = cursor.Next())
    if (IsToBeRemoved(point->GetType(), final)) Slide(*point).Run(*this);
}

void MekTessFace::RemContourIso() {
  if (!_FaceOK) return;
  if (!_TessSurface) return MekRIXnull();
  const TypeAssCont sliverGroupType = _TessSurface->GetDirection() == MekIsoParamU ? AssContIsoV : AssContIsoU;
  for (MekTessAssCont* group : GroupChain(_AssContFirst)) {
    if (group->GetType() != sliverGroupType) continue;
    for (MekTessContour* contour : group->Contours()) contour->GenContourIso(*this);
    return;
  }
}

void MekTessFace::RemoveContQcq() {
  if (!_FaceOK) return;
  // A repair may delete other polygons and their groups, so they are listed first.
  std::vector<MekTessContour*> polygons;
  for (MekTessAssCont* group : GroupChain(_AssContFirst))
    if (group->GetType() == AssContPolygons)
      for (MekTessContour* contour : group->Contours()) polygons.push_back(contour);
  if (polygons.empty()) return;

  const MekTessParameters* parameters = MekTessParameters::GetCurrentParameters(true);
  if (!parameters) return MekRIXnull();
  const double sag = std::max(parameters->GetSag2DInForce(), parameters->GetSag1DInForce());
  const double ratio = sag / _Tolerances.GetConfusionSpace();

  MekTessContourPtIterator iterator;
  for (MekTessContour* contour : polygons) {
    if (contour->IsRemoved() || contour->GetAssCont()->GetType() != AssContPolygons) continue;
    bool removed = false;
    MekTessAssCont* strip = nullptr;
    if (contour->ChercBarreConf(*this, _Tolerances, ratio, removed, MekTessContour::FoldCut::kThinTriangleToo) != 0 &&
        !removed)
      contour->Triangule(*this, _Tolerances, iterator, *GetAssContTri(), AxisU, strip);
  }
}
