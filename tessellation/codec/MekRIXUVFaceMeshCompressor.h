#pragma once

#include "platform/system/MekStatus.h"

class MekRIXUVCompressedFaceMesh;
class MekRIXUVEdgeMeshFetcher;
class MekRIXUVFaceMeshRichItf;
class MekRIXUVTessCodeVersion;

// Turns a face mesh into a compressed face record, relying on the cached meshes of the face's edges (which the
// fetcher hands out) for the points they share with it.
class MekRIXUVFaceMeshCompressor {
 public:
  // S_OK with the record filled. E_FAIL, with the record reset, for a face whose boundary or mesh the format cannot
  // describe; out-of-memory errors are raised again after the reset.
  static MekStatus CompressFace(const MekRIXUVFaceMeshRichItf& mesh, const MekRIXUVEdgeMeshFetcher& fetcher,
                                const MekRIXUVTessCodeVersion& version, MekRIXUVCompressedFaceMesh& record);
};
