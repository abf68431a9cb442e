// The merge of a face's line along an edge against the edge's own parameters, which finds the inside deltas.
//
// The line's curve parameters are first brought to [0, 1] by its first and last values, as the edge's parameters
// are. Two cursors then run over both lists as two sorted lists are merged: a line value below the edge's current
// value by more than the threshold is a point the face put inside the edge, a delta; a value within the threshold
// matches and both cursors move on; a value above it moves the edge's cursor alone. The threshold is the larger size of
// the two values times the relative factor, plus the parameter allowance: normalised parameters have no length, so
// the allowance never follows the model's resolution.

#include "tessellation/modeller/MekTessInsideDeltaMerge.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekCell.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"

namespace {

const MekTolerance& ToleranceOf(const MekCell& cell) {
  const MekGeoFactory* factory = cell.GetFactory();
  return factory ? factory->GetTolerance() : MekGetDefaultTolerance();
}

}  // namespace

MekTessInsideDeltaMerge::MekTessInsideDeltaMerge(const MekCell& cell, const char* warning)
    : _Relative(MekGetDefaultTolerance().GetRelativeEpsilon()),
      _Allowance(ToleranceOf(cell).GetParameterAllowance()),
      _Warning(warning) {}

bool MekTessInsideDeltaMerge::Qualifies(std::span<const double> face, std::span<const double> edge) const {
  return face.size() > edge.size() && std::fabs(face.back() - face.front()) >= _Allowance;
}

void MekTessInsideDeltaMerge::Merge(std::span<const double> face, std::span<const double> edge,
                                    MekRawColldouble& deltas, const std::function<void()>& atEnd) const {
  const double first = face.front(), span = face.back() - face.front();
  std::size_t j = 0;
  bool matched = false;
  for (std::size_t i = 0; i < face.size();) {
    // The edge's last value matched, or lay below, a line value; the line runs on past the edge.
    if (j == edge.size()) {
      if (matched && atEnd)
        atEnd();
      else
        MekRIXOutput::GetOut() << _Warning << '\n';
      return;
    }
    const double t = (face[i] - first) / span;
    const double threshold = std::max(std::fabs(edge[j]), std::fabs(t)) * _Relative + _Allowance;
    const double difference = t - edge[j];
    if (difference < -threshold) {
      deltas.Append(t);
      ++i;
      continue;
    }
    ++j;
    matched = std::fabs(difference) <= threshold;
    if (matched) ++i;
  }
}

bool MekTessInsideDeltaMerge::Record(const MekEdge& edge, std::span<const double> face, std::span<const double> own,
                                     MekRef<MekTessFaceInsideDeltaCache>& cache,
                                     const std::function<void()>& atEnd) const {
  if (!Qualifies(face, own)) return false;
  if (!cache) cache = MekRef<MekTessFaceInsideDeltaCache>::Adopt(new MekTessFaceInsideDeltaCache);
  MekRawColldouble deltas;
  Merge(face, own, deltas, atEnd);
  cache->SetDeltaOnEdge(edge, deltas);
  return true;
}
