/*
 * Builds hand-made meshes and solids and stores them as face and edge caches in a chosen style,
 * then reads cached buffers back as triangles and a volume. Curve parameters per edge come first;
 * from them a face's loop is laid out in (u, v) and filled by cutting ears. Writing a face cache
 * then evaluates positions and normals, turns the mesh if the layout sign asks for it, and fills
 * either the combined or the separate form. Edge caches take the same parameter lists and the same
 * end vertices, which is what makes faces and edges agree point for point.
 */
#include "tests/support/CacheFixtures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekVertex.h"
#include "samples/BodyBuilder.h"

namespace {

void Require(bool condition, const char* complaint) {
  if (!condition) throw std::invalid_argument(complaint);
}

double StartParam(const MekEdge& edge) { return edge.GetStartPoint()->GetParam().GetParam(); }
double EndParam(const MekEdge& edge) { return edge.GetEndPoint()->GetParam().GetParam(); }

MekMathPoint VertexPoint(const MekVertex& vertex) { return vertex.GetPoint()->GetMathPoint(); }

// The edge's point at a curve parameter; its vertices at its ends, as the stores deliver them.
MekMathPoint EdgePoint(const MekEdge& edge, const std::vector<double>& params, std::size_t rank) {
  // The ends come from the vertices whatever the parameters say, so edges that meet in a vertex
  // get the identical position there. A list of one parameter yields the start vertex.
  if (rank == 0) return VertexPoint(*edge.GetStartVertex());
  if (rank + 1 == params.size()) return VertexPoint(*edge.GetEndVertex());
  const MekEdgeCurve& curve = *edge.GetCurve();
  return curve.EvalPoint(curve.CreateParam(params[rank]));
}

// The values a line or an edge cache keeps for its points: the curve parameters, or 0 at the first to 1 at the last.
std::vector<double> StoredParams(const std::vector<double>& params, CacheStyle::Params form) {
  // Lists of fewer than two values go back unchanged under either form, since their span would be
  // zero. Otherwise parameters 2, 3, 6 become 0, 0.25, 1.
  if (form == CacheStyle::Params::kCurve || params.size() < 2) return params;
  std::vector<double> stored(params.size());
  const double first = params.front(), span = params.back() - params.front();
  for (std::size_t rank = 0; rank < params.size(); ++rank) stored[rank] = (params[rank] - first) / span;
  // Set outright, so that the ends are exactly 0 and 1; with falling parameters the division would
  // leave a negative zero at the first.
  stored.front() = 0.0;
  stored.back() = 1.0;
  return stored;
}

// ---- Filling a loop in (u, v) ----

class EarCutter {
 public:
  // Keeps a reference to the points, which must outlive the cutter. The ring holds point numbers
  // and is put counter-clockwise: the sum is twice the signed area, and a negative one reverses
  // the ring. The convexity and emptiness tests rely on that direction.
  explicit EarCutter(const std::vector<MekMathPoint2D>& uvs) : _Uvs(uvs), _Ring(uvs.size()) {
    std::iota(_Ring.begin(), _Ring.end(), 0);
    double area = 0;
    for (std::size_t k = 0; k < uvs.size(); ++k)
      area += Cross(uvs[k] - MekMathPoint2D(), uvs[(k + 1) % uvs.size()] - MekMathPoint2D());
    if (area < 0) std::ranges::reverse(_Ring);
    double extent = 0;
    for (const MekMathPoint2D& uv : uvs) extent = std::max({extent, std::abs(uv.GetX()), std::abs(uv.GetY())});
    // Cross products grow with the square of the coordinates, and so does the tolerance:
    // coordinates up to 40 give 1.6e-9. The extent is measured from the origin, not across the
    // loop.
    _Flat = 1e-12 * std::max(extent * extent, 1.0);
  }

  // Cuts one ear at a time, so a loop of n points gives n - 2 triangles, all counter-clockwise in
  // (u, v). For a unit square 0, 1, 2, 3 the four ears tie, the first wins, and the result is {3,
  // 0, 1} and {1, 2, 3}. Uses up the ring, so it can run only once on a cutter.
  std::vector<std::array<int, 3>> Cut() {
    std::vector<std::array<int, 3>> triangles;
    while (_Ring.size() > 3) {
      const std::size_t ear = BestEar();
      Require(ear != kNone, "a loop cannot be filled");
      triangles.push_back(Corners(ear));
      _Ring.erase(_Ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // The size is tested first, so a loop of fewer than three points throws before any corner is
    // looked up. The last triangle must have a real area too.
    Require(_Ring.size() == 3 && IsConvex(1), "a loop cannot be filled");
    triangles.push_back(Corners(1));
    return triangles;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::array<int, 3> Corners(std::size_t at) const {
    const std::size_t n = _Ring.size();
    // Adding n before taking one away keeps the unsigned index from wrapping below zero at
    // position 0.
    return {_Ring[(at + n - 1) % n], _Ring[at], _Ring[(at + 1) % n]};
  }
  const MekMathPoint2D& At(int point) const { return _Uvs[static_cast<std::size_t>(point)]; }

  bool IsConvex(std::size_t at) const {
    const auto [a, b, c] = Corners(at);
    // Strictly above the tolerance, so a point in the middle of a straight side is no ear. It
    // stays in the ring until it serves as a corner of a neighbour's triangle.
    return Cross(At(b) - At(a), At(c) - At(b)) > _Flat;
  }

  // No other point of the ring inside the ear or on its sides.
  bool IsEmpty(std::size_t at) const {
    const auto [a, b, c] = Corners(at);
    for (const int point : _Ring) {
      // Points are told apart by number, not by position: a second point at the same place as a
      // corner counts as inside and blocks the ear.
      if (point == a || point == b || point == c) continue;
      const MekMathPoint2D& p = At(point);
      if (Cross(At(b) - At(a), p - At(a)) >= -_Flat && Cross(At(c) - At(b), p - At(b)) >= -_Flat &&
          Cross(At(a) - At(c), p - At(c)) >= -_Flat)
        return false;
    }
    return true;
  }

  // Measured in (u, v), not in space. The arctangent of cross over dot needs no unit vectors and
  // holds for obtuse angles as well.
  double SmallestAngle(std::size_t at) const {
    const auto [a, b, c] = Corners(at);
    const auto angle = [this](int apex, int one, int other) {
      const MekMathVector2D u = At(one) - At(apex), v = At(other) - At(apex);
      return std::atan2(std::abs(Cross(u, v)), Dot(u, v));
    };
    return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
  }

  // Takes the ear whose smallest angle is largest, which puts off slivers. On a tie the earlier
  // position stays, so the outcome depends on where the loop starts. Answers kNone when no corner
  // qualifies.
  std::size_t BestEar() const {
    std::size_t best = kNone;
    double bestAngle = -1;
    for (std::size_t at = 0; at < _Ring.size(); ++at) {
      if (!IsConvex(at) || !IsEmpty(at)) continue;
      const double angle = SmallestAngle(at);
      if (angle > bestAngle) {
        bestAngle = angle;
        best = at;
      }
    }
    return best;
  }

  const std::vector<MekMathPoint2D>& _Uvs;
  std::vector<int> _Ring;
  double _Flat;
};

// ---- Turning a mesh by the layout sign ----

// A strip whose triangles all face the other way, as one or two strips: an odd strip reversed; an even one of 4 with
// its middle pair swapped; any other even one cut into two odd strips that share two points, the first reversed.
std::vector<std::vector<int>> TurnedStrip(const std::vector<int>& strip) {
  // Reversal turns only odd strips. Strip 0 1 2 3 4 starts with (0, 1, 2) and its reverse ends
  // with (2, 1, 0); but 0 1 2 3 reversed gives (3, 2, 1), which faces as (2, 1, 3) did before.
  // Hence the separate ways for even lengths.
  const std::size_t n = strip.size();
  if (n % 2 == 1) return {{strip.rbegin(), strip.rend()}};
  if (n == 4) return {{strip[0], strip[2], strip[1], strip[3]}};
  // Only 0 or 2 points can get here, which make no triangle, so there is nothing to turn.
  if (n < 4) return {strip};
  // The first part must have an odd length, and the second then has one too. With 6 points, first
  // is 3: the head becomes 2 1 0 and the tail is 1 2 3 4 5. The tail needs no reversal, because
  // starting it at an odd position already swaps the winding of its triangles. The two shared
  // points keep the triangle across the cut.
  const std::size_t half = n / 2, first = half % 2 == 1 ? half : half - 1;
  std::vector<int> head(strip.begin(), strip.begin() + static_cast<std::ptrdiff_t>(first));
  std::ranges::reverse(head);
  return {head, {strip.begin() + static_cast<std::ptrdiff_t>(first - 2), strip.end()}};
}

// A face's triangles, strips and fans in the winding in which they are to be stored. The entries
// are still plain point numbers; a writer scales them if its form needs it.
struct LaidOut {
  std::vector<std::array<int, 3>> _Triangles;
  std::vector<std::vector<int>> _Strips;
  std::vector<std::vector<int>> _Fans;
};

LaidOut LayOut(const FixtureFaceMesh& mesh, bool turned) {
  if (!turned) return {mesh._Triangles, mesh._Strips, mesh._Fans};
  LaidOut out;
  for (const auto& [a, b, c] : mesh._Triangles) out._Triangles.push_back({c, b, a});
  for (const std::vector<int>& strip : mesh._Strips)
    for (std::vector<int>& part : TurnedStrip(strip)) out._Strips.push_back(std::move(part));
  for (const std::vector<int>& fan : mesh._Fans) {
    std::vector<int> turnedFan = fan;
    // The hub stays first and only the rim is reversed: 0 1 2 3 becomes 0 3 2 1, so (0, 1, 2)
    // turns into (0, 2, 1). The size test keeps an empty fan from stepping past its end.
    if (turnedFan.size() > 1) std::reverse(turnedFan.begin() + 1, turnedFan.end());
    out._Fans.push_back(std::move(turnedFan));
  }
  return out;
}

std::size_t TotalOf(const std::vector<std::vector<int>>& runs) {
  std::size_t total = 0;
  for (const std::vector<int>& run : runs) total += run.size();
  return total;
}

// ---- The points of a face ----

struct FacePoint {
  MekMathPoint _Position;
  MekMathVector _Normal;
};

// The normals are the surface's own, not yet turned; the writers apply the sign.
std::vector<FacePoint> EvaluatePoints(const MekFace& face, const FixtureFaceMesh& mesh) {
  const MekSurface& surface = *face.GetSurface();
  std::vector<FacePoint> points;
  for (std::size_t k = 0; k < mesh._Uvs.size(); ++k) {
    MekSurEvalLocal local;
    surface.Eval(surface.CreateParam(mesh._Uvs[k].GetX(), mesh._Uvs[k].GetY()), MekSurEvalCommand::EvalUpToNormal,
                 local);
    const auto onEdge = mesh._OnEdges.find(static_cast<int>(k));
    // A point on an edge takes the position planned for it, not the surface's, so two faces that
    // share the edge get the same coordinates even if their surfaces differ slightly there.
    points.push_back({onEdge != mesh._OnEdges.end() ? onEdge->second : local.GetPoint(), local.GetNormal()});
  }
  return points;
}

struct FaceSigns {
  short _Field;  // the orientation field
  short _Mark;   // the layout mark
  bool _Turned;  // whether triangles and normals are turned
};

// The standard layout keeps the face's own orientation, a zero mark and the winding along Su x Sv.
// Otherwise the mark is the layout sign, and a negative sign turns the mesh. With a face
// orientation of -1 and a body orientation of 1 the sign is 1: nothing is turned, the classic
// field is 1, and the other family's field is -1.
FaceSigns SignsOf(const MekBody& body, const MekFace& face, const CacheStyle& style) {
  if (style._Layout == CacheStyle::Layout::kStandard) return {face.GetOrientation(), 0, false};
  const short sign = LayoutSignOf(body, face);
  const short field =
      style._Family == CacheStyle::Family::kClassic ? sign : static_cast<short>(-body.GetOrientationOf(face));
  return {field, sign, sign < 0};
}

bool HasSingleNormal(const MekFace& face, const CacheStyle& style) {
  switch (style._Normals) {
    case CacheStyle::Normals::kAlwaysSingle: return true;
    case CacheStyle::Normals::kPerVertex: return false;
    case CacheStyle::Normals::kPlanesSingle: break;
  }
  // Reached only for kPlanesSingle, where the kind of surface decides.
  return MekCast<MekPlane>(face.GetSurface()) != nullptr;
}

// Fills the poly buffers of a cache made in the combined form. Every index that goes into them is
// three times the point number, the offset of the point's first coordinate: point 7 is written as
// 21.
void WriteCombined(MekTessFaceDataCache& cache, const FixtureFaceMesh& mesh, const std::vector<FacePoint>& points,
                   const LaidOut& laid, const FaceSigns& signs, bool single, const CacheStyle& style) {
  const int n = static_cast<int>(points.size());
  MekMathPolyBuffers& buffers = *cache.ReserveGeometryBuffers(n, style._DoublePrecision, single);
  // Just one of the two position pointers is set, according to the precision; the loop below tests
  // them for each coordinate. Normals are floats in either case.
  float* floats = style._DoublePrecision ? nullptr : buffers.GetVertexCoordinatesBuffer_ForUpdate();
  double* doubles = style._DoublePrecision ? buffers.GetVertexDoubleCoordinatesBuffer_ForUpdate() : nullptr;
  float* vectors = buffers.GetVertexVectorBuffer_ForUpdate();
  // Single-precision (u, v) belong to one combination only, the visualisation layout of the
  // classic family; elsewhere they are doubles, if wanted at all.
  const bool floatUvs =
      style._Layout == CacheStyle::Layout::kVisualisation && style._Family == CacheStyle::Family::kClassic;
  double* uvs = style._WithUvs && !floatUvs ? buffers.GetVertexUVBuffer_ForUpdate() : nullptr;
  float* smallUvs = style._WithUvs && floatUvs ? buffers.GetVertexFloatUVBuffer_ForUpdate() : nullptr;
  const double sign = signs._Turned ? -1.0 : 1.0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    for (int axis = 0; axis < 3; ++axis) {
      if (floats) floats[3 * k + axis] = static_cast<float>(points[k]._Position[axis]);
      if (doubles) doubles[3 * k + axis] = points[k]._Position[axis];
      // With a single normal the buffers were reserved for that, so only the first point's is
      // written and it stands for the whole face.
      if (!single || k == 0) vectors[3 * k + axis] = static_cast<float>(sign * points[k]._Normal[axis]);
    }
    for (int axis = 0; axis < 2; ++axis) {
      const double value = axis == 0 ? mesh._Uvs[k].GetX() : mesh._Uvs[k].GetY();
      if (uvs) uvs[2 * k + axis] = value;
      if (smallUvs) smallUvs[2 * k + axis] = static_cast<float>(value);
    }
  }

  // The counts must be settled before the index buffers are fetched and filled: strips and fans
  // need both their number and the total of their points.
  buffers.InitializeTriangles(static_cast<int>(laid._Triangles.size()), static_cast<int>(laid._Strips.size()),
                              static_cast<int>(TotalOf(laid._Strips)), static_cast<int>(laid._Fans.size()),
                              static_cast<int>(TotalOf(laid._Fans)));
  int* corner = buffers.GetIsolatedTriangleBuffer_ForUpdate();
  for (const std::array<int, 3>& triangle : laid._Triangles)
    for (const int point : triangle) *corner++ = 3 * point;
  // Runs lie end to end without a separator, and only the counts tell where one stops. A reader
  // must therefore walk them in order.
  const auto writeRuns = [](const std::vector<std::vector<int>>& runs, int* counts, int* indices) {
    for (const std::vector<int>& run : runs) {
      *counts++ = static_cast<int>(run.size());
      for (const int point : run) *indices++ = 3 * point;
    }
  };
  writeRuns(laid._Strips, buffers.GetStripCountsBuffer_ForUpdate(), buffers.GetStripIndicesBuffer_ForUpdate());
  writeRuns(laid._Fans, buffers.GetFanCountsBuffer_ForUpdate(), buffers.GetFanIndicesBuffer_ForUpdate());
  buffers.SetOrientation(signs._Field);

  for (const FixtureFaceMesh::Line& line : mesh._Lines) {
    const std::vector<double> stored = StoredParams(line._CurveParams, style._Params);
    MekMathPolyBuffers::EdgeVertexLine& target =
        buffers.InitializeEdgeVertexLines(line._Edge->GetPersistentTag(), static_cast<int>(line._Points.size()));
    for (std::size_t rank = 0; rank < line._Points.size(); ++rank) {
      target._Indices[rank] = 3 * line._Points[rank];
      target._Params[rank] = stored[rank];
    }
    // The UV store keeps each line as a vertex index cache too.
    if (style._Family == CacheStyle::Family::kUV) {
      // Here the point number is stored plain, unlike in the edge vertex line above, which holds
      // three times it.
      MekTessVertexIndexCache* index =
          MekTessFaceDataCache::NewVertexIndexCache(cache, line._Edge, static_cast<int>(line._Points.size()), true);
      for (std::size_t rank = 0; rank < line._Points.size(); ++rank)
        index->_Points[rank] = {line._Points[rank], stored[rank], 1};
    }
  }
}

// Writes the same mesh into separate arrays of the cache. Indices are plain point numbers here,
// not multiplied by three, and (u, v) are doubles in every style.
void WriteSeparate(MekTessFaceDataCache& cache, const FixtureFaceMesh& mesh, const std::vector<FacePoint>& points,
                   const LaidOut& laid, const FaceSigns& signs, bool single, const CacheStyle& style) {
  const int n = static_cast<int>(points.size());
  float* floats = style._DoublePrecision ? nullptr : cache.NewVertexPositionCache(n);
  double* doubles = style._DoublePrecision ? cache.NewVertexDoublePositionCache(n) : nullptr;
  float* normals = cache.NewVertexNormalCache(single ? 1 : n);
  if (single) cache._NormalFlags |= MekTessFaceDataCache::kConstantNormal;
  double* uvs = style._WithUvs ? cache.NewVertexUVParamCache(n) : nullptr;
  const double sign = signs._Turned ? -1.0 : 1.0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    for (int axis = 0; axis < 3; ++axis) {
      if (floats) floats[3 * k + axis] = static_cast<float>(points[k]._Position[axis]);
      if (doubles) doubles[3 * k + axis] = points[k]._Position[axis];
      if (!single || k == 0) normals[3 * k + axis] = static_cast<float>(sign * points[k]._Normal[axis]);
    }
    if (uvs) {
      uvs[2 * k] = mesh._Uvs[k].GetX();
      uvs[2 * k + 1] = mesh._Uvs[k].GetY();
    }
  }
  // Room is asked for the isolated triangles only; strips and fans are added run by run
  // afterwards.
  int* corner = cache.NewTriangleStripFanCache(static_cast<int>(laid._Triangles.size()), 0, 0, 0, 0);
  for (const std::array<int, 3>& triangle : laid._Triangles)
    for (const int point : triangle) *corner++ = point;
  for (const std::vector<int>& strip : laid._Strips) cache._Strips.AddRun(strip);
  for (const std::vector<int>& fan : laid._Fans) cache._Fans.AddRun(fan);
  cache._Orientation = signs._Field;
  // Follows the choice of normals rather than the surface: a plane written with kPerVertex gets 0.
  cache._Planar = single ? 1 : 0;

  for (const FixtureFaceMesh::Line& line : mesh._Lines) {
    const std::vector<double> stored = StoredParams(line._CurveParams, style._Params);
    MekTessVertexIndexCache* index =
        MekTessFaceDataCache::NewVertexIndexCache(cache, line._Edge, static_cast<int>(line._Points.size()), true);
    for (std::size_t rank = 0; rank < line._Points.size(); ++rank)
      index->_Points[rank] = {line._Points[rank], stored[rank], 1};
  }
}

// ---- Fixture solids ----

MekMathAxis Axis(const MekMathPoint& origin, const MekMathVector& first, const MekMathVector& second) {
  return {origin, first, second};
}

}  // namespace

std::vector<double> ParamsAt(const MekEdge& edge, const std::vector<double>& fractions) {
  const double start = StartParam(edge), end = EndParam(edge);
  std::vector<double> params;
  for (const double fraction : fractions)
    params.push_back(fraction == 0 ? start : fraction == 1 ? end : start + fraction * (end - start));
  return params;
}

std::vector<double> EvenParams(const MekEdge& edge, int count) {
  std::vector<double> fractions;
  // A count of 5 gives 0, 0.25, 0.5, 0.75 and 1; a count of 1 gives the start alone and avoids
  // dividing by zero.
  for (int k = 0; k < count; ++k) fractions.push_back(count == 1 ? 0.0 : static_cast<double>(k) / (count - 1));
  return ParamsAt(edge, fractions);
}

// Walks the face's only loop, use by use, numbers its points in loop order, and fills the loop
// without adding inner points. An edge missing from the given map gets just its two ends. A
// cylinder's wall with 5 parameters on each circle and 2 on the seam has 10 points, hence 8
// triangles.
FixtureFaceMesh PlanFaceMesh(const MekFace& face, const EdgePoints& points) {
  const std::span<const MekBoundary> boundaries = face.GetBoundaries();
  Require(boundaries.size() == 1, "a face to fill has one loop and nothing else");
  FixtureFaceMesh mesh;
  std::vector<const MekEdge*> lined;
  int firstOfLoop = -1;
  for (const auto [cell, sense] : boundaries.front()._Domain->GetCells()) {
    const MekEdge* edge = MekCast<MekEdge>(cell);
    Require(edge != nullptr, "a loop of a face to fill holds a cell that is no edge");
    const auto found = points.find(edge);
    const std::vector<double> params =
        found != points.end() ? found->second : std::vector<double>{StartParam(*edge), EndParam(*edge)};
    Require(params.size() >= 2, "an edge needs two points at least");
    const MekEdgeCurve& curve = *edge->GetCurve();
    const MekPCurve& pcurve = *edge->GetPCurve(face, sense);

    // The use's points in the loop's direction; its first is the previous use's last.
    std::vector<int> numbers(params.size());
    for (std::size_t step = 0; step < params.size(); ++step) {
      // Numbers are filed by rank along the edge while the loop may run against it, so a line's
      // points match its parameters whatever the sense. With sense -1 and 5 parameters, step 0 is
      // rank 4.
      const std::size_t rank = sense > 0 ? step : params.size() - 1 - step;
      // The joint is not evaluated again, so consecutive uses must meet in (u, v) as well as in
      // space.
      if (step == 0 && !mesh._Uvs.empty()) {
        numbers[rank] = static_cast<int>(mesh._Uvs.size()) - 1;
        continue;
      }
      // The parameter belongs to the edge's curve and is converted to the one of this use's curve
      // on the surface. The sense picks that curve, which lets a seam land on either side of the
      // (u, v) domain.
      const MekSurParam uv =
          pcurve.EvalParamOnSurface(curve.ConvertParam(curve.CreateParam(params[rank]), curve, pcurve, false));
      numbers[rank] = static_cast<int>(mesh._Uvs.size());
      mesh._Uvs.emplace_back(uv.GetParamU(), uv.GetParamV());
      mesh._OnEdges[numbers[rank]] = EdgePoint(*edge, params, rank);
    }
    if (firstOfLoop < 0) firstOfLoop = numbers[sense > 0 ? 0 : params.size() - 1];
    // A seam occurs twice in its loop but gets one line, with the numbers of its first use. The
    // points of its second use are in the mesh without a line.
    if (std::ranges::find(lined, edge) == lined.end()) {
      lined.push_back(edge);
      mesh._Lines.push_back({edge, numbers, params});
    }
  }
  // The loop closes on its first point.
  const int last = static_cast<int>(mesh._Uvs.size()) - 1;
  // The closing point repeats the first and would block ears, so it goes before the filling. Lines
  // that ended on it now end on the first: a circle of 5 parameters on a plane gets the points 0 1
  // 2 3 0.
  mesh._Uvs.pop_back();
  mesh._OnEdges.erase(last);
  for (FixtureFaceMesh::Line& line : mesh._Lines) std::ranges::replace(line._Points, last, firstOfLoop);
  // The cutter winds counter-clockwise in (u, v) whichever way the loop ran, which is the standard
  // layout's winding along Su x Sv.
  mesh._Triangles = EarCutter(mesh._Uvs).Cut();
  return mesh;
}

// 1 when the two orientations differ and -1 when they agree. A sign of 1 means that Su x Sv points
// out of the material, which the volume below relies on.
short LayoutSignOf(const MekBody& body, const MekFace& face) {
  return static_cast<short>(-face.GetOrientation() * body.GetOrientationOf(face));
}

// The signs are worked out once and handed to both the layout of the triangles and the writer, so
// that winding and normals turn together. The mark tells a reader afterwards which layout it has.
MekRef<MekTessFaceDataCache> WriteFaceCache(const MekBody& body, const MekFace& face, const FixtureFaceMesh& mesh,
                                            const CacheStyle& style) {
  const bool combined = style._Form == CacheStyle::Form::kCombined;
  auto cache =
      MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(static_cast<int>(mesh._Lines.size()), combined));
  Require(static_cast<bool>(cache), "no memory for a face cache");
  const std::vector<FacePoint> points = EvaluatePoints(face, mesh);
  const FaceSigns signs = SignsOf(body, face, style);
  const LaidOut laid = LayOut(mesh, signs._Turned);
  const bool single = HasSingleNormal(face, style);
  if (combined)
    WriteCombined(*cache, mesh, points, laid, signs, single, style);
  else
    WriteSeparate(*cache, mesh, points, laid, signs, single, style);
  cache->SetLayoutMark(signs._Mark);
  return cache;
}

// Accepts a single point, whose curve parameter is then stored as it is, even in a style that asks
// for 0 to 1. Tangents are unit vectors along the edge at the curve parameters, and floats even
// when the positions are doubles.
MekRef<MekTessEdgeDataCache> WriteEdgeCache(const MekEdge& edge, const std::vector<double>& curveParams,
                                            const CacheStyle& style) {
  Require(!curveParams.empty(), "an edge cache needs a point");
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  const int n = static_cast<int>(curveParams.size());
  MekMathPolyBuffers& buffers = *cache->ReserveGeometryBuffers(n, style._DoublePrecision);
  float* floats = style._DoublePrecision ? nullptr : buffers.GetVertexCoordinatesBuffer_ForUpdate();
  double* doubles = style._DoublePrecision ? buffers.GetVertexDoubleCoordinatesBuffer_ForUpdate() : nullptr;
  float* tangents = style._WithTangents ? buffers.GetVertexVectorBuffer_ForUpdate() : nullptr;
  const std::vector<double> stored = StoredParams(curveParams, style._Params);
  std::copy(stored.begin(), stored.end(), buffers.GetVertexWBuffer_ForUpdate());
  const MekEdgeCurve& curve = *edge.GetCurve();
  for (std::size_t rank = 0; rank < curveParams.size(); ++rank) {
    const MekMathPoint point = EdgePoint(edge, curveParams, rank);
    const MekMathVector tangent = edge.EvalTangent(curve.CreateParam(curveParams[rank])).Normalized();
    for (int axis = 0; axis < 3; ++axis) {
      if (floats) floats[3 * rank + axis] = static_cast<float>(point[axis]);
      if (doubles) doubles[3 * rank + axis] = point[axis];
      if (tangents) tangents[3 * rank + axis] = static_cast<float>(tangent[axis]);
    }
  }
  return cache;
}

// The values of inShell go to the faces in the order of the addFace calls at the end. A corner's
// number is made of bits, 1 for x, 2 for y and 4 for z, so corner 5 is (40, 0, 20).
SampleBody FixtureBox(const std::array<short, 6>& inShell) {
  constexpr double kLength = 40, kWidth = 30, kHeight = 20;
  BodyBuilder builder("fixture_box", 0.05);
  std::array<MekVertex*, 8> corners;
  for (int corner = 0; corner < 8; ++corner)
    corners[corner] =
        &builder.AddVertex({corner & 1 ? kLength : 0.0, corner & 2 ? kWidth : 0.0, corner & 4 ? kHeight : 0.0});
  // The edge from corner a to corner b, made once, towards the greater coordinate.
  std::map<std::pair<int, int>, MekEdge*> edges;
  const auto edge = [&](int a, int b) -> MekEdge& {
    // The key is ordered, so callers must name the lower corner first, or a second edge would be
    // made between the same corners. Two faces ask for each edge, and both must get the same one.
    MekEdge*& made = edges[{a, b}];
    if (!made) made = &builder.AddSegment(*corners[a], *corners[b]);
    return *made;
  };
  // A face over the plane of the corners low, low + along and low + up, its box [0, a] x [0, b], with the material
  // on the side of its Su x Sv or on the other.
  const auto addFace = [&](int rank, int low, int along, int up, double a, double b, bool materialAbove) {
    const MekMathPoint origin = VertexPoint(*corners[low]);
    const MekMathVector first = (VertexPoint(*corners[low + along]) - origin).Normalized();
    const MekMathVector second = (VertexPoint(*corners[low + up]) - origin).Normalized();
    // Runs counter-clockwise round the box in (u, v). The third and fourth edges are passed
    // against their own direction, towards the lower corner, hence the sense of -1.
    const EdgeChain loop{{edge(low, low + along), 1, {0, 0}, {a, 0}},
                         {edge(low + along, low + along + up), 1, {a, 0}, {a, b}},
                         {edge(low + up, low + along + up), -1, {a, b}, {0, b}},
                         {edge(low, low + up), -1, {0, b}, {0, 0}}};
    FacePlan plan{{loop}, static_cast<short>(materialAbove ? -1 : 1), a * b};
    plan._InShell = inShell[static_cast<std::size_t>(rank)];
    builder.AddFace(builder.Make<MekPlane>(Axis(origin, first, second)), std::move(plan));
  };
  // The two directions are chosen so that their cross product points along the positive axis: y
  // then z for x, z then x for y. Opposite faces thus have parallel normals, and only the side of
  // the material tells them apart.
  addFace(0, 0, 1, 2, kLength, kWidth, true);    // bottom, +z
  addFace(1, 4, 1, 2, kLength, kWidth, false);   // top, +z
  addFace(2, 0, 2, 4, kWidth, kHeight, true);    // x = 0, +x
  addFace(3, 1, 2, 4, kWidth, kHeight, false);   // x = 40, +x
  addFace(4, 0, 4, 1, kHeight, kLength, true);   // y = 0, +y
  addFace(5, 2, 4, 1, kHeight, kLength, false);  // y = 30, +y
  return builder.FinishSolid(kLength * kWidth * kHeight);
}

// The order of making matters: the cache helpers below take the first edge as the bottom rim and
// the second face as the floor.
SampleBody FixtureCylinder(const std::array<short, 3>& inShell) {
  constexpr double kRadius = 10, kHeight = 30, kSection = MekPI * kRadius * kRadius;
  BodyBuilder builder("fixture_cylinder", 0.05);
  const MekMathAxis low({0, 0, 0}, MekMathI, MekMathJ), high({0, 0, kHeight}, MekMathI, MekMathJ);
  MekEdge& bottom = builder.AddCircle(low, kRadius);
  MekEdge& top = builder.AddCircle(high, kRadius);
  MekEdge& seam = builder.AddSegment(*bottom.GetStartVertex(), *top.GetStartVertex());
  const double around = 2 * MekPI * kRadius;
  // On the wall u is a length round the cylinder, from 0 to about 62.8, and v the height. The seam
  // is used twice, up at the far end of u and down at 0.
  FacePlan wall{{{{seam, 1, {around, 0}, {around, kHeight}},
                  {top, -1, {around, kHeight}, {0, kHeight}},
                  {seam, -1, {0, kHeight}, {0, 0}},
                  {bottom, 1, {0, 0}, {around, 0}}}},
                1,
                around * kHeight};
  wall._InShell = inShell[0];
  builder.AddFace(builder.Make<MekCylinder>(low, kRadius), std::move(wall));
  FacePlan floor{{{{bottom, 1}}}, -1, kSection};
  floor._InShell = inShell[1];
  builder.AddFace(builder.Make<MekPlane>(low), std::move(floor));
  FacePlan roof{{{{top, 1}}}, 1, kSection};
  roof._InShell = inShell[2];
  builder.AddFace(builder.Make<MekPlane>(high), std::move(roof));
  return builder.FinishSolid(kSection * kHeight);
}

// Undoes the writer's factor of three and gives point numbers. Strips and fans are unrolled with
// one winding throughout, so the result can be compared or summed without knowing how it was
// stored.
std::vector<std::array<int, 3>> TrianglesOfBuffers(const MekMathPolyBuffers& buffers) {
  std::vector<std::array<int, 3>> triangles;
  const auto add = [&](int a, int b, int c) { triangles.push_back({a / 3, b / 3, c / 3}); };
  const std::vector<int>& isolated = buffers.GetIsolatedTriangles();
  for (std::size_t t = 0; t + 2 < isolated.size(); t += 3) add(isolated[t], isolated[t + 1], isolated[t + 2]);
  std::size_t start = 0;
  for (const int count : buffers.GetStripCounts()) {
    const int* strip = buffers.GetStripIndices().data() + start;
    for (int k = 2; k < count; ++k) {
      // Each further strip point flips the winding, so odd steps swap the first two corners:
      // points 0 1 2 3 give (0, 1, 2) and (2, 1, 3).
      if (k % 2 == 0)
        add(strip[k - 2], strip[k - 1], strip[k]);
      else
        add(strip[k - 1], strip[k - 2], strip[k]);
    }
    start += static_cast<std::size_t>(count);
  }
  start = 0;
  for (const int count : buffers.GetFanCounts()) {
    const int* fan = buffers.GetFanIndices().data() + start;
    for (int k = 1; k + 1 < count; ++k) add(fan[0], fan[k], fan[k + 1]);
    start += static_cast<std::size_t>(count);
  }
  return triangles;
}

MekMathPoint PositionInBuffers(const MekMathPolyBuffers& buffers, int vertex) {
  const std::size_t at = 3 * static_cast<std::size_t>(vertex);
  const std::vector<float>& floats = buffers.GetVertexCoordinates();
  const std::vector<double>& doubles = buffers.GetVertexDoubleCoordinates();
  // The precision is told by which array is filled; the floats win if they are there.
  return floats.empty() ? MekMathPoint(doubles[at], doubles[at + 1], doubles[at + 2])
                        : MekMathPoint(floats[at], floats[at + 1], floats[at + 2]);
}

// Sums the signed tetrahedra from the origin to each triangle, which gives the enclosed volume if
// the caches cover a closed body and fit along the edges. For the fixture box the three faces
// through the origin add nothing and the other three 8000 each, 24000 in all. Faces wound into the
// material would count negatively.
double SignedVolumeOfCaches(const MekBody& body, const std::map<const MekFace*, MekRef<MekTessFaceDataCache>>& caches) {
  double volume = 0;
  for (const auto& [face, cache] : caches) {
    const auto buffers = MekRef<const MekMathPolyBuffers>::Adopt(cache->GetPolyBuffers());
    Require(static_cast<bool>(buffers), "a cache answers no poly buffers");
    // The standard layout winds triangles along Su x Sv; out of the material is the layout sign's way.
    const double outwards = cache->GetLayoutMark() != 0 ? 1.0 : LayoutSignOf(body, *face);
    for (const auto& [a, b, c] : TrianglesOfBuffers(*buffers)) {
      const MekMathPoint pa = PositionInBuffers(*buffers, a), pb = PositionInBuffers(*buffers, b),
                         pc = PositionInBuffers(*buffers, c);
      volume += outwards * Dot(pa - MekMathO, Cross(pb - MekMathO, pc - MekMathO)) / 6;
    }
  }
  return volume;
}

// Gives the floor one rim point that neither the rim's edge cache nor the wall has, at fraction
// 0.625 between 0.5 and 0.75. Everything else agrees, so the floor has 5 points where the roof has
// 4.
FixtureCaches CylinderCachesWithAFloorDelta(const SampleBody& cylinder, const CacheStyle& style) {
  const MekBody& body = *cylinder._Body;
  const MekEdge* rim = body.GetEdges()[0];
  const MekFace* floor = body.GetFaces()[1];
  EdgePoints own;
  for (const MekEdge* edge : body.GetEdges())
    own[edge] = EvenParams(*edge, edge->GetStartVertex() == edge->GetEndVertex() ? 5 : 2);
  EdgePoints floorPoints = own;
  floorPoints[rim] = ParamsAt(*rim, {0, 0.25, 0.5, 0.625, 0.75, 1});
  FixtureCaches caches;
  for (const MekEdge* edge : body.GetEdges()) caches._Edges[edge] = WriteEdgeCache(*edge, own[edge], style);
  for (const MekFace* face : body.GetFaces())
    caches._Faces[face] = WriteFaceCache(body, *face, PlanFaceMesh(*face, face == floor ? floorPoints : own), style);
  return caches;
}

// Gives the bottom face a rim of 33 parameters, while the edge cache and the wall keep 17. Every
// second one of the 33 is one of the 17, so the coarse points are all among the fine. The counts
// come out as 32 for the bottom, 16 for the top and 34 for the wall.
FinerLidCaches CylinderCachesWithAFinerLid(const SampleBody& cylinder) {
  FinerLidCaches caches;
  const MekFace* bottom = cylinder._Body->GetFaces()[1];
  EdgePoints own, finer;
  for (MekEdge* edge : cylinder._Body->GetEdges()) {
    const bool closed = edge->GetStartVertex() == edge->GetEndVertex();
    own[edge] = EvenParams(*edge, closed ? 17 : 2);
    finer[edge] = own[edge];
    // Only the first closed edge is refined, and it must be the one that bounds the bottom face,
    // or the finer list would go unused.
    if (closed && !caches._Rim) {
      caches._Rim = edge;
      finer[edge] = EvenParams(*edge, 33);
    }
    caches._Edges[edge] = WriteEdgeCache(*edge, own[edge]);
  }
  for (MekFace* face : cylinder._Body->GetFaces()) {
    const FixtureFaceMesh mesh = PlanFaceMesh(*face, face == bottom ? finer : own);
    caches._VertexCounts[face] = static_cast<int>(mesh._Uvs.size());
    caches._Faces[face] = WriteFaceCache(*cylinder._Body, *face, mesh);
  }
  return caches;
}
