#pragma once

// The heap as the benchmarks' own allocation functions see it. With the GNU C library every block from malloc,
// calloc, realloc and the aligned forms is counted, so also every operator new and every block of the platform;
// elsewhere, and under the address sanitizer, only the global operator new is counted and no bytes are followed.

#include <atomic>
#include <climits>
#include <cstddef>

#include "platform/system/MekTemporaryArray.h"

// Blocks handed out since the process started.
extern std::atomic<long> gAllocations;

// Whether the bytes live on the heap are followed.
bool AreHeapBytesFollowed();
// Starts following the bytes live from now on, and a new peak, and answers the bytes live (counted from an earlier
// start, so only differences mean something).
long long ResetHeapPeak();
// The most bytes live at once since the reset, after which the bytes are no longer followed.
long long HeapPeak();

// Counts, while it lives, the requests that the calling thread makes to the platform's memory (temporary arrays,
// objects of the class pools, booked blocks, arena memory), whether a pool or the system heap serves them. It sets the
// platform's countdown to a failed request beyond reach and reads how far it went.
class PlatformRequests {
 public:
  PlatformRequests() { MekFailAllocation(kFar); }
  ~PlatformRequests() { MekFailAllocation(0); }
  PlatformRequests(const PlatformRequests&) = delete;
  PlatformRequests& operator=(const PlatformRequests&) = delete;

  long Count() const {
    const long left = MekFailAllocation(0);
    MekFailAllocation(left);
    return kFar - left;
  }

 private:
  static constexpr long kFar = LONG_MAX;
};
