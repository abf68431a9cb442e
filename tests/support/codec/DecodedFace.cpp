/*
 * Decodes a compressed face record into a plain mesh. FaceDecoder rebuilds the triangles from the
 * connectivity block and the face's boundary, then the inner points, and last the edges, whose
 * points come from the fetcher's edge meshes or from the deltas that DecodeInner has laid out. The
 * edges share running positions in those deltas, so they must be decoded in record order, after
 * DecodeInner.
 */
#include "tests/support/codec/DecodedFace.h"

#include <cmath>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"
#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"
#include "tessellation/codec/MekRIXUVFaceRecordSide.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"

namespace {

class FaceDecoder {
 public:
  FaceDecoder(const MekRIXUVCompressedFaceMesh& record, const MekRIXUVTessCodeVersion& version, MekFace& face,
              const MekRIXUVEdgeMeshFetcher& fetcher, const CellTopology& topology, MekRIXUVCacheMemPool* pool,
              TestFaceMesh& mesh)
      : _Record(record),
        _Version(version),
        _Face(face),
        _Fetcher(fetcher),
        _Topology(topology),
        _Pool(pool),
        _Mesh(mesh),
        _Block(const_cast<MekRIXUVGrowableByteArray&>(record._EdgeBreaker)) {}

  MekStatus Run() {
    if (!_Block.IsConsistent()) return E_FAIL;
    // Points are numbered with the boundary first: for 10 points of which 4 are inner, _B is 6,
    // the boundary has 0 to 5 and inner point 0 is number 6.
    _V = _Block.GetNbVertices();
    _I = _Block.GetNbInnerVertices();
    _B = _V - _I;
    MekRIXFaceBoundaryScratch scratch;
    if (MekFailed(MekRIXFaceBoundaryQuery::ComputeFaceBoundary(scratch, _Topology, &_Face, true, _Edges, &_Layout)))
      return E_FAIL;
    // Records are matched to edges by position alone, so with a differing count an edge could get
    // another's record.
    if (static_cast<std::uint32_t>(_Edges.Size()) != _Block.GetNbEdges()) return E_FAIL;
    MekRIXUVFaceRecordSide side(_Record, _Block, &_Layout, &_Topology, &_Edges);
    // Each operation of the block makes one triangle, hence 3 numbers per operation. The product
    // is taken in std::size_t, since it could overflow 32 bits.
    std::vector<std::uint32_t> corners(3 * std::size_t{_Block.GetNbOps()});
    if (const MekStatus status = DecodeTriangles(_Block, side, corners); MekFailed(status)) return status;
    for (std::size_t t = 0; t < corners.size(); t += 3)
      _Mesh._Triangles.push_back({corners[t], corners[t + 1], corners[t + 2]});
    _Mesh._Face = &_Face;
    _Mesh._OrientedAsFace = true;
    _Mesh._Coords.assign(_V, {});
    _Mesh._Normals.assign(_V, {});
    _Mesh._UVs.assign(_V, {});
    _Mesh._HasCoords = _Record._F1;
    _Mesh._HasNormals = !_Record._Normals.IsEmpty();
    _Mesh._HasUVs = _Record._GridBlockSize > 0 || !_Record._InnerParams.IsEmpty();
    _Mesh._HasEdgeTangents = _Record._F2;
    _Mesh._HasEdgeParams = false;
    if (const MekStatus status = DecodeInner(); MekFailed(status)) return status;
    for (std::uint32_t e = 0; e < _Block.GetNbEdges(); ++e)
      if (const MekStatus status = DecodeEdge(e, side); MekFailed(status)) return status;
    _Mesh.Finish();
    return S_OK;
  }

 private:
  // Reads the parts that belong to no single edge. Coordinates and (u, v) are decoded for inner
  // points only and stored from _B on, while normals cover all points; the boundary's (u, v) stay
  // 0. Without _F1 the inner coordinates and the deltas stay 0 as well.
  MekStatus DecodeInner() {
    const double resolution =
        (_Face.GetFactory() ? _Face.GetFactory()->GetTolerance() : MekGetDefaultTolerance()).GetResolution();
    const std::uint64_t deltas = _Record.GetNbDeltas();
    std::vector<double> inner(3 * std::size_t{_I}), delta(3 * deltas);
    if (_Record._F1) {
      const MekStatus status = MekRIXUVFaceMeshDecompressor2::DecodeFaceCoordinates(
          _Pool, _Record, _Version, resolution, _I, static_cast<std::uint32_t>(deltas), inner.data(), delta.data());
      if (MekFailed(status)) return status;
    }
    for (std::uint32_t k = 0; k < _I; ++k) _Mesh._Coords[_B + k] = {inner[3 * k], inner[3 * k + 1], inner[3 * k + 2]};
    _Deltas = std::move(delta);
    std::vector<double> normals(3 * std::size_t{_V});
    if (MekFailed(MekRIXUVFaceMeshDecompressor2::DecodeNormals(_Record, _V, normals.data()))) return E_FAIL;
    for (std::uint32_t k = 0; k < _V; ++k) _Mesh._Normals[k] = {normals[3 * k], normals[3 * k + 1], normals[3 * k + 2]};
    std::vector<double> uvs(2 * std::size_t{_I});
    if (MekFailed(MekRIXUVFaceMeshDecompressor2::DecodeSurfaceParams(_Pool, _Record, _Version, _Topology, &_Face, _I,
                                                                     uvs.data())))
      return E_FAIL;
    for (std::uint32_t k = 0; k < _I; ++k) _Mesh._UVs[_B + k] = {uvs[2 * k], uvs[2 * k + 1]};
    return S_OK;
  }

  // Takes the parameters from the first source the record has: stored values, a subdivision
  // evaluated on the edge, or 0 and 1 for an edge of two points. With none of these params stays
  // empty, which is accepted as parameters not known; any other count than _NbPoints is an error.
  MekStatus EdgeParams(std::uint32_t e, MekEdge& edge, std::vector<double>& params) const {
    const MekRIXUVFaceEdgeRecord& record = _Record._Records[e];
    if (record.HasParameters()) {
      params.assign(_Record._EdgeParams.GetData() + record._Parameters,
                    _Record._EdgeParams.GetData() + record._Parameters + record._NbPoints);
    } else if (record.HasSubdivision()) {
      MekRIXUVParamSubdivision1D subdivision;
      if (MekFailed(
              subdivision.CopyFrom(record._SubdivisionSize, _Record._EdgeSubdivisions.GetData() + record._Subdivision)))
        return E_FAIL;
      MekRawColldouble local;
      subdivision.GetLocalParams(edge, local);
      params.assign(local.begin(), local.end());
    } else if (record._NbPoints == 2) {
      params = {0, 1};
    }
    return params.empty() || params.size() == record._NbPoints ? S_OK : E_FAIL;
  }

  MekStatus DecodeEdge(std::uint32_t e, const MekRIXUVFaceRecordSide& side) {
    const MekRIXUVFaceEdgeRecord& record = _Record._Records[e];
    // The collection counts from 1, the records from 0.
    MekEdge* edge = static_cast<MekEdge*>(_Edges[static_cast<int>(e) + 1]);
    TestFaceMesh::EdgeData& data = _Mesh._Edges[edge];
    const std::uint32_t* numbers =
        record._Explicit ? _Record._ExplicitNumbers.GetData() + record._PointNumbers : side.GetVertexNumbers(e);
    if (!numbers) return E_FAIL;
    data._Points.assign(numbers, numbers + record._NbPoints);
    if (MekFailed(EdgeParams(e, *edge, data._Params))) return E_FAIL;
    if (!data._Params.empty()) _Mesh._HasEdgeParams = true;
    data._Tangents.assign(record._NbPoints, {});
    // An explicit edge gets only its tangents here; it sets no coordinates and takes no deltas.
    if (record._Explicit) {
      if (_Record._F2)
        for (std::uint32_t k = 0; k < record._NbPoints; ++k)
          UnpackUnitVector(_Record._EdgeTangents[record._PointTangents + k], data._Tangents[k][0], data._Tangents[k][1],
                           data._Tangents[k][2]);
      return S_OK;
    }
    const MekRIXUVEdgeMeshRichItf* edgeMesh = _Fetcher.FetchEdgeMesh(edge);
    if (!edgeMesh) return E_FAIL;
    const std::uint32_t m = edgeMesh->GetNbPoints(), n = record._NbPoints;
    const double r = MekGetDefaultTolerance().GetRelativeEpsilon();
    // Counts the inner points of the edge mesh already placed. With edge mesh parameters 0, 0.5, 1
    // and face parameters 0, 0.25, 0.5, 1, the point at 0.25 does not match 0.5 and takes a delta;
    // the point at 0.5 matches, takes edge mesh point 1 and moves i to 1; the ends take points 0
    // and 2.
    std::uint32_t i = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
      bool fromEdgeMesh = j == 0 || j + 1 == n;
      std::uint32_t at = j == 0 ? 0 : m - 1;
      // i + 3 <= m keeps the candidate i + 1 off the last point, which is reserved for the end of
      // the line.
      if (!fromEdgeMesh && i + 3 <= m && !data._Params.empty()) {
        double t = 0;
        edgeMesh->GetNormalizedParam(i + 1, t);
        // The 1 added to the larger value gives parameters near 0 an absolute tolerance of about
        // r.
        fromEdgeMesh = std::fabs(data._Params[j] - t) <= (std::max(std::fabs(data._Params[j]), std::fabs(t)) + 1) * r;
        at = i + 1;
      }
      // Without deltas the points can only be those of the edge mesh, so they pair up by index,
      // even where parameters are missing or do not match.
      if (!fromEdgeMesh && record._NbDeltas == 0) {
        fromEdgeMesh = true;
        at = j;
      }
      std::array<double, 3>& xyz = _Mesh._Coords[data._Points[j]];
      if (fromEdgeMesh) {
        if (at >= m || MekFailed(edgeMesh->GetCoords(at, xyz[0], xyz[1], xyz[2]))) return E_FAIL;
        if (_Record._F2 && edgeMesh->AreTangentsAvailable())
          edgeMesh->GetTangent(at, data._Tangents[j][0], data._Tangents[j][1], data._Tangents[j][2]);
        if (j > 0 && j + 1 < n) ++i;
      } else {
        if (_NextDelta >= _Deltas.size() / 3) return E_FAIL;
        xyz = {_Deltas[3 * _NextDelta], _Deltas[3 * _NextDelta + 1], _Deltas[3 * _NextDelta + 2]};
        ++_NextDelta;
        // Not every edge need keep these tangents, so they have a counter of their own: after a
        // first edge with 3 deltas and no tangents, _NextDelta is 3 and _NextDeltaTangent still 0.
        if (record._TangentsKept) {
          UnpackUnitVector(_Record._DeltaTangents[_NextDeltaTangent++], data._Tangents[j][0], data._Tangents[j][1],
                           data._Tangents[j][2]);
        }
      }
    }
    return S_OK;
  }

  const MekRIXUVCompressedFaceMesh& _Record;
  const MekRIXUVTessCodeVersion& _Version;
  MekFace& _Face;
  const MekRIXUVEdgeMeshFetcher& _Fetcher;
  const CellTopology& _Topology;
  MekRIXUVCacheMemPool* _Pool;
  TestFaceMesh& _Mesh;
  MekRIXUVEdgeBreakerData _Block;
  MekRawCollMekUVEdgeHandle _Edges;
  MekRawCollint _Layout;
  std::uint32_t _V = 0, _I = 0, _B = 0;
  std::vector<double> _Deltas;
  std::size_t _NextDelta = 0, _NextDeltaTangent = 0;
};

}  // namespace

// A failure is reported in _Status, with a mesh that may be partly filled, so the status has to be
// read first.
std::unique_ptr<DecodedFace> DecodeFace(const MekRIXUVCompressedFaceMesh& record,
                                        const MekRIXUVTessCodeVersion& version, MekFace& face,
                                        const MekRIXUVEdgeMeshFetcher& fetcher, const CellTopology& topology,
                                        MekRIXUVCacheMemPool* pool) {
  auto decoded = std::make_unique<DecodedFace>();
  decoded->_Status = FaceDecoder(record, version, face, fetcher, topology, pool, decoded->_Mesh).Run();
  return decoded;
}
