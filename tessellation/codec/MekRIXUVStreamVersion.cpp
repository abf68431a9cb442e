/*
 * Turns a modeller level into the stream version byte and moves that byte through a math stream;
 * between 1680 and 1685 the answer depends on a debug option, not on the level alone.
 */
#include "tessellation/codec/MekRIXUVStreamVersion.h"

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"

MekRIXUVStreamVersion MekRIXUVStreamVersion::FromLevel(MekRIXLevel level) {
  if (level < 1680) return ReportNull(MekRIXUVStreamVersion(0));
  if (level <= 1685) return MekRIXUVStreamVersion(MekRIXUVCacheDbg::MekRIXUVCacheUseUnderDevUVStreamVersion ? 1 : 0);
  return Latest();
}

void MekRIXUVStreamVersion::Stream(MekMathStream& stream) const { stream.WriteUChar(_Value); }

bool MekRIXUVStreamVersion::UnStream(MekMathStream& stream) { return stream.ReadUChar(_Value); }
