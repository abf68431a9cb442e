#pragma once

#include "platform/system/MekInstrumentation.h"

// Counts the mesher's runs from its construction on, by the tessellation brackets that every run opens.
class MesherRuns {
 public:
  MesherRuns() : _Start(MekRIXTransaction::GetNbTessellationRuns()) {}
  long Count() const { return MekRIXTransaction::GetNbTessellationRuns() - _Start; }

 private:
  long _Start;
};
