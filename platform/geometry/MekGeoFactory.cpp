#include "platform/geometry/MekGeoFactory.h"

#include "platform/geometry/surfaces/MekPlane.h"

MekGeoFactory::MekGeoFactory() : MekGeoFactory(MekGetDefaultTolerance()) {}

MekGeoFactory::MekGeoFactory(const MekTolerance& tolerance) : _Tolerance(tolerance) {}

MekPlane* MekGeoFactory::CreatePlane(const MekMathAxis& axis) { return Create<MekPlane>(axis); }

void MekGeoFactory::Remove(const MekIRIXObject* object) {
  if (object && object->GetFactory() == this) _Objects.erase(object->GetPersistentTag());
}

MekIRIXObject* MekGeoFactory::FindObjectFromTag(int tag) const {
  const auto found = _Objects.find(tag);
  return found == _Objects.end() ? nullptr : found->second.get();
}

double MekGeoFactory::GetInfinity() const { return _Tolerance.GetModelSize(); }

MekIRIXObject* MekGeoFactory::Adopt(std::unique_ptr<MekIRIXObject> object) {
  object->_Factory = this;
  object->_Tag = ++_LastTag;
  return _Objects.emplace_hint(_Objects.end(), _LastTag, std::move(object))->second.get();
}
