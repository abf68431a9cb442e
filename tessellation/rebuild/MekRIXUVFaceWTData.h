#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVLoopWTData.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"

class MekFace;
class MekMathPolyBuffers;
class MekRIXTessFanIter;
class MekRIXTessPointIter;
class MekRIXTessPolyIter;
class MekRIXTessStripeIter;
class MekRIXTessTrianIter;
class MekRIXUVCommonSettings;
class MekRIXUVWTData;
class MekTessIsoIter;
class MekVertex;

// The working data of one face on the UV cache path. The result store turns the mesher's face into the face's data
// cache through StoreData (the mesh form, or the iso form) or StoreDataForGeomVisu (the layout kept for display);
// FinishTessellation then gives the cache the face's points along each edge use. The builders read the mesh back as
// plain arrays, and ask whether the face must add points on its boundary.
//
// Indices in the cache's poly buffers are coordinate offsets (vertex × 3); in its separate records they are vertex
// numbers. The face owns its edge uses, its loops, its face mesh and its vertex-in-face map, and holds one reference on
// each of its two caches.
class MekRIXUVFaceWTData {
 public:
  MekRIXUVFaceWTData() = default;
  MekRIXUVFaceWTData(const MekRIXUVFaceWTData&) = delete;
  MekRIXUVFaceWTData& operator=(const MekRIXUVFaceWTData&) = delete;
  virtual ~MekRIXUVFaceWTData();

  void SetFace(MekFace* face) { _Face = face; }
  MekFace* GetFace() const { return _Face; }
  void SetTag(unsigned tag) { _Tag = tag; }
  unsigned GetTag() const { return _Tag; }
  // Takes the mesh over; a previous one is deleted.
  void SetFaceMesh(MekRIXUVFaceMeshBuffersItf* mesh) { _FaceMesh.reset(mesh); }
  MekRIXUVFaceMeshBuffersItf* GetFaceMesh() const { return _FaceMesh.get(); }
  void SetNbVertices(unsigned count) { _NbVertices = count; }
  unsigned GetNbVertices() const { return _NbVertices; }
  void SetNbTriangles(unsigned count) { _NbTriangles = count; }
  unsigned GetNbTriangles() const { return _NbTriangles; }
  // The points that the face must add on its boundary after the edge merges.
  void SetNbSplits(unsigned count) { _NbSplits = count; }
  unsigned GetNbSplits() const { return _NbSplits; }
  // The face's orientation in its shell (h), and on its surface (O).
  void SetOrientation(int orientation) { _Orientation = orientation; }
  int GetOrientation() const { return _Orientation; }
  void SetOrientationWrtSurf(short orientation) { _OrientationWrtSurf = orientation; }
  short GetOrientationWrtSurf() const { return _OrientationWrtSurf; }
  // The face's 2D box as the builder sets it, in its surface limits' order (umin, vmin, umax, vmax), handed out
  // unchanged.
  void Set2DBox(const double box[4]) { std::copy_n(box, 4, _Box); }
  void Get2DBox(double box[4]) const { std::copy_n(_Box, 4, box); }
  // 1 when the face's cache lays its mesh out in the standard layout, 0 in the layout kept for display.
  unsigned char TrianglesOrientedAsSurf() const { return _TrianglesOrientedAsSurf; }
  void SetTrianglesOrientedAsSurf(unsigned char standard) { _TrianglesOrientedAsSurf = standard ? 1 : 0; }
  void* GetMesh() const { return nullptr; }

  // Whether the face's new caches keep their mesh in combined poly buffers (the default) or in separate records. The
  // layout kept for display always needs the buffers.
  void SetCombinedCaches(bool combined) { _CombinedCaches = combined; }

  // Both keep the new cache with a reference of their own and let go of the previous one.
  void SetData(MekTessFaceDataCache* cache) { _DataCache = MekRef<MekTessFaceDataCache>(cache); }
  void SetDeltaCache(MekTessFaceInsideDeltaCache* cache);
  // The face data cache with one more reference for the caller, or null.
  MekTessFaceDataCache* GetData() const;
  // How the face's cached mesh was laid out: the mark of its data cache, else that of its face mesh; 0 without
  // either.
  short GetLayoutMark() const;
  // Without a reference added.
  MekTessFaceInsideDeltaCache* GetDeltaCache() const { return _DeltaCache.Get(); }

  // Room for n edge uses; nothing for 0.
  MekStatus InitCurvesWTData(unsigned n);
  // Takes the use over; ignored, and the use deleted, when the face is full.
  void AddCurveWTData(MekRIXUVEdgeCurveWTData* use);
  // Takes the loop over; ignored, and the loop deleted, when the face is full.
  void AddLoopWTData(MekRIXUVLoopWTData* loop, short orientation);
  // From 1; null outside.
  MekRIXUVEdgeCurveWTData* GetCrvWTData(unsigned i) const;
  MekRIXUVLoopWTData* GetLoopWTData(unsigned i, short& orientation) const;
  unsigned GetNbCrvs() const { return static_cast<unsigned>(_Uses.size()); }
  unsigned GetNbLoops() const { return static_cast<unsigned>(_Loops.size()); }
  // Makes the loops from the face's domains; vertices lying in the face get working data in the container.
  MekStatus InitLoopsWTData(MekRIXUVWTData* container);
  void AddVertexInFace(MekVertex* vertex, int value);
  const MekMapOfPtrToInt* GetVertexInFaceMap() const { return _VertexInFace.get(); }
  int GetNumberOfVertexInFace() const { return _VertexInFace ? _VertexInFace->Size() : 0; }

  // The iso form: points and iso lines. The format points to the store's cache format, 0 single and 1 double
  // precision; none means single.
  MekStatus StoreData(unsigned char planar, int pointCount, MekRIXTessPointIter* points, int isoCount,
                      MekTessIsoIter* isoLines, const MekRIXUVCommonSettings* settings, const int* format);
  // The mesh form: points, strips, fans and isolated triangles; the polygons are not read.
  MekStatus StoreData(unsigned char planar, int pointCount, MekRIXTessPointIter* points, int stripCount,
                      MekRIXTessStripeIter* strips, int fanCount, MekRIXTessFanIter* fans, int polygonCount,
                      MekRIXTessPolyIter* polygons, int triangleCount, MekRIXTessTrianIter* triangles,
                      const MekRIXUVCommonSettings* settings, const int* format);
  // The layout kept for display: single precision, and turned where the face's surface-following triangles would
  // face inwards; the cache is marked with the layout sign. E_OUTOFMEMORY when a buffer that it needs cannot be made.
  MekStatus StoreDataForGeomVisu(unsigned char planar, int pointCount, MekRIXTessPointIter* points, int stripCount,
                                 MekRIXTessStripeIter* strips, int fanCount, MekRIXTessFanIter* fans, int polygonCount,
                                 MekRIXTessPolyIter* polygons, int triangleCount, MekRIXTessTrianIter* triangles,
                                 const MekRIXUVCommonSettings* settings, const int* format);
  // Cleans every use's parameters up and gives the cache each use's vertex line; the first failure is returned.
  MekStatus FinishTessellation();

  // The cache's poly buffers, else the face mesh's, with a reference for the caller; E_FAIL without either.
  MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const;
  // The triangles, three vertex numbers each, degenerate ones left out; the array is the caller's (the last flag
  // says so, always 1).
  MekStatus GetDataAsTriangles(unsigned& triangleCount, MekRIXUVArray<unsigned>& triangles, unsigned& vertexCount,
                               unsigned char& orientedAsSurface, unsigned char& callerOwns) const;
  // New double arrays of the wanted items, the caller's; counts 0 and null arrays for the others.
  MekStatus GetDataGeometry(bool wantPositions, unsigned& positionCount, MekRIXUVArray<double>& positions,
                            bool wantNormals, unsigned& normalCount, MekRIXUVArray<double>& normals, bool wantUvs,
                            unsigned& uvCount, MekRIXUVArray<double>& uvs, unsigned char& callerOwns) const;
  int GetNbIsoVertexLines() const;
  // Line i from 1 as vertex numbers, the caller's array; null and count 0 out of range, null beside the line's
  // length when its memory is refused.
  MekRIXUVArray<int> GetIsoVertexLineIndicesBuffer(int i, int& count) const;

  // The face's split count once every edge is merged, -1 before; the delta cells are appended to the list.
  MekStatus GetDeltaStatus(int& status, MekListPtrMekCell* cells);
  // Back to an unfilled face, to be read again: counts 0, no data cache or mesh view, and every use reset.
  void Reset();
  // The split count again from the merges of its edges that stand, as the merges add it up for sound data.
  unsigned DeriveNbSplits();
  // Counts the edge uses that lack their edge curve or p-curve, and reports them.
  MekStatus Verify(int& missing) const;

  // The strips of the display layout turned round, as the store writes them for s = -1: strips of indices in
  // `counts` and `indices`, rewritten in place. With `pairSwap` every pair of indices swaps; otherwise a strip of
  // even length splits in two where its first triangle would come out reversed. Strips of fewer than 3 indices stay.
  static void TurnStrips(std::vector<int>& counts, std::vector<int>& indices, bool pairSwap);

 private:
  MekTessFaceDataCache* NewCache() const;

  std::vector<std::unique_ptr<MekRIXUVEdgeCurveWTData>> _Uses;
  std::vector<std::unique_ptr<MekRIXUVLoopWTData>> _Loops;
  std::vector<short> _LoopOrientations;
  MekFace* _Face = nullptr;
  unsigned _Tag = 0;
  std::unique_ptr<MekMapOfPtrToInt> _VertexInFace;
  std::unique_ptr<MekRIXUVFaceMeshBuffersItf> _FaceMesh;
  unsigned _LoopCapacity = 0;
  unsigned _UseCapacity = 0;
  unsigned _NbVertices = 0;
  unsigned _NbTriangles = 0;
  unsigned _NbSplits = 0;
  int _Orientation = 1;
  short _OrientationWrtSurf = 1;
  double _Box[4] = {};
  unsigned char _TrianglesOrientedAsSurf = 1;
  bool _CombinedCaches = true;
  MekRef<MekTessFaceDataCache> _DataCache;
  MekRef<MekTessFaceInsideDeltaCache> _DeltaCache;
  int _DeltaStatus = -1;
  MekListPtrMekCell _DeltaCells;
};
