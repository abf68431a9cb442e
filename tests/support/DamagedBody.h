#pragma once

// Bodies that break the conventions of the topology, as imported ones do.

#include <random>

#include "samples/SampleBody.h"

enum class Damage {
  kHoleAcrossOuterLoop,  // A new round hole, or one of the face's own moved there.
  kReversedLoop,
  kShiftedPCurve,  // By anything from rounding noise to the size of the face.
  kSliverFace,     // The face shrinks to a strip along one of its edges, at worst of no width.
  kMissingPCurve,
};

inline constexpr Damage kAllDamages[] = {Damage::kHoleAcrossOuterLoop, Damage::kReversedLoop, Damage::kShiftedPCurve,
                                         Damage::kSliverFace, Damage::kMissingPCurve};

// A new body in the same factory: one face of the given body, chosen at random and damaged, and the faces that
// touch it. The geometry is shared, and the given body stays as it is.
MekBody& DamagedCopy(const MekBody& body, Damage damage, std::mt19937& random, MekGeoFactory& factory);
