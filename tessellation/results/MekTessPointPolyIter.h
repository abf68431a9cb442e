#pragma once

#include "platform/model/MekRIXTessIterators.h"

class MekTessPoint;

// The copies of one mesh point on the faces that share it.
class MekTessPointPolyIter final : public MekRIXTessPointPolyIter {
 public:
  void Initialize(const MekTessPoint* point);

  const double* GetPointXyz() const override;
  const double* GetPointUv() const override;
  bool GetPointNor(const MekMathVector*& normal) const override;
  MekFace* GetFace() const override;

  void GoToNext() override;
  void Reset() override { Initialize(_First); }
  bool IsExhausted() const override { return !_Current; }

 protected:
  void GetPointWidthUV(double& du, double& dv) const override;

 private:
  const MekTessPoint* _First = nullptr;
  const MekTessPoint* _Current = nullptr;
  int _Left = 0;  // Of the ring, the current point included.
};
