#pragma once

#include <map>
#include <string>

#include "benchmarks/Cases.h"

// Prints, in Markdown, how a whole run of the suite meets the targets, then its series and its bodies. `peakBytes` has
// the peak memory of each body of the series at the largest size.
void PrintTables(const Measurements& measurements, const std::map<std::string, double>& peakBytes);
