#pragma once

#include <cstdint>

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

class MekEdge;

// One compact parameter subdivision (the byte form of MekPolyGenericSubdivision), owned as a block of codec memory
// (MekRIXUVAllocate). Copies copy the bytes: an object never shares its block.
class MekRIXUVParamSubdivision1D {
 public:
  MekRIXUVParamSubdivision1D() = default;
  MekRIXUVParamSubdivision1D(const MekRIXUVParamSubdivision1D&) = delete;
  MekRIXUVParamSubdivision1D& operator=(const MekRIXUVParamSubdivision1D&) = delete;

  // As Allocate, then copies the bytes in. The table of virtual operations holds the two copies, then the destructor,
  // in that order.
  virtual MekStatus CopyFrom(std::uint32_t size, const unsigned char* bytes);
  virtual MekStatus CopyFrom(const MekRIXUVParamSubdivision1D& other);
  virtual ~MekRIXUVParamSubdivision1D();

  // Frees the block and books one of the size, with undefined content; a size of 0 leaves the object empty. Without
  // memory: E_OUTOFMEMORY and an empty object.
  MekStatus Allocate(std::uint32_t size);
  // Takes over a block of codec memory; the caller's pointer becomes null.
  void Set(std::uint32_t size, unsigned char*& bytes);
  // Hands the block to the caller, who frees it with MekRIXUVFree, and leaves the object empty.
  void GiveAwayOwnership(std::uint32_t& size, unsigned char*& bytes);
  void Reset();

  const unsigned char* GetBuffer() const { return _Buffer; }
  unsigned char* GetBuffer_ForUpdate() { return _Buffer; }
  std::uint32_t GetBufferSize() const { return _BufferSize; }

  // The values of the compact bytes appended in storage order; E_FAIL for bytes that do not decode.
  MekStatus GetParams(MekRawColldouble& params) const;
  // The values in the direction of the edge's curve: reversed when the edge runs against it. An empty subdivision, or
  // bytes that do not decode, give an empty list. Always S_OK.
  MekStatus GetLocalParams(const MekEdge& edge, MekRawColldouble& params) const;

 private:
  std::uint32_t _BufferSize = 0;
  unsigned char* _Buffer = nullptr;
};
