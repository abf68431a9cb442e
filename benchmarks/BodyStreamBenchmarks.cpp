// The files of tessellated bodies: the time to write and read one, and how many bytes a triangle of the cached mesh
// costs in it (counter bytes_per_triangle). The file holds the body itself too, so small bodies pay more a triangle.

#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/Cases.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/topology/MekBody.h"
#include "tessellation/body/MekTessBodyStream.h"

namespace {

constexpr const char* kBodies[] = {"box", "split_cylinder", "torus", "printer_x_end", "sample_crankarm"};

// The triangles of the cached meshes of the body's faces.
double Triangles(const TessellatedSample& tessellated) {
  double triangles = 0;
  for (MekFace* face : tessellated.sample._Body->GetFaces()) {
    MekRIXTessID id;
    if (tessellated.body->GetTessID(face, id) != S_OK || !id.GetDataCache()) continue;
    const auto& cache = static_cast<const MekTessFaceDataCache&>(*id.GetDataCache());
    triangles += static_cast<double>(cache._Triangles.size() / 3);
    for (const MekTessIndexRuns* runs : {&cache._Strips, &cache._Fans})
      for (int run = 0; run < runs->GetNumberOfRuns(); ++run)
        triangles += static_cast<double>(runs->GetRun(run).size()) - 2;
  }
  return triangles;
}

void Write(benchmark::State& state, const std::string& name) {
  TessellatedSample tessellated(name);
  if (!tessellated.body) return state.SkipWithError("no tessellated body");
  std::size_t bytes = 0;
  for (auto _ : state) {
    MekRIXStream stream;
    if (MekTessBodyStreamWrite(stream, tessellated.body) != S_OK) state.SkipWithError("the writer failed");
    bytes = stream.GetLength();
  }
  state.counters["bytes_per_triangle"] = static_cast<double>(bytes) / Triangles(tessellated);
}

void Read(benchmark::State& state, const std::string& name) {
  TessellatedSample tessellated(name);
  if (!tessellated.body) return state.SkipWithError("no tessellated body");
  MekRIXStream written;
  MekTessBodyStreamWrite(written, tessellated.body);
  for (auto _ : state) {
    MekRIXStream stream(written.GetData(), written.GetLength());
    MekHZKTessBody* read = nullptr;
    if (MekTessBodyStreamRead(stream, read) != S_OK) state.SkipWithError("the reader failed");
    if (read) read->Release();
  }
}

const bool kRegistered = [] {
  for (const char* body : kBodies) {
    const std::string name(body);
    if (!HasBody(name)) continue;  // a shared model, without the models folder
    benchmark::RegisterBenchmark(("TessBodyStream/Write/" + name).c_str(), Write, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("TessBodyStream/Read/" + name).c_str(), Read, name)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
