#pragma once

#include <memory>

#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekTessEdgeParamPool.h"

class MekBody;
class MekDomain;
class MekEdge;
class MekEdgeCurve;
class MekFace;
class MekRIXUVEdgeCurveWTData;
class MekRIXUVEdgeWTData;
class MekRIXUVFaceWTData;
class MekRIXUVTessCurveStorage;
class MekRIXUVTessMeshStorage;
class MekRIXUVTessMeshVertexStorage;
class MekRIXUVWTData;
class MekTessEdgeCacheAccess;
class MekTessFaceCacheAccess;
class MekVertex;
class MekVolume;

// Turns the tessellation caches of a body's cells back into the UV working data, merges the points of every edge
// across the faces that use it, and rebuilds each face so that faces cached one by one meet exactly along their
// edges.
//
// A cache is read in one of two modes: the cell's classic data cache, or its decoded mesh as a buffers view. The
// buffers view is read when the parameter's format is not classic, or when the UseAbstractTopo switch is set.
//
// The order of the calls matters: pre-process the body (or a face), fill the face to rebuild and every face around
// it, fill the wire edges, then per edge merge (ComputeEdgeDelta) and, once the edge has position and tangent arrays,
// fill them (ComputeEdgeGeometry); then rebuild. A face is filled once (a vertex count marks it), an edge once (its
// params mark it); a wire edge is filled again on every call.
class MekRIXTessBuilder {
 public:
  // Copies the parameter and makes the two cache accesses and the pool; a member that cannot be made stays null.
  explicit MekRIXTessBuilder(const MekTessellateParam& parameter);
  MekRIXTessBuilder(const MekRIXTessBuilder&) = delete;
  MekRIXTessBuilder& operator=(const MekRIXTessBuilder&) = delete;
  virtual ~MekRIXTessBuilder();

  // UseAbstractTopo, read once at load: set to any value, it forces the buffers views.
  static bool AbstractTopo;

  // 1 double precision, 0 single; other values are ignored.
  void SetCacheFormat(int format);
  int GetCacheFormat() const { return _CacheFormat; }
  const MekTessellateParam& GetParameter() const { return _Parameter; }
  MekTessEdgeParamPool* GetPool() const { return _Pool.get(); }

  // Fills the working data of a whole body: pre-processing, every face, every wire edge, every merge, the pool's
  // blocks and every edge's geometry. A negative status of any step is the result.
  MekStatus ComputeWTData(MekBody& body, MekRIXUVWTData& container, unsigned char storeGeometry);

  // Make the working objects of the cells; a failing cell does not stop the walk and its status is the result.
  MekStatus PreProcessBody(MekBody& body, MekRIXUVWTData& container);
  MekStatus PreProcessDomain(MekDomain& domain, MekRIXUVWTData& container);
  MekStatus PreProcessVolume(MekVolume& volume, MekRIXUVWTData& container);
  MekStatus PreProcessFace(MekFace& face, MekRIXUVWTData& container, short orientation);
  MekStatus PreProcessFaceEdge(MekEdge& edge, MekRIXUVWTData& container, MekRIXUVFaceWTData& face);
  MekStatus PreProcessWireEdge(MekEdge& edge, MekRIXUVWTData& container);

  // Read the caches into the working objects. A cache miss is not a failure: the face keeps a vertex count of 0, the
  // edge gets the parameters (0, 1).
  MekStatus FillFaceData(MekRIXUVFaceWTData& face);
  MekStatus FillFaceEdgeData(MekRIXUVEdgeWTData& edge);
  MekStatus FillWireEdgeData(MekRIXUVEdgeWTData& edge);

  // Merges the edge's parameters across its uses, once; E_FAIL without pool or edge, or for a use with more points
  // than the merged list (the edge is still marked merged).
  MekStatus ComputeEdgeDelta(MekRIXUVEdgeWTData& edge) const;
  // Fills the edge's positions and tangents at every merged parameter, copied where the cache has the point and
  // evaluated on the curve where it was inserted; nothing without position and tangent arrays.
  MekStatus ComputeEdgeGeometry(MekRIXUVEdgeWTData& edge) const;
  // The point, and the unit tangent when asked, of the curve at the parameter. Always S_OK.
  MekStatus ComputeCrvPointAndTangent(const MekEdgeCurve& curve, const MekCrvParam& parameter, double* point,
                                      double* tangent) const;

  // Rebuilds one face into the storages: from its stored arrays (the layout kept for display), from its cached mesh
  // or its poly buffers, or only its boundary points without a mesh. Curve storages come one per edge use; vertex
  // storages one per vertex lying in the face, then two per edge use (start and end). Either array and any entry may
  // be null. A non-zero noDelta keeps the face's own points on its boundary.
  MekStatus GetFaceTessellation(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices,
                                int noDelta) const;
  MekStatus GetFaceTessellationFromBuffers(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                           MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices,
                                           int noDelta) const;
  MekStatus GetFaceTessellationFromCacheMesh(MekFace& face, const MekRIXUVFaceWTData& data,
                                             MekRIXUVTessMeshStorage& mesh, MekRIXUVTessCurveStorage** curves,
                                             MekRIXUVTessMeshVertexStorage** vertices, int noDelta) const;
  MekStatus GetFaceTessellationTrivial(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                       MekRIXUVTessCurveStorage** curves,
                                       MekRIXUVTessMeshVertexStorage** vertices) const;

  // The normalised values of n curve parameters for the sense: ascending from 0 to 1, taken from the back for a sense
  // other than 1. One value gives (0, 1); equal ends, which only a degenerate edge has, give evenly spaced values.
  // Null, with count 0, for no values or refused memory.
  static MekRIXUVArray<double> NormaliseParams(const double* w, unsigned n, int sense, unsigned& count);
  // 1 when the values increase from the first to the last, else -1.
  static int SenseOf(const double* w, unsigned n);

 private:
  class FaceRebuild;
  // What an edge's cache gave: its normalised params, their count and sense, and the status of the last read.
  struct EdgeReading {
    MekRIXUVArray<double> _Params;
    unsigned _Count = 0;
    int _Sense = 1;
    MekStatus _Status = S_OK;
  };

  bool InBufferMode() const;
  // The curve parameter at normalised value t along the edge: from its start vertex towards its end for sense 1,
  // from the end towards the start otherwise.
  static MekCrvParam PlaceOnEdge(const MekEdge& edge, double t, int sense);
  // The edge's math curve in canonical form, when the storage asks for it; the edge data keeps the math curve.
  static void StoreMathCurveOf(MekRIXUVTessCurveStorage& curve, const MekRIXUVEdgeWTData& edge);
  MekStatus PreProcessCells(MekDomain& domain, MekRIXUVWTData& container);
  MekStatus EnterVertex(MekVertex* vertex, MekEdge& edge, int value, MekRIXUVWTData& container);
  MekStatus TakeFaceCache(MekRIXUVFaceWTData& face);
  MekStatus FillUseParams(MekRIXUVFaceWTData& face, MekRIXUVEdgeCurveWTData& use);
  void ReadEdgeClassicCache(MekRIXUVEdgeWTData& edge, bool setLocalData, EdgeReading& reading) const;
  void ReadEdgeView(MekRIXUVEdgeWTData& edge, bool classicFormat, bool wire, EdgeReading& reading) const;
  static void TakeWs(const double* w, unsigned n, EdgeReading& reading);
  static MekStatus SetLocalData(MekRIXUVEdgeWTData& edge, const EdgeReading& reading, const double* positions);
  static MekStatus StoreEdgeParams(MekRIXUVEdgeWTData& edge, EdgeReading& reading);

  MekTessellateParam _Parameter;
  MekTessellateParamCache _Key;
  std::unique_ptr<MekTessFaceCacheAccess> _FaceAccess;
  std::unique_ptr<MekTessEdgeCacheAccess> _EdgeAccess;
  std::unique_ptr<MekTessEdgeParamPool> _Pool;
  unsigned char _StoreGeometry = 0;
  int _CacheFormat = 1;
};
