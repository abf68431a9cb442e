#pragma once

#include <initializer_list>
#include <memory>
#include <source_location>

#include "platform/system/MekError.h"

// The one error class of the mesher: invalid run parameters, a misused parameter transaction or a broken mesh
// invariant. It carries a message key and parameters; the texts live in a message catalog outside the library.
class MekTessInError : public MekRIXInputError {
 public:
  static constexpr const char* kCatalog = "MekTessellation";
  static constexpr const char* kInvalidSag = "TessInInvalidSag";      // The sag and its lower limit.
  static constexpr const char* kInvalidStep = "TessInInvalidStep";    // The step and its lower limit.
  static constexpr const char* kInvalidAngle = "TessInInvalidAngle";  // The angle and its two limits.
  static constexpr const char* kInvalidTransaction = "TessInInvalidTransaction_ERR_101";
  static constexpr const char* kInternalError = "TessInInternalError";

  using MekRIXInputError::MekRIXInputError;

  MekTessInError& Setup(const char* file, int line) {
    MekError::Setup(file, line);
    return *this;
  }
  std::unique_ptr<MekError> CloneSelf() const override { return std::make_unique<MekTessInError>(*this); }

  // --- The modeller's object model ---

  static constexpr MekMetaClass kMetaClass{"MekTessInError", &MekRIXInputError::kMetaClass};
  static const MekMetaClass* MetaObject() { return &kMetaClass; }
  const MekMetaClass* GetMetaObject() const override { return MetaObject(); }
  static const void* ClassId() { return MetaObject(); }
  static const char* ClassName() { return MetaObject()->name; }
  // Null: an error cannot be made from its class alone.
  static MekTessInError* CreateItself() { return nullptr; }
  MekTessInError* Self() { return this; }
};

// Throws a MekTessInError that records the caller's file and line.
[[noreturn]] void ThrowTessError(const char* key, std::initializer_list<double> parameters = {},
                                 std::source_location where = std::source_location::current());

// Reports a broken mesh invariant.
[[noreturn]] void ThrowInternalError(std::source_location where = std::source_location::current());

// Runs the work on one vertex, edge or face, and gives false when a modeller error ended it. That error is disposed
// of; running out of memory, and exceptions of other classes, pass on to the caller.
template <class Work>
bool RunInObjectFrame(Work&& work) {
  try {
    work();
    return true;
  } catch (const MekError& error) {
    if (MekRIXIsANoMoreMemoryError(error)) throw;
    return false;
  }
}
