#pragma once

#include <cstddef>

// Watches the heap of the test program while it lives: how many blocks are asked for, and the largest one. Reading
// untrusted bytes may allocate no more than the bytes justify; a test holds the largest request against their size.
//
// It replaces the program's operator new. A test program that replaces it itself cannot use this watch.
class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  std::size_t Count() const;
  std::size_t Largest() const;

  // Refuses the heap's n-th request from now and every one after it while the watch lives, counting from 1, as a
  // process out of memory would: the plain new throws std::bad_alloc and the nothrow new answers null. 0 refuses none.
  // Answers whether a request was refused since the last call.
  bool RefuseFrom(std::size_t nth);
};
