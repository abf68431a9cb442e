#pragma once

#include <new>
#include <utility>

#include "platform/system/MekRIXMemoryManager.h"

// How the records of the classic working data are made and undone: placed in the body's arena when there is one, and
// then destroyed without being freed, else taken from the heap and deleted.
template <class Record, class... Arguments>
Record* MekWTNewRecord(MekRIXMemoryManager* memory, Arguments&&... arguments) {
  if (memory) return memory->Place<Record>(std::forward<Arguments>(arguments)...);
  return new (std::nothrow) Record(std::forward<Arguments>(arguments)...);
}

template <class Record>
void MekWTDeleteRecord(MekRIXMemoryManager* memory, Record* record) {
  if (!record) return;
  if (memory)
    MekRIXMemoryManager::Destroy(record);
  else
    delete record;
}
