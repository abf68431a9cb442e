#pragma once

#include <cstdint>
#include <memory>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVGrowableArray.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2.h"

class ActiveBoundary;
class MekRIXUVEdgeBreakerDecoder;
class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceEdgeIndexTable;
class MekRIXUVFaceMeshCurveBuffersIter2Impl;
class MekRIXUVFaceMeshTessellateFaceEdgeIter;
class MekRIXUVFaceMeshTessellatePointIter;
class MekRIXUVFaceMeshTessellateTrianIter;

// The face buffers view over one compressed face mesh read from a cache blob. It decodes lazily and only what is
// asked: the face's boundary and the connectivity on first need, kept until the next Load; normals, surface
// parameters, corners and each edge's numbers and parameters on every request, into the pool's scratch arrays,
// which the next request on the same pool overwrites. The inner and delta coordinates are decoded once per load into
// an array of the view's own, so that other views of the pool leave them intact.
//
// Edges are looked up in constant time: through a hint (the entry's index), else at the cursor or the entry after
// it. A lookup out of boundary order fails. Once the connectivity has failed, the view keeps failing until its next
// Load. The view holds one reference on its pool and reads the topology, which must outlive it.
class MekRIXUVFaceMeshBuffers2Impl final : public MekRIXUVFaceMeshBuffersItf2, public MekCachePooled {
 public:
  // One per boundary edge, in the order of the record's edge records.
  struct EdgeEntry {
    std::uint32_t _Record = 0;
    // The first of the entry's min(n, 4) words in the compact storage: first, last, second and second-to-last
    // numbers; the numbers in between run consecutively from the second to the second-to-last.
    std::uint32_t _Compact = 0;
    MekUVEdgeHandle _Edge = nullptr;
    // The connectivity has given the entry its numbers.
    bool _Numbered = false;
  };

  MekRIXUVFaceMeshBuffers2Impl(const MekRIXUVAbstractTopo* topology, MekRIXUVFaceCacheMemPool* pool);
  ~MekRIXUVFaceMeshBuffers2Impl() override;
  MekRIXUVFaceMeshBuffers2Impl(const MekRIXUVFaceMeshBuffers2Impl&) = delete;
  MekRIXUVFaceMeshBuffers2Impl& operator=(const MekRIXUVFaceMeshBuffers2Impl&) = delete;

  // Drops everything decoded, then reads the blob: a negative result of the decoding, else the attachment of the
  // connectivity block.
  MekStatus Load(MekUVFaceHandle face, const MekRIXUVTessCodeVersion& codeVersion, const unsigned char* blob,
                 unsigned size);

  MekStatus GetFaceEdgesIterator(MekRIXUVFaceEdgesIter2*& iterator) override;
  MekStatus GetFullVerticesIterator(MekRIXUVFaceFullVerticesIter2*& iterator) override;
  unsigned GetNbPoints() const override;
  // The op count of the connectivity block.
  unsigned GetNbTriangles() const override;
  bool AreCoordsAvailable() const override;
  bool AreNormalsAvailable() const override;
  bool AreUVsAvailable() const override;
  MekRIXUVFaceMeshCurveBuffersIter2* GetCurveBuffersIterator() const override;
  // Builds the connectivity first; the edge must be at the cursor or the entry after it.
  MekStatus GetCurveBuffers(MekUVEdgeHandle edge, MekRIXUVFaceMeshCurveBuffersItf2*& buffers) const override;
  // Triangles turn like the face: in mesh order.
  MekStatus GetTriangles(unsigned& triangleCount, unsigned& boundaryCount, unsigned& innerCount, bool wantCorners,
                         const unsigned*& corners, bool& inMeshOrder, bool& callerOwns) const override;
  // Inner coordinates, normals of both groups and inner UVs; boundary coordinates come from the edge meshes and are
  // refused (E_FAIL) when the record has coordinates and boundary vertices.
  MekStatus GetBuffers(bool reserved, bool wantBoundaryCoords, unsigned& boundaryCoordCount,
                       const double*& boundaryCoords, bool wantBoundaryNormals, unsigned& boundaryNormalCount,
                       const double*& boundaryNormals, bool wantBoundaryUVs, unsigned& boundaryUVCount,
                       const double*& boundaryUVs, bool wantInnerCoords, unsigned& innerCoordCount,
                       const double*& innerCoords, bool wantInnerNormals, unsigned& innerNormalCount,
                       const double*& innerNormals, bool wantInnerUVs, unsigned& innerUVCount, const double*& innerUVs,
                       bool& callerOwns) const override;
  // Fresh copies that the caller frees with MekRIXUVFree; S_FALSE without inner vertex, E_FAIL without a grid.
  MekStatus GetSurfParamSubdivision(unsigned& count, const unsigned char*& uBytes, unsigned& uSize,
                                    const unsigned char*& vBytes, unsigned& vSize, const unsigned*& uIndices,
                                    const unsigned*& vIndices, const unsigned*& kinds,
                                    unsigned char& callerOwns) const override;
  MekStatus GetTessIterators(MekRIXTessellatePointIter*& points, MekRIXTessellateTrianIter*& triangles,
                             MekRIXTessellateFaceEdgeIter*& faceEdges) override;

  // The point number of the k-th point of the edge.
  MekStatus GetPointOfEdgeVertex(MekUVEdgeHandle edge, int hint, unsigned k, unsigned& number) const;

  // --- For the cached-mesh iterators; each output holds the whole face ---

  // 3 V doubles; only for a face without inner or delta point, from the edge meshes through the topology.
  MekStatus GetAllPoints(double* out) const;
  MekStatus GetAllPointsAsFloats(float* out) const;
  // 2 V doubles: the boundary points from the topology's edge evaluation, the inner ones from the record.
  MekStatus GetAllUVs(double* out) const;
  MekStatus GetAllUVsAsFloats(float* out) const;
  // E_FAIL: a decoded view gives no normals through the iterators.
  MekStatus GetAllNormals(float* out) const;
  // 3 T words.
  MekStatus GetAllTriangleCorners(unsigned* out) const;

  // --- For the curve buffers, the edge index table and the iterators ---

  // The index of the edge's entry, or -1: the hint's entry when it holds the edge, else the cursor's or the next
  // one, to which the cursor then moves.
  int LookUpEdge(MekUVEdgeHandle edge, int hint) const;
  // Builds the boundary, the edge table and the connectivity once; later calls give the first result.
  MekStatus EnsureConnectivity() const;
  // The point numbers of the entry's edge in edge order, in the pool's edge-index array; null when they cannot be had
  // or are not below the vertex count.
  const std::uint32_t* GetPointsOfEntry(int entry, unsigned& count) const;
  // Keeps the four numbers that give back the others; E_FAIL for another count, an explicit record, or numbers
  // that do not run consecutively between the second and the second to last.
  MekStatus SetPointsOfEntry(int entry, unsigned count, const std::uint32_t* numbers) const;
  unsigned GetNbPointsOfEntry(int entry) const;
  // The entry's normalised parameters in edge order, in the view's own array: explicit, or expanded from the
  // subdivision and reversed for an edge against its curve, or the ends of a two-point edge. Null without them.
  const double* GetParamsOfEntry(int entry) const;

  const MekRIXUVCompressedFaceMesh& GetRecord() const { return _Record; }
  const MekRIXUVEdgeBreakerData& GetBlock() const { return _Block; }
  const MekRIXUVAbstractTopo* GetTopology() const { return _Topology; }
  MekRIXUVFaceCacheMemPool* GetPool() const { return _Pool; }
  MekUVFaceHandle GetFaceHandle() const { return _Face; }
  const MekRIXUVTessCodeVersion& GetCodeVersion() const { return _CodeVersion; }
  // Computes the boundary on first need; null when it fails.
  const MekRawCollMekUVEdgeHandle* GetEdges() const;
  const MekRIXUVFaceEdgeRecord& GetEdgeRecord(int entry) const {
    return _Record._Records[_Table[static_cast<std::uint32_t>(entry)]._Record];
  }
  unsigned GetNbEntries() const { return _Table.GetCount(); }
  MekUVEdgeHandle GetEntryEdge(int entry) const { return _Table[static_cast<std::uint32_t>(entry)]._Edge; }
  // The boundary's layout, when the block has no loop description.
  const MekRawCollint& GetLayout() const { return _Layout; }

 private:
  MekStatus EnsureBoundary() const;
  MekStatus BuildConnectivity() const;
  MekStatus EnsureCounts() const;
  MekStatus EnsureCoordinates() const;
  MekStatus GetBoundaryPointsFromEdges(double* out) const;
  MekStatus GetBoundaryUVs(double* out) const;
  void Drop();

  MekRIXUVCompressedFaceMesh _Record;
  MekRIXUVTessCodeVersion _CodeVersion;
  const MekRIXUVAbstractTopo* _Topology;
  MekUVFaceHandle _Face = nullptr;
  MekRIXUVFaceCacheMemPool* _Pool;
  mutable MekRIXUVEdgeBreakerData _Block;

  // The boundary.
  mutable MekRIXFaceBoundaryScratch _BoundaryScratch;
  mutable bool _BoundaryDone = false;
  mutable MekStatus _BoundaryStatus = S_OK;
  mutable MekRawCollMekUVEdgeHandle _Edges;
  mutable std::unique_ptr<MekRawCollMekUVVertexHandle> _FullVertices;
  mutable MekRawCollint _Layout;
  bool _BlockHasLoops = false;

  // The edge table and the connectivity; a failure latches until the next Load.
  mutable bool _ConnectivityDone = false;
  mutable MekStatus _ConnectivityStatus = S_OK;
  mutable MekRIXUVGrowableArray<EdgeEntry> _Table;
  mutable MekRIXUVGrowableULongArray _Compact;
  mutable int _Cursor = 0;
  mutable std::unique_ptr<MekRIXUVEdgeBreakerDecoder> _Decoder;
  mutable std::unique_ptr<ActiveBoundary> _Preparation;
  mutable std::unique_ptr<MekRIXUVFaceEdgeIndexTable> _IndexTable;

  // Counts I, B, D, computed once per load.
  mutable bool _Counted = false;
  mutable std::uint32_t _NbInner = 0;
  mutable std::uint32_t _NbBoundary = 0;
  mutable std::uint64_t _NbDeltas = 0;

  // The inner coordinates, then the delta points', 3 doubles each.
  mutable bool _CoordinatesDone = false;
  mutable MekStatus _CoordinatesStatus = S_OK;
  mutable MekRIXUVGrowableDoubleArray _Coordinates;

  // Working arrays of the view's own.
  mutable MekRIXUVGrowableDoubleArray _EdgeParams;
  mutable MekRIXUVGrowableDoubleArray _EdgeUVs;
  mutable MekRIXUVGrowableDoubleArray _AllPoints;
  mutable MekRIXUVGrowableDoubleArray _LocalParams;

  // The cached-mesh iterators, made by the first GetTessIterators and kept for the view's life, and the curve-buffer
  // iterator last given to the face-edge one.
  struct ReleaseIterator {
    void operator()(MekRIXUVFaceMeshCurveBuffersIter2* iterator) const { iterator->Release(); }
  };
  std::unique_ptr<MekRIXUVFaceMeshCurveBuffersIter2, ReleaseIterator> _GivenCurveBuffers;
  std::unique_ptr<MekRIXUVFaceMeshTessellatePointIter> _PointIter;
  std::unique_ptr<MekRIXUVFaceMeshTessellateTrianIter> _TrianIter;
  std::unique_ptr<MekRIXUVFaceMeshTessellateFaceEdgeIter> _FaceEdgeIter;
};
