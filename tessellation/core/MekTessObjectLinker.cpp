// A chained hash table whose chains are threaded through the records. The records sit in blocks, in the order of
// association, so relinking them in that order keeps every chain newest first.

#include "tessellation/core/MekTessObjectLinker.h"

#include <algorithm>

namespace {

constexpr int kLargestBlock = 300;
constexpr int kRecordsPerBucket = 5;
constexpr int kGrowthFactor = 3;

bool HasSmallFactor(int number) {
  return std::ranges::any_of(std::initializer_list<int>{3, 5, 7, 11, 13, 17, 19},
                             [number](int prime) { return number % prime == 0; });
}

}  // namespace

MekTessObjectLinker::MekTessObjectLinker(int expectedCount, bool shiftKeys)
    : _Buckets(GetGoodSize(std::max(expectedCount, 0))),
      _BlockCapacity(std::min(GetBucketCount(), kLargestBlock)),
      _FreeCount(0),
      _ShiftKeys(shiftKeys) {}

int MekTessObjectLinker::GetGoodSize(int count) {
  int size = count | 1;
  while (HasSmallFactor(size)) size += 2;
  return size;
}

void MekTessObjectLinker::Add(std::uint64_t key, std::uint64_t value) {
  if (_FreeCount == 0) CreateNewBlock();
  MekTessLinkObject& link = _Blocks.back()[_BlockCapacity - _FreeCount--];
  link.key = key;
  link.value = value;
  AddLink(link);
}

void MekTessObjectLinker::AddLink(MekTessLinkObject& link) {
  MekTessLinkObject*& head = _Buckets[BucketOf(link.key)];
  link.next = head;
  head = &link;
}

void MekTessObjectLinker::CreateNewBlock() {
  const std::size_t records = _Blocks.size() * _BlockCapacity;
  const std::size_t room = _Buckets.size() == 1 ? 0 : kRecordsPerBucket * _Buckets.size();
  if (records > room) UpdateBuckets();
  _Blocks.push_back(std::make_unique_for_overwrite<MekTessLinkObject[]>(_BlockCapacity));
  _FreeCount = _BlockCapacity;
}

// Called only while every block is full.
void MekTessObjectLinker::UpdateBuckets() {
  _Buckets.assign(GetGoodSize(kGrowthFactor * GetBucketCount()), nullptr);
  for (const MekTessBlockLinkObject& block : _Blocks)
    for (int i = 0; i < _BlockCapacity; ++i) AddLink(block[i]);
}

void MekTessObjectLinker::ReleaseDynamicMemory() {
  _Buckets = std::vector<MekTessLinkObject*>();
  _Blocks = std::vector<MekTessBlockLinkObject>();
  _FreeCount = 0;
}
