#pragma once

#include "platform/geometry/curves/MekCrvParam.h"

// An interval of a curve's parameter. The two ends may be given in either order.
class MekCrvLimits {
 public:
  MekCrvLimits() = default;
  MekCrvLimits(const MekCrvParam& first, const MekCrvParam& second)
      : _Low(second < first ? second : first), _High(second < first ? first : second) {
    _Low._IsHighLimit = false;
    _High._IsHighLimit = _Low < _High;
  }
  MekCrvLimits(double first, double second, const MekCrvParamReference* reference = nullptr)
      : MekCrvLimits(MekCrvParam(first, reference), MekCrvParam(second, reference)) {}

  const MekCrvParam& GetLow() const { return _Low; }
  const MekCrvParam& GetHigh() const { return _High; }
  void GetExtremities(MekCrvParam& low, MekCrvParam& high) const {
    low = _Low;
    high = _High;
  }

  // The parameter at that fraction of the way from low to high.
  MekCrvParam GetParamAt(double fraction) const { return _Low + fraction * (_High - _Low); }

 private:
  MekCrvParam _Low;
  MekCrvParam _High;
};
