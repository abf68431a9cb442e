#pragma once

#include <memory>

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekSoftwareConfiguration.h"

class MekTessellateParamCache;
class MekTessSettings;
struct MekRIXTessellateParam;

// The request of a cached or static tessellation: sag, step, angle, iso counts, regularisation, adaptive quality, the
// form of the cache and the vertex data wanted, under a software configuration (one reference held; null allowed).
// It turns itself into the settings of a run, into the key of the settings-keyed caches, and compares itself with
// another request. A parameter built from settings owns a copy of them and keeps handing that copy out, whatever the
// setters change later.
class MekTessellateParam {
 public:
  // The form of the cached tessellation: classic data caches, or compressed UV meshes of format byte 1 or 2. Any
  // other value counts as classic.
  enum Format_T : int { Classic = 0, Compressed = 1, Compressed2 = 2 };

  // Step unlimited, angle pi/4, iso counts and levels 0, normals and tangents wanted.
  MekTessellateParam(MekSoftwareConfiguration* configuration, double sag, Format_T format = Classic);
  // Owns a copy of the settings and takes sag, step, angle, iso counts (when the settings compute iso lines) and
  // levels from them.
  MekTessellateParam(MekSoftwareConfiguration* configuration, const MekTessSettings& settings);
  // Sag, step, angle and the four flags of the modeller's request.
  MekTessellateParam(MekSoftwareConfiguration* configuration, const MekRIXTessellateParam& request);
  MekTessellateParam(const MekTessellateParam& other);
  MekTessellateParam& operator=(const MekTessellateParam& other);
  virtual ~MekTessellateParam();

  MekSoftwareConfiguration* GetSoftwareConfiguration() const { return _Configuration.Get(); }
  Format_T GetFormat() const { return _Format; }
  void SetFormat(Format_T format) { _Format = format; }
  double GetMaxDeviation() const { return _MaxDeviation; }
  void SetMaxDeviation(double sag) { _MaxDeviation = sag; }
  double GetMaxStep() const { return _MaxStep; }
  void SetMaxStep(double step) { _MaxStep = step; }
  double GetMaxAngle() const { return _MaxAngle; }
  void SetMaxAngle(double angle) { _MaxAngle = angle; }
  void GetNbIsopars(unsigned short& nbIsoU, unsigned short& nbIsoV) const {
    nbIsoU = _NbIsoU;
    nbIsoV = _NbIsoV;
  }
  void SetNbIsopars(unsigned short nbIsoU, unsigned short nbIsoV) {
    _NbIsoU = nbIsoU;
    _NbIsoV = nbIsoV;
  }
  int GetTessRegularize() const { return _Regularize; }
  void SetTessRegularize(int level) { _Regularize = level; }
  int GetTessAdaptiveQuality() const { return _AdaptiveQuality; }
  void SetTessAdaptiveQuality(int level) { _AdaptiveQuality = level; }

  unsigned char GenerateVertexNormals() const { return _VertexNormals; }
  unsigned char GenerateVertexUVs() const { return _VertexUVs; }
  unsigned char GenerateVertexWs() const { return _VertexWs; }
  unsigned char GenerateVertexTangents() const { return _VertexTangents; }
  void DoGenerateVertexNormals(unsigned char wanted) { _VertexNormals = wanted; }
  void DoGenerateVertexUVs(unsigned char wanted) { _VertexUVs = wanted; }
  void DoGenerateVertexWs(unsigned char wanted) { _VertexWs = wanted; }
  void DoGenerateVertexTangents(unsigned char wanted) { _VertexTangents = wanted; }

  // The owned settings, or settings built from the values (iso lines computed when a count is not 0). Answers 0; the
  // settings' own error (a sag of 0 or below) reaches the caller.
  long GetTessSettings(MekTessSettings& out) const;
  // The cache key: sag, 1-D sag (the owned settings', else the sag), angle, step, iso counts, and the two levels cut
  // to their low bytes. Answers 0.
  long GetTessellateParamCache(MekTessellateParamCache& out) const;
  // 1 when both ask for the same tessellation: same format, sag, 1-D sag and step within the length tolerance and
  // angle within the angle tolerance (each plus a relative term), the same counts, levels and flags, and the same
  // modeller level (0 for a side without configuration).
  unsigned char IsEqualTo(const MekTessellateParam& other, double lengthTolerance, double angleTolerance) const;

 private:
  MekRIXLevel ModellerLevel() const;
  double Sag1D() const;

  MekRef<MekSoftwareConfiguration> _Configuration;
  std::unique_ptr<MekTessSettings> _OwnedSettings;
  Format_T _Format = Classic;
  double _MaxDeviation;
  double _MaxStep;
  double _MaxAngle;
  unsigned short _NbIsoU = 0;
  unsigned short _NbIsoV = 0;
  int _Regularize = 0;
  int _AdaptiveQuality = 0;
  unsigned char _VertexNormals = 1;
  unsigned char _VertexUVs = 0;
  unsigned char _VertexWs = 0;
  unsigned char _VertexTangents = 1;
};
