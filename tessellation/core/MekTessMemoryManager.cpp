// Each request is one temporary array of the platform. A header in front of the caller's memory links it to the
// request before, which is all the bookkeeping that a reset needs.

#include "tessellation/core/MekTessMemoryManager.h"

#include "platform/system/MekError.h"

MekTessMemoryManager::MekTessMemoryManager(MekTessKindOfMemoryManager kind, const char* name)
    : _Kind(kind), _SerialNumber(++_BornsInSession) {
  if (name) _Name = name;
}

void MekTessMemoryManager::Reset() {
  while (_Newest) {
    Block* const block = std::exchange(_Newest, _Newest->previous);
    MekRIXTemporaryArrayDoubleDel(reinterpret_cast<double*>(block), block->words);
  }
  _ByteCount = kOwnBytes;
}

void MekTessMemoryManager::ThrowOutOfMemory(std::size_t words) { MekError::Throw(MekRIXNoMoreMemoryError(words)); }
