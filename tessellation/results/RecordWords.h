#pragma once

// Writing and reading the 32-bit words of hidden-line records; docs/records.md gives their layout.

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "platform/math/MekMathBox.h"
#include "platform/system/MekList.h"

namespace RecordWords {

static_assert(std::endian::native == std::endian::little);

// The places, from 1, of the header words that face and edge records have in common.
enum HeaderWord : int { kLength = 2, kPointCount = 7, kEdgeCount = 8, kEdgeOffset = 9, kHeaderSize = 16 };

constexpr int kWordsPerPoint = 6;
constexpr int kBlockHeaderSize = 4;
constexpr int kFacetHeaderSize = 8;

enum EdgeKind : int { kOnBoundary = 0, kOnGridLine = 1, kInnerDiagonal = 2, kOnEdgeOfBody = 4 };

// The header's kEdgeOffset, given the words of the points and the blocks; and its kLength, for a finished record.
constexpr int EdgeOffset(int pointAndBlockWords) { return pointAndBlockWords / 2 + 6; }
inline int StatedLength(const MekRawCollint& record) { return record.Size() / 2 - 3; }

constexpr int Halves(int low, int high) {
  return static_cast<int>(static_cast<std::uint16_t>(low) | static_cast<std::uint32_t>(high) << 16);
}
constexpr int LowHalf(int word) { return word & 0xFFFF; }
constexpr int HighHalf(int word) { return word >> 16 & 0xFFFF; }

// Packs 16-bit values two to a word, and pads them with zeros to a whole number of `wordMultiple` words.
inline void AppendHalves(MekRawCollint& words, std::span<const int> values, std::size_t wordMultiple) {
  const auto at = [&](std::size_t rank) { return rank < values.size() ? values[rank] : 0; };
  for (std::size_t word = 0; 2 * word < values.size() || word % wordMultiple != 0; ++word)
    words.Append(Halves(at(2 * word), at(2 * word + 1)));
}

// The 16-bit value of that rank, from 0, among those packed from the word at `place` on.
inline int HalfAt(const MekRawCollint& words, int place, int rank) {
  return rank % 2 == 0 ? LowHalf(words[place + rank / 2]) : HighHalf(words[place + rank / 2]);
}

inline void SetHalfAt(MekRawCollint& words, int place, int rank, int value) {
  int& word = words[place + rank / 2];
  word = rank % 2 == 0 ? Halves(value, HighHalf(word)) : Halves(LowHalf(word), value);
}

using PointWords = std::array<int, kWordsPerPoint>;

inline PointWords WordsOf(const double xyz[3]) { return std::bit_cast<PointWords>(std::array{xyz[0], xyz[1], xyz[2]}); }

inline void AppendDoubles(MekRawCollint& words, const double xyz[3]) {
  for (const int word : WordsOf(xyz)) words.Append(word);
}

inline void AppendBox(MekRawCollint& words, const MekMathBox& box) {
  for (const double limit : box.GetExtremities()) words.Append(std::bit_cast<int>(static_cast<float>(limit)));
}

// The lists of edge uses hold integers among their pointers.
inline void* AsEntry(int value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }
inline int AsInteger(const void* entry) { return static_cast<int>(reinterpret_cast<std::intptr_t>(entry)); }

}  // namespace RecordWords
