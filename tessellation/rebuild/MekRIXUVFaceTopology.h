#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"

namespace MekRIXUVFaceTopologyReading {

// The strips or fans of an iterator, counts and indices; false when one names a point outside the count.
template <class Iterator, class Count, class All>
inline bool ReadRuns(Iterator* iterator, Count count, All all, int pointCount, std::vector<int>& counts,
                     std::vector<int>& indices) {
  counts.clear();
  indices.clear();
  if (!iterator) return true;
  int total = 0;
  const int runs = count(*iterator, total);
  if (runs <= 0) return true;
  counts.assign(static_cast<std::size_t>(runs), 0);
  indices.assign(static_cast<std::size_t>(std::max(total, 0)), 0);
  all(*iterator, counts.data(), indices.data());
  long long sum = 0;
  for (const int n : counts) {
    if (n < 0) return false;
    sum += n;
  }
  if (sum != total) return false;
  for (const int index : indices)
    if (index < 0 || index >= pointCount) return false;
  return true;
}

inline bool ReadTriangles(MekRIXTessTrianIter* iterator, int pointCount, std::vector<int>& triangles) {
  triangles.clear();
  const int count = iterator ? iterator->GetNbTrian() : 0;
  if (count <= 0) return true;
  triangles.assign(3 * static_cast<std::size_t>(count), 0);
  iterator->GetTrianAllNuPts(reinterpret_cast<int(*)[3]>(triangles.data()));
  for (const int index : triangles)
    if (index < 0 || index >= pointCount) return false;
  return true;
}

}  // namespace MekRIXUVFaceTopologyReading

// The topology of one face as read from the mesher's iterators: isolated triangles, strips and fans as vertex
// numbers, every one checked against the point count.
struct MekRIXUVFaceTopology {
  std::vector<int> _Triangles, _StripCounts, _StripIndices, _FanCounts, _FanIndices;

  bool Read(int pointCount, MekRIXTessStripeIter* strips, MekRIXTessFanIter* fans, MekRIXTessTrianIter* triangles) {
    using namespace MekRIXUVFaceTopologyReading;
    return ReadTriangles(triangles, pointCount, _Triangles) &&
           ReadRuns(
               strips, [](MekRIXTessStripeIter& it, int& total) { return it.GetNbStri(total); },
               [](MekRIXTessStripeIter& it, int* counts, int* numbers) { it.GetStriAllNuPts(counts, numbers); },
               pointCount, _StripCounts, _StripIndices) &&
           ReadRuns(
               fans, [](MekRIXTessFanIter& it, int& total) { return it.GetNbFan(total); },
               [](MekRIXTessFanIter& it, int* counts, int* numbers) { it.GetFanAllNuPts(counts, numbers); }, pointCount,
               _FanCounts, _FanIndices);
  }
  static int Size(const std::vector<int>& values) { return static_cast<int>(values.size()); }

  // Every triangle, strip and fan turned round, as the display layout keeps them for a layout sign of -1; strips by
  // the older pair swap when asked. Defined with the display layout.
  void TurnForDisplay(bool pairSwap);

  // Into poly buffers, every index as an offset.
  void WriteTo(MekMathPolyBuffers& buffers) const {
    buffers.InitializeTriangles(Size(_Triangles) / 3, Size(_StripCounts), Size(_StripIndices), Size(_FanCounts),
                                Size(_FanIndices));
    const auto offsets = [](const std::vector<int>& from, int* to) {
      for (const int index : from) *to++ = 3 * index;
    };
    offsets(_Triangles, buffers.GetIsolatedTriangleBuffer_ForUpdate());
    std::copy(_StripCounts.begin(), _StripCounts.end(), buffers.GetStripCountsBuffer_ForUpdate());
    offsets(_StripIndices, buffers.GetStripIndicesBuffer_ForUpdate());
    std::copy(_FanCounts.begin(), _FanCounts.end(), buffers.GetFanCountsBuffer_ForUpdate());
    offsets(_FanIndices, buffers.GetFanIndicesBuffer_ForUpdate());
  }

  // Into the triangle-strip-fan record, as vertex numbers.
  void WriteTo(MekTessFaceDataCache& cache) const {
    cache._Triangles = _Triangles;
    cache._Strips.RemoveAll();
    cache._Fans.RemoveAll();
    const auto runs = [](const std::vector<int>& counts, const std::vector<int>& indices, MekTessIndexRuns& into) {
      std::size_t start = 0;
      for (const int n : counts) {
        into.AddRun(std::span(indices).subspan(start, static_cast<std::size_t>(n)));
        start += static_cast<std::size_t>(n);
      }
    };
    runs(_StripCounts, _StripIndices, cache._Strips);
    runs(_FanCounts, _FanIndices, cache._Fans);
  }
};
