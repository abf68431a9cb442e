#pragma once

#include <cstddef>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  virtual const char* IsA() const { return "MekError"; }
  virtual bool IsAKindOf(std::string_view className) const { return className == "MekError"; }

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

  const char* IsA() const override { return "MekRIXInputError"; }
  bool IsAKindOf(std::string_view className) const override {
    return className == "MekRIXInputError" || MekError::IsAKindOf(className);
  }
};

// The platform had no memory for a request. No error frame keeps this error from the caller.
class MekRIXNoMoreMemoryError : public MekError {
 public:
  explicit MekRIXNoMoreMemoryError(std::size_t requested);
};

class MekRIXIndexOutOfRangeError : public MekError {
 public:
  MekRIXIndexOutOfRangeError(int index, int low, int high);
};

inline bool MekRIXIsANoMoreMemoryError(const MekError& error) {
  return dynamic_cast<const MekRIXNoMoreMemoryError*>(&error) != nullptr;
}

// Out of line, so that a range check costs its caller one comparison.
[[noreturn]] void MekThrowIndexOutOfRange(int index, int low, int high);

// A number as a printf format of one double writes it, for message parameters.
std::string MekBuildFromNum(double value, const char* format = "%g");
