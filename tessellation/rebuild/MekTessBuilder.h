#pragma once

#include <memory>

#include "platform/system/MekList.h"
#include "platform/system/MekPolyIntDoublyLinkedList.h"
#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"

class MekBody;
class MekDomain;
class MekEdge;
class MekEdgeWTData;
class MekFace;
class MekFaceWTData;
class MekMathPoint;
class MekMathPolyBuffers;
class MekRIXMemoryManager;
class MekRIXUVTessCurveStorage;
class MekRIXUVTessMeshStorage;
class MekRIXUVTessMeshVertexStorage;
class MekRIXUVTessPLineStorage;
class MekTessellateParamCache;
class MekVertex;
class MekWTData;

// The cache-reading builder of the classic path. Over a body's classic working data it prepares the records of a
// body, a face with its neighbours, an edge or a wire edge; fills them from the cells' classic caches; merges the
// parameters of every shared edge across its faces; evaluates the merged points; and hands out rebuilt faces, wire
// polylines and free points. Faces rebuilt from the caches of one body meet exactly: along each edge they carry the
// edge's merged points at the same positions.
//
// The builder keeps no per-body state but the merge workspace. The parameters are a copy; the key and the arena are
// the tessellator's.
class MekTessBuilder {
 public:
  MekTessBuilder(MekRIXMemoryManager* memory, const MekTessellateParam& parameters, const MekTessellateParamCache* key);
  MekTessBuilder(const MekTessBuilder&) = delete;
  MekTessBuilder& operator=(const MekTessBuilder&) = delete;
  virtual ~MekTessBuilder();

  // Settings: values other than 0 and 1 change nothing. Geometric visualisation is also the accesses' container mode.
  void SetCacheFormat(int format);
  int GetCacheFormat() const { return _CacheFormat; }
  virtual void SetGeomVisu(int mode);
  int GetGeomVisu() const { return _GeomVisu; }
  // Kept, and read by nothing here.
  void SetGlobalMode(int mode);
  int GetGlobalMode() const { return _GlobalMode; }

  // Preparation: the records and the links between faces and the edges they use. S_OK or E_FAIL.
  MekStatus PreProcessBody(const MekBody& body, MekWTData& data);
  MekStatus PreProcessDomain(const MekDomain& domain, MekWTData& data);
  MekStatus PreProcessSingleFace(MekFace& face, MekWTData& data, const MekBody* context);
  MekStatus PreProcessFace(MekFace& face, MekWTData& data, short orientation, const MekBody* context);
  MekStatus PreProcessFaceEdge(MekEdge& edge, MekWTData& data, MekFaceWTData& face, const MekBody* context);
  MekStatus PreProcessEdge(MekEdge& edge, MekWTData& data, const MekBody* context);
  MekStatus PreProcessWireEdge(MekEdge& edge, MekWTData& data);

  // Filling from the cells' caches.
  MekStatus FillFaceData(MekFaceWTData& face);
  MekStatus FillFaceEdgeData(MekEdgeWTData& edge);
  MekStatus FillWireEdgeData(MekEdgeWTData& edge) { return FillFaceEdgeData(edge); }

  // The positions, and tangents when wanted, of the merged points, taken from the edge's own points, a face mesh's
  // vertex or the curve, in that order.
  MekStatus ComputeEdgeGeometry(MekEdgeWTData& edge);

  // Wire edges and free vertices.
  // The merged buffers, else the local ones, with a reference for the caller.
  MekStatus GetWireEdgeTessellation(const MekEdge& edge, MekEdgeWTData& data, const MekMathPolyBuffers*& buffers);
  MekStatus GetWireEdgeTessellation(const MekEdge& edge, MekEdgeWTData& data, MekRIXUVTessPLineStorage& storage);
  // The vertex's point, rounded through single precision with cache format 0.
  MekStatus GetFreeVertexTessellation(const MekVertex& vertex, MekMathPoint& point) const;

 private:
  short ShellOrientation(const MekFace& face, const MekBody* context) const;

  MekRIXMemoryManager* _MemoryManager;
  MekTessellateParam _Parameters;
  const MekTessellateParamCache* _Key;
  std::unique_ptr<MekTessFaceCacheAccess> _FaceAccess;
  std::unique_ptr<MekTessEdgeCacheAccess> _EdgeAccess;
  MekRawColldouble _MergeValues;
  MekPolyIntDoublyLinkedList _MergeOrder;
  int _CacheFormat = 1;
  int _GeomVisu = 0;
  int _GlobalMode = 0;
};
