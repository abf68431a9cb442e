// Two regularisations flip inner bars until no pair of triangles improves. Both use the triangle group as a queue. A
// triangle none of whose bars wants a flip moves to a new triangle group; a flip brings the finished triangles round it
// back. The newer procedure asks one criterion for the whole face. The older one judges by angles, or asks the caller's
// hook, and then checks the flipped pair against the normals, the grid's widths and the step.

#include <algorithm>
#include <cmath>

#include "platform/geometry/curves/MekPCurve.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/cleanup/Quadrangle.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

using namespace MekTessTypes;

namespace {

// Null answers false, so a bar without a twin fails IsBetweenFreeSides, and RequeueNeighbours can
// test a twin here before it asks for that twin's triangle.
bool IsFreeToFlip(const MekTessBarre* bar) { return bar && IsOneOf(bar->GetType(), BarreSliceBoundary, BarreInner); }
bool IsBetweenFreeSides(const MekTessBarre& bar) { return IsFreeToFlip(&bar) && IsFreeToFlip(bar.GetBarreJum()); }

// A walk from the answered bar comes to the iso bar last, so the other two sides get their chance
// to flip first. Without an iso bar the walk starts at the triangle's own first bar.
MekTessBarre* BarAfterFirstIsoBar(const MekTessContour& triangle) {
  for (const MekTessBarre* bar : triangle.Bars())
    if (IsIso(bar->GetType())) return bar->GetBarreSuiv();
  return triangle.GetBarre();
}

bool HasBaseOfType(const MekSurface* surface, MekGeometricType type) {
  return surface && surface->GetUnderlyingSurface() && surface->GetUnderlyingSurface()->IsATypeOf(type);
}

class FlipQueue {
 public:
  // _Waiting has to take the face's current group before SetAssContTri replaces it. From then on
  // the face answers the finished group, and the old one is reached through _Waiting.
  explicit FlipQueue(MekTessFace& face)
      : _Face(face), _Waiting(*face.GetAssContTri()), _Finished(*face.CreateAssCont(AssContTriangles)) {
    face.SetAssContTri(&_Finished);
  }
  virtual ~FlipQueue() = default;

  // The old group removes itself with its last triangle. Past the limit, it stays and holds the rest.
  void Run(int contourCount) {
    // The limit stops pairs that keep undoing each other's flips: 10 contours allow 1001 takes.
    // The constant is a long long so that the product is not computed in int, which 30 million
    // contours would overflow.
    constexpr long long kTakesPerContour = 100;
    for (long long taken = 0; taken <= kTakesPerContour * contourCount; ++taken) {
      MekTessContour* const triangle = _Waiting.GetType() == AssContTriangles ? _Waiting.GetContourDeb() : nullptr;
      if (!triangle) return;
      // After true the triangle is not touched again here, because Improve may have merged it
      // away. The next round reads the head of the queue afresh.
      if (!Improve(*triangle)) MoveTo(_Finished, AtHead, *triangle);
    }
  }

 protected:
  // False when the triangle is to stay as it is.
  virtual bool Improve(MekTessContour& triangle) = 0;

  // The early return also protects a triangle that is alone in its group: taking it out first
  // would empty the group, which then removes itself before the triangle could be put back.
  static void MoveTo(MekTessAssCont& group, ListEnd end, MekTessContour& triangle) {
    if (end == AtHead && group.GetContourDeb() == &triangle) return;
    triangle.GetAssCont()->RemoveContour(&triangle);
    group.AddContour(end, &triangle);
  }

  // Called after a flip, with the new diagonal. The four outer sides of the pair now face other
  // triangles, so each neighbour that had settled in the finished group is judged again.
  // Neighbours still waiting need no move.
  void RequeueNeighbours(const MekTessBarre& diagonal) {
    for (const MekTessBarre* side : {&diagonal, static_cast<const MekTessBarre*>(diagonal.GetBarreJum())})
      for (const MekTessBarre* outer : {side->GetBarreSuiv(), side->GetBarrePrec()})
        if (IsFreeToFlip(outer->GetBarreJum()) && outer->TwinContour()->GetAssCont() == &_Finished)
          MoveTo(_Waiting, AtHead, *outer->TwinContour());
  }

  MekTessFace& _Face;
  MekTessAssCont& _Waiting;
  MekTessAssCont& _Finished;
};

// --- The newer regularisation ---

bool IsBoundedByCircles(const MekTessFace& face) {
  const MekTessDomain* domain = face.GetDomainFirst();
  if (!domain || domain->_Next) return false;
  int count = 0;
  for (const MekTessEdge* edge : domain->Edges())
    for (const MekTessEdgeUse* use : {&edge->GetUse(1), &edge->GetUse(2)}) {
      if (use->face != &face) continue;
      // The break leaves the walk over this edge's two uses, not the walk over the edges. The edge
      // then adds nothing, and the final comparison fails: with four edges of which one is a line,
      // the count is 3 and not 4.
      if (!use->pcurve || !use->pcurve->IsATypeOf(MekPCircleType)) break;
      ++count;
    }
  return count == domain->_NbEdges;
}

class CriterionFlips final : public FlipQueue {
 public:
  // Iso bars are kept on every surface that is not a plane, and on a plane when GetCalIso says so.
  // Otherwise Improve lets them flip like inner bars.
  explicit CriterionFlips(MekTessFace& face)
      : FlipQueue(face),
        _IsPlanar(HasBaseOfType(face.GetSurface(), MekPlaneType)),
        _IsBoundedByCircles(_IsPlanar && IsBoundedByCircles(face)),
        _KeepsIsoBars(!_IsPlanar || face.GetCalIso()) {}

 private:
  bool Improve(MekTessContour& triangle) override {
    for (MekTessBarre* bar : BarChain(_KeepsIsoBars ? BarAfterFirstIsoBar(triangle) : triangle.GetBarre())) {
      if (!IsBetweenFreeSides(*bar) && (_KeepsIsoBars || !IsIso(bar->GetType()))) continue;
      if (bar->TwinContourType() != ContourTriangle) continue;

      const Quadrangle quad(*bar, *bar->GetBarreJum());
      if (quad.a == quad.c) {
        // Both triangles have the same three corners, so there is no other diagonal to choose. A
        // result of 0 ends the work on this triangle; with another result the walk tries the next
        // bar.
        if (triangle.SupTrianIden(bar) == 0) return true;
      } else if (WantsFlip(quad) && Flip(triangle, *bar, quad)) {
        return true;
      }
    }
    return false;
  }

  // The first criterion that applies decides. A plane not bounded by circles uses the Delaunay
  // test alone. Off a plane the normals decide if their gain reaches 0.001; with a gain of 0.0005
  // their answer is dropped and the shape factors decide. A plane bounded by circles goes straight
  // to the shape factors.
  bool WantsFlip(const Quadrangle& quad) const {
    constexpr double kSignificantGain = 0.001;
    const MekTessPoint &a = *quad.a, &b = *quad.b, &c = *quad.c, &d = *quad.d;
    if (_IsPlanar && !_IsBoundedByCircles) return MekTessFace::NeedFlipBar_2DDelaunayCriteria(a, b, c, d);
    // The criteria in space cannot tell a pair that folds, or one that cuts the tip off a cone: a run without
    // configuration keeps every pair that a flip would leave without area in (u, v).
    if (_KeepsAreaInUv && quad.FlipLosesArea(_Face.GetTolerances().GetMinDeltaUV())) return false;
    if (!_IsPlanar) {
      double worst, gain, sumCurrent, sumFlipped;
      const bool flip =
          MekTessFace::NeedFlipBar_NormalCriteria(a, b, c, d, worst, gain, sumCurrent, sumFlipped, _Precisions);
      if (gain >= kSignificantGain) return flip;
    }
    double shapes[2];
    return MekTessFace::NeedFlipBar_ShapeFactorCriteria(a, b, c, d, shapes, _Precisions);
  }

  // False when the flip was refused and the walk goes on.
  bool Flip(MekTessContour& triangle, MekTessBarre& bar, const Quadrangle& quad) {
    const int result = triangle.InvTriangle(&bar);
    if (result == MekTessContour::kFlipped) {
      // The neighbours go to the head first and the flipped triangle after them, so that it is the
      // next one taken.
      RequeueNeighbours(bar);
      MoveTo(_Waiting, AtHead, *bar.GetContour());
      return true;
    }
    // Where the flip did not take place, the pair is merged if the result is kNotATriangle or if
    // the new diagonal would have no length. Any other refusal leaves the pair alone.
    if (result != MekTessContour::kNotATriangle && !quad.ApexesCoincide()) return false;
    triangle.SupTrianIden(&bar);
    return true;
  }

  // Members are initialised in the order of declaration, and the two below read _IsPlanar, so it
  // has to stay before them.
  const bool _IsPlanar;
  const bool _IsBoundedByCircles;
  const bool _KeepsIsoBars;
  const bool _KeepsAreaInUv = InUnversionedRun();
  const double _Precisions[2] = {MekTessInfo::GetMekTolerance().GetRelativeEpsilon(),
                                 MekTessInfo::GetMekTolerance().GetChordEpsilon()};
};

// --- The older regularisation ---

constexpr double kFoldAngle = 0.7 * MekPI;

bool HasFlipFunction() {
  return MekTessInfo::Get_ExternalFlipBarFunction() && MekTessInfo::Get_ContextForExternalFlipBarFunction();
}
bool HasFlipHook() { return HasFlipFunction() || MekTessInfo::Get_SurfaceRegularizer(); }

bool AskFlipHook(MekSurface* surface, const Quadrangle& quad) {
  // The corners are written in the order a, b, c, d, with three numbers each for position and
  // normal and two for (u, v). Corner c has index 2 and fills positions 6 to 8 and uvs 4 to 5. The
  // index is raised in the last of the three calls, so that all of them use the same corner.
  double positions[12], normals[12], uvs[8];
  int corner = 0;
  for (const MekTessPoint* point : {quad.a, quad.b, quad.c, quad.d}) {
    point->GetXyz(positions + 3 * corner);
    point->GetNor().GetCoord(normals + 3 * corner);
    point->GetUv(uvs + 2 * corner++);
  }
  // The function goes before the regularizer when both are set. Callers must have checked
  // HasFlipHook, since without a function the regularizer is used without a test for null.
  if (!HasFlipFunction()) return MekTessInfo::Get_SurfaceRegularizer()->FlipBar(surface, positions, normals, uvs);
  return MekTessInfo::Get_ExternalFlipBarFunction()(MekTessInfo::Get_ContextForExternalFlipBarFunction(), surface,
                                                    positions, normals, uvs);
}

bool IsSteep(const MekTessTriangleMeasures& triangle) {
  return MekTessInfo::TessCompareAngle_d(triangle._Angle, MekPIBY4, MekTessInfo::GetMekTolerance().GetAngleEpsilon()) >=
         0;
}

// A length of zero or less passes unchanged, so its sign survives: 3 gives 9, but -1 stays -1 and
// does not turn into a limit of 1.
double SquareIfPositive(double length) { return length > 0 ? length * length : length; }

// Relies on the codes for a side without length standing next to each other in the enumeration,
// from kSecondOnThird to kFirstOnSecond.
bool HasSideWithoutLength(int corners) {
  return corners >= MekTessPoint::kSecondOnThird && corners <= MekTessPoint::kFirstOnSecond;
}

class AngleFlips final : public FlipQueue {
 public:
  explicit AngleFlips(MekTessFace& face)
      : FlipQueue(face),
        _AsksHook(HasFlipHook() && !HasBaseOfType(face.GetSurface(), MekPlaneType) &&
                  !(HasBaseOfType(face.GetSurface(), MekCylinderType) && face.GetNbLoop() >= 2)),
        _GuardsOffsetWidths(HasBaseOfType(face.GetSurface(), MekOffsetSurfaceType) && !HasDoctor(kDoctorUnversioned)) {}

 private:
  // kRefuse is final, while kKeep may still become kFlip when that cures a steep triangle.
  // kFlipAtOnceAndCollapse leaves Judge before the flipped pair is checked, unlike
  // kFlipAndCollapse, which that check itself hands out. With kSideCollapsed the mesh has already
  // changed, and no flip may follow.
  enum class Wish { kRefuse, kKeep, kFlip, kFlipAndCollapse, kFlipAtOnceAndCollapse, kSideCollapsed };

  // The pair under study.
  struct Pair {
    bool IsFolded() const { return _Quality == MekTessPoint::kTriangleFolded; }
    bool HasSteepTriangle() const { return IsSteep(_Own) || IsSteep(_Neighbour); }

    MekTessBarre& _Bar;
    Quadrangle _Quad;
    int _Quality;
    // Refers to the measures held by Improve, so a Pair must not outlive the call that made it.
    const MekTessTriangleMeasures& _Own;
    int _NeighbourQuality = MekTessPoint::kTriangleGood;
    MekTessTriangleMeasures _Neighbour = {};
  };

  bool Improve(MekTessContour& triangle) override {
    MekTessTriangleMeasures measures;
    const int quality = RateTriangle(*triangle.GetBarre(), measures);
    const bool isBad = IsBadTriangle(quality);
    for (MekTessBarre* bar : BarChain(isBad ? BarAfterFirstIsoBar(triangle) : triangle.GetBarre())) {
      if (!IsBetweenFreeSides(*bar) && !(isBad && IsIso(bar->GetType()))) continue;
      if (bar->TwinContourType() != ContourTriangle) continue;
      // A finished neighbour is left in peace unless this triangle is folded. That case is why
      // Flip may have to fetch the neighbour back from the finished group.
      if (bar->TwinContour()->GetAssCont() != &_Waiting && quality != MekTessPoint::kTriangleFolded) continue;

      Pair pair{*bar, Quadrangle(*bar, *bar->GetBarreJum()), quality, measures};
      if (pair._Quad.a == pair._Quad.c) {
        if (triangle.SupTrianIden(bar) == 0) return true;
        continue;
      }
      const Wish wish = Judge(pair);
      if (wish == Wish::kRefuse || wish == Wish::kKeep) continue;
      if (wish != Wish::kSideCollapsed) Flip(triangle, *bar, wish != Wish::kFlip);
      return true;
    }
    return false;
  }

  Wish Judge(Pair& pair) const {
    const Quadrangle& quad = pair._Quad;
    pair._NeighbourQuality = quad.c->Get3PointNormal(quad.d, quad.b, pair._Neighbour, false);
    const bool neighbourIsThin = IsThinTriangle(pair._NeighbourQuality);
    if (pair._NeighbourQuality != MekTessPoint::kTriangleGood && !neighbourIsThin) return Wish::kRefuse;
    // Refuses to trade a diagonal that exceeds no width for one that exceeds two or more. Unknown
    // widths count as -1, which meets neither condition, so the guard then does not apply.
    if (_GuardsOffsetWidths && CountWidthsExceeded(*quad.b, *quad.d) == 0 && CountWidthsExceeded(*quad.a, *quad.c) >= 2)
      return Wish::kRefuse;

    Wish wish = IsBadTriangle(pair._Quality) || neighbourIsThin ? Wish::kFlip : JudgeByAngles(pair);
    // Besides kFlip, a kKeep with a steep triangle goes on to the check. The other wishes leave
    // here; a collapsed side has to, because the pair no longer exists as it was.
    if (wish != Wish::kFlip && !(wish == Wish::kKeep && _MindsSteepness && pair.HasSteepTriangle())) return wish;
    wish = CheckFlippedPair(pair, wish);
    return wish != Wish::kRefuse && IsWithinLimits(pair) ? wish : Wish::kRefuse;
  }

  // `corners` tells which side of the triangle that starts with `side` has no length.
  static Wish CollapseSide(MekTessBarre& side, int corners) {
    // For the own triangle the points are a, b, d and the bar runs from b to d. Second on third is
    // thus the bar itself, first on third the next bar from d to a, and first on second the
    // previous one from a to b.
    MekTessBarre* const empty = corners == MekTessPoint::kSecondOnThird  ? &side
                                : corners == MekTessPoint::kFirstOnThird ? side.GetBarreSuiv()
                                                                         : side.GetBarrePrec();
    bool contourRemoved = false;
    empty->RemoveOfContour(contourRemoved);
    return Wish::kSideCollapsed;
  }

  Wish JudgeByAngles(const Pair& pair) const {
    const auto [a, b, c, d] = pair._Quad;
    double own[3], neighbour[3], left[3], right[3];

    const int ownCorners = a->Get3PointCos(b, d, own[0], own[1], own[2]);
    if (HasSideWithoutLength(ownCorners)) return CollapseSide(pair._Bar, ownCorners);
    // An apex lying flat on the bar is cured by the other diagonal, so the flip is wished for
    // without comparing angles.
    if (ownCorners != MekTessPoint::kCornersOk)
      return ownCorners == MekTessPoint::kFlatAtFirst ? Wish::kFlip : Wish::kRefuse;

    const int neighbourCorners = c->Get3PointCos(d, b, neighbour[0], neighbour[1], neighbour[2]);
    if (HasSideWithoutLength(neighbourCorners)) return CollapseSide(*pair._Bar.GetBarreJum(), neighbourCorners);
    if (neighbourCorners > MekTessPoint::kFlatAtFirst) return Wish::kRefuse;

    const int leftCorners = a->Get3PointCos(b, c, left[0], left[1], left[2]);
    // Points a and c coincide, so the new diagonal would have no length. Flipping and then
    // removing it closes the gap between them.
    if (leftCorners == MekTessPoint::kFirstOnThird) return Wish::kFlipAtOnceAndCollapse;
    if (HasSideWithoutLength(leftCorners) || HasSideWithoutLength(a->Get3PointCos(c, d, right[0], right[1], right[2])))
      return Wish::kRefuse;

    // The sharpest angle at the ends of each diagonal.
    const double current = std::max({own[1], own[2], neighbour[1], neighbour[2]});
    const double flipped = std::max({left[0], left[2], right[0], right[1]});
    // These are cosines, so the larger value is the sharper angle. With 10 degrees at the present
    // diagonal and 30 at the other, 0.985 > 0.866 asks for a flip. Equal values keep the pair, so
    // that a tie does not flip back and forth.
    const bool flip = _AsksHook ? AskFlipHook(_Face.GetSurface(), pair._Quad) : current > flipped;
    return flip ? Wish::kFlip : Wish::kKeep;
  }

  // Whether the pair may have the wish: a flip is refused when the flipped pair would be worse (folded, steep where it
  // was not, or tilted further), and a kept pair is flipped when that cures a steep triangle.
  Wish CheckFlippedPair(const Pair& pair, Wish wish) const {
    const Quadrangle& quad = pair._Quad;
    MekTessQuadMeasures flipped;
    const int quality = quad.b->VerifNormTri(quad.c, quad.d, quad.a, true, flipped);
    const bool wasSteep = pair.HasSteepTriangle();
    const bool isSteep = IsSteep(flipped._Triangle[0]) || IsSteep(flipped._Triangle[1]);

    if (_MindsSteepness && quality == MekTessPoint::kPointsCoincide) {
      if (quad.ApexesCoincide()) wish = Wish::kFlipAndCollapse;
    } else if (IsThinTriangle(quality) && pair.IsFolded()) {
      return wish;
    } else if (_ComparesFolds && quality == MekTessPoint::kQuadFolded) {
      // A folded result is refused unless the present normals are already more than 126 degrees
      // apart, which means that the pair is folded as it stands.
      if (pair._Own._Normal.GetAngleTo(pair._Neighbour._Normal) <= kFoldAngle) return Wish::kRefuse;
    } else if (quality != MekTessPoint::kTriangleGood) {
      const bool hasGoodHalf =
          IsThinTriangle(quality) && IsOneOf(MekTessPoint::kTriangleGood, flipped._Code[0], flipped._Code[1]);
      // A flawed result passes when four things hold together: the doctor is on, one half is good
      // and the other merely thin, the present pair is steep, and the flipped one is not.
      if (!HasDoctor(kDoctorQualityMesh) || !hasGoodHalf || !wasSteep || isSteep) return Wish::kRefuse;
    }
    if (pair.IsFolded()) return wish;

    if (_MindsSteepness && isSteep && !wasSteep) return Wish::kRefuse;
    if (_MindsSteepness && wasSteep && !isSteep && wish == Wish::kKeep) wish = Wish::kFlip;
    const double tilt = std::max(pair._Own._Angle, pair._Neighbour._Angle);
    const double flippedTilt = std::max(flipped._Triangle[0]._Angle, flipped._Triangle[1]._Angle);
    // More tilt is accepted up to half the fold angle, 63 degrees. From 50 to 60 degrees the wish
    // stands, from 50 to 70 it is refused, and from 80 to 70 it stands because the tilt falls.
    return flippedTilt > tilt && flippedTilt > kFoldAngle / 2 ? Wish::kRefuse : wish;
  }

  bool IsWithinLimits(const Pair& pair) const {
    // Getting rid of a fold matters more than the size of the new diagonal, so neither the widths
    // nor the step are asked.
    if (pair.IsFolded()) return true;
    const bool needsWidths = !_WaivesWidthsForBadTriangles || !IsBadTriangle(pair._Quality);
    double squareLength;
    return (!needsWidths || IsWithinWidths(pair._Quad)) &&
           pair._Quad.a->VerifLong(pair._Quad.c, _SquareStep, _SquareStepMin, squareLength) == MekTessPoint::kLengthOk;
  }

  // A new diagonal beyond the widths is tolerated where the triangle is beyond them already.
  bool IsWithinWidths(const Quadrangle& quad) const {
    const MekTessPoint::WidthCheck check = quad.a->VerifWidth(quad.c);
    if (!_MindsSteepness || !IsOneOf(check, MekTessPoint::kTooFarInU, MekTessPoint::kTooFarInV))
      return check == MekTessPoint::kWithinWidths;
    return quad.b->VerifWidth(quad.d) || quad.a->VerifWidth(quad.b);
  }

  // Of the two widths of each point; -1 when they are not known.
  int CountWidthsExceeded(const MekTessPoint& first, const MekTessPoint& second) const {
    if (_MindsSteepness && IsOneOf(PointVertexAtGap, first.GetType(), second.GetType())) return 0;
    if (IsOneOf(MekTessPoint::kWidthNotSet, first.GetWidthUv()[0], second.GetWidthUv()[0])) return -1;
    int count = 0;
    for (const int axis : {0, 1})
      for (const MekTessPoint* point : {&first, &second})
        count += MekTessInfo::TessCompareDist_d(std::abs(first.GetUv()[axis] - second.GetUv()[axis]),
                                                point->GetWidthUv()[axis], _Face.GetTolerances().GetMinDeltaUV()) > 0;
    return count;
  }

  void Flip(MekTessContour& triangle, MekTessBarre& bar, bool collapseDiagonal) {
    // The flip changes the neighbour too, so it has to be judged again. It joins the tail, behind
    // the triangles already waiting.
    if (bar.TwinContour()->GetAssCont() == &_Finished) MoveTo(_Waiting, AtTail, *bar.TwinContour());
    const int result = triangle.InvTriangle(&bar);
    if (result == MekTessContour::kNotATriangle) triangle.SupTrianIden(&bar);
    if (result != MekTessContour::kFlipped) return;

    // Has to come before the collapse, because the neighbours are found by walking from the
    // diagonal. After a collapse the bar is gone, so its triangle is not moved to the head.
    RequeueNeighbours(bar);
    bool contourRemoved = false;
    if (collapseDiagonal)
      bar.RemoveOfContour(contourRemoved);
    else
      MoveTo(_Waiting, AtHead, *bar.GetContour());
  }

  const bool _AsksHook;
  const bool _GuardsOffsetWidths;
  const bool _MindsSteepness = PassesEveryGeneration();
  const bool _ComparesFolds = MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004);
  const bool _WaivesWidthsForBadTriangles = HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1);
  const double _SquareStep = SquareIfPositive(MekTessInfo::GetStep());
  const double _SquareStepMin = SquareIfPositive(MekTessInfo::GetStepMin());
};

}  // namespace

void MekTessFace::RegularizeTrianglesNew() {
  // An empty group has to return before the queue is made, since the queue would already give the
  // face a new group.
  if (!_FaceOK || !_Surface || !_Surface->GetUnderlyingSurface() || !GetAssContTri()->GetContourDeb()) return;
  CriterionFlips(*this).Run(_NbContour);
}

void MekTessFace::RegularizeTriangles() {
  if (!_FaceOK || !GetAssContTri()->GetContourDeb()) return;
  // The lock needs a name to last until the run ends. It is given the surface when a hook is set,
  // as the hook is handed that surface during the flips.
  const MekGeometryLock lock(HasFlipHook() ? _Surface : nullptr);
  AngleFlips(*this).Run(_NbContour);
}
