#pragma once

#include <functional>
#include <span>

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"

class MekCell;
class MekEdge;
class MekTessFaceInsideDeltaCache;

// Finds the inside deltas of a face along one edge: the normalised edge parameters that the face's line along the
// edge holds and the edge's own polyline lacks. Both modeller-side tessellators build their inside-delta caches with
// it, from their working data or from the cells' caches.
class MekTessInsideDeltaMerge {
 public:
  // The comparison's two values: the parameter allowance of the cell's factory tolerance (of the default tolerance
  // without a factory), dimensionless at every scale, and the default tolerance's relative factor. A tolerance in
  // error is reported before use.
  MekTessInsideDeltaMerge(const MekCell& cell, const char* warning);
  MekTessInsideDeltaMerge(double relative, double allowance, const char* warning)
      : _Relative(relative), _Allowance(allowance), _Warning(warning) {}

  // Whether the edge has deltas to look for: the face's line has more points than the edge, over a span of
  // parameters no smaller than the allowance.
  bool Qualifies(std::span<const double> face, std::span<const double> edge) const;
  // Appends to the list, in order, each delta of the face's line (its curve parameters, normalised from its first to
  // its last) against the edge's normalised parameters. When the edge's parameters run out before the line does, the
  // merge stops, keeping the deltas found so far, and tells why: a line value beyond every edge value prints the
  // warning; the line going on past the edge's last value, which it matched, calls `atEnd` when one is given, else
  // prints the warning too. Call only for an edge that qualifies.
  void Merge(std::span<const double> face, std::span<const double> edge, MekRawColldouble& deltas,
             const std::function<void()>& atEnd = {}) const;
  // Merges an edge that qualifies and records its list, empty or not, in the delta cache, made when there is none
  // yet; an edge already recorded keeps its first list. False, with nothing recorded, for an edge that does not
  // qualify.
  bool Record(const MekEdge& edge, std::span<const double> face, std::span<const double> own,
              MekRef<MekTessFaceInsideDeltaCache>& cache, const std::function<void()>& atEnd = {}) const;

 private:
  double _Relative;
  double _Allowance;
  const char* _Warning;
};
