/*
 * Makes an edge's points on one face's surface, keeps their count and passes the segments between
 * them to the surface's criterion. Both creation methods wrap their call to the surface in a
 * lambda and give it to CreateCheckedPoint, which decides whether the point is temporary and
 * whether its distance is checked. A refused point changes the mapping complexity, and that state
 * steers later calls.
 */
#include "tessellation/sampling/edge/MekTessPCurve.h"

#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/criteria/MekTessSurfaceCriterion.h"

namespace {

bool ChecksTemporaryPoints() { return InUnversionedRun(); }

}  // namespace

MekTessPCurve::MekTessPCurve(MekTessSurface* surface)
    : _Surface(surface), _MappingComplexity(HasExternalCurveDiscretizer() ? kUncheckedMapping : kPlainMapping) {}

// Calls create(temporary, check, tolerance) as the regime wants it, and keeps the books.
template <class Create>
MekTessPointOnSurface* MekTessPCurve::CreateCheckedPoint(double tolerance, Create create) {
  if (!_Surface) {
    MekRIXnull();
    return nullptr;
  }
  if (!ChecksTemporaryPoints()) {
    // Outside that regime the point is neither temporary nor checked, so the caller's tolerance
    // plays no part and the mapping complexity stays as it is.
    ++_CountPoints;
    return create(false, false, 0.0);
  }
  // A negative tolerance stands for the modeller's resolution, while exactly 0 switches the check
  // off. With a plain mapping, -1 is thus checked at the resolution, 0.01 at 0.01, and 0 not at
  // all.
  if (tolerance < 0) tolerance = MekTessInfo::GetMekTolerance().GetResolution();
  MekTessPointOnSurface* const point = create(true, _MappingComplexity == kPlainMapping && tolerance != 0, tolerance);
  // After a null the mapping is no longer plain, so the same call made again passes check as
  // false.
  if (point)
    ++_CountPoints;
  else
    _MappingComplexity = kUncheckedMapping;
  return point;
}

MekTessPointOnSurface* MekTessPCurve::CreatePointOnSurface(double parameter, MekMathPoint* spacePoint,
                                                           MekTessPointOnSurface* previous, MekTessPointOnSurface* next,
                                                           double tolerance) {
  return CreateCheckedPoint(tolerance, [&](bool temporary, bool check, double checkedTolerance) {
    MekSurParam uv;
    GetParamOnSurface(parameter, uv);
    return _Surface->CreatePoint(uv, previous, next, temporary, spacePoint, nullptr, check, checkedTolerance);
  });
}

MekTessPointOnSurface* MekTessPCurve::CreatePointOnSurface(MekTessPointOnEdgeCache* cached, int index,
                                                           MekMathPoint* spacePoint, MekTessPointOnSurface* previous,
                                                           MekTessPointOnSurface* next, double tolerance) {
  if (!cached) return nullptr;
  // The stored point and its p-curve index take the place of uv, so no parameter is converted or
  // evaluated.
  return CreateCheckedPoint(tolerance, [&](bool temporary, bool check, double checkedTolerance) {
    return _Surface->CreatePoint(cached, index, previous, next, temporary, spacePoint, nullptr, check,
                                 checkedTolerance);
  });
}

void MekTessPCurve::RemovePoint(MekTessPointOnSurface* point) {
  // Closes the chain over the gap; the point itself is not freed here.
  if (point) MekTessSamplePoint::Link(point->GetPrevious(), point->GetNext());
  --_CountPoints;
}

void MekTessPCurve::CheckPoints(MekTessPointOnSurface* start, MekTessPointOnSurface* end,
                                MekTessCheckResult& result) const {
  // Without a criterion the surface has no say, and result stays as the caller passed it.
  if (!_Criterion) return;
  if (!start || !end) return MekRIXnull();
  _Criterion->CheckPoints(*start, *end, result);
}
