#pragma once

#include <array>
#include <cstdint>

#include "platform/system/MekStatus.h"
#include "tessellation/codec/MekRIXUVQuantData.h"

class MekMathBox;
class MekRIXUVBitStream;
class MekRIXUVStreamReader;
class MekRIXUVStreamWriter;

// The primitives that every compressed record of the cache is written with.

// --- Scratch memory of the codec, counted by the modeller's memory report; null when there is none ---

void* MekRIXUVAllocate(std::uint64_t size);
void MekRIXUVFree(void* block);

// --- Compact count: 1 is the bit 0; 2 the bits 1, 0; larger counts 1, 1, then n = GetNbBits (count - 2) in 5 bits,
// then count - 2 in n bits ---

// E_FAIL, with the check reported, for a count of 0 or above 2^31 + 1, or a refused write.
MekStatus WriteCompactCount(MekRIXUVBitStream& bitStream, std::uint32_t count);
// E_FAIL, with the count unchanged, when the bits are not there or do not form a count.
MekStatus ReadCompactCount(MekRIXUVBitStream& bitStream, std::uint32_t& count);

// --- Raw byte blocks, directly on the value stream, outside any bit stream ---

void WriteByteBlock(MekRIXUVStreamWriter& writer, std::uint32_t count, const unsigned char* bytes);
// A new block of n bytes (MekRIXUVFree frees it) read from the reader; null for n = 0. E_FAIL when the reader has
// fewer bytes left, E_OUTOFMEMORY without memory: the block is then null.
MekStatus ReadNewByteBlock(MekRIXUVStreamReader& reader, std::uint32_t count, unsigned char*& block);
// E_FAIL when the reader has fewer bytes left.
MekStatus ReadByteBlock(MekRIXUVStreamReader& reader, std::uint32_t count, unsigned char* block);

// --- Quantisation ---

// The box as xmin, xmax, ymin, ymax, zmin, zmax.
using MekRIXUVBoxLimits = std::array<double, 6>;

// One record per axis, x, y, z. E_FAIL for an inverted or empty box; 1 when an axis needs 2^32 steps or more, or the
// step is not a positive number. Callers treat any result other than S_OK as a failure.
MekStatus ComputeQuantData(const MekRIXUVBoxLimits& box, double step, MekRIXUVQuantData quantData[3]);
MekStatus ComputeQuantData(const MekMathBox& box, double step, MekRIXUVQuantData quantData[3]);
// E_FAIL, with the warning "Warning: Failed to quantize double. Value outside expected limits", for a coordinate
// outside its axis, or the failure of a refused write.
MekStatus WriteQuantizedPoint(MekRIXUVBitStream& bitStream, const MekRIXUVQuantData quantData[3],
                              const double point[3]);
MekStatus ReadQuantizedPoint(MekRIXUVBitStream& bitStream, const MekRIXUVQuantData quantData[3], double point[3]);

// --- Unit vectors in 32 bits: the azimuth's index in the high half, the polar angle's in the low half, each of 65536
// steps over a turn. A vector that is not a number packs to 0. ---

std::uint32_t PackUnitVector(double x, double y, double z);
void UnpackUnitVector(std::uint32_t word, double& x, double& y, double& z);

// --- Little-endian words; E_FAIL for a null pointer ---

MekStatus PutUShortLE(unsigned char* bytes, std::uint16_t value);
MekStatus GetUShortLE(const unsigned char* bytes, std::uint16_t& value);
MekStatus PutULongLE(unsigned char* bytes, std::uint32_t value);
MekStatus GetULongLE(const unsigned char* bytes, std::uint32_t& value);
