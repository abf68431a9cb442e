// The abstract topology over working data. Nothing is computed: each answer is a field that the builder's
// pre-processing set, or a query of the real cell's UV cache through the static cell queries of the cache access.

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXUVCacheAccess.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVLoopWTData.h"
#include "tessellation/rebuild/MekRIXUVWTDataTopo.h"

namespace {

// Read once when the program's statics are initialised; a later change of the environment has no
// effect on IsEnabled or MakeForFace.
const bool kCheckNewCacheInterfaces = MekTessSwitches::ReadEnvironmentFlag("CheckNewCacheInterfaces");

// Handles carry no type that could be checked. A handle must be the working data of the matching
// kind, as handed out by this topology, or the cast yields a pointer to something else.
const MekRIXUVFaceWTData* FaceOf(MekUVFaceHandle face) { return static_cast<const MekRIXUVFaceWTData*>(face); }
const MekRIXUVLoopWTData* LoopOf(MekUVLoopHandle loop) { return static_cast<const MekRIXUVLoopWTData*>(loop); }
const MekRIXUVEdgeWTData* EdgeOf(MekUVEdgeHandle edge) { return static_cast<const MekRIXUVEdgeWTData*>(edge); }

// Called before any test in the buffer queries, so that each early return leaves a count of 0 and
// a null pointer instead of the caller's old values.
void Clear(unsigned& byteCount, const unsigned char*& bytes) {
  byteCount = 0;
  bytes = nullptr;
}

// A classic cache of the cell filed under the UV key, with one reference for the caller.
template <class Cache>
MekStatus ClassicCacheOf(const MekCell* cell, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                         double resolution, Cache*& cache) {
  cache = nullptr;
  if (!cell) return E_FAIL;
  const MekTessDataCache* found = nullptr;
  const MekStatus status = MekRIXUVCacheAccess::GetClassicCacheOfCell(cell, key, configuration, resolution, found);
  // The lookup returns the base type; a cache of another kind becomes null here.
  cache = dynamic_cast<Cache*>(const_cast<MekTessDataCache*>(found));
  // The caller sees only a null cache in this case and could not give the reference back, so it is
  // released here.
  if (!cache && found) found->Release();
  // A failed lookup, a miss and a cache of the wrong kind all come out as S_FALSE; E_FAIL is kept
  // for a null cell.
  return status == S_OK && cache ? S_OK : S_FALSE;
}

}  // namespace

bool MekRIXUVWTDataTopo::IsEnabled() { return kCheckNewCacheInterfaces; }

// Gives null when the switch is off or the working data has no real face, so callers must test the
// result. The resolution, from the factory's tolerance or the default one, is kept for the cache
// lookups made later.
std::unique_ptr<MekRIXUVWTDataTopo> MekRIXUVWTDataTopo::MakeForFace(const MekRIXUVFaceWTData& face) {
  if (!kCheckNewCacheInterfaces || !face.GetFace()) return nullptr;
  const MekGeoFactory* factory = face.GetFace()->GetFactory();
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  return std::make_unique<MekRIXUVWTDataTopo>(tolerance.GetResolution());
}

MekStatus MekRIXUVWTDataTopo::GetFaceId(MekUVFaceHandle face, unsigned& id) const {
  if (!face) return E_FAIL;
  id = FaceOf(face)->GetTag();
  return S_OK;
}

// Appends to both lists without emptying them. Entry k of one belongs to entry k of the other, so
// callers should pass lists of equal length, normally empty.
MekStatus MekRIXUVWTDataTopo::GetLoopsOfFace(MekUVFaceHandle face, MekRawCollMekUVLoopHandle& loops,
                                             MekRawCollint& orientations) const {
  if (!face) return E_FAIL;
  for (unsigned i = 1; i <= FaceOf(face)->GetNbLoops(); ++i) {
    short orientation = 0;
    // GetLoopWTData also fills orientation, so this call has to come before the orientation is
    // appended.
    loops.Append(FaceOf(face)->GetLoopWTData(i, orientation));
    orientations.Append(orientation);
  }
  return S_OK;
}

// Nothing is looked up under this kind of key: the answer is E_FAIL for every face, with the
// buffer cleared. The edge query with the same key type answers S_FALSE instead, so the two must
// be told apart by callers.
MekStatus MekRIXUVWTDataTopo::GetFaceMeshBuffer(MekUVFaceHandle face, const MekTessellateParamCache& /*key*/,
                                                const MekSoftwareConfiguration* /*configuration*/, unsigned& byteCount,
                                                const unsigned char*& bytes,
                                                MekRIXUVTessCodeVersion& /*version*/) const {
  Clear(byteCount, bytes);
  static_cast<void>(face);
  return E_FAIL;
}

// The cache belongs to the real face, so working data without one fails. The status of the lookup
// is passed on as it is, unlike in GetEdgeMeshBuffer.
MekStatus MekRIXUVWTDataTopo::GetFaceMeshBuffer(MekUVFaceHandle face, const MekRIXUVParam& key,
                                                const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                                const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
  Clear(byteCount, bytes);
  if (!face || !FaceOf(face)->GetFace()) return E_FAIL;
  return MekRIXUVCacheAccess::GetMeshBufferOfCell(FaceOf(face)->GetFace(), key, configuration, _Resolution, byteCount,
                                                  bytes, version);
}

MekStatus MekRIXUVWTDataTopo::GetClassicFaceCache(MekUVFaceHandle /*face*/, const MekTessellateParamCache& /*key*/,
                                                  const MekSoftwareConfiguration* /*configuration*/,
                                                  MekTessFaceDataCache*& cache) const {
  cache = nullptr;
  return S_FALSE;
}

// On S_OK the caller owns one reference to the cache and has to release it. E_FAIL means there was
// no real face to ask, S_FALSE that no fitting cache was found.
MekStatus MekRIXUVWTDataTopo::GetClassicFaceCache(MekUVFaceHandle face, const MekRIXUVParam& key,
                                                  const MekSoftwareConfiguration* configuration,
                                                  MekTessFaceDataCache*& cache) const {
  cache = nullptr;
  if (!face || !FaceOf(face)->GetFace()) return E_FAIL;
  return ClassicCacheOf(FaceOf(face)->GetFace(), key, configuration, _Resolution, cache);
}

MekStatus MekRIXUVWTDataTopo::Get2DBoundingBox(MekUVFaceHandle face, double box[4]) const {
  if (!face) return E_FAIL;
  FaceOf(face)->Get2DBox(box);
  return S_OK;
}

MekStatus MekRIXUVWTDataTopo::GetOrientationWrtSurface(MekUVFaceHandle face, short& orientation) const {
  if (!face) return E_FAIL;
  orientation = FaceOf(face)->GetOrientationWrtSurf();
  return S_OK;
}

MekStatus MekRIXUVWTDataTopo::GetLoopId(MekUVLoopHandle loop, unsigned& id) const {
  if (!loop) return E_FAIL;
  id = LoopOf(loop)->GetTag();
  return S_OK;
}

// Lists the edges in the loop's storage order, each paired with its orientation at the same
// position. Like GetLoopsOfFace, it appends without emptying the lists.
MekStatus MekRIXUVWTDataTopo::GetEdgesInLoop(MekUVLoopHandle loop, MekRawCollMekUVEdgeHandle& edges,
                                             MekRawCollint& orientations) const {
  if (!loop) return E_FAIL;
  for (unsigned i = 1; i <= LoopOf(loop)->GetNbEdges(); ++i) {
    short orientation = 0;
    edges.Append(LoopOf(loop)->GetEdgeWTData(i, orientation));
    orientations.Append(orientation);
  }
  return S_OK;
}

// Vertex handles are the real vertices themselves, not working data as for faces, loops and edges.
// Only the vertices lying in the face are listed; the ends of the loop's edges come from
// GetVertices.
MekStatus MekRIXUVWTDataTopo::GetVerticesInLoop(MekUVLoopHandle loop, MekRawCollMekUVVertexHandle& vertices) const {
  if (!loop) return E_FAIL;
  for (unsigned i = 1; i <= LoopOf(loop)->GetNbFullVertices(); ++i) vertices.Append(LoopOf(loop)->GetFullVertex(i));
  return S_OK;
}

MekStatus MekRIXUVWTDataTopo::GetEdgeId(MekUVEdgeHandle edge, unsigned& id) const {
  if (!edge) return E_FAIL;
  id = EdgeOf(edge)->GetTag();
  return S_OK;
}

// Goes through two local pointers because the edge data fills MekVertex pointers while the caller
// passes handles. Either may be handed on as null if the edge data gives none.
MekStatus MekRIXUVWTDataTopo::GetVertices(MekUVEdgeHandle edge, MekUVVertexHandle& start,
                                          MekUVVertexHandle& end) const {
  if (!edge) return E_FAIL;
  MekVertex* first = nullptr;
  MekVertex* last = nullptr;
  EdgeOf(edge)->GetVertices(first, last);
  start = first;
  end = last;
  return S_OK;
}

MekStatus MekRIXUVWTDataTopo::GetEdgeMeshBuffer(MekUVEdgeHandle /*edge*/, const MekTessellateParamCache& /*key*/,
                                                const MekSoftwareConfiguration* /*configuration*/, unsigned& byteCount,
                                                const unsigned char*& bytes,
                                                MekRIXUVTessCodeVersion& /*version*/) const {
  Clear(byteCount, bytes);
  return S_FALSE;
}

// Judges the result by what came out and drops the status of the lookup. A count of 0 gives
// S_FALSE, a count of 120 with a null pointer gives E_FAIL, and a count with bytes gives S_OK.
// This rests on the Clear at the start: a lookup that fails without writing anything then reads as
// a miss.
MekStatus MekRIXUVWTDataTopo::GetEdgeMeshBuffer(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                                const MekSoftwareConfiguration* configuration, unsigned& byteCount,
                                                const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
  Clear(byteCount, bytes);
  if (!edge || !EdgeOf(edge)->GetEdge()) return E_FAIL;
  MekRIXUVCacheAccess::GetMeshBufferOfCell(EdgeOf(edge)->GetEdge(), key, configuration, _Resolution, byteCount, bytes,
                                           version);
  if (byteCount == 0) return S_FALSE;
  return bytes ? S_OK : E_FAIL;
}

MekStatus MekRIXUVWTDataTopo::GetClassicEdgeCache(MekUVEdgeHandle /*edge*/, const MekTessellateParamCache& /*key*/,
                                                  const MekSoftwareConfiguration* /*configuration*/,
                                                  MekTessEdgeDataCache*& cache) const {
  cache = nullptr;
  return S_FALSE;
}

// Follows the same rules as the face query: one reference for the caller on S_OK, S_FALSE on a
// miss, E_FAIL without a real edge.
MekStatus MekRIXUVWTDataTopo::GetClassicEdgeCache(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                                                  const MekSoftwareConfiguration* configuration,
                                                  MekTessEdgeDataCache*& cache) const {
  cache = nullptr;
  if (!edge || !EdgeOf(edge)->GetEdge()) return E_FAIL;
  return ClassicCacheOf(EdgeOf(edge)->GetEdge(), key, configuration, _Resolution, cache);
}

// A null handle also answers S_OK, and orientation then keeps the value the caller gave it.
MekStatus MekRIXUVWTDataTopo::GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const {
  if (edge) orientation = EdgeOf(edge)->GetOrientation();
  return S_OK;
}

MekEdge* MekRIXUVWTDataTopo::GetMekEdge(MekUVEdgeHandle edge) const { return edge ? EdgeOf(edge)->GetEdge() : nullptr; }
