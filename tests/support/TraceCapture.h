#pragma once

#include <string>

#include "platform/system/MekRIXOutput.h"

// Captures what the library writes to the trace stream while it lives, and puts the earlier stream back at its end.
class TraceCapture {
 public:
  TraceCapture() : _Sink(_Text), _Earlier(MekRIXOutput::SetOut(&_Sink)) {}
  ~TraceCapture() { MekRIXOutput::SetOut(_Earlier); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::string& Text() const { return _Text; }

 private:
  std::string _Text;
  MekRIXOutput _Sink;
  MekRIXOutput* _Earlier;
};
