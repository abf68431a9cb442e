#pragma once

#include "tessellation/rebuild/MekIRIXUVDecoder.h"

class MekGeoFactory;
class MekMathCurve;
class MekSoftwareConfiguration;

// The decoder of the modeller's geometry: lines and circles, planes, cylinders, tori whose major radius is at least
// the minor one, spheres and cones become canonical objects; anything else a wrapper that evaluates the modeller's
// own. It keeps no reference on the factory or the configuration, and no state between calls.
class MekRIXPolyMathDecoder final : public MekIRIXUVDecoder {
 public:
  MekRIXPolyMathDecoder(MekGeoFactory* factory, MekSoftwareConfiguration* configuration)
      : _Factory(factory), _Configuration(configuration) {}

  MekStatus ComputeApproxSurfaceFromExact(const MekSurface* surface, const MekSurLimits* limits,
                                          std::unique_ptr<MekPolyMathQuadSurface>& result,
                                          MekMathTransformation2D* transformation) override;
  MekStatus ComputeApproxMathCurveFromExact(const MekEdgeCurve* curve, std::unique_ptr<MekPolyMathCurve>& result,
                                            MekMathTransformation1D* transformation) override;

  // S_OK with the canonical form of a line or a circle, else S_FALSE and null. The transformation, the identity
  // unless a form was made, is written in both cases.
  static MekStatus ComputeCanonicMathCurveFromExact(const MekMathCurve& curve,
                                                    std::unique_ptr<MekPolyMathCurve>& result,
                                                    MekMathTransformation1D* transformation);
  // The same for a plane, cylinder, torus (major radius at least the minor one), sphere or cone.
  static MekStatus ComputeCanonicMathSurfaceFromExact(const MekSurface& surface,
                                                      std::unique_ptr<MekPolyMathQuadSurface>& result,
                                                      MekMathTransformation2D* transformation);

 private:
  MekGeoFactory* _Factory;
  MekSoftwareConfiguration* _Configuration;
};
