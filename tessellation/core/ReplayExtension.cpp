/*
 * Holds at most one reference on an extension: Find obtains a missing one and stores it through
 * Set, which, like the destructor, gives the old one up through Detach.
 */
#include "tessellation/core/ReplayExtension.h"

#include <utility>

#include "platform/system/MekInstrumentation.h"

namespace {

constexpr int kComponentAttached = 0;
constexpr int kComponentDetached = 2;

}  // namespace

MekechExt* ReplayExtension::Find(bool create, const char* typeName, void* object) {
  if (_Extension || !create) return _Extension;
  Set(MekechBehavior_FromPlovLateType(typeName), false);
  if (_Extension) _Extension->BindObject(object);
  return _Extension;
}

void ReplayExtension::Set(MekechExt* extension, bool dispose) {
  // Setting the same extension again must stop here, since Detach could release its last reference
  // before AddRef runs.
  if (extension == _Extension || (!extension && !dispose)) return;
  Detach();
  _Extension = extension;
  if (extension) extension->AddRef();
}

void ReplayExtension::Detach() {
  if (!_Extension) return;
  _Extension->OverloadInvokeChangeComponentState(kComponentAttached, kComponentDetached);
  std::exchange(_Extension, nullptr)->Release();
}
