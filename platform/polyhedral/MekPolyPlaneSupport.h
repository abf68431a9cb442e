#pragma once

#include "platform/polyhedral/MekIPolySupport.h"

// The support of a mesh that lies in a plane: it names its object by tag and says that it is planar. It leads back
// to no modeller object and has no math surface.
class MekPolyPlaneSupport final : public MekIPolySurfaceSupport {
 public:
  static constexpr int kType = 0x320001;

  explicit MekPolyPlaneSupport(unsigned int tag) : _Tag(tag) {}

  int GetType() const override { return kType; }
  MekStatus GetID(unsigned int& id) const override {
    id = _Tag;
    return S_OK;
  }
  MekIPolySupport* Clone() const override { return new MekPolyPlaneSupport(_Tag); }
  unsigned char IsPlanar() const override { return 1; }

 private:
  unsigned int _Tag;
};
