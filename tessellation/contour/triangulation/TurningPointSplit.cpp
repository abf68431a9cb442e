// Cuts a contour at a point where it turns back. The cut is a bridge to a point that can be seen from there: first on
// the side to which the corner points, then on the other side, from the corner before, and along the other axis. When
// none can be seen, the boundary gets a point level with the turning point, for the next try to find.

#include <algorithm>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekInstrumentation.h"
#include "tessellation/contour/bridges/MekTessBridge.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/crossing/MekTessPointIso.h"

using namespace MekTessTypes;

namespace {

constexpr unsigned kRetraceCheckPoint = 0x4040020;
// On a cylinder, so many searches in vain earn one more with a finer tolerance.
constexpr int kSearchesBeforePrecise = 3;
constexpr double kPreciseDivisor = 100;

bool MeasuresFailedSearches() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }

// The outcome of the searches along one axis.
struct Attempt {
  bool FoundNothing() const { return _Result == 0 && !_Bridge._Bar && !_Bridge._Target; }
  // There is no bridge, but the level of the turning point meets _Target.
  bool FacesABar() const { return _Result > 0 && _Bridge._SquareDistance >= 0 && _Bridge._Target; }

  MekTessBridgeSearch _Search;
  MekTessBridge _Bridge;
  int _Result = 0;
};

class TurningPointSplit {
 public:
  TurningPointSplit(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessContourPtIterator& iterator,
                    MekTessContour& contour)
      : _Face(face), _Tolerances(tolerances), _Iterator(iterator), _Contour(contour) {}

  Attempt FindBridge(const MekTessBridgeSearch& search);
  bool RetracesEntry(const Attempt& attempt) const;
  bool SplitFacingBar(const Attempt& attempt);
  void CutAlong(const Attempt& attempt);
  // Answers false when the contour has gone.
  bool PinchAlong(const Attempt& attempt);

 private:
  Attempt Try(const MekTessBridgeSearch& search);
  Attempt TryBothSides(MekTessBridgeSearch search);
  Attempt TryHarder(MekTessBridgeSearch search);
  bool SurfaceIs(MekGeometricType type) const { return _Face.GetSurface() && _Face.GetSurface()->IsATypeOf(type); }

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessContour& _Contour;
  int _Searches = 0;
};

// The searches in the order given above, each only while the ones before found neither a bridge nor a changed contour.
// Of the bars faced along both axes, the nearer is kept.
Attempt TurningPointSplit::FindBridge(const MekTessBridgeSearch& search) {
  const auto isFinal = [](const Attempt& attempt) {
    return MekTessContour::AsksForAnotherLook(attempt._Result) || attempt._Bridge._Bar;
  };
  Attempt attempt = TryBothSides(search);
  if (attempt.FoundNothing()) attempt = TryHarder(attempt._Search);
  if (isFinal(attempt)) return attempt;

  MekTessBridgeSearch variant = attempt._Search;
  variant._Side = search._Side;
  variant._ExtraCandidates = false;
  if (_Searches >= kSearchesBeforePrecise && SurfaceIs(MekCylinderType)) {
    MekTessBridgeSearch precise = variant;
    precise._Tolerance /= kPreciseDivisor;
    precise._Precise = true;
    if (const Attempt closer = Try(precise); isFinal(closer)) return closer;
  }
  if (SurfaceIs(MekTabulatedSurfaceType)) return attempt;

  variant._Axis = Other(variant._Axis);
  const Attempt across = TryBothSides(variant);
  if (isFinal(across) || !attempt.FacesABar()) return across;
  const double epsilon = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  const bool isNearer = across.FacesABar() && TolerantCompare(across._Bridge._SquareDistance,
                                                              attempt._Bridge._SquareDistance, epsilon * epsilon) < 0;
  return isNearer ? across : attempt;
}

Attempt TurningPointSplit::Try(const MekTessBridgeSearch& search) {
  ++_Searches;
  Attempt attempt{search, {}, 0};
  if (MeasuresFailedSearches()) attempt._Bridge._SquareDistance = MekTessBridge::kNoDistance;
  attempt._Result = _Contour.FindBarrePtCont(_Face, _Tolerances, _Iterator, attempt._Search, attempt._Bridge);

  // The search removes bars without length, and with them perhaps the turning point itself.
  const MekTessBarre* bar = attempt._Search._Bar;
  const bool lostPoint = bar->GetContour() != &_Contour || bar->GetPoint2() != attempt._Search._Point;
  if (lostPoint && !MekTessContour::AsksForAnotherLook(attempt._Result)) {
    if (attempt._Bridge._Bar) _Face.SuppElem(attempt._Bridge._Bar);
    attempt._Bridge = {};
    attempt._Result = MekTessContour::kAnalyseAgain;
  }
  return attempt;
}

Attempt TurningPointSplit::TryBothSides(MekTessBridgeSearch search) {
  const Attempt attempt = Try(search);
  if (!attempt.FoundNothing() || search._Side == MekTessBridgeSearch::kAnySide) return attempt;
  search = attempt._Search;
  search._Side = 1 - search._Side;
  Attempt other = Try(search);
  other._Search._Side = attempt._Search._Side;
  return other;
}

Attempt TurningPointSplit::TryHarder(MekTessBridgeSearch search) {
  if (search._Last->GetBarreSuiv() == search._Bar) {
    MekTessBridgeSearch earlier = search;
    earlier._Point = search._Last->GetPoint2();
    earlier._Bar = search._Last;
    earlier._First = search._First->GetBarrePrec();
    earlier._Last = search._Last->GetBarrePrec();
    if (const Attempt attempt = Try(earlier); !attempt.FoundNothing()) return attempt;
  }
  if (search._First == search._Last) return {search, {}, 0};
  search._ExtraCandidates = true;
  return Try(search);
}

bool TurningPointSplit::RetracesEntry(const Attempt& attempt) const {
  const MekTessBarre *bridge = attempt._Bridge._Bar, *entry = _Contour.GetBarre();
  return attempt._Search._ExtraCandidates && bridge->GetPoint1() == entry->GetPoint2() &&
         bridge->GetPoint2() == entry->GetPoint1();
}

// Splits the faced bar where the level of the turning point meets it, when the bar runs along an edge, so that the
// next search finds a point there. False when the level misses the bar or the split is refused.
bool TurningPointSplit::SplitFacingBar(const Attempt& attempt) {
  MekTessBarre* bar = attempt._Bridge._Target;
  if (!bar->GetBarreJum() || bar->GetBarreJum()->GetType() != BarreEdge) return false;
  const Axis axis = attempt._Search._Axis, other = Other(axis);
  const double start = StartLevel(bar, axis), end = EndLevel(bar, axis);
  if (TolerantEqual(start, end, MekTessInfo::GetMekTolerance().GetLengthEpsilon())) return false;

  double uv[2], xyz[3], w = 0;
  uv[axis] = attempt._Search._Point->GetUv()[axis];
  uv[other] = StartLevel(bar, other) + Rise(bar, other) * (uv[axis] - start) / (end - start);

  MekTessPointIso crossing;
  crossing.InitClass(nullptr, PointIsoInBar, axis == AxisU ? MekIsoParamU : MekIsoParamV, nullptr, uv, &_Contour);
  crossing.SetBarreCont(0, bar);
  int mode = MekTessPointIso::kOnChord;
  const MekSurface* surface = _Face.GetSurface();
  if (!surface || crossing.ProjectionXyzYN(surface, mode, xyz, uv, w, false) != MekTessPointIso::kProjected)
    return false;
  if ((uv[axis] - start) * (uv[axis] - end) >= 0) return false;

  const MekSurParam param = surface->CreateParam(uv[0], uv[1]);
  const double *startWidths = bar->GetPoint1()->GetWidthUv(), *endWidths = bar->GetPoint2()->GetWidthUv();
  const double widths[2] = {std::min(startWidths[0], endWidths[0]), std::min(startWidths[1], endWidths[1])};
  MekTessPoint* point =
      _Face.CreatePoint(PointEdgeCopy, uv, 0, 0, surface->EvalPoint(param).data(), surface->EvalNormal(param), widths);
  if (_Contour.BreakBarreByPoint(_Face, _Tolerances, point, bar, MekTessContour::kTestHalves, true, true) ==
      MekTessContour::kBarSplit)
    return true;
  if (!point->IsRemoved()) _Face.SuppElem(point);
  return false;
}

void TurningPointSplit::CutAlong(const Attempt& attempt) {
  const MekTessBarre* bridge = attempt._Bridge._Bar;
  const double tolerance = _Tolerances.GetMinDeltaUV();
  const TypeBarre type = std::abs(Rise(bridge, AxisU)) <= tolerance   ? BarreIsoU
                         : std::abs(Rise(bridge, AxisV)) <= tolerance ? BarreIsoV
                                                                      : BarreInner;
  _Face.SuppElem(attempt._Bridge._Bar);
  MekTessContour* piece = AddPieceAfter(_Face, _Contour);
  DetachChain(_Face, attempt._Bridge._Target, attempt._Search._Bar, type, piece);
  piece->SetType(_Contour.GetType());
  _Contour.SetConvexite(CvxStale);
}

bool TurningPointSplit::PinchAlong(const Attempt& attempt) {
  _Face.SuppElem(attempt._Bridge._Bar);
  MekTessContour* piece = AddPieceAfter(_Face, _Contour);
  PinchChain(attempt._Bridge._Target, attempt._Search._Bar, piece);
  _Contour.SetConvexite(CvxUnknown);
  RemoveIfFewerThanThreeBars(*piece);
  return !RemoveIfFewerThanThreeBars(_Contour);
}

}  // namespace

int MekTessContour::SplitAtNonMonotonicPoint(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                             MekTessContourPtIterator& iterator, MekTessBarre* bar, MekTessBarre* first,
                                             MekTessBarre* last, Axis axis, int side, bool& split, bool& removed) {
  split = removed = false;
  if (!bar || !bar->GetPoint2() || !first || !last) return ReportNull(0);

  TurningPointSplit splitter(face, tolerances, iterator, *this);
  const Attempt attempt = splitter.FindBridge({._Point = bar->GetPoint2(),
                                               ._Bar = bar,
                                               ._First = first,
                                               ._Last = last,
                                               ._Side = side,
                                               ._Axis = axis,
                                               ._Tolerance = tolerances.GetMinDeltaUV()});
  MekTessBarre* bridge = attempt._Bridge._Bar;
  if (AsksForAnotherLook(attempt._Result)) return attempt._Result;
  if (!bridge) {
    split = attempt.FacesABar() && splitter.SplitFacingBar(attempt);
    return attempt._Result;
  }
  if (splitter.RetracesEntry(attempt)) {
    face.SuppElem(bridge);
    MekechCheckPoint::End(kRetraceCheckPoint, &face, "Contour_SplitAtNonmonotonic");
    return 0;
  }

  if (bridge->GetType() == BarreClosing &&
      !IsWaist(attempt._Bridge._Target, attempt._Search._Bar, tolerances.GetMinDeltaUV())) {
    face.SuppElem(bridge);
    return 0;
  }

  split = true;
  if (bridge->GetType() == BarreClosing)
    removed = !splitter.PinchAlong(attempt);
  else
    splitter.CutAlong(attempt);
  return attempt._Result;
}
