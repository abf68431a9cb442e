#pragma once

#include <algorithm>

#include "platform/geometry/surfaces/MekSurParam.h"

// A box of a surface's (u, v), given by any two opposite corners. A high limit on a knot belongs to the patch below.
class MekSurLimits {
 public:
  enum class Extent { Empty, Finite, Infinite };

  MekSurLimits() = default;
  MekSurLimits(double uLow, double vLow, double uHigh, double vHigh, const MekSurParamReference* reference = nullptr)
      : _Low(std::min(uLow, uHigh), std::min(vLow, vHigh), reference),
        _High(std::max(uLow, uHigh), std::max(vLow, vHigh), reference),
        _Extent(Extent::Finite) {
    _High._IsHighLimit = true;
  }
  MekSurLimits(const MekSurParam& low, const MekSurParam& high)
      : MekSurLimits(low.GetParamU(), low.GetParamV(), high.GetParamU(), high.GetParamV(), low.GetReference()) {}

  bool IsEmpty() const { return _Extent == Extent::Empty; }
  bool IsInfinite() const { return _Extent == Extent::Infinite; }
  void SetExtent(Extent extent) { _Extent = extent; }

  const MekSurParam& GetLow() const { return _Low; }
  const MekSurParam& GetHigh() const { return _High; }
  const MekSurParamReference* GetReference() const { return _Low.GetReference(); }
  void GetExtremities(MekSurParam& low, MekSurParam& high) const {
    low = _Low;
    high = _High;
  }
  void GetExtremities(double& uLow, double& vLow, double& uHigh, double& vHigh) const {
    uLow = _Low.GetParamU();
    vLow = _Low.GetParamV();
    uHigh = _High.GetParamU();
    vHigh = _High.GetParamV();
  }

  // The parameter at those fractions of the way from the low to the high corner.
  MekSurParam GetParamAt(double fractionU, double fractionV) const {
    MekSurParam param;
    param.SetParam(fractionU, fractionV, _Low, _High);
    return param;
  }

 private:
  MekSurParam _Low;
  MekSurParam _High;
  Extent _Extent = Extent::Empty;
};
