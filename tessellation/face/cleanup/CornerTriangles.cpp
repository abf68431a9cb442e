// A boundary point that only one triangle or quadrangle touches has no inner bar, and on a curved surface that piece
// stands badly. Each such corner is given an inner bar: by cutting the quadrangle, by a new point on or near the
// triangle's far side, or by flipping that side.
//
//          far                    far                   far
//         /   \                  / | \                 / | \         The edge contour runs from `before`
//    after-----before      after---M---before     after  |  before   through `corner` to `after`.
//         \   /                  \ | /                 \ | /
//         corner                 corner                corner

#include <algorithm>
#include <initializer_list>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathPoint2D.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

using namespace MekTessTypes;

namespace {

bool IsTurnedSurface(const MekSurface& surface) {
  const auto isOfType = [&](int type) { return surface.IsATypeOf(type); };
  return std::ranges::any_of(
      std::initializer_list<int>{MekRevolutionSurfaceType, MekSphereType, MekTorusType, MekCylinderType, MekConeType},
      isOfType);
}

bool IsGood(const MekTessPoint* first, const MekTessPoint* second, const MekTessPoint* third) {
  MekTessTriangleMeasures measures;
  return first->Get3PointNormal(second, third, measures, false) == MekTessPoint::kTriangleGood;
}

MekMathPoint2D MeanUv(std::initializer_list<const MekTessPoint*> points) {
  MekMathVector2D sum;
  for (const MekTessPoint* point : points) sum = sum + MekMathVector2D(point->GetUv());
  return MekMathPoint2D() + sum / static_cast<double>(points.size());
}

template <class Edit>
void EditOrFail(Edit edit) {
  if (!RunInObjectFrame(edit)) ThrowInternalError();
}

class Corner {
 public:
  // The two bars follow each other along the edge contours, and their twins lie in one piece of the mesh.
  Corner(MekTessFace& face, MekTessBarre& arriving, MekTessBarre& leaving)
      : _Face(face),
        _Arriving(arriving),
        _Leaving(leaving),
        _Piece(*arriving.TwinContour()),
        _IntoCorner(*leaving.GetBarreJum()),
        _OutOfCorner(*arriving.GetBarreJum()),
        _Before(arriving.GetPoint1()),
        _Corner(leaving.GetPoint1()),
        _After(leaving.GetPoint2()) {
    MekTessTriangleMeasures measures;
    _Before->Get3PointNormal(_After, _Corner, measures, false);
    _SquareHeightLimit = std::min(measures._SquareHeight, MekTessInfo::Get_HautMin1());
  }

  void Rework() {
    if (_Piece.HasMoreBarsThan(4) || (_Piece.HasMoreBarsThan(3) && !CutQuadrangle())) return;
    const MekTessContour* behind = FarSide().TwinContour();
    if (!behind || !IsFinished(behind->GetType()) || behind->HasMoreBarsThan(4)) return;
    if (behind->HasMoreBarsThan(3))
      ReworkAgainstQuadrangle();
    else
      ReworkAgainstTriangle();
  }

 private:
  MekTessBarre& FarSide() const { return *_IntoCorner.GetBarrePrec(); }

  // A thin triangle will do when it is no flatter than the corner was and `longEnough` holds.
  bool IsGoodEnough(const MekTessPoint* first, const MekTessPoint* second, const MekTessPoint* third,
                    bool longEnough) const {
    MekTessTriangleMeasures measures;
    const int quality = first->Get3PointNormal(second, third, measures, false);
    return quality == MekTessPoint::kTriangleGood ||
           (IsThinTriangle(quality) && measures._SquareHeight > _SquareHeightLimit && longEnough);
  }

  bool FitsOnBoundaryBar(const MekTessPoint* apex, const MekTessBarre& bar) const {
    const MekTessPoint *start = bar.GetPoint1(), *end = bar.GetPoint2();
    return IsGoodEnough(
        apex, start, end,
        std::min(apex->SquareDistPtXyz(start), apex->SquareDistPtXyz(end)) > start->SquareDistPtXyz(end));
  }

  bool FitsOnCorner(const MekTessPoint* apex) const {
    return FitsOnBoundaryBar(apex, _IntoCorner) && FitsOnBoundaryBar(apex, _OutOfCorner);
  }

  void Loosen(MekTessContour& piece) const { piece.RemoveAssContStripe(_Face.GetAssContTri(), ContourTriangle); }

  // Cuts off the triangle of the bar and its next bar.
  void CutOff(MekTessBarre& first) const {
    MekTessContour& piece = *first.GetContour();
    MekTessBarre* const last = first.GetBarreSuiv();
    Loosen(piece);
    MekTessBarre* const closing = _Face.CreateBarre(BarreInner, last->GetPoint2(), first.GetPoint1(), &piece);
    piece.BreakByBarre(_Face, _Face.GetTolerances(), closing, &first, last, MekTessContour::kEnterAtFirst,
                       ContourTriangle, _Face.GetAssContTri());
  }

  // True when the corner is left in a triangle of its own, still to be reworked.
  bool CutQuadrangle() const {
    const MekTessPoint* far = FarSide().GetPoint1();
    if (FitsOnCorner(far)) {
      EditOrFail([&] { CutOff(FarSide()); });
      return false;
    }
    const bool longEnough = _After->SquareDistPtXyz(_Before) > _Corner->SquareDistPtXyz(_Before);
    if (!IsGood(far, _After, _Before) || !IsGoodEnough(_After, _Corner, _Before, longEnough)) return false;
    EditOrFail([&] { CutOff(*_OutOfCorner.GetBarreSuiv()); });
    return true;
  }

  // A new point that makes good triangles with the corner and with the other sides of the piece behind it, or null.
  MekTessPoint* TryPointAt(const MekMathPoint2D& uv) const {
    constexpr double kNoWidths[2] = {0, 0};
    const MekSurface& surface = *_Face.GetSurface();
    MekSurEvalLocal local;
    surface.Eval(surface.CreateParam(uv[0], uv[1]), MekSurEvalCommand::EvalUpToNormal, local);
    MekTessPoint* const point =
        _Face.CreatePoint(PointCrossing, uv.data(), 0, 0, local.GetPoint().data(), local.GetNormal(), kNoWidths);

    bool fits = FitsOnCorner(point);
    const MekTessBarre* shared = FarSide().GetBarreJum();
    for (const MekTessBarre* side = shared->GetBarreSuiv(); fits && side != shared; side = side->GetBarreSuiv())
      fits = IsGood(point, side->GetPoint1(), side->GetPoint2());
    if (!fits) _Face.SuppElem(point);
    return fits ? point : nullptr;
  }

  // Moves the start of the far side to a new point, halfway between the corner's neighbours or else amid the four
  // points around the corner, and links it to _Before; the piece and the one across the far side become triangles.
  // Nothing changes when neither place fits.
  void ReworkAgainstQuadrangle() const {
    MekTessBarre& side = FarSide();
    MekTessBarre& shared = *side.GetBarreJum();
    MekTessPoint* middle = TryPointAt(MeanUv({_Before, _After}));
    if (!middle)
      middle = TryPointAt(
          MeanUv({_Corner, _Before, shared.GetBarreSuiv()->GetPoint2(), shared.GetBarrePrec()->GetPoint1()}));
    if (!middle) return;

    Loosen(_Piece);
    Loosen(*shared.GetContour());
    MekTessBarre* const toMiddle = _Face.CreateBarre(BarreInner, _Before, middle, &_Piece);
    MekTessBarre* const fromMiddle = _Face.CreateBarre(BarreInner, middle, _Before, shared.GetContour());
    side.SetPoint1(middle);
    shared.SetPoint2(middle);
    side.ResetAngle();
    _Before->SetBarre(&_Arriving);
    MakeTwins(toMiddle, fromMiddle);
    LinkBars(&_OutOfCorner, toMiddle);
    LinkBars(toMiddle, &side);
    LinkBars(fromMiddle, shared.GetBarreSuiv());
    LinkBars(&shared, fromMiddle);

    CutOff(side);
    CutOff(*fromMiddle);
    CutOff(*shared.GetBarrePrec());
  }

  bool IsConvexBetween(MekTessBarre& arriving, MekTessBarre& leaving) const {
    const double tolerance = _Face.GetTolerances().GetMinDeltaUV();
    double angle;
    return arriving.Angle(Forward, tolerance, angle) && leaving.Angle(Forward, tolerance, angle) &&
           arriving.AngleB1B2(Forward, &leaving, Forward) <= MekTessBarre::kStraightTurn;
  }

  void ReworkAgainstTriangle() const {
    MekTessBarre& toFar = *FarSide().GetBarreJum()->GetBarreSuiv();
    MekTessBarre& fromFar = *toFar.GetBarreSuiv();
    const MekTessPoint* far = toFar.GetPoint2();
    const bool isConvex = IsConvexBetween(_OutOfCorner, toFar) && IsConvexBetween(fromFar, _IntoCorner);

    MekTessPoint* middle = isConvex ? TryPointAt(MeanUv({_Corner, _Before, _After, far})) : nullptr;
    if (!middle) middle = TryPointAt(MeanUv({_Before, _After}));
    if (middle) return SplitFarSide(middle);

    // The flip must not leave the next boundary point in the same plight.
    const bool makesNewCorner =
        _Arriving.GetBarrePrec() == toFar.GetBarreJum() || _Leaving.GetBarreSuiv() == fromFar.GetBarreJum();
    if (isConvex && !makesNewCorner && FitsOnCorner(far)) FlipFarSide();
  }

  void SplitFarSide(MekTessPoint* middle) const {
    EditOrFail([&] {
      MekTessBarre& side = FarSide();
      if (_Piece.BreakBarreByPoint(_Face, _Face.GetTolerances(), middle, &side, MekTessContour::kTestHalves, false,
                                   false) == MekTessContour::kBarSplit)
        CutOff(side);
      else
        _Face.SuppElem(middle);
    });
  }

  void FlipFarSide() const {
    MekTessBarre& side = FarSide();
    if (_Piece.InvTriangle(&side) != MekTessContour::kFlipped) return;
    for (MekTessBarre* diagonal : {&side, side.GetBarreJum()}) diagonal->GetContour()->SetBarre(diagonal);
    _Before->SetBarre(&_Arriving);
    _After->SetBarre(&_Leaving);
  }

  MekTessFace& _Face;
  MekTessBarre& _Arriving;
  MekTessBarre& _Leaving;
  MekTessContour& _Piece;
  MekTessBarre& _IntoCorner;
  MekTessBarre& _OutOfCorner;
  MekTessPoint* _Before;
  MekTessPoint* _Corner;
  MekTessPoint* _After;
  double _SquareHeightLimit;
};

bool IsHuggedCorner(const MekTessBarre& arriving, const MekTessBarre& leaving, bool sparesVertices) {
  for (const MekTessBarre* bar : {&arriving, &leaving})
    if (bar->IsDegenerate() || IsDegenerateIso(bar->GetType()) || !bar->GetBarreJum()) return false;
  const TypePoint type = leaving.GetPoint1()->GetType();
  if (sparesVertices && IsAtVertex(type) && !IsOneOf(type, PointGap, PointVertexCopyConfused)) return false;
  return IsFinished(arriving.TwinContourType()) && leaving.GetBarreJum()->GetBarreSuiv() == arriving.GetBarreJum();
}

// On an edge of three faces, the edge may know nothing of this one.
const MekTessContour* LastEdgeContourOf(const MekTessFace& face, const MekTessDomain& loop) {
  const MekTessEdge& edge = *loop.Edges().back();
  for (const int use : {1, 2})
    if (edge.GetUse(use).face == &face) return edge.GetContourEdge(use);
  return loop._EdgeContours[loop._NbEdges - 1];
}

}  // namespace

void MekTessFace::SplitTrianglesOnEdge() {
  if (!_FaceOK) return;
  if (!_Surface || !_Surface->GetUnderlyingSurface()) return MekRIXnull();
  const bool sparesVertices = IsTurnedSurface(*_Surface->GetUnderlyingSurface());

  for (const MekTessDomain& loop : EdgeDomains()) {
    const bool hasEdges = loop._Kind == MekTessDomain::kLoop && loop._NbEdges > 0;
    const MekTessContour* contour = hasEdges ? LastEdgeContourOf(*this, loop) : nullptr;
    for (MekTessBarre* bar : BarChain(contour ? contour->GetBarre() : nullptr))
      if (MekTessBarre* next = bar->GetBarreSuiv(); next && IsHuggedCorner(*bar, *next, sparesVertices))
        Corner(*this, *bar, *next).Rework();
  }
}
