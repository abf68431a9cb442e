/*
 * Keeps the two scratch sets and ties them to the memory manager: preparing a result declares the
 * callback while _TessDisc is unset, then empties both sets.
 */
#include "tessellation/sampling/curve/ScratchPointSets.h"

MekMathSetOfPointsND _MekTessPoints3D(3);
MekMathSetOfPointsND _MekTessParams(1);

void MekRIXMemoryGarbageTessDisc(MekRIXEventGarbage event) {
  for (MekMathSetOfPointsND* set : {&_MekTessPoints3D, &_MekTessParams}) {
    if (event == MekRIXGarbageReset) set->Reset();
    set->Pack();
  }
}

void PrepareScratchPointSets() {
  if (!MekRIXManageMemory::_TessDisc)
    MekRIXManageMemory::DeclareMemoryGarbage(MekRIXMemoryGarbageTessDisc, MekRIXManageMemory::kTessDiscKind);
  _MekTessPoints3D.Reset();
  _MekTessParams.Reset();
}
