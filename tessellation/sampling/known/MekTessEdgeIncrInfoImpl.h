/*
 * Holds three answers about an edge, fixed at construction, for callers that use the abstract
 * interface.
 */
#pragma once

#include "tessellation/store/MekTessEdgeIncrInfo.h"

class MekTessEdgeIncrInfoImpl final : public MekTessEdgeIncrInfo {
 public:
  /* The flags are stored as given, with no check that they agree with one another. */
  MekTessEdgeIncrInfoImpl(bool isKnown, bool hasChanged, bool isUntouchedByWaterTight)
      : _IsKnown(isKnown), _HasChanged(hasChanged), _IsUntouchedByWaterTight(isUntouchedByWaterTight) {}

  bool IsKnown() const override { return _IsKnown; }
  bool HasChanged() const override { return _HasChanged; }
  bool IsUntouchedByWaterTight() const override { return _IsUntouchedByWaterTight; }

 private:
  bool _IsKnown;
  bool _HasChanged;
  bool _IsUntouchedByWaterTight;
};
