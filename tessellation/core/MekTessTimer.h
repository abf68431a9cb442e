#pragma once

#include "platform/system/MekInstrumentation.h"

// A stopwatch for the stages of a run.
class MekTessTimer {
 public:
  void Start() { _Timer.Start(); }
  void Stop() { _Timer.Stop(); }
  void Reset() { _Timer.Reset(); }
  double GetCPU() const { return _Timer.GetCPU(); }
  // Truncated to a whole number of the platform timer's units.
  int GetElapsed() const { return static_cast<int>(_Timer.GetElapsed()); }

 private:
  MekechTimer _Timer;
};
