#pragma once

#include <vector>

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/store/MekTessStore.h"

class MekEdgeWTData;
class MekFace;
class MekFaceWTData;
class MekRIXZorSettings;
class MekTessellateParamCache;
class MekTolerance;
class MekWTData;

// The result store of the classic modeller-side tessellator, made for one mesher run. It tells the mesher which cells
// it needs, offers it the edge discretisations already cached, writes every delivered vertex, edge use and face into
// the classic working data, and makes each face's boundary agree with the points of the edges it shares. In global
// mode it files each face's cache itself as the face arrives. Its status keeps the first error met while storing.
//
// Neither the settings nor the working data are owned. The arrays handed out by SetEdge stay the store's until its
// next SetEdge or its end.
class MekTessStoreZor : public MekTessStore {
 public:
  // Working modes other than 1 to 3 become 0, cache formats other than 0 and 1 become 1, geometric visualisation and
  // global mode other than 0 and 1 become 0.
  MekTessStoreZor(MekRIXZorSettings* settings, int workingMode, MekWTData* data, int cacheFormat, int geomVisu,
                  int globalMode);
  MekTessStoreZor(const MekTessStoreZor&) = delete;
  MekTessStoreZor& operator=(const MekTessStoreZor&) = delete;
  ~MekTessStoreZor() override;

  // S_OK, or the first failure met while storing.
  MekStatus GetStatus() const { return _Status; }
  int GetWorkingMode() const { return _WorkingMode; }
  int GetCacheFormat() const { return _CacheFormat; }
  int GetGlobalMode() const { return _GlobalMode; }

  // Every cell outside global mode; in global mode only the cells without a cache of the run's key, and faces whose
  // cache must be read again for their UVs.
  bool DoYouNeed(MekCell* cell) override;
  // 0 in global mode, else the working mode plus one.
  int UseLocalTessellation() override { return _GlobalMode ? 0 : _WorkingMode + 1; }
  int GeomVisu() override { return _GeomVisu; }
  bool IsCacheAvailable(MekEdge* edge) override;

  void SetEdge(MekEdge* edge, int& count, double*& points, double*& parameters,
               MekTessPointOnEdgeCache*& cache) override;
  void GetEdge(MekEdge* edge, int count, const double* points, const double* parameters,
               MekTessPointOnEdgeCache* cache) override;

  using MekTessStore::StoreVertex;
  void StoreVertex(MekVertex* vertex, const MekMathPoint* point, bool isInput, MekFace* face,
                   int numberInFace) override;

  using MekTessStore::StoreEdge;
  // The uses of an edge by the faces it bounds, each written as its face's boundary line under the edge's tag.
  void StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator) override;
  // In global mode, a wire edge's points handed on as a discretisation to keep.
  void StoreEdge(MekEdge* edge, bool isInput, int count, MekMathSetOfPointsND* points, MekMathSetOfPointsND* parameters,
                 MekFace* face, int* numbers) override;

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles) override;
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int isoCount, MekTessIsoIter* isoLines) override;
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles, int isoCount,
                 MekTessIsoIter* isoLines) override;
  // The face just stored keeps no data cache, nor, in global mode, the cache filed on its cell.
  void SetFaceKo() override;

  // Cleans a boundary line up in place: a single point becomes (0, 1) on that point twice; a point that goes backwards,
  // lies below 0 or within epsilon of the one kept before it goes, and a last point too close to its predecessor
  // removes the predecessor instead. E_FAIL for an empty line, or one that does not run from exactly 0 to exactly 1
  // (cleaned all the same).
  static MekStatus CleanLine(std::vector<int>& numbers, std::vector<double>& values, double epsilon);

 private:
  class EdgeUses;

  void KeepFirstFailure(MekStatus status) {
    if (MekFailed(status) && !MekFailed(_Status)) _Status = status;
  }
  MekEdgeWTData* EdgeDataOf(const MekEdge& edge) const;
  MekFaceWTData* FaceDataOf(MekGeometry* geometry) const;
  // The run's key, interned in the query session's container on first need (global mode).
  const MekTessellateParamCache* RegisteredKey(MekCell& cell);
  bool HasCache(MekEdge& edge);
  // The relative comparison factor of the store's tolerance, else of the edge's factory, else the default one.
  double Epsilon(const MekEdge& edge) const;

  MekRIXZorSettings* _Settings;
  const MekTessellateParamCache* _Key = nullptr;
  const MekTolerance* _Tolerance = nullptr;
  MekStatus _Status = S_OK;
  MekWTData* _Data;
  MekTessFaceCacheAccess _FaceAccess;
  MekTessEdgeCacheAccess _EdgeAccess;
  int _WorkingMode;
  int _CacheFormat;
  int _GeomVisu;
  int _GlobalMode;
  std::vector<double> _OfferedPoints;
  std::vector<double> _OfferedParams;
  MekFaceWTData* _LastFace = nullptr;
  // The face whose cache the last face stored filed on its cell, in global mode.
  MekFace* _LastFiled = nullptr;
};
