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

void PrintSeriesTargets(const Measurements& measurements, const FirstRuns& firstRuns, const std::string& body) {
  const std::string small = BenchmarkName(body, kSeriesSizes.front()), large = BenchmarkName(body, kSeriesSizes.back());
  const auto printGrowth = [&](const std::string& runs, const Measurement& from, const Measurement& to) {
    PrintTarget("Growth of the time per triangle, `" + body + "`, " + runs, kGrowthPerTriangle,
                MicrosecondsPerTriangle(to) / MicrosecondsPerTriangle(from));
  };
  const FirstRun& largest = firstRuns.at(large);
  printGrowth("first run", firstRuns.at(small).time, largest.time);
  printGrowth("repeated", measurements.at(small), measurements.at(large));
  PrintTarget("Peak bytes per triangle at a million, `" + body + '`', kBytesPerTriangle,
              largest.peakBytes / static_cast<double>(largest.time.triangles));
}

void PrintHolesTarget(const Measurements& measurements, const Fineness& fineness) {
  const auto msOf = [&](const char* body) { return measurements.at(BenchmarkName(body, fineness)).bestMs; };
  PrintTarget(std::string("Time of `shape_plate_32` over that of `shape_plate_16`, ") + fineness.name + " sag",
              kGrowthWithHoles, msOf("shape_plate_32") / msOf("shape_plate_16"));
}

void PrintTargets(const Measurements& measurements, const FirstRuns& firstRuns) {
  std::puts("| Figure | Target | Measured | Met |\n|---|---|--:|---|");
  for (std::size_t fineness = 0; fineness < kFinenesses.size(); ++fineness) PrintSpeedUpTargets(measurements, fineness);
  for (const Fineness& fineness : kFinenesses) PrintHolesTarget(measurements, fineness);
  for (const std::string& body : SeriesBodies()) PrintSeriesTargets(measurements, firstRuns, body);
}

void PrintSeries(const Measurements& measurements, const FirstRuns& firstRuns) {
  std::puts("\n| Series | Triangles | First run: µs per triangle | Repeated: µs per triangle | Peak MB |");
  std::puts("|---|--:|--:|--:|--:|");
  for (const std::string& body : SeriesBodies())
    for (const int size : kSeriesSizes) {
      const std::string name = BenchmarkName(body, size);
      const auto& [first, peakBytes] = firstRuns.at(name);
      std::printf("| `%s` | %zu | %.2f | %.2f | %.0f |\n", body.c_str(), first.triangles,
                  MicrosecondsPerTriangle(first), MicrosecondsPerTriangle(measurements.at(name)), peakBytes / 1e6);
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

void PrintTables(const Measurements& measurements, const FirstRuns& firstRuns) {
  if (!SeriesBodies().empty()) {
    PrintTargets(measurements, firstRuns);
    PrintSeries(measurements, firstRuns);
  }
  PrintBodies(measurements);
}
