// The check storage of the face compression check: a face mesh copied out of a decoded face buffers view. The fill
// reads the view the way a builder would, group by group, and refuses a view whose parts disagree before it writes
// past any array.

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"

namespace {

// A decoded view is copied into arrays that the storage owns, and the mesh is then served from
// them by point, triangle or edge. Filling does the copying in fixed steps: counts size the
// arrays, curves fill one record per edge, triangles give the split between boundary and inner
// points, and the points are placed by that split. Arrays start at zero, so whatever the view does
// not give reads as zero. The getters check indices against the counts kept by the fill, and those
// taking an edge go through a map built at the first lookup.
template <class Element>
MekStatus SizeZeroed(MekRIXUVGrowableArray<Element>& array, std::uint64_t count) {
  if (MekFailed(array.SetCount(count))) return E_OUTOFMEMORY;
  if (count > 0) std::fill_n(array.GetData(), count, Element{});
  return S_OK;
}

// One callerOwns flag speaks for all arrays of a call, so each of them is passed through here. The
// cast is needed because the view hands its arrays out as const.
void FreeOwned(bool callerOwns, const void* array) {
  if (callerOwns) MekRIXUVFree(const_cast<void*>(array));
}

}  // namespace

// Lives for one fill only and holds references, so the storage and the view must outlive Run. As a
// nested class it may write the storage's private members directly.
class MekRIXUVFaceMeshCheckStorage::Filling {
 public:
  Filling(MekRIXUVFaceMeshCheckStorage& storage, MekRIXUVFaceMeshBuffersItf2& view) : _S(storage), _View(view) {}

  // The order matters: MakeArrays needs the edge count, FillRecords needs the records, and
  // CopyPoints needs the boundary count that CopyTriangles reads. The first status other than S_OK
  // stops the fill, so the steps turn other success codes into S_OK.
  MekStatus Run() {
    if (const MekStatus status = WalkFullVertices(); status != S_OK) return status;
    if (const MekStatus status = CountEdges(); status != S_OK) return status;
    if (const MekStatus status = MakeArrays(); status != S_OK) return status;
    if (const MekStatus status = FillRecords(); status != S_OK) return status;
    if (const MekStatus status = CopyTriangles(); status != S_OK) return status;
    return CopyPoints();
  }

 private:
  // A face whose loops are whole vertices must list at least one.
  MekStatus WalkFullVertices() {
    MekRIXUVFaceFullVerticesIter2* vertices = nullptr;
    const MekStatus status = _View.GetFullVerticesIterator(vertices);
    // Takes the iterator before the status is tested, so it is deleted on every return.
    const std::unique_ptr<MekRIXUVFaceFullVerticesIter2> owned(vertices);
    // S_OK must come with an iterator and any other success without one; a mismatch either way is
    // refused.
    if (MekFailed(status) || (status == S_OK) != (vertices != nullptr)) return E_FAIL;
    if (!vertices) return S_OK;
    int count = 0;
    for (vertices->Reset(); !vertices->IsEnd(); vertices->Next()) {
      // The vertex itself is not kept; the call only makes the view produce it, as a real reader
      // would.
      vertices->Get();
      ++count;
    }
    return count > 0 ? S_OK : E_FAIL;
  }

  MekStatus CountEdges() {
    MekRIXUVFaceEdgesIter2* edges = nullptr;
    const MekStatus status = _View.GetFaceEdgesIterator(edges);
    const std::unique_ptr<MekRIXUVFaceEdgesIter2> owned(edges);
    if (status != S_OK || !edges) return E_FAIL;
    _S._NbEdges = edges->GetNbEdges();
    unsigned walked = 0;
    // The bound lets the walk go one step past the declared number and no further, so an iterator
    // that never ends is caught. With 4 declared and 6 listed, walked stops at 5 and the view is
    // refused; with 3 listed it stops at 3 and is refused too.
    for (edges->Reset(); !edges->IsEnd() && walked <= _S._NbEdges; edges->Next()) ++walked;
    return walked == _S._NbEdges ? S_OK : E_FAIL;
  }

  MekStatus MakeArrays() {
    // One record per counted edge, later filled in the order of the curve iterator.
    _S._Records.reset(new (std::nothrow) EdgeRecord[_S._NbEdges]);
    if (!_S._Records) return E_OUTOFMEMORY;
    _S._NbPoints = _View.GetNbPoints();
    _S._NbTriangles = _View.GetNbTriangles();
    // Widened to 64 bits before multiplying: 2,000,000,000 points need 6,000,000,000 doubles,
    // which 32 bits cannot hold.
    const std::uint64_t n = _S._NbPoints;
    if (_View.AreCoordsAvailable()) {
      if (MekFailed(SizeZeroed(_S._Coords, 3 * n))) return E_OUTOFMEMORY;
      // Set only after the array has its size, so the flag promises room for every point.
      _S._HasCoords = true;
    }
    if (_View.AreNormalsAvailable()) {
      if (MekFailed(SizeZeroed(_S._Normals, 3 * n))) return E_OUTOFMEMORY;
      _S._HasNormals = true;
    }
    if (_View.AreUVsAvailable()) {
      if (MekFailed(SizeZeroed(_S._UVs, 2 * n))) return E_OUTOFMEMORY;
      _S._HasUVs = true;
    }
    // Zeroing matters when the view later gives fewer triangles than it announced: the remaining
    // ones read as corners 0, 0, 0.
    return SizeZeroed(_S._Corners, 3ull * _S._NbTriangles);
  }

  MekStatus FillRecords() {
    MekRIXUVFaceMeshCurveBuffersIter2* curves = _View.GetCurveBuffersIterator();
    if (!curves) return E_FAIL;
    std::uint32_t k = 0;
    MekStatus status = S_OK;
    for (curves->Reset(); !curves->IsEnd() && status == S_OK; curves->Next()) {
      // Checked before the record is taken, so a view with more curves than edges cannot write
      // past the records.
      if (k >= _S._NbEdges) {
        status = E_FAIL;
        break;
      }
      status = FillRecord(*curves, _S._Records[k++]);
    }
    // The loop ends by break and not by return, so this one call gives the iterator back on
    // success and on failure.
    curves->Release();
    if (status != S_OK) return status;
    // Too few curves are refused as well, since the records left over would have no edge.
    return k == _S._NbEdges ? S_OK : E_FAIL;
  }

  MekStatus FillRecord(MekRIXUVFaceMeshCurveBuffersIter2& curves, EdgeRecord& record) {
    record._Edge = static_cast<MekEdge*>(curves.GetEdge());
    if (!record._Edge) return E_FAIL;
    unsigned n = 0, deltas = 0;
    if (const MekStatus status = curves.GetCounts(n, deltas); MekFailed(status)) return status;
    record._NbPoints = n;
    record._NbDeltas = deltas;
    // Sized by GetCounts before the data is fetched; the limits checked below are these same
    // counts.
    if (MekFailed(SizeZeroed(record._Numbers, n)) || MekFailed(SizeZeroed(record._Tangents, 3ull * n))) return E_FAIL;
    if (deltas > 0 && (MekFailed(SizeZeroed(record._FirstDeltas, 3ull * deltas)) ||
                       MekFailed(SizeZeroed(record._SecondDeltas, 3ull * deltas))))
      return E_FAIL;
    unsigned nbNumbers = 0, size = 0, first = 0, second = 0;
    const unsigned* numbers = nullptr;
    const unsigned char* bytes = nullptr;
    const double *firstGroup = nullptr, *secondGroup = nullptr;
    bool owns = false;
    MekStatus status = curves.GetBuffers(true, nbNumbers, numbers, true, size, bytes, true, first, firstGroup, true,
                                         second, secondGroup, owns);
    // More elements than announced would overrun the arrays, so they are refused. Fewer are
    // accepted, and for the deltas the real number is kept beside the array.
    if (MekSucceeded(status) && (nbNumbers > n || first > deltas || second > deltas)) status = E_FAIL;
    if (MekSucceeded(status)) {
      if (numbers) std::copy_n(numbers, nbNumbers, record._Numbers.GetData());
      // Subdivision bytes are preferred, and the parameters are derived from them for this edge.
      // Only without bytes are plain parameters asked for.
      if (bytes && size > 0) {
        status = record._Subdivision.CopyFrom(size, bytes);
        if (MekSucceeded(status)) record._Subdivision.GetLocalParams(*record._Edge, record._Params);
      } else {
        status = CopyParams(curves, record);
      }
    }
    if (MekSucceeded(status) && firstGroup) {
      // Each delta is three doubles: 5 deltas copy 15 values into an array sized for at least that
      // many.
      std::copy_n(firstGroup, 3ull * first, record._FirstDeltas.GetData());
      record._FirstDeltaCount = first;
    }
    if (MekSucceeded(status) && secondGroup) {
      std::copy_n(secondGroup, 3ull * second, record._SecondDeltas.GetData());
      record._SecondDeltaCount = second;
    }
    // Reached on failure too, because the view may have handed over arrays before a later step
    // failed.
    FreeOwned(owns, numbers);
    FreeOwned(owns, bytes);
    FreeOwned(owns, firstGroup);
    FreeOwned(owns, secondGroup);
    // Both FillRecords and Run compare with S_OK, so another success code must not get through.
    return MekFailed(status) ? status : S_OK;
  }

  // Two points without parameters lie at the curve's ends, in the edge's direction.
  static MekStatus CopyParams(MekRIXUVFaceMeshCurveBuffersIter2& curves, EdgeRecord& record) {
    // These locals are separate from those of FillRecord, as this call has an ownership flag of
    // its own.
    unsigned count = 0;
    const double* params = nullptr;
    bool owns = false;
    const MekStatus status = curves.GetParams(count, params, owns);
    if (MekSucceeded(status) && params)
      for (unsigned i = 0; i < count; ++i) record._Params.Append(params[i]);
    FreeOwned(owns, params);
    if (MekFailed(status)) return status;
    // Tested after the view's own values were appended, so it applies only when there were none.
    // Orientation 1 gives 0 then 1; any other orientation gives 1 then 0.
    if (record._NbPoints == 2 && record._Params.Size() == 0) {
      const bool along = record._Edge->GetOrientation() == 1;
      record._Params.Append(along ? 0.0 : 1.0);
      record._Params.Append(along ? 1.0 : 0.0);
    }
    return S_OK;
  }

  MekStatus CopyTriangles() {
    unsigned count = 0;
    const unsigned* corners = nullptr;
    bool inMeshOrder = true, owns = false;
    MekStatus status = _View.GetTriangles(count, _Boundary, _S._NbInner, true, corners, inMeshOrder, owns);
    // The sum is taken in 64 bits so that it cannot wrap: 4294967295 boundary and 5 inner points
    // would otherwise pass for 4 points. A null corner array is accepted only with a count of 0.
    if (MekSucceeded(status) &&
        (count > _S._NbTriangles || std::uint64_t{_Boundary} + _S._NbInner != _S._NbPoints || (count > 0 && !corners)))
      status = E_FAIL;
    // Checked for all triangles before the first is stored; with 10 points, corners 0 to 9 pass
    // and 10 is refused. A count of 0 gives an empty range.
    if (MekSucceeded(status) &&
        std::any_of(corners, corners + 3ull * count, [this](unsigned corner) { return corner >= _S._NbPoints; }))
      status = E_FAIL;
    if (MekSucceeded(status))
      for (std::uint64_t t = 0; t < count; ++t) {
        std::uint32_t* out = _S._Corners.GetData() + 3 * t;
        // The first corner stays and the other two swap when the view's order is not the mesh's:
        // 7, 8, 9 is then stored as 7, 9, 8, which reverses the winding.
        out[0] = corners[3 * t];
        out[1] = corners[3 * t + (inMeshOrder ? 1 : 2)];
        out[2] = corners[3 * t + (inMeshOrder ? 2 : 1)];
      }
    FreeOwned(owns, corners);
    return MekFailed(status) ? status : S_OK;
  }

  MekStatus CopyPoints() {
    // Indices 0 to 2 are boundary coordinates, normals and UVs, 3 to 5 the same for inner points.
    // Boundary coordinates and UVs are not asked for, but a view that gives them anyway has them
    // checked and copied.
    unsigned counts[6] = {};
    const double* groups[6] = {};
    bool owns = false;
    MekStatus status =
        _View.GetBuffers(false, false, counts[0], groups[0], true, counts[1], groups[1], false, counts[2], groups[2],
                         true, counts[3], groups[3], true, counts[4], groups[4], true, counts[5], groups[5], owns);
    // A group is either absent or complete. With 4 boundary points, a normals count of 0 or 4
    // passes and 3 is refused.
    for (int g = 0; g < 6 && MekSucceeded(status); ++g)
      if (counts[g] != 0 && counts[g] != (g < 3 ? _Boundary : _S._NbInner)) status = E_FAIL;
    if (MekSucceeded(status)) {
      Place(groups[0], counts[0], 3, 0, _S._HasCoords, _S._Coords);
      Place(groups[1], counts[1], 3, 0, _S._HasNormals, _S._Normals);
      Place(groups[2], counts[2], 2, 0, _S._HasUVs, _S._UVs);
      // Inner points follow the boundary points in the numbering. With 4 boundary and 3 inner
      // points, the inner coordinates start at double 12 and end at double 20.
      Place(groups[3], counts[3], 3, _Boundary, _S._HasCoords, _S._Coords);
      Place(groups[4], counts[4], 3, _Boundary, _S._HasNormals, _S._Normals);
      Place(groups[5], counts[5], 2, _Boundary, _S._HasUVs, _S._UVs);
      // Remembered because zeroed boundary entries look like real values; GetCoords and GetUV use
      // these flags to refuse them.
      _S._BoundaryCoordsGiven = groups[0] && counts[0] > 0;
      _S._BoundaryUVsGiven = groups[2] && counts[2] > 0;
    }
    for (const double* group : groups) FreeOwned(owns, group);
    return MekFailed(status) ? status : S_OK;
  }

  static void Place(const double* group, unsigned count, unsigned width, std::uint32_t first, bool exists,
                    MekRIXUVGrowableDoubleArray& array) {
    // The exists test keeps data of a kind that the view declared unavailable out of an array that
    // was never sized.
    if (group && count > 0 && exists) std::copy_n(group, std::uint64_t{width} * count, array.GetData() + width * first);
  }

  MekRIXUVFaceMeshCheckStorage& _S;
  MekRIXUVFaceMeshBuffersItf2& _View;
  // Number of boundary points and, by the numbering, the index of the first inner point.
  // CopyTriangles sets it.
  unsigned _Boundary = 0;
};

// The storage is usable only after S_OK: a failure leaves behind whatever the earlier steps had
// filled. The face is only recorded here, not compared with the view.
MekStatus MekRIXUVFaceMeshCheckStorage::FillFromBuffers(MekFace* face, MekRIXUVFaceMeshBuffersItf2& view) {
  _Face = face;
  return Filling(*this, view).Run();
}

MekFace* MekRIXUVFaceMeshCheckStorage::GetFace() const {
  if (!_Face) MekRIXnull();
  return _Face;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetCoords(unsigned i, double& x, double& y, double& z) const {
  // Points below _NbPoints - _NbInner are boundary points. With 7 points of which 3 are inner, 0
  // to 3 fail unless the view gave boundary coordinates, while 4 to 6 are served. The fill has
  // checked that the counts add up, so the subtraction does not wrap.
  if (!_HasCoords || i >= _NbPoints || (i < _NbPoints - _NbInner && !_BoundaryCoordsGiven)) return E_FAIL;
  const double* point = _Coords.GetData() + 3ull * i;
  x = point[0];
  y = point[1];
  z = point[2];
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetNormal(unsigned i, double& x, double& y, double& z) const {
  // No test for boundary points here, because the fill asks for normals of both groups.
  if (!_HasNormals || i >= _NbPoints) return E_FAIL;
  const double* normal = _Normals.GetData() + 3ull * i;
  x = normal[0];
  y = normal[1];
  z = normal[2];
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetUV(unsigned i, double& u, double& v) const {
  // Boundary UVs follow the rule of GetCoords, with their own flag, as a view may give one kind
  // and not the other.
  if (!_HasUVs || i >= _NbPoints || (i < _NbPoints - _NbInner && !_BoundaryUVsGiven)) return E_FAIL;
  u = _UVs[2 * i];
  v = _UVs[2 * i + 1];
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const {
  if (t >= _NbTriangles) return E_FAIL;
  // The corners were put in mesh order when they were copied, so they are returned as stored.
  a = _Corners[3 * t];
  b = _Corners[3 * t + 1];
  c = _Corners[3 * t + 2];
  return S_OK;
}

const MekRIXUVFaceMeshCheckStorage::EdgeRecord* MekRIXUVFaceMeshCheckStorage::FindRecord(const MekEdge* edge) const {
  // The map is built at the first lookup, even though the method is const, and only once. Lookups
  // therefore belong after the fill, when the records have their edges.
  if (!_MapBuilt) {
    _MapBuilt = true;
    for (std::uint32_t k = 0; k < _NbEdges; ++k) _RecordOfEdge.Insert(_Records[k]._Edge, static_cast<int>(k));
  }
  const int* found = _RecordOfEdge.Locate(edge);
  return found ? &_Records[static_cast<std::uint32_t>(*found)] : nullptr;
}

unsigned MekRIXUVFaceMeshCheckStorage::GetNbPointsOnEdge(MekEdge* edge) const {
  const EdgeRecord* record = FindRecord(edge);
  // 0 stands for an edge that the face does not have.
  return record ? record->_NbPoints : 0;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const {
  const EdgeRecord* record = FindRecord(edge);
  if (!record || k >= record->_NbPoints) return E_FAIL;
  index = record->_Numbers[k];
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const {
  const EdgeRecord* record = FindRecord(edge);
  if (!record) return E_FAIL;
  // Appends without clearing, so the caller passes an empty collection to get only this edge's
  // points.
  for (std::uint32_t k = 0; k < record->_NbPoints; ++k) indices.Append(record->_Numbers[k]);
  return S_OK;
}

bool MekRIXUVFaceMeshCheckStorage::AreEdgeParamsAvailable() const {
  // The first record speaks for all edges; a single edge is checked by GetParamOnEdge.
  return _NbEdges > 0 && _Records[0]._Params.Size() > 0;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const {
  const EdgeRecord* record = FindRecord(edge);
  // The collection counts from 1 while k counts from 0: with 3 parameters, k = 2 reads entry 3 and
  // k = 3 fails. The sum is made in 64 bits, so the largest k does not wrap to 0.
  if (!record || static_cast<long long>(k) + 1 > record->_Params.Size()) return E_FAIL;
  w = record->_Params[static_cast<int>(k) + 1];
  return S_OK;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y,
                                                         double& z) const {
  const EdgeRecord* record = FindRecord(edge);
  if (!record || k >= record->_NbPoints || record->_Tangents.IsEmpty()) return E_FAIL;
  // Tangents are stored as three doubles per point, so point k starts at 3 * k.
  x = record->_Tangents[3 * k];
  y = record->_Tangents[3 * k + 1];
  z = record->_Tangents[3 * k + 2];
  return S_OK;
}

bool MekRIXUVFaceMeshCheckStorage::IsCrvParamSubdivisionAvailable() const {
  if (_NbEdges == 0) return false;
  for (std::uint32_t k = 0; k < _NbEdges; ++k)
    if (_Records[k]._NbPoints > 2 && _Records[k]._Subdivision.GetBufferSize() == 0) return false;
  return true;
}

MekStatus MekRIXUVFaceMeshCheckStorage::GetCrvParamSubdivision(MekEdge* edge,
                                                               MekRIXUVParamSubdivision1D& subdivision) const {
  const EdgeRecord* record = FindRecord(edge);
  if (!record) return E_FAIL;
  // An edge that is known but has no bytes is not refused here; HasCrvParamSubdivision tells
  // beforehand whether there is anything to copy.
  return subdivision.CopyFrom(record->_Subdivision);
}

bool MekRIXUVFaceMeshCheckStorage::HasCrvParamSubdivision(MekEdge& edge) const {
  const EdgeRecord* record = FindRecord(&edge);
  // False both for an unknown edge and for one whose parameters came without subdivision bytes.
  return record && record->_Subdivision.GetBufferSize() > 0;
}
