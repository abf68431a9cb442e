#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/geometry/MekIRIXObject.h"
#include "platform/math/MekTolerance.h"

class MekMathAxis;
class MekPlane;

// Makes, tags and owns geometry and topology. The objects live until they are removed or the factory ends.
class MekGeoFactory {
 public:
  MekGeoFactory();
  explicit MekGeoFactory(const MekTolerance& tolerance);
  MekGeoFactory(const MekGeoFactory&) = delete;
  MekGeoFactory& operator=(const MekGeoFactory&) = delete;

  template <class Object, class... Arguments>
  Object* Create(Arguments&&... arguments) {
    return static_cast<Object*>(Adopt(std::make_unique<Object>(std::forward<Arguments>(arguments)...)));
  }
  MekPlane* CreatePlane(const MekMathAxis& axis);

  // Destroys an object of this factory, which nothing may refer to any more. Null is ignored.
  void Remove(const MekIRIXObject* object);

  // Null when no live object has the tag.
  MekIRIXObject* FindObjectFromTag(int tag) const;

  const MekTolerance& GetTolerance() const { return _Tolerance; }

  // The coordinate beyond which a point counts as lying at infinity.
  double GetInfinity() const;

 private:
  MekIRIXObject* Adopt(std::unique_ptr<MekIRIXObject> object);

  MekTolerance _Tolerance;
  int _LastTag = 0;
  std::map<int, std::unique_ptr<MekIRIXObject>> _Objects;
};
