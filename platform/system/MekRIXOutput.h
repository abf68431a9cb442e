#pragma once

#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

class MekUnicodeString;

// A sink of text, written byte for byte to a file or to a string. Numbers are written as "%g" and "%d" write them.
class MekRIXOutput {
 public:
  explicit MekRIXOutput(std::FILE* file) : _File(file) {}
  explicit MekRIXOutput(std::string& text) : _Text(&text) {}
  // A file of its own, closed when the sink goes: mode kTruncate starts it afresh, kAppend adds to its end. A sink on
  // an empty name, or on a file that cannot be opened, or in another mode, discards what it is given.
  static constexpr int kAppend = 2;
  static constexpr int kTruncate = 3;
  MekRIXOutput(const MekUnicodeString& fileName, int mode);
  MekRIXOutput(const MekRIXOutput&) = delete;
  MekRIXOutput& operator=(const MekRIXOutput&) = delete;
  ~MekRIXOutput();

  // Whether the sink writes somewhere.
  bool IsOpen() const { return _File || _Text; }

  // The trace stream: standard error, unless it was redirected.
  static MekRIXOutput& GetOut();
  // Redirects the trace stream, or restores it for null. Answers the earlier redirection. The sink is not owned.
  static MekRIXOutput* SetOut(MekRIXOutput* sink);

  MekRIXOutput& operator<<(std::string_view text);
  MekRIXOutput& operator<<(char letter) { return *this << std::string_view(&letter, 1); }
  MekRIXOutput& operator<<(double number);
  MekRIXOutput& operator<<(std::integral auto number) { return *this << std::to_string(number); }

 private:
  std::FILE* _File = nullptr;
  std::string* _Text = nullptr;
  bool _OwnsFile = false;
};
