// Times every body at both sags, and the scaling series. Takes the options of Google Benchmark, and --tables, which
// runs the whole suite, moves its usual output to the standard error and prints the tables of docs/performance.md.
// The library's messages are dropped, or written to the file that --library_log=FILE names.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "benchmarks/Cases.h"
#include "benchmarks/FirstRun.h"
#include "benchmarks/Tables.h"
#include "examples/TimedMesh.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekUnicodeString.h"

namespace {

Measurements measurements;
bool everyFaceMeshed = true;

// The first run, which takes its memory from the system, is left out. Google Benchmark reports the mean of the others;
// the best one, which other work on the machine disturbs least, is kept too.
void Measure(benchmark::State& state, const std::string& name, MekBody& body, double sag) {
  TimedMesh mesh;
  mesh.Run(body, sag, kDegrees);
  mesh.bestMs = std::numeric_limits<double>::infinity();
  int runs = 0;
  for (auto _ : state) {
    mesh.Run(body, sag, kDegrees);
    state.SetIterationTime(mesh.ms / 1000);
    ++runs;
  }
  // A body of half a second gets a run or two from the benchmark; the best of a few more is worth waiting for.
  for (; runs < kLeastRuns; ++runs) mesh.Run(body, sag, kDegrees);

  Measurement& measured = measurements.try_emplace(name, mesh.bestMs, mesh.TriangleCount()).first->second;
  measured.bestMs = std::min(measured.bestMs, mesh.bestMs);
  state.counters["best_ms"] = measured.bestMs;
  state.counters["triangles"] = static_cast<double>(measured.triangles);
  if (mesh.FailedFaceCount() > 0) {
    everyFaceMeshed = false;
    state.SkipWithError("a face failed");
  }
}

template <class Run>
void Register(const std::string& name, Run run) {
  benchmark::RegisterBenchmark(name.c_str(), run)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void RegisterBody(const std::string& body, const Fineness& fineness) {
  const std::string name = BenchmarkName(body, fineness);
  Register(name, [=](benchmark::State& state) {
    const SampleBody sample = LoadBody(body);
    Measure(state, name, *sample._Body, sample._Sag * fineness.sagFactor);
  });
}

void RegisterSeries(const std::string& body, int size) {
  const std::string name = BenchmarkName(body, size);
  Register(name, [=](benchmark::State& state) {
    const SampleBody sample = LoadSeriesBody(body);
    Measure(state, name, *sample._Body, SagForSize(sample, size));
  });
}

void RegisterAll() {
  for (const Fineness& fineness : kFinenesses)
    for (const BodyCase& body : BodyCases()) RegisterBody(body.name, fineness);
  for (const std::string& body : SeriesBodies())
    for (const int size : kSeriesSizes) RegisterSeries(body, size);
}

// Shows the progress and keeps what every benchmark that ran to its end reported.
class KeepingReporter final : public benchmark::ConsoleReporter {
 public:
  explicit KeepingReporter(Reports& reports) : ConsoleReporter(OO_None), _Reports(reports) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& arguments = run.run_name.args;
      Reported& reported = _Reports[run.run_name.function_name + (arguments.empty() ? "" : "/" + arguments)];
      for (const auto& [name, counter] : run.counters) reported.counters[name] = counter.value;
      reported.time = run.GetAdjustedRealTime();
    }
  }

 private:
  Reports& _Reports;
};

void RunAndPrintTables() {
  SuiteRun run;
  run.firstRuns = MeasureFirstRuns();
  run.bestOfThree = MeasureBestOfThree();

  KeepingReporter progress(run.reports);
  progress.SetOutputStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&progress, "all");
  run.measurements = measurements;
  PrintTables(run);
}

// Takes --library_log=FILE out of the arguments and gives the name, empty without it.
std::string TakeLibraryLog(int& argc, char** argv) {
  constexpr std::string_view kOption = "--library_log=";
  std::string file;
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    if (const std::string_view word = argv[k]; word.starts_with(kOption))
      file = word.substr(kOption.size());
    else
      argv[kept++] = argv[k];
  }
  argc = kept;
  return file;
}

// The library's messages go to the sink while it lives.
class LibraryLog {
 public:
  explicit LibraryLog(const std::string& file) : _Sink(MekUnicodeString(file), MekRIXOutput::kTruncate) {
    MekRIXOutput::SetOut(&_Sink);  // a sink on an empty name drops what it is given
  }
  ~LibraryLog() { MekRIXOutput::SetOut(nullptr); }
  LibraryLog(const LibraryLog&) = delete;
  LibraryLog& operator=(const LibraryLog&) = delete;

 private:
  MekRIXOutput _Sink;
};

}  // namespace

int main(int argc, char** argv) try {
  const LibraryLog libraryLog(TakeLibraryLog(argc, argv));
  benchmark::Initialize(&argc, argv);
  const bool wantsTables = argc == 2 && std::string_view(argv[1]) == "--tables";
  if (!wantsTables && benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  RegisterAll();
  if (wantsTables)
    RunAndPrintTables();
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return everyFaceMeshed ? 0 : 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "mesh_benchmarks: %s\n", error.what());
  return 2;
}
