// A face rebuilt with its delta vertices as flat poly buffers, for the callers that read buffers rather than
// storages.
//
// A face that needs no delta vertex hands out its cached buffers themselves. Any other face is rebuilt into the poly
// storages, its triangles split where the deltas fall and its untouched strips and fans kept whole, and the built mesh
// is written back into new buffers in the cache's own form: indices are vertex × 3, and each use's vertex line sits
// under its edge's tag with the W of its points.
//
// The merge snaps a face's boundary parameters onto its edges' values so that neighbouring faces name their shared
// points alike. The snap lives in the uses, since the cached buffers are what a save of the model streams. So where it
// moved a value of a line that the buffers hold, a face without delta hands out a copy of its cached buffers with the
// snapped line written in, in place of the cached buffers themselves, whose line still holds the value the snap moved.
// A line that the uses read normalised from curve parameters goes out in its writer's form.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekPolyCompactMesh.h"
#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyLayers.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"
#include "tessellation/rebuild/MekRebuildVertexStorages.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTBuffers.h"

namespace {

void WriteRuns(MekMathPolyBuffers& buffers, const MekTessBuilder::RunsOut& runs, int triangles,
               const std::vector<std::array<int, 3>>& corners) {
  buffers.InitializeTriangles(triangles, static_cast<int>(runs._StripCount), static_cast<int>(runs._StripVertexCount),
                              static_cast<int>(runs._FanCount), static_cast<int>(runs._FanVertexCount));
  int* t = buffers.GetIsolatedTriangleBuffer_ForUpdate();
  for (const auto& c : corners)
    for (const int v : c) *t++ = 3 * v;
  // The runs lie at the end of the reader's array, read downwards: each its count, then its vertices.
  std::size_t top = runs._Array ? runs._Capacity : 0;
  int *counts = buffers.GetStripCountsBuffer_ForUpdate(), *indices = buffers.GetStripIndicesBuffer_ForUpdate();
  for (unsigned run = 0; run < runs._StripCount + runs._FanCount; ++run) {
    if (run == runs._StripCount) {
      counts = buffers.GetFanCountsBuffer_ForUpdate();
      indices = buffers.GetFanIndicesBuffer_ForUpdate();
    }
    const unsigned n = runs._Array[--top];
    *counts++ = static_cast<int>(n);
    for (unsigned k = 0; k < n; ++k) *indices++ = 3 * static_cast<int>(runs._Array[--top]);
  }
}

// The cached buffers as the uses read their lines: themselves, or a copy with the lines the merge snapped.
MekRef<const MekMathPolyBuffers> WithSnappedLines(const MekFaceWTData& record,
                                                  MekRef<const MekMathPolyBuffers> cached) {
  MekRef<MekMathPolyBuffers> copy;
  for (unsigned i = 1; i <= record.GetNbCrvs(); ++i) {
    const MekEdgeCurveWTData* use = record.GetCrvWTData(i);
    const MekEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
    int count = 0;
    const double* snapped = edge ? use->GetSnappedParams(count) : nullptr;
    const int tag = edge ? static_cast<int>(edge->GetTag()) : 0;
    int held = 0;
    if (!snapped || !cached->GetEdgeVertexLineParamsBuffer(tag, held) || held != count) continue;
    if (!copy) copy = MekRef<MekMathPolyBuffers>::Adopt(MekWTCopyPolyBuffers(*cached));
    std::copy_n(snapped, count, copy->GetEdgeVertexLineParamsBuffer_ForUpdate(tag));
  }
  return copy ? MekRef<const MekMathPolyBuffers>(copy.Get()) : cached;
}

}  // namespace

MekStatus MekTessBuilder::GetFaceTessellationBuffers(MekFace& face, const MekFaceWTData& record,
                                                     const MekMathPolyBuffers*& out, short& orientation, int noDelta) {
  out = nullptr;
  orientation = face.GetOrientation() == 1 ? 1 : -1;
  const MekMathPolyBuffers* cached = nullptr;
  if (MekFailed(record.GetPolyBuffers(cached)) || !cached) return E_FAIL;
  MekRef<const MekMathPolyBuffers> held = MekRef<const MekMathPolyBuffers>::Adopt(cached);
  orientation = cached->GetOrientation();
  const unsigned splits = record.DeriveNbSplits();
  if (splits == 0 || noDelta == 1) {
    out = WithSnappedLines(record, std::move(held)).Detach();
    return S_OK;
  }

  const bool normals = _Parameters.GenerateVertexNormals() != 0, uvs = _Parameters.GenerateVertexUVs() != 0;
  MekRIXUVTessPolyMeshStorage mesh(&face, record.GetOrientation(), static_cast<int>(record.GetNbVertices() + splits),
                                   static_cast<int>(record.GetNbTriangles() + splits), normals, uvs, false,
                                   _CacheFormat == 1);
  std::vector<std::unique_ptr<MekRIXUVTessPolyCurveStorage>> curves;
  std::vector<MekRIXUVTessCurveStorage*> curveSlots;
  for (unsigned i = 1; i <= record.GetNbCrvs(); ++i) {
    const MekEdgeWTData* edge = record.GetCrvWTData(i) ? record.GetCrvWTData(i)->GetEdgeWTData() : nullptr;
    if (edge && edge->GetEdge())
      curves.push_back(std::make_unique<MekRIXUVTessPolyCurveStorage>(edge->GetEdge(), mesh, edge->GetNbIndices(), true,
                                                                      _Parameters.GenerateVertexTangents() != 0));
    else
      curves.push_back(nullptr);
    curveSlots.push_back(curves.back().get());
  }
  // A storage left without its mesh or line, for want of memory, would drop what the rebuild writes into it.
  if (!mesh.GetPolyMesh()) return E_OUTOFMEMORY;
  for (const auto& curve : curves)
    if (curve && !curve->GetMeshVertexLine()) return E_OUTOFMEMORY;
  MekRebuildVertexStorages vertices(record, mesh);
  RunsOut runs;
  if (const MekStatus status =
          GetFaceTessellationFromBuffers(face, record, mesh, curveSlots.data(), vertices.Slots(), 0, 1, &runs);
      MekFailed(status))
    return status;

  const MekRef<MekPolyCompactMesh> built = mesh.GetPolyMesh();
  if (!built) return E_OUTOFMEMORY;
  const int n = built->GetNbVertices();
  auto* made =
      new MekMathPolyBuffers(n, _CacheFormat == 1 ? 1 : 0, cached->HasSingleVector() ? 0 : 1, nullptr, _MemoryManager);
  MekRef<MekMathPolyBuffers> buffers = MekRef<MekMathPolyBuffers>::Adopt(made);
  buffers->SetOrientation(cached->GetOrientation());
  for (int v = 0; v < n; ++v) {
    MekMathPoint p;
    built->GetVertexPosition(v + 1, p);
    if (_CacheFormat == 1)
      p.GetCoord(buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3 * v);
    else
      p.GetCoord(buffers->GetVertexCoordinatesBuffer_ForUpdate() + 3 * v);
    if (normals && (!cached->HasSingleVector() || v == 0)) {
      MekMathVector normal;
      built->GetVertexNormal(v + 1, normal);
      normal.GetCoord(buffers->GetVertexVectorBuffer_ForUpdate() + 3 * v);
    }
    if (uvs) {
      double u = 0, w = 0;
      built->GetVertexUV(v + 1, u, w);
      if (_CacheFormat == 1) {
        buffers->GetVertexUVBuffer_ForUpdate()[2 * v] = u;
        buffers->GetVertexUVBuffer_ForUpdate()[2 * v + 1] = w;
      } else {
        buffers->GetVertexFloatUVBuffer_ForUpdate()[2 * v] = static_cast<float>(u);
        buffers->GetVertexFloatUVBuffer_ForUpdate()[2 * v + 1] = static_cast<float>(w);
      }
    }
  }
  std::vector<std::array<int, 3>> corners(static_cast<std::size_t>(built->GetNbTriangles()));
  for (int t = 0; t < built->GetNbTriangles(); ++t) {
    std::array<int, 3> c{};
    built->GetTriangle(t + 1, c);
    corners[static_cast<std::size_t>(t)] = {c[0] - 1, c[1] - 1, c[2] - 1};
  }
  WriteRuns(*buffers, runs, built->GetNbTriangles(), corners);
  buffers->InitializeVertexLines(static_cast<int>(cached->GetVertexLineCounts().size()),
                                 static_cast<int>(cached->GetVertexLineIndices().size()));
  std::copy(cached->GetVertexLineCounts().begin(), cached->GetVertexLineCounts().end(),
            buffers->GetVertexLineCountsBuffer_ForUpdate());
  std::copy(cached->GetVertexLineIndices().begin(), cached->GetVertexLineIndices().end(),
            buffers->GetVertexLineIndicesBuffer_ForUpdate());
  for (unsigned i = 1; i <= record.GetNbCrvs(); ++i) {
    const MekRIXUVTessPolyCurveStorage* curve = curves[i - 1].get();
    const MekRef<MekPolyCompactSurfaceVertexLine> line =
        curve ? curve->GetMeshVertexLine() : MekRef<MekPolyCompactSurfaceVertexLine>();
    if (!line) continue;
    MekRef<MekIPolyCurveVertexWConstLayer> ws;
    line->GetVertexWConstLayer(ws);
    const int tag = static_cast<int>(record.GetCrvWTData(i)->GetEdgeWTData()->GetTag());
    MekMathPolyBuffers::EdgeVertexLine& target = buffers->InitializeEdgeVertexLines(tag, line->GetNbVertices());
    for (int k = 1; k <= line->GetNbVertices(); ++k) {
      target._Indices[static_cast<std::size_t>(k - 1)] = (line->GetSurfaceVertex(k) - 1) * 3;
      if (ws) ws->Get(k, target._Params[static_cast<std::size_t>(k - 1)]);
    }
  }
  out = buffers.Detach();
  return S_OK;
}
