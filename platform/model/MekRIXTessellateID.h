#pragma once

#include <typeinfo>

#include "platform/system/MekBaseUnknown.h"

// Identifies one tessellation of a cell. Counted, and deleted either by its last Release or directly by its owner.
// Identifiers of different classes are never equal: a class compares only with its own kind, which SameKind hands
// out already converted.
class MekRIXTessellateID : public MekBaseUnknown {
 public:
  ~MekRIXTessellateID() override = default;

  // Copies the other's values when it is of the same class; the reference count is never copied.
  virtual MekRIXTessellateID& operator=(const MekRIXTessellateID& other) = 0;
  virtual int operator==(const MekRIXTessellateID& other) const = 0;
  virtual int operator!=(const MekRIXTessellateID& other) const { return !(*this == other); }
  virtual int operator<(const MekRIXTessellateID& other) const = 0;
  // Whether the two identify tessellations made for the same object, whatever else differs.
  virtual unsigned char AreSettingsEqual(const MekRIXTessellateID& other) const = 0;

 protected:
  MekRIXTessellateID() = default;
  MekRIXTessellateID(const MekRIXTessellateID& /*other*/) : MekBaseUnknown() {}

  // The other as this class, or null when it is of another class.
  template <class Kind>
  static const Kind* SameKind(const MekRIXTessellateID& self, const MekRIXTessellateID& other) {
    const auto* same = dynamic_cast<const Kind*>(&other);
    return same && typeid(*same) == typeid(self) ? same : nullptr;
  }
};

// The identifier of a polygon tessellation: the cell's tag and an orientation. Equal when both are.
class MekTessellatePolyID final : public MekRIXTessellateID {
 public:
  MekTessellatePolyID(long tag, int orientation) : _Tag(tag), _Orientation(orientation) {}
  MekTessellatePolyID(const MekTessellatePolyID& other)
      : MekRIXTessellateID(other), _Tag(other._Tag), _Orientation(other._Orientation) {}
  MekTessellatePolyID& operator=(const MekTessellatePolyID& other) {
    _Tag = other._Tag;
    _Orientation = other._Orientation;
    return *this;
  }

  long GetTag() const { return _Tag; }
  int GetOrientation() const { return _Orientation; }

  MekRIXTessellateID& operator=(const MekRIXTessellateID& other) override;
  int operator==(const MekRIXTessellateID& other) const override;
  // By tag, then by orientation; an identifier of another class is never less.
  int operator<(const MekRIXTessellateID& other) const override;
  unsigned char AreSettingsEqual(const MekRIXTessellateID& other) const override;

 private:
  long _Tag;
  int _Orientation;
};
