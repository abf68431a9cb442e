#pragma once

#include <utility>

#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"

// An edge's working data keep their own copy of the mesher's point chain, since the mesher destroys its own. Both
// families copy and free it the same way.

// A linked copy of the chain from its first item; null for an empty chain.
inline MekTessPointOnEdgeCache* MekTessCopyPointChain(const MekTessPointOnEdgeCache* chain) {
  MekTessPointOnEdgeCache* first = nullptr;
  MekTessPointOnEdgeCache* last = nullptr;
  for (const MekTessPointOnEdgeCache* item = chain; item; item = item->GetNext()) {
    auto* copy = new MekTessPointOnEdgeCache(*item);
    copy->SetPrevious(last);
    copy->SetNext(nullptr);
    if (last)
      last->SetNext(copy);
    else
      first = copy;
    last = copy;
  }
  return first;
}

// Deletes a chain made by MekTessCopyPointChain and leaves its head null.
inline void MekTessFreePointChain(MekTessPointOnEdgeCache*& first) {
  for (MekTessPointOnEdgeCache* item = first; item;) delete std::exchange(item, item->GetNext());
  first = nullptr;
}
