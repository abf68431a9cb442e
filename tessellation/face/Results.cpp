// Handing a meshed face to a store, and numbering its points.

#include <algorithm>
#include <cstdlib>

#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/results/MekTessDegenFanIter.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/results/MekTessOutHlr.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPointPolyIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/store/MekTessFaceIncrInfo.h"
#include "tessellation/store/MekTessStore.h"

namespace {

// RenumPointIni gives this number to the points, and RenumPoint(store) takes it to mean that a
// point has not been stored yet.
constexpr int kNotNumbered = -1;

class MekTessFaceIncrInfoImpl final : public MekTessFaceIncrInfo {
 public:
  MekTessFaceIncrInfoImpl(const MekTessFace& face, bool changed, bool touchedByWaterTight)
      : _Known(face.KnownFaceAttrib() != nullptr),
        _Changed(changed),
        _Untouched(!touchedByWaterTight),
        _KeepsDegenerate(MekTessInfo::IncrDegenTriangles()) {
    // The iterator is bound only when degenerate triangles are kept, so the two fan methods test
    // the same flag before they use it.
    if (_KeepsDegenerate) _Fans.Initialize(&face);
  }

  bool IsKnown() const override { return _Known; }
  bool HasChanged() const override { return _Changed; }
  bool IsUntouchedByWaterTight() const override { return _Untouched; }
  int GetNbDegenFans() const override {
    int points = 0;
    return _KeepsDegenerate ? _Fans.GetNbFan(points) : 0;
  }
  MekTessDegenFanIter* GetDegenFanIter() override { return _KeepsDegenerate ? &_Fans : nullptr; }

 private:
  bool _Known;
  bool _Changed;
  bool _Untouched;
  bool _KeepsDegenerate;
  MekTessDegenFanIter _Fans;
};

// One name for the differing count methods lets Counted work with each of these iterators.
int CountOf(const MekTessPointIter& points) { return points.GetNbPoint(); }
int CountOf(const MekTessTrianIter& triangles) { return triangles.GetNbTrian(); }
int CountOf(const MekTessStripeIter& strips, int points = 0) { return strips.GetNbStri(points); }
int CountOf(const MekTessFanIter& fans, int points = 0) { return fans.GetNbFan(points); }
int CountOf(const MekTessPolyIter& polygons, int points = 0) { return polygons.GetNbPoly(points); }
int CountOf(const MekTessIsoIter& lines, int points = 0) { return lines.GetNbIso(points); }

// An iterator bound to a face, and the number of its elements.
template <class Iterator>
struct Counted {
  explicit Counted(const MekTessFace& face) {
    _Iterator.Initialize(&face);
    _Count = CountOf(_Iterator);
  }

  Iterator _Iterator;
  int _Count;
};

}  // namespace

bool MekTessFace::IsPlanar() const { return _Surface && _Surface->GetUnderlyingSurface()->IsATypeOf(MekPlaneType); }

std::unique_ptr<MekTessOutHlr> MekTessFace::CreateOutHlr() const { return MekTessContainer::CreateTessOutHlr(); }

void MekTessFace::GetResult(MekTessStore& store) {
  const MekTessFaceFlags flags{_NewFace, _FaceFlag, _SurfaceOrientation, IsPlanar()};
  if (!_NewFace) {
    // The typed null tells the compiler which StoreFace overload is meant, as a bare nullptr fits
    // any pointer type.
    MekTessPointIter* const noPoints = nullptr;
    return store.StoreFace(_Geometry, flags, 0, noPoints, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  }
  if (_OutputKind != kHiddenLineRecord) return StoreMesh(store, flags);

  // Made on the first call and used again by later ones. The face keeps ownership; the store gets
  // a plain pointer.
  if (!_OutHlr) {
    _OutHlr = CreateOutHlr();
    _OutHlr->Initialize(this, _HlrFlag);
  }
  store.StoreFace(_Geometry, _OutHlr.get());
}

void MekTessFace::StoreMesh(MekTessStore& store, const MekTessFaceFlags& flags) const {
  // The argument list picks the StoreFace overload, so the order of the parts in the calls below
  // matters. The iterators and the incremental record are local objects, so their addresses are
  // good only until this method returns.
  const auto deliver = [&](auto... parts) {
    if (!MekTessInfo::IsIncrModeOn()) return store.StoreFace(_Geometry, flags, parts...);
    MekTessFaceIncrInfoImpl incremental(*this, _Modified, _WaterTightTouched);
    store.StoreFace(_Geometry, flags, parts..., &incremental);
  };

  auto [triangles, triangleCount] = Counted<MekTessTrianIter>(*this);
  auto [strips, stripCount] = Counted<MekTessStripeIter>(*this);
  auto [fans, fanCount] = Counted<MekTessFanIter>(*this);
  auto [polygons, polygonCount] = Counted<MekTessPolyIter>(*this);
  // This test comes first, so iso lines are left out as well, whatever _CalIso says.
  if (_OutputKind == kMeshWithoutPoints)
    return deliver(stripCount, &strips, fanCount, &fans, polygonCount, &polygons, triangleCount, &triangles);

  auto [points, pointCount] = Counted<MekTessPointIter>(*this);
  if (!_CalIso)
    return deliver(pointCount, &points, stripCount, &strips, fanCount, &fans, polygonCount, &polygons, triangleCount,
                   &triangles);

  auto [lines, lineCount] = Counted<MekTessIsoIter>(*this);
  // With iso lines but no triangles wanted, the strips, fans, polygons and triangles counted above
  // are not passed on.
  if (!_CalTrian) return deliver(pointCount, &points, lineCount, &lines);
  deliver(pointCount, &points, stripCount, &strips, fanCount, &fans, polygonCount, &polygons, triangleCount, &triangles,
          lineCount, &lines);
}

void MekTessFace::GetSurfPoints(MekTessStore& store) {
  if (!_TessSurface) return MekRIXnull();
  store.StoreSurface(_TessSurface->GetFirstIsopar(), _Surface);
}

// Numbers the remaining points from 1 without holes; a removed point gets its old number with a
// minus sign. Points 4, 5, 6 with the second removed become 1, -5, 2, and _NbxPoint is 2. The
// absolute value keeps a negative number negative when this runs again.
void MekTessFace::RenumPoint() {
  _NbxPoint = 0;
  for (MekTessPoint* point : Points())
    point->SetNuPoint(point->IsRemoved() ? -std::abs(point->GetNumero()) : ++_NbxPoint);
  for (MekTessPoint* point : PointChain(_FreePoint)) point->SetNuPoint(-std::abs(point->GetNumero()));
}

void MekTessFace::RenumPointIni() {
  for (MekTessPoint* point : Points()) point->SetNuPoint(kNotNumbered);
  _NbxPoint = 0;
}

// Expects RenumPointIni to have run, since a point with any other number is not stored. The whole
// ring gets its number at once, so the copies that follow are skipped. When the store answers
// index 7, they all become 8.
void MekTessFace::RenumPoint(MekTessStore& store) {
  for (MekTessPoint* point : Points()) {
    if (point->IsRemoved()) continue;
    if (point->GetNumero() == kNotNumbered) {
      MekTessPointPolyIter copies;
      copies.Initialize(point);
      int index = 0;
      store.StorePoint(&copies, index);
      for (MekTessPoint* copy : point->Ring()) copy->SetNuPoint(index + 1);
    }
    _NbxPoint = std::max(_NbxPoint, point->GetNumero());
  }
}

// Unlike RenumPoint(store), this stores each remaining point for itself and keeps the answer
// unchanged. _NbxPoint is therefore one above the largest number: an answer of 7 numbers the point
// 7 and raises _NbxPoint to at least 8.
void MekTessFace::FillMyPolyWithPoints(MekTessStore& store) {
  for (MekTessPoint* point : Points()) {
    if (point->IsRemoved()) continue;
    MekTessPointPolyIter copies;
    copies.Initialize(point);
    int number = 0;
    store.StorePoint(&copies, GetInFace(), number);
    point->SetNuPoint(number);
    _NbxPoint = std::max(_NbxPoint, number + 1);
  }
}
