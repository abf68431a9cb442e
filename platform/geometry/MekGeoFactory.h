#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/geometry/MekIRIXObject.h"
#include "platform/math/MekTolerance.h"

class MekMathAxis;
class MekPlane;
class MekRIXEventRemoveComponent;

// Makes, tags and owns geometry and topology. The objects live until they are removed or the factory ends.
//
// Its end is told first to every factory-life listener (MekRIXEventImplicitFactoryLife::Closing), while the objects are
// still there; a removal is told to the factory's removal listeners of the object's type, while the object can still
// be read (MekRIXEventRemoveComponent::ComponentLife).
class MekGeoFactory {
 public:
  MekGeoFactory();
  explicit MekGeoFactory(const MekTolerance& tolerance);
  MekGeoFactory(const MekGeoFactory&) = delete;
  MekGeoFactory& operator=(const MekGeoFactory&) = delete;
  ~MekGeoFactory();

  template <class Object, class... Arguments>
  Object* Create(Arguments&&... arguments) {
    return static_cast<Object*>(Adopt(std::make_unique<Object>(std::forward<Arguments>(arguments)...)));
  }
  MekPlane* CreatePlane(const MekMathAxis& axis);

  // For a load: makes an object under the tag that it had when it was saved. Null, making nothing, when the tag is not
  // positive or a live object has it. Later objects get tags above every tag given so.
  template <class Object, class... Arguments>
  Object* CreateWithTag(int tag, Arguments&&... arguments) {
    if (tag <= 0 || _Objects.contains(tag)) return nullptr;
    return static_cast<Object*>(AdoptWithTag(std::make_unique<Object>(std::forward<Arguments>(arguments)...), tag));
  }

  // Destroys an object of this factory, which nothing may refer to any more. Null is ignored.
  void Remove(const MekIRIXObject* object);

  // Null when no live object has the tag.
  MekIRIXObject* FindObjectFromTag(int tag) const;
  // The live object of the tag when it is of that kind (IsATypeOf), else null.
  MekIRIXObject* FindObjectFromTag(int tag, int type) const {
    MekIRIXObject* const object = FindObjectFromTag(tag);
    return object && object->IsATypeOf(type) ? object : nullptr;
  }

  // For tests: gives an object of this factory a new tag, as the modeller does when it makes an object again in
  // place, and answers it; 0 for an object of another factory.
  int RenewTag(MekIRIXObject& object);

  const MekTolerance& GetTolerance() const { return _Tolerance; }

  // The coordinate beyond which a point counts as lying at infinity.
  double GetInfinity() const;

 private:
  friend class MekRIXEventRemoveComponent;

  MekIRIXObject* Adopt(std::unique_ptr<MekIRIXObject> object);
  MekIRIXObject* AdoptWithTag(std::unique_ptr<MekIRIXObject> object, int tag);
  void TellRemoval(MekIRIXObject& object);

  MekTolerance _Tolerance;
  int _LastTag = 0;
  std::map<int, std::unique_ptr<MekIRIXObject>> _Objects;
  std::vector<MekRIXEventRemoveComponent*> _RemoveListeners;
};
