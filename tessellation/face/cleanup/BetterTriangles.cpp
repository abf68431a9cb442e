// The check that follows the clean-up: a flat or folded triangle has one of its sides flipped when that gives a sound
// pair, and two triangles on the same three points are removed. An unversioned run first rates each triangle alone, and
// counts one that faces against its corners as folded. A versioned one rates every pair of neighbours, in strips too,
// and acts on folds only.

#include <unordered_set>
#include <vector>

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"

using namespace MekTessTypes;

namespace {

class TriangleChecker {
 public:
  void Run(MekTessFace& face) {
    // A flip takes its triangles out of their strips and fans, and so makes and removes groups.
    std::vector<MekTessAssCont*> groups;
    for (MekTessAssCont* group : face.Groups())
      if (Covers(*group)) groups.push_back(group);
    for (MekTessAssCont* group : groups)
      if (Covers(*group)) CheckGroup(*group);
    if (_LooksAtSplitOffPieces) CheckSplitOffPieces(face);
    CheckDeferred();
    if (_LooksAtChangedNeighbours) CheckChangedNeighbours();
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

  // A bad triangle whose neighbour is folded as well is passed over, and that neighbour may be put right later in the
  // walk, by a flip with a third triangle: a fan is walked before the loose triangles round it. So an unversioned run
  // looks once more at each triangle passed over in this way, once the walk is over.
  void CheckDeferred() {
    std::vector<MekTessContour*> deferred;
    deferred.swap(_Deferred);
    _Deferring = false;
    for (MekTessContour* triangle : deferred)
      if (!triangle->IsRemoved() && IsFinished(triangle->GetType()) && HasThreeBars(*triangle) &&
          triangle->GetAssCont() && Covers(*triangle->GetAssCont()))
        CheckTriangle(*triangle);
  }

  // A flip takes a piece out of the middle of a fan, and the pieces after it move to a new group, which the walk never
  // reaches: it goes on from the groups that were there when it began, and a new group is put in front of them. At a
  // pole, where the sweep fans out over thin triangles standing on an iso line, the fan's last triangles stayed turned
  // over, never rated. So runs of the newest behaviour look, once the walk is over, at each piece that it has not met;
  // before the second look at the triangles passed over, which may have waited for just such a piece to be put right.
  void CheckSplitOffPieces(MekTessFace& face) {
    std::vector<MekTessContour*> unmet;
    for (MekTessAssCont* group : face.Groups())
      if (Covers(*group))
        for (MekTessContour* contour : group->Contours())
          if (!_Met.contains(contour)) unmet.push_back(contour);
    for (MekTessContour* contour : unmet)
      if (!contour->IsRemoved() && IsFinished(contour->GetType()) && HasThreeBars(*contour) && contour->GetAssCont() &&
          Covers(*contour->GetAssCont()))
        CheckTriangle(*contour);
  }

  // A triangle is looked at again after each of its flips, but the neighbour that a flip changed is not, and the look
  // stops when two flips in a row take the same neighbour. The fan round a pole, of thin triangles standing on an iso
  // line, was flipped back and forth so, and the last flip left the neighbour a sliver of three points of that line
  // turned against the surface (a bicubic patch whose side collapses to a point, at a tenth of its sag). So runs of the
  // newest behaviour look once more, at the end, at each neighbour that a flip changed and that now faces against its
  // corners. That look changes neighbours too, which are not looked at again: pairs that are both bad can be flipped to
  // and fro for ever. Since a folded triangle first looks for a flip that leaves no triangle facing against its
  // corners, the patch is put right without this look as well; a neighbour that only this look reaches is one that
  // the triangle's sole flip turned against its corners after the walk had passed it (the check's tests).
  void CheckChangedNeighbours() {
    std::vector<MekTessContour*> changed;
    changed.swap(_Changed);
    _CollectsChanged = false;
    MekTessTriangleMeasures measures;
    for (MekTessContour* triangle : changed)
      if (!triangle->IsRemoved() && IsFinished(triangle->GetType()) && HasThreeBars(*triangle) &&
          triangle->GetAssCont() && Covers(*triangle->GetAssCont()) &&
          RateTriangleAgainstCorners(*triangle->GetBarre(), measures) == MekTessPoint::kTriangleFolded)
        CheckTriangle(*triangle);
  }

  // Looks again after each change, until a change involves the same neighbour as the one before.
  void CheckTriangle(MekTessContour& triangle) {
    if (_LooksAtSplitOffPieces) _Met.insert(&triangle);
    // Flips with different neighbours in turn could go on for ever, so a triangle is looked at a hundred times at
    // most. That only bounds the loop: no face of the test models, at its sag or a tenth of it, nor of the tests,
    // comes near it, so no mesh depends on it.
    const int maxAttempts = _Flips ? 100 : 2;
    const MekTessContour* previous = nullptr;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
      MekTessContour* neighbour = ImproveOnce(triangle);
      if (neighbour && _CollectsChanged) _Changed.push_back(neighbour);
      if (!neighbour || neighbour == previous || triangle.IsRemoved()) return;
      previous = neighbour;
    }
  }

  // Answers the neighbour that took part in a change, or null when the triangle is settled.
  MekTessContour* ImproveOnce(MekTessContour& triangle) {
    MekTessTriangleMeasures measures;
    const int quality =
        _RatesTriangles ? RateTriangleAgainstCorners(*triangle.GetBarre(), measures) : MekTessPoint::kTriangleGood;
    if (_TriesPairsFacingOutFirst && quality == MekTessPoint::kTriangleFolded) {
      _RefusesPairsFacingBack = true;
      const Walk first = WalkBars(triangle, quality);
      _RefusesPairsFacingBack = false;
      if (first.outcome != Outcome::kNextBar) return first.neighbour;
    }
    return WalkBars(triangle, quality).neighbour;
  }

  struct Walk {
    Outcome outcome = Outcome::kNextBar;
    MekTessContour* neighbour = nullptr;  // The one that took part in a change.
  };

  Walk WalkBars(MekTessContour& triangle, int quality) {
    for (MekTessBarre* bar : triangle.Bars()) {
      const MekTessBarre* across = bar->GetBarreJum();
      if (across && IsSliver(across->GetType())) across = across->GetBarreSuiv()->GetBarreJum();
      if (!across || !IsFinished(across->ContourType())) continue;
      if (!_Flips && across->GetNumero() < bar->GetNumero()) continue;

      MekTessContour* neighbour = across->GetContour();
      const Quadrangle quad(*bar, *across);
      const Outcome outcome = _RatesTriangles ? CheckRatedPair(*bar, quad, quality) : CheckPair(*bar, quad);
      if (outcome != Outcome::kNextBar) return {outcome, outcome == Outcome::kChanged ? neighbour : nullptr};
    }
    return {};
  }

  Outcome CheckRatedPair(MekTessBarre& bar, const Quadrangle& quad, int quality) {
    if (quad.a == quad.c || (_Flips && quality == MekTessPoint::kPointsCoincide))
      return bar.GetContour()->SupTrianIden(&bar) == 0 ? Outcome::kChanged : Outcome::kNextBar;
    if (!_Flips || !IsBadTriangle(quality)) return Outcome::kNextBar;

    MekTessTriangleMeasures measures;
    if (quad.c->Get3PointNormal(quad.d, quad.b, measures, false) == MekTessPoint::kTriangleFolded) {
      if (_Deferring && (_Deferred.empty() || _Deferred.back() != bar.GetContour()))
        _Deferred.push_back(bar.GetContour());
      return Outcome::kNextBar;
    }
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
    // The new pair rates as having coinciding points when its apexes are one point, but also when one of its
    // triangles keeps a side shorter than the resolution. Only the first is a diagonal to collapse; in an unversioned
    // run the second is weighed as any other flip.
    const bool collapses =
        _CollapsesDiagonals && flipped == MekTessPoint::kPointsCoincide && (!_RatesTriangles || quad.ApexesCoincide());
    const bool wanted = collapses ? quad.ApexesCoincide()
                                  : flipped == MekTessPoint::kTriangleGood ||
                                        (anyButFolded && flipped != MekTessPoint::kTriangleFolded);
    if (!wanted || (_KeepsPairsInUv && quad.FlipTurnsOverInUv()) ||
        (_RefusesPairsFacingBack && FlipTurnsOverInSpace(quad)) ||
        bar.GetContour()->InvTriangle(&bar) != MekTessContour::kFlipped)
      return Outcome::kNextBar;
    if (!collapses) return Outcome::kChanged;

    bool contourRemoved = false;
    bar.RemoveOfContour(contourRemoved);
    return Outcome::kDone;
  }

  static bool FlipTurnsOverInSpace(const Quadrangle& quad) {
    return FacesBackwards(quad.a, quad.b, quad.c) || FacesBackwards(quad.a, quad.c, quad.d);
  }

  const bool _RatesTriangles = InUnversionedRun();
  // The ratings see only space, where a quadrangle on a strongly bent surface may be convex while it is not in (u, v);
  // there a flip to the other diagonal lays a triangle clockwise over its neighbour, which the ratings of the new pair
  // can pass (the propeller's blade tips at an angle of 90 degrees). A run of the newest behaviour refuses such a flip.
  const bool _KeepsPairsInUv = InUnversionedRun();
  // The new pair is rated by the surface's normal at the middle of each triangle, which lets pass a triangle turned by
  // less than the fold angle, while the triangle being put right was found folded against its corners' normals. At
  // the tip of a blade, where the surface turns round a thin edge, such a triangle was flipped across its first bar
  // into a pair with another triangle folded in the same way, and at the next look flipped back, which ended its
  // check: the bar across which a sound pair lay was never reached (the propeller's blade tips, meshed face by face
  // at half its sag and 15 degrees). A run of
  // the newest behaviour first walks a folded triangle's bars refusing every flip that leaves a triangle facing
  // against its corners, and only when none is left walks them again as the check always has: a flip through a worse
  // pair may still lead to a sound one by a second flip.
  const bool _TriesPairsFacingOutFirst = InUnversionedRun();
  bool _RefusesPairsFacingBack = false;
  const bool _LooksAtSplitOffPieces = InUnversionedRun();
  const bool _LooksAtChangedNeighbours = InUnversionedRun();
  bool _CollectsChanged = _LooksAtChangedNeighbours;  // Cleared by the last look, which collects nothing.
  std::vector<MekTessContour*> _Changed;              // The neighbours that a flip changed, to be looked at again.
  std::unordered_set<const MekTessContour*> _Met;     // Only asked whether it holds a piece, never walked.
  bool _Deferring = _RatesTriangles;                  // Cleared by the second look, which defers nothing.
  std::vector<MekTessContour*> _Deferred;
  const bool _Flips = MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0001);
  const bool _CollapsesDiagonals = MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1);
};

}  // namespace

void MekTessFace::CheckForBetterTriangles() {
  if (_FaceOK) TriangleChecker().Run(*this);
}
