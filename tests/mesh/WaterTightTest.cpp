/*
 * Checks how the polyline that a face has along an edge is fitted to the points already known for
 * that edge. The fixture builds a fan of triangles whose outer bars form the edge contour, and
 * Know attaches the known polyline to the edge. MakeWaterTight then moves the extra points or only
 * marks them, and Listed and Delivered read back what the edge lists and what it stores. The fan
 * must be built before any of these last three is called.
 */
#include <gmock/gmock.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "samples/BuiltInBodies.h"
#include "tessellation/contour/MekTessContour.h"
#include "tessellation/mesh/MekTessAssCont.h"
#include "tessellation/mesh/MekTessBarre.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/known/MekTessEdgeCacheInterface.h"
#include "tessellation/store/MekTessEdgeIncrInfo.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

namespace {

using namespace MekTessTypes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using Positions = std::vector<MekMathPoint>;

class IncrementalStore final : public MekTessStore {
 public:
  using MekTessStore::StoreEdge;
  // Coordinates come packed, three doubles to a point. Points are appended, so a store serves one
  // delivery.
  void StoreEdge(MekEdge*, bool, int count, double* xyz, MekTessEdgeIncrInfo* info) override {
    for (int point = 0; point < count; ++point) _Polyline.emplace_back(xyz + 3 * point);
    _Report = std::string(info->IsKnown() ? "known" : "new") + (info->HasChanged() ? ", changed" : "") +
              (info->IsUntouchedByWaterTight() ? "" : ", not tight");
  }

  Positions _Polyline;
  std::string _Report;
};

// A fan of triangles from one apex to the points of an edge, which its edge contour lists in the given order.
class WaterTight : public RunStateTest {
 protected:
  // Each pair of neighbouring points gives one triangle and one outer bar: six points make five
  // triangles and twenty bars.
  void BuildFan(const Positions& alongEdge, const MekMathPoint& apexPosition) {
    MekTessPoint* const apex = AddPoint(apexPosition);
    for (const MekMathPoint& position : alongEdge) _AlongEdge.push_back(AddPoint(position));
    MekTessBarre* previousOuter = nullptr;
    MekTessBarre* previousSpoke = nullptr;
    for (std::size_t index = 1; index < _AlongEdge.size(); ++index) {
      MekTessPoint *from = _AlongEdge[index - 1], *to = _AlongEdge[index];
      MekTessBarre* const outer = &_Bars.emplace_back(0, BarreEdge, from, to, &_EdgeContour);
      MekTessBarre* const inner = &_Bars.emplace_back(0, BarreBoundary, to, from, &_Triangles);
      MekTessBarre* const up = &_Bars.emplace_back(0, BarreInner, from, apex, &_Triangles);
      MekTessBarre* const down = &_Bars.emplace_back(0, BarreInner, apex, to, &_Triangles);
      LinkBars(inner, up);
      LinkBars(up, down);
      LinkBars(down, inner);
      // On the first pass the previous bars are null, here and for the spokes. The last outer bar
      // is not linked back to the first, so the chain stays open even where the edge is closed.
      LinkBars(previousOuter, outer);
      MakeTwins(outer, inner);
      MakeTwins(previousSpoke, up);
      previousOuter = outer;
      previousSpoke = down;
    }
    _EdgeContour.SetBarre(&_Bars.front());
    _Edge.SetContourEdge(1, &_Face, &_EdgeContour, nullptr, 1);
  }

  void Know(const Positions& polyline) {
    // The parameter set has one dimension, so a point's x serves as its parameter on the edge.
    MekMathSetOfPointsND points(3), parameters(1);
    for (const MekMathPoint& point : polyline) {
      points.AddPoint(point.data());
      parameters.AddPoint(point.data());
    }
    _Edge.GetEdge()->PutAttribute(std::make_unique<MekEdgeUsePolygonalAttr>(
        std::make_unique<MekTessEdgeCacheInterface>(*_Edge.GetEdge(), points, parameters)));
  }

  Positions Listed(bool withExtras) const {
    Positions positions;
    for (const MekTessPoint* point : _Edge.GetListOfTessPoints(&_Face, withExtras))
      positions.emplace_back(point->GetXyz());
    return positions;
  }

  bool MakeWaterTight(bool checkOnly) {
    const bool fits = _Edge.MakeWaterTight(&_Face, checkOnly, _Chains);
    // The returned answer and the flag kept on the edge must be opposites after every call,
    // whether it checks or repairs.
    EXPECT_NE(fits, _Edge.DidFailToMakeWaterTight());
    return fits;
  }

  std::pair<Positions, std::string> Delivered(MekTessIncrMode mode) {
    // The mode is static and outlasts this call, so each delivery sets its own.
    MekTessInfo::_IncrMode = mode;
    IncrementalStore store;
    store.AskForCurveDataAsDoubles();
    _Edge.GetResult(store);
    return {store._Polyline, store._Report};
  }

  void FlagInputMeshChanged() { _Edge.FlagInputMeshChanged(); }

  const Positions _Known = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  // Against the known points, those at x = 1, 3 and 3.5 are extra: the first lies in the first
  // known segment, the other two in the second.
  const Positions _Bulging = {{0, 0, 0}, {1, -0.1, 0}, {2, 0, 0}, {3, -1, 0}, {3.5, -0.6, 0}, {4, 0, 0}};
  const MekMathPoint _FarApex{2, 5, 0};
  std::vector<MekTessPoint*> _AlongEdge;
  std::vector<MekTessExtraPointChain> _Chains;

 private:
  MekTessPoint* AddPoint(const MekMathPoint& position) { return &_Points.emplace_back(0, position.data(), MekMathK); }

  const SampleBody _Box = MakeBuiltInBody("box");
  // Members are initialized in order of declaration: the edge needs the box, the edge group needs
  // the face, and the edge contour needs the group.
  MekTessEdge _Edge{_Box._Body->GetEdges()[0], true, nullptr, nullptr, nullptr, {}, {}, nullptr, nullptr, nullptr};
  PlaneFace _Face;
  MekTessAssCont _EdgeGroup{AssContEdges, nullptr, &_Face};
  MekTessContour _EdgeContour{0, ContourEdge, &_EdgeGroup, nullptr};
  MekTessContour _Triangles{0, ContourTriangle, nullptr, nullptr};
  // A deque, as a vector that grows would move its points and bars and break the pointers between
  // them.
  std::deque<MekTessPoint> _Points;
  std::deque<MekTessBarre> _Bars;
};

TEST_F(WaterTight, RepairPutsEveryExtraPointOnItsKnownChord) {
  BuildFan(_Bulging, _FarApex);
  // Known in the reverse order, to show that the face's line may run against it.
  Know({_Known.rbegin(), _Known.rend()});
  EXPECT_TRUE(MakeWaterTight(false));
  // Each extra point drops onto its chord, as (3, -1) goes to (3, 0), and the points already known
  // stay put.
  EXPECT_EQ(Listed(true), (Positions{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3.5, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(Listed(false), _Known);
  const auto& points = _AlongEdge;
  // A chain includes the known points at both its ends, so the point at x = 2 closes one chain and
  // opens the next.
  EXPECT_THAT(_Chains, ElementsAre(ElementsAre(points[0], points[1], points[2]),
                                   ElementsAre(points[2], points[3], points[4], points[5])));
}

TEST_F(WaterTight, NoPointMovesWhenOneWouldFoldATriangle) {
  // The apex lies between (3, -1) and its place on the chord, (3, 0), so that move would turn the
  // triangles beside it over. The point at x = 1 could move without harm, yet it stays too: the
  // repair is all or nothing.
  BuildFan(_Bulging, {3, -0.5, 0});
  Know(_Known);
  EXPECT_FALSE(MakeWaterTight(false));
  EXPECT_EQ(Listed(false), _Bulging);
  EXPECT_THAT(_Chains, IsEmpty());
}

TEST_F(WaterTight, CheckingMarksExtraPointsWhereTheyAre) {
  BuildFan(_Bulging, _FarApex);
  EXPECT_TRUE(MakeWaterTight(true)) << "nothing is known yet";
  Know(_Known);
  // Checking answers false because there are extra points, but still marks them, so that the list
  // without extras shrinks to the known points.
  EXPECT_FALSE(MakeWaterTight(true));
  EXPECT_EQ(Listed(true), _Bulging);
  EXPECT_EQ(Listed(false), _Known);
}

TEST_F(WaterTight, AnIncrementalResultIsTheFacesPolylineWithWhatBecameOfIt) {
  BuildFan(_Bulging, _FarApex);
  EXPECT_THAT(Delivered(MekTessIncrDegenTriangles), Pair(_Bulging, "new"));
  Know(_Known);
  FlagInputMeshChanged();
  EXPECT_THAT(Delivered(MekTessIncrPropagate), Pair(_Bulging, "known, changed"));
  MakeWaterTight(true);
  // The same marked edge is delivered in two modes: this one keeps the extra points in the
  // polyline, the next leaves them out.
  EXPECT_THAT(Delivered(MekTessIncrMarkExtraEdgePoints), Pair(_Bulging, "known, changed, not tight"));
  EXPECT_THAT(Delivered(MekTessIncrDegenTriangles), Pair(_Known, "known, changed, not tight"));
}

TEST_F(WaterTight, AVertexIsNeverExtra) {
  BuildFan(_Bulging, _FarApex);
  // The point at (3, -1) is not among the known points, and as a vertex it cannot be taken as
  // extra, so the whole fit fails.
  _AlongEdge[3]->SetType(PointVertex);
  Know(_Known);
  EXPECT_FALSE(MakeWaterTight(false));
  EXPECT_EQ(Listed(false), _Bulging);
}

TEST_F(WaterTight, AFaceThatRunsPastTheKnownEndDoesNotFit) {
  // The line reaches the known end at (4, 0), leaves it for (5, 1) and comes back. Matching end
  // points are thus not enough for a fit.
  BuildFan({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 1, 0}, {4, 0, 0}}, _FarApex);
  Know(_Known);
  EXPECT_FALSE(MakeWaterTight(false));
}

TEST_F(WaterTight, AClosedEdgeMayRunEitherWay) {
  BuildFan({{0, 0, 0}, {2, -0.1, 0}, {4, 0, 0}, {2, 9, 0}, {0, 0, 0}}, _FarApex);
  // Both ends coincide, so they cannot tell the direction. Only read backwards does the known line
  // go from (0, 0) straight to (4, 0), the chord on which (2, -0.1) lands at (2, 0).
  Know({{0, 0, 0}, {2, 9, 0}, {4, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(MakeWaterTight(false));
  EXPECT_EQ(Listed(true)[1], MekMathPoint(2, 0, 0));
}

}  // namespace
