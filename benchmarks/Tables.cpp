/*
 * Prints the results of a suite run to standard output as Markdown tables. PrintTables starts with
 * the targets and the series, if there are series bodies, and goes on to the single bodies and the
 * cache road. The tables of direct meshing look their figures up with at, so a missing one throws;
 * those of the cache road use Find and leave out, blank or mark what was not reported. All are
 * joined by the strings of BenchmarkName, with a prefix such as "rebuild/" or "decode/" for
 * reports.
 */
#include "benchmarks/Tables.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A bound on a figure from below or above; a figure equal to the limit meets it.
struct Target {
  enum Side { kAtLeast, kAtMost } side;
  double limit;
};

constexpr Target kMedianSpeedUp{Target::kAtLeast, 10};
constexpr Target kLeastSpeedUp{Target::kAtLeast, 2};
// Compares the largest size of a series with the smallest; 1 would mean that time grows exactly
// with the number of triangles.
constexpr Target kGrowthPerTriangle{Target::kAtMost, 1.5};
constexpr Target kGrowthWithHoles{Target::kAtMost, 8};
constexpr Target kBytesPerTriangle{Target::kAtMost, 1024};

// Figures below 100 get two decimals and larger ones none. The verdict uses the unrounded figure,
// so 9.999 against "at least 10" is printed as 10.00 and still not met.
void PrintTarget(const std::string& figure, const Target& target, double measured) {
  const bool isFloor = target.side == Target::kAtLeast;
  const bool isMet = isFloor ? measured >= target.limit : measured <= target.limit;
  std::printf("| %s | at %s %g | %.*f | %s |\n", figure.c_str(), isFloor ? "least" : "most", target.limit,
              measured < 100 ? 2 : 0, measured, isMet ? "yes" : "**no**");
}

double MicrosecondsPerTriangle(const Measurement& measured) {
  // The factor turns ms into µs: 250 ms for 100,000 triangles are 2.5 µs each.
  return 1000 * measured.bestMs / static_cast<double>(measured.triangles);
}

// Sorts the caller's values in place, and callers then take the ends as smallest and largest. The
// list must not be empty, since size() - 1 would wrap around. Four values average the ones at 1
// and 2; with five, both indices are 2.
double Median(std::vector<std::pair<double, std::string>>& values) {
  std::ranges::sort(values);
  return (values[(values.size() - 1) / 2].first + values[values.size() / 2].first) / 2;
}

// The reference's best of three runs over ours, as mesh_body --repeat 3 gives them.
void PrintSpeedUpTargets(const SuiteRun& run, std::size_t fineness) {
  std::vector<std::pair<double, std::string>> speedUps;
  // value() throws for a body without reference times. PrintTables comes here only when there are
  // series bodies, which takes rows in the reference table, and then every body has its times.
  for (const auto& [body, referenceMs] : BodyCases())
    speedUps.emplace_back(
        referenceMs.value()[fineness] / run.bestOfThree.at(BenchmarkName(body, kFinenesses[fineness])), body);

  // Has to come before speedUps[0] is read below, as its sorting puts the least speed-up first.
  const double median = Median(speedUps);
  const std::string sag = std::string(kFinenesses[fineness].name) + " sag";
  PrintTarget("Median speed-up, " + sag, kMedianSpeedUp, median);
  PrintTarget("Least speed-up, " + sag + " (`" + speedUps[0].second + "`)", kLeastSpeedUp, speedUps[0].first);
}

// Judges growth twice, on first runs and on repeated ones, because only the first runs include
// getting memory from the system. Both compare the first and last of kSeriesSizes.
void PrintSeriesTargets(const Measurements& measurements, const FirstRuns& firstRuns, const std::string& body) {
  const std::string small = BenchmarkName(body, kSeriesSizes.front()), large = BenchmarkName(body, kSeriesSizes.back());
  const auto printGrowth = [&](const std::string& runs, const Measurement& from, const Measurement& to) {
    PrintTarget("Growth of the time per triangle, `" + body + "`, " + runs, kGrowthPerTriangle,
                MicrosecondsPerTriangle(to) / MicrosecondsPerTriangle(from));
  };
  const FirstRun& largest = firstRuns.at(large);
  printGrowth("first run", firstRuns.at(small).time, largest.time);
  printGrowth("repeated", measurements.at(small), measurements.at(large));
  // The peak is that of the whole process, loaded body included, and is divided by the triangles
  // really made, not by the size asked for.
  PrintTarget("Peak bytes per triangle at a million, `" + body + '`', kBytesPerTriangle,
              largest.peakBytes / static_cast<double>(largest.time.triangles));
}

void PrintHolesTarget(const Measurements& measurements, const Fineness& fineness) {
  const auto msOf = [&](const char* body) { return measurements.at(BenchmarkName(body, fineness)).bestMs; };
  PrintTarget(std::string("Time of `shape_plate_32` over that of `shape_plate_16`, ") + fineness.name + " sag",
              kGrowthWithHoles, msOf("shape_plate_32") / msOf("shape_plate_16"));
}

void PrintTargets(const SuiteRun& run) {
  std::puts("| Figure | Target | Measured | Met |\n|---|---|--:|---|");
  for (std::size_t fineness = 0; fineness < kFinenesses.size(); ++fineness) PrintSpeedUpTargets(run, fineness);
  for (const Fineness& fineness : kFinenesses) PrintHolesTarget(run.measurements, fineness);
  for (const std::string& body : SeriesBodies()) PrintSeriesTargets(run.measurements, run.firstRuns, body);
}

void PrintSeries(const Measurements& measurements, const FirstRuns& firstRuns) {
  std::puts("\n| Series | Triangles | First run: µs per triangle | Repeated: µs per triangle | Peak MB |");
  std::puts("|---|--:|--:|--:|--:|");
  for (const std::string& body : SeriesBodies())
    for (const int size : kSeriesSizes) {
      const std::string name = BenchmarkName(body, size);
      // The triangles printed are those of the first run, which only come near the nominal size.
      const auto& [first, peakBytes] = firstRuns.at(name);
      std::printf("| `%s` | %zu | %.2f | %.2f | %.0f |\n", body.c_str(), first.triangles,
                  MicrosecondsPerTriangle(first), MicrosecondsPerTriangle(measurements.at(name)), peakBytes / 1e6);
    }
}

void PrintBodies(const SuiteRun& run) {
  std::puts("\n| Body | Coarse: triangles | ms | best of 3 | speed-up | Fine: triangles | ms | best of 3 | speed-up |");
  std::puts("|---|--:|--:|--:|--:|--:|--:|--:|--:|");
  for (const auto& [body, referenceMs] : BodyCases()) {
    std::printf("| `%s` |", body.c_str());
    for (std::size_t fineness = 0; fineness < kFinenesses.size(); ++fineness) {
      const std::string name = BenchmarkName(body, kFinenesses[fineness]);
      const Measurement& measured = run.measurements.at(name);
      std::printf(" %zu | %.3f |", measured.triangles, measured.bestMs);
      if (referenceMs) {
        const double bestOfThree = run.bestOfThree.at(name);
        std::printf(" %.3f | %.1f |", bestOfThree, (*referenceMs)[fineness] / bestOfThree);
      } else {
        // Two blank cells stand for the best of three and the speed-up, so that the fine columns
        // stay under their headings.
        std::printf(" | |");
      }
    }
    std::puts("");
  }
}

// --- The cache road beside the direct one ---

constexpr Target kMedianRebuildSpeedUp{Target::kAtLeast, 5};
// With a limit of 0 judged on the worst body, a single heap block in one body's decoding is enough
// to miss it.
constexpr Target kAllocationsPerDecodedFace{Target::kAtMost, 0};

// The pointer leads into the map itself, so it holds only as long as that entry does.
const Reported* Find(const Reports& reports, const std::string& name) {
  const auto found = reports.find(name);
  return found == reports.end() ? nullptr : &found->second;
}

// A missing counter reads as 0, the same as one reported as 0, so callers check a counter before
// dividing by it.
double CounterOf(const Reported& reported, const std::string& counter) {
  const auto found = reported.counters.find(counter);
  return found == reported.counters.end() ? 0 : found->second;
}

// A body's direct mesh over its rebuild from the caches, both the best of many runs; none when either failed.
std::optional<double> RebuildSpeedUp(const SuiteRun& run, const std::string& body, const Fineness& fineness) {
  // For the fine torus this is "fine/torus", and its report is "rebuild/fine/torus".
  const std::string name = BenchmarkName(body, fineness);
  const auto direct = run.measurements.find(name);
  const Reported* rebuilt = Find(run.reports, "rebuild/" + name);
  if (direct == run.measurements.end() || !rebuilt || CounterOf(*rebuilt, "best_ms") <= 0) return {};
  return direct->second.bestMs / CounterOf(*rebuilt, "best_ms");
}

// The median and the worst of a figure over the bodies, with the worst body.
struct Spread {
  double median = 0;
  std::pair<double, std::string> worst;
  // While this is true, median and worst hold no figures and must not be printed.
  bool isEmpty = true;
};

// Worst is the largest figure, or the smallest when smallIsWorse.
Spread SpreadOf(std::vector<std::pair<double, std::string>> values, bool smallIsWorse) {
  // The values are this function's own copy, so sorting them leaves the caller's order alone.
  Spread spread;
  if (values.empty()) return spread;
  spread.isEmpty = false;
  spread.median = Median(values);
  // Relies on the sorting done by Median. From 3, 1 and 8 the median is 3 and the worst 8, or 1
  // when small is worse.
  spread.worst = smallIsWorse ? values.front() : values.back();
  return spread;
}

// One figure of every body that a benchmark family reported, per triangle when asked.
std::vector<std::pair<double, std::string>> FigureOfBodies(const SuiteRun& run, const std::string& family,
                                                           const Fineness& fineness, const std::string& counter,
                                                           bool perTriangle) {
  std::vector<std::pair<double, std::string>> values;
  for (const BodyCase& body : BodyCases()) {
    const Reported* reported = Find(run.reports, family + '/' + BenchmarkName(body.name, fineness));
    // A body without a report is left out rather than counted as 0, which would pull the median
    // down.
    if (!reported) continue;
    const double triangles = CounterOf(*reported, "triangles");
    if (perTriangle && triangles <= 0) continue;
    // A model of 4,000 bytes with 500 triangles gives 8 per triangle. A report that lacks the
    // counter does enter, as 0.
    values.emplace_back(CounterOf(*reported, counter) / (perTriangle ? triangles : 1), body.name);
  }
  return values;
}

void PrintCacheTargets(const SuiteRun& run) {
  std::puts("\n| Figure | Target | Measured | Met |\n|---|---|--:|---|");
  for (const Fineness& fineness : kFinenesses) {
    std::vector<std::pair<double, std::string>> speedUps;
    for (const BodyCase& body : BodyCases())
      if (const std::optional<double> speedUp = RebuildSpeedUp(run, body.name, fineness))
        speedUps.emplace_back(*speedUp, body.name);
    // Median needs at least one value, so a sag at which no body has a speed-up gets no row.
    if (speedUps.empty()) continue;
    PrintTarget(std::string("Median speed-up of the rebuild over meshing, ") + fineness.name + " sag",
                kMedianRebuildSpeedUp, Median(speedUps));
  }
  // Both sags go into one list and give one row, so the body named may be the worst at either.
  std::vector<std::pair<double, std::string>> allocations;
  for (const Fineness& fineness : kFinenesses)
    for (auto& value : FigureOfBodies(run, "decode", fineness, "allocations_per_face", false))
      allocations.push_back(std::move(value));
  if (const Spread spread = SpreadOf(allocations, false); !spread.isEmpty)
    PrintTarget("Most heap blocks of a decoded face, warm (`" + spread.worst.second + "`)", kAllocationsPerDecodedFace,
                spread.worst.first);
}

// The format is used once for each of the two figures, so it must hold exactly one conversion for
// a double, such as "%.1f".
void PrintSpreadRow(const std::string& figure, const Spread& spread, const char* format) {
  if (spread.isEmpty) return;
  std::printf("| %s | ", figure.c_str());
  std::printf(format, spread.median);
  std::printf(" | ");
  std::printf(format, spread.worst.first);
  std::printf(" | `%s` |\n", spread.worst.second.c_str());
}

void PrintCacheSizes(const SuiteRun& run) {
  std::puts("\n| Figure | Median body | Worst body | Worst |\n|---|--:|--:|---|");
  for (const Fineness& fineness : kFinenesses) {
    const std::string sag = std::string(", ") + fineness.name + " sag";
    // For sizes the largest figure is the worst, hence the false passed on to SpreadOf.
    const auto perTriangle = [&](const char* family, const char* counter) {
      return SpreadOf(FigureOfBodies(run, family, fineness, counter, true), false);
    };
    PrintSpreadRow("Saved model, bytes per triangle" + sag, perTriangle("rebuild", "model_bytes"), "%.1f");
    PrintSpreadRow("Classic caches in it, bytes per triangle" + sag, perTriangle("rebuild", "cache_bytes"), "%.1f");
    PrintSpreadRow("Codec blobs, bytes per triangle" + sag, perTriangle("decode", "blob_bytes"), "%.1f");
    PrintSpreadRow("&nbsp; of which connectivity" + sag, perTriangle("decode", "connectivity_bytes"), "%.1f");
    PrintSpreadRow("&nbsp; of which points" + sag, perTriangle("decode", "point_bytes"), "%.1f");
    PrintSpreadRow("&nbsp; of which normals and tangents" + sag, perTriangle("decode", "normal_bytes"), "%.1f");
    PrintSpreadRow("&nbsp; of which parameters" + sag, perTriangle("decode", "parameter_bytes"), "%.1f");
    std::vector<std::pair<double, std::string>> speeds;
    // A speed of 0 means that none was reported; kept, it would be taken for the slowest body, as
    // small is worse here.
    for (const auto& [perSecond, body] : FigureOfBodies(run, "decode", fineness, "items_per_second", false))
      if (perSecond > 0) speeds.emplace_back(perSecond / 1e6, body);
    PrintSpreadRow("Decoded face meshes, million triangles a second" + sag, SpreadOf(speeds, true), "%.2f");
    // These counters are already per face, so they are not divided by triangles.
    const auto perFace = [&](const char* family, const char* counter) {
      return SpreadOf(FigureOfBodies(run, family, fineness, counter, false), false);
    };
    PrintSpreadRow("Heap blocks of a decoded face, warm" + sag, perFace("decode", "allocations_per_face"), "%.2f");
    PrintSpreadRow("Platform requests of a decoded face, warm" + sag, perFace("decode", "requests_per_face"), "%.2f");
    PrintSpreadRow("Heap blocks of a rebuilt face, warm" + sag, perFace("rebuild", "allocations_per_face"), "%.1f");
    PrintSpreadRow("Platform requests of a rebuilt face, warm" + sag, perFace("rebuild", "requests_per_face"), "%.1f");
  }
  // This row closes the same table: its one figure stands in the median column and the two for the
  // worst body stay blank.
  if (const Reported* million = Find(run.reports, "Codec/FaceDecode/1000000"))
    std::printf("| Decoding one face of a million triangles, million triangles a second | %.2f | | |\n",
                CounterOf(*million, "items_per_second") / 1e6);
}

void PrintSaveAndLoad(const SuiteRun& run) {
  std::puts("\n| Largest body | Model MB | Save ms | Save: peak heap MB | Load ms | Load: peak heap MB |");
  std::puts("|---|--:|--:|--:|--:|--:|");
  for (const auto& [name, saved] : run.reports) {
    if (!name.starts_with("save/")) continue;
    // Cuts off the five characters of "save/", so that "save/x" finds its partner "load/x"; a body
    // with only one of the two gets no row.
    const std::string body = name.substr(5);
    const Reported* loaded = Find(run.reports, "load/" + body);
    if (!loaded) continue;
    // The times go out unconverted under headings in ms, so both benchmarks have to report in that
    // unit.
    std::printf("| `%s` | %.2f | %.2f | %.1f | %.2f | %.1f |\n", body.c_str(), CounterOf(saved, "model_bytes") / 1e6,
                saved.time, CounterOf(saved, "peak_heap_bytes") / 1e6, loaded->time,
                CounterOf(*loaded, "peak_heap_bytes") / 1e6);
  }
}

// Each branch below prints exactly one cell, whether or not there is a figure, so a row keeps its
// name and four cells for each sag.
void PrintCacheBodies(const SuiteRun& run) {
  std::puts(
      "\n| Body | Coarse: direct ms | rebuild ms | speed-up | decode, Mtri/s | Fine: direct ms | rebuild ms | "
      "speed-up | decode, Mtri/s |");
  std::puts("|---|--:|--:|--:|--:|--:|--:|--:|--:|");
  for (const BodyCase& body : BodyCases()) {
    std::printf("| `%s` |", body.name.c_str());
    for (const Fineness& fineness : kFinenesses) {
      const std::string name = BenchmarkName(body.name, fineness);
      const auto direct = run.measurements.find(name);
      const Reported* rebuilt = Find(run.reports, "rebuild/" + name);
      const Reported* decoded = Find(run.reports, "decode/" + name);
      if (direct != run.measurements.end())
        std::printf(" %.3f |", direct->second.bestMs);
      else
        std::printf(" |");
      // The rebuild is the one column that says "failed" when its report is missing; the others
      // stay blank.
      if (rebuilt)
        std::printf(" %.3f |", CounterOf(*rebuilt, "best_ms"));
      else
        std::printf(" failed |");
      if (const std::optional<double> speedUp = RebuildSpeedUp(run, body.name, fineness))
        std::printf(" %.1f |", *speedUp);
      else
        std::printf(" |");
      // A report without triangles decoded nothing, so its speed is left blank and not shown as 0.
      if (decoded && CounterOf(*decoded, "triangles") > 0)
        std::printf(" %.1f |", CounterOf(*decoded, "items_per_second") / 1e6);
      else
        std::printf(" |");
    }
    std::puts("");
  }
}

void PrintCacheRoad(const SuiteRun& run) {
  PrintCacheTargets(run);
  PrintCacheSizes(run);
  PrintSaveAndLoad(run);
  PrintCacheBodies(run);
}

}  // namespace

void PrintTables(const SuiteRun& run) {
  // Without series bodies there are no reference times either, and the targets would throw on the
  // first body. The tables further down manage without them.
  if (!SeriesBodies().empty()) {
    PrintTargets(run);
    PrintSeries(run.measurements, run.firstRuns);
  }
  PrintBodies(run);
  PrintCacheRoad(run);
}
