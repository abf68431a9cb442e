#pragma once

#include <vector>

#include "platform/geometry/MekRIXAttribute.h"

class MekIRIXObject;
class MekRIXStream;

// An attribute that travels with the model. Counted: it starts with one reference, for its maker, and each object it
// is attached to holds one more (MekIRIXObject::AttachAttribute). The save of a body writes the record of every
// attribute that is persistent and streamable at the stream's level (MekIRIXObjectsSave); the load makes the
// attribute again through the creator of its secured id and reads the record back.
class MekRIXStreamAttribute : public MekRIXAttribute {
 public:
  // The id of every stream attribute, which the ids of their classes derive from. Secured on first need.
  static MekRIXAttrId _UAID;
  static const MekRIXAttrId& MekRIXAttrIdSecureInit();

  // What a load does with an attribute record whose header names this id: the dictionary's domain binder of the name
  // says that a library serves it, and the creator of the secured id of that name makes an empty attribute, with one
  // reference for the caller. Null when no binder names the id, no id of that name is secured, its creator makes
  // nothing, or what it makes is no stream attribute of that id.
  static MekRIXStreamAttribute* CreateFromIdName(const char* idName);

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  // Filled when the class's id is secured; null for a class that never secured one.
  virtual const MekRIXAttrDefinition* GetAttrDefinition() const { return nullptr; }

  // Both answer the new count; the last Release deletes the attribute.
  int AddRef() const { return ++_References; }
  int Release() const;
  int GetReferenceCount() const { return _References; }

  // Whether the attribute has something to write.
  virtual int IsPersistent() const { return 1; }
  // Whether the attribute writes a record at that stream level; out gets the same answer.
  virtual unsigned char IsStreamable(int /*level*/, unsigned char& out) const { return out = 1; }
  // Whether a copy of the holding object takes the attribute along; no copy does here, so none is.
  virtual int IsClonableAttribute() const { return 0; }
  // Adds the attribute to the list when it is clonable.
  virtual void ReportClonableAttributes(std::vector<const MekRIXStreamAttribute*>& list) const {
    if (IsClonableAttribute()) list.push_back(this);
  }
  // Whether the attribute changed since the model was saved; the platform keeps no such state, so never.
  virtual int IsDirty() const { return 0; }
  // Told by the object that the attribute is attached to it. Nothing by default.
  virtual void PutObject(MekIRIXObject* /*object*/) {}
  // Write and read the attribute's record. A reader that finds the bytes wrong puts the stream in its failed state.
  virtual void Stream(MekRIXStream& stream) = 0;
  virtual void UnStream(MekRIXStream& stream) = 0;

  MekRIXAttribute* TakeReference() override {
    AddRef();
    return this;
  }
  void LetGo() override { Release(); }

 protected:
  MekRIXStreamAttribute() = default;
  ~MekRIXStreamAttribute() override = default;

 private:
  mutable int _References = 1;
};
