#pragma once

#include "platform/polyhedral/MekPolyLayers.h"

class MekIPolySurface;

// Hears of a surface's life and keeps layers for it; registered with the surface, which does not count it.
class MekIPolyObserver {
 public:
  // The cell of each vertex of the surface, when the observer keeps them: S_OK, else S_FALSE with null.
  virtual MekStatus GetVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const = 0;

 protected:
  ~MekIPolyObserver() = default;
};

// What a surface answers for its reserved vertex-cell layer query when an observer is registered with it.
MekStatus MekPolyReservedGetVertexCellLayer(const MekIPolyObserver& observer, MekRef<MekIPolyVertexCellLayer>& layer);
