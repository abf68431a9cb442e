#pragma once

#include <memory>

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekTessEdgeParamPool.h"

class MekBody;
class MekDomain;
class MekEdge;
class MekFace;
class MekMathPoint;
class MekRIXUVEdgeCacheAccess;
class MekRIXUVEdgeCurveWTData;
class MekRIXUVEdgeWTData;
class MekRIXUVFaceCacheAccess;
class MekRIXUVFaceWTData;
class MekRIXUVTessCurveStorage;
class MekRIXUVTessMeshStorage;
class MekRIXUVTessMeshVertexStorage;
class MekRIXUVTessPLineStorage;
class MekRIXUVWTData;
class MekVertex;
class MekVolume;

// The builder for callers outside the library that read the UV-keyed cache: the same working data, merge and face
// rebuild as MekRIXTessBuilder, over the entries that the cells' UV cache attributes file under the MekRIXUVParam of
// the parameter. It always reads decoded meshes (there is no classic mode), hands out no buffers, and can check
// every face it reads against the UV face cache reader (the CheckNewCacheInterfaces switch, read at each face).
//
// Callers drive it as they would MekRIXTessBuilder: pre-process, fill every face and wire edge, merge every edge and
// give it its geometry, then rebuild; ComputeWTData does all of that for a body.
class MekRIXUVTessBuilder {
 public:
  // Copies the parameter and makes the two UV cache accesses and the pool; a member that cannot be made stays null.
  explicit MekRIXUVTessBuilder(const MekTessellateParam& parameter);
  MekRIXUVTessBuilder(const MekRIXUVTessBuilder&) = delete;
  MekRIXUVTessBuilder& operator=(const MekRIXUVTessBuilder&) = delete;
  virtual ~MekRIXUVTessBuilder();

  // 1 double precision, 0 single; other values are ignored.
  void SetCacheFormat(int format);
  int GetCacheFormat() const { return _CacheFormat; }
  const MekRIXUVParam& GetKey() const { return _Key; }
  MekTessEdgeParamPool* GetPool() const { return _Pool.get(); }

  // Fills the working data of a whole body; a negative status of any step is the result.
  MekStatus ComputeWTData(MekBody& body, MekRIXUVWTData& container, unsigned char storeGeometry);

  // The working objects of the cells. A vertex domain enters its vertices in the free-vertex set only; edges get no
  // tag. A failing cell does not stop the walk and its status is the result.
  MekStatus PreProcessBody(MekBody& body, MekRIXUVWTData& container);
  MekStatus PreProcessDomain(MekDomain& domain, MekRIXUVWTData& container);
  MekStatus PreProcessVolume(MekVolume& volume, MekRIXUVWTData& container);
  MekStatus PreProcessFace(MekFace& face, MekRIXUVWTData& container, short orientation);
  MekStatus PreProcessFaceEdge(MekEdge& edge, MekRIXUVWTData& container, MekRIXUVFaceWTData& face);
  MekStatus PreProcessWireEdge(MekEdge& edge, MekRIXUVWTData& container);

  // Read the UV-keyed caches into the working objects; a miss leaves a face unfilled and gives an edge (0, 1).
  MekStatus FillFaceData(MekRIXUVFaceWTData& face);
  MekStatus FillFaceEdgeData(MekRIXUVEdgeWTData& edge);
  MekStatus FillWireEdgeData(MekRIXUVEdgeWTData& edge);

  // The merge of MekRIXTessBuilder, silent when a use runs past the edge's own list.
  MekStatus ComputeEdgeDelta(MekRIXUVEdgeWTData& edge) const;
  // The geometry of MekRIXTessBuilder from the edge mesh or, with the classic format, the local data only; E_FAIL
  // before any point is written when points must be evaluated on a curve the edge lacks.
  MekStatus ComputeEdgeGeometry(MekRIXUVEdgeWTData& edge) const;

  // Rebuilds the face from its decoded mesh with every delta vertex, or only its boundary points without one. The
  // storage arrays are laid out as for MekRIXTessBuilder; the slots of the vertices lying in the face are not written.
  MekStatus GetFaceTessellation(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices) const;
  // E_FAIL without a face mesh, or for a use without edge data or edge.
  MekStatus GetFaceTessellationFromCacheMesh(MekFace& face, const MekRIXUVFaceWTData& data,
                                             MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                             MekRIXUVTessMeshVertexStorage** vertices) const;
  MekStatus GetFaceTessellationTrivial(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                       MekRIXUVTessCurveStorage** curves,
                                       MekRIXUVTessMeshVertexStorage** vertices) const;
  // As MekRIXTessBuilder gives them.
  MekStatus GetWireEdgeTessellation(MekEdge& edge, MekRIXUVEdgeWTData& data, MekRIXUVTessPLineStorage& storage) const;
  MekStatus GetFreeVertexTessellation(MekVertex& vertex, MekMathPoint& point) const;

 private:
  // The rebuild's texts under this builder's name; no storage of a vertex lying in the face, no poly-buffer line.
  static const MekRIXTessBuilder::RebuildRules kRebuildRules;

  MekStatus PreProcessCells(MekDomain& domain, MekRIXUVWTData& container);
  void EnterFreeVertices(const MekEdge& edge, MekRIXUVWTData& container) const;
  // Reads the face's cache through the UV face cache reader and compares it with the face mesh.
  void CheckFace(MekRIXUVFaceWTData& face) const;

  MekTessellateParam _Parameter;
  MekRIXUVParam _Key;
  std::unique_ptr<MekRIXUVFaceCacheAccess> _FaceAccess;
  std::unique_ptr<MekRIXUVEdgeCacheAccess> _EdgeAccess;
  std::unique_ptr<MekTessEdgeParamPool> _Pool;
  unsigned char _StoreGeometry = 0;
  int _CacheFormat = 1;
};
