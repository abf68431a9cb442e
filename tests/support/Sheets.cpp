/*
 * Draws a one-face body from a plan in (u, v), invents random plans, samples a body as far as its
 * face boundaries, and judges the mesh a face ends up with. SheetBuilder turns a plan's points
 * into shared vertices and edge chains and adds a single face from them. RandomPlanner accepts a
 * shape only if it keeps clear of the segments accepted before it. SteppedRun does not
 * triangulate, so a caller does that before FindSheetFault compares the mesh with the plan.
 */
#include "tests/support/Sheets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "samples/BodyBuilder.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tests/support/MeshValidator.h"

using namespace MekTessTypes;

namespace {

constexpr double kRadius = 12;

// Sums a fan of triangles from the first point: positive for a counter-clockwise polygon, negative
// for a clockwise hole, 0 below three points. A 16 by 16 square gives (256 + 256) / 2 = 256.
double AreaOf(const UvPolygon& polygon) {
  double doubleArea = 0;
  for (std::size_t index = 2; index < polygon.size(); ++index)
    doubleArea += Cross(polygon[index - 1] - polygon[0], polygon[index] - polygon[0]);
  return doubleArea / 2;
}

class SheetBuilder {
 public:
  explicit SheetBuilder(SheetPlan::Support support) : _Surface(MakeSurface(support)) {}

  SampleBody Build(const SheetPlan& plan) {
    FacePlan face{._Loops = {Chain(plan.outer, true)}, ._Orientation = plan.orientation, ._Area = plan.Area()};
    for (const UvPolygon& hole : plan.holes) face._Loops.push_back(Chain(hole, true));
    for (const UvPolygon& line : plan.lines) face._InnerLines.push_back(Chain(line, false));
    face._InnerVertices = plan.vertices;
    _Builder.AddFace(_Surface, face);
    return _Builder.FinishSheet();
  }

 private:
  MekSurface& MakeSurface(SheetPlan::Support support) {
    if (support == SheetPlan::kPlane) return _Builder.Make<MekPlane>(MekMathAxis());
    if (support == SheetPlan::kCylinder) return _Builder.Make<MekCylinder>(MekMathAxis(), kRadius);
    return _Builder.Make<MekSphere>(MekMathAxis(), kRadius);
  }

  // Places are looked up by exact coordinates, so chains that meet at equal (u, v) share a vertex.
  // A new place enters the map as null and is filled here.
  MekVertex& VertexAt(const MekMathPoint2D& uv) {
    MekVertex*& vertex = _Vertices[{uv[0], uv[1]}];
    if (!vertex) vertex = &_Builder.AddVertex(_Surface.EvalPoint(_Surface.CreateParam(uv[0], uv[1])));
    return *vertex;
  }

  EdgeChain Chain(const UvPolygon& points, bool closed) {
    EdgeChain chain;
    // A closed chain wraps round and has as many edges as points; an open one stops one short, so
    // three points give two edges.
    for (std::size_t index = 0; index + !closed < points.size(); ++index) {
      const MekMathPoint2D &from = points[index], &to = points[(index + 1) % points.size()];
      MekVertex &start = VertexAt(from), &end = VertexAt(to);
      // Off the plane the edge follows a line in (u, v) whose direction has length 1, so its
      // parameter is a distance: from (0, 0) to (3, 4) it runs from 0 to 5.
      MekEdge& edge =
          _Surface.IsATypeOf(MekPlaneType)
              ? _Builder.AddSegment(start, end)
              : _Builder.AddEdge(start, end, _Builder.Make<MekPLine>(_Surface, from, (to - from).Normalized()), 0,
                                 from.DistanceTo(to));
      chain.emplace_back(edge, 1, from, to);
    }
    return chain;
  }

  // Has to stay declared before _Surface, whose initialiser already calls MakeSurface on it.
  BodyBuilder _Builder{"sheet", 0.05};
  MekSurface& _Surface;
  std::map<std::pair<double, double>, MekVertex*> _Vertices;
};

// --- Random plans ---

double DistanceToSegment(const MekMathPoint2D& point, const MekMathPoint2D& a, const MekMathPoint2D& b) {
  // Clamping keeps the nearest place within the segment. A lone vertex is stored as a segment of
  // equal ends, which would divide 0 by 0.
  const double share = a == b ? 0 : std::clamp(Dot(point - a, b - a) / a.SquareDistanceTo(b), 0.0, 1.0);
  return point.DistanceTo(a + (b - a) * share);
}

bool Encloses(const UvPolygon& polygon, const MekMathPoint2D& point) {
  bool inside = false;
  for (std::size_t index = 0; index < polygon.size(); ++index) {
    const MekMathPoint2D &a = polygon[index], &b = polygon[(index + 1) % polygon.size()];
    // Flips at each side that crosses the ray from the point toward larger u. The half-open test
    // keeps a corner at the point's height from counting twice. In the square from 0 to 4, (1, 1)
    // meets just the side u = 4 and is inside. Either direction of the polygon works.
    if ((a[1] > point[1]) != (b[1] > point[1]) && (Cross(b - a, point - a) > 0) == (b[1] > a[1])) inside = !inside;
  }
  return inside;
}

class RandomPlanner {
 public:
  RandomPlanner(std::mt19937& random, bool onLattice) : _Random(random), _OnLattice(onLattice) {}

  SheetPlan Make() {
    _Plan.support = static_cast<SheetPlan::Support>(_Random() % 3);
    _Plan.orientation = _Random() % 2 ? 1 : -1;
    do {
      _Segments.clear();
      _Plan.outer = _Random() % 2 ? UvPolygon{{-8, -8}, {8, -8}, {8, 8}, {-8, 8}} : Star({}, 5, 10, 5 + _Random() % 6);
    } while (!Take(_Plan.outer, true));

    for (int tries = _Random() % 12; tries > 0; --tries) {
      const MekMathPoint2D centre = Snap({Between(-7, 7), Between(-7, 7)});
      const unsigned kind = _Random() % 3;
      UvPolygon shape = kind == 0 ? Star(centre, 1, 3, 3 + _Random() % 4) : UvPolygon{centre};
      if (kind == 1)
        for (int count = 1 + _Random() % 3; count > 0; --count)
          shape.push_back(Snap(shape.back() + MekMathVector2D(Between(-5, 5), Between(-5, 5))));
      // Take comes last because it records the segments: a shape refused after it would still
      // block later ones.
      if (!IsInFace(shape) || (kind == 0 && (AreaOf(shape) < 0.4 || Swallows(shape))) || !Take(shape, kind == 0))
        continue;
      if (kind == 0) _Plan.holes.emplace_back(shape.rbegin(), shape.rend());
      if (kind == 1) _Plan.lines.push_back(shape);
      if (kind == 2) _Plan.vertices.push_back(centre);
    }
    return _Plan;
  }

 private:
  using Segment = std::pair<MekMathPoint2D, MekMathPoint2D>;
  static constexpr double kClearance = 0.2;

  double Between(double low, double high) { return low + (high - low) * static_cast<double>(_Random() % 100000) / 1e5; }
  MekMathPoint2D Snap(const MekMathPoint2D& point) const {
    return _OnLattice ? MekMathPoint2D(std::round(point[0]), std::round(point[1])) : point;
  }

  UvPolygon Star(const MekMathPoint2D& centre, double inner, double outer, int count) {
    UvPolygon star;
    for (int index = 0; index < count; ++index) {
      // The shift stays under 0.4 of a sector, so corners keep their order. With three corners,
      // neighbours are less than 1.4 * 120 = 168 degrees apart, so before snapping the centre lies
      // inside.
      const double angle = Mek2PI * (index + Between(0, 0.4)) / count;
      star.push_back(Snap(centre + MekMathVector2D(std::cos(angle), std::sin(angle)) * Between(inner, outer)));
    }
    return star;
  }

  // One point is enough, since Take refuses shapes that cross a boundary, and the rest then lies
  // on the same side.
  bool IsInFace(const UvPolygon& shape) const {
    const auto holdsIt = [&](const UvPolygon& polygon) { return Encloses(polygon, shape.front()); };
    return holdsIt(_Plan.outer) && std::ranges::none_of(_Plan.holes, holdsIt);
  }
  // An earlier hole, line or vertex wholly inside the new hole crosses nothing, so Take alone
  // would let it pass.
  bool Swallows(const UvPolygon& hole) const {
    return std::ranges::any_of(_Segments, [&](const Segment& segment) { return Encloses(hole, segment.first); });
  }

  // Segments of one shape may share an end.
  static bool Clash(const Segment& first, const Segment& second, bool ofOneShape) {
    // Only the shared end is excused. The other ends are still measured, so a side that folds back
    // onto its neighbour clashes.
    const auto reaches = [&](const Segment& from, const Segment& to) {
      for (const MekMathPoint2D& end : {from.first, from.second})
        if (!(ofOneShape && (end == to.first || end == to.second)) &&
            DistanceToSegment(end, to.first, to.second) < kClearance)
          return true;
      return false;
    };
    const auto straddles = [](const Segment& a, const Segment& b) {
      return Cross(a.second - a.first, b.first - a.first) * Cross(a.second - a.first, b.second - a.first) < 0;
    };
    // The distances of the ends miss a plain cross: (-1, 0) to (1, 0) and (0, -1) to (0, 1) have
    // all ends 1 away from the other segment. Touching and overlapping in line are left to
    // reaches.
    return reaches(first, second) || reaches(second, first) || (straddles(first, second) && straddles(second, first));
  }

  bool Take(const UvPolygon& shape, bool closed) {
    // Each point counts itself, hence more than 1. Clash excuses equal ends within a shape, so a
    // chain that returns to its own point is caught here.
    for (const MekMathPoint2D& point : shape)
      if (std::ranges::count_if(shape, [&](const auto& other) { return point.DistanceTo(other) < kClearance; }) > 1)
        return false;
    std::vector<Segment> added;
    // The first pass runs even for a single open point and records it as a segment of equal ends,
    // which keeps later shapes clear of it.
    for (std::size_t index = 0; index == 0 || index + !closed < shape.size(); ++index) {
      const Segment segment{shape[index], shape[(index + 1) % shape.size()]};
      if (std::ranges::any_of(_Segments, [&](const Segment& other) { return Clash(segment, other, false); }) ||
          std::ranges::any_of(added, [&](const Segment& other) { return Clash(segment, other, true); }))
        return false;
      added.push_back(segment);
    }
    _Segments.insert(_Segments.end(), added.begin(), added.end());
    return true;
  }

  std::mt19937& _Random;
  const bool _OnLattice;
  SheetPlan _Plan;
  std::vector<Segment> _Segments;
};

// --- Judging ---

bool HasFlatTriangle(const MekTessContour& contour) {
  const MekTessBarre* bar = contour.GetBarre();
  // The limit grows with the squared length of one side, so it judges shape and not size: a side
  // of 10 sets it at 1e-8.
  return contour.NbBarre() == 3 &&
         std::abs(SignedAreaUv(contour)) < 1e-10 * bar->GetPoint1()->SquareDistPtUv(bar->GetPoint2());
}

// A point near the place is not enough: a bar around it must belong to a finished contour or, if
// accepted, to a piece.
bool IsCornerOfTriangle(const MekTessFace& face, const MekMathPoint2D& uv, bool orOfPiece) {
  for (const MekTessPoint* point : face.Points())
    if (point->PositionUv().DistanceTo(uv) < 2 * face.GetTolerances().GetMinDeltaUV())
      for (const auto [bar, end] : point->BarsAround())
        if (IsFinished(bar->ContourType()) || (orOfPiece && bar->ContourType() == ContourPiece)) return true;
  return false;
}

int CountPieces(const MekTessFace& face) {
  int pieces = 0;
  for (const MekTessContour* contour : ContoursOf(face))
    pieces += contour->GetType() == ContourPiece && contour->GetAssCont()->GetType() == AssContPolygons;
  return pieces;
}

}  // namespace

double SheetPlan::Area() const {
  double area = AreaOf(outer);
  for (const UvPolygon& hole : holes) area += AreaOf(hole);
  return area;
}

// Braces follow the order of SheetPlan's first four fields, and C++ allows the trailing commas, so
// that part can be pasted as an initialiser.
std::ostream& operator<<(std::ostream& out, const SheetPlan& plan) {
  const auto print = [&](const UvPolygon& polygon) {
    out << '{';
    for (const MekMathPoint2D& point : polygon) out << '{' << point[0] << ", " << point[1] << "}, ";
    out << "}, ";
  };
  print(plan.outer);
  for (const std::vector<UvPolygon>* polygons : {&plan.holes, &plan.lines}) {
    out << '{';
    std::ranges::for_each(*polygons, print);
    out << "}, ";
  }
  print(plan.vertices);
  return out << "support " << plan.support << ", orientation " << plan.orientation;
}

SampleBody MakeSheet(const SheetPlan& plan) { return SheetBuilder(plan.support).Build(plan); }

SheetPlan RandomSheet(std::mt19937& random, bool onLattice) { return RandomPlanner(random, onLattice).Make(); }

// The members' order matters: _Transaction is made from _Settings' parameters, and the sampler,
// which is given the address of _Container, is destroyed before it.
SteppedRun::SteppedRun(const SampleBody& sample, const MekTessSettings& settings)
    : _Settings(settings), _Transaction(_Settings.GetParameters()) {
  const MekTessParameters& parameters = _Settings.GetParameters();
  const MekTolerance& tolerance = MekGetDefaultTolerance();
  const auto tolerances = MekTessToleranceSet::ForSag(tolerance.GetResolution(), settings.GetSag(), false);
  MekTessInfo::Initialize(parameters, tolerances, tolerance);
  _Sampler.emplace(_Settings, tolerances, &_Container);

  // Faces are requested before the container's lists are walked. Vertices then run before the
  // curves, and the curves are discretised before RunDisc.
  for (MekFace* face : sample._Body->GetFaces()) _Container.GetFace(*face, tolerances, false, 1);
  for (const auto& vertex : _Container.GetListTessVertex())
    vertex->Run(parameters, tolerances, *_Sampler, sample._Body);
  for (const auto& curve : _Container.GetListTessCurves()) {
    _Sampler->GetCurveSampler()->SetCurve(curve.get());
    _Sampler->GetCurveSampler()->Discretize(&_Container);
  }
  for (const auto& face : _Container.GetListTessFaces()) face->RunDisc(parameters);
}

std::string FindSheetFault(const SheetPlan& plan, const MekTessFace& face, bool allowsPieces) {
  if (!face.GetFaceOK()) return "the face was given up";
  if (const ::testing::AssertionResult sound = IsSound(face); !sound) return sound.message();
  const MeshCensus census = TakeCensus(face);
  const int pieces = allowsPieces ? CountPieces(face) : 0;
  // Without allowsPieces the count of pieces is 0 and any polygon is a fault. With it, 3 polygons
  // of which 2 are pieces still leave 1.
  if (census.polygons - pieces + census.innerContours > 0) return "polygons are left";
  // Pieces are not finished triangles, so when there are some the census's whole area is compared.
  // A plan of 256 has a leeway of 0.256.
  if (std::abs((pieces > 0 ? census.area : census.finishedArea) - plan.Area()) > 1e-3 * plan.Area())
    return "the triangles miss the area";

  for (const MekTessContour* contour : ContoursOf(face)) {
    if (IsFinished(contour->GetType()) && HasFlatTriangle(*contour)) return "a triangle is flat";
    if (contour->GetType() == ContourEdgeSegment && !IsFinished(contour->GetBarre()->TwinContourType()))
      return "an inner edge is no side of a triangle";
  }
  const auto isCorner = [&](const MekMathPoint2D& uv) { return IsCornerOfTriangle(face, uv, pieces > 0); };
  const auto passesThrough = [&](const UvPolygon& points) { return std::ranges::all_of(points, isCorner); };
  if (!passesThrough(plan.vertices) || !std::ranges::all_of(plan.lines, passesThrough))
    return "a vertex is no corner of a triangle";
  return "";
}
