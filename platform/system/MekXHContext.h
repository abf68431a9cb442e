#pragma once

#include "platform/system/MekError.h"

// An error frame of the modeller: an operation run inside it that raises a modeller error ends there, and the frame
// answers false. Running out of memory is not kept: it passes on to the caller, as from every frame.
class MekXHContext {
 public:
  template <class Operation>
  static bool Run(Operation operation) {
    try {
      operation();
      return true;
    } catch (const MekRIXNoMoreMemoryError&) {
      throw;
    } catch (const MekError&) {
      return false;
    }
  }
};
