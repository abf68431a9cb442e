#pragma once

#include <cmath>
#include <numbers>

inline constexpr double MekPI = std::numbers::pi;
inline constexpr double Mek2PI = 2 * MekPI;
inline constexpr double MekPIBY2 = MekPI / 2;
inline constexpr double MekPIBY4 = MekPI / 4;
inline constexpr double MekINVSQRT2 = std::numbers::sqrt2 / 2;

// Stands for "no limit". It is finite, and a float holds it exactly.
inline constexpr double MekMathInfinite = 0x1p50;

inline bool MekMathIsAGoodNumber(double value) { return std::isfinite(value); }

constexpr double MekSquare(double value) { return value * value; }
