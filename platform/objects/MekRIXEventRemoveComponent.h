#pragma once

#include "platform/system/MekRIXVirtual.h"

class MekGeoFactory;
class MekIRIXObject;

// Hears of each object of one factory that is removed and is a kind of the given component type, while the object
// can still be read. A listener is registered with its factory from its construction to its destruction, or until
// the factory ends; it may end or unregister while an event is dispatched.
class MekRIXEventRemoveComponent : public MekRIXVirtual {
 public:
  MekRIXEventRemoveComponent(MekGeoFactory& factory, int componentType);
  MekRIXEventRemoveComponent(const MekRIXEventRemoveComponent&) = delete;
  MekRIXEventRemoveComponent& operator=(const MekRIXEventRemoveComponent&) = delete;
  virtual ~MekRIXEventRemoveComponent();

  virtual void ComponentLife(MekIRIXObject* component) = 0;

  // Null once the factory has ended.
  MekGeoFactory* GetFactory() const { return _Factory; }
  int GetComponentType() const { return _ComponentType; }

 protected:
  void Unregister();

 private:
  friend class MekGeoFactory;

  MekGeoFactory* _Factory;
  int _ComponentType;
};
