// The surface-parameter record of a face mesh's inner points. Its stream: the points' kinds as prefix codes ("0" on a
// node, "10" at a cell centre, "11" explicit) and the byte sizes of the two grids as compact counts, padded to a byte;
// the two grids' compact bytes; the grid indices of the points of kind 0 and 1, iu in GetNbBits (U count - 1) bits and
// iv in GetNbBits (V count - 1) bits, padded; then the explicit pairs as doubles.
//
// Records come from saved models, so the decoder bounds every count by the bytes left before it sizes anything, and
// checks every index against its grid: a cell centre needs the next node too.

#include "tessellation/codec/MekRIXUVSurfParamSubdivision.h"

#include <cstring>
#include <utility>

#include "platform/polyhedral/MekPolyGenericSubdivision.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"

namespace {

// The number of values of a grid, or 0 when its bytes do not decode.
std::uint32_t GridCount(const unsigned char* bytes, std::uint32_t size) {
  // GetCount reports undecodable bytes with a negative number. Turning it into 0 lets callers
  // reject bad bytes and too small grids with the single test "fewer than 2".
  const int count = MekPolyGenericSubdivision::GetCount(bytes, size);
  return count < 0 ? 0 : static_cast<std::uint32_t>(count);
}

// On a grid of 5 values a node index may be 0 to 4 and a cell centre 0 to 3, since the centre also
// uses the next node. The sum is made in 64 bits because 0xFFFFFFFF + 1 would wrap to 0 in 32 bits
// and pass. An explicit point fits whatever its index, and an unknown kind fits nowhere.
bool FitsGrid(std::uint32_t kind, std::uint32_t index, std::uint32_t count) {
  if (kind == MekRIXUVSurfParamSubdivision::kOnNode) return index < count;
  if (kind == MekRIXUVSurfParamSubdivision::kCellCentre) return std::uint64_t{index} + 1 < count;
  return kind == MekRIXUVSurfParamSubdivision::kExplicit;
}

// A grid's values mapped onto [low, high], or false when its bytes do not decode or hold fewer than 2 values.
bool MapGrid(const unsigned char* bytes, std::uint32_t size, double low, double high, MekRawColldouble& values) {
  values.RemoveAll();
  if (MekFailed(MekPolyGenericSubdivision::ComputeFromCompactData(bytes, size, values)) || values.Size() < 2)
    return false;
  // Normalised values become parameters here: with low = 2 and high = 6, a value of 0.25 becomes 2
  // + 0.25 * 4 = 3.
  for (double& value : values) value = low + value * (high - low);
  return true;
}

// A block of at least the count, whose content is not kept; false without memory.
template <class Element>
bool Ensure(Element*& block, std::uint32_t& capacity, std::uint64_t count) {
  // Capacity and count are in elements, not bytes. A count of 0 succeeds even with a null block,
  // so success does not promise a pointer.
  if (count <= capacity && (block || count == 0)) return true;
  MekRIXUVFree(block);
  // The capacity drops to 0 before the new allocation, so that a failure leaves a null block with
  // capacity 0 and a later call allocates afresh.
  capacity = 0;
  block = count <= UINT32_MAX ? static_cast<Element*>(MekRIXUVAllocate(count * sizeof(Element))) : nullptr;
  if (block) capacity = static_cast<std::uint32_t>(count);
  return block != nullptr;
}

}  // namespace

void MekRIXUVSurfParamSubdivision::Reset() {
  MekRIXUVFree(_UBytes);
  MekRIXUVFree(_VBytes);
  MekRIXUVFree(_Explicit);
  _UBytes = _VBytes = nullptr;
  _Explicit = nullptr;
  _UCapacity = _VCapacity = _ExplicitCapacity = 0;
  Clear();
}

void MekRIXUVSurfParamSubdivision::Clear() {
  // Pointers and capacities stay, so after this call a block may be non-null while its size is 0;
  // the sizes, not the pointers, tell whether there is content.
  _Count = _USize = _VSize = _ExplicitPairs = 0;
  _Kinds.RemoveAll();
  _UIndices.RemoveAll();
  _VIndices.RemoveAll();
}

std::uint32_t MekRIXUVSurfParamSubdivision::CountExplicit() const {
  std::uint32_t count = 0;
  for (const std::uint32_t kind : _Kinds) count += kind == kExplicit;
  return count;
}

MekStatus MekRIXUVSurfParamSubdivision::CheckIndices(std::uint32_t uCount, std::uint32_t vCount) const {
  // The lists count from 1 and run in parallel, so both index lists must be at least as long as
  // the list of kinds before this is called. Explicit points hold 0 in both index lists to keep
  // the positions aligned.
  for (int i = 1; i <= _Kinds.Size(); ++i)
    if (!FitsGrid(_Kinds[i], _UIndices[i], uCount) || !FitsGrid(_Kinds[i], _VIndices[i], vCount)) return E_FAIL;
  return S_OK;
}

void MekRIXUVSurfParamSubdivision::SetGrid(std::uint32_t uSize, unsigned char*& uBytes, std::uint32_t vSize,
                                           unsigned char*& vBytes) {
  // The old blocks are freed before the new ones are taken, so the caller must not pass blocks
  // that this record already holds.
  MekRIXUVFree(_UBytes);
  MekRIXUVFree(_VBytes);
  _UBytes = std::exchange(uBytes, nullptr);
  _VBytes = std::exchange(vBytes, nullptr);
  // The size given is also the only known capacity of the block. A null block counts as size 0
  // whatever size came with it.
  _USize = _UCapacity = _UBytes ? uSize : 0;
  _VSize = _VCapacity = _VBytes ? vSize : 0;
}

MekStatus MekRIXUVSurfParamSubdivision::AddPoint(std::uint32_t kind, std::uint32_t iu, std::uint32_t iv) {
  // The lists are indexed by int, which sets the limit on the number of points. The kind and the
  // indices are not checked here; Encode and ComputeUVs do that once the grid is known.
  if (_Count == 0x7FFFFFFF) return E_FAIL;
  _Kinds.Append(kind);
  _UIndices.Append(kind == kExplicit ? 0 : iu);
  _VIndices.Append(kind == kExplicit ? 0 : iv);
  ++_Count;
  return S_OK;
}

MekStatus MekRIXUVSurfParamSubdivision::SetExplicitParams(const double* uvs, std::uint32_t pairCount) {
  // The old pairs go first, so the source must not point into this record's own block. Any failure
  // below then leaves the record without explicit pairs.
  MekRIXUVFree(_Explicit);
  _Explicit = nullptr;
  _ExplicitPairs = _ExplicitCapacity = 0;
  if (pairCount == 0) return S_OK;
  if (!uvs) return E_FAIL;
  // Ensure counts doubles while _ExplicitCapacity counts pairs: 3 pairs ask for 6 doubles, which
  // is 48 bytes.
  std::uint32_t doubles = 0;
  if (!Ensure(_Explicit, doubles, 2ull * pairCount)) return E_OUTOFMEMORY;
  _ExplicitCapacity = pairCount;
  std::memcpy(_Explicit, uvs, std::size_t{16} * pairCount);
  _ExplicitPairs = pairCount;
  return S_OK;
}

MekStatus MekRIXUVSurfParamSubdivision::Encode(MekRIXUVStreamWriter& writer) const {
  if (_Count == 0 || static_cast<std::uint32_t>(_Kinds.Size()) != _Count) return E_FAIL;
  MekRIXUVBitStream header(writer);
  for (const std::uint32_t kind : _Kinds) {
    if (kind > kExplicit) return E_FAIL;
    // The first bit says whether the point is off its node, and only then does a second bit tell a
    // centre from an explicit pair. Kinds 0, 1, 2 in a row give 0 10 11, five bits in all.
    header.WriteBit(kind != kOnNode);
    if (kind != kOnNode) header.WriteBit(kind == kExplicit);
  }
  if (MekFailed(WriteCompactCount(header, _USize)) || MekFailed(WriteCompactCount(header, _VSize))) return E_FAIL;
  // The grids' bytes go straight to the writer, so the bits gathered in the header must be flushed
  // first to keep the order of the stream.
  if (const MekStatus status = header.Finish(); MekFailed(status)) return status;
  WriteByteBlock(writer, _USize, _UBytes);
  WriteByteBlock(writer, _VSize, _VBytes);

  // The indices are checked only now, with the header and grids already sent. After a failure here
  // the writer can hold part of a record, which the caller has to discard.
  const std::uint32_t uCount = GridCount(_UBytes, _USize), vCount = GridCount(_VBytes, _VSize);
  if (uCount < 2 || vCount < 2 || MekFailed(CheckIndices(uCount, vCount))) return E_FAIL;
  // The widths are not stored: the decoder derives them again from the grids, which is why the
  // grids come before the indices. The largest index sets the width, for instance 4 on a grid of 5
  // values.
  const unsigned uBits = MekRIXUVBitStream::GetNbBits(uCount - 1), vBits = MekRIXUVBitStream::GetNbBits(vCount - 1);
  MekRIXUVBitStream indices(writer);
  for (int i = 1; i <= _Kinds.Size(); ++i) {
    if (_Kinds[i] == kExplicit) continue;
    if (const MekStatus status = indices.WriteBits(uCount - 1, uBits, _UIndices[i]); MekFailed(status)) return status;
    if (const MekStatus status = indices.WriteBits(vCount - 1, vBits, _VIndices[i]); MekFailed(status)) return status;
  }
  if (const MekStatus status = indices.Finish(); MekFailed(status)) return status;
  const std::uint32_t explicitCount = CountExplicit();
  if (explicitCount > 0) {
    // The number of pairs is not in the stream either. The decoder gets it by counting the points
    // of kind 2, so the two numbers must agree.
    if (explicitCount != _ExplicitPairs || !_Explicit) return E_FAIL;
    writer.WriteDoubles(_Explicit, 2 * explicitCount);
  }
  return writer.HasFailed() ? E_FAIL : S_OK;
}

MekStatus MekRIXUVSurfParamSubdivision::ReadGrid(MekRIXUVStreamReader& reader, std::uint32_t size,
                                                 unsigned char*& bytes, std::uint32_t& capacity,
                                                 std::uint32_t& keptSize) {
  // The size is compared with the bytes left before any allocation, so a corrupt size cannot ask
  // for a huge block. The kept size is set last, and a failed read leaves it at the 0 that Clear
  // gave it.
  if (size > reader.GetBytesLeft()) return E_FAIL;
  if (!Ensure(bytes, capacity, size)) return E_OUTOFMEMORY;
  if (MekFailed(ReadByteBlock(reader, size, bytes))) return E_FAIL;
  keptSize = size;
  return S_OK;
}

MekStatus MekRIXUVSurfParamSubdivision::Decode(MekRIXUVStreamReader& reader, std::uint32_t count) {
  Clear();
  const auto fail = [this](MekStatus status) {
    Clear();
    return status;
  };
  // Every point takes one bit at least.
  if (count == 0 || count > 0x7FFFFFFF || count > 8 * reader.GetBytesLeft()) return fail(E_FAIL);
  _Kinds.Reserve(static_cast<int>(count));
  MekRIXUVBitStream header(reader);
  for (std::uint32_t i = 0; i < count; ++i) {
    bool offNode = false, isExplicit = false;
    // The second bit exists only for points off their node; reading it for the others would shift
    // every later code.
    if (MekFailed(header.ReadBit(offNode)) || (offNode && MekFailed(header.ReadBit(isExplicit)))) return fail(E_FAIL);
    _Kinds.Append(!offNode ? kOnNode : (isExplicit ? kExplicit : kCellCentre));
  }
  _Count = count;
  std::uint32_t uSize = 0, vSize = 0;
  if (MekFailed(ReadCompactCount(header, uSize)) || MekFailed(ReadCompactCount(header, vSize))) return fail(E_FAIL);
  // The sum is made in 64 bits, as two large 32-bit sizes could wrap to a small total. Testing
  // both together refuses the record before either grid is allocated.
  if (std::uint64_t{uSize} + vSize > reader.GetBytesLeft()) return fail(E_FAIL);
  if (const MekStatus status = ReadGrid(reader, uSize, _UBytes, _UCapacity, _USize); status != S_OK)
    return fail(status);
  if (const MekStatus status = ReadGrid(reader, vSize, _VBytes, _VCapacity, _VSize); status != S_OK)
    return fail(status);
  const std::uint32_t uCount = GridCount(_UBytes, _USize), vCount = GridCount(_VBytes, _VSize);
  // This has to come before the widths are computed: with a count of 0, the subtraction of 1 would
  // wrap to 0xFFFFFFFF.
  if (uCount < 2 || vCount < 2) return fail(E_FAIL);

  const unsigned uBits = MekRIXUVBitStream::GetNbBits(uCount - 1), vBits = MekRIXUVBitStream::GetNbBits(vCount - 1);
  // Both lists get their full length at once, so that explicit points, which the loop skips, keep
  // index 0 and the lists stay parallel to the kinds.
  _UIndices.Resize(static_cast<int>(count), 0);
  _VIndices.Resize(static_cast<int>(count), 0);
  MekRIXUVBitStream indices(reader);
  for (int i = 1; i <= _Kinds.Size(); ++i) {
    if (_Kinds[i] == kExplicit) continue;
    if (MekFailed(indices.ReadBits(uBits, _UIndices[i])) || MekFailed(indices.ReadBits(vBits, _VIndices[i])))
      return fail(E_FAIL);
  }
  // The bit width alone does not bound an index: a field able to hold 4 has at least three bits
  // and can also carry 5, 6 or 7, which a grid of 5 values does not have.
  if (MekFailed(CheckIndices(uCount, vCount))) return fail(E_FAIL);

  const std::uint32_t explicitCount = CountExplicit();
  if (explicitCount > 0) {
    if (std::uint64_t{16} * explicitCount > reader.GetBytesLeft()) return fail(E_FAIL);
    // The capacity is converted from pairs to doubles for Ensure and back afterwards. With room
    // for 4 pairs, a record of 6 asks for 12 doubles against 8, gets a new block, and the capacity
    // becomes 6.
    std::uint32_t doubles = 2 * _ExplicitCapacity;
    if (!Ensure(_Explicit, doubles, 2ull * explicitCount)) {
      // Ensure has already freed the old block and left the pointer null, so the capacity in pairs
      // must follow.
      _ExplicitCapacity = 0;
      return fail(E_OUTOFMEMORY);
    }
    _ExplicitCapacity = doubles / 2;
    _ExplicitPairs = explicitCount;
    reader.ReadDoubles(_Explicit, 2 * explicitCount);
  }
  return reader.HasFailed() ? fail(E_FAIL) : S_OK;
}

MekStatus MekRIXUVSurfParamSubdivision::ComputeUVs(double umin, double vmin, double umax, double vmax,
                                                   double* uvs) const {
  if (_Count == 0) return S_OK;
  if (!uvs || static_cast<std::uint32_t>(_Kinds.Size()) != _Count) return E_FAIL;
  // The mapped grids go into lists that belong to the record, so each call overwrites them even
  // though the method is const; two calls on one record must not overlap.
  MekRawColldouble& u = _UValues;
  MekRawColldouble& v = _VValues;
  if (!MapGrid(_UBytes, _USize, umin, umax, u) || !MapGrid(_VBytes, _VSize, vmin, vmax, v)) return E_FAIL;
  // The check is repeated because SetGrid and AddPoint accept a grid and indices without comparing
  // them. The lookups below rely on it.
  if (MekFailed(CheckIndices(static_cast<std::uint32_t>(u.Size()), static_cast<std::uint32_t>(v.Size()))))
    return E_FAIL;
  std::uint32_t nextExplicit = 0;
  for (int i = 1; i <= _Kinds.Size(); ++i) {
    double* pair = uvs + 2 * (i - 1);
    // Stored indices count from 0 and the lists from 1, so index 0 reads u[1].
    const int iu = static_cast<int>(_UIndices[i]) + 1, iv = static_cast<int>(_VIndices[i]) + 1;
    switch (_Kinds[i]) {
      case kOnNode:
        pair[0] = u[iu];
        pair[1] = v[iv];
        break;
      case kCellCentre:
        // With mapped values 0, 2, 4, 8 and a stored index of 2, iu is 3 and the centre is (4 + 8)
        // / 2 = 6.
        pair[0] = (u[iu] + u[iu + 1]) / 2;
        pair[1] = (v[iv] + v[iv + 1]) / 2;
        break;
      default:
        // Only kind 2 gets here, as CheckIndices refused unknown kinds. Pairs are used up in point
        // order: for kinds 0, 2, 1, 2 the second point takes pair 0 and the fourth takes pair 1.
        if (!_Explicit || nextExplicit >= _ExplicitPairs) return E_FAIL;
        pair[0] = _Explicit[2 * nextExplicit];
        pair[1] = _Explicit[2 * nextExplicit + 1];
        ++nextExplicit;
    }
  }
  return S_OK;
}

MekStatus MekRIXUVSurfParamSubdivision::ExportArrays(std::uint32_t& count, unsigned char*& uBytes, std::uint32_t& uSize,
                                                     unsigned char*& vBytes, std::uint32_t& vSize,
                                                     std::uint32_t*& uIndices, std::uint32_t*& vIndices,
                                                     std::uint32_t*& kinds, unsigned char& callerOwns) const {
  // The outputs are set before anything can fail, so every return leaves them defined. Explicit
  // pairs are not among them: a point of kind 2 is exported with indices 0, and its pair is
  // available from GetExplicitParams.
  count = uSize = vSize = 0;
  uBytes = vBytes = nullptr;
  uIndices = vIndices = kinds = nullptr;
  callerOwns = 1;
  if (_Count == 0) return S_FALSE;
  const auto copy = [](const void* source, std::uint64_t bytes) {
    void* block = bytes > 0 ? MekRIXUVAllocate(bytes) : nullptr;
    if (block) std::memcpy(block, source, bytes);
    return block;
  };
  // Despite the name this is a number of bytes, four for each point.
  const std::uint64_t words = std::uint64_t{4} * _Count;
  uBytes = static_cast<unsigned char*>(copy(_UBytes, _USize));
  vBytes = static_cast<unsigned char*>(copy(_VBytes, _VSize));
  uIndices = static_cast<std::uint32_t*>(copy(_UIndices.data(), words));
  vIndices = static_cast<std::uint32_t*>(copy(_VIndices.data(), words));
  kinds = static_cast<std::uint32_t*>(copy(_Kinds.data(), words));
  // The copy also gives null for a source of 0 bytes, so a null grid is a failure only when its
  // size is not 0. The three lists are never empty here.
  if ((_USize > 0 && !uBytes) || (_VSize > 0 && !vBytes) || !uIndices || !vIndices || !kinds) {
    for (void* block : {static_cast<void*>(uBytes), static_cast<void*>(vBytes), static_cast<void*>(uIndices),
                        static_cast<void*>(vIndices), static_cast<void*>(kinds)})
      MekRIXUVFree(block);
    uBytes = vBytes = nullptr;
    uIndices = vIndices = kinds = nullptr;
    return E_OUTOFMEMORY;
  }
  count = _Count;
  uSize = _USize;
  vSize = _VSize;
  return S_OK;
}
