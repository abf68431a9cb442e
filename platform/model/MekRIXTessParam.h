#pragma once

#include "platform/math/MekMathConstants.h"

// The modeller's short tessellation request: sag, step and angle in single precision.
struct MekRIXTessParam {
  float _Sag = 0;
  float _Step = static_cast<float>(MekMathInfinite);  // no limit
  float _Angle = static_cast<float>(MekPI * 0.25);    // in radians
};
