// The bars are first made into a plane graph: each is cut at the vertices that lie on it, and bars over the same two
// vertices add up to one weighted pair of half-bars. Turning as sharply left as possible at every vertex then traces
// the boundaries of the faces. Winding numbers spread from the outside inward, changing by the weight of each bar
// crossed. All decisions on position use exact predicates.

#include "platform/math/MekPolyPolygonWNBuilder2D.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "platform/math/MekMathBox2D.h"
#include "platform/math/MekPolyExactArithmetic.h"

namespace {

using Bar = std::pair<int, int>;
constexpr int kNone = -1;

bool ComesBefore(const MekMathPoint2D& a, const MekMathPoint2D& b) {
  return a[0] < b[0] || (a[0] == b[0] && a[1] < b[1]);
}

class PlaneGraph {
 public:
  // Half-bars come in pairs: the reverse of half-bar i is i ^ 1.
  struct HalfBar {
    int from;
    int weight;
    int next = kNone;
    int cycle = kNone;
  };

  struct Cycle {
    std::vector<int> halfBars;
    int leftmost;            // Its first vertex from left to right.
    bool isOutline = false;  // It runs round the outside of a connected part of the graph.
    int winding = 0;
    int face = kNone;
  };

  PlaneGraph(const std::vector<MekMathPoint2D>& vertices, const std::vector<Bar>& bars) : _Vertices(vertices) {
    for (const auto& [ends, weight] : CutAndAddUp(bars)) {
      if (weight == 0) continue;
      _HalfBars.push_back({ends.first, weight});
      _HalfBars.push_back({ends.second, -weight});
    }
  }

  bool HasCrossing() const {
    for (int first = 0; first < CountHalfBars(); first += 2) {
      const MekMathBox2D box(From(first), To(first));
      for (int second = first + 2; second < CountHalfBars(); second += 2)
        if (box.IsIntersecting(MekMathBox2D(From(second), To(second))) && Straddles(first, second) &&
            Straddles(second, first))
          return true;
    }
    return false;
  }

  std::vector<MekPolyPolygon2D::Face> MakeFaces(const MekPolyPolygonWNBuilder2D::WindingRule& rule) {
    TraceCycles(LinkHalfBars());
    std::vector<MekPolyPolygon2D::Face> faces(1);
    for (const int outline : OutlinesFromLeftToRight()) {
      const Cycle* around = InnermostCycleAround(_Vertices[_Cycles[outline].leftmost]);
      _Cycles[outline].winding = around ? around->winding : 0;
      _Cycles[outline].face = around ? around->face : 0;
      SpreadInward(outline, rule, faces);
    }
    for (const Cycle& cycle : _Cycles) {
      MekPolyPolygon2D::Loop& loop = faces[cycle.face].loops.emplace_back();
      for (const int halfBar : cycle.halfBars) loop.push_back(_HalfBars[halfBar].from);
    }
    return faces;
  }

 private:
  int CountHalfBars() const { return static_cast<int>(_HalfBars.size()); }
  const MekMathPoint2D& From(int halfBar) const { return _Vertices[_HalfBars[halfBar].from]; }
  const MekMathPoint2D& To(int halfBar) const { return From(halfBar ^ 1); }
  int SideOf(int halfBar, const MekMathPoint2D& point) const {
    return MekPolyExactArithmetic::Orientation2D(From(halfBar), To(halfBar), point);
  }
  bool Straddles(int line, int other) const { return SideOf(line, From(other)) * SideOf(line, To(other)) < 0; }

  // Gives the net number of bars that run from left to right over each piece.
  std::map<Bar, int> CutAndAddUp(const std::vector<Bar>& bars) const {
    const auto byPosition = [&](int a, int b) { return ComesBefore(_Vertices[a], _Vertices[b]); };
    std::vector<int> sorted(_Vertices.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), byPosition);
    sorted.erase(std::unique(sorted.begin(), sorted.end(), [&](int a, int b) { return !byPosition(a, b); }),
                 sorted.end());

    std::map<Bar, int> weights;
    for (const auto& [from, to] : bars) {
      const auto start = std::lower_bound(sorted.begin(), sorted.end(), from, byPosition);
      const auto end = std::lower_bound(sorted.begin(), sorted.end(), to, byPosition);
      const auto left = std::min(start, end), right = std::max(start, end);
      int previous = *left;
      for (auto vertex = left + 1; vertex <= right; ++vertex) {
        if (MekPolyExactArithmetic::Orientation2D(_Vertices[*left], _Vertices[*right], _Vertices[*vertex])) continue;
        weights[{previous, *vertex}] += start < end ? 1 : -1;
        previous = *vertex;
      }
    }
    return weights;
  }

  // Gives the half-bars that leave each vertex: counter-clockwise, those that head to the right first.
  std::vector<std::vector<int>> LinkHalfBars() {
    std::vector<std::vector<int>> fans(_Vertices.size());
    for (int halfBar = 0; halfBar < CountHalfBars(); ++halfBar) fans[_HalfBars[halfBar].from].push_back(halfBar);
    for (std::vector<int>& fan : fans) {
      std::sort(fan.begin(), fan.end(),
                [&](int a, int b) { return a % 2 != b % 2 ? a % 2 == 0 : SideOf(a, To(b)) > 0; });
      for (size_t rank = 0; rank < fan.size(); ++rank) _HalfBars[fan[(rank + 1) % fan.size()] ^ 1].next = fan[rank];
    }
    return fans;
  }

  void TraceCycles(const std::vector<std::vector<int>>& fans) {
    for (int start = 0; start < CountHalfBars(); ++start) {
      if (_HalfBars[start].cycle != kNone) continue;
      const int index = static_cast<int>(_Cycles.size());
      Cycle cycle{{}, _HalfBars[start].from};
      for (int halfBar = start; _HalfBars[halfBar].cycle == kNone; halfBar = _HalfBars[halfBar].next) {
        _HalfBars[halfBar].cycle = index;
        cycle.halfBars.push_back(halfBar);
        if (ComesBefore(From(halfBar), _Vertices[cycle.leftmost])) cycle.leftmost = _HalfBars[halfBar].from;
      }
      // Only an outline has the space to the left of its leftmost vertex on its own side.
      const int topmost = fans[cycle.leftmost].back();
      cycle.isOutline = _HalfBars[topmost].cycle == index && topmost % 2 == 0;
      _Cycles.push_back(std::move(cycle));
    }
  }

  // In this order a part of the graph comes before the parts that lie inside it.
  std::vector<int> OutlinesFromLeftToRight() const {
    std::vector<int> outlines;
    for (int cycle = 0; cycle < static_cast<int>(_Cycles.size()); ++cycle)
      if (_Cycles[cycle].isOutline) outlines.push_back(cycle);
    std::sort(outlines.begin(), outlines.end(), [&](int a, int b) {
      return ComesBefore(_Vertices[_Cycles[a].leftmost], _Vertices[_Cycles[b].leftmost]);
    });
    return outlines;
  }

  bool Encloses(const Cycle& cycle, const MekMathPoint2D& point) const {
    bool inside = false;
    for (const int halfBar : cycle.halfBars) {
      const bool startsBelow = From(halfBar)[1] <= point[1], endsBelow = To(halfBar)[1] <= point[1];
      if (startsBelow != endsBelow && (SideOf(halfBar, point) > 0) == startsBelow) inside = !inside;
    }
    return inside;
  }

  // Among the cycles that have a face already; the innermost one got its face last.
  const Cycle* InnermostCycleAround(const MekMathPoint2D& point) const {
    const Cycle* innermost = nullptr;
    for (const Cycle& cycle : _Cycles)
      if (!cycle.isOutline && cycle.face > (innermost ? innermost->face : kNone) && Encloses(cycle, point))
        innermost = &cycle;
    return innermost;
  }

  void SpreadInward(int outline, const MekPolyPolygonWNBuilder2D::WindingRule& rule,
                    std::vector<MekPolyPolygon2D::Face>& faces) {
    for (std::vector<int> pending{outline}; !pending.empty();) {
      const Cycle& known = _Cycles[pending.back()];
      pending.pop_back();
      for (const int halfBar : known.halfBars) {
        const HalfBar& reverse = _HalfBars[halfBar ^ 1];
        Cycle& across = _Cycles[reverse.cycle];
        if (across.face != kNone) continue;
        across.winding = known.winding + reverse.weight;
        across.face = static_cast<int>(faces.size());
        faces.push_back({{}, !rule.IsInside(across.winding)});
        pending.push_back(reverse.cycle);
      }
    }
  }

  const std::vector<MekMathPoint2D>& _Vertices;
  std::vector<HalfBar> _HalfBars;  // The even ones head to the right.
  std::vector<Cycle> _Cycles;
};

}  // namespace

int MekPolyPolygonWNBuilder2D::AddVertex(const MekMathPoint2D& position) {
  _Vertices.push_back(position);
  return static_cast<int>(_Vertices.size()) - 1;
}

bool MekPolyPolygonWNBuilder2D::Run(const WindingRule& rule) {
  _Polygon._Faces.clear();
  PlaneGraph graph(_Vertices, _Bars);
  if (graph.HasCrossing()) return false;
  _Polygon._Faces = graph.MakeFaces(rule);
  return true;
}
