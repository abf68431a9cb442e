// The cache queries of the topology over modeller cells. They go cell -> cache attribute -> item list; the cache
// attributes are not part of the library yet, so until they are every query answers that it found nothing to read.

#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

MekStatus MekRIXUVTopoRIXImpl::GetFaceMeshBuffer(MekUVFaceHandle, const MekTessellateParamCache&,
                                                 const MekSoftwareConfiguration*, unsigned& byteCount,
                                                 const unsigned char*& bytes, MekRIXUVTessCodeVersion&) const {
  byteCount = 0;
  bytes = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetFaceMeshBuffer(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                                 unsigned& byteCount, const unsigned char*& bytes,
                                                 MekRIXUVTessCodeVersion&) const {
  byteCount = 0;
  bytes = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicFaceCache(MekUVFaceHandle, const MekTessellateParamCache&,
                                                   const MekSoftwareConfiguration*,
                                                   MekTessFaceDataCache*& cache) const {
  cache = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicFaceCache(MekUVFaceHandle, const MekRIXUVParam&,
                                                   const MekSoftwareConfiguration*,
                                                   MekTessFaceDataCache*& cache) const {
  cache = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetFaceMesh(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                           unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion&,
                                           MekTessFaceDataCache*& cache) const {
  byteCount = 0;
  bytes = nullptr;
  cache = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeMeshBuffer(MekUVEdgeHandle, const MekTessellateParamCache&,
                                                 const MekSoftwareConfiguration*, unsigned& byteCount,
                                                 const unsigned char*& bytes, MekRIXUVTessCodeVersion&) const {
  byteCount = 0;
  bytes = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeMeshBuffer(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                                 unsigned& byteCount, const unsigned char*& bytes,
                                                 MekRIXUVTessCodeVersion&) const {
  byteCount = 0;
  bytes = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicEdgeCache(MekUVEdgeHandle, const MekTessellateParamCache&,
                                                   const MekSoftwareConfiguration*,
                                                   MekTessEdgeDataCache*& cache) const {
  cache = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetClassicEdgeCache(MekUVEdgeHandle, const MekRIXUVParam&,
                                                   const MekSoftwareConfiguration*,
                                                   MekTessEdgeDataCache*& cache) const {
  cache = nullptr;
  return E_FAIL;
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeMesh(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                           unsigned& byteCount, const unsigned char*& bytes, MekRIXUVTessCodeVersion&,
                                           MekTessEdgeDataCache*& cache) const {
  byteCount = 0;
  bytes = nullptr;
  cache = nullptr;
  return E_FAIL;
}
