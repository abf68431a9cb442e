#pragma once

#include <cstddef>
#include <new>

// An uninitialised array of doubles, or null without memory. Small arrays cost a few instructions.
double* MekRIXTemporaryArrayDoubleNew(std::size_t count);

// Gives an array back, with the count that it was asked for. Any thread may do so.
void MekRIXTemporaryArrayDoubleDel(double* array, std::size_t count);

// Memory for one object from the class pools; raises MekRIXNoMoreMemoryError when there is none.
void* mekrixnew(std::size_t size);
void mekrixdel(void* object);

// A class that derives from this one lives in the class pools. The plain new raises the out-of-memory error; the
// nothrow new answers null instead.
class MekPooled {
 public:
  static void* operator new(std::size_t size) { return mekrixnew(size); }
  static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
  static void operator delete(void* object) { mekrixdel(object); }
  static void operator delete(void* object, const std::nothrow_t& /*tag*/) noexcept { mekrixdel(object); }
};

// For a class that was made with the plain new before its nothrow new could fail: the plain new comes from the system
// as it always did, and only the nothrow new counts among the requests that MekFailAllocation can make fail.
class MekPooledOnRequest {
 public:
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
    return MekPooled::operator new(size, tag);
  }
  static void operator delete(void* object) { mekrixdel(object); }
  static void operator delete(void* object, const std::nothrow_t& /*tag*/) noexcept { mekrixdel(object); }
};

// Booked memory: a block of the given size, counted under a category of the modeller's memory report, or null when
// there is none. A block is given back with the category it was booked under.
void* MekRIXemBook(std::size_t size, int category);
void MekRIXemClear(void* block, int category);

// The bytes of the blocks, objects and booked ones, that the calling thread keeps for its next requests. Up to 16 MB;
// a block given back beyond that lets go of all the others first.
std::size_t MekRIXPooledBytesKept();

// Counts one request, as every allocation here does, for an object made otherwise; false when it is the request set to
// fail, which the caller then treats as memory refused.
bool MekRIXAllocationGranted();

// Makes the calling thread's n-th request from now fail, array, object or booked block, counting from 1; 0 makes none
// fail. Answers how many requests were still to go before the failure that was set earlier.
long MekFailAllocation(long nth);
