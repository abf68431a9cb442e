// The last resort for a contour that the triangulators have left: a triangulation of its (u, v) positions that asks no
// questions and always ends. The leftmost corner of a polygon is convex. If its ear is empty it is cut off; otherwise
// the point that reaches farthest into it can be seen from that corner, and the polygon is split between the two.

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "platform/math/MekMathBox2D.h"
#include "platform/math/MekMathPoint2D.h"
#include "tessellation/contour/triangulation/TriangulationSteps.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

using Polygon = std::vector<int>;
using Triple = std::array<int, 3>;

// From position `first` round to position `last`, both included.
Polygon CyclicRun(const Polygon& polygon, int first, int last) {
  Polygon run{polygon[first]};
  while (first != last) {
    first = (first + 1) % static_cast<int>(polygon.size());
    run.push_back(polygon[first]);
  }
  return run;
}

double TwiceArea(const MekMathPoint2D& a, const MekMathPoint2D& b, const MekMathPoint2D& c) {
  return Cross(b - a, c - a);
}

// The position of the point that lies in the ear at `tip`, farthest from its diagonal; -1 when there is none.
int DeepestInEar(const std::vector<MekMathPoint2D>& points, const Polygon& polygon, int before, int tip, int after) {
  const MekMathPoint2D &a = points[polygon[before]], &b = points[polygon[tip]], &c = points[polygon[after]];
  const double turn = TwiceArea(a, b, c);
  if (turn == 0) return -1;
  const double sign = turn > 0 ? 1 : -1;

  int deepest = -1;
  double greatestDepth = 0;
  for (int position = 0; position < static_cast<int>(polygon.size()); ++position) {
    const MekMathPoint2D& p = points[polygon[position]];
    if (p.SquareDistanceTo(a) == 0 || p.SquareDistanceTo(b) == 0 || p.SquareDistanceTo(c) == 0) continue;
    if (sign * TwiceArea(a, b, p) < 0 || sign * TwiceArea(b, c, p) < 0) continue;
    const double depth = sign * TwiceArea(c, a, p);
    if (deepest < 0 ? depth < 0 : depth <= greatestDepth) continue;
    deepest = position;
    greatestDepth = depth;
  }
  return deepest;
}

// False when a piece had fewer than three points.
bool Triangulate(const std::vector<MekMathPoint2D>& points, std::vector<Triple>& triples) {
  std::vector<Polygon> pending(1);
  for (int index = 0; index < static_cast<int>(points.size()); ++index) pending.back().push_back(index);

  bool isComplete = true;
  while (!pending.empty()) {
    const Polygon polygon = std::move(pending.back());
    pending.pop_back();
    const int size = static_cast<int>(polygon.size());
    if (size < 3) isComplete = false;
    if (size == 3) triples.push_back({polygon[0], polygon[1], polygon[2]});
    if (size <= 3) continue;

    const auto isLeftOf = [&points](int first, int second) { return points[first].GetX() < points[second].GetX(); };
    const int tip = static_cast<int>(std::min_element(polygon.begin(), polygon.end(), isLeftOf) - polygon.begin());
    const int before = (tip + size - 1) % size, after = (tip + 1) % size;
    const int deepest = DeepestInEar(points, polygon, before, tip, after);
    const auto [from, to] = deepest < 0 ? std::pair(after, before) : std::pair(deepest, tip);
    pending.push_back(CyclicRun(polygon, from, to));
    pending.push_back(CyclicRun(polygon, to, from));
  }
  return isComplete;
}

// The starts of the bars, with the longer side of their box first.
std::vector<MekMathPoint2D> PlanePoints(const std::vector<MekTessBarre*>& bars) {
  const auto extent = [&bars](Axis axis) {
    const auto isLower = [axis](auto* first, auto* second) {
      return StartLevel(first, axis) < StartLevel(second, axis);
    };
    const auto [low, high] = std::minmax_element(bars.begin(), bars.end(), isLower);
    return StartLevel(*high, axis) - StartLevel(*low, axis);
  };
  const Axis longAxis = !bars.empty() && extent(AxisV) > extent(AxisU) ? AxisV : AxisU;
  std::vector<MekMathPoint2D> points;
  for (const MekTessBarre* bar : bars) points.emplace_back(StartLevel(bar, longAxis), StartLevel(bar, Other(longAxis)));
  return points;
}

// Makes triangles of a contour's bars and of new pairs of twins.
class TriangleBuilder {
 public:
  TriangleBuilder(MekTessFace& face, const std::vector<MekTessBarre*>& bars) : _Face(face), _Bars(bars) {}

  void Add(Triple corners, MekTessAssCont& target) {
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    MekTessContour* triangle = _Face.CreateContour(ContourTriangle, &target);
    target.AddContour(AtHead, triangle);
    MekTessBarre* const sides[] = {Side(corners[0], corners[1]), Side(corners[1], corners[2]),
                                   Side(corners[2], corners[0])};
    triangle->SetBarre(sides[0]);
    triangle->SetConvexite(CvxConvex);
    for (int index = 0; index < 3; ++index) {
      sides[index]->SetContour(triangle);
      LinkBars(sides[index], sides[(index + 1) % 3]);
    }
  }
  bool LacksATwin() const { return !_Unmatched.empty(); }

 private:
  MekTessBarre* Side(int from, int to) {
    if (to == (from + 1) % static_cast<int>(_Bars.size())) return _Bars[from];
    MekTessBarre* bar = _Face.CreateBarre(BarreInner, _Bars[from]->GetPoint1(), _Bars[to]->GetPoint1(), nullptr);
    if (const auto twin = _Unmatched.extract({to, from}))
      MakeTwins(bar, twin.mapped());
    else
      _Unmatched[{from, to}] = bar;
    return bar;
  }

  MekTessFace& _Face;
  const std::vector<MekTessBarre*>& _Bars;
  std::map<std::pair<int, int>, MekTessBarre*> _Unmatched;
};

}  // namespace

int MekTessContour::TrianFill(MekTessFace& face, MekTessAssCont& target, MekTessContour*& next) {
  next = _Next;
  return TrianFill(face, target);
}

int MekTessContour::TrianFill(MekTessFace& face, MekTessAssCont& target) {
  if (!_Group) return ReportNull(kFilled);
  std::vector<MekTessBarre*> bars;
  for (MekTessBarre* bar : BarChain(_Entry)) {
    if (!bar->GetPoint1()) return ReportNull(kFilled);
    bars.push_back(bar);
  }

  std::vector<Triple> triples;
  const bool isComplete = Triangulate(PlanePoints(bars), triples);
  TriangleBuilder builder(face, bars);
  for (const Triple& triple : triples) builder.Add(triple, target);
  _Group->RemoveContour(this);

  if (builder.LacksATwin()) return kFillLacksTwin;
  return isComplete ? kFilled : kFillMetEmptyPiece;
}
