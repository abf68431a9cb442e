#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/system/MekBaseUnknown.h"

class MekEdge;

// A mesh that the modeller keeps with a cell. Counted.
class MekTessDataCache : public MekBaseUnknown {};

// Lists of point indexes, stored one after the other: the strips of a face, or its fans.
class MekTessIndexRuns {
 public:
  int GetNumberOfRuns() const { return static_cast<int>(_Ends.size()); }
  std::span<const int> GetRun(int run) const {
    const std::size_t start = run == 0 ? 0 : _Ends.at(run - 1);
    return std::span(_Indexes).subspan(start, _Ends.at(run) - start);
  }
  void AddRun(std::span<const int> indexes) {
    _Indexes.insert(_Indexes.end(), indexes.begin(), indexes.end());
    _Ends.push_back(_Indexes.size());
  }

 private:
  std::vector<int> _Indexes;
  std::vector<std::size_t> _Ends;
};

// The points of a face's mesh along one of its edges.
struct MekTessVertexIndexCache {
  struct Point {
    int _Index;  // in the face's mesh
    double _W;   // on the edge's curve
  };

  const MekEdge* _Edge;
  bool _SameSense;  // whether the points come in the edge's own direction
  std::vector<Point> _Points;
};

// The cached mesh of a face. Point indexes count from 0, and any of the lists may be empty.
class MekTessFaceDataCache final : public MekTessDataCache {
 public:
  // A bit of the normal flags: the first normal holds for the whole face.
  static constexpr unsigned kConstantNormal = 8;

  // Null for an edge without a line.
  const MekTessVertexIndexCache* GetVertexIndexCache(const MekEdge* edge) const {
    for (const MekTessVertexIndexCache& line : _EdgeLines)
      if (line._Edge == edge) return &line;
    return nullptr;
  }

  std::vector<float> _Positions;  // x, y, z of each point
  std::vector<double> _Uvs;       // u, v of each point
  std::vector<float> _Normals;    // x, y, z of each normal
  unsigned _NormalFlags = 0;
  std::vector<int> _Triangles;  // three point indexes each
  MekTessIndexRuns _Strips;
  MekTessIndexRuns _Fans;
  std::vector<MekTessVertexIndexCache> _EdgeLines;

 private:
  ~MekTessFaceDataCache() override = default;
};
