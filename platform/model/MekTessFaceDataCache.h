#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessVertexIndexCache.h"
#include "platform/system/MekBaseUnknown.h"

class MekEdge;
class MekMathStream;
class MekRIXStream;

// A mesh that the modeller keeps with a cell. Counted.
//
// The stamp is an int that a holder sets, for instance to the cell's tag when it files the cache, and compares later.
// Each kind of cache has a stream record. Reading one checks every count against the bytes left before sizing and
// every index against the points; a wrong record puts the stream in its failed state and leaves the cache empty.
class MekTessDataCache : public MekBaseUnknown {
 public:
  int GetStamp() const { return _Stamp; }
  void SetStamp(int stamp) const { _Stamp = stamp; }

  virtual void Stream(MekRIXStream& /*stream*/) const {}
  virtual void UnStream(MekRIXStream& /*stream*/) {}

 private:
  mutable int _Stamp = 0;
};

// Lists of point indexes, stored one after the other: the strips of a face, or its fans.
class MekTessIndexRuns {
 public:
  int GetNumberOfRuns() const { return static_cast<int>(_Ends.size()); }
  int GetNumberOfIndexes() const { return static_cast<int>(_Indexes.size()); }
  std::span<const int> GetRun(int run) const {
    const std::size_t start = run == 0 ? 0 : _Ends.at(run - 1);
    return std::span(_Indexes).subspan(start, _Ends.at(run) - start);
  }
  // All the indexes, run after run.
  std::span<const int> GetIndexes() const { return _Indexes; }
  void AddRun(std::span<const int> indexes) {
    _Indexes.insert(_Indexes.end(), indexes.begin(), indexes.end());
    _Ends.push_back(_Indexes.size());
  }
  void RemoveAll() {
    _Indexes.clear();
    _Ends.clear();
  }
  // The triangles that the runs stand for, as strips or as fans: L - 2 for each run of L > 2 indexes.
  int ComputeNbTriangles() const {
    int triangles = 0;
    for (int run = 0; run < GetNumberOfRuns(); ++run)
      triangles += std::max(static_cast<int>(GetRun(run).size()) - 2, 0);
    return triangles;
  }

 private:
  std::vector<int> _Indexes;
  std::vector<std::size_t> _Ends;
};

// The cached mesh of a face. Point indexes count from 0, and any of the lists may be empty.
//
// Points come as floats, as doubles or both (then as many of each). Normals are floats, one for each point or, with
// the constant-normal flag or a count of 1, one for the whole face. The triangle-strip-fan part holds plain point
// numbers, with a planar byte and an orientation. A cache may instead, or as well, hold its mesh in combined poly
// buffers, whose indices are coordinate offsets (point × 3).
class MekTessFaceDataCache final : public MekTessDataCache {
 public:
  // A bit of the normal flags: the first normal holds for the whole face.
  static constexpr unsigned kConstantNormal = 8;

  // A new empty cache with room for the lines of that many edges, with one reference for the caller.
  static MekTessFaceDataCache* New(int edgeCount);
  // The same, made in the combined form when asked: reserving its geometry then makes its poly buffers. Null when
  // memory is refused.
  static MekTessFaceDataCache* New(int edgeCount, bool combined);
  bool MakesCombinedBuffers() const { return _Combined; }

  // Reserves the geometry of n points. A cache of the combined form makes new poly buffers of that precision, with one
  // normal for all points when asked, and answers them (they stay the cache's); the separate form answers null, and
  // so does a refused allocation or a negative count.
  MekMathPolyBuffers* ReserveGeometryBuffers(int n, bool doublePrecision, bool singleNormal);
  // The double-precision point record, made anew for n points; null for a negative count.
  double* NewVertexDoublePositionCache(int n);

  // Null for an edge without a line. Both lookups take constant time: an index of the lines is kept, and built again
  // when the lines have changed in number or the line found no longer belongs to the edge.
  const MekTessVertexIndexCache* GetVertexIndexCache(const MekEdge* edge) const;
  const MekTessVertexIndexCache* GetVertexIndexCacheByTag(int edgeTag) const;

  // The separate records, each made anew for n points and handed out to be filled; null for a negative count. The
  // triangle-strip-fan record takes isolated triangles only, here: null unless the strip and fan counts are 0.
  float* NewVertexPositionCache(int n);
  float* NewVertexNormalCache(int n);
  double* NewVertexUVParamCache(int n);
  int* NewTriangleStripFanCache(int triangles, int strips, int stripIndices, int fans, int fanIndices);

  // The line of the edge, to be changed; null without one.
  MekTessVertexIndexCache* GetVertexIndexCache(const MekEdge* edge) {
    return const_cast<MekTessVertexIndexCache*>(std::as_const(*this).GetVertexIndexCache(edge));
  }

  // A new line of n points for the edge, appended; null for a null edge or a negative count. The points are numbered
  // 0 and their W are 0 until filled. This form keeps parameters and takes the sense given.
  MekTessVertexIndexCache* NewVertexIndexCache(const MekEdge* edge, int n, bool sameSense);
  // The form of the conversions: with or without parameters, in the edge's direction.
  static MekTessVertexIndexCache* NewVertexIndexCache(MekTessFaceDataCache& cache, const MekEdge* edge, int n,
                                                      bool withParameters);

  int GetNbFloatPoints() const { return static_cast<int>(_Positions.size() / 3); }
  int GetNbDoublePoints() const { return static_cast<int>(_DoublePositions.size() / 3); }
  // The double points' count when there are any, else the float points'.
  int GetNbPoints() const { return _DoublePositions.empty() ? GetNbFloatPoints() : GetNbDoublePoints(); }
  // The normal record's own count; 1 means one normal for all points.
  int GetNbNormals() const { return static_cast<int>(_Normals.size() / 3); }
  bool HasSingleNormal() const { return (_NormalFlags & kConstantNormal) != 0 || GetNbNormals() == 1; }
  // Whether the cache holds poly buffers of its own.
  bool HoldsCombinedBuffers() const { return static_cast<bool>(_PolyBuffers); }
  // The mesh as combined buffers, for the caller to release: the cache's own with one more reference, taken
  // atomically; or, for a cache of separate records, new buffers made from them on each call, so that readers of the
  // combined form read either. Those hold the points in the records' precision (the double ones when there are
  // both), the normals (one with the constant-normal flag or a count of 1), the UVs, the triangles, strips and fans,
  // every vertex number times 3, the orientation, and a line for each edge tag, that of its first vertex index cache,
  // in the edge's own direction, with the W of its points when it has them. A vertex number outside the points becomes
  // -1 there, so that it stays wrong, and normals or UVs of another count are left out. Null for a cache without
  // points, or when memory is refused.
  const MekMathPolyBuffers* GetPolyBuffers() const;

  // How a cache made for display lays its mesh out, in memory only: 0 for none, or the layout sign (+1 or -1) of a
  // store in the visualisation layout. Such caches are kept by the parameter cache container alone: the mark is never
  // streamed, and a cache read from a stream has none.
  short GetLayoutMark() const { return _LayoutMark; }
  // False, the mark unchanged, for a value other than 0, +1 and -1.
  bool SetLayoutMark(short mark) {
    if (mark < -1 || mark > 1) return false;
    _LayoutMark = mark;
    return true;
  }

  void Stream(MekRIXStream& stream) const override;
  void UnStream(MekRIXStream& stream) override;

  std::vector<float> _Positions;         // x, y, z of each point
  std::vector<double> _DoublePositions;  // the same in double precision, or nothing
  std::vector<double> _Uvs;              // u, v of each point
  std::vector<float> _Normals;           // x, y, z of each normal
  unsigned _NormalFlags = 0;
  // The triangle-strip-fan part.
  std::vector<int> _Triangles;  // three point indexes each
  MekTessIndexRuns _Strips;
  MekTessIndexRuns _Fans;
  unsigned char _Planar = 0;
  short _Orientation = 1;
  // A deque, so that a line handed out stays where it is when more are added.
  std::deque<MekTessVertexIndexCache> _EdgeLines;
  MekRef<MekMathPolyBuffers> _PolyBuffers;  // the combined form, or nothing

 private:
  ~MekTessFaceDataCache() override = default;
  bool _Combined = false;
  bool ReadRecord(MekRIXStream& stream);
  void Empty();
  void IndexLines() const;
  MekMathPolyBuffers* CombineRecords() const;

  // The lookup index of the lines, by edge and by tag, and the number of lines it was built for.
  mutable std::unordered_map<const MekEdge*, std::size_t> _LineOfEdge;
  mutable std::unordered_map<int, std::size_t> _LineOfTag;
  mutable std::size_t _IndexedLines = 0;
  short _LayoutMark = 0;
};
