#pragma once

#include "platform/math/MekMathConstants.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekSoftwareConfiguration.h"

// The request of a UV cache tessellation, reduced to sag, step, angle, form and the vertex data wanted, under a
// software configuration (one reference held; null allowed).
class MekRIXUVTessParam {
 public:
  // The form of the cached meshes, stored as the caller gives it.
  enum Format_T : int { Classic = 0, Compressed = 1, Compressed2 = 2 };

  // Step unlimited, angle pi/4, normals and tangents wanted.
  MekRIXUVTessParam(MekSoftwareConfiguration* configuration, double sag, Format_T format)
      : _Configuration(configuration), _MaxDeviation(sag), _Format(format) {}
  MekRIXUVTessParam(const MekRIXUVTessParam& other) = default;
  MekRIXUVTessParam& operator=(const MekRIXUVTessParam& other) = default;
  virtual ~MekRIXUVTessParam() = default;

  MekSoftwareConfiguration* GetSoftwareConfiguration() const { return _Configuration.Get(); }
  double GetMaxDeviation() const { return _MaxDeviation; }
  double GetMaxStep() const { return _MaxStep; }
  void SetMaxStep(double step) { _MaxStep = step; }
  double GetMaxAngle() const { return _MaxAngle; }
  void SetMaxAngle(double angle) { _MaxAngle = angle; }
  Format_T GetFormat() const { return _Format; }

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
  double _MaxDeviation;
  double _MaxStep = MekMathInfinite;
  double _MaxAngle = MekPI * 0.25;
  Format_T _Format;
  unsigned char _VertexNormals = 1;
  unsigned char _VertexUVs = 0;
  unsigned char _VertexWs = 0;
  unsigned char _VertexTangents = 1;
};
