#pragma once

// Readers of the process environment. They keep no state, so they work while statics are initialised.

// The variable's value, or null when it is not set. An empty value counts as set.
const char* MekGetEnv(const char* name);

// Whether debug switches are honoured: true when the variable MekRIXDebug is set.
bool MekRIXDebugAvailable();

class MekMathDebug {
 public:
  // The debug variable's value; null when it is not set or debugging is not available.
  static const char* _stringGetEnv(const char* name);
  // That value as an integer; 0 when there is none.
  static int _integerGetEnv(const char* name);
};
