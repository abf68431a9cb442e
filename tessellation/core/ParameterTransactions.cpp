// The open transactions of all threads share one stack, guarded by one mutex. A thread's current parameters are those
// of its topmost entry. The first few entries live in a fixed array, so an ordinary run allocates nothing.

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessParameters.h"

namespace {

struct ParameterContext {
  MekTessParameters* parameters = nullptr;
  std::thread::id thread;
};

class TransactionStack {
 public:
  void Open(MekTessParameters& parameters) {
    const std::lock_guard lock(_Mutex);
    if (_Used == Storage().size()) Grow();
    Storage()[_Used++] = {&parameters, std::this_thread::get_id()};
  }

  // Fails when the topmost entry of these parameters is missing or is another thread's.
  bool Close(const MekTessParameters& parameters) {
    const std::lock_guard lock(_Mutex);
    ParameterContext* entry = FindTopmost([&](const ParameterContext& open) { return open.parameters == &parameters; });
    if (!entry || !IsOwn(*entry)) return false;
    Remove(entry);
    return true;
  }

  // Closes the calling thread's topmost entry of these parameters, whatever lies above it.
  void CloseOwn(const MekTessParameters& parameters) {
    const std::lock_guard lock(_Mutex);
    const auto matches = [&](const ParameterContext& open) { return open.parameters == &parameters && IsOwn(open); };
    if (ParameterContext* entry = FindTopmost(matches)) Remove(entry);
  }

  MekTessParameters* Current() {
    const std::lock_guard lock(_Mutex);
    const ParameterContext* entry = FindTopmost(IsOwn);
    return entry ? entry->parameters : nullptr;
  }

 private:
  static bool IsOwn(const ParameterContext& entry) { return entry.thread == std::this_thread::get_id(); }

  std::span<ParameterContext> Storage() { return _Grown.empty() ? std::span<ParameterContext>(_Fixed) : _Grown; }

  template <class Predicate>
  ParameterContext* FindTopmost(Predicate matches) {
    for (std::size_t i = _Used; i-- > 0;)
      if (matches(Storage()[i])) return &Storage()[i];
    return nullptr;
  }

  void Grow() {
    std::vector<ParameterContext> larger(2 * _Used);
    std::ranges::copy(Storage(), larger.begin());
    _Grown = std::move(larger);
  }

  void Remove(ParameterContext* entry) {
    std::copy(entry + 1, Storage().data() + _Used, entry);
    if (--_Used == 0) _Grown = std::vector<ParameterContext>();
  }

  std::mutex _Mutex;
  std::array<ParameterContext, 8> _Fixed;
  std::vector<ParameterContext> _Grown;
  std::size_t _Used = 0;
};

TransactionStack& Transactions() {
  static TransactionStack stack;
  return stack;
}

}  // namespace

void MekTessParameters::BeginEnd(short mode) {
  if (mode == 0)
    Transactions().Open(*this);
  else if (!Transactions().Close(*this))
    ThrowTessError(MekTessInError::kInvalidTransaction);
}

MekTessParameters* MekTessParameters::GetCurrentParameters(bool required) {
  MekTessParameters* current = Transactions().Current();
  if (!current && required) ThrowTessError(MekTessInError::kInvalidTransaction);
  return current;
}

MekTessParameters::Transaction::Transaction(MekTessParameters& parameters) : _Parameters(parameters) {
  Transactions().Open(_Parameters);
}

MekTessParameters::Transaction::~Transaction() { Transactions().CloseOwn(_Parameters); }
