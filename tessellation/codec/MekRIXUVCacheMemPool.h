#pragma once

#include <algorithm>
#include <cstdint>

#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVMemoryStreamReader.h"
#include "tessellation/codec/MekRIXUVSurfParamSubdivision.h"

// A scratch array of a decoding pool. A request for n elements is raised to at least 60; a block of that size or more
// is returned as it is, else it is replaced by one of twice the raised request, without its content. A block never
// shrinks. Without memory the capacity is 0 and the result null. What a request hands out is valid until the next
// request on the same array.
template <class Element>
class MekRIXUVPoolArray {
 public:
  static constexpr std::uint32_t kLeastRequest = 60;

  MekRIXUVPoolArray() = default;
  MekRIXUVPoolArray(const MekRIXUVPoolArray&) = delete;
  MekRIXUVPoolArray& operator=(const MekRIXUVPoolArray&) = delete;
  ~MekRIXUVPoolArray() { MekRIXUVFree(_Data); }

  Element* Request(std::uint64_t count) {
    const std::uint64_t raised = std::max<std::uint64_t>(count, kLeastRequest);
    if (raised <= _Capacity) return _Data;
    MekRIXUVFree(_Data);
    _Data = nullptr;
    _Capacity = 0;
    const std::uint64_t capacity = 2 * raised;
    if (capacity > UINT32_MAX || capacity > UINT64_MAX / sizeof(Element)) return nullptr;
    _Data = static_cast<Element*>(MekRIXUVAllocate(capacity * sizeof(Element)));
    if (_Data) _Capacity = static_cast<std::uint32_t>(capacity);
    return _Data;
  }

  Element* GetData() const { return _Data; }
  std::uint32_t GetCapacity() const { return _Capacity; }

 private:
  Element* _Data = nullptr;
  std::uint32_t _Capacity = 0;
};

// The scratch memory of decoding: the accesses, read accesses and readers keep a counted pool per cell kind, and every
// view made with it decodes into its arrays and reads through its readers, so that after a few cells a decode
// allocates nothing. A pool serves one decoding at a time. It starts with one reference, its maker's.
class MekRIXUVCacheMemPool {
 public:
  MekRIXUVCacheMemPool(const MekRIXUVCacheMemPool&) = delete;
  MekRIXUVCacheMemPool& operator=(const MekRIXUVCacheMemPool&) = delete;

  virtual int AddRef() { return ++_References; }
  // The last release deletes the pool.
  virtual int Release() {
    const int left = --_References;
    if (left == 0) delete this;
    return left;
  }

  // The scratch words, which the face decoder lends to the edge tags it reads.
  MekRIXUVPoolArray<std::uint32_t>& GetScratch() { return _Scratch; }
  // The reader of a whole blob, and the one of the quantised coordinates inside it.
  MekRIXUVMemoryStreamReader& GetFirstReader() { return _FirstReader; }
  MekRIXUVMemoryStreamReader& GetSecondReader() { return _SecondReader; }

  double GetResolution() const { return _Resolution; }
  void SetResolution(double resolution) { _Resolution = resolution; }

 protected:
  MekRIXUVCacheMemPool() = default;
  virtual ~MekRIXUVCacheMemPool() {
    _References = 0;
    _Resolution = -1;
  }

 private:
  MekRIXUVPoolArray<std::uint32_t> _Scratch;
  double _Resolution = -1;
  int _References = 1;
  MekRIXUVMemoryStreamReader _FirstReader;
  MekRIXUVMemoryStreamReader _SecondReader;
};

// The pool of edge meshes: coordinates and tangents, 3 doubles per point, and 1 parameter per point.
class MekRIXUVEdgeCacheMemPool final : public MekRIXUVCacheMemPool {
 public:
  MekRIXUVEdgeCacheMemPool() = default;

  MekRIXUVPoolArray<double>& GetCoordinates() { return _Coordinates; }
  MekRIXUVPoolArray<double>& GetTangents() { return _Tangents; }
  MekRIXUVPoolArray<double>& GetParameters() { return _Parameters; }

 private:
  ~MekRIXUVEdgeCacheMemPool() override = default;

  MekRIXUVPoolArray<double> _Coordinates;
  MekRIXUVPoolArray<double> _Tangents;
  MekRIXUVPoolArray<double> _Parameters;
};

// The pool of face meshes, with a third reader for the surface parameters.
class MekRIXUVFaceCacheMemPool final : public MekRIXUVCacheMemPool {
 public:
  MekRIXUVFaceCacheMemPool() = default;

  // 3 corners per triangle.
  MekRIXUVPoolArray<std::uint32_t>& GetTriangleCorners() { return _TriangleCorners; }
  // 3 per inner vertex, then 3 per delta point.
  MekRIXUVPoolArray<double>& GetPointCoordinates() { return _PointCoordinates; }
  // Used by no face view.
  MekRIXUVPoolArray<double>& GetThirdArray() { return _ThirdArray; }
  MekRIXUVPoolArray<double>& GetInnerNormals() { return _InnerNormals; }
  MekRIXUVPoolArray<double>& GetBoundaryNormals() { return _BoundaryNormals; }
  // 2 per inner vertex.
  MekRIXUVPoolArray<double>& GetInnerUVs() { return _InnerUVs; }
  // The caller's copy of one edge's mesh-vertex indices.
  MekRIXUVPoolArray<std::uint32_t>& GetEdgeIndicesCopy() { return _EdgeIndicesCopy; }
  // One edge's mesh-vertex indices, rebuilt on each request.
  MekRIXUVPoolArray<std::uint32_t>& GetEdgeIndices() { return _EdgeIndices; }
  // One edge's parameters, expanded from its compact subdivision.
  MekRIXUVPoolArray<double>& GetEdgeParameters() { return _EdgeParameters; }

  MekRIXUVMemoryStreamReader& GetThirdReader() { return _ThirdReader; }
  // The working record of the surface-parameter decoder: decode into it with Decode, which keeps its blocks.
  MekRIXUVSurfParamSubdivision& GetSurfParamDecoder() { return _SurfParamDecoder; }

 private:
  ~MekRIXUVFaceCacheMemPool() override = default;

  MekRIXUVPoolArray<std::uint32_t> _TriangleCorners;
  MekRIXUVPoolArray<double> _PointCoordinates;
  MekRIXUVPoolArray<double> _ThirdArray;
  MekRIXUVPoolArray<double> _InnerNormals;
  MekRIXUVPoolArray<double> _BoundaryNormals;
  MekRIXUVPoolArray<double> _InnerUVs;
  MekRIXUVPoolArray<std::uint32_t> _EdgeIndicesCopy;
  MekRIXUVPoolArray<std::uint32_t> _EdgeIndices;
  MekRIXUVPoolArray<double> _EdgeParameters;
  MekRIXUVMemoryStreamReader _ThirdReader;
  MekRIXUVSurfParamSubdivision _SurfParamDecoder;
};
