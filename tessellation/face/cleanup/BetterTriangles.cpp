// The check that follows the clean-up: a flat or folded triangle has one of its sides flipped when that gives a sound
// pair, and two triangles on the same three points are removed. An unversioned run first rates each triangle alone. A
// versioned one rates every pair of neighbours, in strips too, and acts on folds only. In both, a triangle
// that faces against the surface counts as folded, and has the side flipped that leaves the best pair.

#include <algorithm>
#include <vector>

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"
#include "tessellation/mesh/Facing.h"

using namespace MekTessTypes;

namespace {

// Next to a pole a corner has only one of its many places in (u, v), so the areas there say nothing.
bool FlipInvertsInUv(const Quadrangle& quad, const MekTessFace& face) {
  if (face.GetNbLBarDegen() != 0) return false;
  const auto [a, b, c, d] = quad;
  const double current = std::min({TwiceAreaUv(a, b, d), TwiceAreaUv(b, c, d), 0.0});
  return std::min(TwiceAreaUv(a, b, c), TwiceAreaUv(a, c, d)) < current - face.GetTolerances().GetSquareMinDeltaUV();
}

// Null for a triangle that follows the surface, and when no flip would raise the worse facing of a pair.
MekTessBarre* SideToFlipIfBackward(const MekTessContour& triangle) {
  const MekTessBarre* entry = triangle.GetBarre();
  if (IsQuad(triangle.GetType()) ||
      !FacesBackwards(entry->GetPoint1(), entry->GetPoint2(), entry->GetBarreSuiv()->GetPoint2()))
    return nullptr;

  MekTessBarre* best = nullptr;
  double bestFacing = -1;
  for (MekTessBarre* side : triangle.Bars()) {
    if (!IsFinished(side->TwinContourType()) || (IsIso(side->GetType()) && triangle.GetFace()->GetCalIso())) continue;
    const Quadrangle quad(*side, *side->GetBarreJum());
    if (quad.ApexesCoincide() || quad.FlipLosesArea(0) || FlipInvertsInUv(quad, *triangle.GetFace())) continue;
    const auto [a, b, c, d] = quad;
    const double current = std::min(FacingOf(a, b, d), FacingOf(b, c, d));
    const double flipped = std::min(FacingOf(a, b, c), FacingOf(a, c, d));
    if (flipped <= std::max(current, bestFacing)) continue;
    best = side;
    bestFacing = flipped;
  }
  return best;
}

class TriangleChecker {
 public:
  void Run(MekTessFace& face) {
    // A flip takes its triangles out of their strips and fans, and so makes and removes groups.
    std::vector<MekTessAssCont*> groups;
    for (MekTessAssCont* group : face.Groups())
      if (Covers(*group)) groups.push_back(group);
    for (MekTessAssCont* group : groups)
      if (Covers(*group)) CheckGroup(*group);
  }

 private:
  enum class Outcome { kNextBar, kDone, kChanged };

  bool Covers(const MekTessAssCont& group) const {
    return IsOneOf(group.GetType(), AssContTriangles, AssContFan) ||
           (!_RatesTriangles && IsOneOf(group.GetType(), AssContStripU, AssContStripV));
  }

  void CheckGroup(MekTessAssCont& group) {
    const auto isInGroup = [&](const MekTessContour* contour) { return contour && contour->GetAssCont() == &group; };
    for (MekTessContour* contour = group.GetContourDeb(); contour;) {
      const MekTessBarre* entry = contour->GetBarre();
      if (!entry || !entry->GetBarrePrec() || entry->GetBarrePrec()->GetBarreSuiv() != entry) return;
      MekTessContour* const next = contour->GetContourSuiv();
      CheckTriangle(*contour);

      if (isInGroup(contour))
        contour = contour->GetContourSuiv();
      else if (!contour->IsRemoved() && _Flips && !_RatesTriangles)
        return;
      else
        contour = !next || isInGroup(next) ? next : group.GetContourDeb();
    }
  }

  // Looks again after each change, until a change involves the same neighbour as the one before.
  void CheckTriangle(MekTessContour& triangle) {
    // Flips with different neighbours in turn could go on for ever.
    const int maxAttempts = _Flips ? 100 : 2;
    const MekTessContour* previous = nullptr;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
      const MekTessContour* neighbour = ImproveOnce(triangle);
      if (!neighbour || neighbour == previous || triangle.IsRemoved()) return;
      previous = neighbour;
    }
  }

  // Answers the neighbour that took part in a change, or null when the triangle is settled.
  const MekTessContour* ImproveOnce(MekTessContour& triangle) {
    if (MekTessBarre* side = _Flips ? SideToFlipIfBackward(triangle) : nullptr) {
      const MekTessContour* neighbour = side->TwinContour();
      return triangle.InvTriangle(side) == MekTessContour::kFlipped ? neighbour : nullptr;
    }
    MekTessTriangleMeasures measures;
    const int quality = _RatesTriangles ? RateTriangle(*triangle.GetBarre(), measures) : MekTessPoint::kTriangleGood;
    for (MekTessBarre* bar : triangle.Bars()) {
      const MekTessBarre* across = bar->GetBarreJum();
      if (across && IsSliver(across->GetType())) across = across->GetBarreSuiv()->GetBarreJum();
      if (!across || !IsFinished(across->ContourType())) continue;
      if (!_Flips && across->GetNumero() < bar->GetNumero()) continue;

      const MekTessContour* neighbour = across->GetContour();
      const Quadrangle quad(*bar, *across);
      const Outcome outcome = _RatesTriangles ? CheckRatedPair(*bar, quad, quality) : CheckPair(*bar, quad);
      if (outcome != Outcome::kNextBar) return outcome == Outcome::kChanged ? neighbour : nullptr;
    }
    return nullptr;
  }

  Outcome CheckRatedPair(MekTessBarre& bar, const Quadrangle& quad, int quality) const {
    if (quad.a == quad.c || (_Flips && quality == MekTessPoint::kPointsCoincide))
      return bar.GetContour()->SupTrianIden(&bar) == 0 ? Outcome::kChanged : Outcome::kNextBar;
    if (!_Flips || !IsBadTriangle(quality)) return Outcome::kNextBar;

    MekTessTriangleMeasures measures;
    if (quad.c->Get3PointNormal(quad.d, quad.b, measures, false) == MekTessPoint::kTriangleFolded)
      return Outcome::kNextBar;
    return TryFlip(bar, quad, quality == MekTessPoint::kTriangleFolded);
  }

  Outcome CheckPair(MekTessBarre& bar, const Quadrangle& quad) const {
    MekTessQuadMeasures measures;
    const int quality = quad.a->VerifNormTri(quad.b, quad.c, quad.d, true, measures);
    const bool coincide = _Flips && quality == MekTessPoint::kPointsCoincide;
    const bool folded = quality == MekTessPoint::kQuadFolded || (_Flips && quality == MekTessPoint::kTriangleFolded);
    if (!coincide && !folded) return Outcome::kNextBar;

    if (quad.a == quad.c || coincide)
      return bar.GetContour()->SupTrianIden(&bar) == 0 ? Outcome::kChanged : Outcome::kDone;
    if (!_Flips) return Outcome::kNextBar;
    return TryFlip(bar, quad, false) == Outcome::kChanged ? Outcome::kChanged : Outcome::kDone;
  }

  // With `anyButFolded` the flipped pair need not be good.
  Outcome TryFlip(MekTessBarre& bar, const Quadrangle& quad, bool anyButFolded) const {
    MekTessQuadMeasures measures;
    const int flipped = quad.d->VerifNormTri(quad.a, quad.b, quad.c, true, measures);
    const bool collapses = _CollapsesDiagonals && flipped == MekTessPoint::kPointsCoincide;
    const bool wanted = collapses ? quad.ApexesCoincide()
                                  : flipped == MekTessPoint::kTriangleGood ||
                                        (anyButFolded && flipped != MekTessPoint::kTriangleFolded);
    if (!collapses && (quad.FlipTurnsBackwards() || FlipInvertsInUv(quad, *bar.GetFace()))) return Outcome::kNextBar;
    if (!wanted || bar.GetContour()->InvTriangle(&bar) != MekTessContour::kFlipped) return Outcome::kNextBar;
    if (!collapses) return Outcome::kChanged;

    bool contourRemoved = false;
    bar.RemoveOfContour(contourRemoved);
    return Outcome::kDone;
  }

  const bool _RatesTriangles = InUnversionedRun();
  const bool _Flips = MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001);
  const bool _CollapsesDiagonals = MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1);
};

}  // namespace

void MekTessFace::CheckForBetterTriangles() {
  if (_FaceOK) TriangleChecker().Run(*this);
}
