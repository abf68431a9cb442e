#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"

class MekRIXUVCacheMemPool;
class MekRIXUVStreamReader;
class MekRIXUVStreamWriter;
class MekRIXUVTessCodeVersion;

// A compressed mesh record: reset, written to a value stream, read back from one.
class MekRIXUVCompressedMeshBase {
 public:
  virtual ~MekRIXUVCompressedMeshBase() = default;
  virtual void Reset() = 0;
  virtual MekStatus Encode(MekRIXUVStreamWriter& writer, const MekRIXUVTessCodeVersion& codeVersion) = 0;
  virtual MekStatus Decode(MekRIXUVStreamReader& reader, const MekRIXUVTessCodeVersion& codeVersion,
                           MekRIXUVCacheMemPool* pool) = 0;
};

// --- The blob envelope. A blob is booked memory (category 120) whose size its owner keeps beside it. ---

// Encodes the mesh into a new blob. E_FAIL when nothing was written or the copy fails, E_OUTOFMEMORY without memory,
// else the result of Encode; the blob is set only on S_OK.
MekStatus Bufferize(MekRIXUVCompressedMeshBase& mesh, const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                    std::uint32_t& size);
// Resets the mesh and decodes it from the bytes, through the pool's first reader from code version 3 on. E_FAIL for no
// bytes, before any decoding.
MekStatus Unbufferize(MekRIXUVCompressedMeshBase& mesh, const MekRIXUVTessCodeVersion& codeVersion,
                      const unsigned char* data, std::uint32_t size, MekRIXUVCacheMemPool* pool);
unsigned char* AllocateBlob(std::uint32_t size);
// Frees a set blob and nulls the pointer.
void FreeBlob(unsigned char*& blob);

// --- Value streams for a code version: raw memory from 3 (`L17QX4_1`) on, math streams below ---

// Null without memory.
MekRIXUVStreamWriter* CreateWriter(const MekRIXUVTessCodeVersion& codeVersion);
void ReleaseWriter(const MekRIXUVTessCodeVersion& codeVersion, MekRIXUVStreamWriter*& writer);

// Which of a pool's readers is lent from code version 3 on.
enum class MekRIXUVPoolReader { kFirst = 1, kSecond = 2, kThird = 3 };

// From code version 3 on, one of the pool's readers reset over the bytes: nothing is allocated, and null comes back
// without a pool (or for the third reader, without a face pool). Below, a new math-stream reader over a copy of them,
// null without memory.
MekRIXUVStreamReader* CreateReader(const MekRIXUVTessCodeVersion& codeVersion, MekRIXUVCacheMemPool* pool,
                                   MekRIXUVPoolReader which, const unsigned char* data, std::uint32_t size);
void ReleaseReader(const MekRIXUVTessCodeVersion& codeVersion, MekRIXUVCacheMemPool* pool,
                   MekRIXUVStreamReader*& reader);
