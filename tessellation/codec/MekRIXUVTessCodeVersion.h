#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"

class MekMathStream;
class MekRIXUVStreamVersion;
class MekSoftwareConfiguration;

// The tessellation code level that a cached mesh was made with: 0 undefined, 1 `Dummy`, 2 `First`, 3 `L17QX4_1`.
// The stream records of code level 3 and above are raw little-endian memory; those below go through the math stream.
class MekRIXUVTessCodeVersion {
 public:
  constexpr MekRIXUVTessCodeVersion() = default;
  constexpr explicit MekRIXUVTessCodeVersion(unsigned short value) : _Value(value) {}

  static constexpr MekRIXUVTessCodeVersion Dummy() { return MekRIXUVTessCodeVersion(1); }
  static constexpr MekRIXUVTessCodeVersion First() { return MekRIXUVTessCodeVersion(2); }
  static constexpr MekRIXUVTessCodeVersion L17QX4_1() { return MekRIXUVTessCodeVersion(3); }
  static MekRIXUVTessCodeVersion Latest();

  unsigned short GetValue() const { return _Value; }
  // True for 1 up to the latest code level.
  unsigned char IsValid() const;
  // The modeller level from which the code level is in effect; 0 when it is 0 or above the latest.
  short GetRIXLevel() const;

  void SetLatest() { _Value = LatestTessCodeLevel(); }
  // The code level in effect at the modeller level; E_FAIL, with the value 0, when there is none.
  MekStatus SyncWithGivenRIXLevel(short rixLevel);
  MekStatus SyncWithGivenRIXLevel(const MekSoftwareConfiguration& configuration);

  // A new configuration, which the caller releases, at the modeller level from which the code level of the running
  // software is in effect; null when no configuration can be made.
  static MekSoftwareConfiguration* GetLatestRegisteredSoftConfig();
  // A new configuration, which the caller releases, at the modeller level from which the configuration's code level
  // is in effect, or at level 0 when it has none.
  static MekSoftwareConfiguration* GetSynchronizedSoftConfig(const MekSoftwareConfiguration& configuration);

  // One byte below stream version 1, else two.
  void Stream(MekMathStream& stream, const MekRIXUVStreamVersion& streamVersion) const;
  // False, keeping the value, when the stream does not hold it.
  bool UnStream(MekMathStream& stream, const MekRIXUVStreamVersion& streamVersion);

  unsigned char operator==(const MekRIXUVTessCodeVersion& other) const { return _Value == other._Value; }
  unsigned char operator!=(const MekRIXUVTessCodeVersion& other) const { return _Value != other._Value; }
  unsigned char operator<(const MekRIXUVTessCodeVersion& other) const { return _Value < other._Value; }
  unsigned char operator>=(const MekRIXUVTessCodeVersion& other) const { return _Value >= other._Value; }

  // Whether records of this version are raw little-endian memory rather than math streams.
  bool UsesMemoryStreams() const { return _Value >= L17QX4_1()._Value; }

 private:
  static short GetRIXLevelForGivenTessCodeLevel(unsigned short codeLevel);
  static unsigned short LatestTessCodeLevel();

  std::uint16_t _Value = 0;
};
