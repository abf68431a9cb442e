#pragma once

#include "platform/model/MekRIXTessIterators.h"

class MekTessFace;
class MekTessPoint;

// The points of a face. It reads the mesh in place, and is valid until the next run of the operator that made it.
class MekTessPointIter final : public MekRIXTessPointIter {
 public:
  // A null face, or one without mesh, leaves the iterator empty.
  void Initialize(const MekTessFace* face);
  const MekTessFace* GetTessFace() const { return _Face; }

  int GetNbPoint() const override { return _Count; }
  int GetPointNu() const override;
  const double* GetPointXyz() const override;
  const double* GetPointUv() const override;
  bool GetPointNor(const MekMathVector*& normal) const override;

  void GetPointXyzAll(float positions[][3]) const override;
  void GetPointNorAll(float normals[][3]) const override;
  void GetPointUvAll(float parameters[][2]) const override;

  void GoToNext() override;
  void Reset() override;
  bool IsExhausted() const override { return !_Current; }

 private:
  const MekTessFace* _Face = nullptr;
  const MekTessPoint* _Current = nullptr;
  int _Count = 0;
};
