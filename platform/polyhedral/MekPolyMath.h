#pragma once

#include <array>
#include <memory>

#include "platform/math/MekMathPlane.h"
#include "platform/math/MekMathPoint.h"
#include "platform/system/MekStatus.h"

class MekPolyMathCurve;
class MekPolyMathSurface;

// Visits exact geometry by double dispatch: Accept calls the overload for the object's kind. Every overload does
// nothing and answers S_FALSE unless a visitor overrides it.
class MekPolyMathVisitor {
 public:
  virtual ~MekPolyMathVisitor() = default;
  virtual MekStatus Visit(MekPolyMathCurve& /*curve*/) { return S_FALSE; }
  virtual MekStatus Visit(MekPolyMathSurface& /*surface*/) { return S_FALSE; }
};

class MekPolyMathConstVisitor {
 public:
  virtual ~MekPolyMathConstVisitor() = default;
  virtual MekStatus VisitConst(const MekPolyMathCurve& /*curve*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekPolyMathSurface& /*surface*/) { return S_FALSE; }
};

// Exact geometry that a polyhedral object may stand for. The canonical kinds are plain data, which a reader evaluates
// by their kind; a curve that is none of them may evaluate itself instead. A tool or a support hands these out new;
// the receiver owns them.
class MekPolyMathCurve {
 public:
  static constexpr int kLineType = 0x110000;
  static constexpr int kCircleType = 0x110001;

  virtual ~MekPolyMathCurve() = default;
  virtual int GetType() const = 0;

  // The evaluations leave their outputs alone on a curve that does not evaluate itself.
  virtual void Evaluate(double /*t*/, MekMathPoint& /*point*/) const {}
  virtual void EvaluateDerivative(double /*t*/, std::array<double, 3>& /*derivative*/) const {}
  virtual void EvaluateSecondDerivative(double /*t*/, std::array<double, 3>& /*derivative*/) const {}
  // A bound of the second derivative's length; 0 when unknown.
  virtual double GetMaxSecondDerivative() const { return 0; }
  // A point of the curve that stands for it.
  virtual void GetPoint(MekMathPoint& /*point*/) const {}

  virtual MekStatus Accept(MekPolyMathVisitor& visitor) { return visitor.Visit(*this); }
  virtual MekStatus Accept(MekPolyMathConstVisitor& visitor) const { return visitor.VisitConst(*this); }

  // A copy for the caller; null for a kind that cannot be copied.
  virtual std::unique_ptr<MekPolyMathCurve> Clone() const { return nullptr; }
};

// The segment from one point to another.
class MekPolyMathLineCurve final : public MekPolyMathCurve {
 public:
  MekPolyMathLineCurve(const MekMathPoint& start, const MekMathPoint& end) : _Start(start), _End(end) {}

  int GetType() const override { return kLineType; }
  const MekMathPoint& GetStart() const { return _Start; }
  const MekMathPoint& GetEnd() const { return _End; }

 private:
  MekMathPoint _Start;
  MekMathPoint _End;
};

// A full circle. Its reference directions start as a pair square to the normal, and may be set to another.
class MekPolyMathCircleCurve final : public MekPolyMathCurve {
 public:
  MekPolyMathCircleCurve(const MekMathPoint& center, const MekMathVector& normal, double radius)
      : _Center(center), _Normal(normal.Normalized()), _Radius(radius) {
    const MekMathPlane plane(center, _Normal);
    plane.GetDirections(_U, _V);
  }

  int GetType() const override { return kCircleType; }
  const MekMathPoint& GetCenter() const { return _Center; }
  const MekMathDirection& GetNormal() const { return _Normal; }
  double GetRadius() const { return _Radius; }
  void GetReferenceDirections(MekMathDirection& u, MekMathDirection& v) const {
    u = _U;
    v = _V;
  }
  void SetReferenceDirections(const MekMathDirection& u, const MekMathDirection& v) {
    _U = u;
    _V = v;
  }

 private:
  MekMathPoint _Center;
  MekMathDirection _Normal;
  double _Radius;
  MekMathDirection _U;
  MekMathDirection _V;
};

class MekPolyMathSurface {
 public:
  static constexpr int kPlaneType = 0x120000;
  static constexpr int kCylinderType = 0x120001;
  static constexpr int kConeType = 0x120002;
  static constexpr int kSphereType = 0x120003;
  static constexpr int kTorusType = 0x120004;

  virtual ~MekPolyMathSurface() = default;
  virtual int GetType() const = 0;

  virtual MekStatus Accept(MekPolyMathVisitor& visitor) { return visitor.Visit(*this); }
  virtual MekStatus Accept(MekPolyMathConstVisitor& visitor) const { return visitor.VisitConst(*this); }
};

// A surface over two parameters (u, v). The evaluations leave their outputs alone on a surface that does not evaluate
// itself; the canonical kinds below do not.
class MekPolyMathQuadSurface : public MekPolyMathSurface {
 public:
  virtual void Evaluate(double /*u*/, double /*v*/, MekMathPoint& /*point*/) const {}
  virtual void Evaluate(double /*u*/, double /*v*/, MekMathPoint& /*point*/, MekMathVector& /*normal*/) const {}
  virtual void Evaluate(double /*u*/, double /*v*/, MekMathVector& /*normal*/) const {}
  virtual void EvaluatePartialDerivatives(double /*u*/, double /*v*/, MekMathVector& /*du*/,
                                          MekMathVector& /*dv*/) const {}
  virtual void GetSecondDerivatives(double /*u*/, double /*v*/, MekMathVector& /*duu*/, MekMathVector& /*duv*/,
                                    MekMathVector& /*dvv*/) const {}
  // Along a side of the parameter box: side 0 to 3 from v low, counter-clockwise, at the fraction t.
  virtual void EvaluateAlongSide(int /*side*/, double /*t*/, MekMathPoint& /*point*/) const {}
  virtual void EvaluateDerivativeAlongSide(int /*side*/, double /*t*/, MekMathVector& /*derivative*/) const {}
  // Bounds of the second derivatives' lengths.
  virtual void GetMaxSecondDerivatives(double& /*duu*/, double& /*duv*/, double& /*dvv*/) const {}
  // A normal, and a point, that stand for the surface.
  virtual void GetNormal(MekMathVector& /*normal*/) const {}
  virtual void GetPoint(MekMathPoint& /*point*/) const {}

  // A copy for the caller; null for a kind that cannot be copied.
  virtual std::unique_ptr<MekPolyMathQuadSurface> Clone() const { return nullptr; }
};

// A surface turned about an axis, with the reference frame of the modeller surface that it comes from: the frame's
// leading directions in their order, as many as the kind keeps (none until they are set).
class MekPolyMathAxisSurface : public MekPolyMathQuadSurface {
 public:
  void SetReferenceFrame(const MekMathDirection* directions, int count) {
    _FrameSize = count < 0 ? 0 : count > 3 ? 3 : count;
    for (int index = 0; index < _FrameSize; ++index) _Frame[index] = directions[index];
  }
  int GetReferenceFrameSize() const { return _FrameSize; }
  // The direction at that place of the frame; null beyond the directions kept.
  MekMathDirection GetReferenceDirection(int index) const {
    return index >= 0 && index < _FrameSize ? _Frame[index] : MekMathDirection();
  }

 private:
  std::array<MekMathDirection, 3> _Frame{};
  int _FrameSize = 0;
};

class MekPolyMathPlaneSurface final : public MekPolyMathQuadSurface {
 public:
  explicit MekPolyMathPlaneSurface(const MekMathPlane& plane) : _Plane(plane) {}

  int GetType() const override { return kPlaneType; }
  const MekMathPlane& GetPlane() const { return _Plane; }
  MekMathPlane& GetPlane() { return _Plane; }

 private:
  MekMathPlane _Plane;
};

// Points at the radius from the axis through the origin.
class MekPolyMathCylinderSurface final : public MekPolyMathAxisSurface {
 public:
  MekPolyMathCylinderSurface(const MekMathPoint& origin, const MekMathVector& axis, double radius)
      : _Origin(origin), _Axis(axis.Normalized()), _Radius(radius) {}

  int GetType() const override { return kCylinderType; }
  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathDirection& GetAxis() const { return _Axis; }
  double GetRadius() const { return _Radius; }

 private:
  MekMathPoint _Origin;
  MekMathDirection _Axis;
  double _Radius;
};

// The rulings leave the apex at the angle from the plane square to the axis. The origin and the U scale, when set,
// are those of the modeller cone: the centre of its reference circle, and its u per radian (0 when unknown).
class MekPolyMathConeSurface final : public MekPolyMathAxisSurface {
 public:
  MekPolyMathConeSurface(const MekMathPoint& apex, const MekMathVector& axis, double angle)
      : _Apex(apex), _Axis(axis.Normalized()), _Angle(angle), _Origin(apex) {}

  int GetType() const override { return kConeType; }
  const MekMathPoint& GetApex() const { return _Apex; }
  const MekMathDirection& GetAxis() const { return _Axis; }
  double GetAngle() const { return _Angle; }

  void SetOrigin(const MekMathPoint& origin) { _Origin = origin; }
  const MekMathPoint& GetOrigin() const { return _Origin; }
  void SetUScale(double scale) { _UScale = scale; }
  double GetUScale() const { return _UScale; }

 private:
  MekMathPoint _Apex;
  MekMathDirection _Axis;
  double _Angle;
  MekMathPoint _Origin;
  double _UScale = 0;
};

class MekPolyMathSphereSurface final : public MekPolyMathAxisSurface {
 public:
  MekPolyMathSphereSurface(const MekMathPoint& center, double radius) : _Center(center), _Radius(radius) {}

  int GetType() const override { return kSphereType; }
  const MekMathPoint& GetCenter() const { return _Center; }
  double GetRadius() const { return _Radius; }

 private:
  MekMathPoint _Center;
  double _Radius;
};

class MekPolyMathTorusSurface final : public MekPolyMathAxisSurface {
 public:
  MekPolyMathTorusSurface(const MekMathPoint& center, const MekMathVector& axis, double majorRadius, double minorRadius)
      : _Center(center), _Axis(axis.Normalized()), _MajorRadius(majorRadius), _MinorRadius(minorRadius) {}

  int GetType() const override { return kTorusType; }
  const MekMathPoint& GetCenter() const { return _Center; }
  const MekMathDirection& GetAxis() const { return _Axis; }
  double GetMajorRadius() const { return _MajorRadius; }
  double GetMinorRadius() const { return _MinorRadius; }

 private:
  MekMathPoint _Center;
  MekMathDirection _Axis;
  double _MajorRadius;
  double _MinorRadius;
};
