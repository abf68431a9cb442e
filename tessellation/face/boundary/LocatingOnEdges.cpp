// Gives a point of a boundary bar its place on the edge's curve. The nearest points on either side whose curve
// parameters are known bound a portion; the point's fraction of the way between them, taken in (u, v) or else in space,
// gives its parameter. A point that must stay on an iso line is then moved along the curve by bisection.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/boundary/EdgeUseGeometry.h"

using namespace MekTessTypes;

namespace {

// The doctor bit asks for the unversioned code paths although the run's level would hold them back.
bool IsUnversionedByDoctorOnly() { return HasDoctor(kDoctorUnversioned) && !PassesEveryGeneration(); }

struct EdgePoint {
  double _W = 0;
  MekMathPoint2D _Uv;
  MekMathPoint _Position;
};

// The fraction of the way from start to end at which the value lies, if they are far enough apart to tell.
std::optional<double> FractionBetween(double start, double end, double value, double threshold) {
  if (std::abs(start - end) < threshold) return std::nullopt;
  return (start - value) / (start - end);
}

bool IsInside(std::optional<double> fraction) { return fraction && *fraction >= 0 && *fraction <= 1; }

// Tries the coordinates from the one in which the two ends differ most.
template <int kDimension, class Point>
std::optional<double> FractionAlong(const Point& start, const Point& end, const Point& point, double threshold) {
  const auto extent = [&](int axis) { return std::abs(start[axis] - end[axis]); };
  std::array<bool, kDimension> tried{};
  for (int attempt = 0; attempt < kDimension; ++attempt) {
    int widest = -1;
    for (int axis = 0; axis < kDimension; ++axis)
      if (!tried[axis] && (widest < 0 || extent(axis) > extent(widest))) widest = axis;
    tried[widest] = true;
    const std::optional<double> fraction = FractionBetween(start[widest], end[widest], point[widest], threshold);
    if (IsInside(fraction)) return fraction;
  }
  return std::nullopt;
}

class EdgePortion {
 public:
  EdgePortion(const MekTessFace& face, const MekTessEdge& edge, const MekTessEdgeUse& use, const MekTessBarre& bar)
      : _Surface(*face.GetSurface()),
        _Edge(edge),
        _PCurve(*use.pcurve),
        _MinDeltaUV(face.GetTolerances().GetMinDeltaUV()),
        _MapsAsComplex(HasComplexMapping(edge) || !IsUnversionedByDoctorOnly() || HasDoctor(kDoctorQualityMesh)),
        _StaysOnSurface(face.HasExactSurfacePoints() || IsUnversionedByDoctorOnly()) {
    const MekTessContour* contour = bar.GetContour();
    const MekTessBarre* first = &bar;
    while (!first->GetPoint1()->GetlWOk() && first != contour->GetBarre()) first = first->GetBarrePrec();
    const MekTessBarre* last = &bar;
    for (const MekTessBarre* next; !last->GetPoint2()->GetlWOk(); last = next) {
      next = last->GetBarreSuiv();
      if (!next || next == contour->GetBarre() || next->GetContour() != contour) break;
    }

    // An edge contour runs against its loop, so along the edge when the loop does not.
    const bool runsAlongEdge = use.sense == 0;
    _Start = EndAt(*first->GetPoint1(), runsAlongEdge ? *edge.GetFirstPoint() : *edge.GetLastPoint());
    _End = EndAt(*last->GetPoint2(), runsAlongEdge ? *edge.GetLastPoint() : *edge.GetFirstPoint());
  }

  // Without an answer the point could not be located.
  std::optional<double> Locate(const EdgePoint& point, int axis) const {
    if (!InUnversionedRun()) {
      std::optional<double> fraction = FractionInUv(point, axis);
      if (!fraction) fraction = FractionInUv(point, 1 - axis);
      return IsInside(fraction) ? fraction : std::nullopt;
    }
    if (const auto fraction = FractionAlong<2>(_Start._Uv, _End._Uv, point._Uv, _MinDeltaUV)) return fraction;
    if (const auto fraction =
            FractionAlong<3>(_Start._Position, _End._Position, point._Position, MekTessInfo::GetTolXyz()))
      return fraction;
    return NearestTenth(point._Position);
  }

  double ParameterAt(double fraction) const { return (1 - fraction) * _Start._W + fraction * _End._W; }
  MekMathPoint2D UvAt(double w) const { return UvOnEdge(_Edge, _PCurve, w, _MapsAsComplex); }

  MekMathPoint PositionOf(const EdgePoint& point) const {
    const MekEdgeCurve& curve = *_Edge.GetEdgeCurve();
    return _StaysOnSurface ? OnSurface(point._Uv) : curve.EvalPoint(curve.CreateParam(point._W));
  }

  // Moves the point along the portion to where its coordinate is the target. False when the portion has no such place.
  bool MoveOntoIsoLine(EdgePoint& point, int axis, double target, bool fine) const {
    constexpr int kMaxHalvings = 50;
    const double atStart = UvAt(_Start._W)[axis], atEnd = UvAt(_End._W)[axis];
    if (target < std::min(atStart, atEnd) || target > std::max(atStart, atEnd)) return false;

    const double tolerance = fine ? 0.01 * _MinDeltaUV : _MinDeltaUV;
    double below = atStart < atEnd ? _Start._W : _End._W, above = atStart < atEnd ? _End._W : _Start._W;
    for (int halving = 0; halving < kMaxHalvings && std::abs(point._Uv[axis] - target) > tolerance; ++halving) {
      point._W = (below + above) / 2;
      point._Uv = UvAt(point._W);
      (point._Uv[axis] < target ? below : above) = point._W;
    }
    return true;
  }

  std::optional<MekTessFace::EdgePointResult> EndNear(const MekMathPoint& position) const {
    const double squareTolerance = MekSquare(MekTessInfo::GetTolXyz());
    if (position.SquareDistanceTo(_Start._Position) < squareTolerance) return MekTessFace::kAtPortionStart;
    if (position.SquareDistanceTo(_End._Position) < squareTolerance) return MekTessFace::kAtPortionEnd;
    return std::nullopt;
  }

 private:
  EdgePoint EndAt(const MekTessPoint& point, const MekTessPointOnCurve& endOfEdge) const {
    EdgePoint end{point.GetW(), point.PositionUv(), point.Position()};
    if (point.GetlWOk()) return end;
    end._W = endOfEdge.GetParameter();
    if (InUnversionedRun()) {
      end._Uv = UvAt(end._W);
      end._Position = PositionOf(end);
    }
    return end;
  }

  MekMathPoint OnSurface(const MekMathPoint2D& uv) const {
    return _Surface.EvalPoint(_Surface.CreateParam(uv[0], uv[1]));
  }

  std::optional<double> FractionInUv(const EdgePoint& point, int axis) const {
    return FractionBetween(_Start._Uv[axis], _End._Uv[axis], point._Uv[axis], _MinDeltaUV);
  }

  double NearestTenth(const MekMathPoint& position) const {
    double nearest = 0, smallest = 0;
    for (int tenth = 1; tenth <= 9; ++tenth) {
      const double squareDistance = OnSurface(UvAt(ParameterAt(tenth / 10.0))).SquareDistanceTo(position);
      if (tenth > 1 && squareDistance >= smallest) continue;
      smallest = squareDistance;
      nearest = tenth / 10.0;
    }
    return nearest;
  }

  const MekSurface& _Surface;
  const MekTessEdge& _Edge;
  const MekPCurve& _PCurve;
  double _MinDeltaUV;
  bool _MapsAsComplex;
  bool _StaysOnSurface;
  EdgePoint _Start;
  EdgePoint _End;
};

bool IsInChainOfItsContour(const MekTessBarre& bar) {
  for (const MekTessBarre* member : bar.GetContour()->Bars())
    if (member == &bar) return true;
  return false;
}

}  // namespace

int MekTessFace::CalPtsOnEdge(MekTessBarre* bar, int mode, double position[3], double uv[2], bool& onEdge, double& w,
                              bool fine) {
  onEdge = false;
  w = 0;
  if (!bar || !bar->GetContour()) return ReportNull(kInsidePortion);
  int use;
  const MekTessEdge* edge = FindEdgeOfContour(*bar->GetContour(), use);
  if (!edge) return kInsidePortion;
  if (!IsInChainOfItsContour(*bar)) return kBarNotInContour;
  if (!_Surface || !edge->GetEdgeCurve() || !edge->GetUse(use).pcurve || !edge->GetFirstPoint())
    return ReportNull(kInsidePortion);

  const EdgePortion portion(*this, *edge, edge->GetUse(use), *bar);
  const int axis = mode == kOnIsoU ? 0 : 1;
  EdgePoint point{0, MekMathPoint2D(uv), position ? MekMathPoint(position) : MekMathO};
  const std::optional<double> fraction = portion.Locate(point, axis);
  onEdge = fraction.has_value();
  w = point._W = portion.ParameterAt(fraction.value_or(0.5));
  if (mode == kParameterOnly) return kInsidePortion;

  const bool onIsoLine = mode == kOnIsoU || mode == kOnIsoV;
  point._Uv = portion.UvAt(w);
  const bool missed = onIsoLine && !portion.MoveOntoIsoLine(point, axis, uv[axis], fine);
  point._Position = portion.PositionOf(point);

  w = point._W;
  if (!onIsoLine) uv[axis] = point._Uv[axis];
  uv[1 - axis] = point._Uv[1 - axis];
  if (position) point._Position.GetCoord(position);
  return portion.EndNear(point._Position).value_or(missed ? kIsoMissesPortion : kInsidePortion);
}
