#pragma once

#include <span>
#include <vector>

class MekTessFaceDataCache;
class MekTessIndexRuns;

// Runs of point numbers, one after the other: the strips of a face, or its fans. The numbers are as stored; divided
// by the divisor they are point numbers.
struct MekTessFaceCacheRuns {
  std::vector<int> counts;
  std::vector<int> starts;  // where each run's numbers begin
  std::span<const int> numbers;
  int divisor = 1;

  int RunCount() const { return static_cast<int>(counts.size()); }
  int Total() const { return static_cast<int>(numbers.size()); }
};

// What the iterators over a classic face cache read from it: the point, normal and surface-parameter records, the
// single triangles and the strips and fans. Every span is empty for a null cache.
//
// A cache that holds combined poly buffers is read from them. Their indices are coordinate offsets, vertex × 3, so
// that the divisor is 3 there and 1 in the triangle-strip-fan part of a cache without them.
struct MekTessFaceCacheRecords {
  explicit MekTessFaceCacheRecords(const MekTessFaceDataCache* cache);

  std::span<const float> floatPoints;    // x, y, z of each point
  std::span<const double> doublePoints;  // x, y, z of each point
  std::span<const float> normals;        // x, y, z of each normal
  int normalCount = 0;
  bool singleNormal = false;       // the first normal holds for every point
  std::span<const double> uvs;     // u, v of each point
  std::span<const int> triangles;  // three stored numbers each
  MekTessFaceCacheRuns strips;
  MekTessFaceCacheRuns fans;
  int divisor = 1;

  int FloatPointCount() const { return static_cast<int>(floatPoints.size() / 3); }
  int DoublePointCount() const { return static_cast<int>(doublePoints.size() / 3); }
  int UvCount() const { return static_cast<int>(uvs.size() / 2); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // The point number of a stored number.
  int PointNumber(int stored) const { return stored / divisor; }
};
