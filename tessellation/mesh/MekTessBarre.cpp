// One bar: its direction, the turn round one of its ends, and its deletion.

#include "tessellation/mesh/MekTessBarre.h"

#include <cmath>
#include <functional>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

bool SnapsToAxesFinely() { return InUnversionedRun(); }

BarEnd OtherEnd(BarEnd end) { return end == AtStart ? AtEnd : AtStart; }

// A component is taken for zero only when the other is much larger; until then the tolerance shrinks.
double PseudoAngle(double du, double dv, double tolerance) {
  double negligible = SnapsToAxesFinely() ? tolerance * 0.01 : tolerance;
  // With tolerance 0.001 and `negligible` equal to it, (0.5, 0.0005) snaps to 0 because 0.5
  // exceeds 0.1. (0.05, 0.0005) does not: after one shrink both components count, and the result
  // is 0.0005 / 0.0505, about 0.0099.
  for (;; tolerance /= 10, negligible /= 10) {
    const bool hasU = std::abs(du) > negligible, hasV = std::abs(dv) > negligible;
    if (hasU && hasV) break;
    if (hasV && std::abs(dv) > 100 * tolerance) return dv > 0 ? 1 : 3;
    if (hasU && std::abs(du) > 100 * tolerance) return du > 0 ? 0 : 2;
    // A zero vector ends here once repeated division has brought the tolerance down to 0.
    if (!(tolerance > 0 && std::isfinite(tolerance))) return MekTessBarre::kNoDirection;
  }
  // Equal signs select the quadrants that begin at 0 and 2, opposite signs those at 1 and 3: (1,
  // 1) gives 0.5, (-1, 1) gives 1.5 and (1, -3) gives 3 + 1/4 = 3.25.
  if ((du > 0) == (dv > 0)) return (du > 0 ? 0 : 2) + dv / (du + dv);
  return (du > 0 ? 3 : 1) - du / (dv - du);
}

}  // namespace

// When set, Angle() calls ComputeAngle even for a known angle, which then compares the cached
// value with a fresh one.
const bool MekTessBarre::_VerifyAngles = MekTessSwitches::ReadDebugFlag("MekTessVerifAngleBarre");

MekTessFace* MekTessBarre::GetFace() const {
  if (!_Contour) ThrowInternalError();
  return _Contour->GetFace();
}

unsigned MekTessBarre::GetTag() const { return _Contour ? _Contour->GetTag() : 0; }

// --- Directions ---

// False only when an end is missing.
bool MekTessBarre::ComputeAngle(double tolerance) {
  const double cached = _Angle;
  // kNoDirection is final and is not worked out again. Past this line the cached value is either
  // unknown or an angle to verify.
  if (cached != kAngleUnknown && (cached < 0 || _Type == BarreDegenerateFictitious)) return true;
  if (!_Start || !_End) return ReportNull(false);

  const MekMathVector2D along = _End->PositionUv() - _Start->PositionUv();
  const MekTolerance& reference = MekTessInfo::GetMekTolerance();
  const double epsilon = reference.GetLengthEpsilon();
  const bool hasLength = !TolerantZero(along[0], epsilon) || !TolerantZero(along[1], epsilon);
  const double angle = hasLength ? PseudoAngle(along[0], along[1], tolerance) : kNoDirection;
  if (cached >= 0 && std::abs(cached - angle) > 100 * reference.GetAngularFactor()) ThrowInternalError();
  SetAngle(angle);
  return true;
}

double MekTessBarre::AngleB1B2(int sense, const MekTessBarre* next, int nextSense) const {
  if (!next) return ReportNull(0.0);
  // Tested before the angles, which need not be known in this case. The twins of the two bars also
  // follow each other, so the pair closes on itself and the turn is the whole way round.
  const bool turnsRoundInnerEdge = _Twin && _Twin->_Next && _Twin->_Next->_Twin == next &&
                                   TwinContourType() == ContourEdgeSegment &&
                                   next->TwinContourType() == ContourEdgeSegment;
  if (turnsRoundInnerEdge) return kFullTurn;
  if (_Angle < 0 || next->_Angle < 0) ThrowInternalError();

  // Both directions point away from the common point, so a forward bar is reversed here. From +u
  // (0) to +v (1), `from` is 2, `to` is 1 and the turn is 1. With `from` 0 and `to` 3, a full turn
  // comes off `to`: 0 - (-1) = 1.
  const double from = sense == Forward ? OppositeAngle(_Angle) : _Angle;
  const double to = nextSense == Backward ? OppositeAngle(next->_Angle) : next->_Angle;
  const double epsilon = MekTessInfo::GetMekTolerance().GetAngleEpsilon();
  const double turn = from - (to > from ? to - kFullTurn : to);
  return turn < epsilon || turn > kFullTurn - epsilon ? kFoldedBack : turn;
}

void MekTessBarre::DistPtLineUV(const MekTessPoint* point, double& squareDistance) const {
  squareDistance = -1;
  if (!point || !_Start || !_End) return MekRIXnull();
  const MekMathVector2D along = _End->PositionUv() - _Start->PositionUv();
  const MekMathVector2D offset = point->PositionUv() - _Start->PositionUv();
  // Taking the part along the bar off the offset leaves the perpendicular: along (2, 0) and offset
  // (3, 4) leave (0, 4), hence 16.
  if (along.SquareNorm() > 0) squareDistance = (offset - Dot(offset, along) / along.SquareNorm() * along).SquareNorm();
}

// --- Topology ---

// Round a point, steps along a contour and steps across to a twin alternate. `along` is the link that this turn follows
// within a contour; a gap is got round by following the opposite link to the far side of the fan.
void MekTessBarre::Turn(MekTessBarre* MekTessBarre::*along, BarEnd& end, MekTessBarre*& next, bool& wrapped) const {
  if (IsRemoved() || end == NeitherEnd) ThrowInternalError();
  const auto back = along == &MekTessBarre::_Previous ? &MekTessBarre::_Next : &MekTessBarre::_Previous;
  const BarEnd alongEnd = along == &MekTessBarre::_Previous ? AtStart : AtEnd;
  MekTessBarre* bar = const_cast<MekTessBarre*>(this);

  // Both ends of such a bar lie at the point, so the step across to the twin is skipped. The
  // neighbour meets the point at the same kind of end, hence `end` stays.
  if (end != alongEnd && IsFoldedLoop()) {
    bar = bar->*along;
  } else if (MekTessBarre* const step = end == alongEnd ? bar->*along : _Twin) {
    if (end == alongEnd && step->*back != this) ThrowInternalError();
    bar = step;
    end = OtherEnd(end);
  } else {
    wrapped = true;
    const bool checksLinks = end == alongEnd;
    int steps = 0;
    // Walks the turn in reverse until a link is missing, which is the other border of the gap. A
    // bar alone at its point takes no step and is itself the result.
    while (MekTessBarre* const stepBack = end == alongEnd ? bar->_Twin : bar->*back) {
      const bool isBroken = checksLinks && end != alongEnd && stepBack->*along != bar;
      if (isBroken || ++steps > BarsAroundPoint::kEndlessTurn) ThrowInternalError();
      bar = stepBack;
      end = OtherEnd(end);
    }
  }
  if (bar && bar->IsRemoved()) ThrowInternalError();
  next = bar;
}

void BarsAroundPoint::ThrowEndlessTurn() { ThrowInternalError(); }

//        this     next                 next     this
//     a------->b------->c    ->     a------->b------->c      The twins stay with the segments.
int MekTessBarre::InvBarre() {
  MekTessBarre* const next = _Next;
  if (!next) return 1;
  MekTessBarre* const before = _Previous;
  MekTessBarre* const after = next->_Next;
  MekTessBarre* const twin = _Twin;
  MekTessPoint* const points[3] = {_Start, _End, next->_End};
  if (!points[0] || !points[1] || !points[2]) return ReportNull(0);

  MakeTwins(this, next->_Twin);
  MakeTwins(next, twin);
  // In a contour of two bars, `next` is the neighbour on both sides. The exchange leaves their
  // cyclic order unchanged, and relinking would tie `next` to itself.
  if (before != next) {
    LinkBars(before, next);
    LinkBars(next, this);
    LinkBars(this, after);
  }
  next->_Start = points[0];
  next->_End = _Start = points[1];
  _End = points[2];
  points[0]->SetBarre(next);
  points[1]->SetBarre(this);
  points[2]->SetBarre(this);
  return 0;
}

void MekTessBarre::Suppression() {
  if (IsRemoved()) return;
  if (!_Start || !_End) return MekRIXnull();
  GetFace()->SuppElem(this);
}

int SortMekTessBarre(const MekTessBarre* first, const MekTessBarre* second) {
  // std::less orders unrelated pointers, which a plain < does not guarantee. The result is 1 when
  // `first` is the higher address, -1 when it is the lower.
  return std::less<>()(second, first) - std::less<>()(first, second);
}
