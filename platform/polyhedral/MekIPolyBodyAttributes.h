#pragma once

#include <cstddef>

#include "platform/polyhedral/MekIPolyLayer.h"
#include "platform/polyhedral/MekIPolySupport.h"

class MekIPolyBodyStreamer;
class MekPolyBody;

// What a polyhedral body knows of where it came from: the object it was made from, the sag it was made with, how it
// is written to a stream. Counted. A reader recognises the class of the attributes by its identifier
// (GetClassID, compared with CompareClassID, 0 when equal).
class MekIPolyBodyAttributes : public MekPolyRefCounted {
 public:
  // The tag of the object that the body was made from.
  virtual MekStatus GetID(unsigned int& id) const = 0;
  virtual MekStatus GetSag(double& sag) const = 0;
  // An object that the maker of the body chose to hand out; not counted.
  virtual MekStatus GetPointer(void*& object) const = 0;
  // The support of the whole body, with a reference for the caller; S_FALSE and null without.
  virtual MekStatus GetSupport(MekRef<MekIPolySupport>& support) const = 0;
  // The diagnosis bits found when the body was made, 0 for none.
  virtual MekStatus GetDiagnosis(unsigned int& diagnosis) const = 0;
  // 1 when the body is known to be sound, or to enclose a volume; S_FALSE and 0 when it is not known.
  virtual MekStatus IsValid(unsigned char& valid) const = 0;
  virtual MekStatus IsWatertight(unsigned char& watertight) const = 0;
  // A new streamer that writes the body, which the caller deletes; E_NOTIMPL for a body that cannot be written.
  virtual MekStatus GetStreamer(MekIPolyBodyStreamer*& streamer) const = 0;
  // Whether other bodies may share the attributes' objects.
  virtual bool IsShareable() const = 0;
  virtual std::size_t GetSizeInBytes() const = 0;
  // Takes a reference of its own on the support; null removes it.
  virtual MekStatus SetSupport(MekIPolySupport* support) = 0;
  virtual MekPolyClassID GetClassID() const = 0;

  static int CompareClassID(const MekPolyClassID& first, const MekPolyClassID& second) {
    return MekIPolyLayer::CompareClassID(first, second);
  }
};

// The platform's part of every body's attributes: the body they were made on (not counted: the body owns its
// attributes), a support, and the answers that only the body's maker can give, left unknown here.
class MekPolyBodyBaseAttributes : public MekIPolyBodyAttributes {
 public:
  explicit MekPolyBodyBaseAttributes(MekPolyBody& body) : _Body(&body) {}

  MekPolyBody& GetPolyBody() const { return *_Body; }

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override {
    support = _Support;
    return support ? S_OK : S_FALSE;
  }
  MekStatus GetDiagnosis(unsigned int& diagnosis) const override {
    diagnosis = 0;
    return S_OK;
  }
  MekStatus IsValid(unsigned char& valid) const override {
    valid = 0;
    return S_FALSE;
  }
  MekStatus IsWatertight(unsigned char& watertight) const override {
    watertight = 0;
    return S_FALSE;
  }
  MekStatus GetStreamer(MekIPolyBodyStreamer*& streamer) const override {
    streamer = nullptr;
    return E_NOTIMPL;
  }
  bool IsShareable() const override { return false; }
  std::size_t GetSizeInBytes() const override { return sizeof(MekPolyBodyBaseAttributes); }
  MekStatus SetSupport(MekIPolySupport* support) override {
    _Support = MekRef<MekIPolySupport>(support);
    return S_OK;
  }
  MekPolyClassID GetClassID() const override { return {}; }

 private:
  MekPolyBody* _Body;
  MekRef<MekIPolySupport> _Support;
};
