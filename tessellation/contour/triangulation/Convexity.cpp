// A contour is convex when none of its corners is reflex. The walk that finds this out is the first thing that every
// triangulator does, so it also clears away what would upset their angle tests: bars without length, bars that fold
// back onto each other, and points that are not where their (u, v) says. After each such repair it starts again.

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

bool ReportsEarlierRemoval() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
bool CountsCracksAsReflex() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002); }
// Under the fix, confused pairs are repaired as they are, and a pair that stays is judged by its angle; below it they
// are taken for folds, and the fix also spares the folds at points to be cut off.
bool RepairsConfusedPairs() { return HasLocalFix(MekRIXVersionLevel_Tess_Fix_BarreConf); }
bool SparesFoldsAtMisplacedPoints() { return RepairsConfusedPairs(); }

class ConvexityWalk {
 public:
  enum Finding { kConvex, kReflex, kStartOver, kVanished };

  ConvexityWalk(MekTessContour& contour, const MekTessToleranceSet& tolerances)
      : _Contour(contour), _Tolerances(tolerances), _IsFullPass(contour.GetConvexite() == CvxUnknown) {}

  // Walks the corners once, from the corner at the entry bar.
  Finding Run();
  // Whether a bar was taken out or a fold repaired; cutting off a corner at a point off the surface does not count.
  bool HasChanged() const { return _HasChanged; }

 private:
  Finding Examine(MekTessBarre* arriving, MekTessBarre* leaving);
  bool CutsOffPointAtEnd(const MekTessBarre* arriving, const MekTessBarre* leaving) const;
  bool IsDirected(MekTessBarre* bar) const { return HasDirection(bar, _Tolerances.GetMinDeltaUV()); }

  MekTessContour& _Contour;
  const MekTessToleranceSet& _Tolerances;
  // A contour that was concave before a cut is clean already: the first reflex corner settles the matter.
  const bool _IsFullPass;
  const bool _IsUnversioned = InUnversionedRun();
  bool _HasChanged = false;
};

ConvexityWalk::Finding ConvexityWalk::Run() {
  MekTessBarre* start = _Contour.GetBarre()->GetBarrePrec();
  while (!IsDirected(start)) {
    _HasChanged = true;
    MekTessBarre* before = start->GetBarrePrec();
    if (!CollapseBar(start)) return kVanished;
    if (before->IsRemoved()) return kStartOver;
    start = before->GetBarreSuiv();
  }

  Finding shape = kConvex;
  for (MekTessBarre* arriving = start;;) {
    MekTessBarre* leaving = arriving->GetBarreSuiv();
    while (CutsOffPointAtEnd(arriving, leaving)) {
      MekTessFace& face = *_Contour.GetFace();
      if (CutEar(face, _Tolerances, leaving, *face.GetAssContTri()) == MekTessContour::kCutRefused) break;
      if (start->GetContour() != &_Contour) return kStartOver;
      leaving = arriving->GetBarreSuiv();
    }
    while (leaving != start && leaving->GetType() != BarreFolded && !IsDirected(leaving)) {
      _HasChanged = true;
      if (!CollapseBar(leaving)) return kVanished;
      if (arriving->IsRemoved() || start->IsRemoved()) return kStartOver;
      leaving = arriving->GetBarreSuiv();
    }

    if (IsDirected(arriving) && IsDirected(leaving)) {
      const Finding corner = Examine(arriving, leaving);
      if (corner == kStartOver || corner == kVanished) return corner;
      if (corner == kReflex) shape = kReflex;
      if (corner == kReflex && !_IsFullPass) return shape;
    }
    if (leaving == start) return shape;
    arriving = leaving;
  }
}

ConvexityWalk::Finding ConvexityWalk::Examine(MekTessBarre* arriving, MekTessBarre* leaving) {
  double angle = CornerAngle(arriving, leaving);
  const bool isFold = angle == MekTessBarre::kFoldedBack;
  bool isConfused = false;
  if (angle != MekTessBarre::kFoldedBack && _IsUnversioned &&
      AreConfused(arriving, leaving, angle, _Tolerances.GetSquareMinDeltaUV()) &&
      !BothAlongInnerEdge(arriving, leaving)) {
    if (RepairsConfusedPairs())
      isConfused = true;
    else
      angle = MekTessBarre::kFoldedBack;
  } else if (angle == MekTessBarre::kFoldedBack && CountsCracksAsReflex() && IsCrack(arriving, leaving)) {
    angle = MekTessBarre::kFullTurn;
  }

  if (angle == MekTessBarre::kFoldedBack || isConfused) {
    bool removed = false;
    const int repair = _Contour.RemoveBarreConf(*_Contour.GetFace(), _Tolerances, arriving, leaving, removed);
    if (removed) return kVanished;
    if (repair == MekTessContour::kFoldRepaired) {
      _HasChanged = true;
      return kStartOver;
    }
    // A fold that stays keeps its angle of kFoldedBack, which is no reflex corner, and below the fix a pair that
    // could not be repaired is let be. But a convex contour goes to the monotone sweep, which takes no fold into
    // account and loses the point at its tip, so the newest behaviour counts the fold as reflex all the same: the
    // contour then goes to ear cutting, which keeps such a tip. This departs from the walk's own rule, which keeps
    // the contour convex: on a face whose loop runs into it along an edge and back out, the sweep then leaves a piece
    // turned clockwise.
    if (isFold && _IsUnversioned) return kReflex;
    if (!RepairsConfusedPairs()) return kConvex;
  }
  return angle > MekTessBarre::kStraightTurn ? kReflex : kConvex;
}

// A point that lies off the surface is cut off with its corner in a full pass of the newest behaviour. Under the fix,
// not when its two bars fold back onto each other or onto the bar before.
bool ConvexityWalk::CutsOffPointAtEnd(const MekTessBarre* arriving, const MekTessBarre* leaving) const {
  if (leaving->GetPoint2()->GetType() != PointOffSurface || !_IsUnversioned || !_IsFullPass) return false;
  if (!_Contour.HasMoreBarsThan(3)) return false;
  const bool folds =
      leaving->GetBarreSuiv()->GetPoint2() == leaving->GetPoint1() || arriving->GetPoint1() == leaving->GetPoint2();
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
    const ConvexityWalk::Finding finding = walk.Run();
    if (walk.HasChanged()) status = kContourChanged;
    switch (finding) {
      case ConvexityWalk::kConvex: return _Convexity = CvxConvex;
      case ConvexityWalk::kReflex: return _Convexity = CvxConcave;
      case ConvexityWalk::kVanished: status = kContourVanished; return CvxRemoved;
      case ConvexityWalk::kStartOver: continue;
    }
  }
}
