/*
 * Turns polygons given point by point into the contours of a face. InitClass must succeed first,
 * as CreBDDomaine does nothing without _FaceOK. For each polygon, PolygonReader loads the data
 * into its buffers, makes the points and links the bars between them; CreBDDomaine decides whether
 * the result is the outer loop, an inner contour or an isolated point. The buffers are shared by
 * successive polygons, so the points of one must be made before the next is read.
 */
#include "tessellation/face/MekTessFaceSurfacePoly.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/FaceRules.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/crossing/MekTessPointIso.h"
#include "tessellation/planar/MekTessInFaceSurfacePoly.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

using namespace MekTessTypes;

namespace {

// Reads the polygons of an input, one at a time, and makes their points and bars.
class PolygonReader {
 public:
  PolygonReader(MekTessFace& face, const MekTessInFaceSurfacePoly& input, int capacity)
      : _Face(face),
        _Input(input),
        _Positions(new double[capacity][3]()),
        _Normals(new double[capacity][3]()),
        _Parameters(new double[capacity][2]()) {}

  // The sign of the count tells the kind: 5 is a closed polygon of five points, -5 an open line of
  // five.
  void Read(int number) {
    _Input.GetPolygon(number, _SignedCount, _Positions.get(), _Normals.get(), _Parameters.get());
  }
  int Count() const { return std::abs(_SignedCount); }
  bool IsOpen() const { return _SignedCount < 0; }

  MekTessPoint* MakePoint(int index) const {
    const double noLimit = MekGetDefaultTolerance().GetResolution() * MekMathInfinite;
    const double widths[2] = {noLimit, noLimit};
    return _Face.CreatePoint(PointVertex, _Parameters[index], 0, 0, _Positions[index], MekMathVector(_Normals[index]),
                             widths);
  }

  // A point that repeats the one before it is dropped. Answers the last bar, null when all the points are one.
  MekTessBarre* AddBars(MekTessContour& contour, MekTessPoint* first) const {
    MekTessBarre* last = nullptr;
    for (int index = 1; index < Count(); ++index) {
      MekTessPoint* point = MakePoint(index);
      // The bar starts at the end of the last bar kept, not at the point before it in the input.
      // With A, A, B the second A is deleted and one bar runs from the first A to B.
      MekTessBarre* bar = MakeBar(last ? last->GetPoint2() : first, point, contour);
      if (!bar) {
        _Face.SuppElem(point);
        continue;
      }
      last ? LinkBars(last, bar) : contour.SetBarre(bar);
      last = bar;
    }
    return last;
  }

  // For A, B, C, D a fourth bar is added from D to A. When the input repeats its first point, as
  // in A, B, C, D, A, that closing bar would have no length: the bar from D is moved onto the
  // first A instead and the second A is deleted, which also leaves four bars.
  void Close(MekTessContour& contour, MekTessBarre* last) const {
    MekTessBarre* entry = contour.GetBarre();
    if (MekTessBarre* closing = MakeBar(last->GetPoint2(), entry->GetPoint1(), contour)) {
      LinkBars(last, closing);
      last = closing;
    } else {
      _Face.SuppElem(last->GetPoint2());
      last->SetPoint2(entry->GetPoint1());
    }
    LinkBars(last, entry);
  }

 private:
  // Null when it would be degenerate.
  MekTessBarre* MakeBar(MekTessPoint* start, MekTessPoint* end, MekTessContour& contour) const {
    const int axis = FixedAxis(_Face.GetTessSurface()->GetDirection());
    const TypeBarre type = BoundaryBarType(*start, *end, axis, _Face.GetTolerances().GetMinDeltaUV());
    MekTessBarre* bar = _Face.CreateBarre(type, start, end, &contour);
    const double confusion = MekTessInfo::GetTolXyz();
    if (bar->TestDegen(confusion * confusion, false) == MekTessBarre::kNotDegenerate) return bar;
    // Only the bar goes; its points are left to the caller, which deletes the one it no longer
    // needs.
    _Face.Discard(bar);
    return nullptr;
  }

  MekTessFace& _Face;
  const MekTessInFaceSurfacePoly& _Input;
  std::unique_ptr<double[][3]> _Positions, _Normals;
  std::unique_ptr<double[][2]> _Parameters;
  int _SignedCount = 0;
};

}  // namespace

MekTessFaceSurfacePoly::MekTessFaceSurfacePoly(MekTessContainer* container, MekTessInFaceSurfacePoly* input,
                                               const MekTessToleranceSet& tolerances, MekTessOperator* tessOperator)
    : MekTessFace(container, input ? input->GetSurface() : nullptr, false, 1, tolerances, tessOperator), _Input(input) {
  if (!input || !container) MekRIXnull();
}

unsigned MekTessFaceSurfacePoly::GetTag() const {
  if (!_Input) MekRIXnull();
  return _Input ? _Input->GetTag() : 0;
}

void MekTessFaceSurfacePoly::InitClass() {
  _Surface = _Input ? _Input->GetSurface() : nullptr;
  if (!_Container || !_Surface) return GiveUpForMissingObject();
  // The limits are copied, so making them finite leaves those of the input and of the surface as
  // they are.
  MekSurLimits limits = _Input->GetSurLimits() ? *_Input->GetSurLimits() : _Surface->GetLimits();
  limits.SetExtent(MekSurLimits::Extent::Finite);
  _TessSurface = _Container->CreateTessSurface(*_Surface, &limits);
  _FaceOK = true;
}

// The first polygon of the input is the outer loop, the others are inner loops, or inner lines when open. An inner
// polygon that makes no bar is an isolated point when open and is dropped when closed; without an outer loop the face
// fails.
int MekTessFaceSurfacePoly::CreBDDomaine(double) {
  if (!_FaceOK) return kDomainBuilt;
  _CalContourEdge = false;
  _NbLBarDegen = 0;
  if (!_TessSurface || !_Input) {
    GiveUpForMissingObject();
    return kDomainBuilt;
  }

  int largest = 0;
  const int polygonCount = _Input->GetNbDomains(largest);
  // This sizes the buffers for the largest polygon. A negative answer counts as 0, as it would
  // otherwise become a huge unsigned number.
  _MaxLoopPoints = std::max(largest, 0);
  PolygonReader polygon(*this, *_Input, static_cast<int>(_MaxLoopPoints));
  MekTessAssCont* group = CreateAssCont(AssContDomain);
  MekTessContour* outer = CreateContour(ContourDomain, group);
  group->AddContour(AtHead, outer);

  for (int number = 1; number <= polygonCount; ++number) {
    polygon.Read(number);
    const bool isOuter = number == 1;
    if (polygon.Count() == 0 && isOuter) break;
    if (polygon.Count() == 0) continue;

    MekTessPoint* first = polygon.MakePoint(0);
    const TypeContour innerType = polygon.IsOpen() ? ContourInnerLine : ContourInnerLoop;
    MekTessContour* contour = isOuter ? outer : CreateContour(innerType, group);
    MekTessBarre* last = polygon.AddBars(*contour, first);
    // The outer polygon is closed even when it is given as open.
    if (last && (isOuter || !polygon.IsOpen())) polygon.Close(*contour, last);

    if (isOuter) {
      if (!last) break;
    } else if (last) {
      outer->AddContourInt(contour);
      if (polygon.IsOpen()) ++_NbEdgeOnFace;
    } else {
      SuppElem(contour);
      // An open polygon such as P, P keeps its first point, for which AddIsolatedPoint makes a new
      // contour in place of the one just deleted.
      polygon.IsOpen() ? AddIsolatedPoint(*outer, first) : SuppElem(first);
      if (polygon.IsOpen()) ++_NbVertexOnFace;
    }
  }
  _FaceOK = outer->GetBarre() != nullptr;
  return _FaceOK ? kDomainBuilt : kEmptyOuterLoop;
}
