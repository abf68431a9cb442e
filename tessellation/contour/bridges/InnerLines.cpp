// Joins the edges and vertices that lie inside a face to the contour round them, so that the mesh passes through them.
//
// An inner edge is a contour that goes out and comes back. One bridge makes it a slit of the outer contour:
//
//    +-----------+        +-----------+
//    |   o===o   |   ->   |   o===o   |
//    |           |        |  //       |
//    +-----------+        +-----------+
//
// A vertex, or an open chain of bars, has no second side. It gets a bridge at each end and cuts the contour in two.

#include "tessellation/contour/bridges/InnerLines.h"

#include <utility>
#include <vector>

#include "platform/math/MekMathPoint2D.h"
#include "platform/system/MekRIXOutput.h"
#include "tessellation/contour/bridges/MekTessBridge.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

// A bridge from the end of `_Arriving`, a bar of the inner contour.
struct Bridge : MekTessBridge {
  explicit operator bool() const { return _Bar != nullptr; }
  double SquareLength() const { return _Bar->GetPoint1()->SquareDistPtUv(_Bar->GetPoint2()); }
  bool IsShort() const {
    const double epsilon = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
    return SquareLength() < 100 * epsilon * epsilon;
  }

  MekTessBarre* _Arriving = nullptr;
};

// What both kinds of joining need.
class Joiner {
 public:
  Joiner(MekTessContour& contour, MekTessFace& face, const MekTessToleranceSet& tolerances,
         MekTessContourPtIterator& iterator, MekTessContour& inner, const int axes[2])
      : _Contour(contour), _Face(face), _Tolerances(tolerances), _Iterator(iterator), _Inner(inner), _Axes(axes) {}

 protected:
  // Sets _Changed when the search has changed a contour; what was found before is then void.
  Bridge Search(MekTessContour& contour, MekTessPoint* point, MekTessBarre* bar) {
    Bridge bridge;
    bridge._Arriving = bar;
    if (_Changed || !contour.GetBarre()) return bridge;
    MekTessBridgeSearch search{._Point = point,
                               ._Bar = bar,
                               ._First = contour.GetBarre(),
                               ._Last = contour.GetBarre()->GetBarrePrec(),
                               ._Axis = static_cast<MekTessTypes::Axis>(_Axes[1]),
                               ._Tolerance = _Tolerances.GetMinDeltaUV()};
    _Changed =
        MekTessContour::AsksForAnotherLook(contour.FindBarrePtCont(_Face, _Tolerances, _Iterator, search, bridge));
    return bridge;
  }

  // The inner contour, closed by now, becomes the piece after the outer one.
  void MakePiece() {
    _Contour.RemoveContourInt(&_Inner);
    _Inner.SetType(_Contour.GetType());
    _Inner.SetConvexite(CvxUnknown);
    _Contour.SetConvexite(CvxUnknown);
    _Contour.GetAssCont()->AddContour(&_Contour, &_Inner);
    _Contour.MajContourIntV(*_Face.GetContainer(), _Tolerances, _Axes[0], &_Inner);
  }

  MekTessContour& _Contour;
  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessContourPtIterator& _Iterator;
  MekTessContour& _Inner;
  const int* const _Axes;
  bool _Changed = false;
};

// For a line with two sides.
class SlitJoiner : Joiner {
 public:
  using Joiner::Joiner;

  int Run() {
    const CvxContour convexity = _Contour.GetConvexite();
    if (IsOneOf(convexity, CvxStale, CvxUnknown)) _Contour.SetConvexite(CvxConcave);
    do {
      DiscardBridges();
      _Changed = false;
      if (_Contour.IsRemoved()) return MekTessContour::kNoBridge;
      FindBridges();
    } while (_Changed);

    if (!_Main || (_Other && _Other.SquareLength() < _Main.SquareLength())) std::swap(_Main, _Other);
    if (!_Main) {
      MekRIXOutput::GetOut() << " ****************************\n NOT YET IMPLEMENTED \n ****************************\n";
      _Contour.SetConvexite(convexity);
      return MekTessContour::kNoBridge;
    }
    const bool joined = Join();
    DiscardBridges();
    return joined ? MekTessContour::kJoined : MekTessContour::kNoBridge;
  }

 private:
  void DiscardBridges() {
    for (Bridge* bridge : {&_Main, &_Other}) _Face.Discard(std::exchange(bridge->_Bar, nullptr));
  }

  // One from each end of the line or, failing both, from any of its points.
  void FindBridges() {
    std::vector<MekTessBarre*> bars, tips;
    for (MekTessBarre* bar : _Inner.Bars()) {
      bars.push_back(bar);
      if (bar->GetBarreSuiv() == ReverseOf(bar)) tips.push_back(bar);
    }
    MekTessBarre* start = tips.empty() ? bars.back() : tips.back();
    _Main = SearchAround(start);
    _Other = SearchAround(tips.size() > 1 ? tips.front() : bars[(bars.size() - 1) / 2]);
    for (MekTessBarre* bar : bars)
      if (!_Main && !_Other && !_Changed) _Other = Search(_Contour, bar->GetPoint2(), bar);
  }

  // The line may have been handed to the wrong one of two cells.
  Bridge SearchAround(MekTessBarre* arriving) {
    Bridge bridge = Search(_Contour, arriving->GetPoint2(), arriving);
    if (bridge || _Changed || _Main) return bridge;
    for (MekTessContour* other : _Contour.GetAssCont()->Contours())
      if (!bridge && other != &_Contour && Encloses(*other, *arriving->GetPoint2()))
        bridge = Search(*other, arriving->GetPoint2(), arriving);
    return bridge;
  }

  bool Encloses(MekTessContour& contour, const MekTessPoint& point) const {
    return contour.PointInterne(*_Face.GetContainer(), _Tolerances, _Axes[0], point.GetUv()) !=
           MekTessContour::kOutside;
  }

  bool Join() {
    MekTessContour& host = *_Main._Target->GetContour();
    const bool touches = _Main.IsShort() || _Main._Bar->GetType() == BarreClosing;
    const bool touchesTwice = touches && _Other && _Other.IsShort() && &host == &_Contour &&
                              _Other._Target->GetContour() == &_Contour && _Other._Arriving != _Main._Arriving;
    if (touches)
      MergeInto(host, _Main, host);
    else if (!Splice(host))
      return false;

    if (touchesTwice) {
      MergeInto(host, _Other, _Inner);
      MakePiece();
    } else {
      host.SetConvexite(host.GetType() == ContourInnerLine ? CvxNever : CvxConcave);
      _Contour.RemoveContourInt(&_Inner);
      _Face.SuppElem(&_Inner);
    }
    return true;
  }

  // The line touches the host: its point replaces the host's, and the two chains cross over there.
  void MergeInto(MekTessContour& host, Bridge& bridge, MekTessContour& receiver) {
    MekTessBarre *arriving = bridge._Arriving, *leaving = arriving->GetBarreSuiv(), *target = bridge._Target;
    _Face.Discard(std::exchange(bridge._Bar, nullptr));
    arriving->GetPoint2()->ForceMergePoint(target->GetPoint1(), true);
    if (&receiver == &host) host.DetectOrder(arriving, 0, target);
    host.SetBarre(leaving);
    receiver.SetBarre(target);
    host.BreakByBarre(arriving, leaving, target, target->GetBarrePrec(), &receiver);
  }

  bool Splice(MekTessContour& host) {
    MekTessBarre* arriving = FacingBar();
    if (!arriving) {
      MekRIXOutput::GetOut() << " *************************** \n IMPOSSIBLE DE SE RATTRAPER 2\n"
                                " *************************** \n";
      return false;
    }
    if (arriving != _Main._Arriving) MekRIXOutput::GetOut() << " On se rattrape \n";

    MekTessBarre* out = std::exchange(_Main._Bar, nullptr);
    MekTessBarre* back = _Face.CreateBarre(out->GetType(), out->GetPoint2(), out->GetPoint1(), &_Inner);
    MakeTwins(out, back);
    out->ResetAngle();
    LinkBars(back, arriving->GetBarreSuiv());
    LinkBars(arriving, out);
    host.BreakByBarre(out, back, _Main._Target, _Main._Target->GetBarrePrec(), &host);
    return true;
  }

  // The line passes through most of its points twice. The bridge belongs to the passage that has it on its left.
  MekTessBarre* FacingBar() const {
    if (Faces(*_Main._Arriving)) return _Main._Arriving;
    for (MekTessBarre* bar : _Inner.Bars())
      if (bar->GetPoint2() == _Main._Bar->GetPoint1() && Faces(*bar)) return bar;
    return nullptr;
  }

  bool Faces(MekTessBarre& arriving) const { return CornerHolds(arriving, *_Main._Bar, _Tolerances.GetMinDeltaUV()); }

  Bridge _Main, _Other;
};

// For an open chain of bars, or a point: a chain of none.
class ChainJoiner : Joiner {
 public:
  ChainJoiner(MekTessContour& contour, MekTessFace& face, const MekTessToleranceSet& tolerances,
              MekTessContourPtIterator& iterator, MekTessContour& inner, const int axes[2])
      : Joiner(contour, face, tolerances, iterator, inner, axes),
        _First(inner.GetBarre()),
        _IsPoint(inner.GetType() == ContourInnerPoint) {
    for (MekTessBarre* bar : inner.Bars()) _Last = bar;
  }

  // Bridges the contour to the chain's first point and from its last, and cuts it open along the two, so that the
  // chain becomes part of its boundary. A search that changes the contour starts both over.
  int Run() {
    if (_IsPoint) _Contour.RemoveContourInt(&_Inner);
    Bridge in, out;
    do {
      if (in) TakeBack(in._Bar);
      _Changed = false;
      if (_Contour.IsRemoved()) return MekTessContour::kNoBridge;
      in = Search(_Contour, _First->GetPoint1(), _First);
      if (!in) continue;
      Prepend(in._Bar);
      out = Search(_Contour, _Last->GetPoint2(), _IsPoint ? in._Bar : _Last);
    } while (_Changed);
    if (!in) return MekTessContour::kNoBridge;

    if (_IsPoint) {
      _First->GetPoint1()->SetBarre(_Last = in._Bar);
      _Face.Discard(_First);
    }
    if (!out) {
      if (!_IsPoint) TakeBack(in._Bar);
      return MekTessContour::kNoSecondBridge;
    }
    LinkBars(_Last, out._Bar);
    CutAlong(in, out);
    MakePiece();
    return MekTessContour::kJoined;
  }

 private:
  // The first bridge is turned round to lead into the chain.
  void Prepend(MekTessBarre* bridge) {
    bridge->InitClass(bridge->GetType(), bridge->GetPoint2(), bridge->GetPoint1(), &_Inner);
    if (!_IsPoint) LinkBars(bridge, _First);
    _Inner.SetBarre(bridge);
  }

  void TakeBack(MekTessBarre* bridge) {
    _First->SetBarrePrec(nullptr);
    _Inner.SetBarre(_First);
    _Face.Discard(bridge);
  }

  // Gives the chain its twins, and closes the inner contour on its left and the outer one on its right.
  void CutAlong(const Bridge& in, const Bridge& out) {
    MekTessBarre *first = in._Bar, *last = out._Bar, *previousTwin = nullptr;
    for (MekTessBarre* bar : BarChain(first)) {
      MekTessBarre* twin = _Face.CreateBarre(bar->GetType(), bar->GetPoint2(), bar->GetPoint1(), &_Contour);
      MakeTwins(bar, twin);
      bar->ResetAngle();
      LinkBars(twin, previousTwin);
      previousTwin = twin;
    }
    // With both bridges at one corner the chain is a loop, and the piece is whichever of its sides faces inwards.
    const bool isLoop = in._Target == out._Target;
    if (isLoop && DoubleAreaOfRun(first, first) < 0) {
      first = out._Bar->GetBarreJum();
      last = in._Bar->GetBarreJum();
    }
    MekTessBarre *beforeIn = in._Target->GetBarrePrec(), *beforeOut = out._Target->GetBarrePrec();
    _Inner.SetBarre(first);
    _Contour.SetBarre(last->GetBarreJum());
    _Contour.BreakByBarre(beforeOut, in._Target, last->GetBarreJum(), first->GetBarreJum(), &_Contour);
    if (isLoop)
      _Contour.BreakByBarre(last, first, &_Inner);
    else
      _Contour.BreakByBarre(last, first, out._Target, beforeIn, &_Inner);
  }

  MekTessBarre* const _First;
  MekTessBarre* _Last = nullptr;
  const bool _IsPoint;
};

bool IsMissing(const MekTessContour* inner) {
  const bool missing = !inner || !inner->GetBarre();
  if (missing) MekRIXnull();
  return missing;
}

}  // namespace

bool CornerHolds(MekTessBarre& arriving, MekTessBarre& bar, double tolerance) {
  MekTessBarre* leaving = arriving.GetBarreSuiv();
  if (leaving == ReverseOf(&arriving)) return true;
  double angle = 0;
  for (MekTessBarre* side : {&arriving, leaving, &bar})
    if (!side || !side->Angle(Forward, tolerance, angle)) return false;
  const double toBar = arriving.AngleB1B2(Forward, &bar, Forward);
  return toBar > 0 && toBar < arriving.AngleB1B2(Forward, leaving, Forward);
}

int MekTessContour::EdgeOnFace(MekTessFace& face, const MekTessToleranceSet& tolerances,
                               MekTessContourPtIterator& iterator, MekTessContour* line, const int axes[2]) {
  if (IsMissing(line) || !_Group) return kNoBridge;
  if (!line->GetBarre()->GetBarreJum()) return EdgeOnFaceOldFashion(face, tolerances, iterator, line, axes);
  return SlitJoiner(*this, face, tolerances, iterator, *line, axes).Run();
}

int MekTessContour::EdgeOnFaceOldFashion(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                         MekTessContourPtIterator& iterator, MekTessContour* line, const int axes[2]) {
  if (IsMissing(line) || !_Group) return kNoBridge;
  return ChainJoiner(*this, face, tolerances, iterator, *line, axes).Run();
}

int MekTessContour::VertexOnFace(MekTessFace& face, const MekTessToleranceSet& tolerances,
                                 MekTessContourPtIterator& iterator, MekTessContour* point, const int axes[2]) {
  if (IsMissing(point) || !_Group) return kNoBridge;
  return ChainJoiner(*this, face, tolerances, iterator, *point, axes).Run();
}
