// Reading the caches of a body's cells into its working data.
//
// Every parameter stored on an edge or a use is normalised: 0 at one end of the edge, 1 at the other, ascending
// along the list. A cache gives curve parameters (W) in its own storage order; the normalisation maps them onto 0..1
// and, when they decrease, stores them from the back, the edge's sense then being -1.
//
// A cache is checked once, when it is taken into the working data: a face cache whose stored indices point outside
// its vertices is not used, so that nothing that reads the face later needs to check them again.

#include <algorithm>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"

namespace {

// Printed when a compact subdivision cannot be decoded. The reading then goes on with the plain
// parameter values, so the message alone does not mean that the call failed.
constexpr const char* kFaceSubdivisionError =
    "error in MekRIXTessBuilder::PreProcessFace subdivision don't match with nb crv vertices !!";
constexpr const char* kEdgeSubdivisionError =
    "error in MekRIXTessBuilder::PreProcessFaceEdge  subdivision don't match with nb edge vertices !!";

// The fallback subdivision of an edge without usable values: just its two ends, 0 and 1. Only the
// 1 is written here, so the 0 has to come from the new array. When memory is refused, `n` is 0 and
// the result null, which callers must test.
MekRIXUVArray<double> Ends(unsigned& n) {
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(2);
  n = params ? 2 : 0;
  if (params) params[1] = 1.0;
  return params;
}

// What an edge cache holds: its W and its points in double precision, from its poly buffers or its own records.
struct EdgeCachePoints {
  // Poly buffers take precedence over the cache's own records. When there are fewer W than points,
  // both vectors stay empty and Count() gives 0, which the reader takes as no cache.
  explicit EdgeCachePoints(const MekTessEdgeDataCache& cache) {
    if (const MekMathPolyBuffers* buffers = cache._PolyBuffers.Get()) {
      const auto n = static_cast<std::size_t>(std::max(buffers->GetNbVertices(), 0));
      if (buffers->GetVertexWs().size() < n) return;
      _Ws.assign(buffers->GetVertexWs().begin(), buffers->GetVertexWs().begin() + static_cast<long>(n));
      Take(buffers->GetVertexDoubleCoordinates(), buffers->GetVertexCoordinates(), n);
    } else {
      const auto n = static_cast<std::size_t>(cache.GetNbPoints());
      if (cache._Ws.size() < n) return;
      _Ws.assign(cache._Ws.begin(), cache._Ws.begin() + static_cast<long>(n));
      Take(cache._DoublePositions, cache._Positions, n);
    }
  }
  template <class Doubles, class Floats>
  void Take(const Doubles& doubles, const Floats& floats, std::size_t n) {
    // Double precision is preferred and floats are widened when it is missing. If neither array
    // holds three values per point, the positions stay empty while the W remain usable, so a
    // reader of positions must check their size separately.
    if (doubles.size() >= 3 * n)
      _Positions.assign(doubles.begin(), doubles.begin() + static_cast<long>(3 * n));
    else if (floats.size() >= 3 * n)
      _Positions.assign(floats.begin(), floats.begin() + static_cast<long>(3 * n));
  }
  unsigned Count() const { return static_cast<unsigned>(_Ws.size()); }

  std::vector<double> _Ws;
  std::vector<double> _Positions;
};

// Every stored index of the buffers is an offset of a vertex: a multiple of 3 below 3 x the vertex count. The runs'
// counts fit their index arrays.
bool HoldsSoundIndices(const MekMathPolyBuffers& buffers) {
  // Computed in 64 bits because three times a large vertex count can exceed an int. With 4
  // vertices the limit is 12: the offsets 0, 3, 6 and 9 pass, 10 is no multiple of 3, and 12 is
  // past the end.
  const long long limit = 3LL * std::max(buffers.GetNbVertices(), 0);
  const auto sound = [limit](const std::vector<int>& indices) {
    return std::all_of(indices.begin(), indices.end(), [limit](int i) { return i >= 0 && i < limit && i % 3 == 0; });
  };
  const auto fits = [](const std::vector<int>& counts, const std::vector<int>& indices) {
    long long total = 0;
    for (const int n : counts) {
      // A negative count would lower the total and hide an overrun: 5 and -2 add up to 3 and would
      // seem to fit three indices, though the first run alone reads five.
      if (n < 0) return false;
      total += n;
    }
    return total <= static_cast<long long>(indices.size());
  };
  if (!sound(buffers.GetIsolatedTriangles()) || !sound(buffers.GetStripIndices()) || !sound(buffers.GetFanIndices()) ||
      !sound(buffers.GetVertexLineIndices()))
    return false;
  if (!fits(buffers.GetStripCounts(), buffers.GetStripIndices()) ||
      !fits(buffers.GetFanCounts(), buffers.GetFanIndices()) ||
      !fits(buffers.GetVertexLineCounts(), buffers.GetVertexLineIndices()))
    return false;
  // The lines along the edges carry index arrays of their own, apart from the shared vertex lines,
  // and so need the same check.
  return std::all_of(buffers.GetEdgeVertexLines().begin(), buffers.GetEdgeVertexLines().end(),
                     [&sound](const MekMathPolyBuffers::EdgeVertexLine& line) { return sound(line._Indices); });
}

// Values decoded from a compact subdivision, or null when the bytes do not give n values.
MekRIXUVArray<double> Decode(const unsigned char* bytes, unsigned size, unsigned n) {
  // Refused memory and undecodable bytes both give null. Callers do not tell them apart; they turn
  // to the plain values in either case.
  MekRIXUVArray<double> values = MekRIXUVNewArray<double>(n);
  if (!values) return {};
  if (MekPolyGenericSubdivision::ComputeFromCompactData(bytes, size, values.get(), static_cast<int>(n)) < 0) return {};
  return values;
}

}  // namespace

// `sense` decides which end becomes 0: the first value for 1, the last one otherwise. For example,
// 2, 3, 6 with sense 1 gives 0, 0.25, 1. The values 6, 3, 2 with sense -1 are written from the
// back and give the same list. A null result comes with a count of 0, and means either no input or
// refused memory.
MekRIXUVArray<double> MekRIXTessBuilder::NormaliseParams(const double* w, unsigned n, int sense, unsigned& count) {
  count = 0;
  if (!w || n == 0) return {};
  // One value spans no range to divide by, so it is replaced by the two ends, and `count` becomes
  // 2 although `n` is 1. Callers must go on with `count`.
  if (n == 1) return Ends(count);
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(n);
  if (!params) return {};
  count = n;
  const double first = w[0], last = w[n - 1];
  for (unsigned k = 0; k < n; ++k) {
    // Equal ends, which only a degenerate edge has, give evenly spaced values.
    if (first == last) {
      // At least two values are left here, so the divisor is not 0. Three equal values become 0,
      // 0.5 and 1.
      params[k] = static_cast<double>(k) / static_cast<double>(n - 1);
    } else if (sense == 1) {
      params[k] = (w[k] - first) / (last - first);
    } else {
      params[n - 1 - k] = (w[k] - last) / (first - last);
    }
  }
  return params;
}

// Equal ends, and thus a single value, count as -1. NormaliseParams does not look at the sense in
// those cases, so only the sense stored on the edge is affected.
int MekRIXTessBuilder::SenseOf(const double* w, unsigned n) { return n >= 1 && w[0] < w[n - 1] ? 1 : -1; }

// Reads the face first and then the parameters of each of its uses. In buffer mode a failed fetch
// does not stop the reading: its status is handed to FillUses, which returns it only if the face
// has no use to walk.
MekStatus MekRIXTessBuilder::FillFaceData(MekRIXUVFaceWTData& face) {
  // A vertex count other than 0 is the mark of a face already read. That is why the count is reset
  // below when memory runs out.
  if (face.GetNbVertices() != 0) return S_OK;
  MekStatus status = S_OK;
  if (!InBufferMode()) {
    if (!face.GetFace() || !_FaceAccess) return E_FAIL;
    if (const MekStatus taken = TakeFaceCache(face); MekFailed(taken)) return taken;
  } else {
    if (!face.GetFaceMesh()) {
      if (!face.GetFace() || !_FaceAccess) return E_FAIL;
      _FaceAccess->SetCell(*face.GetFace());
      MekRIXUVFaceMeshBuffersItf* mesh = nullptr;
      status = _FaceAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), mesh);
      face.SetFaceMesh(mesh);
    }
    if (const MekRIXUVFaceMeshBuffersItf* mesh = face.GetFaceMesh()) {
      face.SetNbVertices(mesh->GetNbPoints());
      face.SetNbTriangles(mesh->GetNbTriangles());
      // A mesh kept for display is read from its own buffers, as in classic mode.
      face.SetTrianglesOrientedAsSurf(mesh->GetLayoutMark() == 0 ? 1 : 0);
    }
  }
  const MekStatus filled =
      FillUses(face, status, [&](MekRIXUVEdgeCurveWTData& use) { return FillUseParams(face, use); });
  // Refused memory leaves the face to be read again whole by the next call instead of being taken as filled.
  if (filled == E_OUTOFMEMORY) face.SetNbVertices(0);
  return filled;
}

// Calls `fillUse` for each use present and stops only when memory is refused; other failures of a
// use are dropped. Once a use has been walked the answer is S_OK, whatever `status` was.
MekStatus MekRIXTessBuilder::FillUses(MekRIXUVFaceWTData& face, MekStatus status,
                                      const std::function<MekStatus(MekRIXUVEdgeCurveWTData&)>& fillUse) {
  bool walked = false;
  // The uses are numbered from 1, hence the inclusive bound.
  for (unsigned k = 1; k <= face.GetNbCrvs(); ++k) {
    MekRIXUVEdgeCurveWTData* use = face.GetCrvWTData(k);
    if (!use) continue;
    walked = true;
    if (const MekStatus filled = fillUse(*use); filled == E_OUTOFMEMORY) return filled;
  }
  return walked ? S_OK : status;
}

MekStatus MekRIXTessBuilder::TakeFaceCache(MekRIXUVFaceWTData& face) {
  _FaceAccess->SetCell(*face.GetFace());
  const MekTessDataCache* found = nullptr;
  _FaceAccess->GetDataCache(_Key, _Parameter.GetSoftwareConfiguration(), found);
  const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(found);
  const auto* cache = dynamic_cast<const MekTessFaceDataCache*>(found);
  // No cache, or one of another type, is no error: the face keeps its vertex count of 0, and its
  // uses are still filled.
  if (!cache) return S_OK;
  const MekRef<const MekMathPolyBuffers> buffers = MekRef<const MekMathPolyBuffers>::Adopt(cache->GetPolyBuffers());
  // This test must stay ahead of SetData, so that a rejected cache leaves nothing behind in the
  // face.
  if (buffers && !HoldsSoundIndices(*buffers)) return E_FAIL;
  face.SetData(const_cast<MekTessFaceDataCache*>(cache));
  face.SetTrianglesOrientedAsSurf(cache->GetLayoutMark() == 0 ? 1 : 0);
  if (buffers) {
    face.SetNbVertices(static_cast<unsigned>(std::max(buffers->GetNbVertices(), 0)));
    // The total covers the three forms in which triangles are stored, with strips and fans counted
    // by the triangles they unfold to.
    face.SetNbTriangles(static_cast<unsigned>(buffers->GetNbIsolatedTriangles() + buffers->ComputeNbFanTriangles() +
                                              buffers->ComputeNbStripTriangles()));
  }
  return S_OK;
}

MekStatus MekRIXTessBuilder::FillUseParams(MekRIXUVFaceWTData& face, MekRIXUVEdgeCurveWTData& use) {
  // The edge comes first because TakeUseParams reads its sense, which is set while the edge is
  // filled. Only refused memory stops the use; after any other failure it is still read.
  if (MekRIXUVEdgeWTData* edge = use.GetEdgeWTData())
    if (FillFaceEdgeData(*edge) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  return TakeUseParams(face, use, _Parameter.GetFormat(), true);
}

// Tries the sources in a fixed order: the use's local parameters, then the poly buffers' edge line
// if the face has no mesh, otherwise the mesh's curve. Finding nothing is S_OK and leaves the
// parameters as they were; only refused memory is reported as a failure. Local parameters replace
// existing ones, while the other sources keep them.
MekStatus MekRIXTessBuilder::TakeUseParams(MekRIXUVFaceWTData& face, MekRIXUVEdgeCurveWTData& use,
                                           MekTessellateParam::Format_T format, bool fromBufferLines) {
  MekRIXUVEdgeWTData* edge = use.GetEdgeWTData();
  const int sense = edge ? edge->GetSens() : 1;
  if (use.GetNbLocalParams() > 0) {
    MekRawColldouble local;
    use.GetLocalParams(local);
    const auto n = static_cast<unsigned>(local.Size());
    MekRIXUVArray<double> params = MekRIXUVNewArray<double>(n);
    if (!params) return E_OUTOFMEMORY;
    for (unsigned k = 0; k < n; ++k) {
      // The collection counts from 1, the array from 0. Against the edge's sense the list is
      // mirrored to stay ascending: 0, 0.2, 1 becomes 0, 0.8, 1.
      const double t = local[static_cast<int>(k) + 1];
      if (sense == 1)
        params[k] = t;
      else
        params[n - 1 - k] = 1.0 - t;
    }
    use.SetParams(std::move(params), n);
    return S_OK;
  }
  MekRIXUVFaceMeshBuffersItf* mesh = face.GetFaceMesh();
  if (!mesh) {
    const MekMathPolyBuffers* found = nullptr;
    if (!fromBufferLines || use.GetParams() || format != MekTessellateParam::Classic || !edge ||
        MekFailed(face.GetPolyBuffers(found)) || !found)
      return S_OK;
    const MekRef<const MekMathPolyBuffers> buffers = MekRef<const MekMathPolyBuffers>::Adopt(found);
    int count = 0;
    const double* w = buffers->GetEdgeVertexLineParamsBuffer(static_cast<int>(edge->GetTag()), count);
    if (!w || count < 1) return S_OK;
    unsigned n = 0;
    // The edge's sense is used here rather than one worked out from `w`, so that 0 falls on the
    // end that the edge's sense calls for.
    MekRIXUVArray<double> params = NormaliseParams(w, static_cast<unsigned>(count), sense, n);
    if (!params) return E_OUTOFMEMORY;
    use.SetParams(std::move(params), n);
    return S_OK;
  }
  MekRIXUVFaceMeshCurveBuffersItf* curve = nullptr;
  if (MekFailed(mesh->GetCurveBuffers(edge ? edge->GetEdge() : nullptr, curve)) || !curve) return S_OK;
  use.SetCurveMesh(curve);
  const unsigned n = curve->GetNbVertices();
  // Classic takes any curve that has vertices; the other formats need more than two. The curve
  // itself has been recorded on the use by now, even if its parameters are not wanted.
  const bool wanted = format == MekTessellateParam::Classic ? n != 0 : n > 2;
  if (use.GetParams() || !wanted) return S_OK;
  const unsigned char* bytes = nullptr;
  unsigned size = 0;
  if (MekSucceeded(curve->GetParamSubdivision(bytes, size)) && bytes && size > 0) {
    // Decoded values are stored as they come, without normalisation or reversal, unlike the plain
    // values below.
    if (MekRIXUVArray<double> decoded = Decode(bytes, size, n)) {
      use.SetParams(std::move(decoded), n);
      return S_OK;
    }
    MekRIXOutput::GetOut() << kFaceSubdivisionError << '\n';
  }
  std::vector<double> w(n);
  for (unsigned i = 0; i < n; ++i)
    if (MekFailed(curve->GetParam(i, w[i]))) {
      // One unreadable value discards them all, and the use gets just the two ends, with a count
      // of 2 instead of `n`.
      w.clear();
      break;
    }
  unsigned count = 0;
  MekRIXUVArray<double> params = w.empty() ? Ends(count) : NormaliseParams(w.data(), n, sense, count);
  if (!params) return E_OUTOFMEMORY;
  use.SetParams(std::move(params), count);
  return S_OK;
}

// Parameters already present mark the edge as read, so an edge reached through several uses is
// read once.
MekStatus MekRIXTessBuilder::FillFaceEdgeData(MekRIXUVEdgeWTData& edge) {
  if (edge.GetParams()) return S_OK;
  if (!edge.GetEdge() || !_EdgeAccess) return E_FAIL;
  const bool classicFormat = _Parameter.GetFormat() == MekTessellateParam::Classic;
  EdgeReading reading;
  if (classicFormat && TakeLocalParams(edge, reading)) return reading._Status;
  // Only a starting value: TakeWs replaces it by the direction of the W. It stands when the values
  // were decoded from compact data or when none were found.
  reading._Sense = edge.GetEdge()->GetOrientation() == 1 ? 1 : -1;
  _EdgeAccess->SetCell(*edge.GetEdge());
  if (!InBufferMode()) {
    ReadEdgeClassicCache(edge, true, reading);
  } else {
    MekRIXUVEdgeMeshBuffersItf* view = nullptr;
    reading._Status = _EdgeAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), view);
    edge.SetEdgeMesh(view);
    ReadEdgeView(edge, classicFormat, false, reading);
  }
  return StoreEdgeParams(edge, reading);
}

// True means that the edge is settled, be it by refused memory, and that no cache should be read.
// False sends the caller on to the cache, with the failed status still in `reading` until a later
// step replaces it.
bool MekRIXTessBuilder::TakeLocalParams(MekRIXUVEdgeWTData& edge, EdgeReading& reading) {
  int n = 0;
  const double* local = nullptr;
  const double* positions = nullptr;
  reading._Status = edge.GetLocalData(n, local, positions);
  if (MekFailed(reading._Status)) return false;
  reading._Params = MekRIXUVNewArray<double>(static_cast<std::size_t>(n));
  if (!reading._Params) {
    reading._Status = E_OUTOFMEMORY;
    return true;
  }
  std::copy_n(local, n, reading._Params.get());
  edge.SetParams(std::move(reading._Params), static_cast<unsigned>(n));
  // SetLocalData below hands the values over in ascending order, so they need no reversal when
  // read back.
  edge.SetSens(1);
  reading._Status = S_OK;
  return true;
}

// Unlike FillFaceEdgeData, this reads the edge again on each call and leaves no local data on it.
MekStatus MekRIXTessBuilder::FillWireEdgeData(MekRIXUVEdgeWTData& edge) {
  if (!edge.GetEdge() || !_EdgeAccess) return E_FAIL;
  _EdgeAccess->SetCell(*edge.GetEdge());
  EdgeReading reading;
  if (InBufferMode()) {
    MekRIXUVEdgeMeshBuffersItf* view = nullptr;
    reading._Status = _EdgeAccess->GetBuffersFromCache(_Key, _Parameter.GetSoftwareConfiguration(), view);
    edge.SetEdgeMesh(view);
  }
  // Kept aside because the reading steps may overwrite the status. The caller gets the result of
  // the fetch, unless storing ran out of memory.
  const MekStatus fetched = reading._Status;
  reading._Sense = edge.GetEdge()->GetOrientation() == 1 ? 1 : -1;
  // Without a view the classic cache is read, also in buffer mode when the fetch gave none.
  if (!edge.GetEdgeMesh())
    ReadEdgeClassicCache(edge, false, reading);
  else
    ReadEdgeView(edge, false, true, reading);
  const MekStatus stored = StoreEdgeParams(edge, reading);
  return stored == E_OUTOFMEMORY ? stored : fetched;
}

void MekRIXTessBuilder::ReadEdgeClassicCache(MekRIXUVEdgeWTData& edge, bool setLocalData, EdgeReading& reading) const {
  const MekTessDataCache* found = nullptr;
  _EdgeAccess->GetDataCache(_Key, _Parameter.GetSoftwareConfiguration(), found);
  const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(found);
  const auto* cache = dynamic_cast<const MekTessEdgeDataCache*>(found);
  if (!cache) return;
  const EdgeCachePoints points(*cache);
  // Fewer than two points leave `reading` without values, and StoreEdgeParams then supplies the
  // two ends.
  if (points.Count() < 2) return;
  TakeWs(points._Ws.data(), points.Count(), reading);
  if (!setLocalData || !reading._Params || points._Positions.size() < 3 * static_cast<std::size_t>(points.Count()))
    return;
  reading._Status = SetLocalData(edge, reading, points._Positions.data());
}

void MekRIXTessBuilder::ReadEdgeView(MekRIXUVEdgeWTData& edge, bool classicFormat, bool wire, EdgeReading& reading) {
  const MekRIXUVEdgeMeshBuffersItf* view = edge.GetEdgeMesh();
  const unsigned n = view ? view->GetNbPoints() : 0;
  if (n == 0) return;
  const unsigned char* bytes = nullptr;
  unsigned size = 0;
  const bool compact = MekSucceeded(view->GetParamSubdivision(bytes, size)) && bytes && size > 0;
  if (compact) {
    if ((reading._Params = Decode(bytes, size, n))) {
      reading._Count = n;
      return;
    }
    MekRIXOutput::GetOut() << kEdgeSubdivisionError << '\n';
  }
  // The minimum applies only when there are no compact bytes. After a failed decoding the plain
  // values are tried whatever the number of points.
  if (!compact && !(wire ? n > 2 : (classicFormat ? n >= 1 : n > 2))) return;
  const bool wantCoords = classicFormat && !wire;
  unsigned coordCount = 0, tangentCount = 0, paramCount = 0;
  const double* coords = nullptr;
  const double* tangents = nullptr;
  const double* params = nullptr;
  bool callerOwns = false;
  if (MekSucceeded(view->GetBuffers(wantCoords, coordCount, coords, false, tangentCount, tangents, true, paramCount,
                                    params, callerOwns)) &&
      params && paramCount == n) {
    TakeWs(params, n, reading);
    if (wantCoords && reading._Params && coords && coordCount >= n)
      reading._Status = SetLocalData(edge, reading, coords);
  }
  // Reached whether or not the values were used, so no return may be added between GetBuffers and
  // this point. Freeing is possible because TakeWs and SetLocalData work from copies of their own.
  if (callerOwns) {
    MekRIXUVFree(const_cast<double*>(coords));
    MekRIXUVFree(const_cast<double*>(tangents));
    MekRIXUVFree(const_cast<double*>(params));
  }
}

void MekRIXTessBuilder::TakeWs(const double* w, unsigned n, EdgeReading& reading) {
  reading._Sense = SenseOf(w, n);
  reading._Params = NormaliseParams(w, n, reading._Sense, reading._Count);
  // Values read but refused their copy: the edge must not be taken for one without a cache.
  if (!reading._Params && n > 0) reading._Status = E_OUTOFMEMORY;
}

MekStatus MekRIXTessBuilder::SetLocalData(MekRIXUVEdgeWTData& edge, const EdgeReading& reading,
                                          const double* positions) {
  // The positions follow the params: backwards when the cache runs against them.
  const unsigned n = reading._Count;
  // A copy, since the positions belong to the cache or the view and must not be reordered there.
  // Whole triples are swapped from both ends: with 5 points, 0 changes with 4 and 1 with 3, while
  // point 2 stays.
  std::vector<double> ordered(positions, positions + 3 * static_cast<std::size_t>(n));
  if (reading._Sense != 1)
    for (unsigned i = 0; i < n / 2; ++i)
      std::swap_ranges(&ordered[3 * i], &ordered[3 * i + 3], &ordered[3 * (n - 1 - i)]);
  return edge.SetLocalData(static_cast<int>(n), reading._Params.get(), ordered.data());
}

MekStatus MekRIXTessBuilder::StoreEdgeParams(MekRIXUVEdgeWTData& edge, EdgeReading& reading) {
  // A cache whose values could not be copied leaves the edge unread, for the next call to read whole.
  if (reading._Status == E_OUTOFMEMORY && !reading._Params) return E_OUTOFMEMORY;
  // An edge without values still gets the two ends, after which FillFaceEdgeData regards it as
  // read.
  if (!reading._Params) {
    reading._Params = Ends(reading._Count);
    if (!reading._Params) return E_OUTOFMEMORY;
  }
  edge.SetParams(std::move(reading._Params), reading._Count);
  edge.SetSens(reading._Sense);
  // This can be a failure although parameters were stored, for instance when the local data was
  // refused.
  return reading._Status;
}
