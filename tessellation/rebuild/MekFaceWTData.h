#pragma once

#include <memory>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"

class MekEdgeCurveWTData;
class MekFace;
class MekRIXTessFanIter;
class MekRIXTessPointIter;
class MekRIXTessPolyIter;
class MekRIXTessStripeIter;
class MekRIXTessTrianIter;
class MekRIXUVCommonSettings;
class MekTessIsoIter;
class MekRIXMemoryManager;
class MekVertex;
class MekWTData;

// The classic working data of one face: its uses of its edges in boundary order (owned), its cached mesh (data cache
// and local buffers, one reference each), its inside-delta cache, and the split count, the delta vertices that the
// merges of its edges force onto its boundary.
//
// The readers hand the cached mesh back as plain arrays for the rebuild. Their arrays come from the record's arena and
// live as long as it; the array of an iso line is the caller's.
class MekFaceWTData {
 public:
  explicit MekFaceWTData(MekRIXMemoryManager* memory = nullptr) : _MemoryManager(memory) {}
  MekFaceWTData(const MekFaceWTData&) = delete;
  MekFaceWTData& operator=(const MekFaceWTData&) = delete;
  virtual ~MekFaceWTData();

  MekRIXMemoryManager* GetMemoryManager() const { return _MemoryManager; }
  void SetFace(MekFace* face) { _Face = face; }
  MekFace* GetFace() const { return _Face; }
  void SetTag(unsigned tag) { _Tag = tag; }
  unsigned GetTag() const { return _Tag; }
  // The face's orientation in its shell (h), and to its surface (O).
  void SetOrientation(int orientation) { _Orientation = orientation; }
  int GetOrientation() const { return _Orientation; }
  void SetOrientationWrtSurf(short orientation) { _OrientationWrtSurf = orientation; }
  short GetOrientationWrtSurf() const { return _OrientationWrtSurf; }
  // Stored and returned in the order given.
  void Set2DBox(const double box[4]);
  void Get2DBox(double box[4]) const;
  void SetNbVertices(unsigned count) { _NbVertices = count; }
  unsigned GetNbVertices() const { return _NbVertices; }
  void SetNbTriangles(unsigned count) { _NbTriangles = count; }
  unsigned GetNbTriangles() const { return _NbTriangles; }
  void SetNbSplits(unsigned count) { _NbSplits = count; }
  unsigned GetNbSplits() const { return _NbSplits; }
  void SetContextualCompleted(unsigned char completed) { _ContextualCompleted = completed; }
  unsigned char ContextualCompleted() const { return _ContextualCompleted; }
  // Set once the builder made the face's loops, its use array and a use for every edge. A record without the mark,
  // as memory refused halfway through its layout leaves it, is laid out again rather than trusted.
  void SetLaidOut(bool laidOut) { _LaidOut = laidOut; }
  bool IsLaidOut() const { return _LaidOut; }
  // 1 while the mesh is in the standard layout, 0 once it is in the visualisation layout.
  unsigned char TrianglesOrientedAsSurf() const { return _TrianglesOrientedAsSurf; }
  // The layout sign s of a mesh in the visualisation layout, 0 in the standard one.
  short GetLayoutSign() const { return _LayoutSign; }

  // Room for n uses, all null; nothing for 0. E_OUTOFMEMORY when refused.
  MekStatus InitCurvesWTData(unsigned n);
  // Appends while below capacity; otherwise the call is ignored (the caller keeps the use).
  bool AddCurveWTData(MekEdgeCurveWTData* use);
  // From 1; null outside.
  MekEdgeCurveWTData* GetCrvWTData(unsigned i) const;
  unsigned GetNbCrvs() const { return _NbUses; }

  // The loop count, vertex records for the vertices that stand alone in a loop, and the vertex-in-face map when there
  // are such vertices. Nothing without a container.
  MekStatus InitLoopsWTData(MekWTData* container);
  unsigned GetNbLoops() const { return _NbLoops; }
  void AddVertexInFace(MekVertex* vertex, int index);
  const MekMapOfPtrToInt* GetVertexInFaceMap() const { return _VertexInFace.get(); }
  int GetNumberOfVertexInFace() const { return _VertexInFace ? _VertexInFace->Size() : 0; }

  // Each holds one reference on what it keeps and lets the previous one go.
  void SetData(MekTessFaceDataCache* cache) {
    _DataCache = MekRef<MekTessFaceDataCache>(cache);
    MeshChanged();
  }
  // With one more reference for the caller, or null.
  MekTessFaceDataCache* GetData() const;
  void SetDeltaCache(MekTessFaceInsideDeltaCache* cache) { _DeltaCache = MekRef<MekTessFaceInsideDeltaCache>(cache); }
  MekTessFaceInsideDeltaCache* GetDeltaCache() const { return _DeltaCache.Get(); }
  void SetLocalData(MekMathPolyBuffers* buffers) {
    _LocalBuffers = MekRef<MekMathPolyBuffers>(buffers);
    MeshChanged();
  }
  // The local buffers, else the data cache's combined ones; E_FAIL without either. No reference is added.
  MekStatus GetLocalData(MekMathPolyBuffers*& buffers) const;

  // A number that changes whenever the record takes other buffers or another cache, so that its uses know when to
  // look their lines up again.
  unsigned GetMeshGeneration() const { return _MeshGeneration; }
  // Whether the uses read the boundary lines normalised: those of a mesh taken from a cache, whose writer may have
  // kept curve parameters.
  bool NormalisesLines() const { return _NormalisesLines; }

  // Takes a cached mesh into the record: checks every stored index against the vertices, keeps the cache and makes
  // its combined buffers the local ones, by reference. Its boundary lines are read in place through the uses, which
  // normalise a line of curve parameters in a copy of their own. Counts and layout come from the cache. E_FAIL, the
  // record left unfilled, for a cache without buffers or with an index out of place.
  MekStatus TakeCachedMesh(MekTessFaceDataCache& cache);
  // Back to unfilled: counts 0, no data cache, no local buffers (and so no boundary lines for its uses), delta status
  // -1 and no delta cells.
  void Reset();

  // The mesher's result of the face made into its data cache and local buffers (ClassicFaceStores.cpp). The format
  // points to the store's cache format: none or 0 single precision, 1 double precision. A store that fails attaches
  // nothing; E_OUTOFMEMORY when the cache or a buffer cannot be made.
  // The iso form: points and iso lines; on a face that already has its cache it only adds the lines.
  MekStatus StoreData(unsigned char singleNormal, int pointCount, MekRIXTessPointIter* points, int isoCount,
                      MekTessIsoIter* isoLines, const MekRIXUVCommonSettings* settings, const int* format);
  // The mesh form, in the standard layout: points, strips, fans and isolated triangles; polygons are not read.
  MekStatus StoreData(unsigned char singleNormal, int pointCount, MekRIXTessPointIter* points, int stripCount,
                      MekRIXTessStripeIter* strips, int fanCount, MekRIXTessFanIter* fans, int polygonCount,
                      MekRIXTessPolyIter* polygons, int triangleCount, MekRIXTessTrianIter* triangles,
                      const MekRIXUVCommonSettings* settings, const int* format);
  // The layout kept for display: single precision whatever the format, triangles turned to face out of the material
  // by the layout sign, which the cache keeps as its orientation and its layout mark.
  MekStatus StoreDataForGeomVisu(unsigned char singleNormal, int pointCount, MekRIXTessPointIter* points,
                                 int stripCount, MekRIXTessStripeIter* strips, int fanCount, MekRIXTessFanIter* fans,
                                 int polygonCount, MekRIXTessPolyIter* polygons, int triangleCount,
                                 MekRIXTessTrianIter* triangles, const MekRIXUVCommonSettings* settings,
                                 const int* format);
  // Whether the stores make caches of the combined form (the default) or of separate records.
  void SetCombinedCaches(bool combined) { _CombinedCaches = combined; }

  // Readers of the cached mesh.
  // The cache's combined buffers with a reference for the caller; E_FAIL without cache or buffers.
  MekStatus GetPolyBuffers(const MekMathPolyBuffers*& buffers) const;
  // The triangles of the mesh, corners as vertex numbers; with delta, the strips and fans that no delta segment
  // touches stay strips and fans at the end of the array. See the source.
  MekStatus GetDataAsTriangles(const unsigned*& array, unsigned& capacity, unsigned& triangleCount,
                               unsigned& stripCount, unsigned& stripVertexCount, unsigned& fanCount,
                               unsigned& fanVertexCount, unsigned& vertexCount, unsigned char& orientedAsSurface,
                               unsigned char& callerOwns, unsigned char withDelta) const;
  // Positions, normals and UVs as doubles; an item not wanted or not held comes with count 0 and no array.
  MekStatus GetDataGeometry(unsigned char wantPositions, unsigned& positionCount, const double*& positions,
                            unsigned char wantNormals, unsigned& normalCount, const double*& normals,
                            unsigned char wantUvs, unsigned& uvCount, const double*& uvs,
                            unsigned char& callerOwns) const;
  // Line i from 1 as vertex numbers, the caller's array; null and count 0 outside, null beside the line's length when
  // its memory is refused.
  MekRIXUVArray<int> GetIsoVertexLineIndicesBuffer(int i, int& count) const;
  int GetNbIsoVertexLines() const;

  // The face's split count once every edge is merged, -1 before; delta cells go to the list.
  MekStatus GetDeltaStatus(int& status, MekListPtrMekCell* cells);
  // The delta vertices that the rebuild's walk inserts along every use against its edge's merged list: the split
  // count of sound data, and the right one after the record was reset and refilled.
  unsigned DeriveNbSplits() const;
  // Counts the uses that lack their edge curve or p-curve, and reports them. S_OK.
  MekStatus Verify(int& missing) const;
  // Frees every array of the local buffers and lets the data cache go.
  MekStatus EmptyLocalDataTessellation();
  MekStatus FinishTessellation() { return S_OK; }

 private:
  class TriangleReader;
  MekTessFaceDataCache* NewCache() const;
  const MekMathPolyBuffers* CombinedBuffers() const;
  void MeshChanged(bool fromCache = false) {
    ++_MeshGeneration;
    _NormalisesLines = fromCache;
  }

  MekRIXMemoryManager* _MemoryManager;
  MekRIXUVArray<MekEdgeCurveWTData*> _Uses;
  MekFace* _Face = nullptr;
  unsigned _Tag = 0;
  std::unique_ptr<MekMapOfPtrToInt> _VertexInFace;
  unsigned _NbLoops = 0;
  unsigned _NbUses = 0;
  unsigned _UseCapacity = 0;
  unsigned _NbVertices = 0;
  unsigned _NbTriangles = 0;
  unsigned _NbSplits = 0;
  int _Orientation = 1;
  short _OrientationWrtSurf = 0;
  double _Box[4] = {};
  unsigned char _TrianglesOrientedAsSurf = 1;
  short _LayoutSign = 0;
  bool _CombinedCaches = true;
  unsigned char _ContextualCompleted = 0;
  bool _LaidOut = false;
  MekRef<MekTessFaceDataCache> _DataCache;
  MekRef<MekTessFaceInsideDeltaCache> _DeltaCache;
  MekRef<MekMathPolyBuffers> _LocalBuffers;
  unsigned _MeshGeneration = 1;
  bool _NormalisesLines = false;
  int _DeltaStatus = -1;
  std::unique_ptr<MekListPtrMekCell> _DeltaCells;
};
