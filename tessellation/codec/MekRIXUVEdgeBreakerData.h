#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"
#include "tessellation/codec/MekRIXUVGrowableArray.h"

class MekRIXUVBitStream;
class MekRIXUVTessCodeVersion;
struct MekRIXUVEdgeBreakerResult;

// The codes of the connectivity ops, one per triangle. The op string always ends with E.
enum MekRIXUVEdgeBreakerOp : std::uint32_t {
  kEdgeBreakerC = 0,  // a new vertex enters the boundary
  kEdgeBreakerL = 1,  // the vertex before the gate closes the triangle
  kEdgeBreakerR = 2,  // the vertex after the gate closes the triangle
  kEdgeBreakerS = 3,  // a boundary node given by number closes it: a split or a merge
  kEdgeBreakerE = 4,  // the last triangle of a loop of three
};

// The connectivity block of a compressed face mesh, a view over a byte array of little-endian 32-bit words: eight
// header words (W0, W1, edges, vertices, inner vertices, ops, splits, loop words), then the ops, the split nodes and
// the loop description. The array belongs to the face record, or to the view when it made one itself.
class MekRIXUVEdgeBreakerData {
 public:
  static constexpr std::uint32_t kHeaderWords = 8;

  MekRIXUVEdgeBreakerData() : _Bytes(&_Owned) {}
  explicit MekRIXUVEdgeBreakerData(MekRIXUVGrowableByteArray& bytes) : _Bytes(&bytes) {}
  MekRIXUVEdgeBreakerData(const MekRIXUVEdgeBreakerData&) = delete;
  MekRIXUVEdgeBreakerData& operator=(const MekRIXUVEdgeBreakerData&) = delete;

  // Sizes the array to 32 + 4 x (ops + splits + loop words) bytes and writes the header. The byte size is given back.
  MekStatus AllocateBlock(std::uint32_t w0, std::uint32_t w1, std::uint32_t edges, std::uint32_t vertices,
                          std::uint32_t inner, std::uint32_t nbOps, std::uint32_t nbSplits, std::uint32_t loopWords,
                          std::uint64_t& byteSize);
  // The block of an encoding: its ops, split nodes and, when asked, its loop description. W0 comes from the result.
  MekStatus FillFromEncoder(const MekRIXUVEdgeBreakerResult& result, std::uint32_t w1, std::uint32_t edges,
                            std::uint32_t vertices, std::uint32_t inner, bool withLoops);
  // Views an existing array: E_FAIL for null, E_OUTOFMEMORY for an empty one.
  MekStatus AttachToBytes(MekRIXUVGrowableByteArray* bytes);

  // The bit form inside a face record's header bits. A write refused by the stream fails.
  MekStatus WriteToBitStream(MekRIXUVBitStream& stream) const;
  // Reads it back, refusing counts that the bits left cannot hold or that do not fit together.
  MekStatus ReadFromBitStream(MekRIXUVBitStream& stream, const MekRIXUVTessCodeVersion& version);

  bool IsValid() const { return _Bytes->GetCount() >= 4 * kHeaderWords; }
  std::uint32_t GetW0() const { return Word(0) & 0xFF; }
  std::uint32_t GetW1() const { return Word(1) & 0xFF; }
  std::uint32_t GetNbEdges() const { return Word(2); }
  std::uint32_t GetNbVertices() const { return Word(3); }
  std::uint32_t GetNbInnerVertices() const { return Word(4); }
  std::uint32_t GetNbOps() const { return Word(5); }
  std::uint32_t GetNbSplits() const { return Word(6); }
  std::uint32_t GetNbLoopWords() const { return Word(7); }
  std::uint32_t GetOp(std::uint32_t i) const { return Word(kHeaderWords + i) & 0xFF; }
  std::uint32_t GetSplitNode(std::uint32_t i) const { return Word(kHeaderWords + GetNbOps() + i); }
  int GetLoopWord(std::uint32_t i) const {
    return static_cast<int>(Word(kHeaderWords + GetNbOps() + GetNbSplits() + i));
  }
  const MekRIXUVGrowableByteArray& GetBytes() const { return *_Bytes; }
  MekRIXUVGrowableByteArray& GetBytes() { return *_Bytes; }

  // Whether the byte size matches the header's counts.
  bool IsConsistent() const;

 private:
  std::uint32_t Word(std::uint64_t i) const;
  void SetWord(std::uint64_t i, std::uint32_t value);

  MekRIXUVGrowableByteArray _Owned;
  MekRIXUVGrowableByteArray* _Bytes;
};
