#pragma once

#include <utility>

// Sets a process-wide value, a switch's static for instance, for one scope and puts the earlier value back.
template <class Value>
class ScopedValue {
 public:
  ScopedValue(Value& value, Value set) : _Value(value), _Earlier(std::exchange(value, set)) {}
  ~ScopedValue() { _Value = _Earlier; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  Value& _Value;
  Value _Earlier;
};
