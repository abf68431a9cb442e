// One point of an iso line, and its position in space.
//
// A crossing is found in (u, v) on a straight bar. Its position is taken on the bar's chord when the point is only
// there for a while, so that the boundary does not change shape, and on the edge itself when the point is to stay.

#include "tessellation/mesh/crossing/MekTessPointIso.h"

#include <algorithm>
#include <memory>

#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

bool KeepsClosingBarAtOnePlace() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0001); }
// When this is off, a foot beyond the chord is answered as the nearer end of the bar, not moved to
// the middle.
bool CentresPointOffChord() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }
// When this is off, GetIerPxyn stays at the 0 that InitClass leaves, and a point at a bar end
// keeps its old (u, v) in the record.
bool RecordsProjectionOnBarEnd() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1); }

bool TakesPositionOfBarEnd() {
  return !HasLocalFix(MekRIXVersionLevel_Tess_Fix_Recadrage) &&
         MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1);
}

}  // namespace

void MekTessPointIso::InitClass(MekTessPoint* point, TypePointIso type, MekIsoParameter direction,
                                MekTessPointOnSurface* sample, const double uv[2], MekTessContour* contour) {
  // Copied before the record is rebuilt, since `uv` may be the record's own array, as GetUv hands
  // it out.
  const double u = uv[0], v = uv[1];
  MekTessPointIso *const firstLink = _Links[0], *const secondLink = _Links[1];
  // Puts bars, flags and projection data back to their defaults, so a caller has to set bars and
  // sense after this call, not before.
  std::construct_at(this);
  _Uv[0] = u;
  _Uv[1] = v;
  // With the links restored, a record that is already in a list can be initialised again without
  // breaking the list.
  _Links[0] = firstLink;
  _Links[1] = secondLink;
  _Point = point;
  _Type = type;
  _Direction = direction;
  _Sample = sample;
  _Contour = contour;
}

// A record without a mesh point is passed over but still counts, and the walk ends early where the
// list does.
void MekTessPointIso::MajTypePoint(int count) {
  for (MekTessPointIso* record = this; record && count > 0; record = record->_Links[kPrevious], --count) {
    if (MekTessPoint* const point = record->_Point)
      point->SetType(WithoutMarker(WithoutMarker(point->GetType(), MarkerCrossing), MarkerNew));
  }
}

// Taking B out of A, B, C joins A and C from both sides. Removing the sole record leaves both ends
// null. The record's own links stay as they were.
void MekTessPointIso::RemoveOfListe(MekTessPointIso* ends[2]) {
  for (const int link : {kNext, kPrevious}) {
    if (_Links[link]) _Links[link]->_Links[1 - link] = _Links[1 - link];
    if (ends[link] == this) ends[link] = _Links[link];
  }
}

// Needs the first contour bar to be set. The mode is read and written: on return it is the one
// really used, which may be the chord where an edge was asked for.
MekTessPointIso::ProjectionResult MekTessPointIso::ProjectionXyzYN(const MekSurface* surface, int& mode, double xyz[3],
                                                                   double uv[2], double& w, bool tight) {
  const MekTessBarre* const bar = _ContourBars[0];
  if (!surface || !bar) return ReportNull(kProjected);

  ProjectionResult result = kProjected;
  if (bar->GetType() == BarreClosing && KeepsClosingBarAtOnePlace()) {
    // The surface is not evaluated here; the first point of the closing bar gives the position for
    // any crossing on it.
    bar->GetPoint1()->GetXyz(xyz);
  } else {
    surface->EvalPoint(surface->CreateParam(uv[0], uv[1])).GetCoord(xyz);
    if (mode >= kOnEdge && mode <= kOnEdgeAtV) {
      MekTessBarre* const edgeBar = bar->GetBarreJum();
      if (!edgeBar || edgeBar->GetType() != BarreEdge) mode = kOnChord;
      if (edgeBar && edgeBar->GetType() != BarreEdge) return ReportNull(kProjected);
      if (edgeBar) result = ProjectOnEdge(*edgeBar, mode, xyz, uv, w, tight);
    }
    // Tested afresh rather than as an alternative, because the edge step above may have just
    // changed the mode to the chord. Its result then goes in and survives unless the chord finds a
    // bar end.
    if (mode == kOnChord) result = ProjectOnChord(result, xyz);
  }

  _Mode = static_cast<short>(mode);
  if (RecordsProjectionOnBarEnd()) _Result = result;
  _W = w;
  if (mode >= kOnEdge) _Tight = tight;
  return result;
}

MekTessPointIso::ProjectionResult MekTessPointIso::ProjectOnEdge(MekTessBarre& edgeBar, int& mode, double xyz[3],
                                                                 double uv[2], double& w, bool tight) {
  constexpr int kNotOnEdge = -3;
  bool found = false;
  const int place = edgeBar.GetFace()->CalPtsOnEdge(&edgeBar, mode, xyz, uv, found, w, tight);
  // A place outside the known codes is treated like no place at all, and the chord takes over.
  if (!found || place > MekTessFace::kInsidePortion || place < kNotOnEdge) {
    mode = kOnChord;
    return kFellBackToChord;
  }
  if (place == kNotOnEdge) return kProjectionFailed;

  // Inside the portion the recomputed (u, v) is always stored; at one of its ends that depends on
  // the rule.
  if (place == MekTessFace::kInsidePortion || RecordsProjectionOnBarEnd()) {
    std::copy_n(uv, 2, _Uv);
    _SquareDistance = 0;
  }
  if (place == MekTessFace::kInsidePortion) return kProjected;

  // The edge bar runs against the crossed bar.
  const BarEnd end = place == MekTessFace::kAtPortionStart ? AtEnd : AtStart;
  if (TakesPositionOfBarEnd()) _ContourBars[0]->PointAt(end)->GetXyz(xyz);
  return end == AtStart ? kAtBarStart : kAtBarEnd;
}

MekTessPointIso::ProjectionResult MekTessPointIso::ProjectOnChord(ProjectionResult soFar, double xyz[3]) {
  const MekMathPoint start = _ContourBars[0]->GetPoint1()->Position(), end = _ContourBars[0]->GetPoint2()->Position();
  const MekMathVector chord = end - start;
  const MekTolerance& reference = MekTessInfo::GetMekTolerance();
  const double squareEpsilon = MekSquare(reference.GetLengthEpsilon());
  // A chord this short gives no usable direction, so `xyz` keeps the surface point and the
  // division below is avoided.
  if (1000 * chord.SquareNorm() <= squareEpsilon) return soFar;

  const MekMathPoint onSurface(xyz);
  // Turns the length tolerance into a fraction of the chord: 0.1 on a chord of length 10 is 0.01.
  const double margin = MekTessInfo::GetTolXyz() / chord.Norm();
  double t = Dot(onSurface - start, chord) / chord.SquareNorm();
  // With a margin of 0.01, a foot at 1.2 is moved to 0.5 under the rule; without it, the answer is
  // the bar's end.
  const bool isOffChord = (t <= -margin || t >= 1 + margin) && CentresPointOffChord();
  if (isOffChord) t = 0.5;
  // These two returns come before `xyz` is overwritten, so it still holds the incoming point and
  // not the end of the bar.
  if (t <= margin) return kAtBarStart;
  if (t >= 1 - margin) return kAtBarEnd;

  const MekMathPoint onChord = start + t * chord;
  onChord.GetCoord(xyz);
  const double squareGap = std::min(onChord.SquareDistanceTo(onSurface), reference.GetScale() * MekMathInfinite);
  // A gap of up to ten length epsilons is recorded as 0. The off-chord mark takes precedence over
  // a measured gap.
  _SquareDistance = isOffChord ? kOffChord : squareGap > 100 * squareEpsilon ? squareGap : 0;

  const double squareTolerance = MekSquare(MekTessInfo::GetTolXyz());
  if (onChord.SquareDistanceTo(start) <= squareTolerance) return kAtBarStart;
  return onChord.SquareDistanceTo(end) <= squareTolerance ? kAtBarEnd : soFar;
}
