#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"

class MekRIXUVCacheMemPool;
class MekRIXUVCompressedFaceMesh;
class MekRIXUVFaceMeshBasicItf;
class MekRIXUVTessCodeVersion;

// Rebuilds what a compressed face record stores of a face's points, and checks a decoding against its source.
class MekRIXUVFaceMeshDecompressor2 {
 public:
  // 3 n doubles from n packed unit vectors.
  static void UnpackNormals(std::uint32_t n, const std::uint32_t* words, double* out);
  // The normals of vertices first to first + n − 1. S_OK doing nothing without normals, output or count.
  static MekStatus DecodeNormals(const MekRIXUVCompressedFaceMesh& record, std::uint32_t n, double* out);
  static MekStatus DecodeNormalsFrom(const MekRIXUVCompressedFaceMesh& record, std::uint32_t first, std::uint32_t n,
                                     double* out);
  // The positions of the ni inner vertices and then of the nd delta points, 3 doubles each. The resolution must be
  // the one of the compression.
  static MekStatus DecodeFaceCoordinates(MekRIXUVCacheMemPool* pool, const MekRIXUVCompressedFaceMesh& record,
                                         const MekRIXUVTessCodeVersion& version, double resolution, std::uint32_t ni,
                                         std::uint32_t nd, double* outInner, double* outDelta);
  // The (u, v) of the ni inner vertices, from the grid block over the face's parameter box, or explicit.
  static MekStatus DecodeSurfaceParams(MekRIXUVCacheMemPool* pool, const MekRIXUVCompressedFaceMesh& record,
                                       const MekRIXUVTessCodeVersion& version, const MekRIXUVAbstractTopo& topology,
                                       MekUVFaceHandle face, std::uint32_t ni, double* out);
  static void GetVertexCounts(const MekRIXUVCompressedFaceMesh& record, std::uint32_t v, std::uint32_t i,
                              std::uint32_t e, std::uint32_t& inner, std::uint32_t& boundary, std::uint64_t& deltas);
  // Whether a decoded face mesh stands for its source: same face and counts, corresponding points, triangles and
  // edges, within the face's tolerances.
  static bool CompareFaceMeshes(const MekRIXUVFaceMeshBasicItf& source, const MekRIXUVFaceMeshBasicItf& decoded);
};
