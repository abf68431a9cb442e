#pragma once

// The criteria that decide where a curve needs points. They live in an arena and are never destroyed.

#include "platform/math/MekMathVector.h"

class MekCrvEvalLocal;
class MekCurve;
class MekMathCircle;
class MekSurface;
class MekTessCheckResult;
class MekTessCurve;
class MekTessMemoryManager;
class MekTessPointOnCurve;
class MekTessSamplerData;

// What a criterion knows of one point: how far the parameter may move from it, and the unit tangent there.
struct MekTessCurveZone {
  double move = 0.0;
  MekMathVector tangent = {};
};

// The general criterion: every point gets a zone of its own, and a segment must suit both its ends' moves and tangents.
class MekTessCurveCriterion {
 public:
  // Makes the curve evaluate its derivatives. The limits must outlive the criterion; by default they are the sampler's.
  explicit MekTessCurveCriterion(MekTessCurve& curve, const MekTessSamplerData* limits = nullptr);

  virtual MekTessCurveZone* ComputeZone(const MekCrvEvalLocal& local);
  // The zone that all points share, if they do. Its move is then the curve's fixed step.
  virtual const MekTessCurveZone* GetFixedZone() const { return nullptr; }
  // Leaves the result as it is when the segment passes.
  virtual void CheckSegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                            MekTessCheckResult& result) const;

 protected:
  MekTessCurveZone ZoneAt(const MekCrvEvalLocal& local) const;

  const MekTessSamplerData& _Limits;

 private:
  bool TurnsTooMuch(const MekMathVector& startTangent, const MekMathVector& endTangent,
                    const MekMathVector& chord) const;

  MekTessMemoryManager& _ZoneArena;
};

// For a curve that is the same everywhere: all points share the zone of the first, and only its move is checked.
class MekTessCurve3DCriterion : public MekTessCurveCriterion {
 public:
  explicit MekTessCurve3DCriterion(MekTessCurve& curve) : MekTessCurveCriterion(curve), _Curve(curve) {}

  MekTessCurveZone* ComputeZone(const MekCrvEvalLocal& local) override;
  const MekTessCurveZone* GetFixedZone() const override { return _HasZone ? &_Zone : nullptr; }
  void CheckSegment(const MekTessPointOnCurve& start, const MekTessPointOnCurve& end,
                    MekTessCheckResult& result) const override;

 protected:
  // From now on the curve evaluates only points.
  void ShareZone(const MekTessCurveZone& zone);

 private:
  MekTessCurve& _Curve;
  MekTessCurveZone _Zone;
  bool _HasZone = false;
};

// For a circle: the step follows from the radius, without evaluating anything.
class MekTessFixedStepCurveCriterion final : public MekTessCurve3DCriterion {
 public:
  static constexpr double kWholeSag = 0.0;
  static constexpr double kHalfSag = 0.5;

  // The ratio is the curve's parameter per unit of length. A sag factor of 0 leaves the sag as it is.
  MekTessFixedStepCurveCriterion(MekTessCurve& curve, double ratio, double radius, double sagFactor);
};

// The angle through which a circular curve turns from one parameter to a higher one, less than a full turn away.
double AngleSweptOnCircle(const MekCurve& curve, const MekMathCircle& circle, double low, double high);

// The parameter of a circular curve per unit of length; the fallback when its limits are empty.
double ParameterPerLength(const MekCurve& curve, const MekMathCircle& circle, double fallback);

// Whether circles on this surface get half the sag: it is round both ways, so the triangles along them add their own.
bool HalvesSagOfCirclesOn(const MekSurface& surface);
