#pragma once

#include <compare>

#include "platform/geometry/MekKnotVector.h"

// The parameterisation of one curve: what turns a parameter into an arc index.
struct MekCrvParamReference {
  const MekKnotVector* _Knots = nullptr;
};

// A global parameter on a curve. Making one costs nothing: the arc is looked up only when asked for.
class MekCrvParam {
 public:
  MekCrvParam() = default;
  explicit MekCrvParam(double value, const MekCrvParamReference* reference = nullptr)
      : _Value(value), _Reference(reference) {}

  double GetParam() const { return _Value; }
  const MekCrvParamReference* GetReference() const { return _Reference; }

  // From 1; always 1 on a curve without knots.
  int GetArcIndex() const {
    return _Reference && _Reference->_Knots ? _Reference->_Knots->GetArcIndex(_Value, _IsHighLimit) : 1;
  }

  // Becomes the parameter at that fraction of the way from start to end.
  void SetParam(double fraction, const MekCrvParam& start, const MekCrvParam& end) {
    *this = start + fraction * (end - start);
  }

  MekCrvParam operator+(double move) const { return MekCrvParam(_Value + move, _Reference); }
  MekCrvParam operator-(double move) const { return MekCrvParam(_Value - move, _Reference); }
  double operator-(const MekCrvParam& other) const { return _Value - other._Value; }
  bool operator==(const MekCrvParam& other) const { return _Value == other._Value; }
  std::partial_ordering operator<=>(const MekCrvParam& other) const { return _Value <=> other._Value; }

 private:
  friend class MekCrvLimits;

  double _Value = 0;
  const MekCrvParamReference* _Reference = nullptr;
  bool _IsHighLimit = false;
};
