#pragma once

#include "platform/math/MekMathConstants.h"
#include "platform/model/MekTessParam.h"

// A parameter of the explicit mode, triangles only: both sags as given, no step, a quarter turn at most between
// normals.
inline MekTessParam ExplicitTessParam(double sag) {
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = 1;
  parameter._Sag1D = parameter._Sag2D = static_cast<float>(sag);
  parameter._Step = static_cast<float>(MekMathInfinite);
  parameter._MaxAngle = static_cast<float>(MekPI / 4);
  return parameter;
}
