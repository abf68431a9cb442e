/*
 * Builds, copies, compares and streams the key under which a tessellation is cached. A key is made
 * from explicit values or from the settings of a run. IsMatching then decides whether two keys
 * stand for one result, and Stream and UnStream carry a key through a stream as a fixed sequence
 * of fields without tags. A field added to the class therefore has to be considered in the
 * assignment, Reset, the comparison and both stream methods.
 */
#include "tessellation/cache/MekTessellateParamCache.h"

#include "platform/stream/MekRIXStream.h"
#include "tessellation/cache/CacheTolerance.h"
#include "tessellation/core/MekTessSettings.h"

namespace {

// The angular allowance of this key type, read once from the default tolerance.
double AngularTolerance() {
  // Initialised on the first call and kept for the whole process, so a later change of the default
  // tolerance does not alter how keys compare.
  static const double tolerance = MekGetDefaultTolerance().GetAngleTolerance();
  return tolerance;
}

}  // namespace

MekTessellateParamCache::MekTessellateParamCache(double sag, double sag1D, double angle, double step,
                                                 unsigned char regularizeOption, unsigned short nbIsoparU,
                                                 unsigned short nbIsoparV, unsigned char adaptiveQualityOption)
    : _Sag(sag),
      _Sag1D(sag1D),
      _Angle(angle),
      _Step(step),
      _NbIsoparU(nbIsoparU),
      _NbIsoparV(nbIsoparV),
      _RegularizeOption(regularizeOption),
      _AdaptiveQualityOption(adaptiveQualityOption) {}

// The two levels are cut to their low byte, so a level of 256 gives the same key as level 0.
MekTessellateParamCache::MekTessellateParamCache(const MekTessSettings& settings)
    : _Sag(settings.GetSag()),
      _Sag1D(settings.GetSag1D()),
      _Angle(settings.GetMaxAngle()),
      _Step(settings.GetStep()),
      _RegularizeOption(static_cast<unsigned char>(settings.GetTessRegularize())),
      _AdaptiveQualityOption(static_cast<unsigned char>(settings.GetTessAdaptiveQuality())) {
  // Without iso lines the counts keep their member default of 0, so settings that differ only in
  // unused counts still give matching keys.
  if (settings.GetCalIsopare() != 0) {
    _NbIsoparU = static_cast<unsigned short>(settings.GetNbIsoU());
    _NbIsoparV = static_cast<unsigned short>(settings.GetNbIsoV());
  }
}

MekTessellateParamCache& MekTessellateParamCache::operator=(const MekTessellateParamCache& other) {
  MekMathRefCounted::operator=(other);
  _Sag = other._Sag;
  _Sag1D = other._Sag1D;
  _Angle = other._Angle;
  _Step = other._Step;
  _NbIsoparU = other._NbIsoparU;
  _NbIsoparV = other._NbIsoparV;
  _RegularizeOption = other._RegularizeOption;
  _AdaptiveQualityOption = other._AdaptiveQualityOption;
  return *this;
}

void MekTessellateParamCache::Reset() {
  _Sag = _Sag1D = _Angle = _Step = 0.0;
  _NbIsoparU = _NbIsoparV = 0;
  _RegularizeOption = _AdaptiveQualityOption = 0;
}

unsigned char MekTessellateParamCache::IsMatching(const MekTessellateParamCache& other, double resolution) const {
  if (this == &other) return 1;
  const bool sameOptions = _RegularizeOption == other._RegularizeOption && _NbIsoparU == other._NbIsoparU &&
                           _NbIsoparV == other._NbIsoparV && _AdaptiveQualityOption == other._AdaptiveQualityOption;
  // Exact equality answers at once, without the four tolerant comparisons below.
  if (sameOptions && _Sag == other._Sag && _Sag1D == other._Sag1D && _Angle == other._Angle && _Step == other._Step)
    return 1;
  return MekCacheValuesMatch(_Sag, other._Sag, resolution) && MekCacheValuesMatch(_Sag1D, other._Sag1D, resolution) &&
         MekCacheValuesMatch(_Angle, other._Angle, AngularTolerance()) &&
         MekCacheValuesMatch(_Step, other._Step, resolution) && sameOptions;
}

void MekTessellateParamCache::Stream(MekRIXStream& stream, double /*resolution*/) const {
  stream.WriteDouble(_Sag);
  stream.WriteDouble(_Sag1D);
  stream.WriteDouble(_Angle);
  stream.WriteDouble(_Step);
  stream.WriteUShort(_NbIsoparU);
  stream.WriteUShort(_NbIsoparV);
  stream.WriteUChar(_RegularizeOption);
}

void MekTessellateParamCache::UnStream(MekRIXStream& stream, double /*resolution*/,
                                       const MekRIXUVStreamVersion& /*version*/) {
  // The record has no adaptive quality, so without this reset a reused key would keep its former
  // value.
  Reset();
  stream.ReadDouble(_Sag);
  stream.ReadDouble(_Sag1D);
  stream.ReadDouble(_Angle);
  stream.ReadDouble(_Step);
  stream.ReadUShort(_NbIsoparU);
  stream.ReadUShort(_NbIsoparV);
  stream.ReadUChar(_RegularizeOption);
}
