// The face ends up as its own meshing would have left it: points, edge contours registered with the edges, and groups
// of triangles, strips and fans. Every bar is filed under the known indexes of its ends, and a later bar that runs the
// other way becomes its twin. The edge contours are made first, so the outer bars of the cells find theirs. At the end,
// the points that an edge has gained since the mesh was made are split into its bars.

#include "tessellation/face/known/MekTessFaceReconstructor.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/face/known/GivenCell.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"
#include "tessellation/store/MekTessFaceQueryInterface.h"

using namespace MekTessTypes;

namespace {

constexpr int kFewestInStrip = 4;
constexpr int kFewestInFan = 3;

std::uint64_t BarKey(int start, int end) {
  return std::uint64_t{static_cast<std::uint32_t>(start)} << 32 | static_cast<std::uint32_t>(end);
}

MekTessPoint* CreateUnlimitedPoint(MekTessFace& face, TypePoint type, const double* uv, double w, const double* xyz,
                                   const MekMathVector& normal) {
  const double unlimited = MekTessInfo::GetMekTolerance().GetScale() * MekMathInfinite;
  const double widths[2] = {unlimited, unlimited};
  return face.CreatePoint(type, uv, true, w, xyz, normal, widths);
}

// A place on an edge's polyline, seen on the curve and on one face.
struct EdgeSample {
  const MekTessPointOnCurve* _OnCurve;
  const MekTessPointOnSurface* _OnSurface;

  bool Exists() const { return _OnCurve && _OnSurface; }
  EdgeSample Step(bool forward) const {
    return forward ? EdgeSample{_OnCurve->GetNext(), _OnSurface->GetNext()}
                   : EdgeSample{_OnCurve->GetPrevious(), _OnSurface->GetPrevious()};
  }
};

// The first sample beyond `start` at the point's place; one that does not exist when there is none.
EdgeSample FindSampleAt(const MekTessPoint& point, EdgeSample start, bool forward) {
  const double tolerance = MekTessInfo::GetTolXyz();
  EdgeSample sample = start.Step(forward);
  while (sample.Exists() &&
         sample._OnSurface->GetSpacePoint()->SquareDistanceTo(point.Position()) >= tolerance * tolerance)
    sample = sample.Step(forward);
  return sample;
}

//   start             end          The samples go in from the end backwards,
//     a-----q-----p----b           each into the part that still begins at a.
void InsertSamplesBetween(MekTessFace& face, MekTessBarre* bar, EdgeSample start, EdgeSample end, bool forward) {
  for (EdgeSample sample = end.Step(!forward); sample._OnCurve != start._OnCurve; sample = sample.Step(!forward)) {
    const MekTessPointOnSurface& onSurface = *sample._OnSurface;
    MekTessPoint* point = CreateUnlimitedPoint(face, PointEdge, onSurface.GetUv(), sample._OnCurve->GetParameter(),
                                               onSurface.GetSpacePoint()->data(), onSurface.GetNormal());
    point->SetBarre(bar);
    if (bar->GetContour()->BreakBarreByPoint(face, face.GetTolerances(), point, bar, MekTessContour::kTestHalves, false,
                                             true) == MekTessContour::kBarSplit) {
      bar = bar->GetBarrePrec();
    } else {
      MekRIXnull();
      face.SuppElem(point);
    }
  }
}

void AddExtraEdgePoints(MekTessFace& face, const MekTessEdge& edge) {
  const MekTessEdgeUse& use = edge.GetUse(edge.GetUse(1).face == &face ? 1 : 2);
  if (use.face != &face || !use.contour) return MekRIXnull();
  const int knownCount = use.contour->NbBarre() + 1;
  if (knownCount > edge.GetCountPoints()) return MekRIXnull();
  if (knownCount == edge.GetCountPoints()) return;

  // An edge contour runs against its use. Its bars are listed first: on a closed edge they never leave the contour.
  const bool forward = !use.sense;
  EdgeSample start = forward ? EdgeSample{edge.GetFirstPoint(), edge.GetFirstPointOnSurface(use.pcurve)}
                             : EdgeSample{edge.GetLastPoint(), edge.GetLastPointOnSurface(use.pcurve)};
  if (!start.Exists()) return;
  std::vector<MekTessBarre*> bars;
  for (MekTessBarre* bar : use.contour->Bars()) bars.push_back(bar);

  for (MekTessBarre* bar : bars) {
    const EdgeSample end = FindSampleAt(*bar->GetPoint2(), start, forward);
    if (!end.Exists()) {
      MekRIXnull();
      continue;
    }
    InsertSamplesBetween(face, bar, start, end, forward);
    start = end;
  }
}

}  // namespace

MekTessFaceReconstructor::MekTessFaceReconstructor(const MekFace& inFace, MekTessFace& face,
                                                   const MekFaceUsePolygonalAttr& known)
    : _InFace(inFace), _Face(face), _Known(*known.GetQuery()) {}

void MekTessFaceReconstructor::Run() {
  _Face.SetSurfaceOrientation(static_cast<short>(_Face.GetOrientation() * _InFace.GetOrientation()));
  CreatePoints();

  _Face.SetEdgeTwiceOnFace(false);
  MekTessAssCont& edgeContours = *_Face.CreateAssCont(AssContEdges);
  for (MekTessDomain& domain : _Face.EdgeDomains()) {
    if (domain._Kind == MekTessDomain::kLoop)
      CreateLoop(domain, edgeContours);
    else
      CreateInnerLine(domain);
  }

  CreateTriangles();
  for (int strip = _Known.GetNumberOfStripes() - 1; strip >= 0; --strip) CreateStrip(strip);
  for (int fan = _Known.GetNumberOfFans() - 1; fan >= 0; --fan) CreateFan(fan);

  for (const MekTessDomain& domain : _Face.EdgeDomains())
    if (domain._Kind == MekTessDomain::kLoop)
      for (const MekTessEdge* edge : domain.Edges()) AddExtraEdgePoints(_Face, *edge);
  _Face.RenumPoint();
}

// --- Points ---

void MekTessFaceReconstructor::CreatePoints() {
  const int count = std::max(_Known.GetNumberOfPoints(), 0);
  _Points.assign(count, nullptr);
  _Bars.reserve(6 * _Points.size());

  CreateVertexPoints();
  for (const MekBoundary& boundary : _InFace.GetBoundaries())
    for (const MekOrientedCell& entry : boundary._Domain->GetCells())
      if (MekEdge* edge = MekCast<MekEdge>(entry._Cell)) CreateEdgePoints(*edge);
  for (int index = 0; index < count; ++index) CreateMissingPoint(index, PointInner, 0);
}

void MekTessFaceReconstructor::CreateVertexPoints() {
  const auto createAt = [&](MekVertex& vertex) {
    int index = -1;
    _Known.GetVertexPt(vertex, index);
    if (index >= 0) CreateMissingPoint(index, PointVertex, 0);
  };
  for (const MekBoundary& boundary : _InFace.GetBoundaries())
    for (const MekOrientedCell& entry : boundary._Domain->GetCells()) {
      if (MekVertex* vertex = MekCast<MekVertex>(entry._Cell)) createAt(*vertex);
      if (const MekEdge* edge = MekCast<MekEdge>(entry._Cell)) {
        createAt(*edge->GetStartVertex());
        createAt(*edge->GetEndVertex());
      }
    }
}

void MekTessFaceReconstructor::CreateEdgePoints(MekEdge& edge) {
  int count = 0;
  unsigned char alongEdge = true;
  _Known.GetNumEdgePts(edge, count, alongEdge);
  for (int rank = 1; rank < count - 1; ++rank) {
    int index = -1;
    double w = 0;
    _Known.GetEdgePt(edge, rank, index, w);
    CreateMissingPoint(index, PointEdge, w);
  }
}

void MekTessFaceReconstructor::CreateMissingPoint(int index, TypePoint type, double w) {
  MekTessPoint*& point = PointAt(index);
  if (point) return;
  double xyz[3] = {}, uv[2] = {};
  MekMathVector normal;
  _Known.GetPtCoord(index, xyz);
  _Known.GetSurfParam(index, uv);
  _Known.GetNormal(index, normal);
  point = CreateUnlimitedPoint(_Face, type, uv, w, xyz, normal);
}

MekTessPoint*& MekTessFaceReconstructor::PointAt(int index) {
  if (index < 0 || index >= std::ssize(_Points)) ThrowInternalError();
  return _Points[index];
}

// --- Edge contours ---

MekTessFaceReconstructor::KnownUse MekTessFaceReconstructor::ReadUse(const MekTessDomain& domain, int rank) const {
  MekTessEdge& object = *domain._Edges[rank];
  MekEdge& edge = *object.GetEdge();
  const auto side = static_cast<short>(domain._Senses[rank] * _InFace.GetOrientation());
  MekPCurve* pcurve = edge.GetPCurve(_InFace, side);
  if (!pcurve) pcurve = edge.GetPCurve(_InFace, static_cast<short>(-side));
  if (!pcurve) MekRIXnull();
  KnownUse use{object, pcurve, domain._Senses[rank] == 1, {}};

  int count = 0;
  unsigned char alongEdge = true;
  _Known.GetNumEdgePts(edge, count, alongEdge);
  if (count < 2) return use;
  use._Points.assign(count, -1);
  double w = 0;
  for (int place = 0; place < count; ++place) _Known.GetEdgePt(edge, place, use._Points[place], w);
  if (use._Forward != (alongEdge != 0)) std::ranges::reverse(use._Points);
  return use;
}

// Two uses that meet at a vertex get one point there: that of the earlier use, and of the first where the loop closes.
// A seam gives way, because the known mesh has one list of points for its two sides:
//
//     d<--rim---c       The list (b, c) also serves the use from d to a. Were the rims to start or end on its points,
//     |seam seam|       their bars would find no twins, and points added to a rim would not reach the triangles.
//     a---rim-->b
std::vector<MekTessFaceReconstructor::KnownUse> MekTessFaceReconstructor::ReadLoop(const MekTessDomain& loop) const {
  std::vector<KnownUse> uses;
  for (int rank = 0; rank < loop._NbEdges; ++rank) uses.push_back(ReadUse(loop, rank));

  const auto isSeam = [&](const KnownUse& use) { return std::ranges::count(loop.Edges(), &use._Edge) > 1; };
  const auto share = [&](const KnownUse& leader, int& leading, const KnownUse& follower, int& following) {
    if (leading != following && isSeam(leader) && !isSeam(follower)) leading = following;
    following = leading;
  };
  KnownUse *first = nullptr, *previous = nullptr;
  for (KnownUse& use : uses) {
    if (use._Points.empty()) continue;
    if (previous) share(*previous, previous->_Points.back(), use, use._Points.front());
    if (!first) first = &use;
    previous = &use;
  }
  if (first && previous == &uses.back()) share(*first, first->_Points.front(), *previous, previous->_Points.back());
  return uses;
}

// The bars of all the loop's edge contours form one cycle, which runs against the loop.
void MekTessFaceReconstructor::CreateLoop(MekTessDomain& loop, MekTessAssCont& group) {
  const std::vector<KnownUse> uses = ReadLoop(loop);
  MekTessBarre *firstBar = nullptr, *lastBar = nullptr;
  for (int rank = 0; rank < loop._NbEdges; ++rank) {
    const KnownUse& use = uses[rank];
    if (use._Points.empty()) {
      MatchOtherUse(use._Edge);
      continue;
    }
    MekTessContour* contour = _Face.CreateContour(ContourEdge, &group);
    RegisterUse(use, contour);
    group.AddContour(AtHead, contour);
    loop._EdgeContours[rank] = contour;

    for (std::size_t place = 1; place < use._Points.size(); ++place) {
      MekTessBarre* bar = CreateEdgeBar(use._Points[place], use._Points[place - 1], contour);
      LinkBars(bar, lastBar);
      if (!firstBar) firstBar = bar;
      lastBar = bar;
    }
    contour->SetBarre(lastBar);
    if (&use == &uses.back()) LinkBars(firstBar, lastBar);

    MatchOtherUse(use._Edge);
    _Face.MajPtsOnEdge(&use._Edge, contour, use._Forward);
  }
}

// The face lies on both sides, so each segment gets a cycle of two bars, each in a contour of its own. An edge's
// polyline is read from the head of its group to the tail, so each edge needs a group of its own.
void MekTessFaceReconstructor::CreateInnerLine(MekTessDomain& line) {
  for (int rank = 0; rank < line._NbEdges; ++rank) {
    const KnownUse use = ReadUse(line, rank);
    if (use._Points.empty()) continue;
    MekTessAssCont& group = *_Face.CreateAssCont(AssContEdgeSegments);
    MekTessContour* against = nullptr;
    for (std::size_t place = 1; place < use._Points.size(); ++place) {
      against = _Face.CreateContour(ContourEdgeSegment, &group);
      MekTessContour* along = _Face.CreateContour(ContourEdgeSegment, &group);
      group.AddContour(AtHead, along);
      group.AddContour(AtHead, against);
      against->SetBarre(CreateEdgeBar(use._Points[place], use._Points[place - 1], against));
      along->SetBarre(CreateEdgeBar(use._Points[place - 1], use._Points[place], along));
      LinkBars(against->GetBarre(), along->GetBarre());
      LinkBars(along->GetBarre(), against->GetBarre());
      if (line._EdgeContours[rank]) continue;
      RegisterUse(use, against);
      line._EdgeContours[rank] = against;
    }
    _Face.MajPtsOnEdge(&use._Edge, against, use._Forward);
  }
}

MekTessBarre* MekTessFaceReconstructor::CreateEdgeBar(int start, int end, MekTessContour* contour) {
  MekTessBarre* bar = _Face.CreateBarre(BarreEdge, PointAt(start), PointAt(end), contour);
  const bool isFirst = _Bars.insert_or_assign(BarKey(start, end), bar).second;
  if (!isFirst) MekRIXnull();
  return bar;
}

void MekTessFaceReconstructor::RegisterUse(const KnownUse& use, MekTessContour* contour) {
  bool sameFace = false;
  use._Edge.AddContourEdge(&_Face, contour, use._PCurve, use._Forward, sameFace);
  if (sameFace) _Face.SetEdgeTwiceOnFace(true);
}

void MekTessFaceReconstructor::MatchOtherUse(const MekTessEdge& edge) {
  const MekTessEdgeUse first = edge.GetUse(1), second = edge.GetUse(2);
  if (!first.contour || !second.contour || first.contour->NbBarreNDeg() == second.contour->NbBarreNDeg()) return;
  if (!first.face || !second.face) return MekRIXnull();
  const bool sameOrientation = first.face->GetSurfaceOrientation() * second.face->GetSurfaceOrientation() > 0;
  _Face.SuppPtsOnEdge(second.contour, first.contour, sameOrientation);
}

// --- Cells ---

void MekTessFaceReconstructor::CreateTriangles() {
  const int count = _Known.GetNumberOfTriangles();
  if (count <= 0) return;
  _Face.CreateAssCont(AssContCells);
  MekTessAssCont& group = *_Face.GetAssContTri();
  for (int triangle = 0; triangle < count; ++triangle) {
    const auto at = [&](int corner) { return _Known.GetTrianglePointIndex(triangle, corner); };
    CreateCell(group, ContourTriangle, {at(0), at(1), at(2)});
  }
}

//   0---2---4
//   |   | /       Five points make the quadrangle (0, 1, 3, 2) and the triangle (2, 3, 4).
//   1---3
void MekTessFaceReconstructor::CreateStrip(int strip) {
  MekTessAssCont& group = *_Face.CreateAssCont(AssContDegenerateStrip);
  const int count = _Known.GetNumberOfPointsInStripe(strip);
  if (count < kFewestInStrip) MekRIXnull();
  for (int first = 0; first + 2 < count; first += 2) {
    const auto at = [&](int offset) { return _Known.GetStripePointIndex(strip, first + offset); };
    if (first + 3 == count)
      CreateCell(group, ContourStripTriangle, {at(0), at(1), at(2)});
    else
      CreateCell(group, ContourQuad, {at(0), at(1), at(3), at(2)});
  }
}

void MekTessFaceReconstructor::CreateFan(int fan) {
  MekTessAssCont& group = *_Face.CreateAssCont(AssContFan);
  const int count = _Known.GetNumberOfPointsInFan(fan);
  if (count < kFewestInFan) MekRIXnull();
  const auto at = [&](int rank) { return _Known.GetFanPointIndex(fan, rank); };
  for (int rank = 2; rank < count; ++rank) CreateCell(group, ContourFanTriangle, {at(0), at(rank - 1), at(rank)});
}

void MekTessFaceReconstructor::CreateCell(MekTessAssCont& group, TypeContour type, std::initializer_list<int> corners) {
  const std::span<const int> indexes(corners);
  std::array<MekTessPoint*, 4> points;
  std::ranges::transform(indexes, points.begin(), [&](int index) { return PointAt(index); });

  MekTessBarre* bar = AddGivenCell(group, AtTail, type, std::span(points).first(indexes.size()))->GetBarre();
  for (std::size_t corner = 0; corner < indexes.size(); ++corner, bar = bar->GetBarreSuiv()) {
    const int start = indexes[corner], end = indexes[(corner + 1) % indexes.size()];
    if (const auto opposite = _Bars.find(BarKey(end, start)); opposite != _Bars.end()) MakeTwins(bar, opposite->second);
    _Bars.try_emplace(BarKey(start, end), bar);
  }
}
