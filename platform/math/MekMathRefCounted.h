#pragma once

// The base of the modeller's counted mathematical values. A new object has one reference, which belongs to its maker.
// Unlike MekBaseUnknown it can be copied: a copy is a new object with a reference of its own, and an assignment copies
// the values of a derived class while each side keeps its own count.
class MekMathRefCounted {
 public:
  // Both answer the new count. The last release deletes the object.
  int AddRef() const { return ++_References; }
  int Release() const {
    const int left = --_References;
    if (left == 0) delete this;
    return left;
  }
  int GetReferenceCount() const { return _References; }

 protected:
  MekMathRefCounted() = default;
  MekMathRefCounted(const MekMathRefCounted& /*other*/) {}
  MekMathRefCounted& operator=(const MekMathRefCounted& /*other*/) { return *this; }
  virtual ~MekMathRefCounted() = default;

 private:
  mutable int _References = 1;
};
