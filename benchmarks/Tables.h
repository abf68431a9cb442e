#pragma once

#include <map>
#include <string>

#include "benchmarks/Cases.h"
#include "benchmarks/FirstRun.h"

// What a benchmark that ran to its end reported: its counters, and its mean real time per iteration in its own unit.
struct Reported {
  std::map<std::string, double> counters;
  double time = 0;
};
using Reports = std::map<std::string, Reported>;  // by the name of the benchmark, with its argument if it has one

// What a whole run of the suite measured, beside the benchmarks' own reports.
struct SuiteRun {
  Measurements measurements;
  FirstRuns firstRuns;
  std::map<std::string, double> bestOfThree;  // by the name of the benchmark
  Reports reports;
};

// Prints, in Markdown, how a whole run of the suite meets the targets, then its series and its bodies, then the cache
// road beside the direct one.
void PrintTables(const SuiteRun& run);
