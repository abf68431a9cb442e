// The shared primitives of the compressed records: the compact count code, raw byte blocks, quantised coordinates and
// packed unit vectors.
//
// A unit vector is packed as its polar angle and azimuth, each truncated to one of 65536 steps of a turn. Unpacking
// reads sines from a table of 1282 values on steps of pi/512 by linear interpolation, and cosines as shifted sines, so
// both sides of a cache compute the same doubles whatever the machine's mathematical library.

#include <cmath>

#include "platform/math/MekMathBox.h"
#include "platform/math/MekMathConstants.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"

namespace {

constexpr int kCodecCategory = 121;

// The codec's check: a condition that should hold is reported through the null hook, and the operation goes on.
bool Check(bool condition) {
  if (!condition) MekRIXnull();
  return condition;
}

constexpr int kSineCount = 1282;
constexpr double kSineStep = MekPI / 512;

struct SineTable {
  SineTable() {
    for (int k = 0; k < kSineCount; ++k) values[k] = std::sin(k * kSineStep);
  }
  double values[kSineCount];
} sineTable;

// The sine of an angle from 0 to 2 pi + pi / 2.
double TableSine(double angle) {
  const double position = angle / kSineStep;
  int index = static_cast<int>(position);
  if (index < 0) index = 0;
  if (index > kSineCount - 2) index = kSineCount - 2;
  const double* table = sineTable.values;
  return table[index] + (table[index + 1] - table[index]) * (position - index);
}

// An angle from atan2 brought into [0, 2 pi] and truncated to its step index; 0 when it is not a number.
std::uint32_t AngleIndex(double angle) {
  if (!std::isfinite(angle)) return 0;
  if (angle < 0) angle += 2 * MekPI;
  if (angle > 2 * MekPI) angle -= 2 * MekPI;
  const double scaled = angle * (65535.0 / (2 * MekPI));
  if (!(scaled >= 0)) return 0;
  return scaled >= 65535.0 ? 65535u : static_cast<std::uint32_t>(scaled);
}

}  // namespace

void* MekRIXUVAllocate(std::uint64_t size) {
  if (size > PTRDIFF_MAX) return nullptr;
  return MekRIXemBook(static_cast<std::size_t>(size), kCodecCategory);
}

void MekRIXUVFree(void* block) {
  if (block) MekRIXemClear(block, kCodecCategory);
}

// --- Compact count ---

MekStatus WriteCompactCount(MekRIXUVBitStream& bitStream, std::uint32_t count) {
  if (!Check(count > 0) || !Check(count <= 0x80000001u)) return E_FAIL;
  if (count == 1) {
    bitStream.WriteBit(false);
  } else if (count == 2) {
    bitStream.WriteBit(true);
    bitStream.WriteBit(false);
  } else {
    bitStream.WriteBit(true);
    bitStream.WriteBit(true);
    const unsigned width = MekRIXUVBitStream::GetNbBits(count - 2);
    if (MekFailed(bitStream.WriteBits(31, 5, width))) return E_FAIL;
    if (MekFailed(bitStream.WriteBits(count - 2, width, count - 2))) return E_FAIL;
  }
  return bitStream.HasFailed() ? E_FAIL : S_OK;
}

MekStatus ReadCompactCount(MekRIXUVBitStream& bitStream, std::uint32_t& count) {
  bool more = false;
  if (MekFailed(bitStream.ReadBit(more))) return E_FAIL;
  if (!more) {
    count = 1;
    return S_OK;
  }
  if (MekFailed(bitStream.ReadBit(more))) return E_FAIL;
  if (!more) {
    count = 2;
    return S_OK;
  }
  std::uint32_t width = 0, value = 0;
  if (MekFailed(bitStream.ReadBits(5, width))) return E_FAIL;
  // A width of 0 is never written: a count of 2 has a code of its own.
  if (!Check(width > 0) || MekFailed(bitStream.ReadBits(width, value))) return E_FAIL;
  count = value + 2;
  return S_OK;
}

// --- Raw byte blocks ---

void WriteByteBlock(MekRIXUVStreamWriter& writer, std::uint32_t count, const unsigned char* bytes) {
  if (count > 0) writer.WriteBytes(bytes, count);
}

MekStatus ReadNewByteBlock(MekRIXUVStreamReader& reader, std::uint32_t count, unsigned char*& block) {
  block = nullptr;
  if (count == 0) return reader.HasFailed() ? E_FAIL : S_OK;
  if (count > reader.GetBytesLeft()) return E_FAIL;
  block = static_cast<unsigned char*>(MekRIXUVAllocate(count));
  if (!block) return E_OUTOFMEMORY;
  reader.ReadBytes(block, count);
  if (reader.HasFailed()) {
    MekRIXUVFree(block);
    block = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

MekStatus ReadByteBlock(MekRIXUVStreamReader& reader, std::uint32_t count, unsigned char* block) {
  if (count > reader.GetBytesLeft()) return E_FAIL;
  if (count > 0) reader.ReadBytes(block, count);
  return reader.HasFailed() ? E_FAIL : S_OK;
}

// --- Quantisation ---

MekStatus ComputeQuantData(const MekRIXUVBoxLimits& box, double step, MekRIXUVQuantData quantData[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    const double minimum = box[2 * axis], maximum = box[2 * axis + 1];
    if (minimum > maximum) return E_FAIL;
    const double count = (maximum - minimum) / step + 1.0;
    if (!(count < 4294967295.0) || !(count >= 1.0)) return 1;
    const auto steps = static_cast<std::uint32_t>(count);
    const unsigned nbBits = MekRIXUVBitStream::GetNbBits(steps);
    if (nbBits >= 32) return 1;
    quantData[axis].Set(maximum, minimum, step, static_cast<std::uint8_t>(nbBits), steps);
  }
  return S_OK;
}

MekStatus ComputeQuantData(const MekMathBox& box, double step, MekRIXUVQuantData quantData[3]) {
  if (box.IsEmpty()) return E_FAIL;
  return ComputeQuantData(box.GetExtremities(), step, quantData);
}

MekStatus WriteQuantizedPoint(MekRIXUVBitStream& bitStream, const MekRIXUVQuantData quantData[3],
                              const double point[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    const MekRIXUVQuantData& axisData = quantData[axis];
    const double position = (point[axis] - axisData.GetMinimum()) / axisData.GetStep();
    // Written so that a coordinate which is not a number is refused too.
    if (!(position >= 0) || !(point[axis] <= axisData.GetMaximum()) || !(position < 4294967295.0)) {
      MekRIXOutput::GetOut() << "Warning: Failed to quantize double. Value outside expected limits\n";
      return E_FAIL;
    }
    const auto quantized = static_cast<std::uint32_t>(position + 0.5);
    if (axisData.NbBitsNeeded() == 0) {
      if (quantized != 0) MekSysCheckFailure("ExpressionCheck:(iQuantData.NbBitsNeeded() > 0) || (QuantizedVal == 0)");
      continue;
    }
    if (const MekStatus status = bitStream.WriteBits(axisData.GetCount(), axisData.NbBitsNeeded(), quantized);
        MekFailed(status))
      return status;
  }
  return S_OK;
}

MekStatus ReadQuantizedPoint(MekRIXUVBitStream& bitStream, const MekRIXUVQuantData quantData[3], double point[3]) {
  double read[3];
  for (int axis = 0; axis < 3; ++axis) {
    const MekRIXUVQuantData& axisData = quantData[axis];
    std::uint32_t quantized = 0;
    if (axisData.NbBitsNeeded() > 0 && MekFailed(bitStream.ReadBits(axisData.NbBitsNeeded(), quantized))) return E_FAIL;
    read[axis] = quantized * axisData.GetStep() + axisData.GetMinimum();
  }
  for (int axis = 0; axis < 3; ++axis) point[axis] = read[axis];
  return S_OK;
}

// --- Unit vectors ---

std::uint32_t PackUnitVector(double x, double y, double z) {
  const double polar = std::atan2(std::sqrt(x * x + y * y), z);
  const double azimuth = std::atan2(y, x);
  return (AngleIndex(azimuth) << 16) + AngleIndex(polar);
}

void UnpackUnitVector(std::uint32_t word, double& x, double& y, double& z) {
  const double azimuth = 2 * (word >> 16) * MekPI / 65535;
  const double polar = 2 * (word & 0xFFFF) * MekPI / 65535;
  const double sinPolar = TableSine(polar), cosPolar = TableSine(polar + MekPIBY2);
  const double sinAzimuth = TableSine(azimuth), cosAzimuth = TableSine(azimuth + MekPIBY2);
  x = cosAzimuth * sinPolar;
  y = sinAzimuth * sinPolar;
  z = cosPolar;
}

// --- Little-endian words ---

MekStatus PutUShortLE(unsigned char* bytes, std::uint16_t value) {
  if (!bytes) return E_FAIL;
  bytes[0] = static_cast<unsigned char>(value & 0xFF);
  bytes[1] = static_cast<unsigned char>(value >> 8);
  return S_OK;
}

MekStatus GetUShortLE(const unsigned char* bytes, std::uint16_t& value) {
  if (!bytes) return E_FAIL;
  value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  return S_OK;
}

MekStatus PutULongLE(unsigned char* bytes, std::uint32_t value) {
  if (!bytes) return E_FAIL;
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
  return S_OK;
}

MekStatus GetULongLE(const unsigned char* bytes, std::uint32_t& value) {
  if (!bytes) return E_FAIL;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return S_OK;
}
