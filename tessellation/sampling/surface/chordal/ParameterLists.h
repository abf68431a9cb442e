#pragma once

#include <cmath>

#include "platform/system/MekList.h"

// No direction of a chordal grid has more intervals.
inline constexpr int kMostChordalIntervals = 1500;

// The ends of so many equal intervals of low..high.
inline MekRawColldouble EvenValues(double low, double high, int intervals) {
  MekRawColldouble values;
  values.Reserve(intervals + 1);
  for (int index = 0; index < intervals; ++index) values.Append(low + index * std::abs(high - low) / intervals);
  values.Append(high);
  return values;
}
