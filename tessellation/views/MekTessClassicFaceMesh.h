#pragma once

#include <cstdint>
#include <span>

#include "platform/system/MekStatus.h"

class MekTessFaceDataCache;
class MekTessIndexRuns;

// What the buffer views read of a classic face cache: the combined poly buffers when the cache holds them, else its
// separate records. Every span is cut to what the arrays really hold, so a damaged cache cannot make a reader go past
// an array; indices are checked against the vertex count where they are read.
class MekTessClassicFaceMesh {
 public:
  enum class Form { kFirstPresent, kRecords };
  // The records form reads the separate records even when the cache holds combined buffers as well.
  explicit MekTessClassicFaceMesh(const MekTessFaceDataCache* cache, Form form = Form::kFirstPresent);

  std::uint32_t GetNbVertices() const { return _Vertices; }
  // Positions in one of two precisions, 3 per vertex; both empty without positions.
  std::span<const float> GetFloatPositions() const { return _FloatPositions; }
  std::span<const double> GetDoublePositions() const { return _DoublePositions; }
  bool HasPositions() const { return !_FloatPositions.empty() || !_DoublePositions.empty(); }
  // One normal for the whole face, or one for each vertex, 3 floats each; empty without normals.
  std::span<const float> GetNormals() const { return _Normals; }
  bool HasSingleNormal() const { return _SingleNormal; }
  std::span<const double> GetUVs() const { return _Uvs; }

  // The triangles that the isolated triangles, the strips and the fans stand for: k - 2 for a run of k > 2.
  std::uint64_t CountTriangles() const;
  // Writes them, 3 vertex numbers each, in that order; E_FAIL, with what was written so far, when a run goes past
  // its indices, an index is not a vertex, or more than `room` triangles would come.
  MekStatus WriteTriangles(std::uint32_t* corners, std::uint64_t room) const;

 private:
  // The runs of strips or fans: either the cache's own run lists, or counts over one index array.
  struct Runs {
    const MekTessIndexRuns* _Records = nullptr;
    std::span<const int> _Counts;
    std::span<const int> _Indices;
  };
  class TriangleWriter;

  std::uint32_t _Vertices = 0;
  int _IndexStep = 1;  // 3 in the combined buffers, whose indices are coordinate offsets
  std::span<const float> _FloatPositions;
  std::span<const double> _DoublePositions;
  std::span<const float> _Normals;
  bool _SingleNormal = false;
  std::span<const double> _Uvs;
  std::span<const int> _Triangles;
  Runs _Strips, _Fans;
};
