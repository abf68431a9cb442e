#pragma once

#include "platform/geometry/curves/MekCrvLimits.h"
#include "tessellation/frontend/MekTessFrontEnd.h"

class MekCurve;

// Turns curves into polylines. MekTessFrontEnd describes the sag, the angle and the run.
class MekCurveTessellator : public MekTessFrontEnd {
 public:
  MekCurveTessellator(double sag, double angle) : MekTessFrontEnd(sag, angle) {}

  // The curve is input for the next run only.
  void AddCurve(MekCurve* curve, const MekCrvLimits& limits);

  // The polyline as x, y, z of each point, valid until the next request in either form. A curve that was not part of
  // the run gives 0 and null.
  void GetCurve(MekCurve* curve, int& count, float** xyz);
  void GetCurve(MekCurve* curve, int& count, double** xyz);
  // Its points and their parameters on the curve, or null. Every tessellator in the process uses the same two sets,
  // so they are valid only until the next such request or the end of a tessellator.
  void GetCurve(MekCurve* curve, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters);

  static const MekRIXVirtualMetaClass* StaticMetaClass();
  const MekRIXVirtualMetaClass* GetMetaClass() const override { return StaticMetaClass(); }
};

inline const MekRIXVirtualMetaClass* MekCurveTessellator_MetaClass() { return MekCurveTessellator::StaticMetaClass(); }

// The same as a local tessellation for display, at the behaviour level of a configuration, which may be null.
class MekCurveTessellatorInternal : public MekCurveTessellator {
 public:
  MekCurveTessellatorInternal(MekSoftwareConfiguration* configuration, double sag, double angle);

  void Run() override;
};
