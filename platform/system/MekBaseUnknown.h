#pragma once

#include <atomic>
#include <utility>

// The base of reference-counted objects. A new object has one reference, which belongs to its maker.
class MekBaseUnknown {
 public:
  MekBaseUnknown(const MekBaseUnknown&) = delete;
  MekBaseUnknown& operator=(const MekBaseUnknown&) = delete;

  // Both answer the new count. The last release deletes the object.
  int AddRef() const { return ++_References; }
  // The same as one step that a thread reading the object at the same time cannot split.
  int AddRefAtomically() const { return std::atomic_ref<int>(_References).fetch_add(1) + 1; }
  int Release() const;

 protected:
  MekBaseUnknown() = default;
  virtual ~MekBaseUnknown() = default;

 private:
  mutable int _References = 1;
};

// The name that the cache half's interfaces give their counted base.
using MekRefCounted = MekBaseUnknown;

// Holds one reference on a counted object, or nothing.
template <class Counted>
class MekRef {
 public:
  MekRef() = default;
  // Takes a reference of its own.
  explicit MekRef(Counted* object) : _Object(object) {
    if (_Object) _Object->AddRef();
  }
  // Takes over the caller's reference, such as the one that a new object comes with.
  static MekRef Adopt(Counted* object) {
    MekRef handle;
    handle._Object = object;
    return handle;
  }

  MekRef(const MekRef& other) : MekRef(other._Object) {}
  MekRef(MekRef&& other) noexcept : _Object(other.Detach()) {}
  MekRef& operator=(MekRef other) noexcept {
    std::swap(_Object, other._Object);
    return *this;
  }
  ~MekRef() {
    if (_Object) _Object->Release();
  }

  Counted* Get() const { return _Object; }
  // Hands the reference to the caller.
  Counted* Detach() { return std::exchange(_Object, nullptr); }

  Counted* operator->() const { return _Object; }
  Counted& operator*() const { return *_Object; }
  explicit operator bool() const { return _Object != nullptr; }

 private:
  Counted* _Object = nullptr;
};

template <class Counted, class... Arguments>
MekRef<Counted> MekMakeRef(Arguments&&... arguments) {
  return MekRef<Counted>::Adopt(new Counted(std::forward<Arguments>(arguments)...));
}
