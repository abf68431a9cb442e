/*
 * Takes a face mesh through compression, the blob and decoding, and keeps the outcome of each
 * stage for inspection. A failed stage ends the run, so the stages after it keep the E_FAIL they
 * start with and _Decoded stays null.
 */
#include "tests/support/codec/FaceRoundTrip.h"

#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

MekRIXUVTessCodeVersion CodeVersionAt(short level) {
  MekRIXUVTessCodeVersion version;
  version.SyncWithGivenRIXLevel(level);
  return version;
}

std::unique_ptr<FaceRoundTrip> RunFaceRoundTrip(const MekRIXUVFaceMeshRichItf& mesh,
                                                const MekRIXUVEdgeMeshFetcher& fetcher, const CellTopology& topology,
                                                const MekRIXUVTessCodeVersion& version) {
  auto made = std::make_unique<FaceRoundTrip>();
  FaceRoundTrip& trip = *made;
  trip._Compressed = MekRIXUVFaceMeshCompressor::CompressFace(mesh, fetcher, version, trip._Record);
  if (MekFailed(trip._Compressed)) return made;
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  trip._Bufferized = Bufferize(trip._Record, version, blob, size);
  if (MekFailed(trip._Bufferized)) return made;
  // The bytes are copied so that the buffer can be freed at once; reading then works on the copy.
  trip._Blob.assign(blob, blob + size);
  FreeBlob(blob);
  // Reading and decoding share this pool, so it is released after both, and also when reading
  // fails.
  MekRIXUVFaceCacheMemPool* pool = new MekRIXUVFaceCacheMemPool;
  trip._Unbufferized = Unbufferize(trip._Read, version, trip._Blob.data(), size, pool);
  if (MekSucceeded(trip._Unbufferized))
    trip._Decoded = DecodeFace(trip._Read, version, *mesh.GetFace(), fetcher, topology, pool);
  pool->Release();
  return made;
}
