#pragma once

#include "benchmarks/Cases.h"
#include "benchmarks/FirstRun.h"

// Prints, in Markdown, how a whole run of the suite meets the targets, then its series and its bodies.
void PrintTables(const Measurements& measurements, const FirstRuns& firstRuns);
