#pragma once

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"

// The classes that the constant visitors know by name: the platform's own, and those that the tessellation library
// makes over its caches. A visitor learns the class of an object by double dispatch: Visit calls the object's Accept,
// which calls the overload for its own class. Every overload does nothing and answers S_FALSE unless a visitor
// overrides it; the general overload serves the classes without one of their own.
class MekPolyLine;
class MekPolyPoint;
class MekPolyRIXSurfaceVertex;
class MekPolySurfaceVertexLine;
class MekTessCachePolySurface;
class MekTessPolyLine;
class MekTessPolyMeshVertex;
class MekTessPolyMeshVertexLine;
class MekTessPolyPoint;

class MekPolyCurveConstVisitor {
 public:
  virtual ~MekPolyCurveConstVisitor() = default;

  MekStatus Visit(const MekIPolyCurve& curve) { return curve.Accept(*this); }

  virtual MekStatus VisitConst(const MekIPolyCurve& /*curve*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekPolyLine& /*line*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekPolySurfaceVertexLine& /*line*/) {
    return S_FALSE;
  }
  virtual MekStatus VisitConst(const MekTessPolyLine& /*line*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekIPolySurfaceVertexLine& /*asLine*/, const MekTessPolyMeshVertexLine& /*line*/) {
    return S_FALSE;
  }
};

class MekPolyPointConstVisitor {
 public:
  virtual ~MekPolyPointConstVisitor() = default;

  MekStatus Visit(const MekIPolyPoint& point) { return point.Accept(*this); }

  virtual MekStatus VisitConst(const MekIPolyPoint& /*point*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekPolyPoint& /*point*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekTessPolyPoint& /*point*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekTessPolyMeshVertex& /*vertex*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekPolyRIXSurfaceVertex& /*vertex*/) { return S_FALSE; }
};

class MekPolySurfaceConstVisitor {
 public:
  virtual ~MekPolySurfaceConstVisitor() = default;

  MekStatus Visit(const MekIPolySurface& surface) { return surface.Accept(*this); }

  virtual MekStatus VisitConst(const MekIPolySurface& /*surface*/) { return S_FALSE; }
  virtual MekStatus VisitConst(const MekIPolyMesh& /*asMesh*/, const MekTessCachePolySurface& /*surface*/) {
    return S_FALSE;
  }
};
