/*
 * Times meshing in forked children, so that no run profits from memory that an earlier one
 * obtained. InChildProcess runs a piece of work in a child and brings its result back through a
 * pipe; the measuring functions differ in what they pass to it. First runs mesh once a child,
 * while the best of three repeats within one.
 */
#include "benchmarks/FirstRun.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "examples/TimedMesh.h"

namespace {

constexpr int kAttempts = 5;
constexpr int kRunsLikeTheReference = 3;

#ifdef __APPLE__
constexpr double kBytesPerUsageUnit = 1;
#else
// Linux gives ru_maxrss in kilobytes, macOS in bytes.
constexpr double kBytesPerUsageUnit = 1024;
#endif

// The result of the work, which must be plain data.
template <class Work>
auto InChildProcess(Work work) {
  // Only the bytes of the result cross the pipe, so a pointer in it would mean nothing to the
  // parent.
  decltype(work()) result{};
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("cannot open a pipe");
  const pid_t child = fork();
  if (child == 0) {
    result = work();
    // _exit leaves out the exit handlers and the flushing of output buffers inherited from the
    // parent, which would otherwise be printed twice.
    _exit(write(ends[1], &result, sizeof result) < 0);
  }
  // With this end still open, the read below would wait forever for a child that died without
  // answering.
  close(ends[1]);
  const bool hasAnswered = read(ends[0], &result, sizeof result) == sizeof result;
  close(ends[0]);
  if (child < 0 || waitpid(child, nullptr, 0) != child || !hasAnswered)
    throw std::runtime_error("a child process failed");
  return result;
}

FirstRun MeshOnce(MekBody& body, double sag) {
  TimedMesh mesh;
  mesh.Run(body, sag, kDegrees);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {{mesh.ms, mesh.TriangleCount()}, static_cast<double>(usage.ru_maxrss) * kBytesPerUsageUnit};
}

FirstRun FastestFirstRun(const SampleBody& sample, int size) {
  // The trial mesh gets a child as well, or its memory would be passed on to the timed ones.
  const double sag = InChildProcess([&] { return SagForSize(sample, size); });
  std::vector<FirstRun> runs(kAttempts);
  for (FirstRun& run : runs) run = InChildProcess([&] { return MeshOnce(*sample._Body, sag); });
  // The peak memory returned is that of the fastest run, not the lowest of the five.
  return std::ranges::min(runs, {}, [](const FirstRun& run) { return run.time.bestMs; });
}

}  // namespace

FirstRuns MeasureFirstRuns() {
  FirstRuns runs;
  for (const std::string& body : SeriesBodies())
    for (const int size : kSeriesSizes) runs[BenchmarkName(body, size)] = FastestFirstRun(LoadSeriesBody(body), size);
  return runs;
}

std::map<std::string, double> MeasureBestOfThree() {
  std::map<std::string, double> runs;
  for (const BodyCase& body : BodyCases()) {
    if (!body.referenceMs) continue;
    for (const Fineness& fineness : kFinenesses)
      runs[BenchmarkName(body.name, fineness)] = InChildProcess([&] {
        const SampleBody sample = LoadBody(body.name);
        TimedMesh mesh;
        for (int run = 0; run < kRunsLikeTheReference; ++run)
          mesh.Run(*sample._Body, sample._Sag * fineness.sagFactor, kDegrees);
        return mesh.bestMs;
      });
  }
  return runs;
}
