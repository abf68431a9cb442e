// A cached face mesh read in place. Plain triangles come straight from the cache. Strip and fan triangles are
// numbered through one shared list that the triangle iterators build on demand and free when the last of them goes,
// so that a numbered read costs nothing more than a plain one while some walk is going on, and nothing is kept
// between walks. The triangle-vertex iterator walks the same triangles without the list.
//
// A strip s[0..L-1] gives, for k = 2 to L - 1, (s[k-2], s[k-1], s[k]) for even k and (s[k-1], s[k-2], s[k]) for odd
// k; a fan f[0..L-1] gives (f[0], f[t+1], f[t+2]) for t = 0 to L - 3. Zero-area triangles are kept as stored.

#include "tessellation/body/MekTessCachePolySurface.h"

#include <new>

#include "platform/polyhedral/MekIPolyConstTools.h"
#include "platform/polyhedral/MekPolyMeshVertexFacetNeighborhood.h"
#include "platform/polyhedral/MekPolyObserver.h"
#include "platform/polyhedral/MekPolyVisitors.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekTessCacheLayers.h"
#include "tessellation/body/MekTessCacheSurfaceIterators.h"
#include "tessellation/body/MekTessConstTools.h"

namespace {

// Creates a Made and hands it out through its interface. The object's first reference passes to
// out, so no further AddRef is needed. When the allocation fails, out is null and the status is
// E_OUTOFMEMORY.
template <class Interface, class Made, class... Arguments>
MekStatus HandOut(MekRef<Interface>& out, Arguments&&... arguments) {
  out = MekRef<Interface>::Adopt(new (std::nothrow) Made(std::forward<Arguments>(arguments)...));
  return out ? S_OK : E_OUTOFMEMORY;
}

// Whether the face data holds a normal cache: normals, or the flags that say how they are kept.
bool HasNormalCache(const MekTessFaceDataCache& data) { return !data._Normals.empty() || data._NormalFlags != 0; }

}  // namespace

// An orientation other than -1 or 1 is stored as 0. The counts are taken once, so the data's
// triangles, strips and fans must not change while the surface exists. A strip of 5 and a fan of 4
// indices give 3 + 2 = 5 list triangles.
MekTessCachePolySurface::MekTessCachePolySurface(MekFace& face, short orientation, const MekTessFaceDataCache& data)
    : _Face(&face),
      _Data(&data),
      _Orientation(orientation == -1 || orientation == 1 ? orientation : 0),
      _PlainCount(static_cast<int>(data._Triangles.size() / 3)),
      _StripFanCount(data._Strips.ComputeNbTriangles() + data._Fans.ComputeNbTriangles()) {}

MekTessCachePolySurface::~MekTessCachePolySurface() = default;

// Tells whether the second and third corners are swapped and the normals negated. Only opposite
// signs of the data's and the surface's orientation give false: 1 and -1 do not flip, 1 and 1 do,
// and a 0 on either side flips too.
bool MekTessCachePolySurface::Flips() const {
  const int sign = _Orientation > 0 ? 1 : _Orientation < 0 ? -1 : 0;
  return _Data->_Orientation * sign >= 0;
}

// Each call must be paired with one GiveUpListUse. The user is counted even when the list could
// not be allocated; the next one to come then tries again. A mesh without strips and fans never
// allocates.
void MekTessCachePolySurface::TakeListUse() const {
  if (!_StripFanList && _StripFanCount != 0) BuildStripFanList();
  ++_ListUsers;
}

void MekTessCachePolySurface::GiveUpListUse() const {
  if (--_ListUsers == 0) _StripFanList.reset();
}

// The buffer holds exactly _StripFanCount triples, so the loops must write as many triangles as
// ComputeNbTriangles counted. If the allocation fails, the list stays null and GetTriangle refuses
// the strip and fan numbers, while plain ones still work.
void MekTessCachePolySurface::BuildStripFanList() const {
  _StripFanList.reset(new (std::nothrow) int[3 * std::size_t(_StripFanCount)]);
  if (!_StripFanList) return;
  int* entry = _StripFanList.get();
  const MekTessIndexRuns& strips = _Data->_Strips;
  for (int run = 0; run < strips.GetNumberOfRuns(); ++run) {
    const std::span<const int> strip = strips.GetRun(run);
    // The strip 4, 7, 2, 9 gives (4, 7, 2) at k = 2 and (2, 7, 9) at k = 3. The swap at odd k
    // keeps the winding: the shared edge runs from 7 to 2 in one and from 2 to 7 in the other.
    for (std::size_t k = 2; k < strip.size(); ++k) {
      const bool odd = k % 2 == 1;
      *entry++ = odd ? strip[k - 1] : strip[k - 2];
      *entry++ = odd ? strip[k - 2] : strip[k - 1];
      *entry++ = strip[k];
    }
  }
  const MekTessIndexRuns& fans = _Data->_Fans;
  for (int run = 0; run < fans.GetNumberOfRuns(); ++run) {
    const std::span<const int> fan = fans.GetRun(run);
    // Written as t + 2 < size because size - 2 would wrap round for a fan of fewer than two
    // indices. The fan 5, 1, 8, 3 gives (5, 1, 8) and (5, 8, 3).
    for (std::size_t t = 0; t + 2 < fan.size(); ++t) {
      *entry++ = fan[0];
      *entry++ = fan[t + 1];
      *entry++ = fan[t + 2];
    }
  }
}

int MekTessCachePolySurface::GetNbVertices() const { return static_cast<int>(_Data->_Positions.size() / 3); }

MekStatus MekTessCachePolySurface::GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const {
  return HandOut<MekIPolySurfaceVertexIterator, MekTessCacheSurfaceVertexIterator>(iterator, GetNbVertices());
}

MekStatus MekTessCachePolySurface::GetVertexFacetNeighborhood(
    MekRef<MekPolyMeshVertexFacetNeighborhood>& neighborhood) const {
  return HandOut<MekPolyMeshVertexFacetNeighborhood, MekPolyMeshVertexFacetNeighborhood>(neighborhood, *this);
}

MekStatus MekTessCachePolySurface::GetVertexPositionConstLayer(
    MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const {
  return HandOut<MekIPolySurfaceVertexPositionConstLayer, MekTessCacheSurfaceVertexPositionLayer>(
      layer, *_Data, std::span<const float>(_Data->_Positions));
}

MekStatus MekTessCachePolySurface::GetVertexNormalConstLayer(
    MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const {
  layer = {};
  // Flags without stored normals pass this test, which is why the single-normal case checks the
  // size again before it reads three floats.
  if (!HasNormalCache(*_Data)) return S_FALSE;
  const std::vector<float>& normals = _Data->_Normals;
  if (_Data->HasSingleNormal()) {
    if (normals.size() < 3) return S_FALSE;
    const MekMathVector normal(normals[0], normals[1], normals[2]);
    return HandOut<MekIPolySurfaceVertexNormalConstLayer, MekPolySurfaceVertexUniqueNormalLayer>(
        layer, Flips() ? -normal : normal);
  }
  // The flip is evaluated now and kept by the layer, so that the normals agree with the corner
  // order that GetTriangle gives.
  return HandOut<MekIPolySurfaceVertexNormalConstLayer, MekTessCacheSurfaceVertexNormalLayer>(
      layer, *_Data, std::span<const float>(normals), Flips());
}

MekStatus MekTessCachePolySurface::GetVertexFloatNormalConstLayer(
    MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const {
  layer = {};
  if (!HasNormalCache(*_Data)) return S_FALSE;
  const std::vector<float>& normals = _Data->_Normals;
  if (_Data->HasSingleNormal()) {
    if (normals.size() < 3) return S_FALSE;
    const float sign = Flips() ? -1.0f : 1.0f;
    return HandOut<MekIPolyVertexFloatNormalConstLayer, MekPolyVertexUniqueFloatNormalConstLayer>(
        layer, std::array<float, 3>{sign * normals[0], sign * normals[1], sign * normals[2]});
  }
  return HandOut<MekIPolyVertexFloatNormalConstLayer, MekTessCacheVertexFloatNormalLayer>(
      layer, *_Data, std::span<const float>(normals), Flips());
}

MekStatus MekTessCachePolySurface::GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const {
  layer = {};
  if (_Data->_Uvs.empty()) return S_FALSE;
  return HandOut<MekIPolySurfaceVertexUVLayer, MekTessCacheSurfaceVertexUVLayer>(layer, *_Data,
                                                                                 std::span<const double>(_Data->_Uvs));
}

MekStatus MekTessCachePolySurface::GetSupport(MekRef<MekIPolySupport>& support) const {
  // An orientation of 0 counts as 1 for the support.
  return HandOut<MekIPolySupport, MekPolyRIXFaceSupport>(support, *_Face, short(_Orientation < 0 ? -1 : 1));
}

MekStatus MekTessCachePolySurface::GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const {
  // Triangle numbers start at 1. The iterator registers as a user of the strip and fan list on
  // construction, even if the mesh has plain triangles only.
  return HandOut<MekIPolyMeshTriangleIterator, MekTessCacheTriangleIterator>(iterator, *this, GetNbTriangles(), 1);
}

MekStatus MekTessCachePolySurface::RegisterObserver(MekIPolyObserver& observer) const {
  // There is one slot: the first observer stays until the slot is emptied, and the reserved
  // vertex-cell layer is asked of it.
  if (!_Observer) _Observer = &observer;
  return S_OK;
}

MekStatus MekTessCachePolySurface::UnregisterObserver(MekIPolyObserver& /*observer*/) const {
  _Observer = nullptr;
  return S_OK;
}

MekStatus MekTessCachePolySurface::Accept(MekPolySurfaceConstVisitor& visitor) const {
  return visitor.VisitConst(static_cast<const MekIPolyMesh&>(*this), *this);
}

const MekIPolySurfaceConstTools& MekTessCachePolySurface::GetConstTools() const {
  return MekTessSurfaceConstTools::Get();
}

MekStatus MekTessCachePolySurface::GetReservedVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const {
  layer = {};
  if (!_Observer) return S_FALSE;
  return MekPolyReservedGetVertexCellLayer(*_Observer, layer);
}

// Plain triangles come first, then those of the list. With 10 plain ones, number 12 is the second
// list triangle and starts at entry 3 * (12 - 10 - 1) = 3. Numbers above the plain count fail
// unless a triangle iterator is alive to keep the list. Cache indices start at 0 and vertex
// numbers at 1, hence the + 1.
MekStatus MekTessCachePolySurface::GetTriangle(int triangle, std::array<int, 3>& vertices) const {
  const int* corners = nullptr;
  if (triangle >= 1 && triangle <= _PlainCount)
    corners = &_Data->_Triangles[3 * std::size_t(triangle - 1)];
  else if (triangle > _PlainCount && triangle <= GetNbTriangles() && _StripFanList)
    corners = &_StripFanList[3 * std::size_t(triangle - _PlainCount - 1)];
  if (!corners) return E_FAIL;
  if (Flips())
    vertices = {corners[0] + 1, corners[2] + 1, corners[1] + 1};
  else
    vertices = {corners[0] + 1, corners[1] + 1, corners[2] + 1};
  return S_OK;
}

MekStatus MekTessCachePolySurface::GetTriangleVertexIterator(
    MekRef<MekIPolyMeshTriangleVertexIterator>& iterator) const {
  const MekStatus status =
      HandOut<MekIPolyMeshTriangleVertexIterator, MekTessCacheTriangleVertexIterator>(iterator, *this);
  // Begin puts the iterator on the first triangle, so the caller can read at once; it is skipped
  // when the allocation failed.
  if (iterator) iterator->Begin();
  return status;
}

MekStatus MekTessCachePolySurface::GetBoundingBox(MekMathBox& box) const {
  // The box is computed on the first call and kept. A mesh whose box stays empty is computed again
  // at each call and answers S_FALSE.
  if (_Box.IsEmpty()) MekPolyDefaultComputeBoundingBox(*this, nullptr, _Box);
  box = _Box;
  return _Box.IsEmpty() ? S_FALSE : S_OK;
}

MekStatus MekTessCachePolySurface::GetVertexPosition(int vertex, MekMathPoint& position) const {
  if (vertex < 1 || vertex > GetNbVertices()) return E_FAIL;
  const float* const xyz = &_Data->_Positions[3 * std::size_t(vertex - 1)];
  position = MekMathPoint(xyz[0], xyz[1], xyz[2]);
  return S_OK;
}

MekTessCacheTriangleIterator::MekTessCacheTriangleIterator(const MekTessCachePolySurface& surface, int triangleCount,
                                                           int current)
    : _Surface(&surface), _Count(triangleCount), _Current(current) {
  // Holds the list for as long as this iterator lives; the destructor gives the use back.
  surface.TakeListUse();
}

MekTessCacheTriangleIterator::~MekTessCacheTriangleIterator() { _Surface->GiveUpListUse(); }

MekStatus MekTessCacheTriangleIterator::Clone(MekRef<MekIPolyMeshTriangleIterator>& clone) const {
  // The clone goes through the constructor and so takes a list use of its own: either iterator may
  // go first without freeing the list under the other.
  return HandOut<MekIPolyMeshTriangleIterator, MekTessCacheTriangleIterator>(clone, *_Surface, _Count, _Current);
}

MekTessCacheTriangleVertexIterator::MekTessCacheTriangleVertexIterator(const MekTessCachePolySurface& surface)
    : _Surface(&surface), _Data(&surface.GetFaceData()), _Flip(surface.Flips()) {}

const MekTessIndexRuns& MekTessCacheTriangleVertexIterator::Groups() const {
  return _Mode == kStrips ? _Data->_Strips : _Data->_Fans;
}

// Modes run from plain triangles through strips and fans to the end. A mode without triangles
// passes on to the next, through SettleOnGroup for strips and fans, so afterwards the iterator is
// on a real triangle or has ended.
void MekTessCacheTriangleVertexIterator::StartMode(Mode mode) {
  _Mode = mode;
  _Group = 0;
  _TriangleInGroup = 0;
  _Position = 0;
  if (mode == kPlainTriangles) {
    if (_Data->_Triangles.empty()) StartMode(kStrips);
    return;
  }
  if (mode == kStrips || mode == kFans) {
    _Indexes = Groups().GetIndexes();
    SettleOnGroup();
  }
}

void MekTessCacheTriangleVertexIterator::SettleOnGroup() {
  // Runs of fewer than three indices give no triangle. Their indices still have to be stepped
  // over, since _Position counts through the array shared by all runs.
  while (_Group < Groups().GetNumberOfRuns() && GroupLength() < 3) {
    _Position += GroupLength();
    ++_Group;
  }
  if (_Group == Groups().GetNumberOfRuns()) {
    StartMode(_Mode == kStrips ? kFans : kEnded);
    return;
  }
  // Kept apart because _Position moves along the fan with each triangle and leaves the centre
  // behind.
  if (_Mode == kFans) _FanCentre = _Indexes[_Position];
}

void MekTessCacheTriangleVertexIterator::Begin() { StartMode(kPlainTriangles); }

void MekTessCacheTriangleVertexIterator::Next() {
  if (_Mode == kEnded) return;
  if (_Mode == kPlainTriangles) {
    if (++_TriangleInGroup == static_cast<int>(_Data->_Triangles.size() / 3)) StartMode(kStrips);
    return;
  }
  ++_TriangleInGroup;
  ++_Position;
  // A run of 5 indices has 3 triangles. After the third step _TriangleInGroup is 3 and 3 + 2 = 5
  // ends the run; _Position has moved by 3, and 2 more bring it to the next run's first index.
  if (_TriangleInGroup + 2 == GroupLength()) {
    _Position += 2;
    ++_Group;
    _TriangleInGroup = 0;
    SettleOnGroup();
  }
}

void MekTessCacheTriangleVertexIterator::Get(std::array<int, 3>& vertices) const {
  switch (_Mode) {
    case kPlainTriangles: {
      const int* const corners = &_Data->_Triangles[3 * std::size_t(_TriangleInGroup)];
      vertices = _Flip ? std::array{corners[0] + 1, corners[2] + 1, corners[1] + 1}
                       : std::array{corners[0] + 1, corners[1] + 1, corners[2] + 1};
      return;
    }
    case kStrips: {
      const bool odd = _TriangleInGroup % 2 == 1;
      // An odd strip triangle and a flipped surface each reverse the winding, so both together
      // cancel out. An odd triangle comes out as (s[0], s[2], s[1]), where the list holds (s[1],
      // s[0], s[2]): the same winding from another first corner.
      const bool swap = odd != _Flip;
      const int* const s = &_Indexes[_Position];
      vertices = swap ? std::array{s[0] + 1, s[2] + 1, s[1] + 1} : std::array{s[0] + 1, s[1] + 1, s[2] + 1};
      return;
    }
    case kFans: {
      // _Position has advanced by the triangle's place in the fan, so f[1] and f[2] are its two
      // outer corners, while f[0] is the centre only for the first triangle.
      const int* const f = &_Indexes[_Position];
      vertices =
          _Flip ? std::array{_FanCentre + 1, f[2] + 1, f[1] + 1} : std::array{_FanCentre + 1, f[1] + 1, f[2] + 1};
      return;
    }
    // No vertex has the number 0, so zeros cannot be mistaken for a triangle.
    case kEnded: vertices = {0, 0, 0}; return;
  }
}
