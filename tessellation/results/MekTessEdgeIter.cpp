/*
 * Binds the two face uses of an edge and delivers the numbers and curve parameters of its mesh
 * points in each. The point list is rebuilt from the contour at each query and compared with the
 * count stored by Initialize, which callers use to size their arrays. Parameters at the ends come
 * from the edge's samples, those between from the mesh point or a computation by the face. Use 0
 * means the edge's own samples and is answered only when no face is bound.
 */
#include "tessellation/results/MekTessEdgeIter.h"

#include <algorithm>
#include <utility>

#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/results/PointSequences.h"

namespace {

bool KnowsExtraPoints() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0002_LVL1); }

bool LeavesOutAuxiliaryPoints() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

// Answers the status of the parameter.
short FindParameter(MekTessFace& face, const EdgeContourPoint& along, double& w) {
  const MekTessPoint& point = *along.point;
  w = 0;
  if (point.GetNumero() == 0) return MekTessEdgeIter::kWKnown;
  if (point.GetlWOk()) {
    w = point.GetW();
    return static_cast<short>(point.GetQualPt());
  }

  double position[3], uv[2], computed = 0;
  point.GetXyz(position);
  point.GetUv(uv);
  bool isOnEdge = false;
  const int place = face.CalPtsOnEdge(along.bar, MekTessFace::kParameterOnly, position, uv, isOnEdge, computed, false);
  // The result reaches w only after this test, so a failed search leaves it at 0.
  if (place > MekTessFace::kInsidePortion || !isOnEdge) return MekTessEdgeIter::kWNotFound;
  w = computed;
  return MekTessEdgeIter::kWComputed;
}

}  // namespace

// Both uses must be bound before any is counted, because PointsOf compares a use with the first
// one to recognise a seam.
void MekTessEdgeIter::Initialize(MekTessEdge* edge) {
  BindUses(edge);
  for (Use& use : _Uses) use.pointCount = static_cast<int>(PointsOf(use).size());
}

void MekTessEdgeIter::BindUses(MekTessEdge* edge) {
  _Edge = edge;
  _Uses = {};
  for (int number = 1; edge && number <= 2; ++number) {
    const MekTessEdgeUse& use = edge->GetUse(number);
    // An edge contour runs against its loop, so it follows the edge where the loop does not.
    _Uses[number - 1] = {.face = use.face ? use.face->GetInFace() : nullptr,
                         .tessFace = use.face,
                         .pcurve = use.pcurve,
                         .contour = use.contour,
                         .sameSense = use.sense == 0};
  }
}

// An invalid number gets a shared empty use, so the getters answer null or 0 without a test of
// their own.
const MekTessEdgeIter::Use& MekTessEdgeIter::UseAt(int use) const {
  static constexpr Use kNone;
  return use == 1 || use == 2 ? _Uses[use - 1] : kNone;
}

// The use must be the element of _Uses itself, not a copy: the second use is recognised by its
// address.
std::vector<EdgeContourPoint> MekTessEdgeIter::PointsOf(const Use& use) const {
  std::vector<EdgeContourPoint> points = PointsAlongEdgeContour(
      use.contour, LeavesOutAuxiliaryPoints() ? EdgeContourFilter::kRealPoints : EdgeContourFilter::kAllPoints);
  if (points.empty()) return points;
  if (!KnowsExtraPoints() && use.contour->GetType() == MekTessTypes::ContourEdgeDegenerate) points.resize(1);
  if (!KnowsExtraPoints() || !MekTessInfo::IncrDegenTriangles()) return points;

  // The extra points of a seam are numbered along its first use, and the second runs the other way.
  const bool isReturnOfSeam = &use == &_Uses[1] && use.tessFace == _Uses[0].tessFace;
  // Mirrors the index for the returning side: with a last index of 5, point 2 is looked up as 4.
  // Point 1 is kept in any case.
  const int lastIndex = points.back().index;
  std::erase_if(points, [&](const EdgeContourPoint& point) {
    return point.index > 1 &&
           _Edge->IsPointIndexMarkedAsExtra(isReturnOfSeam ? lastIndex + 1 - point.index : point.index);
  });
  return points;
}

void MekTessEdgeIter::GetEdgeNuPts(int use, int* numbers) const {
  const std::vector<EdgeContourPoint> points = PointsOf(UseAt(use));
  // A mesh changed since Initialize could give more points than the caller's array holds, so
  // nothing is written then.
  if (std::ssize(points) != GetEdgeNbPts(use)) return MekRIXnull();
  for (const EdgeContourPoint& along : points) *numbers++ = DeliveredNumber(along.point, UseAt(use).tessFace);
}

void MekTessEdgeIter::GetEdgeW(int use, double* parameters, short* statuses) const {
  if (use == 0) return WriteSampleParameters(parameters, statuses);
  const Use& chosen = UseAt(use);
  const std::vector<EdgeContourPoint> points = PointsOf(chosen);
  if (std::ssize(points) != chosen.pointCount) return MekRIXnull();
  if (points.empty()) return;

  WriteEndParameters(chosen, parameters, statuses);
  if (!KnowsExtraPoints() && points.front().point->GetNumero() == 0) {
    parameters[0] = 0;
    statuses[0] = kWNotFound;
  }
  // The ends are already filled in; of 5 points this handles ranks 1 to 3, of 2 points none.
  for (int rank = 1; rank + 1 < chosen.pointCount; ++rank)
    statuses[rank] = FindParameter(*chosen.tessFace, points[rank], parameters[rank]);
}

void MekTessEdgeIter::WriteEndParameters(const Use& use, double* parameters, short* statuses) const {
  const MekTessPointOnCurve* first = _Edge->GetFirstPoint();
  const MekTessPointOnCurve* last = _Edge->GetLastPoint();
  if (!use.sameSense) std::swap(first, last);
  // The last point is written before the first, so that on a use of one point, where both fall on
  // rank 0, the first sample's parameter stays.
  for (const auto& [rank, sample] : {std::pair(use.pointCount - 1, last), std::pair(0, first)}) {
    parameters[rank] = sample ? sample->GetParameter() : 0;
    statuses[rank] = sample ? kWKnown : kWNotFound;
  }
}

void MekTessEdgeIter::WriteSampleParameters(double* parameters, short* statuses) const {
  if (!_Edge || HasUses()) return;
  int rank = 0;
  for (const MekTessPointOnCurve* sample = _Edge->GetFirstPoint(); sample; sample = sample->GetNext(), ++rank) {
    // Stops before writing beyond arrays sized by the edge's point count, should the sample chain
    // be longer.
    if (rank >= _Edge->GetCountPoints()) MekThrowIndexOutOfRange(rank, 0, _Edge->GetCountPoints());
    parameters[rank] = sample->GetParameter();
    statuses[rank] = kWKnown;
  }
}
