// Two consecutive bars are confused when they fold back onto each other, exactly or within the tolerance. No angle test
// can be trusted at such a corner, so it is repaired before the contour is triangulated.
//
//     start ----------------> tip
//               end <--------
//
// The plain repair cuts the thin triangle off and moves nothing. Local runs merge points where that loses nothing of
// the model, and so leave fewer thin triangles.

#include <algorithm>

#include "platform/system/MekRIXOutput.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"

using namespace MekTessTypes;

namespace {

bool RepairsFoldsByMerging() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }
bool MergesThroughFace() { return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_Fix_BarreConf_2); }

// What the model would lose with a point, from least to most.
enum class Worth { kDuplicate, kFree, kOnEdge, kImposed };

Worth WorthOf(const MekTessPoint* point) {
  const TypePoint type = point->GetBaseType();
  if (IsOneOf(type, PointGap, PointOffSurface)) return Worth::kDuplicate;
  if (IsAtVertex(type) || type == PointEdge) return Worth::kImposed;
  for (const auto [bar, end] : point->BarsAround())
    if (IsEdgeContour(bar->ContourType())) return Worth::kOnEdge;
  return Worth::kFree;
}

bool MayCollapse(const MekTessBarre* bar) {
  return !IsOnModelEdge(bar->GetType()) &&
         std::min(WorthOf(bar->GetPoint1()), WorthOf(bar->GetPoint2())) <= Worth::kFree;
}

class Fold {
 public:
  using Result = MekTessContour::FoldRepair;

  Fold(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* arriving, MekTessContour::FoldCut cut)
      : _Face(face),
        _Tolerances(tolerances),
        _TakesThinTriangle(cut == MekTessContour::FoldCut::kThinTriangleToo),
        _Contour(*arriving->GetContour()),
        _Arriving(arriving),
        _Leaving(arriving->GetBarreSuiv()),
        _Ear(arriving) {}

  Result RepairByCutting();
  Result RepairByMerging();

 private:
  bool IsSpike() const { return _Ear._Start == _Ear._End; }
  bool IsWholeContour() const { return _Leaving->GetBarreSuiv() == _Arriving; }
  bool IsShort(const MekTessBarre* bar) const { return SquareLengthUv(bar) < _Tolerances.GetSquareMinDeltaUV(); }
  bool IsProtected() const;
  bool CanBeCutOff() const;
  bool HasGoodNormal() const;

  Result RemoveSpike();
  Result MergeEnds();
  Result Collapse(MekTessBarre* bar);
  Result CutOff();

  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  const bool _TakesThinTriangle;
  MekTessContour& _Contour;
  MekTessBarre* _Arriving;
  MekTessBarre* _Leaving;
  const Ear _Ear;
};

Fold::Result Fold::RepairByCutting() {
  if (_Face.GetFine() != MekTessFace::kNotThin || IsProtected()) return MekTessContour::kFoldKept;
  if (BothAlongInnerEdge(_Arriving, _Leaving)) {
    constexpr const char* kStars = " **********************************************\n";
    MekRIXOutput::GetOut() << kStars << " ATTTENTION ON VEUT REMOVE DES BARREFULL \n" << kStars;
  }
  if (IsWholeContour()) {
    _Contour.RemoveContour();
    return MekTessContour::kFoldRepaired;
  }
  if (InUnversionedRun() && !HasGoodNormal()) return MekTessContour::kFoldKept;
  return CutOff();
}

Fold::Result Fold::RepairByMerging() {
  if (IsSpike()) return RemoveSpike();
  for (MekTessBarre* bar : {_Arriving, _Leaving})
    if (IsShort(bar) && MayCollapse(bar)) return Collapse(bar);
  if (IsShort(_Arriving) && IsShort(_Leaving)) return MekTessContour::kFoldKept;
  if (IsShort(_Arriving) || IsShort(_Leaving)) return CutOff();

  const double squareTolerance = _Tolerances.GetSquareMinDeltaUV();
  const bool endsMeet = _Ear._Start->SquareDistPtUv(_Ear._End) < squareTolerance &&
                        squareTolerance >= MekTessInfo::GetMekTolerance().GetDirectionEpsilon();
  return endsMeet && MergesThroughFace() ? MergeEnds() : CutOff();
}

// Degenerate bars have a pass of their own, and the tip of a spike of twins would be lost with them.
bool Fold::IsProtected() const {
  if (_Arriving->IsDegenerate() || _Leaving->IsDegenerate()) return true;
  return !IsWholeContour() && IsInnerLineTip(_Arriving, _Leaving);
}

bool Fold::CanBeCutOff() const {
  if (!_Contour.HasMoreBarsThan(3)) return false;
  const double noise = MekGetDefaultTolerance().GetRelativeEpsilon() * SquareLengthUv(_Arriving);
  const double area = _Ear.TwiceArea();
  return area > noise ? !_Ear.HoldsAPointOf(_Contour, 0) : area >= -noise;
}

// A thin ear has no normal to trust, yet it covers a sliver of the face that no later step fills. So the last pass
// over the polygons left cuts it off unless it plainly faces the wrong way: a notch wall in line with a long diagonal
// of the printer's end piece, meshed at half its sag, left its needle open otherwise.
bool Fold::HasGoodNormal() const {
  MekTessTriangleMeasures measures;
  const MekTessPoint::TriangleQuality quality = _Ear._Start->Get3PointNormal(_Ear._Tip, _Ear._End, measures, false);
  if (quality == MekTessPoint::kTriangleGood) return true;
  return _TakesThinTriangle && IsOneOf(quality, MekTessPoint::kTriangleThin, MekTessPoint::kTriangleNeedle);
}

Fold::Result Fold::RemoveSpike() {
  if (IsWholeContour()) {
    _Contour.RemoveContour();
    return MekTessContour::kSpikeDeleted;
  }
  const bool tipStaysInMesh = _Arriving->GetBarreJum() != _Leaving &&
                              (!IsOnModelEdge(_Arriving->GetType()) || !IsOnModelEdge(_Leaving->GetType()));
  if (!tipStaysInMesh && WorthOf(_Ear._Tip) == Worth::kImposed) return MekTessContour::kFoldKept;
  if (!tipStaysInMesh && _Arriving->GetBarreJum() != _Leaving && WorthOf(_Ear._Tip) == Worth::kOnEdge)
    return Collapse(_Arriving);
  PinchEar(_Face, _Arriving);
  return MekTessContour::kFoldRepaired;
}

Fold::Result Fold::MergeEnds() {
  if (HasThreeBars(_Contour)) return MekTessContour::kFoldKept;
  const MekTessPoint::Survivor survivor = _Ear._Start->ChoixPoint(_Ear._End);
  if (!IsOneOf(survivor, MekTessPoint::kThisSurvives, MekTessPoint::kOtherSurvives)) return CutOff();
  if (survivor == MekTessPoint::kThisSurvives)
    _Face.MergePointAndClean(_Ear._Start, _Ear._End);
  else
    _Face.MergePointAndClean(_Ear._End, _Ear._Start);
  return MekTessContour::kFoldRepaired;
}

Fold::Result Fold::Collapse(MekTessBarre* bar) {
  if (!MergesThroughFace()) {
    CollapseBar(bar);
    return MekTessContour::kFoldRepaired;
  }
  const Worth start = WorthOf(bar->GetPoint1()), end = WorthOf(bar->GetPoint2());
  const int keep = start == end  ? MekTessFace::kKeepBestEnd
                   : start > end ? MekTessFace::kKeepFirstEnd
                                 : MekTessFace::kKeepSecondEnd;
  const bool refused = _Face.RemoveBarAndMergePoints(bar, keep) == MekTessFace::kCollapseRefused;
  return refused ? MekTessContour::kFoldKept : MekTessContour::kFoldRepaired;
}

Fold::Result Fold::CutOff() {
  if (!CanBeCutOff()) return MekTessContour::kFoldKept;
  // The cut may ask for the convexity, whose computation would come straight back to this fold.
  const CvxContour convexity = _Contour.GetConvexite();
  const bool isPending = IsOneOf(convexity, CvxUnknown, CvxStale);
  if (isPending) _Contour.SetConvexite(CvxConcave);
  const MekTessContour::CutResult cut = CutEar(_Face, _Tolerances, _Arriving, *_Face.GetAssContTri());
  if (isPending && !_Contour.IsRemoved()) _Contour.SetConvexite(convexity);
  return cut == MekTessContour::kCutRefused ? MekTessContour::kFoldCutFailed : MekTessContour::kFoldRepaired;
}

bool IsFold(MekTessBarre* arriving, MekTessBarre* leaving, double tolerance, double squareLimit) {
  if (!HasDirection(arriving, tolerance) || !HasDirection(leaving, tolerance)) return false;
  const double angle = CornerAngle(arriving, leaving);
  return angle == MekTessBarre::kFoldedBack || AreConfused(arriving, leaving, angle, squareLimit);
}

}  // namespace

int MekTessContour::RemoveBarreConf(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* arriving,
                                    MekTessBarre* leaving, bool& removed, FoldCut cut) {
  removed = false;
  if (!arriving || !leaving || !arriving->GetPoint1() || !leaving->GetPoint2()) return ReportNull(kFoldKept);
  if (arriving->GetBarreSuiv() != leaving || arriving->GetPoint2() != leaving->GetPoint1()) return kFoldKept;

  Fold fold(face, tolerances, arriving, cut);
  const FoldRepair result = RepairsFoldsByMerging() ? fold.RepairByMerging() : fold.RepairByCutting();
  removed = IsRemoved();
  return result;
}

int MekTessContour::ChercBarreConf(MekTessFace& face, const MekTessToleranceSet& tolerances, double ratio,
                                   bool& removed, FoldCut cut) {
  removed = false;
  if (!_Entry || !_Entry->GetBarrePrec()) return ReportNull(0);
  const double squareLimit = ratio * ratio * tolerances.GetSquareMinDeltaUV();
  MekTessLoopCheck& loopCheck = face.GetContainer()->GetLoopCheck();
  loopCheck.Reset();

  int folds = 0;
  for (MekTessBarre* bar = _Entry; bar;) {
    if (IsFold(bar->GetBarrePrec(), bar, tolerances.GetMinDeltaUV(), squareLimit)) {
      ++folds;
      const int repair = RemoveBarreConf(face, tolerances, bar->GetBarrePrec(), bar, removed, cut);
      if (removed) break;
      if (repair == kFoldRepaired) {
        loopCheck.Reset();
        bar = _Entry;
        continue;
      }
    }
    loopCheck.Step(bar);
    bar = bar->GetBarreSuiv() == _Entry ? nullptr : bar->GetBarreSuiv();
  }
  return folds;
}
