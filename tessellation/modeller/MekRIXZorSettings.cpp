#include "tessellation/modeller/MekRIXZorSettings.h"

#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/core/MekTessSettings.h"

// The mesher's settings start from the request's three values and are then replaced by the settings that the request
// itself hands out, which also carry its iso lines, levels and the settings it was built from.
MekRIXZorSettings::MekRIXZorSettings(const MekTessellateParam& parameter, MekGeoFactory* factory)
    : _TessSettings(std::make_unique<MekTessSettings>(parameter.GetMaxDeviation(), parameter.GetMaxStep(),
                                                      parameter.GetMaxAngle(), 0, 2, 3, "Tessellation")),
      _Factory(factory) {
  SetParam(MekRIXUVParam(parameter.GetMaxDeviation(), parameter.GetMaxAngle(), parameter.GetMaxStep(), 0, 0));
  SetSoftwareConfiguration(parameter.GetSoftwareConfiguration());
  parameter.GetTessSettings(*_TessSettings);
  parameter.GetTessellateParamCache(_Key);
  DoGenerateVertexNormals(1);
  DoGenerateVertexWs(1);
  DoGenerateVertexUVs(parameter.GenerateVertexUVs());
  DoGenerateVertexTangents(parameter.GenerateVertexTangents());
}

MekRIXZorSettings::~MekRIXZorSettings() = default;

MekStatus MekRIXZorSettings::GetTessellateParamCache(MekTessellateParamCache& key) const {
  key = _Key;
  return S_OK;
}
