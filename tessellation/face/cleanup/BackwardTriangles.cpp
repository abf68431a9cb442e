// A triangle that runs counter-clockwise in (u, v) may still face into the material. That happens to a long, low one on
// a curved surface, when its long side, a chord, passes on the wrong side of the opposite corner. The triangulators
// refuse the worst of them, but must take the last triangle of a cell as it comes, and taking a point out makes more.
//
//         c                     c
//     a-------b      ->     a   |   b       One side of such a triangle is flipped, the one that leaves the best pair,
//      \     /               \  |  /        and both new triangles are looked at again. Every flip raises the worse of
//         d                     d           two agreements with the surface, so this ends.

#include <algorithm>
#include <vector>

#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/cleanup/Quadrangle.h"

using namespace MekTessTypes;

namespace {

// A quadrangle stands for two triangles. Answers the first bar of the one that `bar` is a side of.
MekTessBarre* FirstBarOfTriangle(MekTessBarre* bar) {
  const MekTessBarre* entry = bar->GetContour()->GetBarre();
  return IsQuad(bar->ContourType()) && IsOneOf(bar, entry, OppositeSide(entry)) ? bar->GetBarrePrec() : bar;
}

MekTessPoint* CornerFacing(MekTessBarre* bar) {
  return FirstBarOfTriangle(bar) == bar ? bar->GetBarreSuiv()->GetPoint2() : bar->GetBarrePrec()->GetPoint1();
}

bool IsBackward(const Ear& triangle) { return triangle._Start->StandsAcrossSurface(*triangle._Tip, *triangle._End); }

bool HoldsBackwardTriangle(const MekTessContour& piece) {
  const MekTessBarre* entry = piece.GetBarre();
  return IsBackward(Ear(entry->GetBarreSuiv())) || (IsQuad(piece.GetType()) && IsBackward(Ear(entry->GetBarrePrec())));
}

class TriangleRighter {
 public:
  explicit TriangleRighter(MekTessFace& face) : _Face(face) {}

  void Run() {
    for (const MekTessAssCont* group : _Face.Groups())
      for (MekTessContour* piece : group->Contours())
        if (IsFinished(piece->GetType()) && HoldsBackwardTriangle(*piece)) _Waiting.push_back(piece);

    while (!_Waiting.empty()) {
      MekTessContour& piece = *_Waiting.back();
      _Waiting.pop_back();
      if (!IsFinished(piece.GetType()) || !HoldsBackwardTriangle(piece) || !CutIfQuadrangle(piece)) continue;
      if (MekTessBarre* side = BestSideToFlip(piece)) Flip(*side);
    }
  }

 private:
  // Cuts it along the diagonal that it stood for. False when that leaves no triangle.
  bool CutIfQuadrangle(MekTessContour& piece) {
    if (!IsQuad(piece.GetType())) return true;
    MekTessAssCont& triangles = *_Face.GetAssContTri();
    MekTessBarre* first = piece.GetBarre()->GetBarreSuiv();
    piece.RemoveAssContStripe(&triangles, ContourTriangle);
    if (piece.TrianTri(_Face, _Face.GetTolerances(), first, triangles) != MekTessContour::kCutDone) return false;
    _Waiting.push_back(first->GetContour());
    return true;
  }

  MekTessBarre* BestSideToFlip(const MekTessContour& triangle) const {
    constexpr double kSmallestGain = 1e-6;
    MekTessBarre* best = nullptr;
    double bestAgreement = -1;
    for (MekTessBarre* side : triangle.Bars()) {
      if (IsOnModelEdge(side->GetType()) || !IsFinished(side->TwinContourType())) continue;
      if (_Face.GetCalIso() && IsIso(side->GetType())) continue;
      const Quadrangle quad(*side, *CornerFacing(side->GetBarreJum()));
      if (quad.ApexesCoincide() || quad.FlipLosesArea(0)) continue;
      const double current = std::min(quad.a->Agreement(*quad.b, *quad.d), quad.b->Agreement(*quad.c, *quad.d));
      const double flipped = std::min(quad.a->Agreement(*quad.b, *quad.c), quad.a->Agreement(*quad.c, *quad.d));
      if (flipped <= std::max(current + kSmallestGain, bestAgreement)) continue;
      best = side;
      bestAgreement = flipped;
    }
    return best;
  }

  void Flip(MekTessBarre& side) {
    if (!CutIfQuadrangle(*side.TwinContour()) || side.GetContour()->InvTriangle(&side) != MekTessContour::kFlipped)
      return;
    // A neighbour that had no good flip may have one now.
    for (const MekTessContour* triangle : {side.GetContour(), side.TwinContour()})
      for (const MekTessBarre* bar : triangle->Bars())
        if (bar->TwinContour()) _Waiting.push_back(bar->TwinContour());
  }

  MekTessFace& _Face;
  std::vector<MekTessContour*> _Waiting;
};

}  // namespace

void MekTessFace::FlipBackwardTriangles() {
  if (_FaceOK && !IsPlanar()) TriangleRighter(*this).Run();
}
