#pragma once

#include <span>

class MekTessFaceDataCache;
class MekTessIndexRuns;

// What the iterators over a classic face cache read from it: the point, normal and surface-parameter records, the
// single triangles and the strips and fans. Every span is empty, and every pointer null, for a null cache.
struct MekTessFaceCacheRecords {
  explicit MekTessFaceCacheRecords(const MekTessFaceDataCache* cache);

  std::span<const float> floatPoints;    // x, y, z of each point
  std::span<const double> doublePoints;  // x, y, z of each point
  std::span<const float> normals;        // x, y, z of each normal
  int normalCount = 0;
  bool singleNormal = false;       // the first normal holds for every point
  std::span<const double> uvs;     // u, v of each point
  std::span<const int> triangles;  // three point numbers each
  const MekTessIndexRuns* strips = nullptr;
  const MekTessIndexRuns* fans = nullptr;

  int FloatPointCount() const { return static_cast<int>(floatPoints.size() / 3); }
  int DoublePointCount() const { return static_cast<int>(doublePoints.size() / 3); }
  int UvCount() const { return static_cast<int>(uvs.size() / 2); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};
