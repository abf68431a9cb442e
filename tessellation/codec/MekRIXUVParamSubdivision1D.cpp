/*
 * Owns one block of compact subdivision data and expands it into parameters on request. The block
 * is either copied in or taken over from a caller, and can be handed out again without a copy.
 * Nothing expanded is kept, so each request decodes the block anew.
 */
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"

#include <cstring>
#include <utility>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"

MekRIXUVParamSubdivision1D::~MekRIXUVParamSubdivision1D() { Reset(); }

// The old block is freed first, so a failed allocation leaves the object empty, not with its
// former content.
MekStatus MekRIXUVParamSubdivision1D::Allocate(std::uint32_t size) {
  Reset();
  if (size == 0) return S_OK;
  _Buffer = static_cast<unsigned char*>(MekRIXUVAllocate(size));
  if (!_Buffer) return E_OUTOFMEMORY;
  _BufferSize = size;
  return S_OK;
}

MekStatus MekRIXUVParamSubdivision1D::CopyFrom(std::uint32_t size, const unsigned char* bytes) {
  if (size > 0 && !bytes) return E_FAIL;
  if (const MekStatus status = Allocate(size); status != S_OK) return status;
  if (size > 0) std::memcpy(_Buffer, bytes, size);
  return S_OK;
}

MekStatus MekRIXUVParamSubdivision1D::CopyFrom(const MekRIXUVParamSubdivision1D& other) {
  // Without this test a self-copy would free the source bytes before reading them.
  if (&other == this) return S_OK;
  return CopyFrom(other._BufferSize, other._Buffer);
}

// Ownership moves here and the caller's pointer becomes null. The block must suit MekRIXUVFree,
// which will release it.
void MekRIXUVParamSubdivision1D::Set(std::uint32_t size, unsigned char*& bytes) {
  Reset();
  _Buffer = std::exchange(bytes, nullptr);
  _BufferSize = _Buffer ? size : 0;
}

void MekRIXUVParamSubdivision1D::GiveAwayOwnership(std::uint32_t& size, unsigned char*& bytes) {
  size = std::exchange(_BufferSize, 0);
  bytes = std::exchange(_Buffer, nullptr);
}

void MekRIXUVParamSubdivision1D::Reset() {
  MekRIXUVFree(_Buffer);
  _Buffer = nullptr;
  _BufferSize = 0;
}

MekStatus MekRIXUVParamSubdivision1D::GetParams(MekRawColldouble& params) const {
  if (!_Buffer) return E_FAIL;
  return MekPolyGenericSubdivision::ComputeFromCompactData(_Buffer, _BufferSize, params);
}

// An edge whose orientation is not 1 gets the values in reverse order, themselves unchanged: 0,
// 0.3, 1 becomes 1, 0.3, 0. An empty list with S_OK stands for both a missing block and one that
// does not decode.
MekStatus MekRIXUVParamSubdivision1D::GetLocalParams(const MekEdge& edge, MekRawColldouble& params) const {
  params.RemoveAll();
  if (!_Buffer) return S_OK;
  MekRawColldouble values;
  if (MekFailed(GetParams(values))) return S_OK;
  if (edge.GetOrientation() == 1) {
    params = values;
  } else {
    params.Reserve(values.Size());
    for (int i = values.Size(); i >= 1; --i) params.Append(values[i]);
  }
  return S_OK;
}
