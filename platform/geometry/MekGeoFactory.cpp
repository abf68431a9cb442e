/*
 * Owns objects in a map keyed by tag, where new objects take the next number above the highest tag
 * given so far. Creation passes through Adopt or AdoptWithTag, which set the factory and tag that
 * Remove and RenewTag later check. Removal tells the listeners before it erases, and the
 * destructor fires the closing event before the members go.
 */
#include "platform/geometry/MekGeoFactory.h"

#include <algorithm>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/objects/MekRIXEventImplicitFactoryLife.h"
#include "platform/objects/MekRIXEventRemoveComponent.h"

MekGeoFactory::MekGeoFactory() : MekGeoFactory(MekGetDefaultTolerance()) {}

MekGeoFactory::MekGeoFactory(const MekTolerance& tolerance) : _Tolerance(tolerance) {}

MekPlane* MekGeoFactory::CreatePlane(const MekMathAxis& axis) { return Create<MekPlane>(axis); }

MekGeoFactory::~MekGeoFactory() {
  MekRIXEventImplicitFactoryLife::FireClosing(this, 0);
  // Listeners may outlive the factory, so their pointers to it are cleared.
  for (MekRIXEventRemoveComponent* listener : _RemoveListeners) listener->_Factory = nullptr;
  _RemoveListeners.clear();
}

void MekGeoFactory::Remove(const MekIRIXObject* object) {
  if (!object || object->GetFactory() != this) return;
  const auto found = _Objects.find(object->GetPersistentTag());
  if (found == _Objects.end()) return;
  TellRemoval(*found->second);
  // The tag is read again because a listener may have called RenewTag, which invalidates found.
  _Objects.erase(object->GetPersistentTag());
}

void MekGeoFactory::TellRemoval(MekIRIXObject& object) {
  // A listener that a call ends or unregisters is no longer in the live list, and is skipped.
  const std::vector<MekRIXEventRemoveComponent*> snapshot = _RemoveListeners;
  for (MekRIXEventRemoveComponent* listener : snapshot)
    if (std::ranges::find(_RemoveListeners, listener) != _RemoveListeners.end() &&
        object.IsATypeOf(listener->GetComponentType()))
      listener->ComponentLife(&object);
}

int MekGeoFactory::RenewTag(MekIRIXObject& object) {
  const auto found = _Objects.find(object.GetPersistentTag());
  if (object.GetFactory() != this || found == _Objects.end()) return 0;
  // Moving the pointer out keeps the object at its address while its map entry is replaced: with
  // _LastTag 7, tag 3 becomes 8.
  std::unique_ptr<MekIRIXObject> held = std::move(found->second);
  _Objects.erase(found);
  held->_Tag = ++_LastTag;
  _Objects.emplace_hint(_Objects.end(), _LastTag, std::move(held));
  return _LastTag;
}

MekIRIXObject* MekGeoFactory::FindObjectFromTag(int tag) const {
  const auto found = _Objects.find(tag);
  return found == _Objects.end() ? nullptr : found->second.get();
}

MekIRIXObject* MekGeoFactory::AdoptWithTag(std::unique_ptr<MekIRIXObject> object, int tag) {
  object->_Factory = this;
  object->_Tag = tag;
  // Loading tag 12 when _LastTag is 5 makes the next Adopt give 13.
  _LastTag = std::max(_LastTag, tag);
  return _Objects.emplace(tag, std::move(object)).first->second.get();
}

double MekGeoFactory::GetInfinity() const { return _Tolerance.GetModelSize(); }

MekIRIXObject* MekGeoFactory::Adopt(std::unique_ptr<MekIRIXObject> object) {
  object->_Factory = this;
  object->_Tag = ++_LastTag;
  return _Objects.emplace_hint(_Objects.end(), _LastTag, std::move(object))->second.get();
}
