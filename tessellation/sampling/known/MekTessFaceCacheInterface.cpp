/*
 * Answers queries about a face's mesh from the flat arrays and index runs of a cache. RecordOf and
 * RunOf turn a bad index into a report and an empty span. Coordinate queries then copy nothing and
 * leave the caller's values alone, while index queries go on through EntryOf and give 0.
 */
#include "tessellation/sampling/known/MekTessFaceCacheInterface.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/system/MekReports.h"

namespace {

// One record of a flat array; empty, and reported, when there is no such record.
template <class Value>
std::span<const Value> RecordOf(const std::vector<Value>& values, std::size_t width, int index) {
  // The division counts whole records only: 7 values of width 3 make 2 records, so index 1 gives
  // values 3 to 5 and index 2 is refused.
  if (index >= 0 && static_cast<std::size_t>(index) < values.size() / width)
    return std::span(values).subspan(index * width, width);
  MekRIXnull();
  return {};
}

std::span<const int> RunOf(const MekTessIndexRuns& runs, int run) {
  if (run >= 0 && run < runs.GetNumberOfRuns()) return runs.GetRun(run);
  MekRIXnull();
  return {};
}

// An empty list has been reported already.
int EntryOf(std::span<const int> indexes, int rank) {
  if (rank >= 0 && static_cast<std::size_t>(rank) < indexes.size()) return indexes[rank];
  if (!indexes.empty()) MekRIXnull();
  // 0 is also the index of the first point, so the value alone does not reveal a failure.
  return 0;
}

}  // namespace

void MekTessFaceCacheInterface::GetPtCoord(int point, double* xyz) const {
  const std::span<const float> position = RecordOf(_Cache->_Positions, 3, point);
  // The stored floats widen to double here; xyz needs room for three.
  std::copy(position.begin(), position.end(), xyz);
}

void MekTessFaceCacheInterface::GetSurfParam(int point, double* uv) const {
  const std::span<const double> parameters = RecordOf(_Cache->_Uvs, 2, point);
  std::copy(parameters.begin(), parameters.end(), uv);
}

void MekTessFaceCacheInterface::GetNormal(int point, MekMathVector& normal) const {
  // A single stored normal counts as constant even without the flag. Any point then reads record
  // 0, so its own index is not range-checked: with 3 floats stored, point 57 gets the same normal
  // as point 0.
  const bool isConstant =
      (_Cache->_NormalFlags & MekTessFaceDataCache::kConstantNormal) || _Cache->_Normals.size() == 3;
  const std::span<const float> stored = RecordOf(_Cache->_Normals, 3, isConstant ? 0 : point);
  if (!stored.empty()) normal = {stored[0], stored[1], stored[2]};
}

int MekTessFaceCacheInterface::GetTrianglePointIndex(int triangle, int corner) const {
  // Triangle 2 with corner 1 reads record values 6 to 8 and returns value 7.
  return EntryOf(RecordOf(_Cache->_Triangles, 3, triangle), corner);
}

int MekTessFaceCacheInterface::GetNumberOfPointsInStripe(int strip) const {
  // A strip that does not exist counts 0 points, so a loop over them ends at once.
  return static_cast<int>(RunOf(_Cache->_Strips, strip).size());
}

int MekTessFaceCacheInterface::GetStripePointIndex(int strip, int rank) const {
  return EntryOf(RunOf(_Cache->_Strips, strip), rank);
}

int MekTessFaceCacheInterface::GetNumberOfPointsInFan(int fan) const {
  return static_cast<int>(RunOf(_Cache->_Fans, fan).size());
}

int MekTessFaceCacheInterface::GetFanPointIndex(int fan, int rank) const {
  return EntryOf(RunOf(_Cache->_Fans, fan), rank);
}

void MekTessFaceCacheInterface::GetNumEdgePts(MekEdge& edge, int& count, unsigned char& sense) const {
  // Set before the lookup, so that an edge without a line reads as having no points; sense then
  // keeps the caller's value.
  count = 0;
  const MekTessVertexIndexCache* const line = _Cache->GetVertexIndexCache(&edge);
  if (!line) return MekRIXnull();
  count = static_cast<int>(line->_Points.size());
  sense = line->_SameSense;
}

void MekTessFaceCacheInterface::GetEdgePt(MekEdge& edge, int rank, int& point, double& w) const {
  const MekTessVertexIndexCache* const line = _Cache->GetVertexIndexCache(&edge);
  if (!line) return MekRIXnull();
  // With width 1 the span holds one entry or none, so the body runs at most once, and a bad rank
  // leaves point and w unchanged.
  for (const MekTessVertexIndexCache::Point& entry : RecordOf(line->_Points, 1, rank)) {
    point = entry._Index;
    w = entry._W;
  }
}
