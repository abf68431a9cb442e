/*
 * Serves each indent as the tail of one static string: a count of 3 points at index 97 of 100.
 */
#include "tessellation/core/MekTessSetSpace.h"

#include <algorithm>
#include <array>

const char* MekTessSetSpace(int count) {
  constexpr int kMostBlanks = 100;
  static constexpr auto kBlanks = [] {
    std::array<char, kMostBlanks + 1> blanks{};
    std::fill_n(blanks.begin(), kMostBlanks, ' ');
    return blanks;
  }();
  return &kBlanks[kMostBlanks - std::clamp(count, 0, kMostBlanks)];
}
