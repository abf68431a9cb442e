// The bit form of the connectivity block. Counts take a short form when they are small: V − 3 in 4 or 10 bits, the
// edge count in as many bits as V − 2 needs, the op count in 4 or 10 bits, the loop count in as many as half the edge
// count needs. R, the commonest op, takes one bit, the others three, and the final E is implied. Split nodes take the
// width of V, one more bit, or an explicit width. A loop reference ±j is stored as j + edges − 1 or edges − j.
//
// Reading trusts no count: each one must fit the bits that are left and the counts read before it, so that a damaged
// block fails before anything is sized from it.

#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"

#include <algorithm>
#include <cstdlib>

#include "platform/system/MekError.h"
#include "tessellation/codec/LatchedBitFields.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerEncoder.h"

// Indexes past the end read as 0 instead of failing, so every header getter gives 0 on an empty
// array. The bytes are assembled by shifts, which fixes the word order whatever the host's own.
std::uint32_t MekRIXUVEdgeBreakerData::Word(std::uint64_t i) const {
  if (4 * i + 4 > _Bytes->GetCount()) return 0;
  const unsigned char* bytes = _Bytes->GetData() + 4 * i;
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Has no bounds check, unlike Word: the block must already be sized to hold word i.
void MekRIXUVEdgeBreakerData::SetWord(std::uint64_t i, std::uint32_t value) {
  unsigned char* bytes = _Bytes->GetData() + 4 * i;
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(value >> (8 * k));
}

// The header check comes first because the counts below mean nothing in a shorter array. The sum
// is made in 64 bits, so large counts cannot wrap round to a matching size.
bool MekRIXUVEdgeBreakerData::IsConsistent() const {
  if (!IsValid()) return false;
  const std::uint64_t words =
      std::uint64_t{kHeaderWords} + GetNbOps() + std::uint64_t{GetNbSplits()} + GetNbLoopWords();
  return 4 * words == _Bytes->GetCount();
}

// Only the header is written here; the caller must fill the words behind it. With 5 ops, 1 split
// and no loop words the size is 4 x (8 + 5 + 1) = 56 bytes. Sizes above 32 bits are refused, and
// byteSize is 0 after a failure.
MekStatus MekRIXUVEdgeBreakerData::AllocateBlock(std::uint32_t w0, std::uint32_t w1, std::uint32_t edges,
                                                 std::uint32_t vertices, std::uint32_t inner, std::uint32_t nbOps,
                                                 std::uint32_t nbSplits, std::uint32_t loopWords,
                                                 std::uint64_t& byteSize) {
  byteSize = 4 * (std::uint64_t{kHeaderWords} + nbOps + std::uint64_t{nbSplits} + loopWords);
  if (byteSize > 0xFFFFFFFFu || MekFailed(_Bytes->SetCount(byteSize))) {
    byteSize = 0;
    return E_OUTOFMEMORY;
  }
  const std::uint32_t header[kHeaderWords] = {w0, w1, edges, vertices, inner, nbOps, nbSplits, loopWords};
  for (std::uint32_t i = 0; i < kHeaderWords; ++i) SetWord(i, header[i]);
  return S_OK;
}

MekStatus MekRIXUVEdgeBreakerData::FillFromEncoder(const MekRIXUVEdgeBreakerResult& result, std::uint32_t w1,
                                                   std::uint32_t edges, std::uint32_t vertices, std::uint32_t inner,
                                                   bool withLoops) {
  const auto nbOps = static_cast<std::uint32_t>(result._Ops.size());
  const auto nbSplits = static_cast<std::uint32_t>(result._SplitNodes.size());
  const auto loopWords = withLoops ? static_cast<std::uint32_t>(result._Loops.size()) : 0;
  std::uint64_t byteSize = 0;
  if (const MekStatus status =
          AllocateBlock(result._W0, w1, edges, vertices, inner, nbOps, nbSplits, loopWords, byteSize);
      MekFailed(status))
    return status;
  // The getters find split nodes and loop words by adding up the counts before them, so this order
  // of ops, splits, loops must stay.
  std::uint64_t word = kHeaderWords;
  for (const std::uint32_t op : result._Ops) SetWord(word++, op);
  for (const std::uint32_t node : result._SplitNodes) SetWord(word++, node);
  for (std::uint32_t i = 0; i < loopWords; ++i) SetWord(word++, static_cast<std::uint32_t>(result._Loops[i]));
  return S_OK;
}

// A refused array leaves the present view in place.
MekStatus MekRIXUVEdgeBreakerData::AttachToBytes(MekRIXUVGrowableByteArray* bytes) {
  if (!bytes) return E_FAIL;
  if (bytes->IsEmpty()) return E_OUTOFMEMORY;
  _Bytes = bytes;
  return S_OK;
}

// The field order is shared with ReadFromBitStream: the widths of later fields derive from the
// vertex and edge counts, so those two must go out first.
MekStatus MekRIXUVEdgeBreakerData::WriteToBitStream(MekRIXUVBitStream& stream) const {
  if (!IsConsistent()) return E_FAIL;
  const std::uint64_t v = GetNbVertices(), edges = GetNbEdges(), n = GetNbOps();
  const bool withLoops = GetNbLoopWords() != 0;
  // The last op is never written, so a block that does not end with E could not be read back as it
  // was. The minimums keep the subtractions below from wrapping, since the counts are unsigned.
  if (v < 3 || edges < 2 || n < 1 || GetOp(n - 1) != kEdgeBreakerE) return E_FAIL;
  LatchedBitWriter out(stream);
  out.Bit(GetW0() != 0);
  out.Bit(GetW1() != 0);
  out.Bit(withLoops);

  // V = 10 goes out as flag 1 and 7 in 4 bits; V = 100 as flags 0, 1 and 97 in 10 bits; V = 2000
  // as flags 0, 0 and the whole count in 31 bits.
  if (v - 3 <= 15) {
    out.Bit(true);
    out.Bits(4, v - 3);
  } else {
    out.Bit(false);
    out.Bit(v - 3 <= 1023);
    v - 3 <= 1023 ? out.Bits(10, v - 3) : out.Bits(31, v);
  }
  // The short form holds while there are no more edge uses than vertices. For V = 10 and 6 edges,
  // V - 2 = 8 needs 4 bits, which then carry 4.
  if (edges - 2 <= v - 2) {
    out.Bit(true);
    out.Bits(NbBits(v - 2), edges - 2);
  } else {
    out.Bit(false);
    out.Bits(31, edges);
  }
  // The bound is strict, so n = 16 already takes the 10-bit form; the reader goes by the flags
  // alone.
  if (n - 1 < 15) {
    out.Bit(true);
    out.Bits(4, n - 1);
  } else {
    out.Bit(false);
    out.Bit(n - 1 < 1023);
    n - 1 < 1023 ? out.Bits(10, n - 1) : out.Bits(31, n);
  }

  // A loop has at least two edge uses, so half the edge count bounds the loop count. With 12
  // edges, 5 needs 3 bits, and two loops are stored as 1. With 2 or 3 edges nothing is written and
  // the reader takes one loop.
  const std::uint64_t halfEdges = edges / 2;
  const int nbLoops = withLoops ? GetLoopWord(0) : 0;
  if (withLoops && halfEdges <= 1 && nbLoops != 1) return E_FAIL;
  if (withLoops && halfEdges > 1) {
    if (nbLoops < 1) return E_FAIL;
    out.Bits(NbBits(halfEdges - 1), static_cast<std::uint64_t>(nbLoops) - 1);
  }

  // The codes are R = 0, C = 100, L = 101, S = 110, E = 111, so the first bit tells whether two
  // more follow. An E may also occur before the end, and is then written out.
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    switch (GetOp(i)) {
      case kEdgeBreakerR: out.Bit(false); break;
      case kEdgeBreakerC: out.Bit(true), out.Bit(false), out.Bit(false); break;
      case kEdgeBreakerL: out.Bit(true), out.Bit(false), out.Bit(true); break;
      case kEdgeBreakerS: out.Bit(true), out.Bit(true), out.Bit(false); break;
      case kEdgeBreakerE: out.Bit(true), out.Bit(true), out.Bit(true); break;
      default: return E_FAIL;
    }
  }

  // The number of split nodes is not written: the reader counts the S ops, so the two must agree.
  if (GetNbSplits() > 0) {
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < GetNbSplits(); ++i) largest = std::max(largest, GetSplitNode(i));
    std::uint32_t mask = 0;
    const unsigned width = MekRIXUVBitStream::GetNbBits(GetNbVertices(), &mask);
    unsigned used = width;
    // These switches only rule out the narrower forms: the first excludes the plain width of V,
    // the second leaves just the explicit width. The flags written tell the reader which form was
    // taken.
    const bool strategy1 = MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy1 != 0;
    const bool strategy2 = MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy2 != 0;
    if (largest <= mask && !strategy1 && !strategy2) {
      out.Bit(true);
    } else {
      out.Bit(false);
      // One more bit doubles the range: with a mask of 15, nodes up to 31 fit in 5 bits. A largest
      // node of 40 takes the explicit form, with width 6 written in 5 bits ahead of the nodes.
      if (largest <= 2 * std::uint64_t{mask} + 1 && !strategy2) {
        out.Bit(true);
        used = width + 1;
      } else {
        out.Bit(false);
        used = std::max(1u, MekRIXUVBitStream::GetNbBits(largest));
        out.Bits(5, used);
      }
    }
    for (std::uint32_t i = 0; i < GetNbSplits(); ++i) out.Bits(used, GetSplitNode(i));
  }

  if (withLoops) {
    const unsigned countWidth = NbBits(edges - 2), referenceWidth = NbBits(2 * edges - 1);
    // Word 0, the loop count, has already gone out. Each loop then holds its number of uses
    // followed by that many references.
    std::uint32_t word = 1;
    for (int l = 0; l < nbLoops; ++l) {
      if (word >= GetNbLoopWords()) return E_FAIL;
      const int nbUses = GetLoopWord(word++);
      if (nbUses < 2 || word + static_cast<std::uint32_t>(nbUses) > GetNbLoopWords()) return E_FAIL;
      if (countWidth > 0) out.Bits(countWidth, static_cast<std::uint64_t>(nbUses) - 2);
      for (int i = 0; i < nbUses; ++i) {
        const std::int64_t reference = GetLoopWord(word++);
        if (reference == 0 || static_cast<std::uint64_t>(std::llabs(reference)) > edges) return E_FAIL;
        // Zero is no reference, so the positive ones close up by one and the codes fill 0 to 2 x
        // edges - 1. With 5 edges, -5 to -1 become 0 to 4 and 1 to 5 become 5 to 9.
        out.Bits(referenceWidth,
                 static_cast<std::uint64_t>(reference + static_cast<std::int64_t>(edges) - (reference > 0 ? 1 : 0)));
      }
    }
  }
  return out.Status();
}

// Rebuilds the block in the viewed array, replacing its content. A failure after the allocation
// leaves a partly filled block there, which the caller must not use. The version does not affect
// the reading.
MekStatus MekRIXUVEdgeBreakerData::ReadFromBitStream(MekRIXUVBitStream& stream, const MekRIXUVTessCodeVersion&) {
  LatchedBitReader in(stream);
  const std::uint32_t w0 = in.Bit(), w1 = in.Bit();
  const bool withLoops = in.Bit();
  std::uint64_t v = 0, edges = 0, n = 0;
  if (in.Bit())
    v = in.Bits(4) + 3;
  else
    v = in.Bit() ? in.Bits(10) + 3 : in.Bits(31);
  if (!in.Ok() || v < 3) return E_FAIL;
  edges = in.Bit() ? in.Bits(NbBits(v - 2)) + 2 : in.Bits(31);
  if (in.Bit())
    n = in.Bits(4) + 1;
  else
    n = in.Bit() ? in.Bits(10) + 1 : in.Bits(31);
  // Every op but the last costs at least one bit, which bounds n by the bits left before the block
  // is sized from it.
  if (!in.Ok() || edges < 2 || n < 1 || n - 1 > in.BitsLeft()) return E_FAIL;
  // Only a loop description sizes words by the edge count here; its references must then fit the bits. Without one
  // the block may end its stream with fewer bits than edges, and the face record bounds its per-edge records itself.
  if (withLoops && edges > in.BitsLeft() + 2) return E_FAIL;

  std::uint64_t nbLoops = 0;
  if (withLoops) nbLoops = edges / 2 > 1 ? std::uint64_t{in.Bits(NbBits(edges / 2 - 1))} + 1 : 1;
  if (!in.Ok() || nbLoops > edges) return E_FAIL;

  // The block is sized for the most split nodes the ops could hold, then trimmed, which keeps its content.
  const std::uint64_t loopWords = withLoops ? nbLoops + 1 + edges : 0;
  std::uint64_t byteSize = 0;
  // Failing to get storage is thrown, whereas damaged input returns E_FAIL.
  if (MekFailed(AllocateBlock(w0, w1, static_cast<std::uint32_t>(edges), static_cast<std::uint32_t>(v), 0,
                              static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n),
                              static_cast<std::uint32_t>(loopWords), byteSize)))
    MekError::Throw(MekRIXNoMoreMemoryError(byteSize));
  // Neither count is in the stream: each C brings one inner vertex and each S needs one split
  // node.
  std::uint32_t inner = 0, nbSplits = 0;
  for (std::uint64_t i = 0; i + 1 < n && in.Ok(); ++i) {
    std::uint32_t op = kEdgeBreakerR;
    if (in.Bit()) {
      const bool x = in.Bit(), y = in.Bit();
      op = x ? (y ? kEdgeBreakerE : kEdgeBreakerS) : (y ? kEdgeBreakerL : kEdgeBreakerC);
    }
    inner += op == kEdgeBreakerC;
    nbSplits += op == kEdgeBreakerS;
    SetWord(kHeaderWords + i, op);
  }
  // At least three vertices must remain on the boundary, hence the limit on inner.
  SetWord(kHeaderWords + n - 1, kEdgeBreakerE);
  // No triangle run ends with more boundary vertices than three per op.
  if (!in.Ok() || inner > v - 3 || v - inner > 3 * n || nbSplits > in.BitsLeft()) return E_FAIL;
  SetWord(4, inner);
  SetWord(6, nbSplits);
  // With 5 ops, 1 split and no loops, the 18 words allocated shrink to 14. The size then matches
  // the header again, as IsConsistent demands, and the loop words follow directly on the split
  // nodes.
  _Bytes->SetCount(4 * (std::uint64_t{kHeaderWords} + n + nbSplits + loopWords));

  std::uint64_t word = kHeaderWords + n;
  if (nbSplits > 0) {
    const unsigned width = NbBits(v);
    unsigned used = width;
    if (!in.Bit()) used = in.Bit() ? width + 1 : in.Bits(5);
    for (std::uint32_t i = 0; i < nbSplits; ++i) SetWord(word++, in.Bits(used));
    if (!in.Ok()) return E_FAIL;
  }

  if (withLoops) {
    const unsigned countWidth = NbBits(edges - 2), referenceWidth = NbBits(2 * edges - 1);
    const std::uint64_t first = word;
    SetWord(word++, static_cast<std::uint32_t>(nbLoops));
    // The running total may not pass the edge count, because the block has room for only that many
    // references. If the loops use fewer, the words left over are set to zero and still count as
    // loop words.
    std::uint64_t nbUsesInAll = 0;
    for (std::uint64_t l = 0; l < nbLoops; ++l) {
      const std::uint64_t nbUses = 2 + (countWidth > 0 ? in.Bits(countWidth) : 0);
      nbUsesInAll += nbUses;
      if (!in.Ok() || nbUsesInAll > edges) return E_FAIL;
      SetWord(word++, static_cast<std::uint32_t>(nbUses));
      for (std::uint64_t i = 0; i < nbUses; ++i) {
        const std::int64_t x = in.Bits(referenceWidth);
        // Undoes the writer's mapping: with 5 edges, code 3 gives 3 - 5 = -2 and code 6 gives 6 -
        // 5 + 1 = 2. The field's width can hold codes beyond 2 x edges - 1, so the range is
        // checked afterwards.
        const std::int64_t reference = x < static_cast<std::int64_t>(edges) ? x - static_cast<std::int64_t>(edges)
                                                                            : x - static_cast<std::int64_t>(edges) + 1;
        if (!in.Ok() || reference == 0 || static_cast<std::uint64_t>(std::llabs(reference)) > edges) return E_FAIL;
        SetWord(word++, static_cast<std::uint32_t>(static_cast<std::int32_t>(reference)));
      }
    }
    while (word < first + loopWords) SetWord(word++, 0);
  }
  return S_OK;
}
