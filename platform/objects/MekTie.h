#pragma once

#include <new>

#include "platform/objects/MekIRIXBaseUnknown.h"
#include "platform/objects/MekIRIXVirtual.h"

class MekIRIXObject;
class MekTieAdapter;

// Late-typed extensions: a library adds an interface to an object of the modeller (a body, say) without the object's
// class knowing it. The interface is served by a TIE adapter, which makes an implementation object (the extension)
// and hands the interface's calls to it. One adapter is linked to each object and interface: asking again gives the
// same adapter.

// Describes an adapter class: the interface it serves (id, name, meta object), the meta object of the implementation
// it makes, and its kind.
struct MekTieMetaClass {
  MekRIXIID _IID;
  const char* _InterfaceName;
  const MekMetaObject* _Interface;
  const MekMetaObject* _Implementation;
  int _Kind;
};

// Makes a new extension with one reference for the caller, or null.
using MekExtensionCreator = MekIRIXBaseUnknown* (*)();
// Makes, or finds, the adapter of an interface for an object, with a reference for the caller; null when it cannot.
// The argument is the modeller's and passed on.
using MekTieCreator = MekIRIXBaseUnknown* (*)(MekIRIXObject* object, void* argument);

// Makes the implementation with its creator, which must give an extension of the meta class's implementation, and
// links the adapter to the object. S_OK; E_OUTOFMEMORY when the creator gives nothing; E_FAIL when it gives something
// else, or the object already has an adapter for the interface. Without S_OK the adapter stays unlinked.
MekStatus Tie_Construct(MekTieAdapter& adapter, const MekTieMetaClass& metaClass, MekExtensionCreator creator,
                        MekIRIXObject* object, void* argument);
// Unlinks the adapter from its object and releases its implementation; the adapter's end calls it.
void Tie_Destruct(MekTieAdapter& adapter);

// The meta object of the counted base that extensions derive from.
const MekMetaObject* MekBaseUnknownMetaObject();

// The base of an extension: a counted object that knows the object it extends.
class MekBaseExtension : public MekIRIXBaseUnknown {
 public:
  static constexpr MekRIXIID kBodyIID{"MekBody"};

  // For "MekBody": S_OK with the extended body, on which the caller gets a modeller reference to give back
  // (ReleaseModellerReference), or S_OK with null when the extension extends nothing. E_NOINTERFACE for another id
  // or an object that is no body; E_FAIL without an output.
  virtual MekStatus QueryInterface(const MekRIXIID& iid, void** out);

  MekIRIXObject* GetExtendedObject() const { return _Extended; }

 protected:
  MekBaseExtension() = default;
  ~MekBaseExtension() override = default;

 private:
  friend MekStatus Tie_Construct(MekTieAdapter&, const MekTieMetaClass&, MekExtensionCreator, MekIRIXObject*, void*);
  MekIRIXObject* _Extended = nullptr;
};

// The base of the adapters, counted like any object of the model; their memory comes from MekRIXVirtualItf, so an
// adapter is made with new (std::nothrow).
class MekTieAdapter : public MekIRIXBaseUnknown {
 public:
  virtual const MekTieMetaClass& GetTieMetaClass() const = 0;
  // Adapters answer through Tie_Query.
  virtual MekStatus QueryInterface(const MekRIXIID& iid, void** out) = 0;
  const MekMetaObject* GetMetaObject() const override { return GetTieMetaClass()._Interface; }

  // The extension that the adapter made, without a reference for the caller; null before Tie_Construct.
  MekBaseExtension* GetImplementation() const { return _Implementation; }
  MekIRIXObject* GetLinkedObject() const { return _Object; }

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MekRIXVirtualItf::New(size); }
  static void operator delete(void* object) noexcept { MekRIXVirtualItf::Delete(object); }

 protected:
  MekTieAdapter() = default;
  ~MekTieAdapter() override { Tie_Destruct(*this); }

 private:
  friend MekStatus Tie_Construct(MekTieAdapter&, const MekTieMetaClass&, MekExtensionCreator, MekIRIXObject*, void*);
  friend void Tie_Destruct(MekTieAdapter&);
  MekBaseExtension* _Implementation = nullptr;
  MekIRIXObject* _Object = nullptr;
  const char* _LinkedIID = nullptr;
};

// The adapter already linked to the object for the interface, with a reference for the caller, or null.
MekTieAdapter* Tie_Link(MekIRIXObject* object, void* argument, const MekRIXIID& iid);
// The adapter itself, with a reference, for its interface or one that the interface derives from; else the
// implementation's answer.
MekStatus Tie_Query(MekTieAdapter& adapter, const MekRIXIID& iid, void** out);
// Both answer the new count; the last release ends the adapter.
int Tie_AddRef(const MekTieAdapter& adapter);
int Tie_Release(const MekTieAdapter& adapter);

// The adapters linked to objects, for tests.
long Tie_GetNbLinks();

// The factory of an adapter class: the adapter linked to the object for its interface when there is one, else a new
// one built with Tie_Construct over the adapter's meta class and the extension's creator. Null when the adapter
// cannot be allocated or built.
template <class Adapter>
MekIRIXBaseUnknown* Tie_Create(MekIRIXObject* object, void* argument, MekExtensionCreator creator) {
  if (MekTieAdapter* const linked = Tie_Link(object, argument, Adapter::kIID)) return linked;
  auto* const adapter = new (std::nothrow) Adapter;
  if (!adapter) return nullptr;
  if (Tie_Construct(*adapter, adapter->GetTieMetaClass(), creator, object, argument) != S_OK) {
    Tie_Release(*adapter);
    return nullptr;
  }
  return adapter;
}
