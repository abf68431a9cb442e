// A face record keeps what the face's edge meshes do not: the connectivity, the inner vertices, and per edge use its
// point count, its parameters and the points that its edge mesh lacks (deltas). The compressor orders the boundary
// with the face boundary query, encodes the triangles, matches each edge use's points to its edge mesh by parameter,
// stores the points quantised when that saves bytes, and validates the record against the widths of its stream
// before handing it over: a face the format cannot describe fails here instead of giving a blob that will not decode.

#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekDevelopmentStage.h"
#include "platform/system/MekError.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekScopeExit.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerEncoder.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"
#include "tessellation/codec/MekRIXUVSurfParamSubdivision.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshFetcher.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

namespace {

// Marks a mesh point that has no vertex number in _PointToVertex, and an offset in an edge record
// that Validate refuses on an explicit edge use.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The length that sets the step of the quantisation grid. A face without a factory falls back on
// the default tolerance.
double ResolutionOf(const MekFace& face) {
  const MekGeoFactory* factory = face.GetFactory();
  return (factory ? factory->GetTolerance() : MekGetDefaultTolerance()).GetResolution();
}

// A limit as a float that does not cut into the box: one unit of the last place further out when rounding did.
float FloatOutwards(double limit, bool low) {
  const float rounded = static_cast<float>(limit);
  // A limit that a float holds exactly, zero included, returns here, so the step below is taken
  // only when rounding went inwards.
  if (low ? rounded <= limit : rounded >= limit) return rounded;
  int exponent = 0;
  // Splitting off the exponent makes the step scale with the limit. For a low limit of 0.1, the
  // nearest float lies slightly above it; frexp gives 0.8 and exponent -3, the step lowers the
  // 0.8, and ldexp brings it back to a float just under 0.1.
  const float mantissa = static_cast<float>(std::frexp(limit, &exponent));
  const float step = 0x1p-23f;
  return std::ldexp(low ? mantissa - step : mantissa + step, exponent);
}

// The widths that the connectivity stream gives the loop description.
bool LoopsFitTheirWidths(const MekRIXUVEdgeBreakerData& block) {
  const std::uint64_t edges = block.GetNbEdges();
  const std::uint32_t words = block.GetNbLoopWords();
  const int nbLoops = block.GetLoopWord(0);
  if (nbLoops < 1 || static_cast<std::uint64_t>(nbLoops) > edges) return false;
  // The field for the loop count holds the count minus one and is as wide as half - 1 needs. With
  // 2 or 3 edge uses half is 1, which leaves no room for a count, so exactly one loop is accepted.
  const std::uint64_t half = edges / 2;
  if (half <= 1 ? nbLoops != 1
                : static_cast<std::uint64_t>(nbLoops) - 1 >
                      (1ull << MekRIXUVBitStream::GetNbBits(static_cast<std::uint32_t>(half - 1))) - 1)
    return false;
  // Validate turns away fewer than 2 edge uses before it calls this, so edges - 2 does not wrap.
  // Use counts are measured the same way, less 2, since a loop has at least 2 uses.
  const std::uint64_t countMask = (1ull << MekRIXUVBitStream::GetNbBits(static_cast<std::uint32_t>(edges - 2))) - 1;
  std::uint32_t word = 1;
  for (int l = 0; l < nbLoops; ++l) {
    if (word >= words) return false;
    const int nbUses = block.GetLoopWord(word++);
    // The last test keeps the inner loop within the words present, so the references can be read
    // without a check of their own.
    if (nbUses < 2 || static_cast<std::uint64_t>(nbUses) - 2 > countMask || word + nbUses > words) return false;
    for (int i = 0; i < nbUses; ++i) {
      const std::int64_t reference = block.GetLoopWord(word++);
      // References are signed and count from 1, so the mapping closes the gap at zero to give one
      // range from 0 to 2 * edges - 1. With 4 edges, -4 to -1 become 0 to 3, and 1 to 4 become 4
      // to 7.
      const std::int64_t mapped = reference > 0 ? reference + static_cast<std::int64_t>(edges) - 1
                                                : reference + static_cast<std::int64_t>(edges);
      if (reference == 0 || mapped < 0 || mapped > static_cast<std::int64_t>(2 * edges - 1)) return false;
    }
  }
  return true;
}

// One compression: the face, its boundary, the maps between vertex numbers and mesh points, and the record.
class FaceCompression {
 public:
  // The mesh, fetcher, version and record are held by reference and must outlive the run. The
  // object serves one Run, because the steps add to its lists without clearing them.
  FaceCompression(const MekRIXUVFaceMeshRichItf& mesh, const MekRIXUVEdgeMeshFetcher& fetcher,
                  const MekRIXUVTessCodeVersion& version, MekRIXUVCompressedFaceMesh& record)
      : _Mesh(mesh), _Fetcher(fetcher), _Version(version), _Record(record) {}

  MekStatus Run() {
    _Face = _Mesh.GetFace();
    if (!_Face) return E_FAIL;
    using Step = MekStatus (FaceCompression::*)();
    // The order matters, as each step reads what earlier ones left in the members. Connectivity
    // gives the vertex numbering that the rest uses, the edge records hold the point counts that
    // FindDeltas compares, and inner points must enter _Points before the deltas. Validate comes
    // last because it reads the finished record. The first failing status ends the run.
    for (const Step step :
         {Step{&FaceCompression::QueryBoundary}, &FaceCompression::EncodeConnectivity,
          &FaceCompression::FillEdgeRecords, &FaceCompression::StoreInnerPoints, &FaceCompression::FindDeltas,
          &FaceCompression::StorePoints, &FaceCompression::StoreSurfaceParams, &FaceCompression::StoreNormals,
          &FaceCompression::Validate})
      if (const MekStatus status = (this->*step)(); MekFailed(status)) return status;
    return S_OK;
  }

 private:
  // Fills the edge list and the loop layout that the encoder and the edge records share. Both
  // count from 1, while edge uses in this class are numbered from 0.
  MekStatus QueryBoundary() {
    unsigned char notChained = 0, irregular = 0, rebuilt = 0;
    if (MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(*_Face, &_Mesh, true, true, _Edges, &_Layout, notChained,
                                                       irregular, rebuilt)))
      return E_FAIL;
    _W0 = notChained != 0;
    _W1 = irregular != 0;
    _WithLoops = rebuilt != 0;
    return S_OK;
  }

  MekStatus EncodeConnectivity() {
    MekRIXUVEdgeBreakerEncoder encoder;
    if (MekFailed(encoder.EncodeFace(_Mesh, _Version, _Edges, _Layout, _W0, _W1, _VertexToPoint, _Result)))
      return E_FAIL;
    const std::uint32_t nbPoints = _Mesh.GetNbPoints();
    _I = static_cast<std::uint32_t>(_Result._InnerPoints.size());
    _B = _Result._NbBoundaryVertices;
    // Boundary and inner vertices together must account for each mesh point. A mesh with a point
    // that the walk did not reach, or with one counted twice, gives another sum and fails.
    if (std::uint64_t{_B} + _I != nbPoints || _VertexToPoint.size() != nbPoints) return E_FAIL;
    _PointToVertex.assign(nbPoints, kNone);
    for (std::uint32_t vertex = 0; vertex < nbPoints; ++vertex) {
      const std::uint32_t point = _VertexToPoint[vertex];
      if (point >= nbPoints) return E_FAIL;
      // When two vertex numbers name the same point, the lower one stays. As there are as many
      // numbers as points, some other point is then left at kNone, and FillEdgeRecords fails if an
      // explicit edge use needs it.
      if (_PointToVertex[point] == kNone) _PointToVertex[point] = vertex;
    }
    MekRIXUVEdgeBreakerData block(_Record._EdgeBreaker);
    if (const MekStatus status =
            block.FillFromEncoder(_Result, _W1, static_cast<std::uint32_t>(_Edges.Size()), nbPoints, _I, _WithLoops);
        MekFailed(status))
      return status;
    // Only an irregular boundary has explicit edge uses, so otherwise the set stays empty and
    // IsExplicit does not consult it.
    if (_W1) RegisterLoopEdges();
    return S_OK;
  }

  // The edges that the loop description references; every other edge use gets an explicit record.
  void RegisterLoopEdges() {
    // Word 1 holds the number of loops, so the first loop's use count is word 2. The sign of a
    // reference gives only the direction and is dropped: the layout 1, 3, 1, -2, 3 describes one
    // loop of three uses and registers edges 0, 1 and 2.
    int word = 2;
    for (int l = 0; l < _Layout[1] && word <= _Layout.Size(); ++l) {
      const int nbUses = _Layout[word++];
      for (int i = 0; i < nbUses && word <= _Layout.Size(); ++i) _Registered.insert(std::abs(_Layout[word++]) - 1);
    }
  }

  // An explicit edge use stores its own vertex numbers, and its tangents if there are any, instead
  // of relying on the loops and an edge mesh.
  bool IsExplicit(int edge) const { return _W1 && !_Registered.contains(edge); }
  MekEdge* EdgeAt(int edge) const { return MekCast<MekEdge>(_Edges[edge + 1]); }

  MekStatus FillEdgeRecords() {
    const int nbEdges = _Edges.Size();
    _EdgeMeshes.assign(nbEdges, nullptr);
    for (int e = 0; e < nbEdges; ++e) {
      // The entry of an explicit edge use stays null, which FindDeltas accepts only for such uses.
      // For the others an edge mesh is required, since the record leaves out the points that it
      // already has.
      if (IsExplicit(e)) continue;
      _EdgeMeshes[e] = _Fetcher.FetchEdgeMesh(EdgeAt(e));
      if (!_EdgeMeshes[e]) return E_FAIL;
    }
    if (MekFailed(_Record._Records.SetCount(nbEdges))) return E_OUTOFMEMORY;
    // The later steps set only the fields that apply to an edge use, and FindDeltas counts
    // _NbDeltas up from its initial value, so each record has to start from its defaults.
    for (int e = 0; e < nbEdges; ++e) _Record._Records[e] = MekRIXUVFaceEdgeRecord{};
    _Record._F2 = _Mesh.AreEdgeTangentsAvailable();

    // A first pass counts and sizes the shared arrays, then a second fills them. Explicit uses
    // follow one another there: if the first two have 4 and 6 points, their offsets are 0 and 4,
    // and 10 numbers are stored.
    std::uint64_t nbNumbers = 0;
    for (int e = 0; e < nbEdges; ++e) {
      MekRIXUVFaceEdgeRecord& record = _Record._Records[e];
      record._NbPoints = _Mesh.GetNbPointsOnEdge(EdgeAt(e));
      record._Explicit = IsExplicit(e);
      if (record._Explicit) nbNumbers += record._NbPoints;
    }
    SizeOrThrow(_Record._ExplicitNumbers, nbNumbers);
    SizeOrThrow(_Record._EdgeTangents, _Record._F2 ? nbNumbers : 0);
    std::uint32_t at = 0;
    for (int e = 0; e < nbEdges; ++e) {
      MekRIXUVFaceEdgeRecord& record = _Record._Records[e];
      if (!record._Explicit) continue;
      record._PointNumbers = at;
      // Numbers and tangents are written with the same index, so one offset serves both arrays.
      // Without tangents the field keeps its default.
      if (_Record._F2) record._PointTangents = at;
      for (std::uint32_t k = 0; k < record._NbPoints; ++k, ++at) {
        unsigned point = 0;
        if (MekFailed(_Mesh.GetPointOnEdge(EdgeAt(e), k, point)) || point >= _PointToVertex.size() ||
            _PointToVertex[point] == kNone)
          return E_FAIL;
        // The record speaks in vertex numbers, not in the mesh's point numbers, so the point is
        // translated. One without a vertex number has failed just above.
        _Record._ExplicitNumbers[at] = _PointToVertex[point];
        if (_Record._F2) {
          double t[3];
          if (MekFailed(_Mesh.GetTangentOnEdge(EdgeAt(e), k, t[0], t[1], t[2]))) return E_FAIL;
          _Record._EdgeTangents[at] = PackUnitVector(t[0], t[1], t[2]);
        }
      }
    }
    return _Mesh.AreEdgeParamsAvailable() ? StoreEdgeParameters() : S_OK;
  }

  // Stores each edge use's parameters either as the bytes of its subdivision or as one double per
  // point. An empty subdivision buffer selects the doubles, in the counting pass and in the
  // filling pass alike; the two tests must agree or the arrays would be overrun or left partly
  // unfilled.
  MekStatus StoreEdgeParameters() {
    std::vector<MekRIXUVParamSubdivision1D> subdivisions(static_cast<std::size_t>(_Edges.Size()));
    std::uint64_t nbBytes = 0, nbDoubles = 0;
    for (int e = 0; e < _Edges.Size(); ++e) {
      if (_Mesh.IsCrvParamSubdivisionAvailableForEdge(*EdgeAt(e))) {
        if (MekFailed(_Mesh.GetCrvParamSubdivision(EdgeAt(e), subdivisions[e]))) return E_FAIL;
        nbBytes += subdivisions[e].GetBufferSize();
      }
      if (subdivisions[e].GetBufferSize() == 0) nbDoubles += _Record._Records[e]._NbPoints;
    }
    SizeOrThrow(_Record._EdgeSubdivisions, nbBytes);
    SizeOrThrow(_Record._EdgeParams, nbDoubles);
    std::uint32_t byteAt = 0, doubleAt = 0;
    for (int e = 0; e < _Edges.Size(); ++e) {
      MekRIXUVFaceEdgeRecord& record = _Record._Records[e];
      if (const std::uint32_t size = subdivisions[e].GetBufferSize(); size > 0) {
        std::copy_n(subdivisions[e].GetBuffer(), size, _Record._EdgeSubdivisions.GetData() + byteAt);
        // The offset counts bytes in _EdgeSubdivisions, whereas _Parameters below counts doubles
        // in _EdgeParams, so the two positions advance separately.
        record._Subdivision = byteAt;
        record._SubdivisionSize = size;
        byteAt += size;
        continue;
      }
      record._Parameters = doubleAt;
      for (std::uint32_t k = 0; k < record._NbPoints; ++k)
        if (MekFailed(_Mesh.GetParamOnEdge(EdgeAt(e), k, _Record._EdgeParams[doubleAt++]))) return E_FAIL;
    }
    return S_OK;
  }

  MekStatus StoreInnerPoints() {
    _Record._F1 = _Mesh.AreCoordsAvailable();
    if (!_Record._F1) return S_OK;
    // Inner vertices are numbered after the boundary ones, from _B to _B + _I - 1. Only their
    // coordinates are added here; boundary points enter the record only as deltas.
    for (std::uint32_t vertex = _B; vertex < _B + _I; ++vertex)
      if (MekFailed(AddPoint(_VertexToPoint[vertex]))) return E_FAIL;
    return S_OK;
  }

  // Appends exactly three doubles, on which StorePoints relies when it divides the size by 3.
  MekStatus AddPoint(std::uint32_t point) {
    double xyz[3];
    if (MekFailed(_Mesh.GetCoords(point, xyz[0], xyz[1], xyz[2]))) return E_FAIL;
    _Points.insert(_Points.end(), xyz, xyz + 3);
    return S_OK;
  }

  // Walks the face's inner points along the edge against the edge mesh's: a point matches the next edge mesh point
  // when their parameters agree, else it is a delta.
  MekStatus FindDeltas() {
    const double r = MekGetDefaultTolerance().GetRelativeEpsilon();
    for (int e = 0; e < _Edges.Size(); ++e) {
      MekRIXUVFaceEdgeRecord& record = _Record._Records[e];
      const MekRIXUVEdgeMeshRichItf* edgeMesh = _EdgeMeshes[e];
      if (!edgeMesh) {
        if (record._Explicit) continue;
        return E_FAIL;
      }
      record._TangentsKept = _Record._F2 && edgeMesh->AreTangentsAvailable();
      const std::uint32_t m = edgeMesh->GetNbPoints(), n = record._NbPoints;
      if (m > n) return E_FAIL;
      // With equal counts the points are taken to correspond one to one, and no parameters are
      // compared.
      if (m == n) continue;
      // The end points are taken as matched, so both indices start at 1 and stop before the last
      // point. With edge mesh parameters 0, 0.5, 1 and face parameters 0, 0.25, 0.5, 1, the point
      // at 0.25 becomes a delta, 0.5 matches, and 4 = 3 + 1 holds below.
      std::uint32_t i = 1;
      for (std::uint32_t j = 1; j + 1 < n; ++j) {
        double tFace = 0, tEdge = 0;
        if (MekFailed(_Mesh.GetParamOnEdge(EdgeAt(e), j, tFace))) return E_FAIL;
        bool matched = false;
        if (i + 2 <= m) {
          if (MekFailed(edgeMesh->GetNormalizedParam(i, tEdge))) return E_FAIL;
          // The added 1 keeps the tolerance from vanishing near zero, while for large parameters
          // it grows with their size.
          matched = std::fabs(tFace - tEdge) <= (std::max(std::fabs(tFace), std::fabs(tEdge)) + 1) * r;
        }
        if (matched) {
          ++i;
          continue;
        }
        ++record._NbDeltas;
        if (MekFailed(AddDelta(e, j, record._TangentsKept))) return E_FAIL;
      }
      // Fails when some inner point of the edge mesh found no partner. With edge mesh 0, 0.5, 1
      // and face 0, 0.25, 0.6, 1 there are two deltas, and 4 is not 3 + 2.
      if (n != m + record._NbDeltas) return E_FAIL;
      if (record._NbDeltas > 0) record._EdgeTag = static_cast<std::uint32_t>(EdgeAt(e)->GetPersistentTag());
    }
    return S_OK;
  }

  // Deltas follow the inner points in edge order, so a delta's place comes from the counts before
  // it: with 10 inner points and 2 deltas on the first edge, those of the second start at point
  // 12. Tangents go to a list of their own, as not every edge keeps them.
  MekStatus AddDelta(int e, std::uint32_t j, bool tangentKept) {
    unsigned point = 0;
    if (MekFailed(_Mesh.GetPointOnEdge(EdgeAt(e), j, point))) return E_FAIL;
    if (_Record._F1 && MekFailed(AddPoint(point))) return E_FAIL;
    if (!tangentKept) return S_OK;
    double t[3];
    if (MekFailed(_Mesh.GetTangentOnEdge(EdgeAt(e), j, t[0], t[1], t[2]))) return E_FAIL;
    _DeltaTangents.push_back(PackUnitVector(t[0], t[1], t[2]));
    return S_OK;
  }

  MekStatus StorePoints() {
    const std::uint64_t nbStored = _Points.size() / 3;
    // The points go to the record in one form only, quantised bytes or floats. TryQuantise
    // returning false is no failure of the face; it selects the floats.
    if (nbStored > 0 && !TryQuantise(nbStored)) {
      SizeOrThrow(_Record._Floats, 3 * nbStored);
      for (std::uint64_t k = 0; k < 3 * nbStored; ++k)
        _Record._Floats[static_cast<std::uint32_t>(k)] = static_cast<float>(_Points[k]);
    }
    SizeOrThrow(_Record._DeltaTangents, _DeltaTangents.size());
    std::ranges::copy(_DeltaTangents, _Record._DeltaTangents.GetData());
    return S_OK;
  }

  // Quantised on a grid of a tenth of the resolution over the face's box, when that is smaller than floats. A point
  // outside the box (the box is sampled) keeps the floats.
  bool TryQuantise(std::uint64_t nbStored) {
    const MekMathBox box = _Face->GetBoundingBox();
    if (box.IsEmpty()) return false;
    const std::array<double, 6> limits = box.GetExtremities();
    float floats[6];
    MekRIXUVBoxLimits floatBox;
    for (int k = 0; k < 6; ++k) {
      // Extremities alternate low and high, so even entries round down and odd ones up. Rounding
      // inwards could put a point on the box's side outside it and lose the quantised form.
      floats[k] = FloatOutwards(limits[k], k % 2 == 0);
      floatBox[k] = floats[k];
    }
    MekRIXUVQuantData quantData[3];
    // The grid is computed from the float limits, the same values that go into _QBox, and not from
    // the original doubles. That way the stored box describes the grid that was really used.
    if (ComputeQuantData(floatBox, 0.1 * ResolutionOf(*_Face), quantData) != S_OK) return false;
    const unsigned bits = quantData[0].NbBitsNeeded() + quantData[1].NbBitsNeeded() + quantData[2].NbBitsNeeded();
    // Points are packed without padding between them, and only the total is rounded up to whole
    // bytes.
    const std::uint64_t nbBytes = (bits * nbStored + 7) / 8;
    // At 30 bits a point, 3 points need 12 + 25 = 37 bytes against 36 as floats and stay floats; 4
    // points need 15 + 25 = 40 against 48 and are quantised.
    if (!(nbBytes + 25 < 12 * nbStored)) return false;
    MekRIXUVStreamWriter* writer = CreateWriter(_Version);
    if (!writer) MekError::Throw(MekRIXNoMoreMemoryError(nbBytes));
    // Sizing the record's bytes may raise; the writer goes back however the step ends.
    const MekScopeExit releaseWriter([&] { ReleaseWriter(_Version, writer); });
    bool quantised = true;
    {
      MekRIXUVBitStream bitStream(*writer);
      for (std::uint64_t p = 0; p < nbStored && quantised; ++p)
        quantised = WriteQuantizedPoint(bitStream, quantData, &_Points[3 * p]) == S_OK;
      // The bits must be finished before the length is compared, as a last byte may be only partly
      // filled.
      quantised = quantised && bitStream.Finish() == S_OK && writer->GetLength() == nbBytes;
    }
    // Only a point outside the box sends the points back to floats; a writer that could not grow is out of memory.
    if (writer->HasFailed()) MekError::Throw(MekRIXNoMoreMemoryError(nbBytes));
    if (quantised) {
      SizeOrThrow(_Record._QBytes, nbBytes);
      std::uint64_t copied = 0;
      quantised = writer->GetMemoryCopy(nbBytes, _Record._QBytes.GetData(), copied) == S_OK && copied == nbBytes;
    }
    if (!quantised) {
      // Clears bytes that an incomplete copy may have left, so that the record does not hold both
      // forms once the caller stores the floats.
      _Record._QBytes.Reset();
      return false;
    }
    _Record._QBitsPerPoint = static_cast<unsigned char>(bits);
    std::copy_n(floats, 6, _Record._QBox);
    return true;
  }

  MekStatus StoreSurfaceParams() {
    // Only inner vertices get surface parameters here, so a face without any has nothing to store.
    if (!_Mesh.AreUVsAvailable() || _I == 0) return S_OK;
    if (_Mesh.IsSurfParamSubdivisionAvailable()) {
      MekHTable_K_D map;
      for (std::uint32_t vertex = _B; vertex < _B + _I; ++vertex)
        map.Insert(static_cast<int>(vertex), static_cast<int>(_VertexToPoint[vertex]));
      MekRIXUVSurfParamSubdivision grid;
      const MekStatus filled = grid.FillFromMesh(_Mesh, _B, map);
      // S_OK means that the grid describes the parameters, S_FALSE that it does not and the plain
      // pairs are stored instead. Any other status fails the face.
      if (filled == S_OK) return EncodeGrid(grid);
      if (filled != S_FALSE) return E_FAIL;
    }
    // The parameters of inner vertex _B + k lie at 2 * k and 2 * k + 1.
    SizeOrThrow(_Record._InnerParams, 2 * std::uint64_t{_I});
    for (std::uint32_t k = 0; k < _I; ++k)
      if (MekFailed(_Mesh.GetUV(_VertexToPoint[_B + k], _Record._InnerParams[2 * k], _Record._InnerParams[2 * k + 1])))
        return E_FAIL;
    return S_OK;
  }

  MekStatus EncodeGrid(MekRIXUVSurfParamSubdivision& grid) {
    MekRIXUVStreamWriter* writer = CreateWriter(_Version);
    if (!writer) return E_OUTOFMEMORY;
    MekStatus status = grid.Encode(*writer);
    const std::uint64_t length = writer->GetLength();
    // The size is kept in 32 bits, so a longer block is refused here before the narrowing below
    // could cut it.
    if (MekSucceeded(status) && (length == 0 || length > 0xFFFFFFFFu || writer->HasFailed())) status = E_FAIL;
    if (MekSucceeded(status)) {
      if (MekFailed(_Record._GridBlock.SetCount(length))) {
        // The writer must go back before the throw, because the release at the end of the method
        // is not reached on this path.
        ReleaseWriter(_Version, writer);
        MekError::Throw(MekRIXNoMoreMemoryError(length));
      }
      std::uint64_t copied = 0;
      status = writer->GetMemoryCopy(length, _Record._GridBlock.GetData(), copied);
      if (MekSucceeded(status) && copied != length) status = E_FAIL;
      _Record._GridBlockSize = static_cast<std::uint32_t>(copied);
    }
    ReleaseWriter(_Version, writer);
    return MekFailed(status) ? E_FAIL : S_OK;
  }

  MekStatus StoreNormals() {
    if (!_Mesh.AreNormalsAvailable()) return S_OK;
    // Unlike coordinates, normals are stored for the boundary vertices too, indexed by vertex
    // number.
    const std::uint32_t v = _B + _I;
    SizeOrThrow(_Record._Normals, v);
    for (std::uint32_t vertex = 0; vertex < v; ++vertex) {
      double normal[3];
      if (MekFailed(_Mesh.GetNormal(_VertexToPoint[vertex], normal[0], normal[1], normal[2]))) return E_FAIL;
      _Record._Normals[vertex] = PackUnitVector(normal[0], normal[1], normal[2]);
    }
    return S_OK;
  }

  // Checks the finished record as a whole: the counts of the connectivity against one another, the
  // loop words against their widths, and then each edge record against the boundary.
  MekStatus Validate() {
    MekRIXUVEdgeBreakerData block(_Record._EdgeBreaker);
    if (!block.IsConsistent() || _Record._Records.IsEmpty()) return E_FAIL;
    const std::uint64_t v = block.GetNbVertices(), n = block.GetNbOps(), e = block.GetNbEdges();
    // The test n < 1 stands before the read of the last op, which would otherwise index below
    // zero. The last op must be E, since it is the op that closes a part of the walk.
    if (v < 3 || v >= 0x80000000u || n < 1 || n >= 0x80000000u || block.GetOp(n - 1) != kEdgeBreakerE) return E_FAIL;
    if (block.GetNbSplits() >= n || e < 2 || v - block.GetNbInnerVertices() < 3) return E_FAIL;
    std::uint64_t nbC = 0, nbS = 0;
    std::uint32_t largest = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
      nbC += block.GetOp(k) == kEdgeBreakerC;
      nbS += block.GetOp(k) == kEdgeBreakerS;
    }
    for (std::uint32_t k = 0; k < block.GetNbSplits(); ++k) largest = std::max(largest, block.GetSplitNode(k));
    // Each C op brings one inner vertex and each S op one split node, so the op counts must equal
    // the sizes stored beside them.
    if (nbC != block.GetNbInnerVertices() || nbS != block.GetNbSplits() || largest >= 0x80000000u) return E_FAIL;
    const bool withLoops = block.GetNbLoopWords() > 0;
    if ((block.GetW0() || block.GetW1()) && !withLoops) return E_FAIL;
    if (withLoops && !LoopsFitTheirWidths(block)) return E_FAIL;
    if (!withLoops && !block.GetW0() && !block.GetW1() && e - 2 > v - 2 && e >= 0x80000000u) return E_FAIL;
    // At least 3 after the check above, so nbBoundary - 2 below does not wrap. Likewise a record's
    // point count is tested against 2 before 2 is taken off.
    const std::uint64_t nbBoundary = v - block.GetNbInnerVertices();
    for (std::uint32_t k = 0; k < _Record._Records.GetCount(); ++k) {
      const MekRIXUVFaceEdgeRecord& record = _Record._Records[k];
      if (record._NbPoints < 2 || record._NbPoints - 2 > nbBoundary - 2) return E_FAIL;
      // A delta lies strictly between the end points, so an edge use that has one has at least 3
      // points.
      if (record._NbDeltas > 0 && _Record._F1 && record._NbPoints < 3) return E_FAIL;
      if (!block.GetW1() || !record._Explicit) continue;
      if (record._PointNumbers == kNone || (_Record._F2 && record._PointTangents == kNone)) return E_FAIL;
      for (std::uint32_t j = 0; j < record._NbPoints; ++j)
        if (_Record._ExplicitNumbers[record._PointNumbers + j] >= v) return E_FAIL;
    }
    return S_OK;
  }

  template <class Array>
  static void SizeOrThrow(Array& array, std::uint64_t count) {
    // Raises instead of returning a status, so running out of memory passes through the steps and
    // leaves CompressFace as an exception, while other failures come back as a status.
    if (MekFailed(array.SetCount(count))) MekError::Throw(MekRIXNoMoreMemoryError(count));
  }

  const MekRIXUVFaceMeshRichItf& _Mesh;
  const MekRIXUVEdgeMeshFetcher& _Fetcher;
  const MekRIXUVTessCodeVersion& _Version;
  MekRIXUVCompressedFaceMesh& _Record;
  const MekFace* _Face = nullptr;
  MekListPtrMekCell _Edges;
  MekRawCollint _Layout;
  bool _W0 = false, _W1 = false, _WithLoops = false;
  MekRIXUVEdgeBreakerResult _Result;
  // Inverse maps between vertex numbers and mesh point numbers, both as long as the mesh has
  // points.
  std::vector<std::uint32_t> _VertexToPoint, _PointToVertex;
  // The numbers of boundary and inner vertices; vertex numbers below _B are on the boundary.
  std::uint32_t _B = 0, _I = 0;
  std::set<int> _Registered;
  std::vector<const MekRIXUVEdgeMeshRichItf*> _EdgeMeshes;
  // Coordinates in the order they are stored: inner vertices by number, then the deltas edge by
  // edge.
  std::vector<double> _Points;
  std::vector<std::uint32_t> _DeltaTangents;
};

}  // namespace

MekStatus MekRIXUVFaceMeshCompressor::CompressFace(const MekRIXUVFaceMeshRichItf& mesh,
                                                   const MekRIXUVEdgeMeshFetcher& fetcher,
                                                   const MekRIXUVTessCodeVersion& version,
                                                   MekRIXUVCompressedFaceMesh& record) {
  // A record used before is emptied first, since the steps skip the arrays that the face has no
  // data for and would leave old contents in them.
  record.Reset();
  MekStatus status = E_FAIL;
  try {
    status = FaceCompression(mesh, fetcher, version, record).Run();
  } catch (const MekRIXNoMoreMemoryError&) {
    // The caller gets an empty record even when memory runs out. This handler stands before the
    // general one so that the exception goes on instead of turning into E_FAIL.
    record.Reset();
    throw;
  } catch (const MekError&) {
    status = E_FAIL;
  }
  if (MekFailed(status)) {
    // A step may fail after earlier ones have filled their part, so the record is emptied and the
    // caller does not see half a face.
    record.Reset();
    if (MekDevelopmentStage::IsActive()) {
      const MekFace* face = mesh.GetFace();
      MekRIXOutput::GetOut() << "Warning: Face[" << (face ? face->GetPersistentTag() : 0)
                             << "] Mesh Compression Failed!\n";
    }
  }
  return status;
}
