#pragma once

#include <functional>
#include <memory>

#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekTessDeltaInsertion.h"
#include "tessellation/rebuild/MekTessEdgeParamPool.h"
#include "tessellation/rebuild/MekTessParamMerge.h"

class MekBody;
class MekDomain;
class MekEdge;
class MekEdgeCurve;
class MekFace;
class MekPolyMathCurve;
class MekMathPoint;
class MekMathTransformation1D;
class MekMathPolyBuffers;
class MekRIXUVEdgeCurveWTData;
class MekRIXUVEdgeMeshBuffersItf;
class MekRIXUVEdgeWTData;
class MekRIXUVFaceWTData;
class MekRIXUVTessCurveStorage;
class MekRIXUVTessMeshStorage;
class MekRIXUVTessMeshVertexStorage;
class MekRIXUVTessPLineStorage;
class MekRIXUVTessBuilder;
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

  // The face as flat poly buffers, the caller holding one reference on them: mode 1 hands out the stored buffers as
  // they are, 0 rebuilds the face with its delta vertices when it needs any, other values rebuild it keeping its own
  // boundary points. The orientation is 1 when the face runs along its surface, else -1. E_FAIL without stored
  // buffers; a failed rebuild hands nothing out.
  MekStatus GetFaceTessellationBuffers(MekFace& face, const MekRIXUVFaceWTData& data,
                                       const MekMathPolyBuffers*& buffers, short& orientation, int mode) const;
  // A wire edge's merged points, as new buffers that the caller owns or into a polyline storage, with their tangents
  // and, when the parameter asks for them, the curve parameter of each point. Fewer than two points give E_FAIL, the
  // buffers being made, or the storage begun, all the same.
  MekStatus GetWireEdgeTessellation(MekEdge& edge, MekRIXUVEdgeWTData& data, const MekMathPolyBuffers*& buffers) const;
  MekStatus GetWireEdgeTessellation(MekEdge& edge, MekRIXUVEdgeWTData& data, MekRIXUVTessPLineStorage& storage) const;
  // The vertex's point, rounded through single precision with cache format 0; E_FAIL for a vertex without point.
  MekStatus GetFreeVertexTessellation(MekVertex& vertex, MekMathPoint& point) const;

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

  // The exported twin over the UV-keyed cache shares the steps that do not read a cache.
  friend class MekRIXUVTessBuilder;

  // What a face rebuild from a cached mesh does differently for the exported twin: the texts of its warnings, whether
  // it writes the storages of the vertices lying in the face, and whether a use without a boundary curve may take its
  // points from the poly buffers' line of its edge (which also gives the rebuild its running status).
  struct RebuildRules {
    const char* _BeyondArray = nullptr;
    MekTessDeltaMessages _Delta;
    bool _StoresInsideVertices = true;
    bool _ReadsBufferLines = true;
  };
  static const RebuildRules kRebuildRules;
  static MekStatus RebuildFromCacheMesh(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                        MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices,
                                        int noDelta, const RebuildRules& rules);
  static MekStatus RebuildTrivial(MekFace& face, const MekRIXUVFaceWTData& data, MekRIXUVTessMeshStorage& mesh,
                                  MekRIXUVTessCurveStorage** curves, MekRIXUVTessMeshVertexStorage** vertices);

  // The outputs of a wire edge and a free vertex, for either builder's parameter and cache format.
  static MekStatus WireEdgeBuffers(const MekTessellateParam& parameter, int cacheFormat, const MekEdge& edge,
                                   const MekRIXUVEdgeWTData& data, const MekMathPolyBuffers*& buffers);
  static MekStatus WireEdgePolyline(const MekTessellateParam& parameter, MekEdge& edge, MekRIXUVEdgeWTData& data,
                                    MekRIXUVTessPLineStorage& storage);
  static MekStatus FreeVertexPoint(int cacheFormat, const MekVertex& vertex, MekMathPoint& point);
  // The curve parameter of merged point i in the edge's storage order, where its position was evaluated.
  static double WireWOf(const MekEdge& edge, const MekRIXUVEdgeWTData& data, unsigned i);

  // The cached points of an edge, three doubles each in its storage order, freed at the end when they are the
  // caller's; local data run in parameter order, against the storage order for sense -1.
  struct CachedEdgePoints {
    CachedEdgePoints() = default;
    CachedEdgePoints(const CachedEdgePoints&) = delete;
    CachedEdgePoints& operator=(const CachedEdgePoints&) = delete;
    ~CachedEdgePoints();
    void TakeFromMesh(const MekRIXUVEdgeMeshBuffersItf& view);
    void TakeLocalData(const MekRIXUVEdgeWTData& edge);
    // Whether they are every merged point, in storage order, so that the edge takes them as they are.
    bool CopiesAll(const MekRIXUVEdgeWTData& edge) const;

    unsigned _NbPositions = 0;
    unsigned _NbTangents = 0;
    const double* _Positions = nullptr;
    const double* _Tangents = nullptr;
    bool _Owned = false;
    bool _Reversed = false;
    bool _Missing = false;
  };
  // Fills the edge's positions and tangents from the cached points where they are merged points, and from its curve
  // where a face inserted one.
  static MekStatus PlaceEdgeGeometry(MekRIXUVEdgeWTData& edge, const CachedEdgePoints& cached, bool wantTangents);
  static MekStatus EvalPointAndTangent(const MekEdgeCurve& curve, const MekCrvParam& parameter, double* point,
                                       double* tangent);

  // The walk over a domain's cells by its dimension, each kind of cell to its step; a failing cell does not stop the
  // walk, a failing vertex ends it with E_FAIL.
  using VertexStep = std::function<MekStatus(MekVertex&, MekRIXUVWTData&)>;
  using EdgeStep = std::function<MekStatus(MekEdge&, MekRIXUVWTData&)>;
  using FaceStep = std::function<MekStatus(MekFace&, MekRIXUVWTData&, short)>;
  using VolumeStep = std::function<MekStatus(MekVolume&, MekRIXUVWTData&)>;
  static MekStatus WalkCells(MekDomain& domain, MekRIXUVWTData& container, const VertexStep& onVertex,
                             const EdgeStep& onWire, const FaceStep& onFace, const VolumeStep& onVolume);
  // The face's loops, box, edge uses (from its face mesh's boundary edges, else from its loops, warning of a loop
  // that is a bare vertex), orientations and tag; each edge goes to the step, and the walk stops at a failure.
  static MekStatus LayOutFace(MekFace& face, MekRIXUVWTData& container, MekRIXUVFaceWTData& data, MekStatus status,
                              short orientation, const char* fullVertexWarning,
                              const std::function<MekStatus(MekEdge&)>& onEdge);

  // Each use of the face through the step, stopping only when memory runs out; S_OK once a use was walked, else the
  // status given.
  static MekStatus FillUses(MekRIXUVFaceWTData& face, MekStatus status,
                            const std::function<MekStatus(MekRIXUVEdgeCurveWTData&)>& fillUse);
  // The merge with the pool's workspace and the family's texts, once per edge.
  static MekStatus MergeEdge(MekTessEdgeParamPool* pool, MekRIXUVEdgeWTData& edge,
                             const MekTessMergeMessages& messages);
  // A new use of the edge by the face, with the edge's curve and the p-curve of its side, chained on both.
  static MekStatus LinkUse(MekEdge& edge, MekRIXUVEdgeWTData& data, MekRIXUVFaceWTData& face);

  bool InBufferMode() const;
  // The curve parameter at normalised value t along the edge: from its start vertex towards its end for sense 1,
  // from the end towards the start otherwise.
  static MekCrvParam PlaceOnEdge(const MekEdge& edge, double t, int sense);
  // The edge's math curve in canonical form, when the storage asks for it; the edge data keeps the math curve.
  static void StoreMathCurveOf(MekRIXUVTessCurveStorage& curve, const MekRIXUVEdgeWTData& edge);
  // The edge's math curve in canonical form, the edge curve's being kept in the edge data; false without one.
  static bool CanonicalMathCurveOf(const MekRIXUVEdgeWTData& edge, std::unique_ptr<MekPolyMathCurve>& canonical,
                                   MekMathTransformation1D& transformation);
  MekStatus PreProcessCells(MekDomain& domain, MekRIXUVWTData& container);
  MekStatus EnterVertex(MekVertex* vertex, MekEdge& edge, int value, MekRIXUVWTData& container);
  MekStatus TakeFaceCache(MekRIXUVFaceWTData& face);
  MekStatus FillUseParams(MekRIXUVFaceWTData& face, MekRIXUVEdgeCurveWTData& use);
  // The use's params from its local params, else from the poly buffers' line of its edge (when allowed, for a face
  // without mesh), else from its boundary curve in the face mesh.
  static MekStatus TakeUseParams(MekRIXUVFaceWTData& face, MekRIXUVEdgeCurveWTData& use,
                                 MekTessellateParam::Format_T format, bool fromBufferLines);
  // The edge's params copied from the local data that a result store left; false, with the query's status, without.
  static bool TakeLocalParams(MekRIXUVEdgeWTData& edge, EdgeReading& reading);
  void ReadEdgeClassicCache(MekRIXUVEdgeWTData& edge, bool setLocalData, EdgeReading& reading) const;
  // Reads the params, and local data when asked, from the edge mesh the edge holds.
  static void ReadEdgeView(MekRIXUVEdgeWTData& edge, bool classicFormat, bool wire, EdgeReading& reading);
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
