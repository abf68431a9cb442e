#pragma once

#include <map>
#include <memory>

#include "platform/polyhedral/MekPolyLists.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateParam.h"

class MekBody;
class MekCell;
class MekDomain;
class MekEdge;
class MekEdgeWTData;
class MekFace;
class MekFaceWTData;
class MekGeoFactory;
class MekIPolyCurve;
class MekIPolyPoint;
class MekIPolySurface;
class MekIPolySurfaceVertex;
class MekIPolySurfaceVertexLine;
class MekMapOfEdgeToPolySurfaceVertexLine;
class MekMapOfVertexToPolyCurveVertex;
class MekMapOfVertexToPolySurfaceVertex;
class MekMathPolyBuffers;
class MekRIXMemoryManager;
class MekRIXZorSettings;
class MekTessBuilder;
class MekTessCacheAccess;
class MekTessDataCache;
class MekTessellate;
class MekTessellateParamCache;
class MekTessellateParamCacheContainer;
class MekTessStore;
class MekVertex;
class MekVolume;
class MekWTData;

// Keeps the classic tessellation caches of a body's cells: the cells without a cache for the tessellator's key are
// meshed by the mesher through a classic result store, which writes the meshes into the classic working data, and the
// face and edge data caches made from them are filed on the cells. The same working data, read back from the caches
// by the cache-reading builder, answer the polyhedral queries. It also makes the caches persistent, checks, clears,
// references and releases them, and finds and keeps the faces' inside deltas.
//
// Construction registers the parameters' key in the query session's container; every cache operation files under that
// key at the settings' software configuration, and fails without settings or key. The working data and the builder live
// in the tessellator's own arena. The working data belong to the held body: only another body, set or run, replaces
// them; a face or edge run lays out what they lack. Every per-cell operation is virtual, so that a subclass may
// replace it. One thread at a time uses a tessellator.
class MekRIXTessellator {
 public:
  // The per-cell commands of the walks over a body. Wire edges answer S_FALSE to the delta commands; 4, 5 and any
  // value outside the list fail for every cell.
  enum Command_T : int {
    kUpdate = 0,
    kSetPersistent = 1,
    kCheck = 2,
    kClear = 3,
    kCheckAndCreateDelta = 6,
    kUpdateDelta = 7,
    kUpdateDeltaAlways = 8,
    kSetDeltaPersistent = 9,
    kCheckDelta = 10,
    kClearDelta = 11,
  };

  // Throws the modeller's no-more-memory error when the query session has no container or the arena cannot be made.
  MekRIXTessellator(const MekTessellateParam& parameter, MekGeoFactory* factory);
  MekRIXTessellator(const MekRIXTessellator&) = delete;
  MekRIXTessellator& operator=(const MekRIXTessellator&) = delete;
  virtual ~MekRIXTessellator();

  // Holds the body (no reference taken). Another body gets fresh working data, laid out for the whole body when
  // prepare is non-zero; the body-prepared flag then follows prepare.
  virtual void SetBody(MekBody* body, int prepare);
  // Kept only; no run reads it.
  virtual void SetStorage(MekTessStore* store) { _Store = store; }

  // --- Polyhedral queries ---

  virtual MekStatus GetPolySurface(MekFace& face, MekIPolySurface*& surface, MekListPtrMekIPolySurfaceVertexLine* lines,
                                   MekListPtrMekIPolySurfaceVertex* vertices, short* orientation, int alone);
  virtual MekStatus GetPolySurface(MekFace& face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                   MekMapOfVertexToPolySurfaceVertex* vertices, short* orientation, int alone);
  virtual MekStatus GetPolySurface(MekFace& face, MekIPolySurface*& surface, short* orientation, int alone);
  // The count of lines handed out; on failure the value of E_OUTOFMEMORY as a count for refused memory, else of
  // E_FAIL.
  virtual unsigned GetPolySurfaceIsoVertexLines(MekFace& face, MekIPolySurface& surface,
                                                MekIPolySurfaceVertexLine**& lines);

  // --- Delta status ---

  // The number of inside deltas on the cell, -1 when unknown; the cells that have them and their parameters when
  // lists are given.
  virtual MekStatus GetDeltaStatus(MekEdge& edge, int& status, MekListPtrMekCell* cells,
                                   MekRawColldouble* parameters = nullptr);
  virtual MekStatus GetDeltaStatus(MekFace& face, int& status, MekListPtrMekCell* cells,
                                   MekRawColldouble* parameters = nullptr);
  virtual MekStatus GetDeltaStatusFromNeighborDeltaCache(MekEdge& edge, int& status, MekListPtrMekCell* cells,
                                                         MekRawColldouble* parameters = nullptr);
  virtual MekStatus GetDeltaStatusFromNeighborDeltaCache(MekFace& face, int& status, MekListPtrMekCell* cells,
                                                         MekRawColldouble* parameters = nullptr);

  // --- Orientation, curve, point and buffer queries ---

  virtual MekStatus GetFaceVsMeshOrientation(MekFace& face, int& orientation);
  virtual MekStatus GetMeshVsTessCacheOrientation(MekFace& face, int& orientation);
  virtual MekStatus GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, MekListPtrMekIPolyCurveVertex* vertices,
                                 short* orientation, int alone);
  virtual MekStatus GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                                 short* orientation, int alone);
  virtual MekStatus GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, short* orientation, int alone);
  virtual MekStatus GetPolyPoint(MekVertex& vertex, MekIPolyPoint*& point);
  virtual MekStatus GetPolyBuffers(MekFace& face, const MekMathPolyBuffers*& buffers, short& orientation, int alone);
  virtual MekStatus GetEdgePolyBuffers(MekEdge& edge, const MekMathPolyBuffers*& buffers, short& orientation,
                                       int alone);
  // A new array of three coordinates that the caller frees.
  virtual MekStatus GetVertexCoordinates(MekVertex& vertex, float*& xyz);
  virtual MekStatus GetVertexCoordinates(MekVertex& vertex, double*& xyz);

  // --- Settings ---

  // 0 to 3; other values are ignored.
  virtual void SetWorkingMode(int mode);
  // 0 single, 1 double precision; other values are ignored, and the builder gets the kept format in both cases.
  virtual void SetCacheFormat(int format);
  // 1 keeps the caches in the query session's container, 0 in the cells' attributes; other values are ignored here and
  // handed to the builder all the same.
  virtual void SetGeomVisu(int geomVisu);
  // 1 meshes the whole body in one run; 0 or 1, other values ignored.
  void SetGlobalMode(int mode);
  // 1 asks every run for the mesher's small sag; 0 or 1, other values ignored.
  void SetMicronTessellation(int mode);

  // --- Body-level cache operations ---

  // The body meshed in one run, which is enough when it answers S_OK; otherwise every domain is brought up to date
  // cell by cell.
  virtual MekStatus UpdateCache(MekBody& body, MekListPtrMekCell* cells, int mode);
  virtual MekStatus UpdateDeltaCache(MekBody& body, MekListPtrMekCell* cells);
  virtual MekStatus CheckAndCreateDeltaCache(MekBody& body, MekListPtrMekCell* cells);

  // --- Per-cell updates ---

  // S_OK when the face had its cache, else the result of meshing it; a pattern copy that took its reference's caches
  // answers S_FALSE. Then the face's inside deltas are found, a failure there replacing the result.
  virtual MekStatus UpdateFaceCache(MekFace& face);
  // With force non-zero a cache without the vertex UVs that the parameters ask for stands.
  MekStatus UpdateFaceCache(MekFace& face, int force);
  virtual MekStatus UpdateFaceInsideDeltaCache(MekFace& face, int mode);
  // S_OK when the edge had its cache, S_FALSE when a run made it, a failure otherwise.
  virtual MekStatus UpdateWireEdgeCache(MekEdge& edge);

  // --- Clearing, references, persistence, checks ---

  // The cell's data cache for the key, with a reference for the caller.
  virtual MekStatus GetCellDataCache(MekCell& cell, const MekTessDataCache*& data);
  virtual MekStatus ClearBodyCache(MekBody& body);
  virtual MekStatus ClearFaceCache(MekFace& face);
  virtual MekStatus ClearFaceDeltaCache(MekFace& face);
  virtual MekStatus ClearEdgeCache(MekEdge& edge);
  virtual MekStatus AddRefCacheItem(MekBody& body);
  virtual MekStatus AddRefCacheItem(MekCell& cell);
  // With delta non-zero a face's delta item goes too, unless it is persistent.
  virtual MekStatus ReleaseCacheItem(MekBody& body, unsigned char delta = 0);
  virtual MekStatus ReleaseCacheItem(MekCell& cell, unsigned char delta = 0);
  virtual MekStatus SetCachePersistent(MekBody& body);
  virtual MekStatus SetDeltaCachePersistent(MekBody& body, MekListPtrMekCell* cells);
  virtual MekStatus SetFaceCachePersistent(MekFace& face);
  virtual MekStatus SetFaceDeltaCachePersistent(MekFace& face);
  virtual MekStatus SetWireEdgeCachePersistent(MekEdge& edge);
  // S_OK when every cell has its cache, S_FALSE when one lacks it.
  virtual MekStatus CheckCache(MekBody& body);
  virtual MekStatus CheckDeltaCache(MekBody& body, MekListPtrMekCell* cells);
  virtual MekStatus CheckFaceCache(MekFace& face);
  virtual MekStatus CheckFaceDeltaCache(MekFace& face);
  MekStatus CheckWireEdgeCache(MekEdge& edge);
  virtual MekStatus EmptyLocalDataTessellation(MekEdge& edge);
  virtual MekStatus EmptyLocalDataTessellation(MekFace& face);

  // --- Polyhedral maps ---

  virtual MekStatus FillVertexToPolyPointMap(MekFace* face, MekIPolySurface* surface,
                                             MekMapOfVertexToPolySurfaceVertex* map);
  virtual MekStatus FillEdgeToPolyLineMap(MekFace* face, MekIPolySurface* surface,
                                          MekMapOfEdgeToPolySurfaceVertexLine* map);

  // --- Working data from the caches ---

  // The face's working data brought up to date from the caches: with alone 0 (and outside global mode) merged with
  // its neighbours along every edge, and remembered as completed.
  MekStatus ComputeFaceWTData(MekFace& face, MekFaceWTData*& faceData, int alone);
  // The edge's working data brought up to date; with alone non-zero a separate record that the caller deletes.
  MekStatus GetEdgeWTData(MekEdge& edge, MekEdgeWTData*& edgeData, short* status, int alone);
  // The face's edges: those of its uses in the working data, else its own cells of dimension 1.
  void GetAllCells(MekFace& face, MekListPtrMekCell& cells) const;

  int GetWorkingMode() const { return _WorkingMode; }
  int GetCacheFormat() const { return _CacheFormat; }
  int GetGeomVisu() const { return _GeomVisu; }
  int GetGlobalMode() const { return _GlobalMode; }
  int GetMicronMode() const { return _MicronMode; }
  MekBody* GetBody() const { return _Body; }
  bool IsBodyPrepared() const { return _BodyPrepared != 0; }
  MekWTData* GetWTData() const { return _Data; }
  MekTessBuilder* GetBuilder() const { return _Builder; }
  MekRIXZorSettings* GetSettings() const { return _Settings.get(); }
  const MekTessellateParamCache* GetKey() const { return _Key; }
  MekTessStore* GetStorage() const { return _Store; }

 protected:
  // The three mesher runs. A body run meshes the listed faces, or all, that lack a cache (mode 0) or an inside-delta
  // cache (mode 1); any other mode meshes none. It answers S_FALSE when the mesher had nothing to do or a face it ran
  // got no cache.
  MekStatus Run(MekBody& body, MekListPtrMekCell* cells, int mode, const char* name);
  MekStatus Run(MekFace& face, const char* name);
  MekStatus Run(MekEdge& edge, const char* name);

 private:
  class Run_T;

  MekStatus UpdateCache(MekDomain& domain);
  MekStatus UpdateCache(MekVolume& volume);
  MekStatus ClearCache(MekCell& cell);

  MekStatus ProcessBody(MekBody& body, Command_T command, MekListPtrMekCell* cells);
  MekStatus ProcessDomain(MekDomain& domain, Command_T command, MekListPtrMekCell* cells);
  MekStatus ProcessVolume(MekVolume& volume, Command_T command, MekListPtrMekCell* cells);
  MekStatus ProcessFace(MekFace& face, Command_T command);
  MekStatus ProcessWireEdge(MekEdge& edge, Command_T command);

  // The container's factory set to the body's.
  void SetFactory(MekBody& body);
  bool HasFaceCache(MekFace& face);
  bool HasEdgeCache(MekEdge& edge);
  // Fresh working data for the body in place of the old ones, laid out for it when prepare is set; the completed
  // faces are forgotten and the body-prepared flag follows prepare.
  MekStatus ReplaceWTData(MekBody* body, int prepare);
  // Lays out what the working data lack of the face, or of the edge (with its faces when it bounds some, else as a
  // wire edge); the working data are made when there are none. E_FAIL without builder.
  MekStatus LayOut(MekFace& face);
  MekStatus LayOut(MekEdge& edge);
  // The records of a face, or an edge, whose cache went, put back to be filled again.
  void ForgetFace(MekFace& face, bool edgeCachesGone);
  void ForgetEdge(MekEdge& edge);
  // After a run that left the face without its cache: its record and those of its edges without a cache go back to
  // unfilled, so that the next run starts afresh.
  void DropHalfMade(MekFace& face);
  // Gives a pattern copy its reference's caches, moved; true when the face got its cache.
  bool TransferFromReference(MekFace& face);
  // A readable face cache without vertex UVs in either precision.
  bool LacksVertexUVs(MekFace& face);
  // Checks that the run wrote every line of the face and files its face data cache; E_FAIL when a line is missing.
  MekStatus AttachFaceCache(MekFace& face);
  // The builder's free-vertex point in a new array of three; S_OK with none without a builder.
  MekStatus FreeVertexCoordinates(MekVertex& vertex, double*& xyz) const;
  // The modeller edge or vertex behind a handed-out object's support, or null: the keys of the map forms.
  static MekEdge* GetEdgeFromPolyCurve(const MekIPolyCurve& curve);
  static MekVertex* GetVertexFromPolyPoint(const MekIPolyPoint& point);
  // The face's inside deltas from its working data after a run; see the source.
  MekStatus AddFaceInsideDeltaCache(MekFace& face, int create);
  // Files the face's delta cache in the container, for delta mode 1; see the source.
  MekStatus CopyDeltaCacheToContainer(MekFace& face);

  MekTessellateParamCacheContainer* _Container = nullptr;
  MekRIXMemoryManager* _MemoryManager = nullptr;
  MekTessellateParam _Parameter;
  MekTessellateParamCache* _Key = nullptr;
  std::unique_ptr<MekRIXZorSettings> _Settings;
  std::unique_ptr<MekTessellate> _LocalTessellator;
  MekWTData* _Data = nullptr;
  MekRIXDeltaCacheAccess _DeltaAccess;
  MekTessFaceCacheAccess _FaceAccess;
  MekTessEdgeCacheAccess _EdgeAccess;
  int _WorkingMode = 0;
  int _CacheFormat = 1;
  int _GeomVisu = 0;
  int _GlobalMode = 0;
  int _MicronMode = 0;
  MekTessBuilder* _Builder = nullptr;
  MekBody* _Body = nullptr;
  unsigned char _BodyPrepared = 0;
  MekTessStore* _Store = nullptr;
  // The faces that each of the two delta builders has looked at; the first keeps the cache it made and could not
  // file.
  std::map<const MekFace*, MekRef<MekTessFaceInsideDeltaCache>> _DeltasAdded;
  std::map<const MekFace*, MekRef<MekTessFaceInsideDeltaCache>> _DeltasUpdated;
  // The faces whose working data were completed with their neighbours.
  std::map<const MekFace*, MekFaceWTData*> _Completed;
};
