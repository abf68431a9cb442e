#pragma once

#include <mutex>

// The modeller's mutex. Lock and Unlock must pair on one thread.
class MekMutex {
 public:
  void Lock() { _Mutex.lock(); }
  void Unlock() { _Mutex.unlock(); }

 private:
  std::mutex _Mutex;
};

// Holds a mutex for a scope.
class MekMutexLock {
 public:
  explicit MekMutexLock(MekMutex& mutex) : _Mutex(mutex) { _Mutex.Lock(); }
  ~MekMutexLock() { _Mutex.Unlock(); }
  MekMutexLock(const MekMutexLock&) = delete;
  MekMutexLock& operator=(const MekMutexLock&) = delete;

 private:
  MekMutex& _Mutex;
};
