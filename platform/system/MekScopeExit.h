#pragma once

#include <utility>

// Runs an action when the scope ends, however it ends.
template <class Action>
class [[nodiscard]] MekScopeExit {
 public:
  explicit MekScopeExit(Action action) : _Action(std::move(action)) {}
  MekScopeExit(const MekScopeExit&) = delete;
  MekScopeExit& operator=(const MekScopeExit&) = delete;
  ~MekScopeExit() { _Action(); }

 private:
  Action _Action;
};
