/*
 * Meshes a body in a forked child and takes the peak memory from wait4, which reports the usage of
 * that one child.
 */
#include "benchmarks/PeakMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "benchmarks/Cases.h"
#include "examples/TimedMesh.h"

namespace {

#ifdef __APPLE__
constexpr double kBytesPerUsageUnit = 1;
#else
constexpr double kBytesPerUsageUnit = 1024;
#endif

}  // namespace

double PeakBytesOfMeshing(const std::string& body, int triangles) {
  const pid_t child = fork();
  if (child == 0) {
    const SampleBody sample = LoadSeriesBody(body);
    const TimedMesh mesh(*sample._Body, SagForSize(sample, triangles), kDegrees);
    // A failed face gives exit status 1, which the parent turns into an exception just as it does
    // a crash.
    _exit(mesh.FailedFaceCount() > 0);
  }

  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || status != 0)
    throw std::runtime_error("cannot measure the memory of " + body);
  return static_cast<double>(usage.ru_maxrss) * kBytesPerUsageUnit;
}
