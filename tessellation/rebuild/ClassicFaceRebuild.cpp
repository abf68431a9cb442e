// The classic face rebuild: a face's cached mesh written into the output storages so that it meets its neighbours.
//
// The cache was made without knowing the neighbours, so its boundary along an edge may lack points that the edge's
// merge took from other faces. The rebuild walks each use's boundary line against the edge's merged points: a point
// the line has moves its boundary vertex onto the merged position; a point it lacks becomes a delta vertex, which
// splits the boundary triangle on the segment it falls into (the shared split of the rebuilds). Every merged point's
// position comes from the edge, so faces rebuilt from the caches of one body share their boundary vertices exactly.
//
// Two ways read the mesh. A standard-layout cache keeps the mesher's winding and normals along Su x Sv; the storages
// turn its triangles round and its normals over as the face's orientations say. A cache in the visualisation layout
// is already turned, so nothing is reversed and only new normals (delta and planar ones) take its layout sign.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathTransformation2D.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekPolyMath.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXPolyMathDecoder.h"
#include "tessellation/rebuild/MekRIXUVTessCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshVertexStorage.h"
#include "tessellation/rebuild/MekTessBarTangents.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekTessDeltaInsertion.h"
#include "tessellation/rebuild/MekTessParamMerge.h"

namespace {

constexpr MekTessDeltaMessages kDeltaMessages{
    "error in MekTessBuilder::AddDelta, not valid size",
    "warning!!, mesh vertex non manifold in MekTessBuilder::AddDelta, no delta computation"};

// The merged or local points of an edge record, with the edge's curve: W and double positions read in place, single
// positions and the tangents widened to doubles into the rebuild's arrays.
struct EdgePoints {
  // The spans and pointers may refer to the three arrays passed in, so an object stays valid only
  // until another is built on the same arrays, and only while the edge record lives. On failure,
  // or with no points, the count is 0 and the pointers stay null, so callers test the count before
  // asking for a position.
  EdgePoints(const MekEdgeWTData& record, std::vector<double>& ws, std::vector<double>& positions,
             std::vector<double>& vectors) {
    int vectorCount = 0;
    const double *w = nullptr, *doubles = nullptr, *doubleVectors = nullptr;
    const float *floats = nullptr, *floatVectors = nullptr;
    _Status = record.GetWTData(_Count, w, doubles, floats, vectorCount, doubleVectors, floatVectors);
    if (MekFailed(_Status) || _Count <= 0) {
      _Count = 0;
      return;
    }
    const auto n = static_cast<std::size_t>(_Count);
    // With no parameters from the record, each point gets w = 0, which keeps the span as long as
    // the count; missing positions become zeros in the same way further down.
    if (!w) {
      ws.assign(n, 0.0);
      w = ws.data();
    }
    _W = std::span<const double>(w, n);
    if (doubles) {
      _Positions = doubles;
    } else {
      positions.assign(3 * n, 0.0);
      if (floats) std::copy_n(floats, 3 * n, positions.begin());
      _Positions = positions.data();
    }
    // A count of 1 means one tangent shared by the whole edge, as on a straight line; Vector then
    // returns that same triple for any index.
    _SingleVector = vectorCount == 1;
    if (floatVectors && vectorCount > 0) {
      vectors.assign(floatVectors, floatVectors + 3 * vectorCount);
      _Vectors = vectors.data();
    }
    const MekEdge* edge = record.GetEdge();
    _Curve = edge ? edge->GetCurve() : nullptr;
    // Without an edge or an end point the range falls back to 0 to 1, where CurveParam returns w
    // unchanged.
    _Start = edge && edge->GetStartPoint() ? edge->GetStartPoint()->GetParam().GetParam() : 0.0;
    _End = edge && edge->GetEndPoint() ? edge->GetEndPoint()->GetParam().GetParam() : 1.0;
  }

  // Maps a normalised w onto the edge's own range. With _Start 2 and _End 6, w = 0.25 gives 0.75 *
  // 2 + 0.25 * 6 = 3. The weighted form yields _Start at w = 0 and _End at w = 1 without rounding
  // drift.
  double CurveParam(double w) const { return (1 - w) * _Start + w * _End; }
  const double* Position(int i) const { return _Positions + 3 * static_cast<std::size_t>(i); }
  // Null means that the edge gave no single-precision tangents, so callers have to allow for it.
  const double* Vector(int i) const {
    if (!_Vectors) return nullptr;
    return _Vectors + (_SingleVector ? 0 : 3 * static_cast<std::size_t>(i));
  }

  MekStatus _Status = E_FAIL;
  int _Count = 0;
  std::span<const double> _W;
  const double* _Positions = nullptr;
  const double* _Vectors = nullptr;
  bool _SingleVector = false;
  const MekEdgeCurve* _Curve = nullptr;
  double _Start = 0.0, _End = 1.0;
};

// The canonical form of the face's exact surface, when the storage wants one, with the sign it is to take.
void StoreCanonicalSurface(MekRIXUVTessMeshStorage& mesh, const MekSurface& exact, int sign) {
  if (!mesh.NeedMathSurface()) return;
  std::unique_ptr<MekPolyMathQuadSurface> canonical;
  MekMathTransformation2D transformation;
  MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(exact, canonical, &transformation);
  // The decoder can leave the pointer null when it finds no canonical form; the storage is then
  // told nothing.
  if (canonical) mesh.StoreMathSurface(canonical.get(), transformation, sign);
}

}  // namespace

// One rebuild of a face from its cached mesh into the storages, either way.
class MekTessBuilder::FaceRebuild {
 public:
  FaceRebuild(const MekTessBuilder& builder, const MekFace& face, const MekFaceWTData& record,
              MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
              MekRIXUVTessMeshVertexStorage** vertices, int noDelta, bool fromBuffers)
      : _Builder(builder),
        _Face(face),
        _Record(record),
        _Mesh(mesh),
        _Curves(curves),
        _Vertices(vertices),
        _NoDelta(noDelta != 0),
        _FromBuffers(fromBuffers) {}

  // Reads the mesh, fixes the orientation flags, sizes the storage, walks the boundary and then
  // stores. The order matters: the walk splits triangles in the arrays that PrepareDeltaArrays
  // fills, and StoreMesh and StoreBarTangents read the triangles as the walk left them.
  MekStatus Run(unsigned char withDelta, MekTessBuilder::RunsOut* runs) {
    _Surface = _Face.GetSurface();
    if (!_Surface || !_Builder._MemoryManager) return E_FAIL;
    const short o = _Face.GetOrientation();
    const int h = _Record.GetOrientation();
    const MekSurface* exact = _Surface->GetUnderlyingSurface();
    const auto* plane = MekCast<MekPlane>(exact);
    _Planar = plane != nullptr;
    StoreCanonicalSurface(_Mesh, *exact, _FromBuffers ? 1 : -o * h);
    _NeedNormals = _Mesh.NeedNormals();
    _NeedUVs = _Mesh.NeedUVs();
    _NeedTangents = _Mesh.NeedTGs();

    const unsigned* triangles = nullptr;
    unsigned capacity = 0, stripVertices = 0, fanVertices = 0;
    unsigned char oriented = 0, owned = 0;
    unsigned stripCount = 0, fanCount = 0, vertexCount = 0;
    // The standard layout passes 0 for withDelta, so its triangles all come out separate. With
    // delta, _T counts just the separate triangles; those left in strips and fans are described by
    // the run counts and are not stored by StoreMesh.
    MekStatus status =
        _Record.GetDataAsTriangles(triangles, capacity, _T, stripCount, stripVertices, fanCount, fanVertices,
                                   vertexCount, oriented, owned, _FromBuffers ? withDelta : 0);
    if (MekFailed(status)) return status;
    _N = vertexCount;
    // Separate triangles fill the array from its start and the runs fill it from its end, so the
    // caller needs the capacity to find the runs. This is set before the geometry is read and
    // therefore holds even if that read fails.
    if (runs) *runs = {stripCount, stripVertices, fanCount, fanVertices, triangles, capacity};
    // A plane has one normal, computed below, so the cached normals of a planar face are not read.
    const bool readNormals = _NeedNormals && !_Planar;
    unsigned positionCount = 0, normalCount = 0, uvCount = 0;
    // Bar tangents are evaluated at the vertices' (u, v), so the parameters are read for them even
    // when the storage does not want UVs itself.
    status = _Record.GetDataGeometry(1, positionCount, _Positions, readNormals, normalCount, _Normals,
                                     _NeedUVs || _NeedTangents, uvCount, _Uvs, owned);
    if (MekFailed(status)) return status;
    // An array shorter than the vertex count is dropped as a whole, because the storing code below
    // indexes it up to _N. A lone normal is the exception: it is kept and passed on with the
    // single flag.
    if (positionCount < _N) _Positions = nullptr;
    _SingleNormal = normalCount == 1;
    if (normalCount < _N && !_SingleNormal) _Normals = nullptr;
    if (uvCount < _N) _Uvs = nullptr;

    // Orientation: the storages reverse what the standard layout needs reversed; new normals follow the layout.
    const int r = oriented ? -h : h;
    // With h = 1, triangles oriented as the surface give r = -1 and are reversed, while the others
    // give r = 1 and are kept. Normals depend on the product alone: o = 1 and h = 1 give -1, so
    // they are reversed; o = 1 and h = -1 give 1, so they are not.
    _TriangleReverse = _FromBuffers ? 0 : r != 1;
    _VertexReverse = _FromBuffers ? 0 : -o * h != 1;
    _NewNormalSign = _FromBuffers && _Record.GetLayoutSign() != 0 ? _Record.GetLayoutSign() : 1;
    if (_Planar) {
      MekMathVector su, sv;
      // The derivatives of a plane are the same everywhere, so evaluating them at (0, 0) serves
      // the whole face.
      plane->EvalFirstDeriv(plane->CreateParam(0, 0), su, sv);
      const MekMathVector n = Cross(su, sv).Normalized() * _NewNormalSign;
      _PlaneNormal[0] = n.GetX();
      _PlaneNormal[1] = n.GetY();
      _PlaneNormal[2] = n.GetZ();
    }

    // The number of splits bounds the delta vertices. Splitting a boundary triangle replaces one
    // triangle by two, so each delta needs room for one vertex and one triangle: 10 vertices and 8
    // triangles with 3 deltas reserve 13 and 11.
    _D = _NoDelta ? 0 : _Record.DeriveNbSplits();
    _Mesh.BeginFaceMeshStorage(static_cast<int>(_N + _D), static_cast<int>(_T + _D));
    PrepareDeltaArrays(triangles);
    StoreVerticesInFace();
    status = WalkUses();
    // E_FAIL abandons the face before its mesh is stored. Any other status lets the mesh be stored
    // and is then returned to the caller.
    if (status == E_FAIL) return E_FAIL;
    StoreMesh();
    if (_NeedTangents) StoreBarTangents();
    return status;
  }

 private:
  // Copies the separate triangles to the front of the working array and leaves room for _D more
  // behind them. The copy is what gets split; the array read from the record stays as it was.
  void PrepareDeltaArrays(const unsigned* triangles) {
    _Triangles.assign(3 * static_cast<std::size_t>(_T + _D), 0);  // the builder's, reused from face to face
    if (triangles) std::copy_n(triangles, 3 * static_cast<std::size_t>(_T), _Triangles.begin());
    // Index of the last triangle in use, -1 when there is none. The storing methods take their
    // triangle count from it rather than from _T + _D, since not every reserved place need be
    // filled.
    _LastTriangle = static_cast<int>(_T) - 1;
    if (_D == 0) return;
    // Zero-filled because StoreMesh hands over all _D entries, including any that the walk never
    // reached, and because these arrays still hold the previous face's values.
    _DeltaPositions.assign(3 * static_cast<std::size_t>(_D), 0.0);
    _DeltaNormals.assign(3 * static_cast<std::size_t>(_D), 0.0);
    _DeltaUvs.assign(2 * static_cast<std::size_t>(_D), 0.0);
    _Lists.assign(_N + _D, MekRawCollint());
    // Lists, for each vertex, the triangles that use it, so that a split can find the triangle on
    // a boundary segment without searching the mesh. Delta vertices start with empty lists.
    // Corners index the lists directly and so must be below _N + _D.
    for (unsigned t = 0; t < _T; ++t)
      for (int c = 0; c < 3; ++c) _Lists[_Triangles[3 * t + c]].Append(static_cast<int>(t));
  }

  // The vertex storages begin with one place for each vertex lying inside the face, in the order
  // of the map. The position advances even where a storage is null, otherwise the later vertices
  // would land in the wrong places.
  void StoreVerticesInFace() {
    const MekMapOfPtrToInt* inFace = _Record.GetVertexInFaceMap();
    if (!inFace) return;
    for (const auto& [vertex, index] : *inFace)
      if (MekRIXUVTessMeshVertexStorage* storage = _Vertices ? _Vertices[_NextVertexStorage] : nullptr)
        storage->StoreMeshVertex(index), ++_NextVertexStorage;
      else
        ++_NextVertexStorage;
  }

  MekStatus WalkUses() {
    MekStatus status = S_OK;
    const unsigned inFace = static_cast<unsigned>(_Record.GetNumberOfVertexInFace());
    // Uses are numbered from 1 in the record but from 0 in the curve array. In the vertex array,
    // each use has two places after the in-face ones: with one in-face vertex, use 2 has places 3
    // and 4.
    for (unsigned i = 1; i <= _Record.GetNbCrvs(); ++i) {
      const MekEdgeCurveWTData* use = _Record.GetCrvWTData(i);
      const MekEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
      // A use without an edge record or edge fails the whole face, unlike the trivial rebuild,
      // which passes over it.
      if (!edge || !edge->GetEdge()) return E_FAIL;
      MekRIXUVTessCurveStorage* curve = _Curves ? _Curves[i - 1] : nullptr;
      MekRIXUVTessMeshVertexStorage* ends[2] = {_Vertices ? _Vertices[inFace + 2 * (i - 1)] : nullptr,
                                                _Vertices ? _Vertices[inFace + 2 * (i - 1) + 1] : nullptr};
      status = WalkUse(*use, *edge, curve, ends);
    }
    return status;
  }

  // Stores one use's boundary. When the line has as many vertices as the edge has merged points,
  // they are paired by order and stored in bulk. Otherwise a walk over the merged points decides
  // for each one whether the line has it or whether it is a delta.
  MekStatus WalkUse(const MekEdgeCurveWTData& use, const MekEdgeWTData& edge, MekRIXUVTessCurveStorage* curve,
                    MekRIXUVTessMeshVertexStorage* ends[2]) {
    const double* lp = nullptr;
    const int* stored = nullptr;
    int m = 0, indexCount = 0;
    use.GetLocalParams(lp, m);
    use.GetLocalVerticeIndices(stored, indexCount);
    RebuildScratch& scratch = _Builder._Scratch;
    const EdgePoints points(edge, scratch._EdgeWs, scratch._EdgePositions, scratch._EdgeVectors);
    const int nW = points._Count;
    const bool wantWs = curve && curve->NeedWs();
    const bool wantTangents = curve && curve->NeedTangents();
    if (curve) curve->NeedMathCurve();
    // A use whose line is empty, or whose edge holds no points, stores nothing; a line without parameters walks its
    // vertices alone.
    if (m != indexCount) lp = nullptr;
    m = indexCount;
    if (m <= 0 || nW <= 0) return points._Status;
    std::vector<int>& b = scratch._BoundaryVertices;
    b.resize(static_cast<std::size_t>(m));
    // The cache stores offsets into the coordinate array, three numbers per vertex, so the offset
    // 12 is vertex 4.
    for (int k = 0; k < m; ++k) b[static_cast<std::size_t>(k)] = stored[k] / 3;
    // Without deltas the curve holds the line's own vertices; with them it holds one vertex per
    // merged point.
    if (curve) curve->BeginFaceEdgeCurveStorage(_NoDelta ? m : nW);
    if (ends[0]) ends[0]->StoreMeshVertex(b.front());
    if (ends[1]) ends[1]->StoreMeshVertex(b.back());
    // Lines run in the direction of the use while points are stored along the edge. For a reversed
    // use at() mirrors the index: with 5 points, place 1 on the use is point 3 of the edge.
    const int sense = edge.GetSens() == 1 ? 1 : -1;
    const auto at = [&](int k) { return sense == 1 ? k : nW - 1 - k; };

    if (m == nW) {
      std::vector<double>& positions = scratch._UsePositions;
      std::vector<double>& ws = scratch._UseWs;
      std::vector<double>& tangents = scratch._UseTangents;
      positions.resize(3 * static_cast<std::size_t>(m));
      ws.resize(static_cast<std::size_t>(m));
      tangents.clear();
      for (int k = 0; k < m; ++k) {
        std::copy_n(points.Position(at(k)), 3, positions.begin() + 3 * k);
        ws[static_cast<std::size_t>(k)] = points.CurveParam(points._W[static_cast<std::size_t>(at(k))]);
        if (wantTangents && points.Vector(at(k))) {
          const double* v = points.Vector(at(k));
          tangents.insert(tangents.end(), v, v + 3);
        }
      }
      _Mesh.UpdateMeshVerticesAlongCurve(m, b.data(), positions.data(), nullptr, nullptr, _Planar, _VertexReverse);
      if (curve) {
        curve->AddMeshVertices(0, m, b.data());
        // Points without a tangent are left out of the array, so it is passed on only when it is
        // complete; a shorter one would be read past its end.
        const bool fullTangents = tangents.size() == 3 * static_cast<std::size_t>(m);
        curve->UpdateCurveVertices(0, m, nullptr, wantTangents && fullTangents ? tangents.data() : nullptr,
                                   wantWs ? ws.data() : nullptr);
      }
      return points._Status;
    }

    std::vector<double>& params = scratch._UseParams;
    params.clear();
    // The walk is given the rebuild's own copy, so the parameters held by the use are not exposed
    // to it.
    if (lp) params.insert(params.end(), lp, lp + m);
    const MekTessMergeUse walked{lp ? params.data() : nullptr, lp ? static_cast<unsigned>(m) : 0u,
                                 static_cast<unsigned>(m)};
    MekTessUseWalk walk(points._W, sense, walked);
    MekEdgeCurve* edgeCurve = nullptr;
    MekPCurve* pcurve = nullptr;
    use.GetOriginalCurve(edgeCurve, pcurve);
    // previous is the mesh vertex handled last, -1 before the first. q is the next free place on
    // the curve. j is the line vertex still ahead, so a delta always falls between previous and
    // b[j].
    int previous = -1, q = 0;
    unsigned j = 0;
    while (walk.Next()) {
      const int k = static_cast<int>(walk.GetIndex());
      const double p = points.CurveParam(walk.GetValue());
      int handled = -1;
      if (walk.IsDelta()) {
        if (_NoDelta) continue;
        // _Inserted runs over all uses of the face, so delta vertices are numbered from _N upwards
        // without a gap between edges.
        const unsigned v = _N + _Inserted++;
        // The delta arrays, the triangle array and the lists have room for _D deltas. One more
        // would write beyond them, so it is reported and skipped.
        if (v - _N >= _D) {
          MekRIXOutput::GetOut()
              << "warning!!, beyond array attempt in MekTessBuilder::GetFaceTessellationFromCacheMesh" << '\n';
          continue;
        }
        const MekMathPoint2D uv = UvAt(points, pcurve, p);
        // Successive deltas on one segment split what is left of it. With line vertices 4 and 9,
        // _N = 20 and merged points 0, 0.3, 0.6 and 1, vertex 20 splits side 4-9 and vertex 21
        // then splits side 20-9. A delta before any handled vertex has no segment to split.
        if (previous >= 0)
          MekTessDeltaInsertion::AddDelta(_Triangles.data(), _T + _D, static_cast<int>(v), _LastTriangle, previous,
                                          b[j], _Lists.data(), _N + _D, kDeltaMessages);
        if (curve) curve->StoreCurveMeshVertex(q++, static_cast<int>(v));
        const std::size_t d = v - _N;
        // The position is the edge's merged one rather than the surface point at uv, so that the
        // neighbouring face gets the same coordinates.
        std::copy_n(points.Position(at(k)), 3, _DeltaPositions.begin() + 3 * d);
        NormalAt(uv, &_DeltaNormals[3 * d]);
        _DeltaUvs[2 * d] = uv.GetX();
        _DeltaUvs[2 * d + 1] = uv.GetY();
        handled = static_cast<int>(v);
      } else {
        j = walk.GetPoint();
        handled = b[j];
        if (curve) curve->StoreCurveMeshVertex(q++, handled);
        _Mesh.UpdateMeshVertex(handled, points.Position(at(k)));
        ++j;
        // Held at the last vertex, so that b[j] remains a valid index for a delta met after the
        // line's end.
        if (j >= b.size()) j = static_cast<unsigned>(b.size()) - 1;
      }
      if (curve) {
        // Without deltas the curve has just the line's vertices, so the place is the one just
        // filled: if a line has points 0 and 3 of 4, the second goes to place 1, not 3. With
        // deltas, each merged point has its own place k.
        const int r = _NoDelta ? q - 1 : k;
        if (wantTangents) curve->StoreCurveVertexTangent(r, points.Vector(at(k)));
        if (wantWs) curve->StoreCurveVertexW(r, p);
      }
      // A delta becomes an end of the next segment too, which is what lets several deltas share
      // one original side.
      previous = handled;
    }
    return points._Status;
  }

  // Converts the edge curve's parameter to the pcurve's before evaluating, since the two curves
  // may be parametrised differently. Without either curve a default point is returned.
  MekMathPoint2D UvAt(const EdgePoints& points, const MekPCurve* pcurve, double p) const {
    if (!pcurve || !points._Curve) return {};
    const MekSurParam uv = pcurve->EvalParamOnSurface(
        points._Curve->ConvertParam(points._Curve->CreateParam(p), *points._Curve, *pcurve, false));
    return {uv.GetParamU(), uv.GetParamV()};
  }

  void NormalAt(const MekMathPoint2D& uv, double normal[3]) const {
    if (_Planar) {
      std::copy_n(_PlaneNormal, 3, normal);
      return;
    }
    const MekMathVector n = _Surface->EvalNormal(_Surface->CreateParam(uv.GetX(), uv.GetY()));
    const double length = n.Norm();
    // Written as a negated comparison so that a NaN length is caught as well as zero, as at a
    // surface pole. The fallback is a fixed unit vector, which avoids dividing by zero.
    if (!(length > 0)) {
      normal[0] = 1, normal[1] = 0, normal[2] = 0;
      return;
    }
    normal[0] = _NewNormalSign * n.GetX() / length;
    normal[1] = _NewNormalSign * n.GetY() / length;
    normal[2] = _NewNormalSign * n.GetZ() / length;
  }

  void StoreMesh() {
    const unsigned made = static_cast<unsigned>(_LastTriangle + 1);
    std::vector<int>& corners = _Builder._Scratch._Corners;
    // Only the triangles in use are copied, as int, which the storage takes; the reserved places
    // behind them hold zeros and would be degenerate triangles.
    corners.assign(_Triangles.begin(), _Triangles.begin() + 3 * static_cast<std::ptrdiff_t>(made));
    _Mesh.AddVerticesAndTriangles(0, static_cast<int>(_N + _D), 0, static_cast<int>(made), corners.data(),
                                  _TriangleReverse);
    // A planar face passes its single computed normal, and the flag below tells the storage to use
    // it for all vertices rather than read one for each.
    const double* normals = !_NeedNormals ? nullptr : _Planar ? _PlaneNormal : _Normals;
    const int single = _Planar || _SingleNormal ? 1 : 0;
    _Mesh.UpdateMeshVertices(0, static_cast<int>(_N), _Positions, normals, _NeedUVs ? _Uvs : nullptr, single,
                             _VertexReverse);
    if (_D == 0) return;
    _Mesh.UpdateMeshVertices(static_cast<int>(_N), static_cast<int>(_D), _DeltaPositions.data(),
                             !_NeedNormals ? nullptr
                             : _Planar     ? _PlaneNormal
                                           : _DeltaNormals.data(),
                             _NeedUVs ? _DeltaUvs.data() : nullptr, _Planar ? 1 : 0, _VertexReverse);
  }

  // The end tangents of every side of every triangle, from the surface's derivatives along the side in (u, v).
  void StoreBarTangents() {
    // Runs after the walk, so the sides made by splits get tangents too. Vertices below _N are
    // read from the cached arrays and the others from the delta arrays.
    const unsigned made = static_cast<unsigned>(_LastTriangle + 1);
    const auto position = [&](unsigned v) {
      return v < _N ? (_Positions ? _Positions + 3 * v : nullptr) : &_DeltaPositions[3 * (v - _N)];
    };
    const auto uvOf = [&](unsigned v) { return v < _N ? (_Uvs ? _Uvs + 2 * v : nullptr) : &_DeltaUvs[2 * (v - _N)]; };
    for (unsigned t = 0; t < made; ++t)
      for (int c = 0; c < 3; ++c) {
        const unsigned a = _Triangles[3 * t + c], b = _Triangles[3 * t + (c + 1) % 3];
        const double *pa = position(a), *pb = position(b), *ua = uvOf(a), *ub = uvOf(b);
        // A side lacking a position or (u, v) at either end is skipped, which covers every cached
        // vertex when those arrays were dropped.
        if (!pa || !pb || !ua || !ub) continue;
        const double du = ub[0] - ua[0], dv = ub[1] - ua[1];
        double ta[3], tb[3];
        Direction(ua, du, dv, ta);
        // Both tangents point into the side from their own end, so the second takes the opposite
        // step: from (0, 0) to (2, 1), the first uses (2, 1) and the second (-2, -1).
        Direction(ub, -du, -dv, tb);
        // The surface point at the middle of the side in (u, v), which generally does not lie on
        // the chord, is given along with the two ends.
        const MekMathPoint middle =
            _Surface->EvalPoint(_Surface->CreateParam((ua[0] + ub[0]) / 2, (ua[1] + ub[1]) / 2));
        const double m[3] = {middle.GetX(), middle.GetY(), middle.GetZ()};
        MekTessBarTangents(pa, pb, m, ta, tb);
        _Mesh.StoreMeshBarTangents(static_cast<int>(a), static_cast<int>(b), ta, tb);
      }
  }

  // The chain rule: the derivative along a step (du, dv) is Su * du + Sv * dv, normalised because
  // only the direction is wanted.
  void Direction(const double* uv, double du, double dv, double out[3]) const {
    MekMathVector su, sv;
    _Surface->EvalFirstDeriv(_Surface->CreateParam(uv[0], uv[1]), su, sv);
    const MekMathVector d = (su * du + sv * dv).Normalized();
    out[0] = d.GetX(), out[1] = d.GetY(), out[2] = d.GetZ();
  }

  const MekTessBuilder& _Builder;
  const MekFace& _Face;
  const MekFaceWTData& _Record;
  MekRIXUVTessMeshStorage& _Mesh;
  MekRIXUVTessCurveStorage** _Curves;
  MekRIXUVTessMeshVertexStorage** _Vertices;
  bool _NoDelta;
  bool _FromBuffers;
  const MekSurface* _Surface = nullptr;
  bool _Planar = false;
  bool _NeedNormals = false, _NeedUVs = false, _NeedTangents = false;
  unsigned _T = 0, _N = 0, _D = 0, _Inserted = 0;
  const double *_Positions = nullptr, *_Normals = nullptr, *_Uvs = nullptr;
  bool _SingleNormal = false;
  int _TriangleReverse = 0, _VertexReverse = 0, _NewNormalSign = 1;
  double _PlaneNormal[3] = {0, 0, 1};
  // This and the delta arrays below refer to the builder's scratch, so two rebuilds on one builder
  // must not run at the same time. Values from the previous face remain until PrepareDeltaArrays
  // assigns them.
  std::vector<unsigned>& _Triangles = _Builder._Scratch._Triangles;
  int _LastTriangle = -1;
  std::vector<double>& _DeltaPositions = _Builder._Scratch._DeltaPositions;
  std::vector<double>& _DeltaNormals = _Builder._Scratch._DeltaNormals;
  std::vector<double>& _DeltaUvs = _Builder._Scratch._DeltaUvs;
  std::vector<MekRawCollint> _Lists;
  unsigned _NextVertexStorage = 0;
};

MekStatus MekTessBuilder::GetFaceTessellation(const MekFace& face, const MekFaceWTData& record,
                                              MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                              MekRIXUVTessMeshVertexStorage** vertices, int noDelta) {
  // Triangles not oriented as the surface mark a cache in the visualisation layout, which goes
  // through the buffers way without reversal. The others take the cached mesh if there is one, and
  // failing that the edges' points alone.
  if (!record.TrianglesOrientedAsSurf())
    return GetFaceTessellationFromBuffers(face, record, mesh, curves, vertices, noDelta, 0, nullptr);
  const MekMathPolyBuffers* buffers = nullptr;
  if (MekSucceeded(record.GetPolyBuffers(buffers)) && buffers) {
    // GetPolyBuffers hands back a counted reference. It is needed here only to see that a mesh
    // exists, so it is released at once; the rebuild reads the mesh through the record.
    buffers->Release();
    return GetFaceTessellationFromCacheMesh(face, record, mesh, curves, vertices, noDelta);
  }
  return GetFaceTessellationTrivial(face, record, mesh, curves, vertices);
}

MekStatus MekTessBuilder::GetFaceTessellationFromCacheMesh(const MekFace& face, const MekFaceWTData& record,
                                                           MekRIXUVTessMeshStorage& mesh,
                                                           MekRIXUVTessCurveStorage** curves,
                                                           MekRIXUVTessMeshVertexStorage** vertices, int noDelta) {
  return FaceRebuild(*this, face, record, mesh, curves, vertices, noDelta, false).Run(0, nullptr);
}

MekStatus MekTessBuilder::GetFaceTessellationFromBuffers(const MekFace& face, const MekFaceWTData& record,
                                                         MekRIXUVTessMeshStorage& mesh,
                                                         MekRIXUVTessCurveStorage** curves,
                                                         MekRIXUVTessMeshVertexStorage** vertices, int noDelta,
                                                         unsigned char withDelta, RunsOut* runs) {
  // Runs that withDelta leaves as strips and fans reach the caller through runs, not through the
  // mesh storage, so a caller asking for grouping has to pass it.
  return FaceRebuild(*this, face, record, mesh, curves, vertices, noDelta, true).Run(withDelta, runs);
}

// A face without cached mesh: only the merged points of its edges, each end vertex once, and no triangle.
MekStatus MekTessBuilder::GetFaceTessellationTrivial(const MekFace& face, const MekFaceWTData& record,
                                                     MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                                     MekRIXUVTessMeshVertexStorage** vertices) {
  const MekSurface* surface = face.GetSurface();
  if (!surface) return E_FAIL;
  StoreCanonicalSurface(mesh, *surface->GetUnderlyingSurface(), -face.GetOrientation() * record.GetOrientation());
  // A first pass counts the vertices, because the storage must be given its size before anything
  // is stored. Ends are compared by pointer, so a vertex shared by two edges counts once.
  std::vector<const MekVertex*> ends;
  int count = 0;
  for (unsigned i = 1; i <= record.GetNbCrvs(); ++i) {
    const MekEdgeWTData* edge = record.GetCrvWTData(i) ? record.GetCrvWTData(i)->GetEdgeWTData() : nullptr;
    if (!edge || !edge->GetEdge()) continue;
    for (const MekVertex* end : {edge->GetEdge()->GetStartVertex(), edge->GetEdge()->GetEndVertex()})
      if (std::find(ends.begin(), ends.end(), end) == ends.end()) ends.push_back(end);
    // The two end points are already counted among the ends. The lower bound of 0 covers edges
    // with fewer than two points.
    count +=
        std::max(EdgePoints(*edge, _Scratch._EdgeWs, _Scratch._EdgePositions, _Scratch._EdgeVectors)._Count - 2, 0);
  }
  mesh.BeginFaceMeshStorage(static_cast<int>(ends.size()) + count, 0);
  std::vector<const MekVertex*> seen;
  // Numbers the end vertices in the order they are first met and stores each at the origin; the
  // loop over the points then moves it to the edge's position.
  const auto indexOf = [&](const MekVertex* vertex) {
    const auto found = std::find(seen.begin(), seen.end(), vertex);
    if (found != seen.end()) return static_cast<int>(found - seen.begin());
    seen.push_back(vertex);
    const double origin[3] = {};
    mesh.StoreMeshVertex(static_cast<int>(seen.size()) - 1, origin);
    return static_cast<int>(seen.size()) - 1;
  };
  // Inner points are numbered after all the ends. Four edges of 5 points around a square give 4
  // ends and 4 * 3 = 12 inner points, so the ends take 0 to 3 and the inner points 4 to 15.
  int next = static_cast<int>(ends.size());
  MekStatus status = S_OK;
  const unsigned inFace = static_cast<unsigned>(record.GetNumberOfVertexInFace());
  for (unsigned i = 1; i <= record.GetNbCrvs(); ++i) {
    const MekEdgeWTData* edge = record.GetCrvWTData(i) ? record.GetCrvWTData(i)->GetEdgeWTData() : nullptr;
    if (!edge || !edge->GetEdge() || !edge->GetEdge()->GetCurve()) continue;
    const int start = indexOf(edge->GetEdge()->GetStartVertex());
    const int end = indexOf(edge->GetEdge()->GetEndVertex());
    const EdgePoints points(*edge, _Scratch._EdgeWs, _Scratch._EdgePositions, _Scratch._EdgeVectors);
    status = points._Status;
    MekRIXUVTessCurveStorage* curve = curves ? curves[i - 1] : nullptr;
    if (curve) {
      curve->NeedMathCurve();
      curve->BeginFaceEdgeCurveStorage(points._Count);
    }
    if (vertices) {
      if (MekRIXUVTessMeshVertexStorage* first = vertices[inFace + 2 * (i - 1)]) first->StoreMeshVertex(start);
      if (MekRIXUVTessMeshVertexStorage* last = vertices[inFace + 2 * (i - 1) + 1]) last->StoreMeshVertex(end);
    }
    for (int k = 0; k < points._Count; ++k) {
      // The first and last points reuse the shared end vertices, so edges meeting at a vertex are
      // joined there. On a closed edge both ends are the same index, and a single point counts as
      // the start.
      int index = k == 0 ? start : k == points._Count - 1 ? end : -1;
      if (index < 0) {
        index = next++;
        const double origin[3] = {};
        mesh.StoreMeshVertex(index, origin);
      }
      // There is no mesh to take a normal from, so each point is given a fixed unit vector.
      const double normal[3] = {1, 0, 0};
      mesh.StoreMeshVertexNormal(index, normal, 0);
      if (curve) {
        curve->StoreCurveMeshVertex(k, index);
        curve->StoreCurveVertexTangent(k, points.Vector(k));
      }
      mesh.UpdateMeshVertex(index, points.Position(k));
    }
  }
  return status;
}
