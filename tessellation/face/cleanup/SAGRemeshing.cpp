// Refines a finished face until its triangles lie within a sag of the exact geometry. Each pass measures the middles of
// a triangle's sides, or its centre when none of those is too far, and breaks the triangle at the feet of the points
// that are. The pieces are the input of the next pass.
//
//        /|\           /\            /\            /|\       One, two or three
//       / | \         /__\          /__\          / . \      broken sides, or
//      /__|__\       /_.-'\        /_\/_\        /.'_'.\     the centre.
//
// A side is measured once. The triangle that comes first leaves its result, and the pieces if it broke the side, in a
// cache where the neighbour finds them. Until then the two do not match.

#include "tessellation/face/cleanup/SAGRemeshing.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/geometry/surfaces/MekIRIXDistanceMinPtSur.h"
#include "platform/math/MekMathPoint2D.h"
#include "platform/polyhedral/MekPolyDualMeshBuilderHelper.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekStatus.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

constexpr int kUnusableFace = -2;

MekStatus Fail(const char* message) {
  MekRIXOutput::GetOut() << message << "\n";
  return E_FAIL;
}

// The bars of the edges' polylines. Slicing the domain gives some of them another type; a run without configuration
// counts those too, so that skipping the boundary leaves all of it whole, and a broken one gets its point on the edge.
bool IsOnBoundary(const MekTessBarre& bar) {
  if (IsOneOf(bar.GetType(), BarreBoundary, BarreBoundaryU, BarreBoundaryV)) return true;
  return InUnversionedRun() && IsEdgeContour(bar.TwinContourType());
}

bool IsAlongIsoLine(TypeBarre type) {
  return IsOneOf(type, BarreBoundaryU, BarreBoundaryV) || IsIso(type) || IsSliver(type);
}

// The measure of one side, or of the centre of a triangle.
struct SAGRemeshingData {
  bool _Breakable = false;
  double _Distance = 0;
  // The foot on the geometry; only known when breakable.
  MekMathPoint2D _Uv;
  MekMathPoint _Position;
  MekMathVector _Normal = MekMathI;

  MekTessBarre* _Bar = nullptr;
  bool _FromTwin = false;
  MekTessBarre* _FirstPiece = nullptr;  // Once a side is broken, its bar is the second piece.
};

struct TriangleData {
  SAGRemeshingData _Centre;
  std::array<SAGRemeshingData, 3> _Sides;

  int CountBreakableSides() const {
    return static_cast<int>(std::ranges::count(_Sides, true, &SAGRemeshingData::_Breakable));
  }
};

class SAGBasedRemeshing {
 public:
  SAGBasedRemeshing(MekTessFace& face, double sag, const RemeshingParam& param, MekPolyDualMeshBuilderHelper* helper)
      : _Face(face), _Surface(*face.GetSurface()), _Sag(sag), _Param(param), _Helper(helper), _Projector(_Surface) {}

  MekStatus Run() {
    for (MekTessContour* triangle : _Face.GetAssContTri()->Contours()) _Made.push_back(triangle);
    // Mended, in the newest behaviour: a face without triangles has nothing to refine, so the message is written but
    // the call does not fail. Older configurations fail it, as they always did.
    if (_Made.empty()) {
      Fail("SAGRemeshing::Run - Can't get the triangle container !");
      return PassesEveryGeneration() ? S_FALSE : E_FAIL;
    }
    for (std::uint32_t pass = 0; pass < _Param._Depth; ++pass) {
      MekRIXOutput::GetOut() << "Current depth : " << pass + 1 << "\n";
      if (!_Made.empty() && MekFailed(RunPass())) return E_FAIL;
    }
    return S_OK;
  }

 private:
  MekStatus RunPass() {
    std::vector<MekTessContour*> triangles;
    triangles.swap(_Made);
    std::ranges::sort(triangles, {}, &MekTessContour::GetNumero);

    int broken = 0;
    for (MekTessContour* triangle : triangles) {
      TriangleData data;
      if (MekFailed(RunOnContour(*triangle, data)))
        return Fail("SAGBasedRemeshing::Run - Bad error during point projection !");
      const MekStatus status = _Helper ? S_FALSE : RemeshContour(*triangle, data);
      if (MekFailed(status)) return Fail("SAGBasedRemeshing::Run - Bad error during remeshing !");
      broken += status == S_OK;
    }
    MekRIXOutput::GetOut() << "Number of retessellated contours : " << broken << "\n"
                           << "Number of new contours : " << _Made.size() << "\n";
    return S_OK;
  }

  // --- Measuring ---

  MekStatus RunOnContour(MekTessContour& triangle, TriangleData& data) {
    MekTessBarre* const first = triangle.GetBarre();
    if (!first) return Fail("SAGRemeshing::RunOnContour - barre1 is NULL !");
    MekTessBarre* const second = first->GetBarreSuiv();
    if (!second) return Fail("SAGRemeshing::RunOnContour - barre2 is NULL !");
    MekTessBarre* const third = second->GetBarreSuiv();
    if (!third) return Fail("SAGRemeshing::RunOnContour - barre3 is NULL !");
    const std::array corners{first->GetPoint1(), first->GetPoint2(), second->GetPoint2()};
    if (std::ranges::count(corners, nullptr)) return Fail("SAGRemeshing::RunOnContour - one MekTessPoint is NULL !");

    int side = 0;
    for (MekTessBarre* bar : {first, second, third})
      if (MekFailed(RunOnBarre(data._Sides[side++], *bar))) return E_FAIL;
    if (_Helper || data.CountBreakableSides() == 0) ComputeDistancePtSur(data._Centre, corners);
    if (_Helper) Report(corners, data);
    UpdateVisitedBarresMap(data);
    return S_OK;
  }

  void Report(const std::array<MekTessPoint*, 3>& corners, const TriangleData& data) const {
    int points[3] = {};
    for (int corner = 0; corner < 3; ++corner) _Helper->AddPoint(corners[corner]->Position(), points[corner]);
    const int triangle = _Helper->AddTriangle(points[0], points[1], points[2]);
    _Helper->SetBarDistance(data._Sides[0]._Distance, points[0], points[1]);
    _Helper->SetBarDistance(data._Sides[1]._Distance, points[1], points[2]);
    _Helper->SetBarDistance(data._Sides[2]._Distance, points[0], points[2]);
    _Helper->SetTriangleDistance(data._Centre._Distance, triangle);
  }

  MekStatus RunOnBarre(SAGRemeshingData& data, MekTessBarre& bar) {
    data._Bar = &bar;
    const bool onBoundary = IsOnBoundary(bar);
    if ((_Param._SkipIsoBars && IsAlongIsoLine(bar.GetType())) || (_Param._SkipBoundaryBars && onBoundary))
      return S_FALSE;

    if (const auto known = _Cache.find(bar.GetBarreJum()); known != _Cache.end()) {
      data = known->second;
      data._Bar = &bar;
      data._FromTwin = true;
      return S_OK;
    }
    if (onBoundary && !bar.GetBarreJum()) return E_FAIL;
    if (onBoundary)
      ComputeDistancePtEdge(data, bar);
    else
      ComputeDistancePtSur(data, std::array{bar.GetPoint1(), bar.GetPoint2()});
    _Cache[&bar] = data;
    return S_OK;
  }

  // Measures the mean of the points.
  void ComputeDistancePtSur(SAGRemeshingData& data, std::span<MekTessPoint* const> points) {
    MekMathVector position;
    MekMathVector2D uv;
    for (const MekTessPoint* point : points) {
      position += MekMathVector(point->GetXyz());
      uv = uv + MekMathVector2D(point->GetUv());
    }
    const double count = static_cast<double>(points.size());
    _Projector.Run(MekMathO + position / count, _Surface.CreateParam(uv[0] / count, uv[1] / count));
    const MekSurParam& foot = _Projector.GetFoot();
    UpdateRemeshingData(data, _Projector.GetDistance(), {foot.GetParamU(), foot.GetParamV()});
  }

  // Mended, in the newest behaviour: the search on the edge starts from the middle of the bar in (u, v). From (0, 0),
  // where older configurations start it, it takes an end of the bar whenever the portion touches u = 0 or v = 0. A
  // middle that is not found on the edge leaves the side whole.
  void ComputeDistancePtEdge(SAGRemeshingData& data, const MekTessBarre& bar) {
    const MekMathPoint middle = Midpoint(bar.GetPoint1()->Position(), bar.GetPoint2()->Position());
    MekMathPoint position = middle;
    MekMathPoint2D uv = PassesEveryGeneration() ? Midpoint(bar.GetPoint1()->PositionUv(), bar.GetPoint2()->PositionUv())
                                                : MekMathPoint2D(0, 0);
    bool onEdge;
    double w;
    const int result =
        _Face.CalPtsOnEdge(bar.GetBarreJum(), MekTessFace::kProjectOnEdge, &position[0], &uv[0], onEdge, w, true);
    if (!onEdge || result != MekTessFace::kInsidePortion) return;
    UpdateRemeshingData(data, middle.DistanceTo(position), uv);
    data._Position = position;
  }

  void UpdateRemeshingData(SAGRemeshingData& data, double distance, const MekMathPoint2D& uv) const {
    data._Distance = distance;
    data._Breakable = _Param._Mode == RemeshingParam::kBreakAlways ||
                      (_Param._Mode == RemeshingParam::kBreakBeyondSag && distance > _Sag);
    if (!data._Breakable) return;
    MekSurEvalLocal local;
    _Surface.Eval(_Surface.CreateParam(uv[0], uv[1]), MekSurEvalCommand::EvalUpToNormal, local);
    data._Uv = uv;
    data._Position = local.GetPoint();
    data._Normal = local.GetNormal();
  }

  // What the neighbours left has been used. A side that stays whole in a broken triangle is met again in the next pass.
  void UpdateVisitedBarresMap(const TriangleData& data) {
    const bool breaks = data._Centre._Breakable || data.CountBreakableSides() > 0;
    for (const SAGRemeshingData& side : data._Sides) {
      const MekTessBarre* twin = side._Bar->GetBarreJum();
      if (twin && breaks && !side._Breakable)
        _Cache.try_emplace(twin, side);
      else
        _Cache.erase(twin);
    }
  }

  // --- Breaking ---

  MekStatus RemeshContour(MekTessContour& triangle, TriangleData& data) {
    if (data._Sides[2]._Bar->GetBarreSuiv() != data._Sides[0]._Bar)
      return Fail("SAGRemeshing::RemeshContour - SAGRemeshingData array has been badly initialized or modified !");
    const int count = data.CountBreakableSides();
    if (count == 0 && !data._Centre._Breakable) return S_FALSE;

    // The broken sides come first, in their order round the triangle.
    std::array<SAGRemeshingData, 3>& sides = data._Sides;
    while (count % 3 != 0 && (!sides[0]._Breakable || sides[2]._Breakable))
      std::ranges::rotate(sides, sides.begin() + 1);
    for (int side = 0; side < count; ++side)
      if (MekFailed(BreakBarreByPoint(sides[side]))) return E_FAIL;

    if (count == 0) BreakContourByPoint(triangle, CreatePoint(data._Centre));
    if (count == 1) RemeshContour_BreakOnlyOneBarre(*sides[0]._Bar);
    if (count == 2) RemeshContour_BreakOnlyTwoBarres(*sides[0]._Bar);
    if (count == 3) RemeshContour_BreakAllBarres(data);
    triangle.SetConvexite(CvxConvex);
    _Made.push_back(&triangle);
    return S_OK;
  }

  MekTessPoint* CreatePoint(const SAGRemeshingData& data) const {
    MekTessPoint* const point = _Face.CreatePoint(data._Position.data(), data._Normal);
    point->SetType(PointInner);
    point->SetUv(data._Uv.data());
    return point;
  }

  MekTessPoint* GetPointToBreakBarre(const SAGRemeshingData& side) const {
    return side._FromTwin ? side._Bar->GetBarreJum()->GetPoint1() : CreatePoint(side);
  }

  //     x-----bar-----y    ->    x--piece--p---bar---y
  MekStatus BreakBarreByPoint(const SAGRemeshingData& side) {
    if (side._FromTwin && !side._FirstPiece) {
      Fail("SAGRemeshing::ReconcileTwinBrokenBarres - One of the input MekTessBarre is NULL !");
      return Fail("SAGBasedRemeshing::BreakBarreByPoint - Failed to reconcile twin barres !");
    }
    MekTessBarre& bar = *side._Bar;
    MekTessPoint* const start = bar.GetPoint1();
    MekTessPoint* const point = GetPointToBreakBarre(side);
    MekTessBarre* const piece = _Face.CreateBarre(BarreInner, start, point, bar.GetContour());

    if (start->GetBarre() == &bar) start->SetBarre(piece);
    bar.SetPoint1(point);
    bar.ResetAngle();
    LinkBars(bar.GetBarrePrec(), piece);
    LinkBars(piece, &bar);
    if (side._FromTwin) {
      MakeTwins(piece, bar.GetBarreJum());
      MakeTwins(&bar, side._FirstPiece);
    } else {
      _Cache[&bar]._FirstPiece = piece;
    }
    return S_OK;
  }

  MekTessContour* CreateContour() {
    MekTessContour* const triangle = _Face.CreateContour(ContourTriangle, _Face.GetAssContTri());
    _Face.GetAssContTri()->AddContour(AtTail, triangle);
    _Made.push_back(triangle);
    return triangle;
  }

  // Answers the one of the two twins that runs from start to end.
  MekTessBarre* CreateBarre(MekTessPoint* start, MekTessPoint* end, MekTessContour* contour) const {
    MekTessBarre* const bar = _Face.CreateBarre(BarreInner, start, end, contour);
    MakeTwins(bar, _Face.CreateBarre(BarreInner, end, start, contour));
    return bar;
  }

  static void UpdateContour(MekTessContour& triangle, const std::array<MekTessBarre*, 3>& bars) {
    for (int side = 0; side < 3; ++side) {
      LinkBars(bars[side], bars[(side + 1) % 3]);
      bars[side]->SetContour(&triangle);
    }
    triangle.SetBarre(bars[0]);
    triangle.SetConvexite(CvxConvex);
  }

  // Makes a new triangle of the bar and its next bar, and answers the bar that takes their place.
  MekTessBarre& CutOff(MekTessBarre& first) {
    MekTessContour* const rest = first.GetContour();
    MekTessBarre* const second = first.GetBarreSuiv();
    MekTessBarre* const shortcut = CreateBarre(first.GetPoint1(), second->GetPoint2(), rest);
    LinkBars(first.GetBarrePrec(), shortcut);
    LinkBars(shortcut, second->GetBarreSuiv());
    rest->SetBarre(shortcut);
    UpdateContour(*CreateContour(), {&first, second, shortcut->GetBarreJum()});
    return *shortcut;
  }

  // Each of these is given the second pieces of the broken sides.
  void RemeshContour_BreakOnlyOneBarre(MekTessBarre& broken) { CutOff(broken); }

  void RemeshContour_BreakAllBarres(const TriangleData& data) {
    for (const SAGRemeshingData& side : data._Sides) CutOff(*side._Bar);
  }

  // The corner between the two sides goes first. The quadrangle p q z x that is left gets the diagonal whose smaller
  // triangle is the larger.
  void RemeshContour_BreakOnlyTwoBarres(MekTessBarre& firstBroken) {
    MekTessBarre& fromP = CutOff(firstBroken);
    MekTessBarre& fromQ = *fromP.GetBarreSuiv();
    const MekMathPoint p = fromP.GetPoint1()->Position(), q = fromQ.GetPoint1()->Position();
    const MekMathPoint z = fromQ.GetPoint2()->Position(), x = fromP.GetBarrePrec()->GetPoint1()->Position();
    const double alongPZ = std::min(Cross(z - p, q - p).Norm(), Cross(z - p, x - p).Norm());
    const double alongQX = std::min(Cross(x - q, p - q).Norm(), Cross(x - q, z - q).Norm());
    CutOff(alongQX < alongPZ ? fromP : fromQ);
  }

  void BreakContourByPoint(MekTessContour& triangle, MekTessPoint* centre) {
    MekTessBarre* const first = triangle.GetBarre();
    const std::array sides{first, first->GetBarreSuiv(), first->GetBarrePrec()};
    std::array<MekTessBarre*, 3> spokes;
    for (int side = 0; side < 3; ++side) spokes[side] = CreateBarre(centre, sides[side]->GetPoint1(), &triangle);
    for (int side = 0; side < 3; ++side)
      UpdateContour(side == 0 ? triangle : *CreateContour(),
                    {sides[side], spokes[(side + 1) % 3]->GetBarreJum(), spokes[side]});
  }

  MekTessFace& _Face;
  const MekSurface& _Surface;
  double _Sag;
  const RemeshingParam& _Param;
  MekPolyDualMeshBuilderHelper* _Helper;
  MekIRIXDistanceMinPtSur _Projector;
  std::unordered_map<const MekTessBarre*, SAGRemeshingData> _Cache;
  std::vector<MekTessContour*> _Made;  // The input of the next pass.
};

}  // namespace

void MekTessFace::InitRegularizationBasedOnSAG() {
  if (SAGRemeshing::_helper) SAGRemeshing::_helper->Start(true, true, _NbxPoint, _NbContour);
}

int MekTessFace::RegularizeTrianglesBasedOnSAG(int& counter, double sag, double) {
  --counter;
  if (!_FaceOK || !_Surface) return kUnusableFace;

  MekPolyDualMeshBuilderHelper* const helper = SAGRemeshing::_helper;
  const bool failed =
      !SAGRemeshing::_param || MekFailed(SAGBasedRemeshing(*this, sag, *SAGRemeshing::_param, helper).Run());
  const int finished = counter == 0 && helper ? helper->Finish(0) : S_OK;
  return failed ? E_FAIL : finished;
}
