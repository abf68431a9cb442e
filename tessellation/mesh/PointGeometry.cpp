// The geometric questions that cuts, flips and clean-up ask about mesh points: distances, sides, and whether a triangle
// is thin or faces away from the surface. None of them changes the mesh.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessPoint.h"

using namespace MekTessTypes;

namespace {

using Quality = MekTessPoint::TriangleQuality;

// In radians, 126 degrees. It limits the turn of a triangle against the surface, and also the turn
// between the two triangles of a quad.
constexpr double kFoldAngle = 0.7 * MekPI;
// 108 degrees, the stricter limit that FoldAngle picks for a triangle with one edge point and two
// inner points.
constexpr double kFoldAngleNextToEdge = 0.6 * MekPI;
// Scales doubled area over the sum of squared sides so that an equilateral triangle gets 1: with
// side 1 that is (sqrt3 / 2) * 2 * sqrt3 / 3 = 1.
constexpr double kShapeOfEquilateral = 2 * std::numbers::sqrt3;

// These predicates depend on the run and not on the points, so the same triangle can get a
// different verdict in another run.
bool MeasuresToSegment() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool TellsSideOfSegment() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool TellsCoincidentFromThin() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }
bool LimitsTurnOfNormal() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001); }
bool LooksPastThinTriangle() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }
bool RatesShapeAndCorners() { return InUnversionedRun(); }
bool RefusesEveryFoldedQuad() { return InUnversionedRun(); }
bool ComparesWidthsTolerantly() { return InUnversionedRun(); }

// A point has no direct link to its face here: the way leads over its bar, that bar's contour and
// the associated contour, and a gap in this chain gives null.
MekTessFace* FaceOrNull(const MekTessPoint& point) {
  const MekTessContour* const contour = point.GetBarre() ? point.GetBarre()->GetContour() : nullptr;
  return contour && contour->GetAssCont() ? contour->GetAssCont()->GetFace() : nullptr;
}

// -1 for a segment without length.
double SquareDistanceToSegment(const MekMathPoint& point, const MekMathPoint& start, const MekMathPoint& end) {
  const MekMathVector along = end - start, offset = point - start;
  // Must come before the division by the squared length below.
  if (along.SquareNorm() == 0) return -1;
  const double fraction = Dot(offset, along) / along.SquareNorm();
  // Beyond the ends, the run decides between the endless line and the nearer end. For a segment
  // from (0,0) to (2,0) and the point (3,1), `fraction` is 1.5: the line gives 1, the end gives 2.
  if ((fraction > 0 && fraction < 1) || !MeasuresToSegment()) return (offset - fraction * along).SquareNorm();
  return point.SquareDistanceTo(fraction <= 0 ? start : end);
}

// Left as seen with `up` pointing at the viewer. A point exactly on the line counts as left.
bool IsOnLeft(const MekMathPoint& point, const MekTessPoint& start, const MekTessPoint& end, const MekMathVector& up) {
  return Dot(Cross(end.Position() - start.Position(), point - start.Position()), up) >= 0;
}

MekMathVector UnitOrX(const MekMathVector& vector) { return vector.SquareNorm() > 0 ? vector.Normalized() : MekMathI; }

bool IsThin(Quality quality) { return IsOneOf(quality, MekTessPoint::kTriangleThin, MekTessPoint::kTriangleNeedle); }

// Rates one triangle and writes what it measures straight into the caller's struct. An early
// verdict leaves the later measures as they were, so the caller sets its markers first.
class TriangleRating {
 public:
  TriangleRating(const MekTessPoint& a, const MekTessPoint& b, const MekTessPoint& c, MekTessTriangleMeasures& measures)
      : _Corners{&a, &b, &c}, _Measures(measures) {}

  // `evaluate` takes the surface normal from the surface itself; otherwise it is blended from the
  // normals at the corners. The types of the corners are judged before any position is used.
  Quality Rate(bool evaluate) {
    if (CountCorners([](TypePoint type) { return type == PointRemoved; })) return MekTessPoint::kCornerRemoved;
    if (_RatesShape && CountCorners(IsCollapsedDuplicate)) return MekTessPoint::kCollapsedCorner;

    for (int axis = 0; axis < 3; ++axis) _Measures._Centre[axis] = (At(0)[axis] + At(1)[axis] + At(2)[axis]) / 3;
    const MekMathVector cross = Cross(At(1) - At(0), At(2) - At(0));
    // The norm of the cross product is twice the area, so its square is a length to the fourth
    // power, which is why the limit is the resolution to the fourth.
    if (IsNegligibleSquare(cross.SquareNorm())) return RateFlat();

    // The shape verdict is held back, because a fold found further down outranks a thin triangle.
    const Quality shape = _RatesShape ? RateShape(cross.Norm()) : MekTessPoint::kTriangleGood;
    _Measures._Normal = UnitOrX(cross);
    if (!FindSurfaceNormal(evaluate)) return MekTessPoint::kCornerRemoved;
    _Measures._Angle = _Measures._Normal.GetAngleTo(_Measures._SurfaceNormal);
    // With blended normals, 90 degrees is already a fold, whatever the run. A turn of 100 degrees
    // is therefore refused here but passes the 126 degree limit when the surface was evaluated.
    if (!evaluate && Dot(_Measures._Normal, _Measures._SurfaceNormal) <= 0) return MekTessPoint::kTriangleFolded;
    return _Measures._Angle > FoldAngle() && LimitsTurnOfNormal() ? MekTessPoint::kTriangleFolded : shape;
  }

 private:
  MekMathPoint At(int corner) const { return _Corners[corner]->Position(); }
  TypePoint TypeAt(int corner) const { return _Corners[corner]->GetType(); }

  template <class Predicate>
  int CountCorners(Predicate holds) const {
    return holds(TypeAt(0)) + holds(TypeAt(1)) + holds(TypeAt(2));
  }

  bool IsNegligibleSquare(double value) const { return TolerantZero(value, MekSquare(MekSquare(_Resolution))); }

  // Compares axis by axis, so the points may differ by the resolution in every coordinate at once.
  bool Coincide(int first, int second) const {
    const MekMathVector gap = At(second) - At(first);
    return TolerantZero(gap[0], _Resolution) && TolerantZero(gap[1], _Resolution) && TolerantZero(gap[2], _Resolution);
  }

  // Without area, either two corners share a place or all three lie on one line. The first
  // coinciding pair decides; without one, the triangle is thin.
  Quality RateFlat() const {
    const auto isOnGap = [&](int corner) { return IsOneOf(TypeAt(corner), PointGap, PointOnDegenerateBar); };
    if (Coincide(0, 1)) return RateCoincident(0, 1, isOnGap(0) || TypeAt(1) == PointGap);
    if (Coincide(1, 2)) return RateCoincident(1, 2, isOnGap(1) || isOnGap(2));
    if (Coincide(0, 2)) return RateCoincident(0, 2, isOnGap(0) || isOnGap(2));
    return MekTessPoint::kTriangleThin;
  }

  Quality RateCoincident(int first, int second, bool acrossGap) const {
    if (acrossGap) return MekTessPoint::kCollapsedCorner;
    // One point used twice coincides in every run. Two separate points at one place are called
    // thin only if shape is rated, the turn is limited and the run does not tell the two cases
    // apart.
    if (TellsCoincidentFromThin() || _Corners[first] == _Corners[second]) return MekTessPoint::kPointsCoincide;
    return _RatesShape && LimitsTurnOfNormal() ? MekTessPoint::kTriangleThin : MekTessPoint::kPointsCoincide;
  }

  Quality RateShape(double doubleArea) {
    // Entry i is the squared length of the side facing corner i.
    const double opposite[3] = {At(1).SquareDistanceTo(At(2)), At(0).SquareDistanceTo(At(2)),
                                At(0).SquareDistanceTo(At(1))};
    const double shortest = std::min({opposite[0], opposite[1], opposite[2]});
    if (IsNegligibleSquare(shortest)) {
      // -1 says that a side was too short to measure a height, unlike the -3 that Get3PointNormal
      // sets beforehand. Shape and area keep their -1, and the fold test still follows.
      _Measures._SquareHeight = -1;
      return MekTessPoint::kTriangleGood;
    }
    // The height is taken on the longest side, which makes it the smallest of the three. With
    // sides 3, 4 and 5, the area is 6, the shape about 0.83 and the squared height 5.76.
    const auto apex = static_cast<int>(std::max_element(opposite, opposite + 3) - opposite);
    _Measures._Area = doubleArea / 2;
    _Measures._Shape = doubleArea * kShapeOfEquilateral / (opposite[2] + opposite[1] + opposite[0]);
    _Measures._SquareHeight = SquareDistanceToSegment(At(apex), At((apex + 1) % 3), At((apex + 2) % 3));

    if (_Measures._SquareHeight >= MekTessInfo::Get_HautMin1() && _Measures._Shape >= MekTessInfo::Get_ShapeFactor1() &&
        _Measures._Area >= MekTessInfo::Get_SurfTri1())
      return MekTessPoint::kTriangleGood;
    // The side is squared, so the factor 100 means a side of at most ten times the tolerance.
    const bool hasTinySide = shortest <= 100 * MekSquare(MekTessInfo::GetTolXyz());
    return hasTinySide ? MekTessPoint::kTriangleNeedle : MekTessPoint::kTriangleThin;
  }

  // Fails only if the surface is to be evaluated and the first corner leads to no face. A face
  // without a surface falls back to the blended normal.
  bool FindSurfaceNormal(bool evaluate) {
    const auto mean = [&](int axis) {
      return (_Corners[0]->GetUv()[axis] + _Corners[1]->GetUv()[axis] + _Corners[2]->GetUv()[axis]) / 3;
    };
    const MekMathPoint2D middle(mean(0), mean(1));
    const MekTessFace* const face = evaluate ? FaceOrNull(*_Corners[0]) : nullptr;
    if (evaluate && !face) return false;
    const MekSurface* const surface = face ? face->GetSurface() : nullptr;
    _Measures._SurfaceNormal =
        surface ? surface->EvalNormal(surface->CreateParam(middle[0], middle[1])) : InterpolateNormal(middle);
    return true;
  }

  // Weights each corner by the inverse square of its distance in uv: at twice the distance a
  // normal counts a quarter. A corner exactly at `uv` answers alone, which also avoids dividing by
  // zero.
  MekMathVector InterpolateNormal(const MekMathPoint2D& uv) const {
    MekMathVector sum;
    for (const MekTessPoint* corner : _Corners) {
      const double squareDistance = corner->PositionUv().SquareDistanceTo(uv);
      if (squareDistance == 0) return corner->GetNor();
      sum += corner->GetNor() / squareDistance;
    }
    return UnitOrX(sum);
  }

  double FoldAngle() const {
    const bool isNextToEdge = _RatesShape && HasDoctor(kDoctorRegularize) &&
                              CountCorners([](TypePoint type) { return type == PointEdge; }) == 1 &&
                              CountCorners([](TypePoint type) { return type == PointInner; }) == 2;
    return isNextToEdge ? kFoldAngleNextToEdge : kFoldAngle;
  }

  const MekTessPoint* _Corners[3];
  MekTessTriangleMeasures& _Measures;
  const bool _RatesShape = RatesShapeAndCorners();
  const double _Resolution = MekTessInfo::GetMekTolerance().GetResolution();
};

bool IsConfusedCopy(const MekTessPoint* point) {
  return IsOneOf(point->GetType(), PointVertexCopyConfused, PointEdgeCopyConfused);
}

// Stores the angle between the two normals even when the answer is no. Unless the run refuses
// every such quad, one triangle must also turn away from the surface, so a sharp crease that the
// surface itself has is accepted.
bool FoldsAlongDiagonal(MekTessQuadMeasures& quad) {
  const auto& [first, second] = quad._Triangle;
  quad._Angle = first._Normal.GetAngleTo(second._Normal);
  return quad._Angle > kFoldAngle &&
         (RefusesEveryFoldedQuad() || first._Angle > kFoldAngle || second._Angle > kFoldAngle);
}

}  // namespace

// Both limits are squared lengths, and one that is zero or negative is switched off. With `upper`
// 4, points 3 apart give 9 and are too long, while exactly 4 passes. `squareDistance` stays -1 if
// nothing was measured.
MekTessPoint::LengthCheck MekTessPoint::VerifLong(const MekTessPoint* other, double upper, double lower,
                                                  double& squareDistance) const {
  squareDistance = -1;
  if (!other) return ReportNull(kLengthOk);
  if (upper <= 0 && lower <= 0) return kLengthOk;
  squareDistance = SquareDistPtXyz(other);
  if (upper > 0 && squareDistance > upper) return kTooLong;
  return lower > 0 && squareDistance < lower ? kTooShort : kLengthOk;
}

MekTessPoint::WidthCheck MekTessPoint::VerifWidth(const MekTessPoint* other) const {
  if (!other) return ReportNull(kWithinWidths);
  const bool tolerant = ComparesWidthsTolerantly();
  // Has to precede the width checks, since a gap vertex passes even when no width is set.
  if (tolerant && IsOneOf(PointVertexAtGap, _Type, other->_Type)) return kWithinWidths;
  if (_WidthUv[0] == kWidthNotSet) return kThisHasNoWidth;
  if (other->_WidthUv[0] == kWidthNotSet) return kOtherHasNoWidth;

  const auto isTooFar = [&](int axis) {
    const double distance = std::abs(_Uv[axis] - other->_Uv[axis]);
    // The smaller width governs: with 0.2 and 0.5, a distance of 0.3 is too far. A distance equal
    // to the width is too far only in a run that compares exactly.
    const double width = std::min(_WidthUv[axis], other->_WidthUv[axis]);
    if (distance < width || !tolerant) return distance >= width;
    return MekTessInfo::TessCompareDist_d(distance, width, GetFace()->GetTolerances().GetMinDeltaUV()) > 0;
  };
  return isTooFar(0) ? kTooFarInU : isTooFar(1) ? kTooFarInV : kWithinWidths;
}

void MekTessPoint::DistPtLineXyz(const MekTessPoint* start, const MekTessPoint* end, double& squareDistance,
                                 bool& onLeft) const {
  // Set before any return: -1 stands for no distance, and `onLeft` remains true for a segment
  // without length or a run that does not tell sides.
  squareDistance = -1;
  onLeft = true;
  if (!start || !end) return MekRIXnull();
  squareDistance = SquareDistanceToSegment(Position(), start->Position(), end->Position());
  if (squareDistance >= 0 && TellsSideOfSegment()) onLeft = IsOnLeft(Position(), *start, *end, _Normal);
}

// Gives a point found on the right a second chance. It tests a place on the surface close to the
// base end instead of the point itself, as a curved iso line may leave the base on the other side
// of the chord.
void MekTessPoint::DistPtLineXyzIso(const MekTessPoint* start, const MekTessPoint* end, double& squareDistance,
                                    bool& onLeft, int base, int fixedAxis, bool force) const {
  DistPtLineXyz(start, end, squareDistance, onLeft);
  if (onLeft) return;

  const MekTessFace* const face = FaceOrNull(base == AtStart ? *end : *start);
  const MekSurface* const surface = face ? face->GetSurface() : nullptr;
  if (!surface) return;
  const int axis = 1 - fixedAxis;
  const double origin = (base == AtStart ? start : end)->_Uv[axis];
  const double step = (_Uv[axis] - origin) / 40;
  // The step is a fortieth of the way, so this asks for a total of more than 1000 times the
  // resolution. Shorter ways are probed only on request or on a sweep surface.
  const bool isLong = std::abs(step) > 25 * MekTessInfo::GetMekTolerance().GetResolution();
  if (!isLong && !force && !surface->IsATypeOf(MekSweepSurfaceType)) return;

  MekMathPoint2D probe = PositionUv();
  // Only the running coordinate moves: from 2 at the base to 6 at the point, the probe sits at
  // 2.1.
  probe[axis] = origin + step;
  onLeft = IsOnLeft(surface->EvalPoint(surface->CreateParam(probe[0], probe[1])), *start, *end, _Normal);
}

MekTessPoint::CornerCheck MekTessPoint::Get3PointCos(const MekTessPoint* second, const MekTessPoint* third,
                                                     double& cosFirst, double& cosSecond, double& cosThird) const {
  // -2 lies outside the range of a cosine and marks the corners as not computed.
  cosFirst = cosSecond = cosThird = -2;
  if (!second || !third) return ReportNull(kCornersOk);
  const double l01 = SquareDistPtXyz(second), l02 = SquareDistPtXyz(third), l12 = second->SquareDistPtXyz(third);
  // Sides without length must be caught first, as the cosines divide by them.
  if (l01 == 0) return kFirstOnSecond;
  if (l12 == 0) return kSecondOnThird;
  if (l02 == 0) return kFirstOnThird;

  // The law of cosines on squared lengths. With l01 = 9, l02 = 16 and l12 = 25, the cosines are 0,
  // 0.6 and 0.8.
  const auto cosine = [](double side, double otherSide, double opposite) {
    return (side + otherSide - opposite) / (2 * std::sqrt(side) * std::sqrt(otherSide));
  };
  cosFirst = cosine(l02, l01, l12);
  cosSecond = cosine(l01, l12, l02);
  cosThird = cosine(l12, l02, l01);
  // Slightly above -1, so a corner of nearly 180 degrees counts as flat. All three cosines are
  // already set when this is reported.
  const double flat = MekTessInfo::GetMekTolerance().GetDirectionEpsilon() - 1;
  if (cosFirst <= flat) return kFlatAtFirst;
  if (cosSecond <= flat) return kFlatAtSecond;
  return cosThird <= flat ? kFlatAtThird : kCornersOk;
}

Quality MekTessPoint::Get3PointNormal(const MekTessPoint* second, const MekTessPoint* third,
                                      MekTessTriangleMeasures& measures, bool evaluate) const {
  if (!second || !third) return ReportNull(kTriangleGood);
  // Negative markers let the caller see which measures a verdict came too early for. The centre
  // and the normals are not reset.
  measures._Angle = measures._Shape = measures._Area = -1;
  measures._SquareHeight = -3;
  return TriangleRating(*this, *second, *third, measures).Rate(evaluate);
}

// The quad is split along the diagonal from `second` to `fourth`. The near triangle holds this
// point, the far one holds `third`.
Quality MekTessPoint::VerifNormTri(const MekTessPoint* second, const MekTessPoint* third, const MekTessPoint* fourth,
                                   bool strict, MekTessQuadMeasures& measures) const {
  if (!second || !third || !fourth) return ReportNull(kTriangleGood);
  measures = {};
  const bool ratesShape = RatesShapeAndCorners();
  const auto isCollapsed = [&](const MekTessPoint* point) { return ratesShape && IsCollapsedDuplicate(point->_Type); };
  if (isCollapsed(second) || isCollapsed(third) || isCollapsed(fourth)) return kCollapsedCorner;
  if (third == this) return LimitsTurnOfNormal() ? kPointsCoincide : kQuadFolded;

  Quality near = isCollapsed(this) ? kTriangleGood : Get3PointNormal(second, fourth, measures._Triangle[0], true);
  // The raw verdict is kept in `_Code`, even where the lines below pardon it for the overall
  // result.
  measures._Code[0] = near;
  if (IsThin(near) && (IsConfusedCopy(this) || IsConfusedCopy(second) || IsConfusedCopy(fourth))) near = kTriangleGood;
  // A thin near triangle may not end the check in such runs, because a fold in the far one is the
  // graver finding.
  if (near != kTriangleGood && !(IsThin(near) && LooksPastThinTriangle())) return near;

  Quality far = second->Get3PointNormal(third, fourth, measures._Triangle[1], true);
  measures._Code[1] = far;
  // Two good triangles can still fold against each other. If shape is rated and `strict` is off,
  // whatever is wrong with the far triangle alone is pardoned.
  if (far == kTriangleGood && FoldsAlongDiagonal(measures))
    far = kQuadFolded;
  else if (ratesShape && !strict)
    far = kTriangleGood;

  if (far == kTriangleFolded && LooksPastThinTriangle()) return far;
  return near != kTriangleGood ? near : far;
}

// The new place must stay on the same side as the present one of every line that faces this point
// in its surrounding triangles; otherwise a triangle would turn over or go flat.
bool MekTessPoint::IsOkToModifyXYZ(const double xyz[3]) const {
  std::vector<MekTessBarre*> bars;
  GetListeBarre(bars);
  const auto farEnd = [&](const MekTessBarre* bar) { return bar->PointOpposite(bar->EndAt(this)); };
  // Starting from the last bar closes the ring: the first triangle lies between the last bar and
  // the first.
  const MekTessBarre* before = bars.back();
  for (const MekTessBarre* bar : bars) {
    const MekTessPoint* const start = farEnd(before);
    const MekTessPoint* const end = farEnd(bar);
    const bool isOutsideFace = before->GetType() == BarreEdge && bar->GetType() == BarreEdge;
    // Advances before the skip below, so that the next pair is still made of neighbouring bars.
    before = bar;
    if (isOutsideFace || !start || !end || start == end) continue;

    const MekMathVector along = (end->Position() - start->Position()).Normalized();
    const auto offsetFromLine = [&](const MekMathPoint& point) {
      const MekMathVector offset = point - start->Position();
      return offset - Dot(offset, along) * along;
    };
    // How far the new place lies from the line, along the present direction away from it. With the
    // line on the x axis and the point at (0,2), moving to (5,0.5) gives 0.5, and to (5,-1) gives
    // -1.
    const double clearance = Dot(offsetFromLine(MekMathPoint(xyz)), offsetFromLine(Position()).Normalized());
    // Written as a negation so that a clearance that is not a number also refuses the move.
    if (!(clearance > MekGetDefaultTolerance().GetRelativeEpsilon())) return false;
  }
  return true;
}
