// The compress drivers put a codec record between a mesh view and a blob: the version follows the configuration, the
// record lives for one call, and a failure leaves its line on the trace stream. Out-of-memory errors that the codec
// raises reach the caller; the record and the pool are freed on every way out.

#include "tessellation/cache/MekRIXUVCacheAccess2.h"

#include <memory>
#include <new>

#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVAbstractTopo.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"

namespace {

MekStatus SyncVersion(const MekSoftwareConfiguration* configuration, MekRIXUVTessCodeVersion& version) {
  return version.SyncWithGivenRIXLevel(GetRIXLevel(configuration, "MekRIXUVCacheAccess2::Compress"));
}

void Report(const char* cell, int tag, const char* what) {
  MekRIXOutput::GetOut() << cell << '[' << tag << "]  " << what << '\n';
}

constexpr const char* kCompressionFailed = "Mesh Compression Failed!";
constexpr const char* kBufferizationFailed = "Compressed Mesh Bufferization Failed!";

struct PoolRelease {
  void operator()(MekRIXUVCacheMemPool* pool) const { pool->Release(); }
};

}  // namespace

MekRIXUVCacheAccess2::MekRIXUVCacheAccess2(MekRIXUVAbstractTopo* topology) : _Topology(topology) {}

MekRIXUVCacheAccess2::~MekRIXUVCacheAccess2() {
  _Resolution = -1;
  _Topology = nullptr;
}

double MekRIXUVCacheAccess2::Resolution() const { return _Topology ? _Topology->GetResolution() : ReportNull(0.0); }

MekStatus MekRIXUVCacheAccess2::AddToCellCache(const MekRIXUVParam& /*key*/,
                                               const MekSoftwareConfiguration* /*configuration*/,
                                               const MekTessDataCache* /*cache*/) {
  return S_OK;
}

MekStatus MekRIXUVCacheAccess2::RemoveFromCache(const MekRIXUVParam& /*key*/,
                                                const MekSoftwareConfiguration* /*configuration*/) {
  return E_FAIL;
}

MekStatus MekRIXUVCacheAccess2::SetPersistent(const MekRIXUVParam& /*key*/,
                                              const MekSoftwareConfiguration* /*configuration*/,
                                              unsigned char /*flag*/) {
  return E_FAIL;
}

MekStatus MekRIXUVCacheAccess2::GetPersistent(const MekRIXUVParam& /*key*/,
                                              const MekSoftwareConfiguration* /*configuration*/,
                                              unsigned char& /*flag*/) {
  return E_FAIL;
}

MekStatus MekRIXUVCacheAccess2::CompressEdgeMesh(MekEdge& edge, const MekRIXUVParam& /*key*/,
                                                 const MekSoftwareConfiguration* configuration,
                                                 const MekRIXUVEdgeMeshRichItf& mesh, unsigned& size,
                                                 unsigned char*& blob, MekRIXUVTessCodeVersion& version) {
  if (MekFailed(SyncVersion(configuration, version))) return E_FAIL;
  const std::unique_ptr<MekRIXUVCompressedEdgeMesh> record(new (std::nothrow) MekRIXUVCompressedEdgeMesh);
  if (!record) return E_OUTOFMEMORY;
  MekStatus status = CompressEdge(mesh, version, *record);
  if (MekFailed(status)) {
    Report("Edge", edge.GetPersistentTag(), kCompressionFailed);
    return status;
  }
  std::uint32_t blobSize = 0;
  status = Bufferize(*record, version, blob, blobSize);
  if (MekFailed(status)) {
    Report("Edge", edge.GetPersistentTag(), kBufferizationFailed);
    return status;
  }
  size = blobSize;
  return status;
}

MekStatus MekRIXUVCacheAccess2::CompressFaceMesh(MekFace& face, const MekRIXUVParam& /*key*/,
                                                 const MekSoftwareConfiguration* configuration,
                                                 const MekRIXUVEdgeMeshFetcher& fetcher,
                                                 const MekRIXUVFaceMeshRichItf& mesh, unsigned& size,
                                                 unsigned char*& blob, MekRIXUVTessCodeVersion& version) {
  // A face compression holds a face pool for its length; the compressor sizes its own arrays and borrows none of it.
  const std::unique_ptr<MekRIXUVCacheMemPool, PoolRelease> pool(new (std::nothrow) MekRIXUVFaceCacheMemPool);
  if (!pool) return E_FAIL;
  if (MekFailed(SyncVersion(configuration, version))) return E_FAIL;
  const std::unique_ptr<MekRIXUVCompressedFaceMesh> record(new (std::nothrow) MekRIXUVCompressedFaceMesh);
  if (!record) return E_OUTOFMEMORY;
  MekStatus status = MekRIXUVFaceMeshCompressor::CompressFace(mesh, fetcher, version, *record);
  if (MekFailed(status)) {
    Report("Face", face.GetPersistentTag(), kCompressionFailed);
    return status;
  }
  std::uint32_t blobSize = 0;
  status = Bufferize(*record, version, blob, blobSize);
  if (MekFailed(status)) {
    Report("Face", face.GetPersistentTag(), kBufferizationFailed);
    return status;
  }
  size = blobSize;
  return status;
}
