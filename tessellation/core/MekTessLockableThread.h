#pragma once

#include "platform/system/MekThreads.h"

// A thread for callers that bracket their tessellations with Lock and Unlock. The mesher runs on its caller's thread
// and has no lock to offer, so the bracket does nothing and no thread is lockable.
class MekTessLockableThread : public MekThreads {
 public:
  MekTessLockableThread() : MekTessLockableThread(nullptr, nullptr, -1, 0) {}
  MekTessLockableThread(const char* name, void* argument, int priority, int stackSize)
      : MekThreads(name, argument, priority, stackSize, 0) {}

  static void Lock() {}
  static void Unlock() {}
  static bool IsThreadLockable(const MekThreads&) { return false; }
};
