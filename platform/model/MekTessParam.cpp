/*
 * Compares two tessellation parameters field by field: IsEqualTo passes the four floats through
 * Match and compares the other fields directly.
 */
#include "platform/model/MekTessParam.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MekTolerance.h"

namespace {

bool Match(double a, double b, double tolerance) {
  // The bound scales with the larger magnitude: 2 and 3 under tolerance 1.5 give a difference of
  // -1 against 1.5 plus 3 epsilons. A NaN on either side fails both comparisons, so it matches
  // nothing, itself included.
  const double bound = std::max(std::fabs(a), std::fabs(b)) * MekGetDefaultTolerance().GetRelativeEpsilon() + tolerance;
  const double difference = a - b;
  return -bound <= difference && difference <= bound;
}

}  // namespace

unsigned char MekTessParam::IsEqualTo(const MekTessParam& other, double lengthTolerance, double angleTolerance) const {
  const bool floatsMatch = Match(_Sag1D, other._Sag1D, lengthTolerance) &&
                           Match(_Sag2D, other._Sag2D, lengthTolerance) && Match(_Step, other._Step, lengthTolerance) &&
                           Match(_MaxAngle, other._MaxAngle, angleTolerance);
  const bool restMatches = _Mode == other._Mode && _OutputKind == other._OutputKind && _CalIsopar == other._CalIsopar &&
                           _NbIsoU == other._NbIsoU && _NbIsoV == other._NbIsoV &&
                           _TargetLevelForMesh0 == other._TargetLevelForMesh0 && _ModellerLevel == other._ModellerLevel;
  return floatsMatch && restMatches ? 1 : 0;
}
