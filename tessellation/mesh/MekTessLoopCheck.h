#pragma once

#include <unordered_set>

class MekTessBarre;

// Stops a walk along bars that would never end. Short walks only pay for a counter; past the limit the bars are
// remembered, and meeting one again throws "TessInInternalError".
class MekTessLoopCheck {
 public:
  static constexpr int kLimit = 50000;

  // Starts a new walk.
  void Reset() {
    _Count = 0;
    if (!_Visited.empty()) _Visited.clear();
  }

  // Counts one step of the walk, which has reached `bar`.
  void Step(const MekTessBarre* bar) {
    if (++_Count > kLimit) CheckVisited(bar);
  }

  void CheckVisited(const MekTessBarre* bar);

 private:
  int _Count = 0;
  std::unordered_set<const MekTessBarre*> _Visited;
};
