#pragma once

// The heap as the benchmarks' own allocation functions see it. With the GNU C library every block from malloc,
// calloc, realloc and the aligned forms is counted, so also every operator new and every block of the platform;
// elsewhere, and under the address sanitizer, only the global operator new is counted and no bytes are followed.

#include <atomic>
#include <cstddef>

// Blocks handed out since the process started.
extern std::atomic<long> gAllocations;

// Whether the bytes live on the heap are followed.
bool AreHeapBytesFollowed();
// Starts following the bytes live from now on, and a new peak, and answers the bytes live (counted from an earlier
// start, so only differences mean something).
long long ResetHeapPeak();
// The most bytes live at once since the reset, after which the bytes are no longer followed.
long long HeapPeak();
