#pragma once

#include <gtest/gtest.h>

#include "platform/system/MekTemporaryArray.h"

// Calls the call with its n-th request for memory refused, for n = 1 on, until a call makes fewer requests than n;
// that last call ran whole. The refusal still set after a call is cleared, then the check runs, with memory given
// again, on what the refused call left behind.
template <class Call, class Check>
void RefuseEachRequest(Call call, Check check) {
  for (long n = 1; n < 100000; ++n) {
    MekFailAllocation(n);
    call(n);
    const bool ranWhole = MekFailAllocation(0) > 0;
    check(n);
    if (ranWhole) return;
  }
  ADD_FAILURE() << "the call never ends its requests";
}

template <class Call>
void RefuseEachRequest(Call call) {
  RefuseEachRequest(call, [](long /*n*/) {});
}

// Runs the step with the refusal that is set held back, for what a sweep makes ready before the call it sweeps.
template <class Step>
void WithMemoryGiven(Step step) {
  const long pending = MekFailAllocation(0);
  step();
  MekFailAllocation(pending);
}
