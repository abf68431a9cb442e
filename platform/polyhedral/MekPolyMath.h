#pragma once

#include "platform/math/MekMathPlane.h"
#include "platform/math/MekMathPoint.h"

// Exact geometry that a polyhedral object may stand for, as plain data. A tool or a support hands these out new; the
// receiver owns them.
class MekPolyMathCurve {
 public:
  static constexpr int kLineType = 0x110000;
  static constexpr int kCircleType = 0x110001;

  virtual ~MekPolyMathCurve() = default;
  virtual int GetType() const = 0;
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
};

class MekPolyMathPlaneSurface final : public MekPolyMathSurface {
 public:
  explicit MekPolyMathPlaneSurface(const MekMathPlane& plane) : _Plane(plane) {}

  int GetType() const override { return kPlaneType; }
  const MekMathPlane& GetPlane() const { return _Plane; }
  MekMathPlane& GetPlane() { return _Plane; }

 private:
  MekMathPlane _Plane;
};

// Points at the radius from the axis through the origin.
class MekPolyMathCylinderSurface final : public MekPolyMathSurface {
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

// The rulings leave the apex at the angle from the plane square to the axis.
class MekPolyMathConeSurface final : public MekPolyMathSurface {
 public:
  MekPolyMathConeSurface(const MekMathPoint& apex, const MekMathVector& axis, double angle)
      : _Apex(apex), _Axis(axis.Normalized()), _Angle(angle) {}

  int GetType() const override { return kConeType; }
  const MekMathPoint& GetApex() const { return _Apex; }
  const MekMathDirection& GetAxis() const { return _Axis; }
  double GetAngle() const { return _Angle; }

 private:
  MekMathPoint _Apex;
  MekMathDirection _Axis;
  double _Angle;
};

class MekPolyMathSphereSurface final : public MekPolyMathSurface {
 public:
  MekPolyMathSphereSurface(const MekMathPoint& center, double radius) : _Center(center), _Radius(radius) {}

  int GetType() const override { return kSphereType; }
  const MekMathPoint& GetCenter() const { return _Center; }
  double GetRadius() const { return _Radius; }

 private:
  MekMathPoint _Center;
  double _Radius;
};

class MekPolyMathTorusSurface final : public MekPolyMathSurface {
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
