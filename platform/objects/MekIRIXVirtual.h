#pragma once

#include <cstddef>
#include <new>
#include <string_view>

#include "platform/system/MekRIXVirtual.h"
#include "platform/system/MekStatus.h"

// The object model's virtual interfaces: counted adapters through which other libraries reach an implementation
// object (a MekRIXVirtual) without knowing its class.

inline constexpr MekStatus E_NOINTERFACE = static_cast<MekStatus>(0x80004002);

// An interface's identifier, compared by its name.
struct MekRIXIID {
  const char* _Name;
  bool operator==(const MekRIXIID& other) const { return std::string_view(_Name) == other._Name; }
};

// The allocator of the interface adapters. New answers null without memory, and counts as a request that
// MekFailAllocation can make fail.
class MekRIXVirtualItf {
 public:
  static void* New(std::size_t size) noexcept;
  static void Delete(void* object) noexcept;
  // The adapters alive in the process, for tests.
  static long GetNbLive() noexcept;
};

class MekIRIXVirtual;
class MekRIXItfMetaClass;

// What an adapter holds of the object it wraps: the object, and whether the adapter owns it. An adapter that owns
// its object (behaviour 1) deletes it at its end; one that refers to it (0) leaves it alone.
class MekRIXItfInternalData {
 public:
  enum Behaviour : int { kRefers = 0, kOwns = 1 };

  void Init(MekRIXVirtual* object, int behaviour) {
    _Object = object;
    _Behaviour = behaviour;
  }
  MekRIXVirtual* GetObject() const { return _Object; }
  int GetBehaviour() const { return _Behaviour; }

  // The object's interface of that id: the adapter itself for its own, with a reference; for another that the
  // object's class has (MekRIXItfMetaClass::Find), a new adapter that refers to the object; else null and
  // E_NOINTERFACE.
  MekStatus OwnerQueryInterface(MekIRIXVirtual& adapter, const MekRIXIID& iid, void** out) const;

  // Lets go of the object: it comes back when the adapter owns it, for the adapter to delete; null otherwise.
  MekRIXVirtual* Remove() {
    MekRIXVirtual* const object = _Object;
    _Object = nullptr;
    return _Behaviour == kOwns ? object : nullptr;
  }

 private:
  MekRIXVirtual* _Object = nullptr;
  int _Behaviour = kRefers;
};

// Makes an adapter over an object: referring to it, or as the behaviour says. Null when it cannot be made.
using MekRIXItfMaker = MekIRIXVirtual* (*)(MekRIXVirtual* object);
using MekRIXItfBehaviourMaker = MekIRIXVirtual* (*)(MekRIXVirtual* object, int behaviour);

// Binds an interface to the class of the objects that serve it, with the interface's parent and the two makers of
// its adapters. Libraries register one for each interface when they load and unregister it when they unload.
class MekRIXItfMetaClass {
 public:
  MekRIXItfMetaClass(MekRIXIID iid, const MekRIXVirtualMetaClass* implementation, const MekRIXItfMetaClass* parent,
                     MekRIXItfMaker maker, MekRIXItfBehaviourMaker behaviourMaker);
  ~MekRIXItfMetaClass();
  MekRIXItfMetaClass(const MekRIXItfMetaClass&) = delete;
  MekRIXItfMetaClass& operator=(const MekRIXItfMetaClass&) = delete;

  const MekRIXIID& GetIID() const { return _IID; }
  const MekRIXVirtualMetaClass* GetImplementation() const { return _Implementation; }
  const MekRIXItfMetaClass* GetParent() const { return _Parent; }
  MekIRIXVirtual* Make(MekRIXVirtual* object) const { return _Maker ? _Maker(object) : nullptr; }
  MekIRIXVirtual* Make(MekRIXVirtual* object, int behaviour) const {
    return _BehaviourMaker ? _BehaviourMaker(object, behaviour) : nullptr;
  }

  // The registered meta class of the interface whose implementation class the object is a kind of, or null.
  static const MekRIXItfMetaClass* Find(const MekRIXIID& iid, const MekRIXVirtual& object);

 private:
  MekRIXIID _IID;
  const MekRIXVirtualMetaClass* _Implementation;
  const MekRIXItfMetaClass* _Parent;
  MekRIXItfMaker _Maker;
  MekRIXItfBehaviourMaker _BehaviourMaker;
};

// The base of the virtual interfaces. Counted; the last Release deletes the adapter, whose memory comes from
// MekRIXVirtualItf.
class MekIRIXVirtual {
 public:
  static constexpr MekRIXIID kIID{"MekIRIXVirtual"};

  MekIRIXVirtual(const MekIRIXVirtual&) = delete;
  MekIRIXVirtual& operator=(const MekIRIXVirtual&) = delete;

  virtual MekStatus QueryInterface(const MekRIXIID& iid, void** out) = 0;
  // Both answer the new count.
  virtual int AddRef() = 0;
  virtual int Release() = 0;
  // The interface's meta class, which lives as long as the process.
  virtual const MekRIXItfMetaClass* GetClassDescriptor() const = 0;
  virtual ~MekIRIXVirtual() = default;
  virtual MekRIXItfInternalData* GetInternalData() = 0;

  static void* operator new(std::size_t size) {
    void* const memory = MekRIXVirtualItf::New(size);
    if (!memory) throw std::bad_alloc();
    return memory;
  }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MekRIXVirtualItf::New(size); }
  static void operator delete(void* object) noexcept { MekRIXVirtualItf::Delete(object); }

 protected:
  MekIRIXVirtual() = default;
};
