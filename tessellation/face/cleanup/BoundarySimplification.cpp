// Where the grid crosses an edge it adds points next to the edge's own. On a regularised face these passes take the
// needless ones off the boundary again: points that lie on the line between their neighbours, and bars that are much
// shorter than the next. The newer form of each counts points snapped to the grid as crossings, and never drops them.

#include <algorithm>
#include <cmath>

#include "platform/math/MekMathPoint.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/BarEraser.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

enum class Form { kOlder, kNewer };

// Compares the gap along one coordinate with the smaller of the two widths. From 0.1 to 0.5, with
// widths 0.3 and 0.35, the gap of 0.4 is 0.1 too wide, which counts if the margin is less.
bool ExceedsWidths(const MekTessPoint& first, const MekTessPoint& second, int axis) {
  const double distance = std::abs(first.GetUv()[axis] - second.GetUv()[axis]);
  const double width = std::min(first.GetWidthUv()[axis], second.GetWidthUv()[axis]);
  return distance - width > ComparisonMargin(width, distance, MekTessInfo::GetMekTolerance().GetLengthEpsilon());
}

// Holds on to points that the spacing along an iso line needs, however straight the line is in
// space. With v = 2 throughout, u = 0, 1, 2 and widths of 1.5, dropping the middle point would
// leave a gap of 2, so the answer is true. The coordinates must be exactly equal for this to
// apply.
bool IsTooSparseAlongIsoLine(const MekTessPoint& before, const MekTessPoint& middle, const MekTessPoint& after) {
  for (const int fixed : {0, 1}) {
    if (before.GetUv()[fixed] != middle.GetUv()[fixed] || after.GetUv()[fixed] != middle.GetUv()[fixed]) continue;
    const int running = 1 - fixed;
    return ExceedsWidths(before, after, running) || ExceedsWidths(before, middle, running) ||
           ExceedsWidths(middle, after, running);
  }
  return false;
}

MekTessBarre* InSameContour(MekTessBarre* neighbour, const MekTessBarre& bar) {
  return neighbour && neighbour->GetContour() == bar.GetContour() ? neighbour : nullptr;
}

class BoundaryEraser : public BarEraser {
 public:
  BoundaryEraser(MekTessFace& face, Form form) : BarEraser(face), _Form(form) {
    // Without sampling data the square stays 0. Only the older StubEraser can run like that, and
    // it does not call IsUseless.
    if (const MekTessSamplerData* data = face.GetTessSurface()->GetSamplingData())
      _SquareSag = MekSquare(std::min(data->Sag1D(), data->Sag2D()));
  }

 protected:
  bool Covers(TypeAssCont type) const override { return type == AssContEdges; }

  bool IsUseless(const MekTessPoint* before, const MekTessPoint* middle, const MekTessPoint* after) const {
    return MekTessFace::IsMiddleUseless(before, middle, after, _SquareSag);
  }

  const Form _Form;

 private:
  double _SquareSag = 0;
};

class MiddlePointEraser final : public BoundaryEraser {
 public:
  using BoundaryEraser::BoundaryEraser;

 private:
  // The types of a point and of its counterpart on the next face.
  struct Types {
    Types() = default;
    // _Across falls back on _Own, so a point without a counterpart needs no case of its own. This
    // relies on _Own being declared, and so initialised, first.
    explicit Types(const MekTessPoint& point)
        : _Own(point.GetType()), _Across(point.GetPtsFaceNext() ? point.GetPtsFaceNext()->GetType() : _Own) {}

    void GiveTo(MekTessPoint& point) const {
      if (point.GetPtsFaceNext()) point.GetPtsFaceNext()->SetType(_Across);
      point.SetType(_Own);
    }

    TypePoint _Own = PointRemoved;
    TypePoint _Across = PointRemoved;
  };

  bool IsAnchor(TypePoint type) const {
    return IsOneOf(type, PointEdgeOnGrid, PointCrossing, PointCrossingOnGrid) ||
           (_Form == Form::kNewer && type == PointEdgeSnapped);
  }
  bool IsAnchor(const Types& types) const { return IsAnchor(types._Own) || IsAnchor(types._Across); }
  bool MayGo(TypePoint type) const { return _Form == Form::kNewer ? type == PointEdge : IsEdgeSample(type); }

  // Judges the point shared with the next bar. Its type must let it go on both faces, while one
  // anchor, on either face and at either neighbour, is enough.
  bool Picks(MekTessBarre& bar) override {
    const MekTessBarre* next = InSameContour(bar.GetBarreSuiv(), bar);
    if (!next) return false;
    const MekTessPoint *before = bar.GetPoint1(), *middle = bar.GetPoint2(), *after = next->GetPoint2();
    const Types middleTypes(*middle);
    if (!MayGo(middleTypes._Own) || !MayGo(middleTypes._Across)) return false;
    // Recorded before the collapse can change them; Erased gives them back.
    _Before = Types(*before);
    _After = Types(*after);
    if ((!IsAnchor(_Before) && !IsAnchor(_After)) || !IsUseless(before, middle, after)) return false;

    before = before->GetPtsFaceNext();
    middle = middle->GetPtsFaceNext();
    after = after->GetPtsFaceNext();
    // Where all three points have counterparts, the middle must be needless there too, within the
    // same sag. Otherwise this face alone decides.
    return !before || !middle || !after || IsUseless(before, middle, after);
  }

  // A merge turns edge points into copies, but the two neighbours have not changed.
  void Erased(MekTessPoint&, MekTessBarre* follower) override {
    if (!follower || follower->IsRemoved()) return;
    // The follower now runs from the kept point to the one that was `after`.
    _Before.GiveTo(*follower->GetPoint1());
    _After.GiveTo(*follower->GetPoint2());
  }

  Types _Before;
  Types _After;
};

class StubEraser final : public BoundaryEraser {
 public:
  using BoundaryEraser::BoundaryEraser;

 private:
  // The square of 0.3, as square lengths are compared: a stub of 0.2 beside a bar of 1 gives 0.04
  // and passes, one of 0.4 gives 0.16 and does not.
  static constexpr double kSquareLengthRatio = 0.09;

  bool IsAnchor(const MekTessPoint& point) const {
    return IsOneOf(point.GetType(), PointCrossing, PointCrossingOnGrid) ||
           (_Form == Form::kNewer && IsOneOf(point.GetType(), PointEdgeSnapped, PointEdgeOnGrid));
  }

  // One of the two consecutive bars is `stub`.
  bool IsDwarfed(const MekTessBarre& stub, const MekTessBarre* first, const MekTessBarre* second) const {
    if (!first || !second) return false;
    const MekTessBarre& neighbour = first == &stub ? *second : *first;
    const double squareLength = neighbour.GetPoint1()->SquareDistPtXyz(neighbour.GetPoint2());
    // Tested first, so that a neighbour of no length never becomes the divisor.
    return squareLength > _Face.GetTolerances().GetSquareConfusionSpace() &&
           stub.GetPoint1()->SquareDistPtXyz(stub.GetPoint2()) / squareLength < kSquareLengthRatio &&
           (_Form == Form::kOlder || IsUseless(first->GetPoint1(), first->GetPoint2(), second->GetPoint2()));
  }

  bool Picks(MekTessBarre& bar) override {
    MekTessPoint* const start = bar.GetPoint1();
    MekTessPoint* const end = bar.GetPoint2();
    if ((!IsAnchor(*start) && !IsAnchor(*end)) || JoinsVertices(bar)) return false;
    // The bars go in contour order, because the newer form tests the point where the first one
    // ends.
    if (!IsDwarfed(bar, &bar, InSameContour(bar.GetBarreSuiv(), bar)) &&
        !IsDwarfed(bar, InSameContour(bar.GetBarrePrec(), bar), &bar))
      return false;
    // Must come before the next test, which would refuse a point compared with itself for having
    // equal types.
    if (start == end) return true;
    // The newer form passes over bars at the point kept last, so a row of stubs is not drawn into
    // one point in successive erases. This reaches back one erase only.
    return start->GetType() != end->GetType() && (_Form == Form::kOlder || !IsOneOf(_LastKept, start, end));
  }

  void StartGroup() override { _LastKept = nullptr; }
  void Erased(MekTessPoint& kept, MekTessBarre*) override { _LastKept = &kept; }

  const MekTessPoint* _LastKept = nullptr;
};

bool HasSamplingData(MekTessFace& face) {
  return face.GetFaceOK() && face.GetTessSurface() && face.GetTessSurface()->GetSamplingData();
}

}  // namespace

bool MekTessFace::IsMiddleUseless(const MekTessPoint* before, const MekTessPoint* middle, const MekTessPoint* after,
                                  double maxSquareDistance) {
  if (!before || !middle || !after) return ReportNull(false);
  if (IsTooSparseAlongIsoLine(*before, *middle, *after)) return false;

  const MekMathPoint origin(before->GetXyz());
  const MekMathVector chord = after->Position() - origin;
  const MekMathVector offset = middle->Position() - origin;
  // With both neighbours in one place there is no line to measure from, and the division below
  // would be by zero.
  if (chord.SquareNorm() == 0) return false;
  // Where the middle falls along the chord. For (0,0,0), (4,0.1,0), (10,0,0) it is 40 / 100 = 0.4,
  // and the square distance left is 0.01, within a sag of 0.2 (0.04). A middle at x = 12 gives 1.2
  // and is kept, as it lies beyond the chord.
  const double fraction = Dot(offset, chord) / chord.SquareNorm();
  return fraction >= 0 && fraction <= 1 && (offset - fraction * chord).SquareNorm() <= maxSquareDistance;
}

void MekTessFace::BoundariesSimplification() {
  if (HasSamplingData(*this)) MiddlePointEraser(*this, Form::kOlder).Run();
}

void MekTessFace::BoundariesSimplificationNew() {
  if (HasSamplingData(*this)) MiddlePointEraser(*this, Form::kNewer).Run();
}

void MekTessFace::RemoveBarreEdgeIsoIntersection() {
  // The surface is tested because the BoundaryEraser constructor reads through it; this form needs
  // no sag.
  if (_FaceOK && _TessSurface) StubEraser(*this, Form::kOlder).Run();
}

void MekTessFace::RemoveBarreEdgeIsoIntersectionNew() {
  if (HasSamplingData(*this)) StubEraser(*this, Form::kNewer).Run();
}
