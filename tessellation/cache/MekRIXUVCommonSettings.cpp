/*
 * Reduces a full tessellation request to the smaller key under which the UV caches file meshes.
 */
#include "tessellation/cache/MekRIXUVCommonSettings.h"

#include "tessellation/cache/MekTessellateParam.h"

namespace {

constexpr unsigned char kCompressedRefinementLevel = 7;
constexpr unsigned char kCompressedRefinementMode = 2;

}  // namespace

long MekRIXUVCommonSettings::GetParam(const MekTessellateParam& parameter, MekRIXUVParam& key) {
  const int format = parameter.GetFormat();
  // Angle and step are dropped here: two Compressed requests with sag 0.1 and angles 0.2 and 0.5
  // yield equal keys.
  if (format == MekTessellateParam::Compressed || format == MekTessellateParam::Compressed2)
    key = MekRIXUVParam(parameter.GetMaxDeviation(), kCompressedRefinementLevel, kCompressedRefinementMode,
                        static_cast<unsigned char>(format));
  else
    key = MekRIXUVParam(parameter.GetMaxDeviation(), parameter.GetMaxAngle(), parameter.GetMaxStep(), 0, 0);
  return 0;
}
