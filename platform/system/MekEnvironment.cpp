/*
 * Reads the process environment, honouring debug variables only while MekRIXDebug is set.
 */
#include "platform/system/MekEnvironment.h"

#include <cstdlib>

const char* MekGetEnv(const char* name) { return std::getenv(name); }

bool MekRIXDebugAvailable() { return MekGetEnv("MekRIXDebug") != nullptr; }

const char* MekMathDebug::_stringGetEnv(const char* name) { return MekRIXDebugAvailable() ? MekGetEnv(name) : nullptr; }

int MekMathDebug::_integerGetEnv(const char* name) {
  const char* value = _stringGetEnv(name);
  // Text without a leading number also gives 0, while "12ab" gives 12.
  return value ? std::atoi(value) : 0;
}
