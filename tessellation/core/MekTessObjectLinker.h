#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One association of a linker.
struct MekTessLinkObject {
  std::uint64_t key;
  std::uint64_t value;
  MekTessLinkObject* next;  // The next older record of the same bucket.
};

// A map from addresses or numbers to addresses or numbers. It only grows: associating a key again hides its earlier
// value. An address key must always be passed as a pointer to the same base class.
class MekTessObjectLinker {
 public:
  // `shiftKeys` drops the three alignment bits of a key before hashing.
  explicit MekTessObjectLinker(int expectedCount = 97, bool shiftKeys = true);
  MekTessObjectLinker(const MekTessObjectLinker&) = delete;
  MekTessObjectLinker& operator=(const MekTessObjectLinker&) = delete;

  void Associate(const void* key, void* object) { Add(Bits(key), Bits(object)); }
  void Associate(const void* key, std::int64_t number) { Add(Bits(key), static_cast<std::uint64_t>(number)); }
  void Associate(std::int64_t key, void* object) { Add(static_cast<std::uint64_t>(key), Bits(object)); }

  // Null for an absent key.
  void* RetrieveObject(const void* key) const { return ObjectOf(RetrieveLink(Bits(key))); }
  void* RetrieveObject(std::int64_t key) const { return ObjectOf(RetrieveLink(static_cast<std::uint64_t>(key))); }
  // -1 for an absent key.
  std::int64_t RetrieveNumber(const void* key) const {
    const MekTessLinkObject* link = RetrieveLink(Bits(key));
    return link ? static_cast<std::int64_t>(link->value) : -1;
  }

  // Frees everything. The linker is then fit only to be destroyed.
  void ReleaseDynamicMemory();

  int GetBucketCount() const { return static_cast<int>(_Buckets.size()); }

 protected:
  // The first odd number from `count` on without a prime factor below 23.
  static int GetGoodSize(int count);
  static std::uint32_t ComputeKey(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 3); }

  const MekTessLinkObject* RetrieveLink(std::uint64_t key) const {
    const MekTessLinkObject* link = _Buckets[BucketOf(key)];
    while (link && link->key != key) link = link->next;
    return link;
  }
  void AddLink(MekTessLinkObject& link);
  void CreateNewBlock();
  void UpdateBuckets();

 private:
  using MekTessBlockLinkObject = std::unique_ptr<MekTessLinkObject[]>;

  static std::uint64_t Bits(const void* address) { return reinterpret_cast<std::uintptr_t>(address); }
  static void* ObjectOf(const MekTessLinkObject* link) { return link ? reinterpret_cast<void*>(link->value) : nullptr; }

  std::uint32_t BucketOf(std::uint64_t key) const {
    const std::uint32_t hash = _ShiftKeys ? ComputeKey(key) : static_cast<std::uint32_t>(key);
    return hash % static_cast<std::uint32_t>(_Buckets.size());
  }
  void Add(std::uint64_t key, std::uint64_t value);

  std::vector<MekTessLinkObject*> _Buckets;
  std::vector<MekTessBlockLinkObject> _Blocks;  // In order of creation; all but the last are full.
  int _BlockCapacity;
  int _FreeCount;
  bool _ShiftKeys;
};
