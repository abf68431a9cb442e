#pragma once

#include "platform/math/MekMathRefCounted.h"
#include "tessellation/cache/CachePooled.h"

class MekRIXStream;
class MekRIXUVStreamVersion;
class MekTessSettings;

// The key of the classic and delta caches: the parameters a cached tessellation was made with. Keys compare
// tolerantly (IsMatching): lengths within the caller's resolution, the angle within the default tolerance's angular
// tolerance, both plus a relative term; the four small options exactly. Counted; copies are new objects.
class MekTessellateParamCache : public MekMathRefCounted, public MekCachePooled {
 public:
  MekTessellateParamCache() = default;
  MekTessellateParamCache(const MekTessellateParamCache& other) = default;
  MekTessellateParamCache(double sag, double sag1D, double angle, double step, unsigned char regularizeOption,
                          unsigned short nbIsoparU, unsigned short nbIsoparV, unsigned char adaptiveQualityOption);
  // The key of a run of these settings. The iso counts enter only when the settings compute iso lines.
  explicit MekTessellateParamCache(const MekTessSettings& settings);
  MekTessellateParamCache& operator=(const MekTessellateParamCache& other);
  ~MekTessellateParamCache() override = default;

  double GetMaxDeviation() const { return _Sag; }
  double GetMaxDeviation1D() const { return _Sag1D; }
  double GetMaxAngle() const { return _Angle; }
  double GetMaxStep() const { return _Step; }
  unsigned short GetNbIsoparU() const { return _NbIsoparU; }
  unsigned short GetNbIsoparV() const { return _NbIsoparV; }
  unsigned char GetRegularizeOption() const { return _RegularizeOption; }
  unsigned char GetAdaptiveQualityOption() const { return _AdaptiveQualityOption; }

  // Whether the two keys file the same tessellation. Not a strict order, and not transitive: never hash or sort keys.
  unsigned char IsMatching(const MekTessellateParamCache& other, double resolution) const;

  // Four doubles, two 16-bit counts and the regularisation byte: the adaptive quality does not travel. The resolution
  // is not used.
  virtual void Stream(MekRIXStream& stream, double resolution) const;
  // Reads the same record into a zeroed key, whose adaptive quality is therefore 0. Checks nothing it reads: a short
  // stream is left in its failed state.
  virtual void UnStream(MekRIXStream& stream, double resolution, const MekRIXUVStreamVersion& version);

 private:
  void Reset();

  double _Sag = 0.0;
  double _Sag1D = 0.0;
  double _Angle = 0.0;
  double _Step = 0.0;
  unsigned short _NbIsoparU = 0;
  unsigned short _NbIsoparV = 0;
  unsigned char _RegularizeOption = 0;
  unsigned char _AdaptiveQualityOption = 0;
};
