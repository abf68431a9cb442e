/*
 * Supplies the benchmarks with bodies, names and mesh settings. The bodies and their reference
 * times come from reference.tsv in the models folder; when it gives no rows, the built-in bodies
 * are listed without times and there are no series. Results are stored and looked up by the
 * strings of BenchmarkName, so a change of their form has to reach both sides.
 */
#include "benchmarks/Cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "examples/TimedMesh.h"
#include "platform/math/MekMathConstants.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessBodyBuilder.h"

namespace {

using Row = std::map<std::string, std::string>;  // by the heading of the column

std::filesystem::path ModelFile(const std::string& name) { return std::filesystem::path(MEK_MODELS_DIR) / name; }

// No rows without the models folder.
std::vector<Row> ReadReference() {
  // A missing file needs no check: every getline on the failed stream fails too, and the rows stay
  // empty.
  std::ifstream file(ModelFile("reference.tsv"));
  std::string headingLine;
  std::getline(file, headingLine);

  std::vector<Row> rows;
  for (std::string line; std::getline(file, line);) {
    Row& row = rows.emplace_back();
    std::istringstream headings(headingLine), cells(line);
    // Headings and cells are paired by position; a row that ends early keeps empty strings for its
    // last columns.
    for (std::string heading; std::getline(headings, heading, '\t');) std::getline(cells, row[heading], '\t');
  }
  return rows;
}

}  // namespace

std::vector<BodyCase> BodyCases() {
  std::vector<BodyCase> cases;
  // The times must stand in the order of kFinenesses, which indexes them. A missing column or a
  // cell that is no number throws.
  for (const Row& row : ReadReference())
    cases.push_back({row.at("body"), std::array{std::stod(row.at("coarse_ms")), std::stod(row.at("fine_ms"))}});
  if (cases.empty())
    for (const std::string& name : BuiltInBodyNames()) cases.push_back({name});
  return cases;
}

std::vector<std::string> SeriesBodies() {
  if (ReadReference().empty()) return {};
  return {"shape_sphere", "shape_nurbs_torus"};
}

// Gives "coarse/torus", for example. The parentheses make a string first; a plain name + '/' would
// move the pointer.
std::string BenchmarkName(const std::string& body, const Fineness& fineness) { return fineness.name + ('/' + body); }

std::string BenchmarkName(const std::string& body, int seriesSize) {
  return "series/" + body + '/' + std::to_string(seriesSize);
}

SampleBody LoadBody(const std::string& name) {
  const std::filesystem::path file = ModelFile(name + ".body");
  // A model file wins over a built-in body of the same name.
  return std::filesystem::exists(file) ? ReadBodyFile(file) : MakeBuiltInBody(name);
}

bool HasBody(const std::string& name) {
  const std::vector<std::string> builtIn = BuiltInBodyNames();
  return std::filesystem::exists(ModelFile(name + ".body")) ||
         std::find(builtIn.begin(), builtIn.end(), name) != builtIn.end();
}

SampleBody LoadSeriesBody(const std::string& name) {
  return ReadBodyFile(ModelFile(name + ".body"), {}, GetIsolatedScaledMekTolerance(MekRIXScaleSmall));
}

// The number of triangles is nearly inversely proportional to the sag, so one trial gives the answer.
double SagForSize(const SampleBody& sample, int triangles) {
  // If a trial at sag 0.01 gives 50,000 triangles and 100,000 are wanted, the answer is 0.01 *
  // 50,000 / 100,000 = 0.005.
  const double trialSag = sample._Sag / 100;
  TimedMesh trial;
  trial.Run(*sample._Body, trialSag, kDegrees);
  return trialSag * static_cast<double>(trial.TriangleCount()) / triangles;
}

MekTessParam CacheParameterFor(const SampleBody& sample) {
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = 1;
  parameter._Sag1D = parameter._Sag2D = static_cast<float>(sample._Sag);
  parameter._Step = static_cast<float>(MekMathInfinite);
  parameter._MaxAngle = static_cast<float>(kDegrees * MekPI / 180);
  return parameter;
}

// body is null until Run sets it, so users test it before use.
TessellatedSample::TessellatedSample(const std::string& name) : sample(LoadBody(name)) {
  MekTessBodyBuilder builder;
  builder.SetBody(sample._Body);
  builder.SetTessParam(CacheParameterFor(sample));
  builder.Run(body);
}

TessellatedSample::~TessellatedSample() {
  if (body) body->Release();
}
