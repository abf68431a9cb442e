// A UV mesh becomes a classic data cache by copying what it has, point by point, into the cache's records: an edge
// into its combined buffers, a face into its separate records and one vertex index cache for each of its edges, in
// the order of the face boundary query. Any missing buffer or failing getter drops the whole cache, except for the
// subdivisions of a face's edges, which come last and are kept as far as they could be had.

#include "tessellation/cache/MekTessClassicConversions.h"

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

namespace {

// Three doubles of a getter, narrowed to floats at out.
template <class Getter>
bool Narrow(Getter get, unsigned i, float* out) {
  // The getter writes to locals first, so a point it fails on leaves its three floats at out
  // untouched. Success codes other than S_OK count as failure too.
  double x = 0, y = 0, z = 0;
  if (get(i, x, y, z) != S_OK) return false;
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
  return true;
}

// Fills one record for each attribute the mesh offers and skips those it lacks. It stops with
// false at the first failure and leaves the cache half filled, so the caller has to release the
// cache then.
bool FillEdge(const MekRIXUVEdgeMeshRichItf& mesh, bool withSubdivision, MekTessEdgeDataCache& cache) {
  const unsigned n = mesh.GetNbPoints();
  if (mesh.AreCoordsAvailable()) {
    MekMathPolyBuffers* buffers = cache.NewVertexPositionCache(static_cast<int>(n));
    float* xyz = buffers ? buffers->GetVertexCoordinatesBuffer_ForUpdate() : nullptr;
    // Checked before the loop, so a missing array fails the edge even when the mesh has no points.
    if (!xyz) return false;
    const auto get = [&mesh](unsigned i, double& x, double& y, double& z) { return mesh.GetCoords(i, x, y, z); };
    // Point i takes floats 3i to 3i + 2: point 2 goes to 6, 7 and 8.
    for (unsigned i = 0; i < n; ++i)
      if (!Narrow(get, i, xyz + 3 * i)) return false;
  }
  if (mesh.AreTangentsAvailable()) {
    MekMathPolyBuffers* buffers = cache.NewVertexTangentCache(static_cast<int>(n));
    float* tangents = buffers ? buffers->GetVertexVectorBuffer_ForUpdate() : nullptr;
    if (!tangents) return false;
    const auto get = [&mesh](unsigned i, double& x, double& y, double& z) { return mesh.GetTangent(i, x, y, z); };
    for (unsigned i = 0; i < n; ++i)
      if (!Narrow(get, i, tangents + 3 * i)) return false;
  }
  // Parameters stay doubles, one for each point, so the getter writes straight into the record
  // without narrowing.
  if (mesh.AreParamsAvailable()) {
    MekMathPolyBuffers* buffers = cache.NewVertexWParamCache(static_cast<int>(n));
    double* ws = buffers ? buffers->GetVertexWBuffer_ForUpdate() : nullptr;
    if (!ws) return false;
    for (unsigned i = 0; i < n; ++i)
      if (mesh.GetNormalizedParam(i, ws[i]) != S_OK) return false;
  }
  if (withSubdivision && mesh.IsParamSubdivisionAvailable()) {
    MekRIXUVParamSubdivision1D subdivision;
    if (MekFailed(mesh.GetParamSubdivision(subdivision))) return false;
    unsigned char* bytes = cache.NewVertexSubdivisionCache(static_cast<int>(subdivision.GetBufferSize()));
    // A null array is accepted only for an empty subdivision, where the copy below moves no bytes.
    if (!bytes && subdivision.GetBufferSize() > 0) return false;
    std::copy_n(subdivision.GetBuffer(), subdivision.GetBufferSize(), bytes);
  }
  return true;
}

// Copies points, normals, surface parameters, triangles and then one line of point indices for
// each edge. As with an edge, false leaves a partly filled cache for the caller to release.
bool FillFace(const MekRIXUVFaceMeshRichItf& mesh, bool asFace, const MekListPtrMekCell& edges,
              MekTessFaceDataCache& cache) {
  const unsigned n = mesh.GetNbPoints();
  if (mesh.AreCoordsAvailable()) {
    float* xyz = cache.NewVertexPositionCache(static_cast<int>(n));
    const auto get = [&mesh](unsigned i, double& x, double& y, double& z) { return mesh.GetCoords(i, x, y, z); };
    // The array is tested inside the loop, so a mesh without points passes even if no array was
    // given.
    for (unsigned i = 0; i < n; ++i)
      if (!xyz || !Narrow(get, i, xyz + 3 * i)) return false;
  }
  if (mesh.AreNormalsAvailable()) {
    float* normals = cache.NewVertexNormalCache(static_cast<int>(n));
    const auto get = [&mesh](unsigned i, double& x, double& y, double& z) { return mesh.GetNormal(i, x, y, z); };
    for (unsigned i = 0; i < n; ++i)
      if (!normals || !Narrow(get, i, normals + 3 * i)) return false;
  }
  if (mesh.AreUVsAvailable()) {
    double* uvs = cache.NewVertexUVParamCache(static_cast<int>(n));
    for (unsigned i = 0; i < n; ++i)
      if (!uvs || mesh.GetUV(i, uvs[2 * i], uvs[2 * i + 1]) != S_OK) return false;
  }
  const unsigned t = mesh.GetNbTriangles();
  // Triangles are stored singly, with the other counts at 0. Triangle k takes entries 3k to 3k +
  // 2, so triangle 2 fills 6, 7 and 8.
  int* triangles = cache.NewTriangleStripFanCache(static_cast<int>(t), 0, 0, 0, 0);
  if (!triangles && t > 0) return false;
  for (unsigned k = 0; k < t; ++k) {
    unsigned a = 0, b = 0, c = 0;
    // The flag selects the corner order: 1 for the face's orientation, 0 for that of the surface.
    if (mesh.GetOrientedTriangleCorners(asFace ? 1 : 0, k, a, b, c) != S_OK) return false;
    triangles[3 * k] = static_cast<int>(a);
    triangles[3 * k + 1] = static_cast<int>(b);
    triangles[3 * k + 2] = static_cast<int>(c);
  }
  // Asked once for the whole mesh, so the lines of all edges are made alike, with or without
  // parameters.
  const bool withParams = mesh.AreEdgeParamsAvailable();
  for (MekCell* cell : edges) {
    auto* edge = MekCast<MekEdge>(cell);
    if (!edge) return false;
    const unsigned k = mesh.GetNbPointsOnEdge(edge);
    MekTessVertexIndexCache* line =
        MekTessFaceDataCache::NewVertexIndexCache(cache, edge, static_cast<int>(k), withParams);
    // The line is required even for an edge with no points on it.
    if (!line) return false;
    for (unsigned j = 0; j < k; ++j) {
      unsigned index = 0;
      if (mesh.GetPointOnEdge(edge, j, index) != S_OK) return false;
      line->_Points[j]._Index = static_cast<int>(index);
      if (withParams && mesh.GetParamOnEdge(edge, j, line->_Points[j]._W) != S_OK) return false;
    }
  }
  return true;
}

// Needs the lines made by FillFace, since it looks each one up by its edge. Edges without a
// subdivision are skipped, while a failure ends the walk and keeps what earlier edges received.
// Nothing is returned, so the caller can't mistake a missing subdivision for a failed cache.
void AddSubdivisions(const MekRIXUVFaceMeshRichItf& mesh, const MekListPtrMekCell& edges, MekTessFaceDataCache& cache) {
  for (MekCell* cell : edges) {
    auto* edge = MekCast<MekEdge>(cell);
    if (!edge || !mesh.IsCrvParamSubdivisionAvailableForEdge(*edge)) continue;
    MekRIXUVParamSubdivision1D subdivision;
    MekTessVertexIndexCache* line = cache.GetVertexIndexCache(edge);
    if (MekFailed(mesh.GetCrvParamSubdivision(edge, subdivision)) || !line) return;
    unsigned char* bytes = line->NewVertexSubdivisionCache(static_cast<int>(subdivision.GetBufferSize()));
    if (!bytes) return;
    std::copy_n(subdivision.GetBuffer(), subdivision.GetBufferSize(), bytes);
  }
}

}  // namespace

// The caller receives a reference it must release, or null when the cache could not be made or
// filled.
MekTessEdgeDataCache* MakeClassicEdgeCache(const MekRIXUVEdgeMeshRichItf& mesh, bool withSubdivision) {
  MekTessEdgeDataCache* cache = MekTessEdgeDataCache::New();
  if (!cache) return nullptr;
  if (FillEdge(mesh, withSubdivision, *cache)) return cache;
  cache->Release();
  return nullptr;
}

// Null when the mesh has no face, the boundary query fails, or the cache cannot be made or filled;
// otherwise the caller must release the result. The edges are collected first because their number
// is needed to create the cache, and the same list then drives both the lines and their
// subdivisions.
MekTessFaceDataCache* MakeClassicFaceCache(const MekRIXUVFaceMeshRichItf& mesh, bool asFace) {
  const MekFace* face = mesh.GetFace();
  MekListPtrMekCell edges;
  if (!face || MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(*face, edges))) return nullptr;
  MekTessFaceDataCache* cache = MekTessFaceDataCache::New(edges.Size());
  if (!cache) {
    MekRIXnull();
    return nullptr;
  }
  if (!FillFace(mesh, asFace, edges, *cache)) {
    cache->Release();
    return nullptr;
  }
  // Runs only once the mandatory records are complete, and its outcome does not affect the result.
  AddSubdivisions(mesh, edges, *cache);
  return cache;
}
