// Fitting an edge to a polyline that the caller already has.
//
// Meshing a face may add points on its edges. The neighbour across a known edge is not meshed again and keeps a single
// segment there, so each run of such extra points is moved onto that segment and no gap opens:
//
//            x---x
//           /     \         ->       k---x---x---k
//          k-------k

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekMathLine.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/mesh/MekTessPoint.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tessellation/store/MekTessEdgeQueryInterface.h"

namespace {

template <class Item>
void Append(std::vector<Item>& list, std::vector<Item>& items) {
  list.insert(list.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

struct ExtraPoints {
  std::vector<MekTessPoint*> points;
  std::vector<int> indexes;
  std::vector<MekTessExtraPointChain> chains;
};

// Compares the points of a face along an edge with the edge's known polyline.
class PolylineMatcher {
 public:
  PolylineMatcher(const MekTessEdge& edge, const MekTessEdgeQueryInterface& known, std::vector<MekTessPoint*> points)
      : _Edge(edge), _Known(known), _Points(std::move(points)), _KnownCount(known.GetNumberOfPoints()) {
    const MekGeoFactory* const factory = edge.GetEdge()->GetFactory();
    _SquareTolerance = (factory ? factory->GetTolerance() : MekGetDefaultTolerance()).GetSquareResolution();
  }

  // The ends tell in which direction to walk, except on a closed edge, where both have to be tried.
  std::optional<ExtraPoints> FindExtraPoints() const {
    if (_KnownCount < 2) MekRIXnull();
    if (_KnownCount < 2 || _KnownCount > static_cast<int>(_Points.size())) return std::nullopt;
    std::optional<ExtraPoints> extras = Walk(false);
    return extras ? extras : Walk(true);
  }

 private:
  // The rank counts the known points in the direction of the walk.
  bool Matches(const MekTessPoint& point, int rank, bool backwards) const {
    double xyz[3];
    _Known.GetPtCoord(backwards ? _KnownCount - 1 - rank : rank, xyz);
    return MekMathPoint(xyz).SquareDistanceTo(MekMathPoint(point.GetXyz())) <= _SquareTolerance;
  }

  // A point that stands for a vertex, or that another face shares, cannot be moved on behalf of this one.
  bool MayBeExtra(const MekTessPoint& point, int index, const ExtraPoints& found) const {
    const bool isShared = point.GetPtsFaceNext() && point.GetPtsFaceNext() != &point;
    return !isShared && !MekTessTypes::IsAtVertex(point.GetType()) && !_Edge.IsPointIndexMarkedAsExtra(index) &&
           std::find(found.points.begin(), found.points.end(), &point) == found.points.end();
  }

  // Follows the face's points and the known ones side by side: each point matches the next known point or is one that
  // the face added since, and each run of added points becomes a chain between two known ones. Nothing when they do
  // not fit.
  std::optional<ExtraPoints> Walk(bool backwards) const {
    const int lastRank = _KnownCount - 1;
    if (!Matches(*_Points.front(), 0, backwards) || !Matches(*_Points.back(), lastRank, backwards)) return std::nullopt;

    ExtraPoints found;
    MekTessExtraPointChain chain = {_Points.front()};
    int rank = 1;
    for (std::size_t position = 1; position < _Points.size(); ++position) {
      if (rank > lastRank) return std::nullopt;
      MekTessPoint* const point = _Points[position];
      const int index = static_cast<int>(position) + 1;
      chain.push_back(point);
      if (position + 1 == _Points.size() || Matches(*point, rank, backwards)) {
        if (chain.size() > 2) found.chains.push_back(chain);
        chain = {point};
        ++rank;
      } else if (MayBeExtra(*point, index, found)) {
        found.points.push_back(point);
        found.indexes.push_back(index);
      } else {
        return std::nullopt;
      }
    }
    if (rank != _KnownCount) return std::nullopt;
    return found;
  }

  const MekTessEdge& _Edge;
  const MekTessEdgeQueryInterface& _Known;
  std::vector<MekTessPoint*> _Points;
  int _KnownCount;
  double _SquareTolerance;
};

// Moves every extra point onto the chord of its chain, or none when one of them would fold a triangle.
bool ProjectOntoChords(const std::vector<MekTessExtraPointChain>& chains) {
  std::vector<std::pair<MekTessPoint*, MekMathPoint>> moves;
  for (const MekTessExtraPointChain& chain : chains) {
    const MekMathLine chord(MekMathPoint(chain.front()->GetXyz()), MekMathPoint(chain.back()->GetXyz()));
    for (MekTessPoint* point : std::span(chain).subspan(1, chain.size() - 2)) {
      const MekMathPoint target = chord.Project(MekMathPoint(point->GetXyz()));
      if (!point->IsOkToModifyXYZ(target.data())) return false;
      moves.emplace_back(point, target);
    }
  }
  for (const auto& [point, target] : moves) point->SetXyz(target.data());
  return true;
}

}  // namespace

MekEdgeUsePolygonalAttr* MekTessEdge::KnownEdgeAttrib() const {
  if (!_Edge) return nullptr;
  auto* const attribute = static_cast<MekEdgeUsePolygonalAttr*>(_Edge->GetAttribute(MekEdgeUsePolygonalAttr::_UAID));
  return attribute && attribute->GetQuery() && attribute->GetQuery()->GetNumberOfPoints() > 0 ? attribute : nullptr;
}

// --- Polylines from the store's cache ---

bool MekTessEdge::HasParametersOf(const MekTessPointOnEdgeCache* chain) const {
  const MekTessPointOnCurve* point = _FirstPoint;
  for (; point && chain; point = point->GetNext(), chain = chain->GetNext())
    if (point->GetParameter() != chain->GetGlobalParameter()) return false;
  return !point && !chain;
}

bool MekTessEdge::HasNormalizedParameters(std::span<const double> parameters) const {
  if (!_FirstPoint || !_LastPoint) return false;
  const double start = _FirstPoint->GetParameter();
  const double span = _LastPoint->GetParameter() - start;
  const MekTessPointOnCurve* point = _FirstPoint;
  for (const double parameter : parameters) {
    if (!point || (point->GetParameter() - start) / span != parameter) return false;
    point = point->GetNext();
  }
  return !point;
}

MekTessEdge::CacheOutcome MekTessEdge::SetDiscretizationFromCache(MekTessPointOnEdgeCache* chain, int count,
                                                                  const double* parameters) {
  if (!chain) {
    if (!parameters) return kPolylineToRebuild;
    if (count > 0 && HasNormalizedParameters(std::span(parameters, count))) return kPolylineComplete;
    DropPolyline();
    return kPolylineToRebuild;
  }
  if (HasParametersOf(chain)) return kPolylineComplete;
  DropPolyline();
  for (MekTessPointOnEdgeCache* cached = chain; cached; cached = cached->GetNext()) {
    _LastPoint = InsertPoint(*cached, _LastPoint, nullptr);
    if (!_FirstPoint) _FirstPoint = _LastPoint;
  }
  return kPolylineComplete;
}

// --- Extra points ---

bool MekTessEdge::IsPointIndexMarkedAsExtra(int index) const {
  return std::find(_ExtraPointIndexes.begin(), _ExtraPointIndexes.end(), index) != _ExtraPointIndexes.end();
}

bool MekTessEdge::GetExtraPoints(const MekTessFace* face, std::vector<MekTessPoint*>& extras, std::vector<int>& indexes,
                                 std::vector<MekTessExtraPointChain>* chains) const {
  if (!_Edge) {
    MekRIXnull();
    return false;
  }
  const MekEdgeUsePolygonalAttr* const known = KnownEdgeAttrib();
  if (!known) return true;
  std::vector<MekTessPoint*> points = GetListOfTessPoints(face, true);
  if (points.size() < 3) return true;

  std::optional<ExtraPoints> found = PolylineMatcher(*this, *known->GetQuery(), std::move(points)).FindExtraPoints();
  if (!found) return false;
  Append(extras, found->points);
  Append(indexes, found->indexes);
  if (chains) Append(*chains, found->chains);
  return true;
}

bool MekTessEdge::MakeWaterTight(const MekTessFace* face, bool checkOnly, std::vector<MekTessExtraPointChain>& chains) {
  ExtraPoints found;
  _FailedToMakeWaterTight = true;
  if (!GetExtraPoints(face, found.points, found.indexes, &found.chains)) return false;
  if (!checkOnly && !ProjectOntoChords(found.chains)) return false;

  Append(_ExtraPointIndexes, found.indexes);
  if (!checkOnly) Append(chains, found.chains);
  _FailedToMakeWaterTight = checkOnly && !found.points.empty();
  return !_FailedToMakeWaterTight;
}
