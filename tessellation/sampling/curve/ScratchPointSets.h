#pragma once

#include "platform/math/MekMathSetOfPointsND.h"
#include "platform/system/MekRIXManageMemory.h"

// The positions and parameters of the last curve or edge delivered as point sets. Process-wide and unlocked.
extern MekMathSetOfPointsND _MekTessPoints3D;
extern MekMathSetOfPointsND _MekTessParams;

// The modeller's memory-pressure callback: packs both sets, after emptying them when the event asks for it.
void MekRIXMemoryGarbageTessDisc(MekRIXEventGarbage event);

// Empties both sets for a new result, and makes sure that the modeller knows the callback.
void PrepareScratchPointSets();
