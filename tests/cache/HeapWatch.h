#pragma once

#include <cstddef>

// Counts what the heap is asked for while it lives, on every thread; only one may live at a time.
class HeapWatch {
 public:
  HeapWatch();
  ~HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;

  std::size_t Largest() const;
  std::size_t Requests() const;
};
