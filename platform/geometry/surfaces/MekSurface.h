#pragma once

#include "platform/geometry/MekGeometry.h"
#include "platform/geometry/MekIsoParameter.h"
#include "platform/geometry/surfaces/MekSurEvalLocal.h"
#include "platform/geometry/surfaces/MekSurLimits.h"
#include "platform/math/MekMathVector2D.h"

class MekSurface;

// Hears of each evaluation of a surface before it is made. By throwing, it plays a modeller whose evaluators can fail.
class MekSurfaceWatcher {
 public:
  virtual void BeforeEvaluation(const MekSurface& surface) = 0;

 protected:
  ~MekSurfaceWatcher() = default;
};

// A surface. Its parameters are global and about as long as the surface; evaluation works somewhat beyond the limits,
// without clamping or wrapping.
class MekSurface : public MekKindOf<MekGeometry, MekSurfaceType> {
 public:
  void Eval(const MekSurParam& param, MekSurEvalCommand command, MekSurEvalLocal& local) const {
    AnnounceEvaluation();
    Derive(param.GetParamU(), param.GetParamV(), command.GetOrder(), local._Derivatives);
    if (command.WantsNormal()) local._Normal = NormalAt(param.GetParamU(), param.GetParamV(), local._Derivatives);
  }
  MekMathPoint EvalPoint(const MekSurParam& param) const;
  MekMathVector EvalNormal(const MekSurParam& param) const;
  void EvalFirstDeriv(const MekSurParam& param, MekMathVector& alongU, MekMathVector& alongV) const;

  // Writes the position and the derivatives up to the order, which is at most 3.
  virtual void Derive(double u, double v, int order, MekSurDerivatives& derivatives) const = 0;

  // The unit normal, given the first derivatives at that place.
  virtual MekMathVector NormalAt(double u, double v, const MekSurDerivatives& derivatives) const;

  // The watcher may be null. It hears of evaluations through p-curves too.
  void SetWatcher(MekSurfaceWatcher* watcher) { _Watcher = watcher; }
  void AnnounceEvaluation() const {
    if (_Watcher) [[unlikely]]
      _Watcher->BeforeEvaluation(*this);
  }

  const MekSurParamReference* GetParamReference() const { return &_Reference; }
  MekSurParam CreateParam(double u, double v) const { return MekSurParam(u, v, &_Reference); }

  // The surface's own parameter domain. Under a face it is finite and close to the face's box.
  const MekSurLimits& GetLimits() const { return _Limits; }
  virtual void SetLimits(const MekSurLimits& limits);
  // Sets the limits as a save found them, corner for corner and with their extent, as a load does.
  void RestoreLimits(const MekSurLimits& limits);

  // The limits, widened to the whole of the knot vectors.
  MekSurLimits GetMaxLimits() const;

  // Null in an analytic direction. The degree is the direction's "descriptor": 1 where the surface is ruled.
  const MekKnotVector* GetKnotVectorU() const { return _Reference._KnotsU; }
  const MekKnotVector* GetKnotVectorV() const { return _Reference._KnotsV; }

  // The underlying (base, basic) surface: never null, and the surface itself for every kind of this layer.
  virtual const MekSurface* GetUnderlyingSurface() const { return this; }
  MekSurface* GetUnderlyingSurface() {
    return const_cast<MekSurface*>(static_cast<const MekSurface*>(this)->GetUnderlyingSurface());
  }

  // The two "closure queries", as sets of MekIsoParameter bits. The first, also a tabulated surface's direction, tells
  // which iso lines are straight; the second, also a revolution's kind number, which are circular.
  virtual int GetStraightIsoLines() const { return 0; }
  virtual int GetCircularIsoLines() const { return 0; }

 protected:
  // Whether the first derivatives come close to spanning no plane, as they do at a pole.
  static bool IsNearlySingular(const MekSurDerivatives& derivatives);

  // The move from a singular place to the middle of the limits, along the meridian where there is one.
  MekMathVector2D MoveOffSingularity(double u, double v, const MekSurDerivatives& derivatives) const;

  // The parameters at which Derive works: a high limit on a knot belongs to the patch below it.
  double OnPatchInUseU(double u) const { return OnArcInUse(u, _Limits.GetHigh().GetParamU(), GetKnotVectorU()); }
  double OnPatchInUseV(double v) const { return OnArcInUse(v, _Limits.GetHigh().GetParamV(), GetKnotVectorV()); }

  void SetKnotVectors(const MekKnotVector* alongU, const MekKnotVector* alongV) { _Reference = {alongU, alongV}; }

 private:
  MekSurParamReference _Reference;
  MekSurLimits _Limits;
  MekSurfaceWatcher* _Watcher = nullptr;
};
