// The rebuild of one face from its cached mesh, watertight with its neighbours.
//
// Along each edge the rebuilt face carries exactly the edge's merged points, at the edge's merged positions. The
// walk along a use pairs the merged points with the use's own vertices; a merged point that the use lacks is a delta
// vertex, which splits the triangle on the boundary bar from the previous point to the next one (see
// MekTessDeltaInsertion). The face's split count, which the merge derived from this same walk, sizes the delta
// arrays and the room for new triangles once.
//
// Three paths: the face's stored arrays when its cache keeps the layout for display (vertices 0..nV-1 then the
// deltas); its decoded mesh or poly buffers otherwise (the boundary vertices 0..nB-1, which the mesh gives no
// positions for, the inner ones, then the deltas); and, without any mesh, the boundary points alone.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/geometry/MekGeometricType.h"
#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/math/MekMathTransformation1D.h"
#include "platform/math/MekMathTransformation2D.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/rebuild/MekPolyMathRIXCurve.h"
#include "tessellation/rebuild/MekPolyMathRIXSurface.h"
#include "tessellation/rebuild/MekRIXPolyMathDecoder.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshVertexStorage.h"
#include "tessellation/rebuild/MekTessBarTangents.h"
#include "tessellation/rebuild/MekTessDeltaInsertion.h"
#include "tessellation/rebuild/MekTessParamMerge.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"

// The rules for an ordinary rebuild. FaceRebuild keeps a reference to its rules and does not copy
// them, so rules passed to RebuildFromCacheMesh must live until that call returns.
const MekRIXTessBuilder::RebuildRules MekRIXTessBuilder::kRebuildRules{
    "warning!!, beyond array attempt in MekRIXTessBuilder::GetFaceTessellationFromCacheMesh",
    {"error in MekRIXTessBuilder::AddDelta, not valid size",
     "warning!!, mesh vertex non manifold in MekRIXTessBuilder::AddDelta, no delta computation"},
    true,
    true};

namespace {

// An array that a view hands out, freed at the end when it is the caller's.
struct Handed {
  // Frees through a const_cast because the views hand out const pointers even for arrays the
  // caller must free. Copying an owning Handed would free its array twice, so ownership is set on
  // the final object in place, and the assignments in ReadMesh pass false.
  ~Handed() {
    if (_Owned) MekRIXUVFree(const_cast<double*>(_Data));
  }
  const double* _Data = nullptr;
  unsigned _Count = 0;
  bool _Owned = false;
};

}  // namespace

// A sense other than 1 swaps the two ends given to SetParam, so the same t is then measured from
// the edge's end point. Both end points must exist; WalkUse checks that through canPlace before it
// calls.
MekCrvParam MekRIXTessBuilder::PlaceOnEdge(const MekEdge& edge, double t, int sense) {
  const MekCrvParam& start = edge.GetStartPoint()->GetParam();
  const MekCrvParam& end = edge.GetEndPoint()->GetParam();
  MekCrvParam p = start;
  if (sense == 1)
    p.SetParam(t, start, end);
  else
    p.SetParam(t, end, start);
  return p;
}

// The shared state of one rebuild: the face's surface, the cached mesh as arrays, the room for delta vertices, and
// the orientation rules of the path.
class MekRIXTessBuilder::FaceRebuild {
 public:
  // Buffers numbers the cached vertices from 0 with no boundary range and hands the triangles on
  // unturned. CacheMesh puts the boundary vertices first and passes the reversal flags worked out
  // in Orient.
  enum class Path { Buffers, CacheMesh };

  FaceRebuild(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
              MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices, int noDelta, Path path,
              const RebuildRules& rules = kRebuildRules)
      : _Face(face),
        _Data(data),
        _Mesh(mesh),
        _Curves(curves),
        _Vertices(vertices),
        _NoDelta(noDelta != 0),
        _Path(path),
        _Rules(rules) {}

  MekStatus Run() {
    if (const MekStatus status = SetUp(); MekFailed(status)) return status;
    if (const MekStatus status = ReadMesh(); MekFailed(status)) return status;
    Orient();
    // The storage is sized once, so SetUp must already have set the number of deltas and ReadMesh
    // the vertex and triangle counts. The triangle figure is a maximum: a delta that splits
    // nothing leaves its place unused.
    _Mesh.BeginFaceMeshStorage(static_cast<int>(VertexTotal()), static_cast<int>(_NbTriangles + _NbDeltas));
    if (const MekStatus status = PrepareDeltas(); MekFailed(status)) return status;
    StoreInsideVertices();
    if (CacheMeshPath() && _Rules._ReadsBufferLines) {
      const MekMathPolyBuffers* buffers = nullptr;
      // What matters here is the status, which becomes the result of this path unless WalkUse
      // resets it. The buffers themselves aren't needed, so their reference is given back at once.
      _Running = _Data.GetPolyBuffers(buffers);
      if (buffers) buffers->Release();
    }
    bool broken = false;
    bool walked = false;
    // Uses are numbered from 1, and a missing one is passed over. A failing use ends the walks,
    // yet the triangles, vertices and tangents gathered so far are still stored before E_FAIL is
    // returned.
    for (unsigned k = 1; k <= _Data.GetNbCrvs() && !broken; ++k) {
      const MekRIXUVEdgeCurveWTData* use = _Data.GetCrvWTData(k);
      if (!use) continue;
      walked = true;
      broken = MekFailed(WalkUse(*use, k));
    }
    // The triangles must wait for the walks, because splitting a bar rewrites corners in
    // _Triangles and moves _LastTriangle, which TriangleTotal reads.
    StoreTriangles();
    StoreVertices();
    StoreBarTangents();
    if (broken) return E_FAIL;
    // On the Buffers path the status of the geometry reading is reported when no use was walked;
    // after a walk the answer is S_OK.
    if (_Path == Path::Buffers) return walked ? S_OK : _GeometryStatus;
    return _Running;
  }

 private:
  bool CacheMeshPath() const { return _Path == Path::CacheMesh; }
  // The number of the first delta vertex. With 10 boundary and 5 inner vertices on the CacheMesh
  // path, deltas start at 15, and two of them make a VertexTotal of 17. On the Buffers path
  // _NbBoundary plays no part.
  unsigned NonDeltaCount() const { return CacheMeshPath() ? _NbBoundary + _NbInner : _NbInner; }
  unsigned VertexTotal() const { return NonDeltaCount() + _NbDeltas; }
  // UVs are computed for the storage and for the bar tangents, which need the (u, v) of every vertex.
  bool WantUVs() const { return _NeedUVs || _NeedTGs; }

  MekStatus SetUp() {
    short o = 2;
    _Surface = _Face.GetSurfaceWithOrientation(&o);
    if (!_Surface) return E_FAIL;
    _O = o;
    _Exact = _Surface->GetUnderlyingSurface();
    // A plane has one normal for all vertices. It is taken from the surface here, and ReadMesh
    // then doesn't ask for the cached normals.
    if (const auto* plane = MekCast<MekPlane>(_Exact)) {
      _Planar = true;
      const MekMathVector normal = plane->GetMathPlane().GetNormal();
      _PlaneNormal[0] = normal.GetX(), _PlaneNormal[1] = normal.GetY(), _PlaneNormal[2] = normal.GetZ();
    }
    _NeedNormals = _Mesh.NeedNormals();
    _NeedUVs = _Mesh.NeedUVs();
    _NeedTGs = _Mesh.NeedTGs();
    // The sign is 1 when the surface's orientation and the data's are opposite, and -1 when they
    // agree: with both at 1 the product is 1, its negation is -1, and the test fails.
    _Sigma = -(_O * _Data.GetOrientation()) == 1 ? 1 : -1;
    if (_Mesh.NeedMathSurface()) {
      std::unique_ptr<MekPolyMathQuadSurface> canonical;
      MekMathTransformation2D transformation;
      MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(*_Exact, canonical, &transformation);
      if (canonical) _Mesh.StoreMathSurface(canonical.get(), transformation, CacheMeshPath() ? _Sigma : 1);
    }
    // Without deltas the count is 0, so none of the delta arrays is filled, and WalkUse skips the
    // merged points that a use lacks.
    _NbDeltas = _NoDelta ? 0 : _Data.GetNbSplits();
    return S_OK;
  }

  // The cached triangles and geometry, as the path reads them.
  MekStatus ReadMesh() {
    const bool wantNormals = _NeedNormals && !_Planar;
    MekRIXUVFaceMeshBuffersItf* view = CacheMeshPath() ? _Data.GetFaceMesh() : nullptr;
    if (view) {
      unsigned count = 0;
      const unsigned* corners = nullptr;
      bool reversed = false, owned = false;
      if (const MekStatus read = view->GetTriangles(count, _NbBoundary, _NbInner, true, corners, reversed, owned);
          MekFailed(read))
        return read == E_OUTOFMEMORY ? read : E_FAIL;
      _Reversed = reversed;
      _NbTriangles = corners ? count : 0;
      // The corners are copied because delta insertion needs an array it can write to and extend.
      // The view's own array can therefore be freed right afterwards if it was handed over.
      _Triangles.assign(corners, corners + 3 * static_cast<std::size_t>(_NbTriangles));
      if (owned) MekRIXUVFree(const_cast<unsigned*>(corners));
      // Nothing is requested for these two, but the call has parameters for them, and they are
      // released like the others if the view passes ownership.
      Handed unusedCoords, unusedUVs;
      bool geometryOwned = false;
      _GeometryStatus =
          view->GetBuffers(false, false, unusedCoords._Count, unusedCoords._Data, wantNormals, _BoundaryNormals._Count,
                           _BoundaryNormals._Data, false, unusedUVs._Count, unusedUVs._Data, true,
                           _InnerPositions._Count, _InnerPositions._Data, wantNormals, _InnerNormals._Count,
                           _InnerNormals._Data, _NeedUVs || _NeedTGs, _InnerUVs._Count, _InnerUVs._Data, geometryOwned);
      // One flag covers all the arrays of the call. The loop goes over pointers, so the flag
      // reaches the objects themselves and no owning copy arises.
      for (Handed* handed :
           {&unusedCoords, &unusedUVs, &_BoundaryNormals, &_InnerPositions, &_InnerNormals, &_InnerUVs})
        handed->_Owned = geometryOwned;
    } else {
      MekRIXUVArray<unsigned> triangles;
      unsigned char orientedAsSurface = 1, owned = 0;
      // The vertex count lands in _NbInner while _NbBoundary stays 0. Without a view, every cached
      // vertex therefore counts as an inner one, even those along the edges.
      if (const MekStatus read = _Data.GetDataAsTriangles(_NbTriangles, triangles, _NbInner, orientedAsSurface, owned);
          MekFailed(read))
        return read == E_OUTOFMEMORY ? read : E_FAIL;
      _Reversed = orientedAsSurface != 0;
      _Triangles.assign(triangles.get(), triangles.get() + 3 * static_cast<std::size_t>(_NbTriangles));
      unsigned char geometryOwned = 0;
      MekRIXUVArray<double> positions, normals, uvs;
      unsigned positionCount = 0, normalCount = 0, uvCount = 0;
      _GeometryStatus = _Data.GetDataGeometry(true, positionCount, positions, wantNormals, normalCount, normals,
                                              WantUVs(), uvCount, uvs, geometryOwned);
      // The arrays move into members because the Handed objects below just point at them. They
      // have to last until StoreVertices and StoreBarTangents have run.
      _OwnPositions = std::move(positions);
      _OwnNormals = std::move(normals);
      _OwnUVs = std::move(uvs);
      _InnerPositions = {_OwnPositions.get(), positionCount, false};
      _InnerNormals = {_OwnNormals.get(), normalCount, false};
      _InnerUVs = {_OwnUVs.get(), uvCount, false};
    }
    // Positions are the one thing a stored vertex must have; memory refused for them is said as such.
    if (_GeometryStatus == E_OUTOFMEMORY) return _GeometryStatus;
    if (_InnerPositions._Count < _NbInner) return E_FAIL;
    const unsigned nonDelta = NonDeltaCount();
    // Corners later index _Lists and the UV arrays without a further check, so a number outside
    // the cached vertices must stop the rebuild here.
    if (std::any_of(_Triangles.begin(), _Triangles.end(), [nonDelta](unsigned v) { return v >= nonDelta; }))
      return E_FAIL;
    return S_OK;
  }

  void Orient() {
    if (CacheMeshPath()) {
      // Two separate questions are settled here: the turning of triangles follows how the mesh was
      // read and the data's orientation, and the turning of vertices follows _Sigma. A reversed
      // mesh with data orientation 1 gives r = -1 and so a triangle reversal of 1.
      const int r = _Reversed ? -_Data.GetOrientation() : _Data.GetOrientation();
      _TriangleReversal = r != 1 ? 1 : 0;
      _VertexReversal = _Sigma != 1 ? 1 : 0;
      _DeltaNormalSign = 1;
    } else {
      // In the layout kept for display the mesh was turned by the layout sign, which its cache's mark records.
      _DeltaNormalSign = _Data.GetLayoutMark() == -1 ? -1 : 1;
    }
  }

  MekStatus PrepareDeltas() {
    // Both members hold the last number in use, not the next one, so an empty mesh starts at -1
    // and the first delta becomes NonDeltaCount().
    _LastVertex = static_cast<int>(NonDeltaCount()) - 1;
    _LastTriangle = static_cast<int>(_NbTriangles) - 1;
    // This comes before the early return because boundary UVs are also written by walks that meet
    // no delta.
    if (CacheMeshPath() && WantUVs()) _BoundaryUVs.assign(2 * static_cast<std::size_t>(_NbBoundary), 0.0);
    if (_NbDeltas == 0) return S_OK;
    _Lists.resize(VertexTotal());
    // For each vertex, the list of triangles that touch it lets the insertion find the one on a
    // bar without searching the whole mesh. It covers the cached triangles, so it is built before
    // the array grows.
    for (unsigned t = 0; t < _NbTriangles; ++t)
      for (unsigned c = 0; c < 3; ++c) _Lists[_Triangles[3 * t + c]].Append(static_cast<int>(t));
    // Splitting a triangle on the boundary adds one triangle, hence one spare place per delta.
    // Growing the array here also means that its data pointer doesn't change during the walks.
    _Triangles.resize(3 * static_cast<std::size_t>(_NbTriangles + _NbDeltas), 0);
    _DeltaPositions.assign(3 * static_cast<std::size_t>(_NbDeltas), 0.0);
    if (_NeedNormals) _DeltaNormals.assign(3 * static_cast<std::size_t>(_NbDeltas), 0.0);
    if (WantUVs()) _DeltaUVs.assign(2 * static_cast<std::size_t>(_NbDeltas), 0.0);
    return S_OK;
  }

  // The use's own points that a walk visits: the entries of its line when the face keeps its own boundary.
  static unsigned PointsOf(std::span<const double> merged, int sense, const MekTessMergeUse& use) {
    // A trial walk with its own cursor, so counting doesn't advance the walk that stores the
    // points.
    MekTessUseWalk walk(merged, sense, use);
    unsigned points = 0;
    while (walk.Next()) points += walk.IsDelta() ? 0 : 1;
    return points;
  }

  bool HasPolyBuffers() const {
    const MekMathPolyBuffers* buffers = nullptr;
    _Data.GetPolyBuffers(buffers);
    // The reference is released before the return, so the pointer is compared with null afterwards
    // and not followed.
    if (buffers) buffers->Release();
    return buffers != nullptr;
  }

  void StoreInsideVertices() {
    const MekMapOfPtrToInt* inside = _Data.GetVertexInFaceMap();
    // The count is taken before any early return, since WalkUse needs it to find the slots of the
    // edge ends even when the inside vertices aren't stored here.
    _NbInsideVertices = inside ? static_cast<unsigned>(inside->Size()) : 0;
    if (!_Vertices || !inside || !_Rules._StoresInsideVertices) return;
    for (int i = 0; i < inside->Size(); ++i)
      if (MekRIXUVTessMeshVertexStorage* storage = _Vertices[i]) storage->StoreMeshVertex(inside->GetValueAt(i));
  }

  MekStatus WalkUse(const MekRIXUVEdgeCurveWTData& use, unsigned k);
  bool SurfaceParamOf(const MekRIXUVEdgeCurveWTData& use, const MekEdge& edge, const MekCrvParam& p,
                      double uv[2]) const;
  void StoreBoundaryUV(int vertex, const double uv[2]);

  void StoreTriangles() {
    // The storage call takes int corners, hence the copy. It stops at TriangleTotal, which leaves
    // out the zero-filled places of deltas that split nothing.
    std::vector<int> corners(_Triangles.begin(), _Triangles.begin() + 3 * static_cast<std::ptrdiff_t>(TriangleTotal()));
    _Mesh.AddVerticesAndTriangles(0, static_cast<int>(VertexTotal()), 0, static_cast<int>(TriangleTotal()),
                                  corners.data(), _TriangleReversal);
  }
  // Only the triangles really made: a delta that found no bar makes none.
  unsigned TriangleTotal() const { return static_cast<unsigned>(_LastTriangle + 1); }

  const double* Normals(const Handed& normals, unsigned count, int& single) const {
    single = _Planar ? 1 : 0;
    if (!_NeedNormals) return nullptr;
    if (_Planar) return _PlaneNormals;
    // One cached normal stands for the whole range and is passed as single. Any other count that
    // differs from the number of vertices yields null, so a short array is not read past its end.
    if (normals._Count == 1 && count > 0) single = 1;
    return normals._Count == count || normals._Count == 1 ? normals._Data : nullptr;
  }

  void StoreVertices() {
    const double* uvs = nullptr;
    int single = 0;
    // The signed plane normal has to be ready before Normals is called, because that method
    // returns this array for a plane.
    if (_Planar)
      for (int c = 0; c < 3; ++c) _PlaneNormals[c] = _PlaneNormal[c] * _DeltaNormalSign;
    if (!CacheMeshPath()) {
      if (_Planar && _NeedNormals) _Mesh.UpdateMeshVertices(0, 0, nullptr, _PlaneNormals, nullptr, 1, 0);
      const double* normals = Normals(_InnerNormals, _NbInner, single);
      uvs = _NeedUVs && _InnerUVs._Count >= _NbInner ? _InnerUVs._Data : nullptr;
      _Mesh.UpdateMeshVertices(0, static_cast<int>(_NbInner), _InnerPositions._Data, normals, uvs, single, 0);
    } else {
      const double* normals = Normals(_BoundaryNormals, _NbBoundary, single);
      // The boundary range gets no positions here: the mesh has none for it, and the walks supply
      // them from the edges.
      _Mesh.UpdateMeshVertices(0, static_cast<int>(_NbBoundary), nullptr, normals,
                               _NeedUVs && !_BoundaryUVs.empty() ? _BoundaryUVs.data() : nullptr, single,
                               _VertexReversal);
      normals = Normals(_InnerNormals, _NbInner, single);
      uvs = _NeedUVs && _InnerUVs._Count >= _NbInner ? _InnerUVs._Data : nullptr;
      _Mesh.UpdateMeshVertices(static_cast<int>(_NbBoundary), static_cast<int>(_NbInner), _InnerPositions._Data,
                               normals, uvs, single, _VertexReversal);
    }
    if (_NbDeltas == 0) return;
    const double* normals = !_NeedNormals ? nullptr : _Planar ? _PlaneNormals : _DeltaNormals.data();
    _Mesh.UpdateMeshVertices(static_cast<int>(NonDeltaCount()), static_cast<int>(_NbDeltas), _DeltaPositions.data(),
                             normals, _NeedUVs ? _DeltaUVs.data() : nullptr, _Planar ? 1 : 0,
                             CacheMeshPath() ? _VertexReversal : 0);
  }

  // The (u, v) of a vertex from its own range, or false when the path has none for it.
  bool VertexUV(unsigned v, double uv[2]) const {
    const unsigned nonDelta = NonDeltaCount();
    if (v >= nonDelta) {
      if (_DeltaUVs.empty() || v - nonDelta >= _NbDeltas) return false;
      std::copy_n(&_DeltaUVs[2 * (v - nonDelta)], 2, uv);
      return true;
    }
    if (CacheMeshPath() && v < _NbBoundary) {
      if (_BoundaryUVs.empty()) return false;
      std::copy_n(&_BoundaryUVs[2 * v], 2, uv);
      return true;
    }
    // The inner arrays start at 0 although their vertices come after the boundary ones. With 10
    // boundary and 5 inner vertices, vertex 12 reads inner entry 2, while vertex 15 has already
    // been answered above as delta 0.
    const unsigned inner = CacheMeshPath() ? v - _NbBoundary : v;
    if (!_InnerUVs._Data || inner >= _InnerUVs._Count) return false;
    std::copy_n(_InnerUVs._Data + 2 * inner, 2, uv);
    return true;
  }

  // The end tangents of every bar, from the surface's first derivatives along the bar's (u, v) differences.
  void StoreBarTangents() const {
    if (!_NeedTGs) return;
    // Each triangle contributes its three bars, including those made by splitting. A bar between
    // two triangles is met once from each of them. A bar with an end lacking (u, v) is skipped.
    for (unsigned t = 0; t < TriangleTotal(); ++t)
      for (unsigned c = 0; c < 3; ++c) {
        const unsigned a = _Triangles[3 * t + c], b = _Triangles[3 * t + (c + 1) % 3];
        double uvA[2], uvB[2];
        if (!VertexUV(a, uvA) || !VertexUV(b, uvB)) continue;
        const double du = uvB[0] - uvA[0], dv = uvB[1] - uvA[1];
        double pa[3], pb[3], m[3], ta[3], tb[3];
        Tangent(uvA, du, dv, pa, ta);
        Tangent(uvB, du, dv, pb, tb);
        // The middle is taken in (u, v) and then evaluated on the surface, so it shows how the
        // surface bends between the ends, which the midpoint of the chord would not.
        const MekMathPoint middle = _Surface->EvalPoint(_Surface->CreateParam(uvA[0] + du / 2, uvA[1] + dv / 2));
        m[0] = middle.GetX(), m[1] = middle.GetY(), m[2] = middle.GetZ();
        MekTessBarTangents(pa, pb, m, ta, tb);
        _Mesh.StoreMeshBarTangents(static_cast<int>(a), static_cast<int>(b), ta, tb);
      }
  }
  // The point at (u, v) and the unit direction there along the differences.
  void Tangent(const double uv[2], double du, double dv, double point[3], double tangent[3]) const {
    const MekSurParam at = _Surface->CreateParam(uv[0], uv[1]);
    const MekMathPoint p = _Surface->EvalPoint(at);
    point[0] = p.GetX(), point[1] = p.GetY(), point[2] = p.GetZ();
    MekMathVector su, sv;
    _Surface->EvalFirstDeriv(at, su, sv);
    // By the chain rule, a step (du, dv) moves the point along su * du + sv * dv. With du = 0 this
    // is just the direction of sv, or its opposite if dv is negative. Both ends use the same
    // differences, so both tangents point from a to b.
    MekMathVector along = su * du + sv * dv;
    along.Normalize();
    tangent[0] = along.GetX(), tangent[1] = along.GetY(), tangent[2] = along.GetZ();
  }

  MekFace& _Face;
  const MekRIXUVFaceWTData& _Data;
  MekRIXUVTessMeshStorage& _Mesh;
  MekRIXUVTessCurveStorage** _Curves;
  MekRIXUVTessMeshVertexStorage** _Vertices;
  bool _NoDelta;
  Path _Path;
  const RebuildRules& _Rules;

  MekSurface* _Surface = nullptr;
  const MekSurface* _Exact = nullptr;
  short _O = 1;
  int _Sigma = 1;
  bool _Planar = false;
  double _PlaneNormal[3] = {};
  double _PlaneNormals[3] = {};
  bool _NeedNormals = false, _NeedUVs = false, _NeedTGs = false;

  unsigned _NbTriangles = 0, _NbBoundary = 0, _NbInner = 0, _NbDeltas = 0, _NbInsideVertices = 0;
  std::vector<unsigned> _Triangles;
  bool _Reversed = false;
  Handed _BoundaryNormals, _InnerPositions, _InnerNormals, _InnerUVs;
  // Storage for the arrays that the Handed members point to when the face has no view; empty on
  // the other branch.
  MekRIXUVArray<double> _OwnPositions, _OwnNormals, _OwnUVs;
  MekStatus _GeometryStatus = S_OK;
  MekStatus _Running = S_OK;

  int _TriangleReversal = 0, _VertexReversal = 0, _DeltaNormalSign = 1;
  int _LastVertex = -1, _LastTriangle = -1;
  std::vector<MekRawCollint> _Lists;
  std::vector<double> _DeltaPositions, _DeltaNormals, _DeltaUVs, _BoundaryUVs;
};

bool MekRIXTessBuilder::FaceRebuild::SurfaceParamOf(const MekRIXUVEdgeCurveWTData& use, const MekEdge& edge,
                                                    const MekCrvParam& p, double uv[2]) const {
  MekEdgeCurve* curve = nullptr;
  MekPCurve* pcurve = nullptr;
  // The curves recorded with the use come first, and whichever is missing is taken from the edge
  // itself. The parameter p belongs to the edge curve, so it has to be converted before the pcurve
  // can be evaluated.
  use.GetOriginalCurve(curve, pcurve);
  if (!curve) curve = edge.GetCurve();
  if (!pcurve) pcurve = edge.GetPCurve(_Face, edge.GetSideInFace(_Face));
  if (!curve || !pcurve) return false;
  const MekSurParam on = pcurve->EvalParamOnSurface(curve->ConvertParam(p, *curve, *pcurve, false));
  uv[0] = on.GetParamU(), uv[1] = on.GetParamV();
  return true;
}

void MekRIXTessBuilder::FaceRebuild::StoreBoundaryUV(int vertex, const double uv[2]) {
  // A mesh that numbers every point as an inner one (poly buffers, or a view over a classic cache) has no boundary
  // range: its points along the edges keep their stored UVs, and there is nothing to write or to report.
  if (_NbBoundary == 0) return;
  // A vertex outside the boundary range is reported and not written, because _BoundaryUVs has
  // exactly one pair for each boundary vertex. The array is sized in PrepareDeltas when UVs are
  // wanted, which the callers check first.
  if (vertex < 0 || static_cast<unsigned>(vertex) >= _NbBoundary) {
    MekRIXOutput::GetOut() << _Rules._BeyondArray << '\n';
    return;
  }
  std::copy_n(uv, 2, &_BoundaryUVs[2 * static_cast<std::size_t>(vertex)]);
}

bool MekRIXTessBuilder::CanonicalMathCurveOf(const MekRIXUVEdgeWTData& edge,
                                             std::unique_ptr<MekPolyMathCurve>& canonical,
                                             MekMathTransformation1D& transformation) {
  // The const is cast away so that the edge can keep the curve made here on demand. The edge
  // becomes its owner, and a later call for the same edge finds it and doesn't create another.
  auto& owner = const_cast<MekRIXUVEdgeWTData&>(edge);
  if (!edge.GetMathCurve() && edge.GetEdge()) {
    const MekEdgeCurve* edgeCurve = edge.GetEdge()->GetCurve();
    if (edgeCurve && edgeCurve->HasMathCurve()) owner.SetMathCurve(edgeCurve->CreateMathCurve().release());
  }
  if (!edge.GetMathCurve()) return false;
  MekRIXPolyMathDecoder::ComputeCanonicMathCurveFromExact(*edge.GetMathCurve(), canonical, &transformation);
  return canonical != nullptr;
}

void MekRIXTessBuilder::StoreMathCurveOf(MekRIXUVTessCurveStorage& curve, const MekRIXUVEdgeWTData& edge) {
  if (!curve.NeedMathCurve()) return;
  std::unique_ptr<MekPolyMathCurve> canonical;
  MekMathTransformation1D transformation;
  if (CanonicalMathCurveOf(edge, canonical, transformation)) curve.StoreMathCurve(canonical.get(), transformation);
}

MekStatus MekRIXTessBuilder::FaceRebuild::WalkUse(const MekRIXUVEdgeCurveWTData& use, unsigned k) {
  const MekRIXUVEdgeWTData* edge = use.GetEdgeWTData();
  if (!edge || !edge->GetEdge()) return E_FAIL;
  const MekEdge& cell = *edge->GetEdge();
  const unsigned m = edge->GetNbIndices();
  const double* positions = edge->GetPositions();
  const double* tangents = edge->GetTangents();
  const int sense = edge->GetSens() == 1 ? 1 : -1;
  MekRIXUVTessCurveStorage* curve = _Curves ? _Curves[k - 1] : nullptr;
  const bool needWs = curve && curve->NeedWs();
  const bool needTangents = curve && curve->NeedTangents();
  if (curve) StoreMathCurveOf(*curve, *edge);

  MekRawCollint vertexList;
  if (_Rules._ReadsBufferLines || use.GetCurveMesh()) {
    use.GetRebuildVertices(vertexList);
  } else {
    use.GetVertices(vertexList);
    // A collapsed use has one vertex but still needs a first and a last point, so its vertex is
    // doubled: {7} becomes {7, 7}.
    if (vertexList.Size() == 1) vertexList.Append(vertexList[1]);
  }
  if (CacheMeshPath() && _Rules._ReadsBufferLines && !use.GetCurveMesh() && !HasPolyBuffers()) _Running = S_OK;
  // The collection counts from 1, while the walk and the storage count from 0. This copy changes
  // the base once, so the indexing below needs no offset.
  const std::vector<int> vertices(vertexList.begin(), vertexList.end());
  const auto nU = static_cast<unsigned>(vertices.size());
  // A use without points stores nothing.
  if (nU == 0) return S_OK;
  const std::span<const double> merged(edge->GetParams(), edge->GetParams() ? m : 0);
  const MekTessMergeUse walked{const_cast<double*>(use.GetParams()), use.GetNbParams(), nU};
  // The storage has to know its length in advance. With deltas, each merged point gets an entry;
  // without them, just the points that the use has itself, which PointsOf counts.
  if (curve) curve->BeginFaceEdgeCurveStorage(static_cast<int>(_NoDelta ? PointsOf(merged, sense, walked) : m));
  if (_Vertices) {
    // The slots begin with the inside vertices, followed by two for each use. With 3 inside
    // vertices, the second use has slots 3 + 2 * 1 = 5 for its start and 6 for its end.
    const unsigned slot = _NbInsideVertices + 2 * (k - 1);
    if (MekRIXUVTessMeshVertexStorage* start = _Vertices[slot]) start->StoreMeshVertex(vertices.front());
    if (MekRIXUVTessMeshVertexStorage* end = _Vertices[slot + 1]) end->StoreMeshVertex(vertices.back());
  }
  const bool canPlace = cell.GetStartPoint() && cell.GetEndPoint();
  MekTessUseWalk walk(merged, sense, walked);

  // When no merged point is missing from the use, there is nothing to split, and the whole line
  // can be stored in a few calls. The loop here serves just the curve parameters and the boundary
  // UVs.
  if (walk.IsComplete()) {
    std::vector<double> ws(needWs ? m : 0);
    if ((needWs || (CacheMeshPath() && WantUVs())) && canPlace)
      for (unsigned i = 0; i < m; ++i) {
        // Against the edge's sense the merged values are read from the back: with four points,
        // vertex 0 takes merged[3] and vertex 3 takes merged[0].
        const double t = sense == 1 ? merged[i] : merged[m - 1 - i];
        const MekCrvParam p = PlaceOnEdge(cell, t, sense);
        if (needWs) ws[i] = p.GetParam();
        double uv[2];
        if (CacheMeshPath() && WantUVs() && SurfaceParamOf(use, cell, p, uv)) StoreBoundaryUV(vertices[i], uv);
      }
    if (curve) curve->AddMeshVertices(0, static_cast<int>(nU), vertices.data());
    if (positions)
      _Mesh.UpdateMeshVerticesAlongCurve(static_cast<int>(nU), vertices.data(), positions, nullptr, nullptr,
                                         _Planar ? 1 : 0, CacheMeshPath() ? _VertexReversal : 0);
    if (curve)
      curve->UpdateCurveVertices(0, static_cast<int>(nU), nullptr, needTangents ? tangents : nullptr,
                                 needWs ? ws.data() : nullptr);
    return S_OK;
  }

  const unsigned nonDelta = NonDeltaCount();
  int q = 0;
  // The last vertex stored along the edge, whether the use's own or a delta; -1 until there is
  // one.
  int previous = -1;
  while (walk.Next() && !(CacheMeshPath() && MekFailed(_Running))) {
    const unsigned i = walk.GetIndex();
    if (walk.IsDelta() && _NoDelta) continue;
    const MekCrvParam p = canPlace ? PlaceOnEdge(cell, walk.GetValue(), sense) : MekCrvParam();
    double uv[2] = {0, 0};
    // A delta needs its (u, v) even when no UVs are stored, because its normal is evaluated from
    // the surface there.
    const bool hasUV = canPlace && (WantUVs() || walk.IsDelta()) && SurfaceParamOf(use, cell, p, uv);
    // The entry has to match the length given to BeginFaceEdgeCurveStorage: the use's own point
    // numbers when deltas are left out, and the merged index otherwise.
    const int entry = _NoDelta ? static_cast<int>(walk.GetPoint()) : static_cast<int>(i);
    if (walk.IsDelta()) {
      const int added = _LastVertex + 1;
      const int d = added - static_cast<int>(nonDelta);
      // The delta arrays were sized from the split count, so a walk that finds more deltas than
      // that reports each extra one and passes over it.
      if (d < 0 || d >= static_cast<int>(_NbDeltas)) {
        MekRIXOutput::GetOut() << _Rules._BeyondArray << '\n';
        continue;
      }
      // The number is used up before the split is tried. If no bar is found, the vertex still
      // exists with its position and its place on the curve, and the next delta gets a new number.
      _LastVertex = added;
      // The next vertex is the use's own next point, not the next delta, since the bar reaching
      // that far is the one still in the mesh. For deltas d1 and d2 between A and B, the first
      // split cuts A-B and the second cuts d1-B, because previous has become d1.
      const int next = vertices[walk.GetNextPoint()];
      // A delta before the use's first point has no bar to split.
      if (previous >= 0)
        MekTessDeltaInsertion::AddDelta(_Triangles.data(), _NbTriangles + _NbDeltas, added, _LastTriangle, previous,
                                        next, _Lists.data(), VertexTotal(), _Rules._Delta);
      if (curve) curve->StoreCurveMeshVertex(q++, added);
      if (positions) std::copy_n(positions + 3 * i, 3, &_DeltaPositions[3 * static_cast<std::size_t>(d)]);
      if (!_DeltaNormals.empty()) {
        // Without a (u, v), or where the surface gives a zero normal, (1, 0, 0) is stored, so that
        // the delta's normal has a length.
        MekMathVector normal = hasUV ? _Surface->EvalNormal(_Surface->CreateParam(uv[0], uv[1])) : MekMathVector();
        if (normal.Norm() == 0) normal = MekMathVector(1, 0, 0);
        // On the Buffers path the delta takes the sign of the layout, to agree with the cached
        // normals around it. On the other path the storage gets the reversal flag in
        // StoreVertices, and applying a sign here as well would turn the normal twice.
        const double sign = CacheMeshPath() ? 1.0 : _DeltaNormalSign;
        double* out = &_DeltaNormals[3 * static_cast<std::size_t>(d)];
        out[0] = normal.GetX() * sign, out[1] = normal.GetY() * sign, out[2] = normal.GetZ() * sign;
      }
      if (!_DeltaUVs.empty()) std::copy_n(uv, 2, &_DeltaUVs[2 * static_cast<std::size_t>(d)]);
      if (curve && needTangents && tangents) curve->StoreCurveVertexTangent(entry, tangents + 3 * i);
      if (curve && needWs) curve->StoreCurveVertexW(entry, p.GetParam());
      previous = added;
      continue;
    }
    const int v = vertices[walk.GetPoint()];
    if (curve) curve->StoreCurveMeshVertex(q++, v);
    // An own point already has its vertex and needs no split; only its edge data is refreshed. The
    // same vertex may be met again from the neighbouring use, which then writes it once more.
    if (CacheMeshPath() && WantUVs() && hasUV) StoreBoundaryUV(v, uv);
    if (positions) _Mesh.UpdateMeshVertex(v, positions + 3 * i);
    if (curve && needTangents && tangents) curve->StoreCurveVertexTangent(entry, tangents + 3 * i);
    if (curve && needWs) curve->StoreCurveVertexW(entry, p.GetParam());
    previous = v;
  }
  return S_OK;
}

MekStatus MekRIXTessBuilder::GetFaceTessellation(MekFace& face, const MekRIXUVFaceWTData& data,
                                                 MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                                 MekRIXUVTessMeshVertexStorage** vertices, int noDelta) const {
  // A mesh whose triangles don't follow the surface goes to the Buffers path. Otherwise a face
  // mesh or poly buffers lead to the CacheMesh path, and the trivial path is left for a face that
  // has neither.
  if (!data.TrianglesOrientedAsSurf())
    return GetFaceTessellationFromBuffers(face, data, mesh, curves, vertices, noDelta);
  const MekMathPolyBuffers* buffers = nullptr;
  data.GetPolyBuffers(buffers);
  // Takes over the reference that came with the pointer, so it is given back on each return below.
  // Adopting null is the normal case for a face without buffers.
  const MekRef<const MekMathPolyBuffers> held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  if (data.GetFaceMesh() || buffers)
    return GetFaceTessellationFromCacheMesh(face, data, mesh, curves, vertices, noDelta);
  return GetFaceTessellationTrivial(face, data, mesh, curves, vertices);
}

MekStatus MekRIXTessBuilder::GetFaceTessellationFromBuffers(MekFace& face, const MekRIXUVFaceWTData& data,
                                                            MekRIXUVTessMeshStorage& mesh,
                                                            MekRIXUVTessCurveStorage** curves,
                                                            MekRIXUVTessMeshVertexStorage** vertices,
                                                            int noDelta) const {
  return FaceRebuild(face, data, mesh, curves, vertices, noDelta, FaceRebuild::Path::Buffers).Run();
}

MekStatus MekRIXTessBuilder::GetFaceTessellationFromCacheMesh(MekFace& face, const MekRIXUVFaceWTData& data,
                                                              MekRIXUVTessMeshStorage& mesh,
                                                              MekRIXUVTessCurveStorage** curves,
                                                              MekRIXUVTessMeshVertexStorage** vertices,
                                                              int noDelta) const {
  return RebuildFromCacheMesh(face, data, mesh, curves, vertices, noDelta, kRebuildRules);
}

MekStatus MekRIXTessBuilder::RebuildFromCacheMesh(MekFace& face, const MekRIXUVFaceWTData& data,
                                                  MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                                  MekRIXUVTessMeshVertexStorage** vertices, int noDelta,
                                                  const RebuildRules& rules) {
  return FaceRebuild(face, data, mesh, curves, vertices, noDelta, FaceRebuild::Path::CacheMesh, rules).Run();
}

MekStatus MekRIXTessBuilder::GetFaceTessellationTrivial(MekFace& face, const MekRIXUVFaceWTData& data,
                                                        MekRIXUVTessMeshStorage& mesh,
                                                        MekRIXUVTessCurveStorage** curves,
                                                        MekRIXUVTessMeshVertexStorage** vertices) const {
  return RebuildTrivial(face, data, mesh, curves, vertices);
}

MekStatus MekRIXTessBuilder::RebuildTrivial(MekFace& face, const MekRIXUVFaceWTData& data,
                                            MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                            MekRIXUVTessMeshVertexStorage** vertices) {
  short o = 2;
  const MekSurface* surface = face.GetSurfaceWithOrientation(&o);
  if (!surface) return E_FAIL;
  if (mesh.NeedMathSurface()) {
    std::unique_ptr<MekPolyMathQuadSurface> canonical;
    MekMathTransformation2D transformation;
    MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(*surface->GetUnderlyingSurface(), canonical,
                                                              &transformation);
    if (canonical) mesh.StoreMathSurface(canonical.get(), transformation, -(o * data.GetOrientation()) == 1 ? 1 : -1);
  }
  // The boundary points alone: each end vertex once, and the inner merged points of every use.
  std::vector<const MekVertex*> seen;
  // Tells whether a vertex is met for the first time and remembers it, so a corner shared by two
  // edges counts once, and so does the single vertex of a closed edge.
  const auto isNew = [&seen](const MekVertex* vertex) {
    if (std::find(seen.begin(), seen.end(), vertex) != seen.end()) return false;
    seen.push_back(vertex);
    return true;
  };
  unsigned count = 0;
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
    const MekRIXUVEdgeCurveWTData* use = data.GetCrvWTData(k);
    const MekRIXUVEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
    if (!edge) continue;
    MekVertex *start = nullptr, *end = nullptr;
    edge->GetVertices(start, end);
    count += isNew(start) + isNew(end);
    // The ends are already counted as vertices, so an edge adds its inner points alone. Three
    // edges of 4 merged points that meet in 3 corners give 3 + 3 * 2 = 9 vertices.
    if (edge->GetNbIndices() > 2) count += edge->GetNbIndices() - 2;
  }
  mesh.BeginFaceMeshStorage(static_cast<int>(count), 0);

  // The second pass fills the list afresh, this time in step with numbers: the vertex at position
  // i of seen has the mesh number numbers[i].
  seen.clear();
  std::vector<int> numbers;
  int counter = 0;
  const double origin[3] = {0, 0, 0};
  const double normal[3] = {1, 0, 0};
  // Each new vertex is stored at the origin first and gets its real position from the edge further
  // down, if the edge has positions.
  const auto newVertex = [&] {
    mesh.StoreMeshVertex(counter, origin);
    return counter++;
  };
  const auto numberOf = [&](const MekVertex* vertex) {
    const auto found = std::find(seen.begin(), seen.end(), vertex);
    if (found != seen.end()) return numbers[static_cast<std::size_t>(found - seen.begin())];
    seen.push_back(vertex);
    numbers.push_back(newVertex());
    return numbers.back();
  };
  const unsigned inside = static_cast<unsigned>(data.GetNumberOfVertexInFace());
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
    const MekRIXUVEdgeCurveWTData* use = data.GetCrvWTData(k);
    const MekRIXUVEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
    if (!edge || !edge->GetEdge() || !edge->GetEdge()->GetCurve()) continue;
    MekVertex *start = nullptr, *end = nullptr;
    edge->GetVertices(start, end);
    // Both ends are numbered before the inner points, so a corner already numbered by an earlier
    // edge is found again and the edges stay joined there.
    const int first = numberOf(start);
    const int last = numberOf(end);
    const unsigned m = edge->GetNbIndices();
    MekRIXUVTessCurveStorage* curve = curves ? curves[k - 1] : nullptr;
    if (curve) {
      StoreMathCurveOf(*curve, *edge);
      curve->BeginFaceEdgeCurveStorage(static_cast<int>(m));
    }
    if (vertices) {
      if (MekRIXUVTessMeshVertexStorage* storage = vertices[inside + 2 * (k - 1)]) storage->StoreMeshVertex(first);
      if (MekRIXUVTessMeshVertexStorage* storage = vertices[inside + 2 * (k - 1) + 1]) storage->StoreMeshVertex(last);
    }
    for (unsigned j = 0; j < m; ++j) {
      // The first and the last point reuse the corner numbers, and each point between gets a new
      // one. With m = 4, the points are first, new, new, last. For a single point the first test
      // wins.
      const int vertex = j == 0 ? first : j + 1 == m ? last : newVertex();
      // There are no triangles to take a normal from, so each vertex receives the same fixed one.
      mesh.StoreMeshVertexNormal(vertex, normal, 0);
      if (curve) {
        curve->StoreCurveMeshVertex(static_cast<int>(j), vertex);
        if (edge->GetTangents()) curve->StoreCurveVertexTangent(static_cast<int>(j), edge->GetTangents() + 3 * j);
      }
      if (edge->GetPositions()) mesh.UpdateMeshVertex(vertex, edge->GetPositions() + 3 * j);
    }
  }
  return S_OK;
}
