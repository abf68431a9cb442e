#pragma once

#include "platform/geometry/MekKnotVector.h"

// The parameterisation of one surface: what turns (u, v) into patch indexes.
struct MekSurParamReference {
  const MekKnotVector* _KnotsU = nullptr;
  const MekKnotVector* _KnotsV = nullptr;
};

// A global (u, v) on a surface. Making one costs nothing: the patch is looked up only when asked for.
class MekSurParam {
 public:
  MekSurParam() = default;
  MekSurParam(double u, double v, const MekSurParamReference* reference = nullptr)
      : _U(u), _V(v), _Reference(reference) {}

  double GetParamU() const { return _U; }
  double GetParamV() const { return _V; }
  const MekSurParamReference* GetReference() const { return _Reference; }

  // From 1; always 1 in a direction without knots. Patch n spans arc n of that direction's knot vector.
  int GetPatchIndexU() const { return _Reference ? PatchIndex(_Reference->_KnotsU, _U) : 1; }
  int GetPatchIndexV() const { return _Reference ? PatchIndex(_Reference->_KnotsV, _V) : 1; }

  // Becomes the parameter at those fractions of the way from start to end.
  void SetParam(double fractionU, double fractionV, const MekSurParam& start, const MekSurParam& end) {
    *this = MekSurParam(start._U + fractionU * (end._U - start._U), start._V + fractionV * (end._V - start._V),
                        start._Reference);
  }

 private:
  friend class MekSurLimits;

  int PatchIndex(const MekKnotVector* knots, double value) const {
    return knots ? knots->GetArcIndex(value, _IsHighLimit) : 1;
  }

  double _U = 0;
  double _V = 0;
  const MekSurParamReference* _Reference = nullptr;
  bool _IsHighLimit = false;
};
