#pragma once

class MekechExt;

// One reference on the extension through which the platform records and replays an object. A copy starts empty.
class ReplayExtension {
 public:
  ReplayExtension() = default;
  ReplayExtension(const ReplayExtension&) {}
  ReplayExtension& operator=(const ReplayExtension&) { return *this; }
  ~ReplayExtension() { Detach(); }

  MekechExt* Get() const { return _Extension; }
  // With `create`, a missing extension is asked of the platform by its type name and bound to `object`.
  MekechExt* Find(bool create, const char* typeName, void* object);
  // Attaches an extension. A null one detaches the current one, but only with `dispose`.
  void Set(MekechExt* extension, bool dispose);

 private:
  void Detach();

  MekechExt* _Extension = nullptr;
};
