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
};
