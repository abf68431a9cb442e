#pragma once

#include <span>

#include "tessellation/body/MekTessCachePolySurface.h"

// Walks the triangles of a cached surface by number, 1 to N. Each iterator is a user of the surface's strip and fan
// list for as long as it lives, and keeps the surface alive.
class MekTessCacheTriangleIterator final : public MekIPolyMeshTriangleIterator {
 public:
  MekTessCacheTriangleIterator(const MekTessCachePolySurface& surface, int triangleCount, int current);
  ~MekTessCacheTriangleIterator() override;

  MekStatus Clone(MekRef<MekIPolyMeshTriangleIterator>& clone) const override;
  void Begin() override { _Current = 1; }
  bool End() const override { return _Current > _Count; }
  void Next() override { ++_Current; }
  int Get() const override { return _Current; }

 private:
  MekRef<const MekTessCachePolySurface> _Surface;
  int _Count;
  int _Current;
};

// Walks the same triangles in the same order straight from the cache's plain triangles, strips and fans, without
// the list. The flip flag is fixed when the iterator is made.
class MekTessCacheTriangleVertexIterator final : public MekIPolyMeshTriangleVertexIterator {
 public:
  explicit MekTessCacheTriangleVertexIterator(const MekTessCachePolySurface& surface);

  void Begin() override;
  bool End() const override { return _Mode == kEnded; }
  void Next() override;
  void Get(std::array<int, 3>& vertices) const override;

 private:
  enum Mode { kEnded = 0, kPlainTriangles = 1, kStrips = 2, kFans = 3 };

  const MekTessIndexRuns& Groups() const;
  int GroupLength() const { return static_cast<int>(Groups().GetRun(_Group).size()); }
  // Steps to the first group from the current one that has a triangle, or to the next mode.
  void SettleOnGroup();
  void StartMode(Mode mode);

  MekRef<const MekTessCachePolySurface> _Surface;
  const MekTessFaceDataCache* _Data;
  std::span<const int> _Indexes;
  Mode _Mode = kEnded;
  int _Group = 0;
  int _TriangleInGroup = 0;
  int _Position = 0;
  int _FanCentre = 0;
  bool _Flip;
};

// Walks the vertices 1 to n.
class MekTessCacheSurfaceVertexIterator final : public MekIPolySurfaceVertexIterator {
 public:
  explicit MekTessCacheSurfaceVertexIterator(int vertexCount) : _Count(vertexCount) {}

  void Begin() override { _Current = 1; }
  bool End() const override { return _Current > _Count; }
  int Get() const override { return _Current; }
  void Next() override { ++_Current; }

 private:
  int _Count;
  int _Current = 1;
};
