#pragma once

#include <memory>
#include <vector>

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/store/MekTessStore.h"

class MekRIXUVEdgeWTData;
class MekRIXUVFaceWTData;
class MekRIXUVTopoRIXImpl;
class MekRIXUVVertexWTData;
class MekRIXUVWTData;
class MekRIXZorSettings;
class MekUVEdgeCacheReader;

// The result store of the UV modeller-side tessellator, made for one mesher run. It offers the mesher the edge
// discretisations that are already cached, writes every delivered vertex, edge and face into the UV working data, and
// files the cache of each freshly sampled edge on the edge. Its status keeps the first error met while storing.
//
// Neither the settings nor the working data are owned; without working data nothing is stored. The arrays handed out
// by SetEdge stay the store's until its next SetEdge or its end.
class MekRIXUVTessStoreZor : public MekTessStore {
 public:
  // Working modes other than 1 to 3 become 0, cache formats other than 0 and 1 become 1, geometric visualisation
  // other than 0 and 1 becomes 0.
  MekRIXUVTessStoreZor(MekRIXZorSettings* settings, int workingMode, MekRIXUVWTData* data, int cacheFormat,
                       int geomVisu);
  MekRIXUVTessStoreZor(const MekRIXUVTessStoreZor&) = delete;
  MekRIXUVTessStoreZor& operator=(const MekRIXUVTessStoreZor&) = delete;
  ~MekRIXUVTessStoreZor() override;

  // S_OK, or the first failure met while storing.
  MekStatus GetStatus() const { return _Status; }
  int GetWorkingMode() const { return _WorkingMode; }
  int GetCacheFormat() const { return _CacheFormat; }

  // The mesher's local-tessellation kind: the working mode plus one.
  int UseLocalTessellation() override { return _WorkingMode + 1; }
  int GeomVisu() override { return _GeomVisu; }

  void SetEdge(MekEdge* edge, int& count, double*& points, double*& parameters,
               MekTessPointOnEdgeCache*& cache) override;
  void GetEdge(MekEdge* edge, int count, const double* points, const double* parameters,
               MekTessPointOnEdgeCache* cache) override;

  using MekTessStore::StoreVertex;
  void StoreVertex(MekVertex* vertex, const MekMathPoint* point, bool isInput, MekFace* face,
                   int numberInFace) override;

  using MekTessStore::StoreEdge;
  // An edge along the faces it bounds: each side fills its face's use of the edge, snapped to the edge's cached
  // parameters, and the two sides are made to agree.
  void StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator) override;
  // A wire edge, as its points and their parameters.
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
  // The face just stored keeps no data cache.
  void SetFaceKo() override;

 private:
  class EdgeSides;

  void KeepFirstFailure(MekStatus status) {
    if (MekFailed(status) && !MekFailed(_Status)) _Status = status;
  }
  // The face's working data, or null after reporting that they are missing.
  MekRIXUVFaceWTData* FaceDataOf(MekGeometry* geometry);
  // The edge's working data among the face edges, else among the wire edges.
  MekRIXUVEdgeWTData* EdgeDataOf(const MekEdge& edge) const;
  bool HasCache(MekEdge& edge);
  void WritePosition(MekRIXUVVertexWTData* vertexData, const double* xyz);
  // Copies a discretisation into the store's own arrays and hands them out.
  void Offer(int n, const double* params, const double* positions, int& count, double*& points, double*& parameters);
  void OfferFromDataCache(MekEdge& edge, int& count, double*& points, double*& parameters);
  void OfferFromReader(MekEdge& edge, int& count, double*& points, double*& parameters);

  MekRIXZorSettings* _Settings;
  MekStatus _Status = S_OK;
  MekRIXUVWTData* _Data;
  MekTessEdgeCacheAccess _EdgeAccess;
  // The reader works on the topology, which therefore goes last.
  std::unique_ptr<MekRIXUVTopoRIXImpl> _Topology;
  std::unique_ptr<MekUVEdgeCacheReader> _Reader;
  int _WorkingMode;
  int _CacheFormat;
  int _GeomVisu;
  std::vector<double> _OfferedPoints;
  std::vector<double> _OfferedParams;
  MekRIXUVFaceWTData* _LastFace = nullptr;
};
