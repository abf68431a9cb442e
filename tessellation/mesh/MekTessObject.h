#pragma once

#include "platform/system/MekTemporaryArray.h"

class MekGeometry;
class MekTessContainer;
class MekTessOperator;

// The base of the mesh objects that stand for a piece of the model. It owns nothing, and each pointer may be null.
class MekTessObject : public MekPooled {
 public:
  MekTessObject(MekTessContainer* container, MekGeometry* geometry, MekTessOperator* tessOperator)
      : _Geometry(geometry), _Container(container), _TessOperator(tessOperator) {}
  MekTessObject(const MekTessObject&) = delete;
  MekTessObject& operator=(const MekTessObject&) = delete;
  virtual ~MekTessObject() = default;

  // The tag of the geometry, 0 without one.
  virtual unsigned GetTag() const;

  MekGeometry* GetGeometry() const { return _Geometry; }
  MekTessContainer* GetContainer() const { return _Container; }
  MekTessOperator* GetTessOperator() const { return _TessOperator; }

 protected:
  MekGeometry* _Geometry;
  MekTessContainer* _Container;
  MekTessOperator* _TessOperator;
};
