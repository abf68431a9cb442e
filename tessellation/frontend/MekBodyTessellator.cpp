/*
 * Hands a body to the implementation that the base class builds, and gets the points of its edges
 * back from there after a run.
 */
#include "tessellation/frontend/MekBodyTessellator.h"

#include "tessellation/frontend/MekTessellatorImplementation.h"

MekBodyTessellator::MekBodyTessellator(MekBody* body, double sag, double angle) : MekTessTopologyFrontEnd(sag, angle) {
  _Implementation->SetBody(body);
}

void MekBodyTessellator::GetEdge(MekEdge* edge, MekTessEdgeIter** uses) { _Implementation->Get1D(edge, uses); }

const MekRIXVirtualMetaClass* MekBodyTessellator::StaticMetaClass() {
  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekBodyTessellator", &MekRIXVirtual::kMetaClass};
  return &kMetaClass;
}

MekBodyTessellatorInternal::MekBodyTessellatorInternal(MekSoftwareConfiguration* configuration, MekBody* body,
                                                       double sag, double angle)
    : MekBodyTessellator(body, sag, angle) {
  // A successful Reconfigure replaces the implementation, and the body set by the base constructor
  // goes with it, so it is set again.
  if (Reconfigure(configuration, sag, angle)) _Implementation->SetBody(body);
}
