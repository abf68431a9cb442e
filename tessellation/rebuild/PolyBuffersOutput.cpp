// A face as flat poly buffers, for callers that read buffers rather than storages.
//
// A face that needs no change hands out its stored buffers themselves: when the caller asks for them as they are,
// or when no merge gave it a delta vertex and its inside-delta cache is empty. Any other face is rebuilt from its
// stored arrays into the poly storages, and the mesh they built is written back into new buffers through the
// polyhedral serializers: positions, normals and UVs in the mesh's vertex order, triangles as coordinate offsets
// (vertex × 3), the stored iso lines unchanged (stored vertices keep their numbers in a rebuild), and one edge vertex
// line for each edge use, under the edge's tag, with the W of each of its points.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekPolyCompactMesh.h"
#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyLayerSerializers.h"
#include "platform/polyhedral/MekPolyLayers.h"
#include "platform/polyhedral/MekPolyMeshTriangleSetSerializer.h"
#include "platform/polyhedral/MekPolySurfaceCompactVertexIndexMapper.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRebuildVertexStorages.h"

namespace {

constexpr int kStoredAsTheyAre = 1;
constexpr int kWithDeltas = 0;

// Whether the face must be rebuilt: not when asked for its stored buffers, else when a merge gave it delta vertices
// or its inside-delta cache holds any.
bool NeedsRebuild(const MekRIXUVFaceWTData& data, int mode) {
  if (mode == kStoredAsTheyAre) return false;
  const MekTessFaceInsideDeltaCache* deltas = data.GetDeltaCache();
  return data.GetNbSplits() != 0 || (deltas && !deltas->IsEmpty());
}

// Keeps the last failure of the calls it is given, else S_OK.
struct LastStatus {
  void Take(MekStatus status) {
    if (MekFailed(status)) _Status = status;
  }
  MekStatus _Status = S_OK;
};

// Writes the mesh that the storages built into new buffers shaped like the stored ones.
class BuffersWriter {
 public:
  BuffersWriter(const MekPolyCompactMesh& mesh, const MekMathPolyBuffers& stored, bool doublePrecision)
      : _Mesh(mesh), _Stored(stored), _DoublePrecision(doublePrecision) {}

  MekRef<MekMathPolyBuffers> Write(bool normals, bool uvs) {
    const int n = _Mesh.GetNbVertices();
    _Single = _Stored.HasSingleVector() || n == 1;
    auto* made = new (std::nothrow) MekMathPolyBuffers(n, _DoublePrecision ? 1 : 0, _Single ? 0 : 1, nullptr, nullptr);
    auto buffers = MekRef<MekMathPolyBuffers>::Adopt(made);
    if (!buffers) {
      _Result.Take(E_OUTOFMEMORY);
      return buffers;
    }
    buffers->SetOrientation(_Stored.GetOrientation());
    buffers->InitializeTriangles(_Mesh.GetNbTriangles(), 0, 0, 0, 0);
    buffers->InitializeVertexLines(static_cast<int>(_Stored.GetVertexLineCounts().size()),
                                   static_cast<int>(_Stored.GetVertexLineIndices().size()));
    _Result.Take(_Mesh.GetVertexIterator(_Vertices));
    if (!_Vertices) return buffers;
    WritePositions(*buffers);
    if (normals) WriteNormals(*buffers);
    if (uvs) WriteUVs(*buffers);
    WriteTriangles(*buffers);
    std::copy(_Stored.GetVertexLineCounts().begin(), _Stored.GetVertexLineCounts().end(),
              buffers->GetVertexLineCountsBuffer_ForUpdate());
    std::copy(_Stored.GetVertexLineIndices().begin(), _Stored.GetVertexLineIndices().end(),
              buffers->GetVertexLineIndicesBuffer_ForUpdate());
    return buffers;
  }

  // The use's line under the edge's tag: each point as the offset of its mesh vertex, with its W.
  static void WriteEdgeLine(MekMathPolyBuffers& buffers, int tag, const MekPolyCompactSurfaceVertexLine& line) {
    MekRef<MekIPolyCurveVertexWConstLayer> ws;
    line.GetVertexWConstLayer(ws);
    MekMathPolyBuffers::EdgeVertexLine& target = buffers.InitializeEdgeVertexLines(tag, line.GetNbVertices());
    for (int k = 1; k <= line.GetNbVertices(); ++k) {
      const auto at = static_cast<std::size_t>(k - 1);
      target._Indices[at] = (line.GetSurfaceVertex(k) - 1) * 3;
      if (ws) ws->Get(k, target._Params[at]);
    }
  }

  MekStatus GetResult() const { return _Result._Status; }

 private:
  void WritePositions(MekMathPolyBuffers& buffers) {
    MekRef<MekIPolySurfaceVertexPositionConstLayer> layer;
    _Result.Take(_Mesh.GetVertexPositionConstLayer(layer));
    if (!layer) return;
    if (float* floats = buffers.GetVertexCoordinatesBuffer_ForUpdate())
      _Result.Take(MekPolySurfaceVertexPositionLayerSerializer::Serialize(*layer, *_Vertices, floats));
    else if (double* doubles = buffers.GetVertexDoubleCoordinatesBuffer_ForUpdate())
      _Result.Take(MekPolySurfaceVertexPositionLayerSerializer::Serialize(*layer, *_Vertices, doubles));
  }

  void WriteNormals(MekMathPolyBuffers& buffers) {
    MekRef<MekIPolySurfaceVertexNormalConstLayer> layer;
    _Result.Take(_Mesh.GetVertexNormalConstLayer(layer));
    if (!layer) return;
    float* vectors = buffers.GetVertexVectorBuffer_ForUpdate();
    if (!_Single) {
      _Result.Take(MekPolySurfaceVertexNormalLayerSerializer::Serialize(*layer, *_Vertices, vectors));
      return;
    }
    // One normal for all: the first vertex's.
    _Vertices->Begin();
    if (_Vertices->End()) return;
    std::array<double, 3> xyz{};
    _Result.Take(layer->GetCoordinates(_Vertices->GetVertex(), xyz));
    for (int c = 0; c < 3; ++c) vectors[c] = static_cast<float>(xyz[static_cast<std::size_t>(c)]);
  }

  void WriteUVs(MekMathPolyBuffers& buffers) {
    MekRef<MekIPolySurfaceVertexUVLayer> layer;
    _Result.Take(_Mesh.GetVertexUVConstLayer(layer));
    if (!layer) return;
    if (_DoublePrecision)
      _Result.Take(
          MekPolySurfaceVertexUVLayerSerializer::Serialize(*layer, *_Vertices, buffers.GetVertexUVBuffer_ForUpdate()));
    else
      _Result.Take(MekPolySurfaceVertexUVLayerSerializer::Serialize(*layer, *_Vertices,
                                                                    buffers.GetVertexFloatUVBuffer_ForUpdate()));
  }

  void WriteTriangles(MekMathPolyBuffers& buffers) {
    if (_Mesh.GetNbTriangles() == 0) return;
    const MekPolySurfaceCompactVertexIndexMapper mapper(_Mesh, *_Vertices);
    int* triangles = buffers.GetIsolatedTriangleBuffer_ForUpdate();
    _Result.Take(MekPolyMeshTriangleSetSerializer::Serialize(_Mesh, mapper, triangles,
                                                             MekPolyMeshTriangleSetSerializer::Identity, 0));
    for (int i = 0; i < 3 * _Mesh.GetNbTriangles(); ++i) triangles[i] *= 3;
  }

  const MekPolyCompactMesh& _Mesh;
  const MekMathPolyBuffers& _Stored;
  bool _DoublePrecision;
  bool _Single = false;
  MekRef<MekIPolySurfaceVertexIterator> _Vertices;
  LastStatus _Result;
};

}  // namespace

MekStatus MekRIXTessBuilder::GetFaceTessellationBuffers(MekFace& face, const MekRIXUVFaceWTData& data,
                                                        const MekMathPolyBuffers*& out, short& orientation,
                                                        int mode) const {
  out = nullptr;
  short o = 2;
  face.GetSurfaceWithOrientation(&o);
  orientation = o == 1 ? 1 : -1;
  const MekMathPolyBuffers* found = nullptr;
  const MekStatus fetched = data.GetPolyBuffers(found);
  const auto stored = MekRef<const MekMathPolyBuffers>::Adopt(found);
  if (MekFailed(fetched) || !stored) return E_FAIL;
  if (!NeedsRebuild(data, mode)) {
    out = MekRef<const MekMathPolyBuffers>(stored).Detach();
    return fetched;
  }

  const unsigned splits = data.GetNbSplits();
  const bool normals = _Parameter.GenerateVertexNormals() != 0, uvs = _Parameter.GenerateVertexUVs() != 0;
  MekRIXUVTessPolyMeshStorage mesh(&face, data.GetOrientation(), static_cast<int>(data.GetNbVertices() + splits),
                                   static_cast<int>(data.GetNbTriangles() + splits), normals, uvs, false,
                                   _CacheFormat == 1);
  std::vector<std::unique_ptr<MekRIXUVTessPolyCurveStorage>> curves;
  std::vector<MekRIXUVTessCurveStorage*> curveSlots;
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
    const MekRIXUVEdgeCurveWTData* use = data.GetCrvWTData(k);
    const MekRIXUVEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
    curves.push_back(nullptr);
    if (edge && edge->GetEdge()) {
      const unsigned count = mode != kWithDeltas ? use->GetNbParams() : edge->GetNbIndices();
      curves.back() = std::make_unique<MekRIXUVTessPolyCurveStorage>(edge->GetEdge(), mesh, static_cast<int>(count),
                                                                     true, _Parameter.GenerateVertexTangents() != 0);
    }
    curveSlots.push_back(curves.back().get());
  }
  // A storage left without its mesh or line, for want of memory, would drop what the rebuild writes into it.
  if (!mesh.GetPolyMesh()) return E_OUTOFMEMORY;
  for (const auto& curve : curves)
    if (curve && !curve->GetMeshVertexLine()) return E_OUTOFMEMORY;
  MekRebuildVertexStorages vertices(data, mesh);
  LastStatus result;
  result.Take(GetFaceTessellationFromBuffers(face, data, mesh, curveSlots.data(), vertices.Slots(), mode));
  if (MekFailed(result._Status)) return result._Status;
  const MekRef<MekPolyCompactMesh> built = mesh.GetPolyMesh();
  if (!built) return E_OUTOFMEMORY;

  BuffersWriter writer(*built, *stored, _CacheFormat == 1);
  MekRef<MekMathPolyBuffers> made = writer.Write(normals, uvs);
  result.Take(writer.GetResult());
  if (!made) return result._Status;
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
    const MekRef<MekPolyCompactSurfaceVertexLine> line =
        curves[k - 1] ? curves[k - 1]->GetMeshVertexLine() : MekRef<MekPolyCompactSurfaceVertexLine>();
    if (line)
      BuffersWriter::WriteEdgeLine(*made, static_cast<int>(data.GetCrvWTData(k)->GetEdgeWTData()->GetTag()), *line);
  }
  out = made.Detach();
  return result._Status;
}
