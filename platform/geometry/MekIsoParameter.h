#pragma once

// The parameter that stays constant along an iso line. The values are also the bits of a set of iso directions.
enum MekIsoParameter : int { MekIsoParamNone = 0, MekIsoParamU = 1, MekIsoParamV = 2 };

inline constexpr int kBothIsoDirections = MekIsoParamU | MekIsoParamV;
