#pragma once

#include <cstdint>

// The kinds of object records of a body's record (MekIRIXObjects.h), one byte each, and the sizes a reader checks
// counts against.
namespace MekObjectRecords {

enum Kind : unsigned char {
  kPoint = 1,
  kGatheredPoint = 2,
  kPointOnEdgeCurve = 3,
  kPointOnSurface = 4,
  kPolyPoint = 5,

  kLine = 10,
  kCircle = 11,
  kEllipse = 12,
  kNurbsCurve = 13,
  kEdgeCurve = 14,
  kPLine = 15,
  kPEllipse = 16,
  kPNurbs = 17,

  kPlane = 20,
  kCylinder = 21,
  kSphere = 22,
  kCone = 23,
  kTorus = 24,
  kNurbsSurface = 25,
  kRevolution = 26,
  kTabulated = 27,
  kOffset = 28,

  kPolyCurve = 30,
  kPolySurface = 31,
  kPolyCurveOnSurface = 32,

  kVertex = 40,
  kEdge = 41,
  kPolyEdge = 42,
  kFace = 43,
  kPolyFace = 44,
  kVolume = 45,

  kDomain = 50,
  kLoop = 51,
  kVertexLoop = 52,

  kBody = 60,
};

// The record version, written after the level and the tolerance. 2: several bodies, and the token-keyed cache.
inline constexpr std::uint16_t kVersion = 2;

// The least an object record takes: its tag and its kind.
inline constexpr std::size_t kObjectBytes = 5;
// A link record: a tag and a count.
inline constexpr std::size_t kLinkBytes = 8;
// An attribute header: a tag, the length of the id name and the length of the frame.
inline constexpr std::size_t kAttributeBytes = 12;
// The longest id name a reader takes.
inline constexpr std::uint32_t kMaxIdName = 1024;

}  // namespace MekObjectRecords
