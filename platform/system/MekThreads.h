#pragma once

#include <string>

// The modeller's description of a thread. The library starts no thread, so this one only keeps what it is given.
class MekThreads {
 public:
  MekThreads(const char* name, void* argument, int priority, int stackSize, int flags)
      : _Name(name ? name : ""), _Argument(argument), _Priority(priority), _StackSize(stackSize), _Flags(flags) {}
  virtual ~MekThreads() = default;

 protected:
  std::string _Name;
  void* _Argument;
  int _Priority;
  int _StackSize;
  int _Flags;
};
