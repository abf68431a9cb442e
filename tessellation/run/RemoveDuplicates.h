#pragma once

#include <unordered_set>
#include <vector>

// Keeps the first occurrence of each pointer, in order.
template <class Object>
void RemoveDuplicates(std::vector<Object*>& objects) {
  if (objects.size() < 2) return;
  std::unordered_set<Object*> seen;
  std::erase_if(objects, [&seen](Object* object) { return !seen.insert(object).second; });
}
