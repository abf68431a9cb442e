#pragma once

#include <cstdint>

// The modeller's tessellation parameter behind a token. Mode: 1 the default sizes, 2 and 3 sizes relative to the
// cell, 4 the mesh-0 mode with external discretizers, any other value the four floats below. A new parameter, and
// one fetched for a token before it is filled, is mode 1 with every other field 0.
class MekTessParam {
 public:
  // Tolerant on the four floats (the lengths within the length tolerance, the angle within the angle tolerance,
  // each widened by the default tolerance's relative epsilon), exact on every other field.
  unsigned char IsEqualTo(const MekTessParam& other, double lengthTolerance, double angleTolerance) const;

  int _Mode = 1;
  int _OutputKind = 0;  // 1, 2, 3 or other
  float _Sag1D = 0;
  float _Sag2D = 0;
  float _Step = 0;
  float _MaxAngle = 0;
  std::uint16_t _CalIsopar = 0;
  std::uint16_t _NbIsoU = 0;
  std::uint16_t _NbIsoV = 0;
  std::uint16_t _TargetLevelForMesh0 = 0;
  std::int16_t _ModellerLevel = 0;  // 0 or less: no configuration
};
