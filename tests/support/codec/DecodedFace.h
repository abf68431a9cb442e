#pragma once

// A face mesh rebuilt from a compressed face record as a decoded view would rebuild it: the triangles from the
// connectivity block, the inner points and deltas from the record, the other boundary points from the edges' meshes,
// matched by parameter. Round trips compare it with the source mesh.

#include <memory>

#include "platform/system/MekStatus.h"
#include "tests/support/codec/CellTopology.h"
#include "tests/support/codec/TestEdgeMesh.h"
#include "tests/support/codec/TestFaceMesh.h"

class MekRIXUVCacheMemPool;
class MekRIXUVCompressedFaceMesh;
class MekRIXUVTessCodeVersion;

struct DecodedFace {
  MekStatus _Status = E_FAIL;
  TestFaceMesh _Mesh;
};

std::unique_ptr<DecodedFace> DecodeFace(const MekRIXUVCompressedFaceMesh& record,
                                        const MekRIXUVTessCodeVersion& version, MekFace& face,
                                        const MekRIXUVEdgeMeshFetcher& fetcher, const CellTopology& topology,
                                        MekRIXUVCacheMemPool* pool);
