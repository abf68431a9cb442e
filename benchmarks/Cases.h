#pragma once

// What is measured. Without the models folder, the built-in bodies stand in, with no reference times and no series.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/model/MekTessParam.h"
#include "samples/SampleBody.h"

inline constexpr double kDegrees = 30;

// The fewest timed runs of which a body's best time is kept, however long a run takes.
inline constexpr int kLeastRuns = 5;

struct Fineness {
  const char* name;
  double sagFactor;  // times the body's own sag
};
inline constexpr std::array kFinenesses = {Fineness{"coarse", 1}, Fineness{"fine", 0.1}};

// The sizes of a scaling series, in triangles.
inline constexpr std::array kSeriesSizes = {10'000, 100'000, 1'000'000};

struct BodyCase {
  std::string name;
  std::optional<std::array<double, kFinenesses.size()>> referenceMs = {};
};

struct Measurement {
  double bestMs = 0;
  std::size_t triangles = 0;
};
using Measurements = std::map<std::string, Measurement>;  // by the name of the benchmark

std::vector<BodyCase> BodyCases();
std::vector<std::string> SeriesBodies();

std::string BenchmarkName(const std::string& body, const Fineness& fineness);
std::string BenchmarkName(const std::string& body, int seriesSize);

SampleBody LoadBody(const std::string& name);
// A model of that name in the models folder, or a built-in body.
bool HasBody(const std::string& name);
// At the small scale, since the largest size needs a sag below the resolution of the normal one.
SampleBody LoadSeriesBody(const std::string& name);
// The sag at which a doubly curved body has about so many triangles.
// The cache's parameter of the explicit mode for the body: its own sag, no step, the angle of every case.
MekTessParam CacheParameterFor(const SampleBody& sample);

double SagForSize(const SampleBody& sample, int triangles);

class MekHZKTessBody;

// A sample and its tessellated body under CacheParameterFor, released at the end; null when the run fails.
struct TessellatedSample {
  SampleBody sample;
  MekHZKTessBody* body = nullptr;
  explicit TessellatedSample(const std::string& name);
  TessellatedSample(const TessellatedSample&) = delete;
  TessellatedSample& operator=(const TessellatedSample&) = delete;
  ~TessellatedSample();
};
