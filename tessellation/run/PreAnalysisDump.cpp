// The figures of a pre-analysis: a line for each record, of which the first also carries those of the whole run.

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/math/MekTolerance.h"
#include "platform/system/MekRIXOutput.h"
#include "tessellation/run/MekTessellatePreAnalysisImpl.h"

namespace {

constexpr const char* kTitle = "MekTessellatePreAnalysisImpl";
constexpr double kNoValue = -1.0;

// Shared by all analyses in the process, so the column names are written once, above the first
// table.
bool headerIsDue = true;

// The overloads let CellsOf pass values of different types through one generic lambda. The one for
// bool keeps flags from being printed as 0 or 1.
std::string ToText(double value) { return MekBuildFromNum(value, "%.12g"); }
std::string ToText(int value) { return std::to_string(value); }
std::string ToText(bool value) { return value ? "TRUE" : "FALSE"; }

// Records that were not searched, such as those of domains, have no guesses and give the fallback.
int GuessOf(const MekTessBodySDMTopoData& record, int index, int fallback) {
  return index <= record.guessedTriangles.Size() ? record.guessedTriangles[index] : fallback;
}

}  // namespace

// An empty value is one that this line does not carry.
struct MekTessellatePreAnalysisImpl::Cell {
  const char* name;
  std::string value;
};

// Finds the guess that belongs to the chosen factor: factor 10 matches at index 2, and 400,000
// guessed for 500,000 real triangles gives 0.8. The comparison has a tolerance because _Factor is
// a double; factors beyond 100 give kNoValue.
double MekTessellatePreAnalysisImpl::GuessedToRealRatio() const {
  for (int index = 1, factor = 1; index <= 3; ++index, factor *= 10)
    if (std::abs(_Factor - factor) < _Tolerance.GetDirectionEpsilon())
      return GuessOf(_Records.front(), index, 0) / static_cast<double>(_RealTriangles);
  return kNoValue;
}

// Each record yields the same cells in the same order, which keeps the values under their column
// names. Here patches per face is a true quotient, 3.5 for 7 patches on 2 faces. If the analysis
// took 2 seconds of a total of 10, etotrat is 0.2 and cpuinc is 25, the percentage added to the
// other 8.
std::vector<MekTessellatePreAnalysisImpl::Cell> MekTessellatePreAnalysisImpl::CellsOf(
    const MekTessBodySDMTopoData& record) const {
  // Compares addresses, not contents: only the first record itself carries the figures of the run.
  const auto ofRun = [&](auto value) { return &record == &_Records.front() ? ToText(value) : std::string(); };
  return {
      {"pass", ofRun(_nbpassages)},
      {"tag", ToText(record.tag)},
      {"ndom", ofRun(record.domainCount)},
      {"nfac", ToText(record.faceCount)},
      {"npat", ToText(record.patchCount)},
      {"patfac", ToText(record.patchCount / static_cast<double>(record.faceCount))},
      {"fact", ofRun(_Factor)},
      {"irat", ofRun(_AlertRatio)},
      {"crat", ToText(record.ratio)},
      {"sag", ofRun(_Sag)},
      {"vsag", ofRun(kNoValue)},
      {"ntri", ofRun(_RealTriangles)},
      {"gtri1", ofRun(GuessOf(record, 1, -1))},
      {"gtri10", ofRun(GuessOf(record, 2, -1))},
      {"gtri100", ofRun(GuessOf(record, 3, -1))},
      {"gnrat", ofRun(GuessedToRealRatio())},
      {"tx", ToText(record.size.GetX())},
      {"ty", ToText(record.size.GetY())},
      {"tz", ToText(record.size.GetZ())},
      {"icpu", ofRun(_OwnCpu)},
      {"ecpu", ofRun(_AnalysisTime.cpu)},
      {"eela", ofRun(_AnalysisTime.elapsed)},
      {"tcpu", ofRun(_MeshingTime.cpu)},
      {"tela", ofRun(_MeshingTime.elapsed)},
      {"totcpu", ofRun(_TotalTime.cpu)},
      {"totela", ofRun(_TotalTime.elapsed)},
      {"etotrat", ofRun(_AnalysisTime.cpu / _TotalTime.cpu)},
      {"cpuinc", ofRun(_AnalysisTime.cpu / (_TotalTime.cpu - _AnalysisTime.cpu) * 100)},
      {"ratonly", ofRun(_RatioSufficed)},
      {"gtri", ofRun(_HasSearched)},
      {"dgr", ToText(record.isDangerous)},
      {"pln", ToText(record.isPlanar)},
  };
}

// Needs at least one record, since the header takes its names from the first.
void MekTessellatePreAnalysisImpl::DumpTable(MekRIXOutput& out) const {
  if (std::exchange(headerIsDue, false)) {
    out << ';' << kTitle;
    for (const Cell& cell : CellsOf(_Records.front())) out << ';' << cell.name;
    out << '\n';
  }
  for (const MekTessBodySDMTopoData& record : _Records) {
    out << ';' << kTitle;
    for (const Cell& cell : CellsOf(record)) out << ';' << cell.value;
    out << '\n';
  }
}

// Replaces the content of the file, or does nothing if it cannot be opened. An empty cell leaves a
// lone semicolon in place of its name and value.
void MekTessellatePreAnalysisImpl::DumpResult(const std::string& fileName) const {
  const auto close = [](std::FILE* file) { std::fclose(file); };
  // Declared before the output that writes to it, so it is destroyed after it and the file is
  // still open until then. The deleter is not called for a null pointer.
  const std::unique_ptr<std::FILE, decltype(close)> file(std::fopen(fileName.c_str(), "w"));
  if (!file) return;
  MekRIXOutput out(file.get());
  for (const MekTessBodySDMTopoData& record : _Records) {
    for (const Cell& cell : CellsOf(record)) {
      if (cell.value.empty())
        out << ';';
      else
        out << cell.name << '=' << cell.value << '\n';
    }
  }
}
