#pragma once

#include "platform/topology/MekTopologyLists.h"
#include "tessellation/store/MekTessStore.h"

class MekBody;
class MekTessCacheBuilder;
class MekTessFaceDataCache;

// Receives the mesher's results for a cache builder and writes them into the cells' caches under construction: a
// face's points, UVs, normals, triangles, strips and fans, the line of its points along each of its edges, and each
// edge's polyline. Known cells that the run left unchanged take their reference mesh over instead.
//
// The ok byte starts at 1; the first failed check clears it for good, and every later delivery then does nothing.
class MekTessCacheStore final : public MekTessStore {
 public:
  explicit MekTessCacheStore(MekTessCacheBuilder& builder);

  bool IsOk() const { return _Ok; }

  // The store then needs only these faces; with `widen`, the faces next to them in the body too.
  void SetFaceList(const MekListPtrMekFace& faces, bool widen = false, const MekBody* body = nullptr);
  const MekListPtrMekFace& GetFaceList() const { return _Faces; }

  bool DoYouNeed(MekCell* cell) override;

  void StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator, MekTessEdgeIncrInfo* info) override;
  void StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator) override;
  void StoreEdge(MekEdge* edge, bool isInput, int count, MekMathSetOfPointsND* points, MekMathSetOfPointsND* parameters,
                 MekFace* face, int* numbers, MekTessEdgeIncrInfo* info) override;
  void StoreEdge(MekEdge* edge, bool isInput, int count, MekMathSetOfPointsND* points, MekMathSetOfPointsND* parameters,
                 MekFace* face, int* numbers) override;

  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles,
                 MekTessFaceIncrInfo* info) override;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles) override;
  // With iso lines as well: the face is stored without them.
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles, int isoCount,
                 MekTessIsoIter* isoLines, MekTessFaceIncrInfo* info) override;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles, int isoCount,
                 MekTessIsoIter* isoLines) override;
  // Iso lines only: the face is stored with its points and no triangles.
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int isoCount, MekTessIsoIter* isoLines, MekTessFaceIncrInfo* info) override;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int isoCount, MekTessIsoIter* isoLines) override;

 private:
  class EdgeWriter;
  class FaceWriter;

  void Fail();

  MekTessCacheBuilder* _Builder;
  bool _Ok = true;
  MekListPtrMekFace _Faces;
};
