#pragma once

// The parameter that stays constant along an iso line. The values are also the bits of a set of iso directions.
enum MekIsoParameter : int { MekIsoParamNone = 0, MekIsoParamU = 1, MekIsoParamV = 2 };

inline constexpr int kBothIsoDirections = MekIsoParamU | MekIsoParamV;

constexpr MekIsoParameter OtherDirection(MekIsoParameter direction) {
  return direction == MekIsoParamU ? MekIsoParamV : MekIsoParamU;
}

// The index in (u, v) of the coordinate that an iso line holds constant, and of the one that runs along it.
constexpr int FixedAxis(MekIsoParameter direction) { return direction == MekIsoParamU ? 0 : 1; }
constexpr int RunningAxis(MekIsoParameter direction) { return 1 - FixedAxis(direction); }
