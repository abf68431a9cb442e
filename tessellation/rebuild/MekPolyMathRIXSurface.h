#pragma once

#include <memory>

#include "platform/polyhedral/MekPolyMath.h"

class MekGeoFactory;
class MekSoftwareConfiguration;
class MekSurEvalLocal;
class MekSurface;
class MekSurLimits;

// A polyhedral math surface that evaluates a modeller surface on its own parameters, within a copy of the limits it
// was given. Its normals are the surface's unit normals for orientation 1 and their opposites otherwise. It holds a
// modeller reference on the surface; an owning wrapper also has the factory remove the surface at its end. Without a
// surface every evaluation leaves its outputs alone.
class MekPolyMathRIXSurface final : public MekPolyMathQuadSurface {
 public:
  static constexpr int kType = 0x310000;

  MekPolyMathRIXSurface(MekGeoFactory* factory, MekSoftwareConfiguration* configuration, const MekSurface* surface,
                        const MekSurLimits* limits, int orientation, bool owning);
  MekPolyMathRIXSurface(const MekPolyMathRIXSurface&) = delete;
  MekPolyMathRIXSurface& operator=(const MekPolyMathRIXSurface&) = delete;
  ~MekPolyMathRIXSurface() override;

  int GetType() const override { return kType; }
  const MekSurface* GetSurface() const { return _Surface; }
  // Null when none was given.
  const MekSurLimits* GetLimits() const { return _Limits.get(); }
  int GetOrientation() const { return _Orientation; }
  bool IsOwning() const { return _Owning != 0; }

  void Evaluate(double u, double v, MekMathPoint& point) const override;
  void Evaluate(double u, double v, MekMathPoint& point, MekMathVector& normal) const override;
  void Evaluate(double u, double v, MekMathVector& normal) const override;
  void EvaluatePartialDerivatives(double u, double v, MekMathVector& du, MekMathVector& dv) const override;
  void GetSecondDerivatives(double u, double v, MekMathVector& duu, MekMathVector& duv,
                            MekMathVector& dvv) const override;
  MekStatus Accept(MekPolyMathVisitor& /*visitor*/) override { return S_OK; }
  MekStatus Accept(MekPolyMathConstVisitor& /*visitor*/) const override { return S_OK; }
  // A wrapper of the same surface and limits that does not own it; null for a wrapper without limits.
  std::unique_ptr<MekPolyMathQuadSurface> Clone() const override;

 private:
  // The evaluation at (u, v) into the wrapper's own result, made on first use.
  const MekSurEvalLocal& EvaluateAt(double u, double v, int command) const;
  MekMathVector OrientedNormal(const MekSurEvalLocal& local) const;

  const MekSurface* _Surface;
  std::unique_ptr<MekSurLimits> _Limits;
  int _Orientation;
  MekGeoFactory* _Factory;
  MekSoftwareConfiguration* _Configuration;
  unsigned char _Owning;
  mutable std::unique_ptr<MekSurEvalLocal> _Local;
};
