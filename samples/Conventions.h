#pragma once

#include <span>

#include "samples/BodyBuilder.h"

// The checks behind BodyBuilder. Each throws a std::invalid_argument that says what is wrong. The uses given to them
// have their p-curves.

void Require(bool condition, const char* complaint);

// The largest distance found between an edge's curve and the p-curve of a use.
double GapOf(const EdgeUse& use);

void CheckHeadToTail(const EdgeChain& chain);
void CheckLoop(const EdgeChain& loop, bool isOuter, const MekSurLimits& box, double maxGap);

// Every edge of a loop has two uses, and they run against each other seen from outside: the sense of each use times
// its face's orientation in the shell sums to 0.
void CheckClosed(std::span<MekFace* const> faces, std::span<const short> inShell);
