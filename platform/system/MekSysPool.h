#pragma once

#include <cstddef>

// A named memory pool of the modeller. Libraries create theirs when they load, so that the modeller's memory report
// can name them. Here a pool only keeps its name and size; nothing is allocated from it.
struct MekSysPool {
  std::size_t size;
  int flags;
  const char* name;
};

// The pool, which lives until the process ends.
inline MekSysPool* MekSysCreatePool(std::size_t size, int flags, const char* name) {
  static MekSysPool pools[8];
  static int made = 0;
  if (made == 8) return nullptr;
  pools[made] = {size, flags, name};
  return &pools[made++];
}
