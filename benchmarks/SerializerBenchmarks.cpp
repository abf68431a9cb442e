// The whole-body serializer: the time to build the poly body and number its vertices (Construct), and to write the
// positions and triangles (Serialize), each per triangle written (counter triangles; time per triangle is the
// iteration's time divided by it).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmarks/Cases.h"
#include "platform/model/MekHZKTessBody.h"
#include "tessellation/body/MekTessBodySerializer.h"

namespace {

constexpr const char* kBodies[] = {"box", "split_cylinder", "torus", "printer_x_end", "sample_crankarm"};

void SetPerTriangle(benchmark::State& state, int triangles) {
  state.counters["triangles"] = triangles;
  state.counters["time_per_triangle"] = benchmark::Counter(static_cast<double>(triangles) * state.iterations(),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Construct(benchmark::State& state, const std::string& name) {
  TessellatedSample tessellated(name);
  if (!tessellated.body) return state.SkipWithError("no tessellated body");
  int triangles = 0;
  for (auto _ : state) {
    const std::unique_ptr<MekRIXTessBodySerializer> serializer(MekCreateTessBodySerializer(*tessellated.body));
    triangles = serializer->GetNbTriangles();
  }
  SetPerTriangle(state, triangles);
}

void Serialize(benchmark::State& state, const std::string& name) {
  TessellatedSample tessellated(name);
  if (!tessellated.body) return state.SkipWithError("no tessellated body");
  const std::unique_ptr<MekRIXTessBodySerializer> serializer(MekCreateTessBodySerializer(*tessellated.body));
  std::vector<double> positions(serializer->GetSizeOfVertexPositionBuffer());
  std::vector<int> triangles(serializer->GetSizeOfTriangleBuffer());
  for (auto _ : state) {
    if (serializer->Serialize(positions.data(), triangles.data()) != S_OK) state.SkipWithError("the serializer failed");
    benchmark::DoNotOptimize(triangles.data());
  }
  SetPerTriangle(state, serializer->GetNbTriangles());
}

const bool kRegistered = [] {
  for (const char* body : kBodies) {
    const std::string name(body);
    if (!HasBody(name)) continue;  // a shared model, without the models folder
    benchmark::RegisterBenchmark(("BodySerializer/Construct/" + name).c_str(), Construct, name)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BodySerializer/Serialize/" + name).c_str(), Serialize, name)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
