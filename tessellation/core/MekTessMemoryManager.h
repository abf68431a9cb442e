#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/system/MekTemporaryArray.h"

// Who owns an arena.
enum MekTessKindOfMemoryManager : int {
  MekTessMemoryContainer = 1,
  MekTessMemoryBodySampler = 2,
  MekTessMemoryBodySamplerTempo = 3,
  MekTessMemoryCurveSamplerTempo = 4,
  MekTessMemorySurfaceSamplerTempo = 5,
  MekTessMemoryPointIsoSolver = 6,
  MekTessMemoryStoreBuffer = 7,
  MekTessMemoryTriangulation = 8,
};

// An arena: memory for many small objects, all given back at once by Reset or by the destructor. No destructor ever
// runs for an object in an arena, so such an object must not own heap memory.
class MekTessMemoryManager final : public MekPooled {
 public:
  explicit MekTessMemoryManager(MekTessKindOfMemoryManager kind, const char* name = nullptr);
  MekTessMemoryManager(const MekTessMemoryManager&) = delete;
  MekTessMemoryManager& operator=(const MekTessMemoryManager&) = delete;
  ~MekTessMemoryManager() { Reset(); }

  // Fresh memory aligned on 8 bytes, never null. Throws the platform's out-of-memory error.
  void* AllocateWithSizeInBytes(std::size_t bytes) {
    const std::size_t words = bytes / kWordSize + (bytes % kWordSize != 0) + kHeaderWords;
    double* const memory = MekRIXTemporaryArrayDoubleNew(words);
    if (!memory) ThrowOutOfMemory(words);
    _Newest = ::new (memory) Block{_Newest, words};
    _ByteCount += words * kWordSize;
    return memory + kHeaderWords;
  }

  template <class T, class... Arguments>
  T* Create(Arguments&&... arguments) {
    static_assert(alignof(T) <= kWordSize);
    return ::new (AllocateWithSizeInBytes(sizeof(T))) T(std::forward<Arguments>(arguments)...);
  }

  // `count` value-initialised elements: zeros, for numbers and pointers.
  template <class T>
  std::span<T> CreateArray(std::size_t count) {
    static_assert(alignof(T) <= kWordSize);
    if (count > SIZE_MAX / sizeof(T)) ThrowOutOfMemory(count);
    T* const first = static_cast<T*>(AllocateWithSizeInBytes(count * sizeof(T)));
    std::uninitialized_value_construct_n(first, count);
    return {first, count};
  }

  // Gives all the memory back. Every pointer into the arena dangles afterwards; the arena itself stays usable.
  void Reset();

  // Null for an arena without a name.
  const char* GiveName() const { return _Name ? _Name->c_str() : nullptr; }
  MekTessKindOfMemoryManager GetKind() const { return _Kind; }
  unsigned GetSerialNumber() const { return _SerialNumber; }
  // The memory held, headers and a fixed share for the arena itself included.
  std::uint64_t GetByteCount() const { return _ByteCount; }
  void Dump(int, int) const {}

 private:
  // The header of the platform array that serves one request.
  struct Block {
    Block* previous;
    std::size_t words;
  };

  static constexpr std::size_t kWordSize = sizeof(double);
  static constexpr std::size_t kHeaderWords = 2;
  static constexpr std::uint64_t kOwnBytes = 40;

  [[noreturn]] static void ThrowOutOfMemory(std::size_t words);

  static inline std::atomic<unsigned> _BornsInSession = 0;

  Block* _Newest = nullptr;
  std::uint64_t _ByteCount = kOwnBytes;
  std::optional<std::string> _Name;
  MekTessKindOfMemoryManager _Kind;
  unsigned _SerialNumber;
};

// `new (arena) T(...)`, for constructors that Create cannot reach.
inline void* operator new(std::size_t size, MekTessMemoryManager& arena) { return arena.AllocateWithSizeInBytes(size); }
inline void operator delete(void*, MekTessMemoryManager&) {}
// A pointer would otherwise select the standard placement form and overwrite the arena.
void* operator new(std::size_t size, MekTessMemoryManager* arena) = delete;
