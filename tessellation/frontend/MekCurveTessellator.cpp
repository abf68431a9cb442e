/*
 * Forwards curves and their limits to the implementation, and reads the polylines back from it by
 * curve. The internal variant applies a configuration on construction and adds a step before each
 * run.
 */
#include "tessellation/frontend/MekCurveTessellator.h"

#include "tessellation/frontend/MekTessellatorImplementation.h"

void MekCurveTessellator::AddCurve(MekCurve* curve, const MekCrvLimits& limits) {
  _Implementation->AddCurve(curve, limits);
}

void MekCurveTessellator::GetCurve(MekCurve* curve, int& count, float** xyz) {
  _Implementation->Get1D(curve, count, xyz);
}

void MekCurveTessellator::GetCurve(MekCurve* curve, int& count, double** xyz) {
  _Implementation->Get1D(curve, count, xyz);
}

void MekCurveTessellator::GetCurve(MekCurve* curve, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) {
  _Implementation->Get1D(curve, points, parameters);
}

const MekRIXVirtualMetaClass* MekCurveTessellator::StaticMetaClass() {
  static constexpr MekRIXVirtualMetaClass kMetaClass{"MekCurveTessellator", &MekRIXVirtual::kMetaClass};
  return &kMetaClass;
}

MekCurveTessellatorInternal::MekCurveTessellatorInternal(MekSoftwareConfiguration* configuration, double sag,
                                                         double angle)
    : MekCurveTessellator(sag, angle) {
  // Curves are added only after construction, so a replaced implementation loses no input.
  Reconfigure(configuration, sag, angle);
}

void MekCurveTessellatorInternal::Run() {
  // Has to come before the base Run, which does the computing. The plain tessellator runs without
  // this call.
  _Implementation->ForceNewArchi();
  MekCurveTessellator::Run();
}
