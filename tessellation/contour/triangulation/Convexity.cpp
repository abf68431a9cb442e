// A contour is convex when none of its corners is reflex. The walk that finds this out is the first thing that every
// triangulator does, so it also clears away what would upset their angle tests: bars without length, bars that fold
// back onto each other, and points that are not where their (u, v) says. After each such repair it starts again.

#include "tessellation/contour/triangulation/TriangulationSteps.h"

using namespace MekTessTypes;

namespace {

bool ReportsEarlierRemoval() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool CountsCracksAsReflex() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002); }
bool SparesFoldsAtMisplacedPoints() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }

class ConvexityWalk {
 public:
  enum Finding { kConvex, kReflex, kRepaired, kVanished };

  ConvexityWalk(MekTessContour& contour, const MekTessToleranceSet& tolerances)
      : _Contour(contour), _Tolerances(tolerances), _IsFullPass(contour.GetConvexite() == CvxUnknown) {}

  Finding Run();

 private:
  Finding Examine(MekTessBarre* arriving, MekTessBarre* leaving);
  Finding ExamineAngle(MekTessBarre* arriving, MekTessBarre* leaving);
  bool EndsAtPointToCutOff(const MekTessBarre* bar) const;
  Finding Outcome() const { return _Contour.IsRemoved() ? kVanished : kRepaired; }
  bool IsDirected(MekTessBarre* bar) const { return HasDirection(bar, _Tolerances.GetMinDeltaUV()); }

  MekTessContour& _Contour;
  const MekTessToleranceSet& _Tolerances;
  // A contour that was concave before a cut is clean already: the first reflex corner settles the matter.
  const bool _IsFullPass;
  const bool _IsUnversioned = InUnversionedRun();
};

ConvexityWalk::Finding ConvexityWalk::Run() {
  MekTessBarre* last = _Contour.GetBarre()->GetBarrePrec();
  if (!IsDirected(last)) return CollapseBar(last) ? kRepaired : kVanished;

  Finding shape = kConvex;
  for (MekTessBarre* bar : BarChain(_Contour.GetBarre())) {
    const Finding corner = Examine(bar->GetBarrePrec(), bar);
    if (corner == kConvex) continue;
    if (corner != kReflex || !_IsFullPass) return corner;
    shape = kReflex;
  }
  return shape;
}

ConvexityWalk::Finding ConvexityWalk::Examine(MekTessBarre* arriving, MekTessBarre* leaving) {
  if (EndsAtPointToCutOff(leaving)) {
    MekTessFace& face = *_Contour.GetFace();
    if (CutEar(face, _Tolerances, leaving, *face.GetAssContTri()) != MekTessContour::kCutRefused) return Outcome();
  }
  if (!IsDirected(leaving)) {
    if (leaving->GetType() == BarreFolded) return kConvex;
    return CollapseBar(leaving) ? kRepaired : kVanished;
  }
  return IsDirected(arriving) ? ExamineAngle(arriving, leaving) : kConvex;
}

ConvexityWalk::Finding ConvexityWalk::ExamineAngle(MekTessBarre* arriving, MekTessBarre* leaving) {
  const double angle = CornerAngle(arriving, leaving);
  const bool foldedBack = angle == MekTessBarre::kFoldedBack;
  if (foldedBack && CountsCracksAsReflex() && IsCrack(arriving, leaving)) return kReflex;

  if (foldedBack || (_IsUnversioned && AreConfused(arriving, leaving, angle, _Tolerances.GetSquareMinDeltaUV()) &&
                     !BothAlongInnerEdge(arriving, leaving))) {
    bool removed = false;
    const int repair = _Contour.RemoveBarreConf(*_Contour.GetFace(), _Tolerances, arriving, leaving, removed);
    if (removed) return kVanished;
    if (repair == MekTessContour::kFoldRepaired) return kRepaired;
  }
  // A fold that stays may be the bottom of a crack, so it cannot pass for convex.
  return foldedBack || angle > MekTessBarre::kStraightTurn ? kReflex : kConvex;
}

bool ConvexityWalk::EndsAtPointToCutOff(const MekTessBarre* bar) const {
  if (bar->GetPoint2()->GetType() != PointOffSurface || !_IsUnversioned || !_IsFullPass) return false;
  if (!_Contour.HasMoreBarsThan(3)) return false;
  const bool folds =
      bar->GetBarreSuiv()->GetPoint2() == bar->GetPoint1() || bar->GetBarrePrec()->GetPoint1() == bar->GetPoint2();
  return !(folds && SparesFoldsAtMisplacedPoints());
}

}  // namespace

CvxContour MekTessContour::GetConvexite(const MekTessToleranceSet& tolerances, int& status) {
  status = kContourUnchanged;
  if (!IsOneOf(_Convexity, CvxUnknown, CvxStale)) {
    if (_Convexity == CvxRemoved && ReportsEarlierRemoval()) status = kContourVanished;
    return _Convexity;
  }
  if (!_Entry || !_Entry->GetBarrePrec()) return ReportNull(CvxConvex);
  if (HasThreeBars(*this)) return _Convexity = CvxConvex;

  ConvexityWalk walk(*this, tolerances);
  for (;;) {
    switch (walk.Run()) {
      case ConvexityWalk::kConvex: return _Convexity = CvxConvex;
      case ConvexityWalk::kReflex: return _Convexity = CvxConcave;
      case ConvexityWalk::kVanished: status = kContourVanished; return CvxRemoved;
      case ConvexityWalk::kRepaired: status = kContourChanged;
    }
  }
}
