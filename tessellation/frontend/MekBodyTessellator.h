#pragma once

#include "tessellation/frontend/MekTessTopologyFrontEnd.h"

// Tessellates a whole body. Faces that share an edge have the same points along it, so a solid comes out closed.
// MekTessFrontEnd describes the sag, the angle and the run, and MekTessTopologyFrontEnd the results.
class MekBodyTessellator : public MekTessTopologyFrontEnd {
 public:
  MekBodyTessellator(MekBody* body, double sag, double angle);

  using MekTessTopologyFrontEnd::GetEdge;
  // The points of an edge as numbers in the meshes of its faces; empty for an edge without a meshed face. The iterator
  // is never null, and lasts until the next such request.
  void GetEdge(MekEdge* edge, MekTessEdgeIter** uses);

  static const MekRIXVirtualMetaClass* StaticMetaClass();
  const MekRIXVirtualMetaClass* GetMetaClass() const override { return StaticMetaClass(); }
};

inline const MekRIXVirtualMetaClass* MekBodyTessellator_MetaClass() { return MekBodyTessellator::StaticMetaClass(); }

// The same at the behaviour level of a configuration, which may be null.
class MekBodyTessellatorInternal : public MekBodyTessellator {
 public:
  MekBodyTessellatorInternal(MekSoftwareConfiguration* configuration, MekBody* body, double sag, double angle);
};
