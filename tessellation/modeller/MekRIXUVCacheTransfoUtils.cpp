// The move of a reference's cached meshes onto a pattern copy.

#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/attribute/MekRIXAttrInstance.h"
#include "platform/math/MekMathTransformation.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/modeller/MekRIXUVCacheTransfoUtils.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersAdapter.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersItf.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"

namespace {

constexpr std::string_view kBoundaryNotHandled =
    "error : non handled in MekRIXUVCacheTransfoUtils::TransformFaceCache, to be implemented";
constexpr std::string_view kCountsNotHandled = "error : non handled in MekRIXUVCacheTransfoUtils::TransformFaceCache";

// The arrays that a view hands over to its caller, freed when the reading ends.
class OwnedArrays {
 public:
  OwnedArrays() = default;
  OwnedArrays(const OwnedArrays&) = delete;
  OwnedArrays& operator=(const OwnedArrays&) = delete;
  ~OwnedArrays() {
    if (!_Owned) return;
    for (const void* array : _Arrays) MekRIXUVFree(const_cast<void*>(array));
  }
  void Take(bool owned, std::initializer_list<const void*> arrays) {
    _Owned = owned;
    int slot = 0;
    for (const void* array : arrays) _Arrays[slot++] = array;
  }

 private:
  bool _Owned = false;
  const void* _Arrays[3] = {nullptr, nullptr, nullptr};
};

// The three arrays that an edge view, or the curve buffers of a face view, hand out in one read: point numbers or
// coordinates first, then coordinates or tangents, then parameters; freed with the read when handed over.
template <class First>
struct ThreeArrays {
  unsigned _FirstCount = 0, _SecondCount = 0, _ParamCount = 0;
  const First* _First = nullptr;
  const double* _Second = nullptr;
  const double* _Params = nullptr;
  bool _Owned = false;

  ThreeArrays() = default;
  ThreeArrays(const ThreeArrays&) = delete;
  ThreeArrays& operator=(const ThreeArrays&) = delete;
  ~ThreeArrays() {
    if (!_Owned) return;
    for (const void* array :
         {static_cast<const void*>(_First), static_cast<const void*>(_Second), static_cast<const void*>(_Params)})
      MekRIXUVFree(const_cast<void*>(array));
  }
  // The view's read, the second array not wanted.
  template <class View>
  MekStatus ReadFrom(const View& view) {
    return view.GetBuffers(true, _FirstCount, _First, false, _SecondCount, _Second, true, _ParamCount, _Params, _Owned);
  }
};

void Store(const MekMathPoint& point, float* out) {
  for (int axis = 0; axis < 3; ++axis) out[axis] = static_cast<float>(point[axis]);
}
void Store(const MekMathPoint& point, double* out) {
  for (int axis = 0; axis < 3; ++axis) out[axis] = point[axis];
}
void Store(const MekMathVector& vector, float* out) {
  for (int axis = 0; axis < 3; ++axis) out[axis] = static_cast<float>(vector[axis]);
}

// The classic cache under a view of the classic form, or null for a decoded view.
const MekTessFaceDataCache* ClassicCacheOf(const MekRIXUVFaceMeshBuffersItf& view) {
  const auto* adapter = dynamic_cast<const MekRIXUVFaceMeshBuffersAdapter*>(&view);
  const auto* classic = adapter ? dynamic_cast<const MekTessFaceCacheBuffersView*>(adapter->GetBuffers2()) : nullptr;
  return classic ? classic->GetCache() : nullptr;
}

// Whether the reference edge's cache under a view of the classic form holds its points in double precision.
bool HoldsDoublePoints(const MekRIXUVEdgeMeshBuffersItf& view) {
  const auto* adapter = dynamic_cast<const MekRIXUVEdgeMeshBuffersAdapter*>(&view);
  const auto* classic = adapter ? dynamic_cast<const MekTessEdgeCacheBuffersView*>(adapter->GetBuffers2()) : nullptr;
  const MekTessEdgeDataCache* cache = classic ? classic->GetCache() : nullptr;
  if (!cache) return false;
  if (cache->_PolyBuffers) return cache->_PolyBuffers->IsDoublePrecision();
  return cache->_Positions.empty() && !cache->_DoublePositions.empty();
}

// The same for a reference face: its own buffers, else its separate records.
bool HoldsDoublePoints(const MekRIXUVFaceMeshBuffersItf& view) {
  const MekTessFaceDataCache* cache = ClassicCacheOf(view);
  if (!cache) return false;
  if (cache->HoldsCombinedBuffers()) return cache->_PolyBuffers->IsDoublePrecision();
  return cache->GetNbDoublePoints() > 0;
}

// The reference's line along one of its edges, filed under the copy's edge. False when the line names a point
// beyond the mesh. A view that gives no curve buffers for the edge, or none of their arrays, makes no line, and so
// does one whose point and parameter counts differ.
bool CopyLine(MekRIXUVFaceMeshBuffersItf& faceMesh, const MekEdge* instanceEdge, const MekEdge* referenceEdge,
              unsigned pointCount, MekTessFaceDataCache& cache) {
  MekRIXUVFaceMeshCurveBuffersItf* curve = nullptr;
  if (faceMesh.GetCurveBuffers(const_cast<MekEdge*>(referenceEdge), curve) < 0 || !curve) return true;
  const std::unique_ptr<MekRIXUVFaceMeshCurveBuffersItf> curveHeld(curve);

  ThreeArrays<unsigned> read;
  if (read.ReadFrom(*curve) < 0 || read._FirstCount != read._ParamCount) return true;
  const unsigned indexCount = read._FirstCount;
  const unsigned* indices = read._First;
  const double* params = read._Params;
  if (indexCount != 0 && (!indices || !params)) return true;
  for (unsigned i = 0; i < indexCount; ++i)
    if (indices[i] >= pointCount) return false;

  MekTessVertexIndexCache* line =
      MekTessFaceDataCache::NewVertexIndexCache(cache, instanceEdge, static_cast<int>(indexCount), true);
  if (!line) return false;
  for (unsigned i = 0; i < indexCount; ++i) {
    line->_Points[i]._Index = static_cast<int>(indices[i]);
    line->_Points[i]._W = params[i];
  }
  return true;
}

}  // namespace

MekStatus MekRIXUVCacheTransfoUtils::TransformEdgeCache(const MekRIXUVEdgeMeshBuffersItf& edgeMesh,
                                                        const MekMathTransformation& transformation,
                                                        const MekEdge* /*referenceEdge*/,
                                                        const MekEdge* /*instanceEdge*/, MekTessEdgeDataCache*& out) {
  out = nullptr;
  MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::NewCounted());
  if (!cache) return E_FAIL;

  ThreeArrays<double> read;
  if (read.ReadFrom(edgeMesh) < 0 || read._FirstCount != read._ParamCount || !read._First || !read._Params)
    return E_FAIL;
  const double* coords = read._First;
  const double* params = read._Params;

  const int n = static_cast<int>(read._FirstCount);
  // Points are kept in single precision, unless the reference kept them in double: rounding those would set the
  // copy's corners apart from its neighbours' and crack the body there.
  const bool doublePoints = HoldsDoublePoints(edgeMesh);
  if (doublePoints && !cache->ReserveGeometryBuffers(n, true)) return E_FAIL;
  MekMathPolyBuffers* ws = cache->NewVertexWParamCache(n);
  double* w = ws ? ws->GetVertexWBuffer_ForUpdate() : nullptr;
  MekMathPolyBuffers* positions = cache->NewVertexPositionCache(n);
  float* xyz = positions && !doublePoints ? positions->GetVertexCoordinatesBuffer_ForUpdate() : nullptr;
  double* exact = positions && doublePoints ? positions->GetVertexDoubleCoordinatesBuffer_ForUpdate() : nullptr;
  if (!w || (!xyz && !exact)) return E_FAIL;
  for (int i = 0; i < n; ++i) {
    w[i] = params[i];
    const double* point = coords + 3 * i;
    const MekMathPoint moved = transformation * MekMathPoint{point[0], point[1], point[2]};
    if (exact)
      Store(moved, exact + 3 * i);
    else
      Store(moved, xyz + 3 * i);
  }
  out = cache.Detach();
  return S_OK;
}

MekStatus MekRIXUVCacheTransfoUtils::TransformFaceCache(MekRIXUVFaceMeshBuffersItf& faceMesh,
                                                        const MekMathTransformation& transformation,
                                                        const MekMapOfPtrToPtr& edgeMap, MekTessFaceDataCache*& out) {
  out = nullptr;
  MekRef<MekTessFaceDataCache> cache =
      MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(edgeMap.Size(), false));
  if (!cache) return E_FAIL;

  unsigned triangleCount = 0, boundaryCount = 0, innerCount = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = true, cornersOwned = false;
  OwnedArrays cornerArray;
  const MekStatus triangleStatus =
      faceMesh.GetTriangles(triangleCount, boundaryCount, innerCount, true, corners, inMeshOrder, cornersOwned);
  cornerArray.Take(cornersOwned, {corners});
  if (triangleStatus < 0) return E_FAIL;
  // Only views that number every point as an inner point can be moved; a classic cache's view always does.
  if (boundaryCount != 0) {
    MekRIXOutput::GetOut() << kBoundaryNotHandled << '\n';
    return E_FAIL;
  }

  unsigned unused = 0, coordCount = 0, normalCount = 0;
  const double* none = nullptr;
  const double* coords = nullptr;
  const double* normals = nullptr;
  bool owned = false;
  OwnedArrays buffers;
  const MekStatus bufferStatus =
      faceMesh.GetBuffers(false, false, unused, none, false, unused, none, false, unused, none, true, coordCount,
                          coords, true, normalCount, normals, false, unused, none, owned);
  buffers.Take(owned, {coords, normals});
  if (bufferStatus < 0) return E_FAIL;
  if (coordCount != innerCount || (normalCount != innerCount && normalCount != 1)) {
    MekRIXOutput::GetOut() << kCountsNotHandled << '\n';
    return E_FAIL;
  }

  float* xyz = cache->NewVertexPositionCache(static_cast<int>(innerCount));
  float* turned = cache->NewVertexNormalCache(static_cast<int>(normalCount));
  int* triangles = cache->NewTriangleStripFanCache(static_cast<int>(triangleCount), 0, 0, 0, 0);
  if (!xyz || !turned || !triangles || !coords || !normals || innerCount == 0 || triangleCount == 0 || !corners)
    return E_FAIL;
  cache->_Planar = 0;
  for (unsigned i = 0; i < 3 * triangleCount; ++i) {
    if (corners[i] >= innerCount) return E_FAIL;
    triangles[i] = static_cast<int>(corners[i]);
  }
  // A reference kept in double precision keeps the moved points in double as well, beside the single ones, so that
  // the copy's border meets its neighbours' points exactly.
  double* exact =
      HoldsDoublePoints(faceMesh) ? cache->NewVertexDoublePositionCache(static_cast<int>(innerCount)) : nullptr;
  for (unsigned i = 0; i < innerCount; ++i) {
    const double* point = coords + 3 * i;
    const MekMathPoint moved = transformation * MekMathPoint{point[0], point[1], point[2]};
    Store(moved, xyz + 3 * i);
    if (exact) Store(moved, exact + 3 * i);
  }
  for (unsigned i = 0; i < normalCount; ++i) {
    const double* normal = normals + 3 * i;
    Store(transformation * MekMathVector{normal[0], normal[1], normal[2]}, turned + 3 * i);
  }

  for (int entry = 0; entry < edgeMap.Size(); ++entry) {
    const auto* instanceEdge = static_cast<const MekEdge*>(edgeMap.GetKeyAt(entry));
    const auto* referenceEdge = static_cast<const MekEdge*>(edgeMap.GetValueAt(entry));
    if (!instanceEdge || !referenceEdge) continue;
    if (!CopyLine(faceMesh, instanceEdge, referenceEdge, innerCount, *cache)) return E_FAIL;
  }

  // The way the reference's triangles were turned, and the layout it was stored in, hold for the copy. A combined
  // cache records the turn with its buffers.
  const MekTessFaceDataCache* reference = ClassicCacheOf(faceMesh);
  if (const MekMathPolyBuffers* poly = nullptr; faceMesh.GetPolyBuffers(poly) >= 0 && poly) {
    cache->_Orientation = poly->GetOrientation();
    poly->Release();
  } else if (reference) {
    cache->_Orientation = reference->_Orientation;
  }
  if (reference) cache->SetLayoutMark(reference->GetLayoutMark());
  out = cache.Detach();
  return S_OK;
}

MekStatus MekRIXUVCacheTransfoUtils::TransferInstanceFace(MekFace& face, const MekRIXInstanceLink& link,
                                                          const MekTessellateParamCache& key,
                                                          const MekSoftwareConfiguration* configuration,
                                                          std::span<MekCell* const> faceEdges,
                                                          MekTessEdgeCacheAccess& edges, MekTessFaceCacheAccess& faces,
                                                          const std::function<void(MekFace&)>& meshReference) {
  auto* reference = MekCast<MekFace>(link._Reference);
  if (!link._Instance || !reference) return E_FAIL;
  MekMathTransformation motion;
  if (link._Instance->GetTransformation(motion) < 0) return E_FAIL;

  faces.SetCell(*reference);
  if (!faces.IsCacheAvailable(key, configuration) && meshReference) meshReference(*reference);

  // Every edge of the face moves by the face's motion.
  MekMapOfPtrToPtr edgeMap;
  for (MekCell* cell : faceEdges) {
    auto* edge = MekCast<MekEdge>(cell);
    const MekRIXInstanceLink* edgeLink = edge ? MekRIXAttrInstance::GetInstanceLink(*edge) : nullptr;
    auto* referenceEdge = edgeLink ? MekCast<MekEdge>(edgeLink->_Reference) : nullptr;
    if (!edgeLink || !edgeLink->_Instance || !referenceEdge) continue;
    edgeMap.Put(edge, referenceEdge);
    edges.SetCell(*edge);
    if (edges.IsCacheAvailable(key, configuration)) continue;
    edges.SetCell(*referenceEdge);
    if (!edges.IsCacheAvailable(key, configuration)) continue;
    MekRIXUVEdgeMeshBuffersItf* read = nullptr;
    if (edges.GetBuffersFromCache(key, configuration, read) < 0 || !read) continue;
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf> view(read);
    MekTessEdgeDataCache* moved = nullptr;
    if (TransformEdgeCache(*view, motion, referenceEdge, edge, moved) != S_OK) continue;
    edges.SetCell(*edge);
    edges.AddToCache(key, configuration, *moved);
    moved->Release();
  }

  faces.SetCell(*reference);
  MekRIXUVFaceMeshBuffersItf* read = nullptr;
  if (faces.GetBuffersFromCache(key, configuration, read) < 0 || !read) return S_FALSE;
  const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> view(read);
  MekTessFaceDataCache* moved = nullptr;
  if (TransformFaceCache(*view, motion, edgeMap, moved) != S_OK) return S_FALSE;
  faces.SetCell(face);
  const MekStatus filed = faces.AddToCache(key, configuration, *moved);
  moved->Release();
  return filed < 0 ? S_FALSE : S_OK;
}
