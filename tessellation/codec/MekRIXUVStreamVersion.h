#pragma once

#include "platform/system/MekVersionLevels.h"

class MekMathStream;

// The one-byte version of the stream records of the UV cache: 0 before modeller level 1686, 1 from it.
class MekRIXUVStreamVersion {
 public:
  constexpr explicit MekRIXUVStreamVersion(unsigned char value = 0) : _Value(value) {}

  // Below 1680 the level is reported and gives 0; 1680 to 1685 give 0, or 1 under the debug option
  // MekRIXUVCacheUseUnderDevUVStreamVersion; 1686 and above give 1.
  static MekRIXUVStreamVersion FromLevel(MekRIXLevel level);
  static constexpr MekRIXUVStreamVersion Latest() { return MekRIXUVStreamVersion(1); }

  unsigned char GetValue() const { return _Value; }
  bool operator==(const MekRIXUVStreamVersion&) const = default;
  bool operator<(const MekRIXUVStreamVersion& other) const { return _Value < other._Value; }

  void Stream(MekMathStream& stream) const;
  // False, keeping the value, when the stream holds no byte.
  bool UnStream(MekMathStream& stream);

 private:
  unsigned char _Value;
};
