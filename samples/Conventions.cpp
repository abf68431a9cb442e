/*
 * Checks the rules that chains, loops and shells of faces must keep, and throws through Require at
 * the first one broken. An EdgeUse pairs an edge with a sense and a p-curve; the helpers turn that
 * into a tail, a head and evenly spaced samples in the direction of the use. CheckLoop builds on
 * the chain, seam and joint checks, then tests position and orientation in (u, v). CheckClosed
 * instead counts the uses of edges across faces.
 */
#include "samples/Conventions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr int kSamplesPerUse = 16;

// How far a loop may leave the box of its face, as a fraction of the box. A loop in another period is far outside.
constexpr double kBoxMargin = 0.1;

MekVertex* TailOf(const EdgeUse& use) {
  return use._Sense > 0 ? use._Edge->GetStartVertex() : use._Edge->GetEndVertex();
}
MekVertex* HeadOf(const EdgeUse& use) {
  return use._Sense > 0 ? use._Edge->GetEndVertex() : use._Edge->GetStartVertex();
}

// Sample 0 is the tail whatever the sense: with a negative sense, sample 4 of 16 lands at fraction
// 0.75 of the edge.
MekCrvParam ParamAlong(const EdgeUse& use, int sample) {
  const double fraction = double(sample) / kSamplesPerUse;
  MekCrvParam param;
  param.SetParam(use._Sense > 0 ? fraction : 1 - fraction, use._Edge->GetStartPoint()->GetParam(),
                 use._Edge->GetEndPoint()->GetParam());
  return param;
}

MekSurParam UvAlong(const EdgeUse& use, int sample) {
  return use._PCurve->EvalParamOnSurface(use.OnPCurve(ParamAlong(use, sample)));
}

bool IsNearlyInside(const MekSurParam& uv, const MekSurLimits& box, double maxGap) {
  const MekSurParam low = box.GetParamAt(-kBoxMargin, -kBoxMargin),
                    high = box.GetParamAt(1 + kBoxMargin, 1 + kBoxMargin);
  return low.GetParamU() - maxGap <= uv.GetParamU() && uv.GetParamU() <= high.GetParamU() + maxGap &&
         low.GetParamV() - maxGap <= uv.GetParamV() && uv.GetParamV() <= high.GetParamV() + maxGap;
}

// Two uses may part in (u, v) only along a line that the surface maps to their common vertex.
void CheckJoint(const EdgeUse& use, const EdgeUse& next, double maxGap) {
  // Only the midpoint is tested. Where both ends agree, or at a pole, it maps to the vertex; after
  // a jump across a period it lands elsewhere on the surface.
  MekSurParam between;
  between.SetParam(0.5, 0.5, UvAlong(use, kSamplesPerUse), UvAlong(next, 0));
  const MekMathPoint position = use._PCurve->GetSurface()->EvalPoint(between);
  Require(position.DistanceTo(HeadOf(use)->GetPoint()->GetMathPoint()) <= 2 * maxGap,
          "a loop jumps in (u, v) at a vertex that is no pole");
}

void CheckSeams(const EdgeChain& loop) {
  // The two uses of a slit lie at one place in (u, v); those of a seam do not.
  const auto isSeam = [&](const EdgeUse& use) {
    // Compares addresses, so isSeam must be given an element of the loop itself, not a copy.
    return std::ranges::any_of(loop, [&](const EdgeUse& other) {
      if (&other == &use || other._Edge != use._Edge) return false;
      // The two uses run in opposite directions, so the start of one and the end of the other are
      // the same vertex.
      const MekSurParam start = UvAlong(use, 0), end = UvAlong(other, kSamplesPerUse);
      return start.GetParamU() != end.GetParamU() || start.GetParamV() != end.GetParamV();
    });
  };
  if (std::ranges::none_of(loop, isSeam)) return;
  Require(isSeam(loop.front()), "a loop with a seam does not start on it");
  // The modulo also pairs the last use with the first.
  for (std::size_t index = 0; index < loop.size(); ++index)
    Require(!isSeam(loop[index]) || loop[index]._Edge != loop[(index + 1) % loop.size()]._Edge,
            "the two uses of a seam follow each other");
}

}  // namespace

void Require(bool condition, const char* complaint) {
  if (!condition) throw std::invalid_argument(complaint);
}

double GapOf(const EdgeUse& use) {
  double gap = 0;
  for (int sample = 0; sample <= kSamplesPerUse; ++sample) {
    const MekCrvParam param = ParamAlong(use, sample);
    const double distance =
        use._PCurve->EvalPoint(use.OnPCurve(param)).DistanceTo(use._Edge->GetCurve()->EvalPoint(param));
    // Must come before std::max, which would drop a NaN distance and keep the old gap.
    Require(std::isfinite(distance), "a p-curve or its surface cannot be evaluated");
    gap = std::max(gap, distance);
  }
  return gap;
}

// Compares vertices by identity, not by position. A single edge passes.
void CheckHeadToTail(const EdgeChain& chain) {
  Require(!chain.empty(), "a chain has no edge");
  for (std::size_t index = 1; index < chain.size(); ++index)
    Require(HeadOf(chain[index - 1]) == TailOf(chain[index]), "edges do not run head to tail");
}

void CheckLoop(const EdgeChain& loop, bool isOuter, const MekSurLimits& box, double maxGap) {
  // Goes first because it refuses an empty loop, on which front() and back() would be undefined.
  CheckHeadToTail(loop);
  Require(HeadOf(loop.back()) == TailOf(loop.front()), "a loop does not close");
  CheckSeams(loop);

  const MekSurParam origin = UvAlong(loop.front(), 0);
  MekMathVector2D previous;
  // Sums cross products relative to the first point, giving twice the signed area: a
  // counterclockwise unit square yields 2. The closing segment ends at the origin and would add
  // nothing.
  double doubleArea = 0;
  for (std::size_t index = 0; index < loop.size(); ++index) {
    CheckJoint(loop[index], loop[(index + 1) % loop.size()], maxGap);
    for (int sample = 0; sample <= kSamplesPerUse; ++sample) {
      const MekSurParam uv = UvAlong(loop[index], sample);
      Require(IsNearlyInside(uv, box, maxGap), "a loop leaves the box of its face");
      const MekMathVector2D current(uv.GetParamU() - origin.GetParamU(), uv.GetParamV() - origin.GetParamV());
      doubleArea += Cross(previous, current);
      previous = current;
    }
  }
  // An inner loop may have zero area, as a slit run there and back does.
  Require(isOuter ? doubleArea > 0 : doubleArea <= 0, "a face does not lie to the left of its loop in (u, v)");
}

// Reads inShell by the rank of the face, so it needs an entry for each face.
void CheckClosed(std::span<MekFace* const> faces, std::span<const short> inShell) {
  struct Uses {
    int _Count = 0;
    int _SumOfSenses = 0;
  };
  std::unordered_map<const MekCell*, Uses> usesOfEdge;
  for (std::size_t rank = 0; rank < faces.size(); ++rank)
    for (const auto [domain, location] : faces[rank]->GetBoundaries()) {
      // Cells inside a face do not bound it, so they don't count as uses.
      if (location == MekLocationInside) continue;
      for (const auto [edge, sense] : domain->GetCells()) {
        ++usesOfEdge[edge]._Count;
        // Neighbours must run along their shared edge in opposite directions once inShell is
        // applied: senses 1 and 1 with inShell 1 and -1 sum to 0.
        usesOfEdge[edge]._SumOfSenses += sense * inShell[rank];
      }
    }
  const auto holdsForAll = [&](auto test) {
    return std::ranges::all_of(usesOfEdge, [&](const auto& entry) { return test(entry.second); });
  };
  Require(holdsForAll([](const Uses& uses) { return uses._Count == 2; }),
          "an edge of a solid does not have exactly two uses");
  Require(holdsForAll([](const Uses& uses) { return uses._SumOfSenses == 0; }),
          "two faces of a solid disagree about its outside");
}
