#pragma once

#include <memory>

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/cache/MekTessellateParamCache.h"

class MekGeoFactory;
class MekTessellateParam;
class MekTessSettings;

// The settings of one modeller-side tessellator and of the result stores of its runs, made from the cache-side
// request: the mesher's settings, the geometric factory (not owned), the key that the run's caches are filed under,
// and the vertex data those caches receive. Normals and Ws are always wanted; UVs and tangents as the request says.
class MekRIXZorSettings : public MekRIXUVCommonSettings {
 public:
  // The request's settings reach the caller as they fail (a sag of 0 or below throws).
  MekRIXZorSettings(const MekTessellateParam& parameter, MekGeoFactory* factory);
  MekRIXZorSettings(const MekRIXZorSettings&) = delete;
  MekRIXZorSettings& operator=(const MekRIXZorSettings&) = delete;
  ~MekRIXZorSettings() override;

  const MekTessSettings& GetTessSettings() const { return *_TessSettings; }
  MekGeoFactory* GetGeoFactory() const { return _Factory; }
  // Copies the run's key into the caller's object. S_OK.
  MekStatus GetTessellateParamCache(MekTessellateParamCache& key) const;

 private:
  std::unique_ptr<MekTessSettings> _TessSettings;
  MekGeoFactory* _Factory;
  MekTessellateParamCache _Key;
};
