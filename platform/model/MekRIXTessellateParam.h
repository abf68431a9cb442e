#pragma once

#include "platform/math/MekMathConstants.h"

// The modeller's own tessellation request: sag, step and angle, and which vertex data to make.
struct MekRIXTessellateParam {
  double GetMaxDeviation() const { return _Sag; }
  double GetMaxStep() const { return _Step; }
  double GetMaxAngle() const { return _Angle; }
  unsigned char GenerateVertexNormals() const { return _VertexNormals; }
  unsigned char GenerateVertexUVs() const { return _VertexUVs; }
  unsigned char GenerateVertexWs() const { return _VertexWs; }
  unsigned char GenerateVertexTangents() const { return _VertexTangents; }

  double _Sag = 0.0;
  double _Step = MekMathInfinite;  // no limit
  double _Angle = MekPI * 0.25;    // in radians
  unsigned char _VertexNormals = 1;
  unsigned char _VertexUVs = 0;
  unsigned char _VertexWs = 0;
  unsigned char _VertexTangents = 1;
};
