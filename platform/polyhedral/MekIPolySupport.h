#pragma once

#include <memory>

#include "platform/polyhedral/MekIPolyLayer.h"
#include "platform/polyhedral/MekPolyMath.h"

class MekCurve;
class MekEdge;
class MekFace;
class MekVertex;
class MekIPolyCurveSupport;
class MekIPolyPointSupport;
class MekIPolySurfaceSupport;

// What the kind casts of a support lead to: the modeller object behind it. Not counted; the support answers for it.
class MekIPolyRIXCurve {
 public:
  virtual MekCurve* GetCurve() const = 0;

 protected:
  ~MekIPolyRIXCurve() = default;
};
class MekIPolyRIXEdge {
 public:
  virtual MekEdge* GetEdge() const = 0;

 protected:
  ~MekIPolyRIXEdge() = default;
};
class MekIPolyRIXFace {
 public:
  virtual MekFace* GetFace() const = 0;

 protected:
  ~MekIPolyRIXFace() = default;
};
class MekIPolyRIXVertex {
 public:
  virtual MekVertex* GetVertex() const = 0;

 protected:
  ~MekIPolyRIXVertex() = default;
};

// The layer of a polyhedral object that leads back to what it approximates. A support keeps no reference on the
// modeller object. The math getters answer a math object that the support keeps, and a support keeps none by default;
// GetNewMathCurve and GetNewMathSurface build a new one for the caller.
class MekIPolySupport : public MekIPolyLayer {
 public:
  // Each kind of support has a type value of its own.
  virtual int GetType() const = 0;
  // The tag of the modeller object.
  virtual MekStatus GetID(unsigned int& id) const = 0;

  virtual MekIPolyPointSupport* CastAsPoint() { return nullptr; }
  virtual const MekIPolyPointSupport* CastAsPoint() const { return nullptr; }
  virtual MekIPolyCurveSupport* CastAsCurve() { return nullptr; }
  virtual const MekIPolyCurveSupport* CastAsCurve() const { return nullptr; }
  virtual MekIPolySurfaceSupport* CastAsSurface() { return nullptr; }
  virtual const MekIPolySurfaceSupport* CastAsSurface() const { return nullptr; }

  virtual MekStatus GetMathCurve(MekPolyMathCurve*& curve) {
    curve = nullptr;
    return S_FALSE;
  }
  virtual MekStatus GetMathCurve(const MekPolyMathCurve*& curve) const {
    curve = nullptr;
    return S_FALSE;
  }
  virtual MekStatus GetMathSurface(MekPolyMathSurface*& surface) {
    surface = nullptr;
    return S_FALSE;
  }
  virtual MekStatus GetMathSurface(const MekPolyMathSurface*& surface) const {
    surface = nullptr;
    return S_FALSE;
  }

  // A new support of the same class on the same object, with one reference for the caller; null when it cannot be made.
  virtual MekIPolySupport* Clone() const = 0;

  // New exact geometry for the caller, or null.
  virtual MekStatus GetNewMathCurve(std::unique_ptr<MekPolyMathCurve>& curve) const {
    curve.reset();
    return S_FALSE;
  }
  virtual MekStatus GetNewMathSurface(std::unique_ptr<MekPolyMathSurface>& surface) const {
    surface.reset();
    return S_FALSE;
  }
};

class MekIPolyCurveSupport : public MekIPolySupport {
 public:
  MekIPolyCurveSupport* CastAsCurve() override { return this; }
  const MekIPolyCurveSupport* CastAsCurve() const override { return this; }

  virtual const MekPolyMathCurve* CastAsMathCurve() const { return nullptr; }
  virtual const MekIPolyRIXCurve* CastAsRIXCurve() const { return nullptr; }
  virtual const MekIPolyRIXEdge* CastAsRIXEdge() const { return nullptr; }
};

class MekIPolySurfaceSupport : public MekIPolySupport {
 public:
  MekIPolySurfaceSupport* CastAsSurface() override { return this; }
  const MekIPolySurfaceSupport* CastAsSurface() const override { return this; }

  virtual const MekPolyMathSurface* CastAsMathSurface() const { return nullptr; }
  virtual const MekIPolyRIXFace* CastAsRIXFace() const { return nullptr; }
  // 1 when the object lies on a plane.
  virtual unsigned char IsPlanar() const { return 0; }
  // +1 or -1: how the polyhedral surface turns with respect to the object; 0 when unknown.
  virtual int GetOrientation() const { return 0; }
};

class MekIPolyPointSupport : public MekIPolySupport {
 public:
  MekIPolyPointSupport* CastAsPoint() override { return this; }
  const MekIPolyPointSupport* CastAsPoint() const override { return this; }

  virtual const MekIPolyRIXVertex* CastAsRIXVertex() const { return nullptr; }
};
