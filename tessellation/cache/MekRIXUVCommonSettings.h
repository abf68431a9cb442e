#pragma once

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/cache/MekRIXUVParam.h"

class MekTessellateParam;

// The settings of the UV cache tessellators: a software configuration (one reference held), the UV cache key they
// file meshes under, and the vertex data wanted. Made empty, then given a configuration and a key.
class MekRIXUVCommonSettings {
 public:
  MekRIXUVCommonSettings() = default;
  MekRIXUVCommonSettings(const MekRIXUVCommonSettings& other) = default;
  MekRIXUVCommonSettings& operator=(const MekRIXUVCommonSettings& other) = default;
  virtual ~MekRIXUVCommonSettings() = default;

  MekSoftwareConfiguration* GetSoftwareConfiguration() const { return _Configuration.Get(); }
  // Keeps the configuration with a reference of its own, letting go of one set before. Answers 0.
  long SetSoftwareConfiguration(MekSoftwareConfiguration* configuration) {
    _Configuration = MekRef<MekSoftwareConfiguration>(configuration);
    return 0;
  }
  // Copy the six values of the key in or out. Answer 0.
  long SetParam(const MekRIXUVParam& key) {
    _Param = key;
    return 0;
  }
  long GetParam(MekRIXUVParam& key) const {
    key = _Param;
    return 0;
  }
  // The UV key of a tessellation request: for format 1 or 2 the sag alone with refinement level 7, mode 2 and the
  // format; for any other format sag, angle and step, with format 0. Iso counts, levels and flags do not enter it.
  // Answers 0.
  static long GetParam(const MekTessellateParam& parameter, MekRIXUVParam& key);

  unsigned char GenerateVertexNormals() const { return _VertexNormals; }
  unsigned char GenerateVertexUVs() const { return _VertexUVs; }
  unsigned char GenerateVertexWs() const { return _VertexWs; }
  unsigned char GenerateVertexTangents() const { return _VertexTangents; }
  void DoGenerateVertexNormals(unsigned char wanted) { _VertexNormals = wanted; }
  void DoGenerateVertexUVs(unsigned char wanted) { _VertexUVs = wanted; }
  void DoGenerateVertexWs(unsigned char wanted) { _VertexWs = wanted; }
  void DoGenerateVertexTangents(unsigned char wanted) { _VertexTangents = wanted; }

 private:
  MekRef<MekSoftwareConfiguration> _Configuration;
  MekRIXUVParam _Param;
  unsigned char _VertexNormals = 0;
  unsigned char _VertexUVs = 0;
  unsigned char _VertexWs = 0;
  unsigned char _VertexTangents = 0;
};
