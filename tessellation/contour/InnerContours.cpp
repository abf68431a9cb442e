// The holes, inner lines and isolated points that hang on a contour, and where they go when it is cut.
//
// Boxes settle most cases. Where they overlap, a point of the inner contour is located by the crossings of the iso line
// through it.

#include <cmath>
#include <vector>

#include "platform/math/MekMathBox2D.h"
#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"

using namespace MekTessTypes;

namespace {

bool LocatesPointsFinely() { return PassesEveryGeneration(); }

MekMathBox2D BoxOf(const MekTessContour& contour) {
  MekMathBox2D box;
  contour.GetEncUv(box);
  return box;
}

// The cells on one side of a cut.
class CellRun {
 public:
  // The run includes both start and end, and is empty if either is null. Each box is compared with
  // those of all earlier cells, so a single overlap marks the whole run.
  CellRun(MekTessContour* start, const MekTessContour* end) {
    if (!start || !end) return;
    for (MekTessContour* cell : MekTessContour::Chain(start)) {
      const MekMathBox2D box = BoxOf(*cell);
      for (const Cell& earlier : _Cells) _BoxesOverlap = _BoxesOverlap || earlier._Box.IsIntersecting(box);
      _Cells.push_back({cell, box});
      if (cell == end) break;
    }
  }

  bool IsEmpty() const { return _Cells.empty(); }
  bool BoxesOverlap() const { return _BoxesOverlap; }

  // Returns the first cell whose box meets the given one, or null. The contains test runs only
  // when boxes of the run overlap; otherwise the first match is accepted as it is.
  template <class Contains>
  MekTessContour* FindHome(const MekMathBox2D& box, Contains contains) const {
    for (const Cell& cell : _Cells)
      if (cell._Box.IsIntersecting(box) && (!_BoxesOverlap || contains(*cell._Contour))) return cell._Contour;
    return nullptr;
  }

 private:
  struct Cell {
    MekTessContour* _Contour;
    MekMathBox2D _Box;
  };

  std::vector<Cell> _Cells;
  bool _BoxesOverlap = false;
};

// Locates the points of `inner` in turn, until `isDecisive` accepts the answer.
template <class IsDecisive>
MekTessContour::Location Locate(const MekTessContour& inner, MekTessContour& outer, MekTessContainer& container,
                                const MekTessToleranceSet& tolerances, int axis, IsDecisive isDecisive) {
  for (const MekTessBarre* bar : inner.Bars()) {
    const MekTessContour::Location location =
        outer.PointInterne(container, tolerances, axis, bar->GetPoint1()->GetUv());
    if (isDecisive(location)) return location;
  }
  return MekTessContour::kUndetermined;
}

// The solver also refuses a line through a bend of an inner edge, because no cut may pass there. It has paired the
// crossings by then, which is all that locating a point needs.
bool HasPairedCrossings(const MekTessPointIsoSolver& solver, MekTessPointIsoSolver::Result result) {
  // PointInterne reads the crossings two by two, so it needs an even number: 4 pass, while 3 or 0
  // do not.
  const int count = solver.GetNumberResult();
  return count > 0 && count % 2 == 0 &&
         IsOneOf(result, MekTessPointIsoSolver::kSolved, MekTessPointIsoSolver::kOddCrossings);
}

void SetLoose(MekTessContour& inner, MekTessFace& face) {
  inner.SetType(ContourPiece);
  face.CreateAssCont(AssContLoose)->AddContour(AtHead, &inner);
}

}  // namespace

// Puts the contour at the head of the list. Its links are overwritten, so it has to leave an
// earlier list first, or its former neighbours would still point to it.
void MekTessContour::AddContourInt(MekTessContour* inner) {
  if (!inner) return MekRIXnull();
  inner->_Previous = nullptr;
  inner->_Next = _FirstInner;
  if (_FirstInner) _FirstInner->_Previous = inner;
  _FirstInner = inner;
}

void MekTessContour::RemoveContourInt(MekTessContour* inner) {
  if (!inner) return MekRIXnull();
  // The pointer that leads to inner: the predecessor's _Next, or the list head. If it leads
  // elsewhere, the list stays as it is and only inner's own links are cleared.
  MekTessContour*& link = inner->_Previous ? inner->_Previous->_Next : _FirstInner;
  if (link == inner) {
    link = inner->_Next;
    if (inner->_Next) inner->_Next->_Previous = inner->_Previous;
  }
  inner->_Previous = inner->_Next = nullptr;
}

MekTessContour::Location MekTessContour::PointInterne(MekTessContainer& container,
                                                      const MekTessToleranceSet& tolerances, int axis,
                                                      const double uv[2]) {
  // The iso line holds uv[axis] fixed and runs along the other parameter. With crossings at 1, 3,
  // 6 and 8, a point at 2 is inside, at 4 outside, and at 3 on the contour.
  const int running = 1 - axis;
  const double along = uv[running];
  MekTessPointIsoSolver& solver = container.GetPointIsoSolver();
  int error = 0;
  const MekTessPointIsoSolver::Result result =
      solver.Compute(this, nullptr, false, tolerances, error, axis == 0 ? MekIsoParamU : MekIsoParamV, uv[axis], true);
  // A solver error leaves the question open, whereas a line without usable pairs counts as
  // outside, which both callers take as an answer.
  if (error) return kUndetermined;
  if (!HasPairedCrossings(solver, result)) return kOutside;

  const double tolerance = tolerances.GetMinDeltaUV() * (LocatesPointsFinely() ? 0.01 : 1);
  const MekTessPointIso* entry = solver.GetPointIsoDF()[running];
  while (entry) {
    const MekTessPointIso* exit = entry->GetPointIsoNP(running);
    while (exit && !IsCrossing(exit->GetType())) exit = exit->GetPointIsoNP(running);
    if (!exit) return kUndetermined;
    const double low = entry->GetUv()[running], high = exit->GetUv()[running];
    // Tested before the interval, whose closed ends would otherwise report a point on the boundary
    // as inside.
    if (std::abs(along - low) <= tolerance || std::abs(along - high) <= tolerance) return kOnContour;
    if (low <= along && along <= high) return kInside;
    entry = exit->GetPointIsoNP(running);
  }
  return kOutside;
}

// Returns how many inner contours were settled, counting those that stay as well as those that
// move to other.
int MekTessContour::MajContourIntV(MekTessContainer& container, const MekTessToleranceSet& tolerances, int axis,
                                   MekTessContour* other) {
  if (!other) return ReportNull(0);
  if (!_FirstInner) return 0;
  const MekMathBox2D ownBox = BoxOf(*this), otherBox = BoxOf(*other);
  const auto isDecisive = [](Location location) { return location == kInside || location == kOutside; };
  int placedCount = 0;
  for (MekTessContour* inner : InnerContours()) {
    const MekMathBox2D box = BoxOf(*inner);
    const bool meetsOther = box.IsIntersecting(otherBox);
    Location location = meetsOther ? kInside : kOutside;
    // A box that meets just one of the two contours settles the matter. If it meets both or
    // neither, points of the inner contour are located until one is clearly inside or outside.
    if (meetsOther == box.IsIntersecting(ownBox))
      location = Locate(*inner, *other, container, tolerances, axis, isDecisive);

    if (location != kOutside) RemoveContourInt(inner);
    if (location == kInside) other->AddContourInt(inner);
    placedCount += isDecisive(location);
  }
  return placedCount;
}

// Tries the first run before the second. The result tells whether any inner contour stayed here or
// went to the first run, and is true when there were none; moved grows by those attached to a
// cell.
bool MekTessContour::MajContourInt(MekTessContainer& container, const MekTessToleranceSet& tolerances, int axis,
                                   MekTessContour* const starts[2], MekTessContour* const ends[2], int& moved) {
  if (!_FirstInner) return true;
  const CellRun firstRun(starts[0], ends[0]), secondRun(firstRun.IsEmpty() ? nullptr : starts[1], ends[1]);
  const MekMathBox2D ownBox = BoxOf(*this);
  bool anyInFirstRun = false;
  for (MekTessContour* inner : InnerContours()) {
    const MekMathBox2D box = BoxOf(*inner);
    if (box.IsIntersecting(ownBox) && !firstRun.BoxesOverlap()) {
      anyInFirstRun = true;
      continue;
    }
    // The first point off the cell's boundary decides. An undetermined answer also ends the
    // search, and counts as not contained.
    const auto contains = [&](MekTessContour& cell) {
      return Locate(*inner, cell, container, tolerances, axis, [](Location at) { return at != kOnContour; }) == kInside;
    };
    MekTessContour* home = firstRun.FindHome(box, contains);
    // Chosen before the second run is searched, so that it belongs to the run that home comes
    // from. It can be null if no home is found, but is not used then.
    const MekTessContour* const runStart = starts[home ? 0 : 1];
    anyInFirstRun = anyInFirstRun || home;
    if (!home) home = secondRun.FindHome(box, contains);

    // Has to precede AddContourInt, which overwrites the links that removal relies on.
    RemoveContourInt(inner);
    if (!home) {
      SetLoose(*inner, *GetFace());
      continue;
    }
    inner->_Group = runStart->_Group;
    home->AddContourInt(inner);
    ++moved;
  }
  return anyInFirstRun;
}
