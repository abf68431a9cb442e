#pragma once

#include <memory>
#include <vector>

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekTessEdgeParamPool.h"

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
  // The merge workspace, holding the last merged edge's lists; null when it could not be made.
  MekTessEdgeParamPool* GetWorkspace() const { return _Workspace.get(); }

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

  // The builder's merge of an edge's uses, marked computed whatever the result; see the source.
  MekStatus ComputeEdgeDelta(MekEdgeWTData& edge);
  // The positions, and tangents when wanted, of the merged points, taken from the edge's own points, a face mesh's
  // vertex or the curve, in that order.
  MekStatus ComputeEdgeGeometry(MekEdgeWTData& edge);

  // Face rebuilds. Curve storages come one per use of the record, in use order; mesh-vertex storages one per vertex
  // of the record's vertex-in-face map, then two per use (its start and end vertex). Either array and any entry may
  // be null. With no-delta set no delta vertex is inserted.
  MekStatus GetFaceTessellation(const MekFace& face, const MekFaceWTData& record, MekRIXUVTessMeshStorage& mesh,
                                MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices,
                                int noDelta);
  // The standard layout's rebuild.
  MekStatus GetFaceTessellationFromCacheMesh(const MekFace& face, const MekFaceWTData& record,
                                             MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                             MekRIXUVTessMeshVertexStorage** vertices, int noDelta);
  // What the reader of the mesh kept whole besides the separate triangles: the shorter strips and fans at the end of
  // the array (see MekFaceWTData::GetDataAsTriangles).
  struct RunsOut {
    unsigned _StripCount = 0;
    unsigned _StripVertexCount = 0;
    unsigned _FanCount = 0;
    unsigned _FanVertexCount = 0;
    const unsigned* _Array = nullptr;
    unsigned _Capacity = 0;
  };
  // The visualisation layout's rebuild, which reverses nothing; with delta the reader keeps strips and fans away from
  // delta segments, and hands them out when asked.
  MekStatus GetFaceTessellationFromBuffers(const MekFace& face, const MekFaceWTData& record,
                                           MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                           MekRIXUVTessMeshVertexStorage** vertices, int noDelta,
                                           unsigned char withDelta, RunsOut* runs);
  // A face without cached mesh: the merged points of its edges as vertices, and no triangle.
  MekStatus GetFaceTessellationTrivial(const MekFace& face, const MekFaceWTData& record, MekRIXUVTessMeshStorage& mesh,
                                       MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices);

  // The face as flat buffers: its cached ones when it needs no delta vertex or no-delta is 1, else new buffers of the
  // rebuilt mesh, with a reference for the caller. The orientation is the buffers' orientation field.
  MekStatus GetFaceTessellationBuffers(MekFace& face, const MekFaceWTData& record, const MekMathPolyBuffers*& buffers,
                                       short& orientation, int noDelta);

  // Wire edges and free vertices.
  // The merged buffers, else the local ones, with a reference for the caller.
  MekStatus GetWireEdgeTessellation(const MekEdge& edge, MekEdgeWTData& data, const MekMathPolyBuffers*& buffers);
  MekStatus GetWireEdgeTessellation(const MekEdge& edge, MekEdgeWTData& data, MekRIXUVTessPLineStorage& storage);
  // The vertex's point, rounded through single precision with cache format 0.
  MekStatus GetFreeVertexTessellation(const MekVertex& vertex, MekMathPoint& point) const;

 private:
  class FaceRebuild;
  // The arrays of one face's rebuild, kept from face to face so that their memory is found in place. One rebuild at a
  // time uses them, and one edge use at a time the use's arrays.
  struct RebuildScratch {
    std::vector<double> _EdgeWs, _EdgePositions, _EdgeVectors;
    std::vector<int> _BoundaryVertices;
    std::vector<double> _UsePositions, _UseWs, _UseTangents, _UseParams;
    std::vector<unsigned> _Triangles;
    std::vector<double> _DeltaPositions, _DeltaNormals, _DeltaUvs;
    std::vector<int> _Corners;
  };
  short ShellOrientation(const MekFace& face, const MekBody* context) const;

  MekRIXMemoryManager* _MemoryManager;
  MekTessellateParam _Parameters;
  const MekTessellateParamCache* _Key;
  std::unique_ptr<MekTessFaceCacheAccess> _FaceAccess;
  std::unique_ptr<MekTessEdgeCacheAccess> _EdgeAccess;
  // The merge's ordered index list and parameter list, cleared and reused for every edge.
  std::unique_ptr<MekTessEdgeParamPool> _Workspace;
  mutable RebuildScratch _Scratch;
  // The arrays of the merge, kept from edge to edge.
  MekEdgeWTData::MergeArrays _MergeArrays;
  int _CacheFormat = 1;
  int _GeomVisu = 0;
  int _GlobalMode = 0;
};
