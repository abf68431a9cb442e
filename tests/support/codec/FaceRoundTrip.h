#pragma once

// Compresses a face mesh, puts the record into a blob and reads it back, and rebuilds the face mesh from it.

#include <memory>
#include <vector>

#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tests/support/codec/DecodedFace.h"

struct FaceRoundTrip {
  MekStatus _Compressed = E_FAIL;
  MekStatus _Bufferized = E_FAIL;
  MekStatus _Unbufferized = E_FAIL;
  MekRIXUVCompressedFaceMesh _Record;
  MekRIXUVCompressedFaceMesh _Read;
  std::vector<unsigned char> _Blob;
  std::unique_ptr<DecodedFace> _Decoded;

  bool Succeeded() const { return _Decoded && _Decoded->_Status == S_OK; }
};

// The code version of a modeller level.
MekRIXUVTessCodeVersion CodeVersionAt(short level);

std::unique_ptr<FaceRoundTrip> RunFaceRoundTrip(const MekRIXUVFaceMeshRichItf& mesh,
                                                const MekRIXUVEdgeMeshFetcher& fetcher, const CellTopology& topology,
                                                const MekRIXUVTessCodeVersion& version);
