// The way of a contour to triangles. It is first split into pieces that are monotone along the iso lines of the grid,
// then sliced across those lines, so that a cell between two of them falls into a strip of quadrangles. Each slice that
// is neither a triangle nor such a quadrangle is swept, and what the sweep cannot do is left to ear cutting.

#include <optional>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

constexpr int kMaxAttempts = 3;

bool ChecksTrianglesToo() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }

// Lies on an iso line that runs along the axis.
bool IsSideBar(TypeBarre type, Axis axis) {
  return axis == AxisV ? IsOneOf(type, BarreIsoU, BarreBoundaryU, BarreSnappedU)
                       : IsOneOf(type, BarreIsoV, BarreBoundaryV, BarreSnappedV);
}

// Finds the lowest and the highest side bar of each chain. False when a chain has none.
bool FindSideBars(MekTessBarre* lowest, MekTessBarre* highest, Axis axis, MekTessContour::ChainBars& first,
                  MekTessContour::ChainBars& last) {
  first = last = {};
  for (MekTessBarre* bar = lowest->GetBarreSuiv(); bar != highest->GetBarreSuiv(); bar = bar->GetBarreSuiv()) {
    if (!IsSideBar(bar->GetType(), axis)) continue;
    if (!first._Rising) first._Rising = bar;
    last._Rising = bar;
  }
  for (MekTessBarre* bar = lowest; first._Rising && bar != highest; bar = bar->GetBarrePrec()) {
    if (!IsSideBar(bar->GetType(), axis)) continue;
    if (!first._Falling) first._Falling = bar;
    last._Falling = bar;
  }
  return first._Falling;
}

// One attempt of TrianDec on a contour of more than three bars. A step answers nothing when it has changed the contour,
// which must then be analysed again. The axis is the contour's: once it has been switched, the later attempts keep it.
class Decomposition {
 public:
  using Status = std::optional<int>;

  Decomposition(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                MekTessAssCont& triangles, MekTessContour& contour, Axis& axis, MekTessContour*& next)
      : _Face(face),
        _Tolerances(tolerances),
        _Iterator(iterator),
        _Triangles(triangles),
        _Contour(contour),
        _Axis(axis),
        _Next(next),
        _Walk(contour, next) {}

  int Run() {
    for (;;)
      if (const Status status = Pass()) return *status;
  }

 private:
  Status Pass();
  int Analyse(Axis axis);
  bool IsSweptWhole() const;
  Status SliceBetweenGridLines(bool isLeftNonMonotone);
  int Slice();

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessAssCont& _Triangles;
  MekTessContour& _Contour;
  Axis& _Axis;
  MekTessContour*& _Next;
  WalkKeeper _Walk;
  MekTessBarre* _Lowest = nullptr;
  MekTessBarre* _Highest = nullptr;
  bool _Vanished = false;
  // The bars that the iso-bar triangulation was following went: the attempt goes on, but no longer switches axes.
  bool _HasLostBars = false;
};

Decomposition::Status Decomposition::Pass() {
  int analysis = Analyse(_Axis);
  if (analysis == MekTessContour::kNoExtent) {
    analysis = Analyse(Other(_Axis));
    if (!_HasLostBars) _Axis = Other(_Axis);
  }
  if (_Vanished) return 0;
  if (MekTessContour::AsksForAnotherLook(analysis)) return {};
  if (!_Lowest || !_Highest) return ReportNull(0);
  if (_Highest->IsRemoved()) return MekTessContour::kAnalyseAgain;

  if (IsSweptWhole()) {
    MekTessAssCont* strip = nullptr;
    return _Contour.Triangule(_Face, _Tolerances, _Iterator, _Triangles, _Axis, strip);
  }
  if (MekTessContour::ChainBars first, last; FindSideBars(_Lowest, _Highest, _Axis, first, last)) {
    const int status = _Contour.TrianDecIso(_Face, _Tolerances, _Iterator, _Triangles, _Axis, first, last);
    if (status != MekTessContour::kLostItsBars) return status;
    _HasLostBars = true;
    return {};
  }
  return _Face.GetCalIso() ? SliceBetweenGridLines(analysis == MekTessContour::kLeftNonMonotone) : Slice();
}

int Decomposition::Analyse(Axis axis) {
  _Lowest = _Highest = nullptr;
  _Contour.Check("--> MekTessContour::TrianDec - Check contour AVANT TrianDecExt ");
  const int result = _Contour.TrianDecExt(_Face, _Tolerances, _Iterator, axis, _Lowest, _Highest, _Vanished, _Next);
  _Contour.Check("--> MekTessContour::TrianDec - Check contour APRES TrianDecExt ");
  if (!_Vanished) _Walk.TakeSuccessor();
  return result;
}

// On a plane a convex contour makes one long strip, which slicing would only break up.
bool Decomposition::IsSweptWhole() const {
  return MekTessInfo::OnlyStripes() && _Contour.GetConvexite() == CvxConvex && !_Face.GetCalIso() &&
         _Face.GetSurface() && _Face.GetSurface()->IsATypeOf(MekPlaneType);
}

// The lines of the grid across the axis must become sides of the mesh, so they are cut before anything else is.
Decomposition::Status Decomposition::SliceBetweenGridLines(bool isLeftNonMonotone) {
  int change;
  const CvxContour convexity = _Contour.GetConvexite(_Tolerances, change);
  if (change == MekTessContour::kContourVanished) return 0;
  if (change == MekTessContour::kContourChanged) return MekTessContour::kAnalyseAgain;

  int status = 0;
  bool noMore = false;
  if (convexity == CvxConvex)
    _Contour.TrianCalIsoVC(_Face, _Tolerances, _Axis, _Lowest, _Highest);
  else
    status = _Contour.TrianCalIsoVNcvx(_Face, _Tolerances, _Iterator, _Axis, _Lowest, _Highest, noMore);

  if (_Contour.IsRemoved()) {
    _Walk.StartOver();
    return MekTessContour::LeavesAPolygon(status) ? MekTessContour::kIsoCellFailed : MekTessContour::kDone;
  }
  _Walk.TakeSuccessor();
  if (MekTessContour::AsksForAnotherLook(status)) return {};
  if (MekTessContour::LeavesAPolygon(status)) return MekTessContour::kIsoCellFailed;
  if (noMore && isLeftNonMonotone) {
    _Axis = Other(_Axis);
    while (MekTessContour::AsksForAnotherLook(Analyse(_Axis))) continue;
    if (_Vanished) return 0;
  }
  return Slice();
}

int Decomposition::Slice() {
  MekTessAssCont* strip = nullptr;
  return _Contour.TrianDecQcq(_Face, _Tolerances, _Iterator, _Triangles, _Axis, _Lowest, _Highest, strip);
}

int TriangulateSmallContour(MekTessFace& face, const MekTessToleranceSet& tolerances,
                            MekTessContourPtIterator& iterator, MekTessAssCont& triangles, MekTessContour& contour,
                            MekTessContour*& next) {
  const WalkKeeper walk(contour, next);
  if (RemoveIfFewerThanThreeBars(contour)) return 0;
  int change = MekTessContour::kContourUnchanged;
  if (ChecksTrianglesToo()) contour.GetConvexite(tolerances, change);
  if (change == MekTessContour::kContourVanished) return 0;
  MekTessAssCont* strip = nullptr;
  return contour.Triangule(face, tolerances, iterator, triangles, AxisU, strip);
}

// A strip enters a quadrangle by its entry bar, so the two bars next to that one must run along the strip.
bool IsStripQuadrangle(const MekTessContour& contour, Axis axis) {
  if (MekTessInfo::OnlyTriangle() || contour.HasMoreBarsThan(4)) return false;
  for (const MekTessBarre* bar : contour.Bars())
    if (!IsGridBar(bar->GetType()) || IsFictitious(bar->GetPoint2()->GetType())) return false;
  const auto runsAlong = [axis](const MekTessBarre* bar) {
    return IsOneOf(bar->GetType(), SideBarType(axis), axis == AxisV ? BarreBoundaryU : BarreBoundaryV);
  };
  return runsAlong(contour.GetBarre()->GetBarreSuiv()) && runsAlong(contour.GetBarre()->GetBarrePrec());
}

// A strip is read as a chain: each quadrangle goes on from the far bar of the one before it. The newest behaviour lets
// a quadrangle continue the current strip only when it follows the strip's last one in that way; older configurations
// continue any current strip. But there a slice chooses its entry bar again, and the first slice of a walk has for its
// bottom the bar that joins the two chains, which the walk marks as running along a slice: the choice makes that bottom
// the entry, and the next slice meets the first across both their far bars. Read as a chain, such a strip drops the
// first slice and folds back over the second (in the first generation, every torus, sphere and spline sheet comes out
// open). So a quadrangle that does not follow starts a strip of its own in older configurations too; one that follows
// goes on as before.
void AddToStrip(MekTessFace& face, MekTessContour& quadrangle, Axis axis, MekTessAssCont*& strip) {
  const MekTessBarre* exit = quadrangle.GetBarre()->GetBarreSuiv()->GetBarreSuiv();
  const bool runsOn = strip && IsStrip(strip->GetType()) && strip->GetContourDeb()->GetBarre() == exit->GetBarreJum();
  if (!runsOn) strip = face.CreateAssCont(axis != AxisU ? AssContStripU : AssContStripV);
  MoveContour(&quadrangle, ContourQuad, *strip);
}

int SweepThenCutEars(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                     MekTessAssCont& triangles, MekTessContour& contour, Axis axis) {
  const CvxContour convexity = contour.GetConvexite();
  if (convexity != CvxConcave) {
    const Axis sweepAxis = convexity == CvxMonotoneU ? AxisU : convexity == CvxMonotoneV ? AxisV : axis;
    const int status = contour.TrianMono(face, tolerances, sweepAxis, triangles);
    if (status == 0 || status == MekTessContour::kNothingLeft) return status;
    if (contour.IsRemoved() || RemoveIfFewerThanThreeBars(contour)) return MekTessContour::kNothingLeft;
    if (PassesEveryGeneration()) contour.BarreOpt(tolerances.GetMinDeltaUV());
  }
  return contour.TrianQcq(face, tolerances, iterator, axis, triangles);
}

}  // namespace

int MekTessContour::TrianDec(MekTessFace& face, const MekTessToleranceSet& tolerances,
                             MekTessContourPtIterator& iterator, MekTessAssCont& triangles,
                             MekIsoParameter isoDirection, MekTessContour*& next) {
  next = _Next;
  MekTessAssCont* const group = _Group;
  if (!group) return ReportNull(0);

  Axis axis = isoDirection == MekIsoParamU ? AxisV : AxisU;
  for (int attempt = 1;; ++attempt) {
    const int status = _Entry && !HasMoreBarsThan(3)
                           ? TriangulateSmallContour(face, tolerances, iterator, triangles, *this, next)
                           : Decomposition(face, tolerances, iterator, triangles, *this, axis, next).Run();
    if (status == 0 || !StillIn(group, this)) return 0;
    if (group != &triangles) group->SetType(AssContPolygons);
    if (status == kNothingLeft) return 0;
    if (status == kAnalyseAgain) attempt = 0;
    if (attempt == kMaxAttempts) return status;
  }
}

int MekTessContour::TrianDecTri(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                MekTessContourPtIterator& iterator, MekTessAssCont& triangles,
                                MekIsoParameter isoDirection, MekTessContour*& next) {
  next = _Next;
  if (!_Group) return ReportNull(0);
  WalkKeeper walk(*this, next);
  if (RemoveIfFewerThanThreeBars(*this)) return kNothingLeft;

  // The other axis than TrianDec's for the same direction: TrianDec sweeps along the iso lines so that a cell between
  // two of them becomes a strip, while these small polygons make no strips and have always been swept across them.
  const Axis axis = isoDirection == MekIsoParamV ? AxisV : AxisU;
  if (!HasThreeBars(*this)) {
    MekTessBarre *lowest, *highest;
    bool vanished;
    while (AsksForAnotherLook(TrianDecExt(face, tolerances, iterator, axis, lowest, highest, vanished, next))) continue;
    if (vanished) return 0;
    walk.TakeSuccessor();
  }
  MekTessAssCont* strip = nullptr;
  return Triangule(face, tolerances, iterator, triangles, axis, strip);
}

int MekTessContour::Triangule(MekTessFace& face, const MekTessToleranceSet& tolerances,
                              MekTessContourPtIterator& iterator, MekTessAssCont& triangles, Axis axis,
                              MekTessAssCont*& strip) {
  if (!_Entry) return ReportNull(0);
  int change = kContourChanged;
  while (change == kContourChanged && HasMoreBarsThan(3)) {
    if (IsStripQuadrangle(*this, axis)) {
      AddToStrip(face, *this, axis, strip);
      return 0;
    }
    GetConvexite(tolerances, change);
  }

  strip = nullptr;
  if (change == kContourUnchanged) return SweepThenCutEars(face, tolerances, iterator, triangles, *this, axis);
  if (change == kContourVanished || RemoveIfFewerThanThreeBars(*this)) return 0;
  _Convexity = CvxConvex;
  MoveContour(this, ContourTriangle, triangles);
  return 0;
}
