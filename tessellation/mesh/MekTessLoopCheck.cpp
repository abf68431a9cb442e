/*
 * Remembers the bars of an overlong walk, emptying the record before it throws.
 */
#include "tessellation/mesh/MekTessLoopCheck.h"

#include "tessellation/core/MekTessInError.h"

void MekTessLoopCheck::CheckVisited(const MekTessBarre* bar) {
  if (_Visited.insert(bar).second) return;
  _Visited.clear();
  ThrowInternalError();
}
