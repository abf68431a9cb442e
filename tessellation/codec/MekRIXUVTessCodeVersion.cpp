/*
 * Ties the code level held by an object to modeller levels, software configurations and the math
 * stream. The conversions rest on the table of MekRIXUVTessCodeLevels: a configuration is reduced
 * to its modeller level, then to the code level in effect there, then to the modeller level at
 * which that code level began. The streamed width depends on the stream version, so writing and
 * reading must be given the same one.
 */
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

#include <new>

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tessellation/codec/MekRIXUVTessCodeLevels.h"

short MekRIXUVTessCodeVersion::GetRIXLevelForGivenTessCodeLevel(unsigned short codeLevel) {
  return MekRIXUVTessCodeLevels::GetRIXLevel(codeLevel);
}

unsigned short MekRIXUVTessCodeVersion::LatestTessCodeLevel() {
  return MekRIXUVTessCodeLevels::GetLatestTessCodeLevel();
}

MekRIXUVTessCodeVersion MekRIXUVTessCodeVersion::Latest() { return MekRIXUVTessCodeVersion(LatestTessCodeLevel()); }

unsigned char MekRIXUVTessCodeVersion::IsValid() const { return _Value >= 1 && _Value <= LatestTessCodeLevel(); }

short MekRIXUVTessCodeVersion::GetRIXLevel() const {
  // Testing the range first gives 0 quietly, where the table lookup would report a value outside
  // it.
  if (_Value == 0 || _Value > LatestTessCodeLevel()) return 0;
  return GetRIXLevelForGivenTessCodeLevel(_Value);
}

MekStatus MekRIXUVTessCodeVersion::SyncWithGivenRIXLevel(short rixLevel) {
  _Value = MekRIXUVTessCodeLevels::GetTessCodeLevel(rixLevel);
  return _Value == 0 ? E_FAIL : S_OK;
}

MekStatus MekRIXUVTessCodeVersion::SyncWithGivenRIXLevel(const MekSoftwareConfiguration& configuration) {
  // The leading :: is needed because the member GetRIXLevel hides the global function.
  return SyncWithGivenRIXLevel(::GetRIXLevel(&configuration, "MekRIXUVTessCodeVersion::SyncWithGivenRIXLevel"));
}

namespace {

// The modeller level from which the code level of a configuration is in effect, 0 when it has none.
MekRIXLevel SynchronizedLevel(const MekSoftwareConfiguration& configuration) {
  const unsigned short codeLevel = MekRIXUVTessCodeLevels::GetTessCodeLevel(
      GetRIXLevel(&configuration, "MekRIXUVTessCodeVersion::SyncWithGivenRIXLevel"));
  // The 0 returned here is passed on as a level, so a configuration without a code level leads to
  // a new one at level 0.
  if (codeLevel < 1 || codeLevel > MekRIXUVTessCodeLevels::GetLatestTessCodeLevel()) return 0;
  return MekRIXUVTessCodeLevels::GetRIXLevel(codeLevel);
}

}  // namespace

MekSoftwareConfiguration* MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig() {
  MekSoftwareConfiguration* running = new (std::nothrow) MekSoftwareConfiguration;
  if (!running) return nullptr;
  const MekRIXLevel level = SynchronizedLevel(*running);
  // The temporary configuration serves only to read the running level and is released before the
  // result is made.
  running->Release();
  return GetRIXSoftwareConfiguration(level);
}

MekSoftwareConfiguration* MekRIXUVTessCodeVersion::GetSynchronizedSoftConfig(
    const MekSoftwareConfiguration& configuration) {
  return GetRIXSoftwareConfiguration(SynchronizedLevel(configuration));
}

void MekRIXUVTessCodeVersion::Stream(MekMathStream& stream, const MekRIXUVStreamVersion& streamVersion) const {
  // The older form keeps only the low byte, so values up to 255 come back unchanged.
  if (streamVersion < MekRIXUVStreamVersion::Latest())
    stream.WriteUChar(static_cast<unsigned char>(_Value & 0xFF));
  else
    stream.WriteUShort(_Value);
}

bool MekRIXUVTessCodeVersion::UnStream(MekMathStream& stream, const MekRIXUVStreamVersion& streamVersion) {
  if (streamVersion < MekRIXUVStreamVersion::Latest()) {
    // The byte is read into a local first, so that a failed read leaves the held value alone.
    unsigned char value = 0;
    if (!stream.ReadUChar(value)) return false;
    _Value = value;
    return true;
  }
  return stream.ReadUShort(_Value);
}
