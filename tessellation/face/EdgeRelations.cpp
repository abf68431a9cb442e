// What a face asks of its edges while and after it is meshed: whether a bar joins two of them, and how its points fit
// the polylines that an incremental run was given.

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

using namespace MekTessTypes;

namespace {

// Looks for the two ends of a bar among the points along the edges of one domain.
class EndSearch {
 public:
  enum Outcome { kGoOn, kBothFound, kEdgeUnusable };

  EndSearch(const MekTessFace& face, const MekTessBarre& bar) : _Face(face), _Bar(bar) {}

  Outcome Visit(const MekTessEdge& edge) {
    _AtStart = _Face.PointsAt(edge.GetStartVertex());
    _AtEnd = _Face.PointsAt(edge.GetEndVertex());
    const MekTessEdgeUse& use = edge.GetUse(edge.GetUse(1).face == &_Face ? 1 : 2);
    if (_AtStart.empty() || _AtEnd.empty() || use.face != &_Face) return kEdgeUnusable;
    if (!_Face.GetFaceOK() || !use.contour || !use.contour->GetBarre()) return kGoOn;
    return Walk(*use.contour->GetBarre(), WalksForward(use)) ? kBothFound : kGoOn;
  }

 private:
  static bool Holds(const std::vector<MekTessPoint*>& points, const MekTessPoint* point) {
    return std::find(points.begin(), points.end(), point) != points.end();
  }

  // An edge contour runs against its use, so it sets out from the vertex at which the use arrives.
  bool WalksForward(const MekTessEdgeUse& use) const {
    const MekTessBarre& entry = *use.contour->GetBarre();
    for (const MekTessPoint* point : use.sense ? _AtEnd : _AtStart)
      if (const BarEnd end = entry.EndAt(point)) return end == AtStart;
    return use.sense != 0;
  }

  bool Walk(const MekTessBarre& entry, bool forward) {
    int verticesMet = 0;
    const MekTessBarre* bar = &entry;
    do {
      const MekTessPoint* point = bar->GetPoint1();
      verticesMet += Holds(_AtStart, point) + Holds(_AtEnd, point);
      _FirstMet |= point == _Bar.GetPoint1();
      _SecondMet |= point == _Bar.GetPoint2();
      if (_FirstMet && _SecondMet) return true;
      bar = forward ? bar->GetBarreSuiv() : bar->GetBarrePrec();
    } while (verticesMet < 2 && bar && bar != &entry && bar->GetType() != BarreInner);
    return false;
  }

  const MekTessFace& _Face;
  const MekTessBarre& _Bar;
  std::vector<MekTessPoint*> _AtStart, _AtEnd;
  bool _FirstMet = false, _SecondMet = false;
};

bool HasTwoEnds(const MekTessBarre* bar) {
  return bar && bar->GetPoint1() && bar->GetPoint2() && !bar->JoinsPointToItself();
}

bool TouchesEdge(MekTessBarre& bar, BarEnd end) {
  for (const auto spoke : bar.BarsAround(end))
    if (IsEdgeContour(spoke._Bar->ContourType())) return true;
  return false;
}

// Whether a point inside one edge of the face also lies on another, or twice on the same.
bool HasRepeatedEdgePoint(const MekTessFace& face) {
  std::unordered_set<const MekTessPoint*> met;
  for (const MekTessEdge* edge : face.Edges()) {
    const std::vector<MekTessPoint*> points = edge->GetListOfTessPoints(&face, true);
    if (points.empty()) continue;
    met.insert({points.front(), points.back()});
    for (std::size_t index = 1; index + 1 < points.size(); ++index)
      if (!met.insert(points[index]).second) return true;
  }
  return false;
}

}  // namespace

bool MekTessFace::TestSiBarreInterneRelieEdges(MekTessBarre* bar) const {
  if (!HasTwoEnds(bar)) return false;
  for (const MekTessDomain& domain : EdgeDomains()) {
    EndSearch search(*this, *bar);
    for (const MekTessEdge* edge : domain.Edges())
      if (const EndSearch::Outcome outcome = search.Visit(*edge)) return outcome == EndSearch::kBothFound;
  }
  return false;
}

bool MekTessFace::TestSiBarreInterneRelieEdges2(MekTessBarre* bar) const {
  if (!HasTwoEnds(bar)) return false;
  if (!bar->GetContour() || !bar->GetBarreJum()) return TestSiBarreInterneRelieEdges(bar);
  return TouchesEdge(*bar, AtStart) && TouchesEdge(*bar, AtEnd);
}

void MekTessFace::CheckForMofidication() {
  if (!KnownFaceAttrib()) return;
  for (MekTessEdge* edge : Edges()) {
    std::vector<MekTessPoint*> extras;
    std::vector<int> indexes;
    const bool fits = edge->GetExtraPoints(this, extras, indexes);
    for (const int index : indexes) edge->MarkExtraPointIndex(index);
    if (fits && indexes.empty()) continue;
    _Modified = true;
    edge->FlagInputMeshChanged();
  }
}

void MekTessFace::MakeWaterTight(bool checkOnly) {
  CleanUpExtraPointChains();
  _WaterTightTouched = !checkOnly && HasRepeatedEdgePoint(*this);
  if (_WaterTightTouched) return;
  for (MekTessEdge* edge : Edges())
    if (!edge->MakeWaterTight(this, checkOnly, _ExtraPointChains)) _WaterTightTouched = true;
}
