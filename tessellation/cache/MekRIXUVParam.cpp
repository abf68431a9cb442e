// The UV key's record starts with a bit-packed header laid over the stream:
//
//   compact sag:  1 | n (15 bits) | level (3) | mode (2) | format (2)   3 bytes, the sag reads back as (n + 1) r
//   float sag:    0 | level (3) | mode (2) | format (2)                  1 byte, then the sag as a float
//
// Bits fill each byte from its least significant bit up. n = trunc(s / r - 0.5) is the multiple of the resolution
// nearest to s less one, so that every sag from r to 32767 r (each bound with a relative allowance) fits 15 bits.

#include "tessellation/cache/MekRIXUVParam.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekReports.h"
#include "tessellation/cache/CacheTolerance.h"
#include "tessellation/codec/MekRIXUVBitStream.h"

namespace {

constexpr std::uint32_t kMaxCompactSag = 32767;
constexpr unsigned kCompactSagBits = 15;
constexpr std::uint32_t kMaxRefinementLevel = 7;
constexpr std::uint32_t kMaxRefinementMode = 3;
constexpr std::uint32_t kMaxFormat = 3;

// The angular allowance of this key type, read once from the default tolerance.
double AngularTolerance() {
  static const double tolerance = MekGetDefaultTolerance().GetAngleTolerance();
  return tolerance;
}

// Whether the sag s is written as a multiple of the resolution r: r <= s <= 32767 r, both bounds tolerant.
bool IsCompact(double s, double r) {
  const double epsilon = MekGetDefaultTolerance().GetRelativeEpsilon();
  const double top = kMaxCompactSag * r;
  const bool aboveLow = s - r >= -(std::max(std::fabs(r), std::fabs(s)) + 1) * epsilon;
  const bool belowHigh = s - top <= (std::max(std::fabs(top), std::fabs(s)) + 1) * epsilon;
  return aboveLow && belowHigh;
}

// trunc(s / r - 0.5). A quotient that no field can hold (a resolution of 0, say) gives a value above the field's
// maximum, which the bit stream refuses.
std::uint32_t CompactSag(double s, double r) {
  const double n = std::trunc(s / r - 0.5);
  if (!(n >= 0.0 && n <= kMaxCompactSag)) return kMaxCompactSag + 1;
  return static_cast<std::uint32_t>(n);
}

void WriteField(MekRIXUVBitStream& bits, std::uint32_t maxValue, unsigned nbBits, std::uint32_t value) {
  if (bits.WriteBits(maxValue, nbBits, value) < 0) MekRIXnull();
}

}  // namespace

MekRIXUVParam::MekRIXUVParam(double sag, unsigned char maxRefinementLevel, unsigned char refinementMode,
                             unsigned char format)
    : _Sag(sag), _MaxRefinementLevel(maxRefinementLevel), _RefinementMode(refinementMode), _Format(format) {
  if (_Format == 0) MekSysCheckFailure("ExpressionCheck:_Format != 0");
}

MekRIXUVParam::MekRIXUVParam(double sag, double angle, double step, unsigned char format, int /*unused*/)
    : _Sag(sag), _Angle(angle), _Step(step), _Format(format) {
  if (_Format != 0) MekSysCheckFailure("ExpressionCheck:_Format == 0");
}

void MekRIXUVParam::Reset() {
  _Sag = _Angle = _Step = 0.0;
  _MaxRefinementLevel = _RefinementMode = _Format = 0;
}

unsigned char MekRIXUVParam::IsMatching(const MekRIXUVParam& other, double resolution) const {
  if (!MekCacheValuesMatch(_Sag, other._Sag, resolution)) return 0;
  if (_Format != 0) {
    if (_MaxRefinementLevel != other._MaxRefinementLevel || _RefinementMode != other._RefinementMode) return 0;
  } else if (!MekCacheValuesMatch(_Angle, other._Angle, AngularTolerance()) ||
             !MekCacheValuesMatch(_Step, other._Step, resolution)) {
    return 0;
  }
  return _Format == other._Format;
}

void MekRIXUVParam::Stream(MekRIXStream& stream, double resolution) const {
  const bool compact = IsCompact(_Sag, resolution);
  {
    MekRIXUVBitStream bits(*stream.GetImpl());
    bits.WriteBit(compact);
    if (compact) WriteField(bits, kMaxCompactSag, kCompactSagBits, CompactSag(_Sag, resolution));
    WriteField(bits, kMaxRefinementLevel, 3, _MaxRefinementLevel);
    WriteField(bits, kMaxRefinementMode, 2, _RefinementMode);
    WriteField(bits, kMaxFormat, 2, _Format);
    bits.Finish();
  }
  if (!compact) stream.WriteFloat(static_cast<float>(_Sag));
  if (_Format == 0) {
    stream.WriteDouble(_Angle);
    stream.WriteDouble(_Step);
  }
}

void MekRIXUVParam::UnStream(MekRIXStream& stream, double resolution, const MekRIXUVStreamVersion& /*version*/) {
  Reset();
  bool compact = false;
  {
    MekRIXUVBitStream bits(*stream.GetImpl());
    bits.ReadBit(compact);
    std::uint32_t value = 0;
    if (compact && bits.ReadBits(kCompactSagBits, value) >= 0) _Sag = (value + 1) * resolution;
    if (bits.ReadBits(3, value) >= 0) _MaxRefinementLevel = static_cast<unsigned char>(value);
    if (bits.ReadBits(2, value) >= 0) _RefinementMode = static_cast<unsigned char>(value);
    if (bits.ReadBits(2, value) >= 0) _Format = static_cast<unsigned char>(value);
  }
  if (!compact) {
    float sag = 0.0f;
    if (stream.ReadFloat(sag)) _Sag = sag;
  }
  if (_Format == 0) {
    stream.ReadDouble(_Angle);
    stream.ReadDouble(_Step);
  }
}
