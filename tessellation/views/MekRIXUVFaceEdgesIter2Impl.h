/*
 * Two forward cursors, one over edge handles and one over vertex handles, each pairing a borrowed
 * list with a 1-based position. A caller loops by testing IsEnd, reading Get, then calling Next.
 * The list is held by reference, so it must outlive the cursor.
 */
#pragma once

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXUVFaceEdgesIter2.h"

// Walks a list that the view owns, from position 1.
class MekRIXUVFaceEdgesIter2Impl final : public MekRIXUVFaceEdgesIter2, public MekCachePooled {
 public:
  explicit MekRIXUVFaceEdgesIter2Impl(const MekRawCollMekUVEdgeHandle& edges) : _Edges(edges) {}

  void Reset() override { _Position = 1; }
  // An empty list is at its end at once, since 1 > 0.
  bool IsEnd() const override { return _Position > static_cast<unsigned>(_Edges.Size()); }
  MekUVEdgeHandle Get() const override { return IsEnd() ? nullptr : _Edges[static_cast<int>(_Position)]; }
  void Next() override { ++_Position; }
  unsigned GetNbEdges() const override { return static_cast<unsigned>(_Edges.Size()); }

 private:
  const MekRawCollMekUVEdgeHandle& _Edges;
  unsigned _Position = 1;
};

class MekRIXUVFaceFullVerticesIter2Impl final : public MekRIXUVFaceFullVerticesIter2, public MekCachePooled {
 public:
  explicit MekRIXUVFaceFullVerticesIter2Impl(const MekRawCollMekUVVertexHandle& vertices) : _Vertices(vertices) {}

  void Reset() override { _Position = 1; }
  bool IsEnd() const override { return _Position > static_cast<unsigned>(_Vertices.Size()); }
  // The end test guards the index: with two vertices, position 3 gives null.
  MekUVVertexHandle Get() const override { return IsEnd() ? nullptr : _Vertices[static_cast<int>(_Position)]; }
  void Next() override { ++_Position; }

 private:
  const MekRawCollMekUVVertexHandle& _Vertices;
  unsigned _Position = 1;
};
