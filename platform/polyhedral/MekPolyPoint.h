#pragma once

#include "platform/polyhedral/MekIPolyPoint.h"

// The modeller's lone polyhedral point, with an optional support.
class MekPolyPoint final : public MekIPolyPoint {
 public:
  explicit MekPolyPoint(const MekMathPoint& position = MekMathPoint()) : _Position(position) {}

  void SetPosition(const MekMathPoint& position) { _Position = position; }

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus ClearSupport() override {
    _Support = {};
    return S_OK;
  }

  MekStatus GetPosition(MekMathPoint& position) const override {
    position = _Position;
    return S_OK;
  }
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyPointConstVisitor& visitor) const override;

 private:
  MekMathPoint _Position;
  MekRef<MekIPolySupport> _Support;
};
