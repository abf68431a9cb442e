#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekPolyLists.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/modeller/MekIRIXUVTessellator.h"

class MekCell;
class MekDomain;
class MekGeoFactory;
class MekIPolyCurve;
class MekIPolySurface;
class MekMapOfEdgeToPolySurfaceVertexLine;
class MekMapOfVertexToPolyCurveVertex;
class MekMapOfVertexToPolySurfaceVertex;
class MekMathPolyBuffers;
class MekRIXTessBuilder;
class MekRIXUVEdgeWTData;
class MekRIXUVFaceWTData;
class MekRIXUVTessStoreZor;
class MekRIXUVWTData;
class MekRIXZorSettings;
class MekTessCacheAccess;
class MekTessDataCache;
class MekTessellate;
class MekTessellateParamCache;
class MekTessSettings;
class MekTessStore;
class MekVertex;
class MekVolume;

// Keeps the classic tessellation caches of one body's cells up to date on the UV path: the cells without a cache for
// the run's key are meshed by the mesher through a UV result store, which writes the meshes into the UV working data,
// and the face and edge data caches made from them are filed on the cells. It also makes those caches persistent,
// checks, clears, references and releases them.
//
// It owns its settings, builder, working data and local tessellator. The working data belong to the held body and are
// replaced only when another body is set or run; a face or edge run lays out what they lack. Every public operation
// files under the key that the settings give, at the settings' software configuration; without settings it fails.
class MekRIXZorTessellator : public MekIRIXUVTessellator {
 public:
  // The per-cell commands of the walks over a body. 4 and 5 name nothing; the delta commands, 6 to 11, act on faces
  // only and fail on a wire edge, as does any value without a name.
  enum Command_T : int {
    kUpdate = 0,
    kSetPersistent = 1,
    kCheck = 2,
    kClear = 3,
    kCheckAndCreateDelta = 6,  // a face's delta cache, empty when the face has none
    kUpdateDelta = 7,          // a face's delta cache when some edge has deltas
    kUpdateDeltaAlways = 8,    // a face's delta cache in any case
    kSetDeltaPersistent = 9,
    kCheckDelta = 10,
    kClearDelta = 11,
  };

  MekRIXZorTessellator(const MekTessellateParam& parameter, MekGeoFactory* factory);
  MekRIXZorTessellator(const MekRIXZorTessellator&) = delete;
  MekRIXZorTessellator& operator=(const MekRIXZorTessellator&) = delete;
  ~MekRIXZorTessellator() override;

  // With mode 1 the body is meshed in one run, which is enough when it answers S_OK; otherwise, and with any other
  // mode, every domain is brought up to date cell by cell. The last failure of a domain, else S_OK.
  MekStatus UpdateCache(MekBody& body, int mode) override;
  // S_OK when the face has its cache, else the result of meshing it. Under the pattern switch a copy face takes its
  // reference's caches instead, the reference meshed first when it has none, and answers S_FALSE; a copy that gets no
  // face cache so is meshed. Then the face's inside deltas are found from the working data, a failure there replacing
  // the result; the delta mode (below) says when a delta cache is made.
  MekStatus UpdateFaceCache(MekFace& face) override;
  MekStatus UpdateFaceCache(MekFace& face, int deltaMode);
  // S_OK when the edge has its cache; S_FALSE when a run made it; a failure otherwise.
  MekStatus UpdateWireEdgeCache(MekEdge& edge) override;

  // Holds the body (not owned) and, for another body, lays out fresh working data for it.
  virtual void SetBody(MekBody* body);
  // Recorded only; the runs never use it.
  virtual void SetStorage(MekTessStore* storage) { _Storage = storage; }
  // 0 to 3; other values are ignored.
  virtual void SetWorkingMode(int mode);
  // 0 single, 1 double precision; other values are ignored, and the builder gets the format in both cases.
  virtual void SetCacheFormat(int format);
  // 1 files the caches in the session's container, 0 in the cells' attributes; other values are ignored.
  virtual void SetGeomVisu(int geomVisu);

  // The cell's data cache for the key, with a reference for the caller.
  virtual MekStatus GetCellDataCache(MekCell& cell, const MekTessDataCache*& data);

  virtual MekStatus ClearBodyCache(MekBody& body);
  // The face's cache and those of its edges go.
  virtual MekStatus ClearFaceCache(MekFace& face);
  virtual MekStatus ClearEdgeCache(MekEdge& edge);
  // The reference counts of the cached items: every face, then every edge, of a body; one cell of dimension 1 or 2.
  virtual MekStatus AddRefCacheItem(MekBody& body);
  virtual MekStatus AddRefCacheItem(MekCell& cell);
  virtual MekStatus ReleaseCacheItem(MekBody& body);
  virtual MekStatus ReleaseCacheItem(MekCell& cell);
  // Made first when missing, then marked to be saved with the model, a face with its edges.
  virtual MekStatus SetCachePersistent(MekBody& body);
  virtual MekStatus SetFaceCachePersistent(MekFace& face);
  virtual MekStatus SetWireEdgeCachePersistent(MekEdge& edge);
  // S_OK when every cell has its cache, S_FALSE when one lacks it.
  virtual MekStatus CheckCache(MekBody& body);
  virtual MekStatus CheckFaceCache(MekFace& face);
  MekStatus CheckWireEdgeCache(MekEdge& edge);
  // The face's inside-delta cache, found from the cells' caches, meshing the face first when it has none. Delta mode 0
  // makes a delta cache only when some edge has deltas, 1 an empty one without looking, 2 one in any case. A face is
  // looked at once in the tessellator's life: S_FALSE then, as when no cache was made; E_FAIL for an edge without
  // its cache.
  virtual MekStatus UpdateFaceInsideDeltaCache(MekFace& face, int deltaMode);
  // The delta commands over every face of a body; a wire edge fails them. When a list is given, it receives each face
  // whose own answer is S_OK, once, and each wire edge met while its domain had answered S_OK so far.
  virtual MekStatus CheckAndCreateDeltaCache(MekBody& body, MekListPtrMekCell* cells);
  virtual MekStatus UpdateDeltaCache(MekBody& body, MekListPtrMekCell* cells);
  virtual MekStatus SetDeltaCachePersistent(MekBody& body, MekListPtrMekCell* cells);
  virtual MekStatus CheckDeltaCache(MekBody& body, MekListPtrMekCell* cells);
  // Made first in delta mode 0 when missing, then marked to be saved with the model.
  virtual MekStatus SetFaceDeltaCachePersistent(MekFace& face);
  // S_OK when the face has a delta cache, else S_FALSE.
  virtual MekStatus CheckFaceDeltaCache(MekFace& face);
  virtual MekStatus ClearFaceDeltaCache(MekFace& face);
  // The edge's delta count, -1 while unknown, from its working data (0 for a wire edge), the cells that carry its
  // deltas moved to the end of the list; in geometric visualisation from the delta caches of the faces around it.
  // S_OK; E_FAIL without working data.
  virtual MekStatus GetDeltaStatus(MekEdge& edge, int& count, MekListPtrMekCell* cells);
  // The face's split count, -1 while unknown, from its working data, completed with its neighbours first when its
  // edges are not all merged, the cells that carry its deltas appended to the list; in geometric visualisation from
  // the delta caches of the faces around it. S_OK, also for a face the working data do not know; E_FAIL without
  // working data.
  virtual MekStatus GetDeltaStatus(MekFace& face, int& count, MekListPtrMekCell* cells);
  // The deltas that the delta caches of the faces along the edge record for it, each found first where missing (in
  // delta mode 0), and the faces that hold some. A wire edge counts 0; the answer of the last read, E_FAIL for an
  // edge the working data do not know.
  virtual MekStatus GetDeltaStatusFromNeighborDeltaCache(MekEdge& edge, int& count, MekListPtrMekCell* cells);
  // The deltas that the faces around a face record for its edges, each found first where missing (in delta mode 2),
  // and the faces that hold some; the answer of the last read. E_FAIL for a face the working data do not know.
  virtual MekStatus GetDeltaStatusFromNeighborDeltaCache(MekFace& face, int& count, MekListPtrMekCell* cells);
  // Look the cell's working data up and change nothing.
  virtual MekStatus EmptyLocalDataTessellation(MekEdge& edge);
  virtual MekStatus EmptyLocalDataTessellation(MekFace& face);

  // Polyhedral views of the cells' caches. Each brings the cell's working data up to date from the caches first,
  // meshing only cells without one; with alone non-zero a cell is read by itself, its edges not merged with those of
  // its neighbours. The caller owns every array handed out and one reference on every object, also those in lists
  // and maps. E_FAIL without working data or builder.
  //
  // The face's mesh with room for its split points, a vertex line per edge use and a surface vertex per modeller
  // vertex; the orientation short becomes 1 or -1 for the face against its mesh, else 2.
  virtual MekStatus GetPolySurface(MekFace& face, MekIPolySurface*& surface, MekListPtrMekIPolySurfaceVertexLine* lines,
                                   MekListPtrMekIPolySurfaceVertex* vertices, short* orientation, int alone);
  // Entries keyed by the edge or vertex behind each element's support, a null key for one without.
  virtual MekStatus GetPolySurface(MekFace& face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                   MekMapOfVertexToPolySurfaceVertex* vertices, short* orientation, int alone);
  virtual MekStatus GetPolySurface(MekFace& face, MekIPolySurface*& surface, short* orientation, int alone);
  // The cached iso lines of the face as vertex lines on the surface, in a new array (delete[]); the count, or the
  // value of E_FAIL for a face that the working data do not know, of E_OUTOFMEMORY for refused memory.
  virtual unsigned GetPolySurfaceIsoVertexLines(MekFace& face, MekIPolySurface& surface,
                                                MekIPolySurfaceVertexLine**& lines);
  virtual MekStatus GetFaceVsMeshOrientation(MekFace& face, int& orientation);
  virtual MekStatus GetMeshVsTessCacheOrientation(MekFace& face, int& orientation);
  // The edge's merged polyline; with a list or map its end vertices as curve vertices.
  virtual MekStatus GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, MekListPtrMekIPolyCurveVertex* vertices,
                                 short* status, int alone);
  virtual MekStatus GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                                 short* status, int alone);
  virtual MekStatus GetPolyCurve(MekEdge& edge, MekIPolyCurve*& curve, short* status, int alone);
  virtual MekStatus GetPolyPoint(MekVertex& vertex, MekIPolyPoint*& point);
  // The face's, or the edge's, rebuilt mesh as flat buffers with a reference for the caller.
  virtual MekStatus GetPolyBuffers(MekFace& face, const MekMathPolyBuffers*& buffers, short& orientation, int alone);
  virtual MekStatus GetEdgePolyBuffers(MekEdge& edge, const MekMathPolyBuffers*& buffers, short& status, int alone);
  // A new array of three (delete[]), or null.
  virtual MekStatus GetVertexCoordinates(MekVertex& vertex, float*& xyz);
  virtual MekStatus GetVertexCoordinates(MekVertex& vertex, double*& xyz);
  // The surface vertices of the face's edge ends, by the mesh vertex numbers that its rebuild puts there; a vertex
  // already mapped under another number makes the result E_FAIL for good, and the walk goes on.
  virtual MekStatus FillVertexToPolyPointMap(MekFace* face, MekIPolySurface* surface,
                                             MekMapOfVertexToPolySurfaceVertex* map);
  // A vertex line per edge use on the surface, holding the vertex numbers that the face's merged rebuild puts along it.
  virtual MekStatus FillEdgeToPolyLineMap(MekFace* face, MekIPolySurface* surface,
                                          MekMapOfEdgeToPolySurfaceVertexLine* map);

  int GetWorkingMode() const { return _WorkingMode; }
  int GetCacheFormat() const { return _CacheFormat; }
  int GetGeomVisu() const { return _GeomVisu; }
  MekBody* GetBody() const { return _Body; }
  MekRIXUVWTData* GetWTData() const { return _Data.get(); }
  MekRIXTessBuilder* GetBuilder() const { return _Builder.get(); }

 private:
  class Run_T;
  friend class UVTessellatorWalksTest;

  MekStatus Run(MekBody& body, const char* name);
  MekStatus Run(MekFace& face, const char* name);
  MekStatus Run(MekEdge& edge, const char* name);
  MekStatus UpdateCache(MekDomain& domain);
  MekStatus UpdateCache(MekVolume& volume);
  MekStatus ClearCache(MekCell& cell);
  // The face access for a face, the edge access for an edge, pointed at the cell; null for other cells.
  MekTessCacheAccess* AccessFor(MekCell& cell);
  // The face's edges: those of its uses in the working data, else its own cells of dimension 1.
  void GetAllCells(MekFace& face, MekListPtrMekCell& cells) const;

  MekStatus ProcessBody(MekBody& body, Command_T command, MekListPtrMekCell* cells);
  MekStatus ProcessDomain(MekDomain& domain, Command_T command, MekListPtrMekCell* cells);
  MekStatus ProcessVolume(MekVolume& volume, Command_T command, MekListPtrMekCell* cells);
  MekStatus ProcessFace(MekFace& face, Command_T command);
  MekStatus ProcessWireEdge(MekEdge& edge, Command_T command);

  // The run's key, from the settings.
  MekTessellateParamCache Key() const;
  bool HasFaceCache(MekFace& face);
  bool HasEdgeCache(MekEdge& edge);
  // Working data for the body, laid out by the builder, in place of the old ones.
  MekStatus ReplaceWTData(MekBody* body);
  // Lays out what the working data lack of the face or of the edge; made when there are none. E_FAIL without builder.
  MekStatus LayOut(MekFace& face);
  MekStatus LayOut(MekEdge& edge);
  // The builder's layout of a face that the working data lack; a layout refused memory leaves no record.
  MekStatus LayOutRecord(MekFace& face);
  // The records of a face, or an edge, whose cache went, put back to be filled again.
  void ForgetFace(MekFace& face, bool edgeCachesGone);
  void ForgetEdge(MekRIXUVEdgeWTData& edgeData, bool cacheGone);
  void ForgetEdge(MekEdge& edge);
  // Under the pattern switch, gives a copy face its reference's caches moved; true when the face got its cache.
  bool TransferFromReference(MekFace& face);
  // The face's inside deltas from its working data after a run, in a delta cache made at the first edge with
  // deltas, or at once when createAlways is set; filed on the face and kept by its working data. A face is looked at
  // once: later calls give S_FALSE, or S_OK when the first kept a cache that it could not file.
  MekStatus AddFaceInsideDeltaCache(MekFace& face, int createAlways);
  // Completes the face's working data and files their face data cache on the face.
  MekStatus AttachFaceCache(MekFace& face);
  // The face's working data filled from its cache and, unless alone, those of the faces around it with every edge
  // merged and placed. The working data of a face, or a separate record of an edge with alone, which the caller
  // deletes.
  MekStatus ComputeFaceWTData(MekFace& face, MekRIXUVFaceWTData*& data, int alone);
  MekStatus GetEdgeWTData(MekEdge& edge, MekRIXUVEdgeWTData*& data, short* status, int alone);
  // Positions and tangents of the edge's merged points, once.
  MekStatus PlaceEdge(MekRIXUVEdgeWTData& edge) const;
  // The builder's free-vertex point in a new array of three; S_OK with none without a builder.
  MekStatus FreeVertexCoordinates(MekVertex& vertex, double*& xyz) const;

  MekTessellateParam _Parameter;
  std::unique_ptr<MekRIXZorSettings> _Settings;
  std::unique_ptr<MekTessellate> _LocalTessellator;
  std::unique_ptr<MekRIXUVWTData> _Data;
  MekTessFaceCacheAccess _FaceAccess;
  MekTessEdgeCacheAccess _EdgeAccess;
  int _WorkingMode = 0;
  int _CacheFormat = 1;
  int _GeomVisu = 0;
  std::unique_ptr<MekRIXTessBuilder> _Builder;
  MekBody* _Body = nullptr;
  MekTessStore* _Storage = nullptr;
  // The faces that each of the two delta builders has looked at, for the tessellator's life; the first keeps the
  // delta cache that it made and could not file.
  std::map<const MekFace*, MekRef<MekTessFaceInsideDeltaCache>> _DeltasAdded;
  std::map<const MekFace*, bool> _DeltasUpdated;
};
