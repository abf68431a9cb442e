#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/MekTolerance.h"

// The tolerant comparison of the cache keys: |b - a| <= max(|a|, |b|) * eps + allowance, where eps is the default
// tolerance's relative factor, read at every call.
inline bool MekCacheValuesMatch(double a, double b, double allowance) {
  const double epsilon = MekGetDefaultTolerance().GetRelativeEpsilon();
  return std::fabs(b - a) <= std::max(std::fabs(a), std::fabs(b)) * epsilon + allowance;
}
