// A cell of the chordal grid will become two triangles, along either diagonal. Its error is how far the surface at its
// centre lies from them. A cell that errs is shortened to where a straight line through two measured errors meets the
// sag; but where the error comes from its other direction, shortening would not help and it is left, or split.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "tessellation/sampling/curve/ChordalSteps.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/MekTessSurfaceEval.h"

namespace {

using CellCode = MekTessSurface::CellCode;

// A squared error up to this multiple of the squared sag passes.
constexpr double kErrorAllowance = 1.25;
constexpr double kDegenerate = -1;

//   3---2   v
//   | c |   ^
//   0---1   +-> u
class Cell {
 public:
  Cell(const MekTessSurfaceEval& surface, double uLow, double uHigh, double vLow, double vHigh, double sag)
      : _Surface(surface),
        _Low{uLow, vLow},
        _High{uHigh, vHigh},
        _Corners{PointAt(uLow, vLow), PointAt(uHigh, vLow), PointAt(uHigh, vHigh), PointAt(uLow, vHigh)},
        _Centre(PointAt(Middle(0), Middle(1))) {
    MekTessSurface::VerifErreurCorde2(_Centre, _Corners, sag * sag, _Error);
  }

  bool IsDegenerate() const { return _Error == kDegenerate; }
  double Middle(int axis) const { return (_Low[axis] + _High[axis]) / 2; }

  // All lengths and errors are squared.
  double Error() const { return _Error; }
  double LongerEdgeInU() const { return std::max(Edge(0, 1), Edge(3, 2)); }
  double LongerEdgeInV() const { return std::max(Edge(0, 3), Edge(1, 2)); }

  // The error of the one chord through the middle of the cell.
  double ChordErrorInU() const {
    return MekTessSquareDistToSegment(_Centre, PointAt(_Low[0], Middle(1)), PointAt(_High[0], Middle(1)));
  }
  double ChordErrorInV() const {
    return MekTessSquareDistToSegment(_Centre, PointAt(Middle(0), _Low[1]), PointAt(Middle(0), _High[1]));
  }

 private:
  MekMathPoint PointAt(double u, double v) const {
    MekMathPoint point;
    _Surface.EvalPoint(u, v, point);
    return point;
  }
  double Edge(int from, int to) const { return _Corners[from].SquareDistanceTo(_Corners[to]); }

  const MekTessSurfaceEval& _Surface;
  double _Low[2];
  double _High[2];
  std::array<MekMathPoint, 4> _Corners;
  MekMathPoint _Centre;
  double _Error = kDegenerate;
};

// The end that a cell should have, from the errors of the whole of start..end and of its first half.
std::optional<double> EndAtSag(double start, double end, const Cell& whole, const Cell& half, double sag) {
  const double middle = (start + end) / 2, excessAtMiddle = std::sqrt(half.Error()) - sag;
  const bool isInSecondHalf = half.Error() < sag * sag;
  const double x0 = isInSecondHalf ? middle : start, f0 = isInSecondHalf ? excessAtMiddle : -sag;
  const double x1 = isInSecondHalf ? end : middle,
               f1 = isInSecondHalf ? std::sqrt(whole.Error()) - sag : excessAtMiddle;
  if (f0 * f1 > 0) return std::nullopt;
  return x0 - f0 * (x1 - x0) / (f1 - f0);
}

CellCode MoveEnd(double& end, double newEnd) {
  const double oldEnd = std::exchange(end, newEnd);
  if (newEnd > oldEnd) return MekTessSurface::kCellNoRoot;
  return newEnd < oldEnd ? MekTessSurface::kCellShortened : MekTessSurface::kCellAccepted;
}

}  // namespace

int MekTessSurface::VerifErreurCorde2(const MekMathPoint& centre, std::span<const MekMathPoint, 4> corners,
                                      double squareSag, double& error) {
  const auto distanceTo = [&](int first, int second, int third) {
    double distance = 0;
    const bool spansPlane = MekTessSquareDistToPlane(centre, corners[first], corners[second], corners[third],
                                                     squareSag * squareSag, distance) == 0;
    return spansPlane ? distance : kDegenerate;
  };
  const auto nearer = [](double first, double second) {
    return first == kDegenerate || second == kDegenerate ? std::max(first, second) : std::min(first, second);
  };
  error = std::max(nearer(distanceTo(0, 1, 2), distanceTo(0, 2, 3)), nearer(distanceTo(0, 1, 3), distanceTo(1, 2, 3)));
  return error == kDegenerate ? -1 : error > squareSag;
}

CellCode MekTessSurface::ValideParamU(const MekTessSurfaceEval& surface, double vLow, double vHigh, double u,
                                      double sag, double& uEnd) {
  const double limit = sag * sag;
  const Cell cell(surface, u, uEnd, vLow, vHigh, sag);
  if (cell.LongerEdgeInU() < limit || cell.IsDegenerate()) return kCellAccepted;
  if (cell.Error() <= kErrorAllowance * limit || cell.ChordErrorInU() <= limit) return kCellAccepted;

  const Cell half(surface, u, cell.Middle(0), vLow, vHigh, sag);
  if (half.IsDegenerate()) return kCellAccepted;
  const std::optional<double> end = EndAtSag(u, uEnd, cell, half, sag);
  return end ? MoveEnd(uEnd, *end) : kCellNoRoot;
}

CellCode MekTessSurface::ValideParamV(const MekTessSurfaceEval& surface, double uLow, double uHigh, double v,
                                      double sag, double& vEnd) {
  const double limit = sag * sag;
  const Cell cell(surface, uLow, uHigh, v, vEnd, sag);
  if (cell.IsDegenerate() || cell.Error() <= kErrorAllowance * limit) return kCellAccepted;
  const bool errsInU = cell.ChordErrorInU() > limit, isWide = cell.LongerEdgeInU() > limit;
  if (errsInU && cell.ChordErrorInV() <= limit) return kCellSplitInThree;

  const Cell lowerHalf(surface, uLow, uHigh, v, cell.Middle(1), sag);
  if (lowerHalf.IsDegenerate()) return kCellAccepted;
  if (lowerHalf.Error() >= limit) {
    // Halving in v is not enough: see what halving in u gains, against that.
    const Cell leftHalf(surface, uLow, cell.Middle(0), v, vEnd, sag);
    if (leftHalf.IsDegenerate()) return kCellAccepted;
    const double ratio = leftHalf.Error() / lowerHalf.Error();
    if (isWide && (leftHalf.Error() < limit || ratio < 0.25)) return kCellSplitInTwo;
    if (isWide && ratio < 4) {
      vEnd = cell.Middle(1);
      return kCellSplitInTwo;
    }
  }

  const std::optional<double> end = EndAtSag(v, vEnd, cell, lowerHalf, sag);
  if (!end) return kCellNoRoot;
  if (cell.LongerEdgeInV() < limit) return kCellAccepted;
  const CellCode code = MoveEnd(vEnd, *end);
  return errsInU && isWide ? kCellSplitInTwo : code;
}

CellCode MekTessSurface::ValideParamU(const MekSurface& surface, double vLow, double vHigh, double u, double sag,
                                      double& uEnd) {
  return ValideParamU(MekTessSurfaceEval(&surface), vLow, vHigh, u, sag, uEnd);
}

CellCode MekTessSurface::ValideParamV(const MekSurface& surface, double uLow, double uHigh, double v, double sag,
                                      double& vEnd) {
  return ValideParamV(MekTessSurfaceEval(&surface), uLow, uHigh, v, sag, vEnd);
}
