#include <algorithm>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/objects/MekRIXEventImplicitFactoryLife.h"
#include "platform/objects/MekRIXEventRemoveComponent.h"

namespace {

// The factory-life listeners, in the order of registration. Events go out on the caller's thread; nothing locks.
std::vector<MekRIXEventImplicitFactoryLife*>& FactoryLifeListeners() {
  static std::vector<MekRIXEventImplicitFactoryLife*> listeners;
  return listeners;
}

}  // namespace

MekRIXEventImplicitFactoryLife::MekRIXEventImplicitFactoryLife() {
  FactoryLifeListeners().push_back(this);
  _Registered = true;
}

MekRIXEventImplicitFactoryLife::~MekRIXEventImplicitFactoryLife() { Unregister(); }

void MekRIXEventImplicitFactoryLife::Unregister() {
  if (!_Registered) return;
  std::erase(FactoryLifeListeners(), this);
  _Registered = false;
}

void MekRIXEventImplicitFactoryLife::FireClosing(MekGeoFactory* factory, short reason) {
  // A listener that a call ends or unregisters is no longer in the live list, and is skipped.
  const std::vector<MekRIXEventImplicitFactoryLife*> snapshot = FactoryLifeListeners();
  for (MekRIXEventImplicitFactoryLife* listener : snapshot)
    if (std::ranges::find(FactoryLifeListeners(), listener) != FactoryLifeListeners().end())
      listener->Closing(factory, reason);
}

MekRIXEventRemoveComponent::MekRIXEventRemoveComponent(MekGeoFactory& factory, int componentType)
    : _Factory(&factory), _ComponentType(componentType) {
  factory._RemoveListeners.push_back(this);
}

MekRIXEventRemoveComponent::~MekRIXEventRemoveComponent() { Unregister(); }

void MekRIXEventRemoveComponent::Unregister() {
  if (_Factory) std::erase(_Factory->_RemoveListeners, this);
  _Factory = nullptr;
}
