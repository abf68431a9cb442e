#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/MekMetaClass.h"

// The message that belongs to an error number.
struct MekErrDsc {
  unsigned id;
  const char* key;
  const char* catalog;
};

// The base of every error of the modeller and its libraries. Errors are thrown by value and caught by reference;
// leaving the handler disposes of them.
class MekError : public std::exception {
 public:
  explicit MekError(unsigned id) : MekError(id, "", "") {}
  MekError(const char* key, const char* catalog) : MekError(0, key, catalog) {}
  MekError(unsigned id, const char* key, const char* catalog);

  // Throws the error, which records the caller's file and line.
  template <class Error>
  [[noreturn]] static void Throw(Error error, std::source_location where = std::source_location::current()) {
    error.Setup(where.file_name(), static_cast<int>(where.line()));
    throw error;
  }

  MekError& Setup(const char* file, int line);
  // The values that fill the blanks of the catalog's message.
  void SetNLSParameters(std::vector<std::string> parameters);

  unsigned GetId() const { return _Id; }
  const std::string& GetMsgId() const { return _Key; }
  const std::string& GetMsgCatalog() const { return _Catalog; }
  const std::vector<std::string>& GetNLSParameters() const { return _Parameters; }
  const char* GetSourceFileName() const { return _File; }
  int GetSourceLineNumber() const { return _Line; }

  static constexpr MekMetaClass kMetaClass{"MekError", nullptr};
  virtual const MekMetaClass* GetMetaObject() const { return &kMetaClass; }
  const char* IsA() const { return GetMetaObject()->name; }
  bool IsAKindOf(std::string_view className) const { return GetMetaObject()->IsAKindOf(className); }

  // A copy of the same class, which can outlive the handler.
  virtual std::unique_ptr<MekError> CloneSelf() const { return std::make_unique<MekError>(*this); }
  // The numbered errors of the class. Errors that go by their keys have none.
  virtual void GetErrorTable(unsigned* count, const MekErrDsc** table) const {
    *count = 0;
    *table = nullptr;
  }

  // The key, the parameters and the place of the throw.
  const char* what() const noexcept override { return _Text.c_str(); }

 private:
  void Describe();

  unsigned _Id;
  std::string _Key;
  std::string _Catalog;
  std::vector<std::string> _Parameters;
  const char* _File = "";
  int _Line = 0;
  std::string _Text;
};

// An operation was given something that it cannot work on.
class MekRIXInputError : public MekError {
 public:
  using MekError::MekError;

  static constexpr MekMetaClass kMetaClass{"MekRIXInputError", &MekError::kMetaClass};
  const MekMetaClass* GetMetaObject() const override { return &kMetaClass; }
  std::unique_ptr<MekError> CloneSelf() const override { return std::make_unique<MekRIXInputError>(*this); }
};

// The platform had no memory for a request. No error frame keeps this error from the caller.
class MekRIXNoMoreMemoryError : public MekError {
 public:
  explicit MekRIXNoMoreMemoryError(std::size_t requested);

  std::unique_ptr<MekError> CloneSelf() const override { return std::make_unique<MekRIXNoMoreMemoryError>(*this); }
};

class MekRIXIndexOutOfRangeError : public MekError {
 public:
  MekRIXIndexOutOfRangeError(int index, int low, int high);

  std::unique_ptr<MekError> CloneSelf() const override { return std::make_unique<MekRIXIndexOutOfRangeError>(*this); }
};

inline bool MekRIXIsANoMoreMemoryError(const MekError& error) {
  return dynamic_cast<const MekRIXNoMoreMemoryError*>(&error) != nullptr;
}

// Out of line, so that a range check costs its caller one comparison.
[[noreturn]] void MekThrowIndexOutOfRange(int index, int low, int high,
                                          std::source_location where = std::source_location::current());

// A number as a printf format of one double writes it, for message parameters.
std::string MekBuildFromNum(double value, const char* format = "%g");
