#pragma once

#include <map>
#include <string>

#include "benchmarks/Cases.h"

// The first mesh of a process, which has to get all its memory from the system.
struct FirstRun {
  Measurement time;
  double peakBytes = 0;  // resident, of the whole process
};
using FirstRuns = std::map<std::string, FirstRun>;  // by the name of the benchmark

// Runs every size of every series in child processes. They start with this process's memory, so ask before any other
// work.
FirstRuns MeasureFirstRuns();

// The best of three runs of a fresh process at each sag of every body that has reference times, as
// `mesh_body --repeat 3` times them, in ms by the name of the benchmark. Ask before any other work too.
std::map<std::string, double> MeasureBestOfThree();
