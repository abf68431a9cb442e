/*
 * Gathers views of a face cache's arrays into one set of records, taken from its combined buffers
 * if it has them and from its separate arrays otherwise. The spans own nothing, so the cache must
 * outlive them; only run counts and starts are copied.
 */
#include "tessellation/cache/FaceCacheRecords.h"

#include "platform/model/MekTessFaceDataCache.h"

namespace {

// The runs whose counts the numbers can hold; a negative count, or one that would reach past the numbers, ends them.
void TakeRuns(std::span<const int> counts, std::span<const int> numbers, int divisor, MekTessFaceCacheRuns& runs) {
  runs.numbers = numbers;
  runs.divisor = divisor;
  std::size_t start = 0;
  for (const int count : counts) {
    // With 9 numbers and counts 4, 3, 5, the first two runs start at 0 and 4; the third would
    // reach 12, so it is dropped with any after it.
    if (count < 0 || start + static_cast<std::size_t>(count) > numbers.size()) break;
    runs.counts.push_back(count);
    runs.starts.push_back(static_cast<int>(start));
    start += static_cast<std::size_t>(count);
  }
  // Cuts off numbers that belong to no kept run, so the total equals the sum of the kept counts.
  runs.numbers = numbers.first(start);
}

std::vector<int> CountsOf(const MekTessIndexRuns& runs) {
  std::vector<int> counts;
  for (int run = 0; run < runs.GetNumberOfRuns(); ++run) counts.push_back(static_cast<int>(runs.GetRun(run).size()));
  return counts;
}

}  // namespace

MekTessFaceCacheRecords::MekTessFaceCacheRecords(const MekTessFaceDataCache* cache) {
  if (!cache) return;
  if (const MekMathPolyBuffers* buffers = cache->_PolyBuffers.Get()) {
    // Set before the runs are taken, as each keeps its own copy.
    divisor = 3;
    floatPoints = buffers->GetVertexCoordinates();
    doublePoints = buffers->GetVertexDoubleCoordinates();
    normals = buffers->GetVertexVectors();
    singleNormal = buffers->HasSingleVector();
    uvs = buffers->GetVertexUVs();
    triangles = buffers->GetIsolatedTriangles();
    TakeRuns(buffers->GetStripCounts(), buffers->GetStripIndices(), divisor, strips);
    TakeRuns(buffers->GetFanCounts(), buffers->GetFanIndices(), divisor, fans);
  } else {
    floatPoints = cache->_Positions;
    doublePoints = cache->_DoublePositions;
    normals = cache->_Normals;
    singleNormal = (cache->_NormalFlags & MekTessFaceDataCache::kConstantNormal) != 0;
    uvs = cache->_Uvs;
    triangles = cache->_Triangles;
    TakeRuns(CountsOf(cache->_Strips), cache->_Strips.GetIndexes(), divisor, strips);
    TakeRuns(CountsOf(cache->_Fans), cache->_Fans.GetIndexes(), divisor, fans);
  }
  normalCount = static_cast<int>(normals.size() / 3);
}
