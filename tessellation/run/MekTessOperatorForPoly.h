#pragma once

#include "tessellation/run/MekTessOperator.h"

// The operator for geometry that is already polyhedral.
class MekTessOperatorForPoly final : public MekTessOperator {
 public:
  using MekTessOperator::MekTessOperator;

  MekTessDiagnostic Run(MekTessStore& store) override { return RunOn(GeometryKind::kPolyhedral, store); }
};
