#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <utility>

#include "platform/system/MekBaseUnknown.h"

// A named arena of the modeller, made on first use by whoever needs one. Counted. It hands out memory by size and takes
// it back only as a whole, when it is emptied or goes. A record placed in it is destroyed explicitly (`Destroy`), never
// deleted; an array taken from it lives until the arena is emptied. One thread at a time uses an arena.
class MekRIXMemoryManager : public MekBaseUnknown {
 public:
  // A new manager with one reference for the caller.
  static MekRIXMemoryManager* Create(std::string name) { return new MekRIXMemoryManager(std::move(name)); }

  const std::string& GetName() const { return _Name; }

  // size bytes aligned for any type, or null without memory. Each request gets memory of its own, zero bytes too.
  void* Allocate(std::size_t size);

  // Room for count objects of type T, uninitialised, or null without memory or when the size does not fit a size_t.
  template <class T>
  T* AllocateArray(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
    return static_cast<T*>(Allocate(count * sizeof(T)));
  }

  // A T constructed in the arena from the arguments, or null without memory.
  template <class T, class... Args>
  T* Place(Args&&... arguments) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* memory = Allocate(sizeof(T));
    return memory ? ::new (memory) T(std::forward<Args>(arguments)...) : nullptr;
  }

  // Runs the destructor of a record placed in an arena; its memory stays with the arena. Null is allowed.
  template <class T>
  static void Destroy(T* record) {
    if (record) record->~T();
  }

  // Gives every block back at once. Whatever was handed out is gone; records in it must have been destroyed. A thread
  // keeps a few blocks of the shared size for its next arenas; the others go back to the system.
  void Empty();

  // The shared blocks that the calling thread keeps for its next arenas.
  static std::size_t GetSpareBlockCount();

  // The bytes handed out since the arena was made or last emptied, as asked for.
  std::size_t GetAllocatedSize() const { return _Allocated; }

 private:
  struct Block;

  explicit MekRIXMemoryManager(std::string name) : _Name(std::move(name)) {}
  ~MekRIXMemoryManager() override;

  std::string _Name;
  Block* _Blocks = nullptr;  // the newest block first; small requests are cut from it
  std::size_t _Used = 0;     // bytes used of the newest block
  std::size_t _Allocated = 0;
};
