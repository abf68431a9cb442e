#pragma once

#include "platform/geometry/MekIRIXObject.h"

// A point, a curve, a surface or a piece of topology.
class MekGeometry : public MekIRIXObject {
 public:
  // The use bracket (also "hold", or "prepare for evaluation"): a modeller may keep evaluation data while it is open.
  // The geometry of this layer keeps none.
  virtual void Lock() const {}
  virtual void Unlock() const {}
};

// Keeps the use bracket of a geometry open for a scope. A null geometry is left alone.
class MekGeometryLock {
 public:
  explicit MekGeometryLock(const MekGeometry* geometry) : _Geometry(geometry) {
    if (_Geometry) _Geometry->Lock();
  }
  MekGeometryLock(const MekGeometryLock&) = delete;
  MekGeometryLock& operator=(const MekGeometryLock&) = delete;
  ~MekGeometryLock() {
    if (_Geometry) _Geometry->Unlock();
  }

 private:
  const MekGeometry* _Geometry;
};
