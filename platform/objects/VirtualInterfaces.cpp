// The adapters' allocator and the registry of interface meta classes.

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/objects/MekIRIXVirtual.h"
#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"

namespace {

// Blocks handed out by New and not yet given back to Delete; atomic because no lock covers the
// two.
std::atomic<long> theLiveAdapters{0};

struct Registry {
  std::mutex _Lock;
  std::vector<const MekRIXItfMetaClass*> _MetaClasses;
};

// Built at the first call, so a meta class constructed during static initialisation finds the
// registry ready whatever the order of the source files.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void* MekRIXVirtualItf::New(std::size_t size) noexcept {
  try {
    void* const memory = mekrixnew(size);
    ++theLiveAdapters;
    return memory;
  } catch (const MekRIXNoMoreMemoryError&) {
    return nullptr;
  }
}

void MekRIXVirtualItf::Delete(void* object) noexcept {
  if (!object) return;
  --theLiveAdapters;
  mekrixdel(object);
}

long MekRIXVirtualItf::GetNbLive() noexcept { return theLiveAdapters; }

MekRIXItfMetaClass::MekRIXItfMetaClass(MekRIXIID iid, const MekRIXVirtualMetaClass* implementation,
                                       const MekRIXItfMetaClass* parent, MekRIXItfMaker maker,
                                       MekRIXItfBehaviourMaker behaviourMaker)
    : _IID(iid), _Implementation(implementation), _Parent(parent), _Maker(maker), _BehaviourMaker(behaviourMaker) {
  // A meta class without an implementation stays out of the registry, which lets Find read
  // _Implementation->name of each entry without a null test.
  if (!_Implementation) return;
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry._Lock);
  registry._MetaClasses.push_back(this);
}

MekRIXItfMetaClass::~MekRIXItfMetaClass() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry._Lock);
  std::erase(registry._MetaClasses, this);
}

const MekRIXItfMetaClass* MekRIXItfMetaClass::Find(const MekRIXIID& iid, const MekRIXVirtual& object) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry._Lock);
  const MekRIXVirtualMetaClass* const objectClass = object.GetMetaClass();
  // The first match in order of registration wins, and a meta class for a base class also serves
  // objects of derived classes.
  for (const MekRIXItfMetaClass* metaClass : registry._MetaClasses)
    if (metaClass->_IID == iid && objectClass && objectClass->IsAKindOf(metaClass->_Implementation->name))
      return metaClass;
  return nullptr;
}

MekStatus MekRIXItfInternalData::OwnerQueryInterface(MekIRIXVirtual& adapter, const MekRIXIID& iid, void** out) const {
  if (!out) return E_FAIL;
  *out = nullptr;
  // Walking up the parents lets one adapter answer for inherited interfaces: if B's parent is A,
  // asking a B adapter for A gives that same adapter.
  for (const MekRIXItfMetaClass* own = adapter.GetClassDescriptor(); own; own = own->GetParent()) {
    if (own->GetIID() == iid) {
      adapter.AddRef();
      *out = &adapter;
      return S_OK;
    }
  }
  if (iid == MekIRIXVirtual::kIID) {
    adapter.AddRef();
    *out = &adapter;
    return S_OK;
  }
  // Find has released the registry's lock before Make runs; the mutex is not recursive, so a maker
  // that came back to the registry under it would deadlock.
  const MekRIXItfMetaClass* other = _Object ? MekRIXItfMetaClass::Find(iid, *_Object) : nullptr;
  MekIRIXVirtual* const made = other ? other->Make(_Object) : nullptr;
  if (!made) return other ? E_OUTOFMEMORY : E_NOINTERFACE;
  *out = made;
  // No AddRef here, unlike the answers above: the caller takes over the adapter as Make gave it.
  return S_OK;
}
