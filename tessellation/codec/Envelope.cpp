// The envelope of a compressed mesh: Bufferize runs a record's Encode into a value stream of its code version and
// copies the bytes into a booked blob; Unbufferize lays a reader over a blob and runs Decode. From code version 3 on a
// blob is read in place through a reader that the decoding pool lends.

#include <new>

#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedMeshBase.h"
#include "tessellation/codec/MekRIXUVMathStreamReader.h"
#include "tessellation/codec/MekRIXUVMathStreamWriter.h"
#include "tessellation/codec/MekRIXUVMemoryStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

namespace {

constexpr int kBlobCategory = 120;

// Value streams are booked like the rest of the codec's memory, so that a failed request gives null.
template <class Stream, class... Arguments>
Stream* NewStream(Arguments... arguments) {
  void* memory = MekRIXUVAllocate(sizeof(Stream));
  return memory ? new (memory) Stream(arguments...) : nullptr;
}

template <class Stream>
void DeleteStream(Stream* stream) {
  if (!stream) return;
  stream->~Stream();
  MekRIXUVFree(stream);
}

}  // namespace

unsigned char* AllocateBlob(std::uint32_t size) {
  return static_cast<unsigned char*>(MekRIXemBook(size, kBlobCategory));
}

void FreeBlob(unsigned char*& blob) {
  if (blob) MekRIXemClear(blob, kBlobCategory);
  blob = nullptr;
}

MekRIXUVStreamWriter* CreateWriter(const MekRIXUVTessCodeVersion& codeVersion) {
  if (codeVersion.UsesMemoryStreams()) return NewStream<MekRIXUVMemoryStreamWriter>();
  return NewStream<MekRIXUVMathStreamWriter>();
}

void ReleaseWriter(const MekRIXUVTessCodeVersion& /*codeVersion*/, MekRIXUVStreamWriter*& writer) {
  DeleteStream(writer);
  writer = nullptr;
}

MekRIXUVStreamReader* CreateReader(const MekRIXUVTessCodeVersion& codeVersion, MekRIXUVCacheMemPool* pool,
                                   MekRIXUVPoolReader which, const unsigned char* data, std::uint32_t size) {
  if (!codeVersion.UsesMemoryStreams()) {
    auto* reader = NewStream<MekRIXUVMathStreamReader>(data, size);
    if (reader && reader->HasFailed() && size > 0) {
      DeleteStream(reader);
      return nullptr;
    }
    return reader;
  }
  if (!pool) return ReportNull<MekRIXUVStreamReader*>(nullptr);
  MekRIXUVMemoryStreamReader* reader = nullptr;
  switch (which) {
    case MekRIXUVPoolReader::kFirst: reader = &pool->GetFirstReader(); break;
    case MekRIXUVPoolReader::kSecond: reader = &pool->GetSecondReader(); break;
    case MekRIXUVPoolReader::kThird:
      if (auto* facePool = dynamic_cast<MekRIXUVFaceCacheMemPool*>(pool)) reader = &facePool->GetThirdReader();
      break;
  }
  if (!reader) return ReportNull<MekRIXUVStreamReader*>(nullptr);
  reader->Reset(data, size);
  return reader;
}

void ReleaseReader(const MekRIXUVTessCodeVersion& codeVersion, MekRIXUVCacheMemPool* /*pool*/,
                   MekRIXUVStreamReader*& reader) {
  if (!codeVersion.UsesMemoryStreams()) DeleteStream(reader);
  reader = nullptr;
}

MekStatus Bufferize(MekRIXUVCompressedMeshBase& mesh, const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                    std::uint32_t& size) {
  MekRIXUVStreamWriter* writer = CreateWriter(codeVersion);
  if (!writer) return E_OUTOFMEMORY;
  MekStatus status = mesh.Encode(*writer, codeVersion);
  // A refused write leaves a record that cannot be read back.
  if (status == S_OK && writer->HasFailed()) status = E_FAIL;
  const std::uint64_t length = writer->GetLength();
  if (length == 0 || length > UINT32_MAX) status = E_FAIL;
  if (status == S_OK) {
    blob = AllocateBlob(static_cast<std::uint32_t>(length));
    if (!blob) {
      status = E_OUTOFMEMORY;
    } else {
      size = static_cast<std::uint32_t>(length);
      std::uint64_t copied = 0;
      writer->GetMemoryCopy(length, blob, copied);
      if (copied != length) {
        FreeBlob(blob);
        size = 0;
        status = E_FAIL;
      }
    }
  }
  ReleaseWriter(codeVersion, writer);
  return status;
}

MekStatus Unbufferize(MekRIXUVCompressedMeshBase& mesh, const MekRIXUVTessCodeVersion& codeVersion,
                      const unsigned char* data, std::uint32_t size, MekRIXUVCacheMemPool* pool) {
  mesh.Reset();
  if (size == 0 || !data) return E_FAIL;
  MekRIXUVStreamReader* reader = CreateReader(codeVersion, pool, MekRIXUVPoolReader::kFirst, data, size);
  if (!reader) return E_OUTOFMEMORY;
  const MekStatus status = mesh.Decode(*reader, codeVersion, pool);
  ReleaseReader(codeVersion, pool, reader);
  return status;
}
