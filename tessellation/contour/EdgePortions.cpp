// The portions of an edge contour, and the copying of a point into one.
//
// The two uses of an edge hold the same points of its polyline, and so the same portions between them. Within a portion
// each face may have points of its own, such as fictitious ones; they are looked through.

#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathPoint2D.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/EdgeContourPoints.h"

using namespace MekTessTypes;

namespace {

bool LooksThroughOwnPoints() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool SplitTriangulatesAgain() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool IgnoresStrayParameters() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }

bool IsOwnPoint(const MekTessPoint* point) { return LiesInsidePortion(point->GetBaseType()); }

bool EndsPortion(const MekTessBarre& bar) {
  return !IsOwnPoint(bar.GetPoint2()) && bar.GetPoint2()->GetBaseType() != PointTakenOut;
}

// The first point from that end of the bar outwards that both uses have, or the last one of an open chain.
MekTessPoint* PortionEnd(const MekTessBarre* const from, BarEnd end) {
  for (const MekTessBarre* bar = from;;) {
    const MekTessBarre* next = end == AtEnd ? bar->GetBarreSuiv() : bar->GetBarrePrec();
    if (!IsOwnPoint(bar->PointAt(end)) || !next || next == from) return bar->PointAt(end);
    bar = next;
  }
}

void CheckRank(const MekTessContour& contour, const MekTessBarre* target, int rank) {
  for (const MekTessBarre* bar : contour.Bars())
    if (!bar->IsDegenerate() && --rank == 0 && (bar == target || bar->GetBarrePrec() == target)) return;
  ThrowInternalError();
}

// Where a point falls on a portion.
struct Placement {
  Placement(const MekTessPoint& point, const MekTessPoint& start, const MekTessPoint& end, const double* uv) {
    // The longest side of the portion's box gives the best conditioned fraction.
    const MekMathVector along = MekMathPoint(end.GetXyz()) - MekMathPoint(start.GetXyz());
    const int axis = std::max({0, 1, 2}, [&](int a, int b) { return std::abs(along[a]) < std::abs(along[b]); });
    _Confused = std::abs(along[axis]) <= MekTessInfo::GetTolXyz();
    if (!_Confused) _Fraction = (point.GetXyz()[axis] - start.GetXyz()[axis]) / along[axis];

    const auto isBeyond = [&](int index) {
      return (uv[index] - start.GetUv()[index]) * (uv[index] - end.GetUv()[index]) > 0;
    };
    if (uv && IgnoresStrayParameters() && isBeyond(0) && isBeyond(1)) uv = nullptr;
    if (!uv && (_Fraction < 0 || _Fraction > 1)) _Confused = true;

    for (const int index : {0, 1}) {
      _Uv[index] = uv ? uv[index] : std::lerp(start.GetUv()[index], end.GetUv()[index], _Fraction);
      _Widths[index] = std::lerp(start.GetWidthUv()[index], end.GetWidthUv()[index], std::clamp(_Fraction, 0.0, 1.0));
    }
  }

  double _Fraction = 0.5;
  double _Uv[2];
  double _Widths[2];
  bool _Confused;
};

TypePoint TypeOfCopy(TypePoint original, bool confused) {
  if (original == PointCrossingDegenerate) return original;
  if (!confused || !LooksThroughOwnPoints()) return CopyTypeOf(original);
  return IsAtVertex(original) ? PointVertexCopyConfused : PointEdgeCopyConfused;
}

// The copy joins the point's ring, so it takes the point's position unless each face keeps to its own surface.
MekTessPoint* CreateCopy(MekTessFace& face, const MekTessPoint& point, const Placement& placement) {
  const MekSurface& surface = *face.GetSurface();
  MekSurEvalLocal local;
  surface.Eval(surface.CreateParam(placement._Uv[0], placement._Uv[1]), MekSurEvalCommand::EvalUpToNormal, local);
  const MekMathPoint position = face.HasExactSurfacePoints() ? local.GetPoint() : MekMathPoint(point.GetXyz());
  return face.CreatePoint(TypeOfCopy(point.GetBaseType(), placement._Confused), placement._Uv, point.GetlWOk(),
                          point.GetW(), position.data(), local.GetNormal(), placement._Widths);
}

// A portion with points of its own has several bars. The copy goes into the one that it lies on, in (u, v).
MekTessBarre* BarHolding(MekTessBarre* bar, const MekTessPoint& point) {
  const auto liesBeyond = [&](BarEnd end) {
    const MekMathPoint2D corner(bar->PointAt(end)->GetUv()), other(bar->PointOpposite(end)->GetUv());
    return Dot(MekMathPoint2D(point.GetUv()) - corner, corner - other) > 0;
  };
  for (const BarEnd end : {AtStart, AtEnd})
    while (IsOwnPoint(bar->PointAt(end)) && liesBeyond(end)) {
      MekTessBarre* next = end == AtEnd ? bar->GetBarreSuiv() : bar->GetBarrePrec();
      if (!next || next->GetContour() != bar->GetContour() || next->IsDegenerate()) break;
      bar = next;
    }
  return bar;
}

// `firstHalf` is in an edge contour; the finished contour across it has just gained a point.
void TriangulateAgain(MekTessFace& face, const MekTessToleranceSet& tolerances, const MekTessBarre& firstHalf) {
  MekTessBarre* leaving = firstHalf.GetBarreJum();
  MekTessContour* contour = firstHalf.TwinContour();
  if (!contour) return;
  if (contour->GetType() == ContourTriangle)
    contour->TrianTri(face, tolerances, leaving, *contour->GetAssCont());
  else if (contour->GetType() == ContourFanTriangle)
    contour->TrianFan(face, tolerances, leaving, *face.GetAssContTri());
  else if (IsStripPiece(contour->GetType()))
    contour->TrianStr(face, tolerances, leaving, *face.GetAssContTri());
}

}  // namespace

int MekTessContour::AddPointEdge(MekTessFace& face, const MekTessToleranceSet& tolerances, int mode,
                                 MekTessPoint* portionStart, MekTessPoint* portionEnd, MekTessPoint* point,
                                 MekTessBarre* /*origin*/, MekTessBarre* target, int portion, const double* uv,
                                 MekTessPoint*& made) {
  made = nullptr;
  if (!point || !target) return ReportNull(0);
  if (!point->GetPtsFaceNext()) point->AddPtsFaceNext(point);
  const bool looksThrough = LooksThroughOwnPoints();
  if (!looksThrough) CheckRank(*this, target, portion);
  MekTessPoint* start = looksThrough ? PortionEnd(target, AtStart) : target->GetPoint1();
  MekTessPoint* end = looksThrough ? PortionEnd(target, AtEnd) : target->GetPoint2();

  // An end that is not where the other use has it may be the point itself, copied earlier.
  const auto isCopyOfPoint = [&](const MekTessPoint* own) {
    MekTessPoint* counterpart = nullptr;
    MekTessContour* behind = nullptr;
    face.FindPtsOnEdge(own, this, counterpart, behind);
    if (!counterpart && !IsOwnPoint(own)) ThrowInternalError();
    return counterpart == point;
  };
  if (!AreAtSamePlace(start, portionStart) && isCopyOfPoint(start)) return 0;
  if (!AreAtSamePlace(end, portionEnd)) {
    if (AreAtSamePlace(end, point)) point->SetType(CopyTypeOf(point->GetBaseType()));
    if (AreAtSamePlace(end, point) || isCopyOfPoint(end)) return 0;
  }

  MekTessPoint* copy = CreateCopy(face, *point, Placement(*point, *start, *end, uv));
  MekTessBarre* bar = BarHolding(target, *copy);
  copy->SetBarre(bar);
  if (const SplitResult refusal =
          bar->GetContour()->BreakBarreByPoint(face, tolerances, copy, bar, mode, false, true)) {
    face.SuppElem(copy);
    return -refusal;
  }
  point->AddPtsFaceNext(made = copy);
  if (!SplitTriangulatesAgain()) TriangulateAgain(face, tolerances, *bar->GetBarrePrec());
  return 0;
}

int MekTessContour::FindBarreOnOrigEdge(int portion, MekTessBarre*& bar, MekTessPoint*& first,
                                        MekTessPoint*& last) const {
  first = last = nullptr;
  for (MekTessBarre* candidate : Bars()) {
    if (!EndsPortion(*candidate) || --portion != 0) continue;
    bar = candidate;
    while (bar->GetType() == BarreClosing && bar != _Entry && bar->GetBarrePrec()) bar = bar->GetBarrePrec();
    first = PortionEnd(bar, AtStart);
    last = PortionEnd(bar, AtEnd);
    return 0;
  }
  return 1;
}

int MekTessContour::FindBarreOnOrigEdge(MekTessBarre* bar, int& portion, MekTessPoint*& first,
                                        MekTessPoint*& last) const {
  if (!bar || bar->GetContour() != this || !IsEdgeOrSegment(_Type)) ThrowInternalError();
  portion = 1;
  for (const MekTessBarre* earlier : Bars()) {
    if (earlier == bar) {
      first = PortionEnd(bar, AtStart);
      last = PortionEnd(bar, AtEnd);
      return 0;
    }
    portion += EndsPortion(*earlier);
  }
  portion = -1;
  first = last = nullptr;
  return 1;
}
