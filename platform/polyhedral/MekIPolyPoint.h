#pragma once

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolySupport.h"
#include "platform/polyhedral/MekPolyRefCounted.h"

class MekIPolyCurve;
class MekIPolyPointConstTools;
class MekIPolySurface;
class MekPolyPointConstVisitor;

// A polyhedral point: a lone one, or a vertex of a surface.
class MekIPolyPoint : public MekPolyRefCounted {
 public:
  virtual MekStatus GetPosition(MekMathPoint& position) const = 0;

  virtual bool IsLyingOn(const MekIPolySurface& /*surface*/) const { return false; }
  virtual bool IsLyingOn(const MekIPolyCurve& /*curve*/) const { return false; }
  // The curves that the point starts or ends, when it knows them; null otherwise. Not counted.
  virtual const MekIPolyCurve* GetStartOf() const { return nullptr; }
  virtual MekIPolyCurve* GetStartOf() { return nullptr; }
  virtual const MekIPolyCurve* GetEndOf() const { return nullptr; }
  virtual MekIPolyCurve* GetEndOf() { return nullptr; }

  // A new support, with one reference for the caller.
  virtual MekStatus GetSupport(MekRef<MekIPolySupport>& support) const {
    support = {};
    return S_FALSE;
  }
  // Lets go of a support set on the object; S_FALSE for an object that keeps none of its own.
  virtual MekStatus ClearSupport() { return S_FALSE; }

  // Calls the visitor's overload for the point's class; the general one for a class without its own.
  virtual MekStatus Accept(MekPolyPointConstVisitor& visitor) const;
  // The tools that answer for this point. They live as long as the process.
  virtual const MekIPolyPointConstTools& GetConstTools() const;
};

// A vertex of a surface, by its number there.
class MekIPolySurfaceVertex : public MekIPolyPoint {
 public:
  virtual const MekIPolySurface* GetSurface() const = 0;
  virtual MekIPolySurface* GetSurface() = 0;
  virtual int GetVertexNumber() const = 0;
};
