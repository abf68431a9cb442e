#include "benchmarks/Tables.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Target {
  enum Side { kAtLeast, kAtMost } side;
  double limit;
};

constexpr Target kMedianSpeedUp{Target::kAtLeast, 10};
constexpr Target kLeastSpeedUp{Target::kAtLeast, 2};
constexpr Target kGrowthPerTriangle{Target::kAtMost, 1.5};
constexpr Target kGrowthWithHoles{Target::kAtMost, 8};
constexpr Target kBytesPerTriangle{Target::kAtMost, 1024};

void PrintTarget(const std::string& figure, const Target& target, double measured) {
  const bool isFloor = target.side == Target::kAtLeast;
  const bool isMet = isFloor ? measured >= target.limit : measured <= target.limit;
  std::printf("| %s | at %s %g | %.*f | %s |\n", figure.c_str(), isFloor ? "least" : "most", target.limit,
              measured < 100 ? 2 : 0, measured, isMet ? "yes" : "**no**");
}

double MicrosecondsPerTriangle(const Measurement& measured) {
  return 1000 * measured.bestMs / static_cast<double>(measured.triangles);
}

void PrintSpeedUpTargets(const Measurements& measurements, std::size_t fineness) {
  std::vector<std::pair<double, std::string>> speedUps;
  for (const auto& [body, referenceMs] : BodyCases()) {
    const double ms = measurements.at(BenchmarkName(body, kFinenesses[fineness])).bestMs;
    speedUps.emplace_back(referenceMs.value()[fineness] / ms, body);
  }

  std::ranges::sort(speedUps);
  const double median = (speedUps[(speedUps.size() - 1) / 2].first + speedUps[speedUps.size() / 2].first) / 2;
  const std::string sag = std::string(kFinenesses[fineness].name) + " sag";
  PrintTarget("Median speed-up, " + sag, kMedianSpeedUp, median);
  PrintTarget("Least speed-up, " + sag + " (`" + speedUps[0].second + "`)", kLeastSpeedUp, speedUps[0].first);
}

void PrintSeriesTarget(const Measurements& measurements, const std::string& body) {
  const auto costAt = [&](int size) { return MicrosecondsPerTriangle(measurements.at(BenchmarkName(body, size))); };
  PrintTarget("Time per triangle at a million, over that at ten thousand, `" + body + '`', kGrowthPerTriangle,
              costAt(kSeriesSizes.back()) / costAt(kSeriesSizes.front()));
}

void PrintHolesTarget(const Measurements& measurements, const Fineness& fineness) {
  const auto msOf = [&](const char* body) { return measurements.at(BenchmarkName(body, fineness)).bestMs; };
  PrintTarget(std::string("Time of `shape_plate_32` over that of `shape_plate_16`, ") + fineness.name + " sag",
              kGrowthWithHoles, msOf("shape_plate_32") / msOf("shape_plate_16"));
}

void PrintTargets(const Measurements& measurements, const std::map<std::string, double>& peakBytes) {
  std::puts("| Figure | Target | Measured | Met |\n|---|---|--:|---|");
  for (std::size_t fineness = 0; fineness < kFinenesses.size(); ++fineness) PrintSpeedUpTargets(measurements, fineness);
  for (const std::string& body : SeriesBodies()) PrintSeriesTarget(measurements, body);
  for (const Fineness& fineness : kFinenesses) PrintHolesTarget(measurements, fineness);
  for (const std::string& body : SeriesBodies()) {
    const std::size_t triangles = measurements.at(BenchmarkName(body, kSeriesSizes.back())).triangles;
    PrintTarget("Peak bytes per triangle at a million, `" + body + '`', kBytesPerTriangle,
                peakBytes.at(body) / static_cast<double>(triangles));
  }
}

void PrintSeries(const Measurements& measurements) {
  std::puts("\n| Series | Triangles | ms | µs per triangle |\n|---|--:|--:|--:|");
  for (const std::string& body : SeriesBodies())
    for (const int size : kSeriesSizes) {
      const Measurement& measured = measurements.at(BenchmarkName(body, size));
      std::printf("| `%s` | %zu | %.2f | %.3f |\n", body.c_str(), measured.triangles, measured.bestMs,
                  MicrosecondsPerTriangle(measured));
    }
}

void PrintBodies(const Measurements& measurements) {
  std::puts("\n| Body | Coarse: triangles | ms | speed-up | Fine: triangles | ms | speed-up |");
  std::puts("|---|--:|--:|--:|--:|--:|--:|");
  for (const auto& [body, referenceMs] : BodyCases()) {
    std::printf("| `%s` |", body.c_str());
    for (std::size_t fineness = 0; fineness < kFinenesses.size(); ++fineness) {
      const Measurement& measured = measurements.at(BenchmarkName(body, kFinenesses[fineness]));
      std::printf(" %zu | %.3f |", measured.triangles, measured.bestMs);
      if (referenceMs) std::printf(" %.1f", (*referenceMs)[fineness] / measured.bestMs);
      std::printf(" |");
    }
    std::puts("");
  }
}

}  // namespace

void PrintTables(const Measurements& measurements, const std::map<std::string, double>& peakBytes) {
  if (!SeriesBodies().empty()) {
    PrintTargets(measurements, peakBytes);
    PrintSeries(measurements);
  }
  PrintBodies(measurements);
}
