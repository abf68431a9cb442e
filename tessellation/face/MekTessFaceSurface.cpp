/*
 * Builds the boundary of a face that has no edges: one contour of four iso lines round the limits
 * of the surface. InitClass comes first, since it makes the sampled surface and sets _FaceOK,
 * without which CreBDDomaine does nothing. CreBDDomaine then has RectangleBuilder walk the four
 * sides in order, each starting at the point where the one before it ended. The bars form a closed
 * cycle, and the contour holds its first bar.
 */
#include "tessellation/face/MekTessFaceSurface.h"

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// Goes round the rectangle counter-clockwise, one side at a time.
class RectangleBuilder {
 public:
  RectangleBuilder(MekTessFace& face, MekTessContour& contour)
      : _Face(face), _Surface(*face.GetTessSurface()), _Contour(contour) {}

  // The side runs along an iso line from `from` to `to`; the last one ends at the start of the first.
  void AddSide(MekIsoParameter direction, double parameter, double from, double to) {
    // The line is built from the lower limit to the upper one, so the third and fourth sides are
    // walked from the back. The third has uMax as `from` and uMin as `to`: the line runs from uMin
    // to uMax, and the walk follows GetPrevious.
    const bool backward = _Sides >= 2, last = ++_Sides == 4;
    MekTessIsoLine line(direction, parameter, nullptr, nullptr, backward ? to : from, backward ? from : to, _Surface,
                        _Surface.GetCriterion());
    const bool alongV = direction == MekIsoParamU;
    line.Discretize(false, _Surface.GetNbPtsGarde(), 2,
                    alongV ? _Surface.GetArraySpecificPtsV() : _Surface.GetArraySpecificPtsU());

    const auto after = [&](const MekTessPointOnSurface* sample) {
      return backward ? sample->GetPrevious() : sample->GetNext();
    };
    const MekTessPointOnSurface* sample = backward ? line.GetLastPoint() : line.GetFirstPoint();
    if (!sample) return MekRIXnull();
    if (!_Start) _Start = _Face.CreatePoint(sample, 0, 0, PointVertex);
    // The first sample is skipped: it is _Start on side one, and on the others the corner where
    // the side before ended.
    while ((sample = after(sample))) {
      const bool corner = !after(sample);
      // The last sample of the fourth side falls on the first corner, so its bar ends at _Start
      // and no second point is made there.
      AddBar(corner && last ? _Start : _Face.CreatePoint(sample, 0, 0, corner ? PointVertex : PointEdge),
             alongV ? BarreBoundaryU : BarreBoundaryV);
    }
    if (last) LinkBars(_LastBar, _Contour.GetBarre());
  }

 private:
  void AddBar(MekTessPoint* end, TypeBarre type) {
    MekTessBarre* bar = _Face.CreateBarre(type, _LastBar ? _LastBar->GetPoint2() : _Start, end, &_Contour);
    const double confusion = MekTessInfo::GetTolXyz();
    // A side can have no length in space, as at the pole of a sphere. Its bars stay in the cycle,
    // which still needs both corners in (u, v), but become closing bars and are counted.
    if (bar->TestDegen(confusion * confusion, false) != MekTessBarre::kNotDegenerate) {
      bar->SetType(BarreClosing);
      end->SetType(PointOnDegenerateBar);
      _Face.AddLBarDegen();
    }
    _LastBar ? LinkBars(_LastBar, bar) : _Contour.SetBarre(bar);
    _LastBar = bar;
  }

  MekTessFace& _Face;
  MekTessSurface& _Surface;
  MekTessContour& _Contour;
  MekTessPoint* _Start = nullptr;
  MekTessBarre* _LastBar = nullptr;
  int _Sides = 0;
};

}  // namespace

MekTessFaceSurface::MekTessFaceSurface(MekTessContainer* container, MekSurface* surface, const MekSurLimits& limits,
                                       const MekTessToleranceSet& tolerances, MekTessOperator* tessOperator)
    : MekTessFace(container, surface, false, 1, tolerances, tessOperator), _Limits(limits) {}

void MekTessFaceSurface::InitClass() {
  _Surface = MekCast<MekSurface>(_Geometry);
  if (!_Container || !_Surface) return GiveUpForMissingObject();
  _TessSurface = _Container->CreateTessSurface(*_Surface, &_Limits);
  _FaceOK = true;
}

int MekTessFaceSurface::CreBDDomaine(double) {
  if (!_FaceOK) return kDomainBuilt;
  // No edge stands behind a side, so there are no edge contours to build.
  _CalContourEdge = false;
  if (!_Surface || !_TessSurface || !_Container->GetSurfaceSampler()) {
    GiveUpForMissingObject();
    return kDomainBuilt;
  }
  const MekGeometryLock lock(_ExactSurfacePoints ? _Surface : nullptr);
  MekTessAssCont* group = CreateAssCont(AssContDomain);
  MekTessContour* outer = CreateContour(ContourDomain, group);
  group->AddContour(AtHead, outer);

  double uMin, vMin, uMax, vMax;
  _Limits.GetExtremities(uMin, vMin, uMax, vMax);
  RectangleBuilder rectangle(*this, *outer);
  rectangle.AddSide(MekIsoParamV, vMin, uMin, uMax);
  rectangle.AddSide(MekIsoParamU, uMax, vMin, vMax);
  rectangle.AddSide(MekIsoParamV, vMax, uMax, uMin);
  rectangle.AddSide(MekIsoParamU, uMin, vMax, vMin);
  return kDomainBuilt;
}
