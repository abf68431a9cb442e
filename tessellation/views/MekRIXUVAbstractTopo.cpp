/*
 * Answers for a topology that does not override an optional operation, with a failure status, a
 * zero flag or a null pointer. None of these defaults reads its arguments or writes to its output
 * parameters, so a caller has to test the result before using any variable it passed in. The two
 * availability flags answer 0 in step with the failing operations that follow them.
 */
#include "tessellation/views/MekRIXUVAbstractTopo.h"

// The defaults of the optional operations: a topology that has no classic caches, no edge evaluation and no edge
// meshes of its own says so.

MekStatus MekRIXUVAbstractTopo::GetClassicFaceCache(MekUVFaceHandle, const MekTessellateParamCache&,
                                                    const MekSoftwareConfiguration*, MekTessFaceDataCache*&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetClassicFaceCache(MekUVFaceHandle, const MekRIXUVParam&,
                                                    const MekSoftwareConfiguration*, MekTessFaceDataCache*&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetFaceMesh(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                            unsigned&, const unsigned char*&, MekRIXUVTessCodeVersion&,
                                            MekTessFaceDataCache*&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetOrientationWrtSurface(MekUVFaceHandle, short&) const { return E_FAIL; }

MekStatus MekRIXUVAbstractTopo::GetClassicEdgeCache(MekUVEdgeHandle, const MekTessellateParamCache&,
                                                    const MekSoftwareConfiguration*, MekTessEdgeDataCache*&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetClassicEdgeCache(MekUVEdgeHandle, const MekRIXUVParam&,
                                                    const MekSoftwareConfiguration*, MekTessEdgeDataCache*&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetEdgeMesh(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                            unsigned&, const unsigned char*&, MekRIXUVTessCodeVersion&,
                                            MekTessEdgeDataCache*&) const {
  return E_FAIL;
}

// Goes with the three Uv operations below, which fail by default; a class that answers nonzero
// here needs its own versions of them.
unsigned char MekRIXUVAbstractTopo::IsEdgeEvalAvailable() const { return 0; }

MekStatus MekRIXUVAbstractTopo::GetUvAtEdgeStart(MekUVEdgeHandle, MekUVFaceHandle, double&, double&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetUvAtEdgeEnd(MekUVEdgeHandle, MekUVFaceHandle, double&, double&) const {
  return E_FAIL;
}

MekStatus MekRIXUVAbstractTopo::GetUvOnEdge(MekUVEdgeHandle, MekUVFaceHandle, unsigned, const double*, double*) const {
  return E_FAIL;
}

// Likewise tied to GetLocalEdgeMesh: override both or neither.
unsigned char MekRIXUVAbstractTopo::IsLocalEdgeMeshAvailable() const { return 0; }

MekStatus MekRIXUVAbstractTopo::GetLocalEdgeMesh(MekUVEdgeHandle, unsigned&, const double*&, const double*&) const {
  return E_FAIL;
}

// Null is an ordinary answer here, and the boundary edge iterator's GetEdge hands it on unchanged,
// so callers of either must expect it.
MekEdge* MekRIXUVAbstractTopo::GetMekEdge(MekUVEdgeHandle) const { return nullptr; }
