/*
 * A cell of dimension 3 without geometry of its own; its box is made from the shells that bound
 * it.
 */
#pragma once

#include "platform/topology/MekCell.h"

// Material, bounded by shells.
class MekVolume final : public MekKindOf<MekCell, MekVolumeType> {
 public:
  const char* GetClassName() const override { return "MekVolume"; }
  int GetDimension() const override { return 3; }
  MekGeometry* GetGeometry() const override { return nullptr; }
  MekMathBox GetBoundingBox() const override;
};
