// The files of tessellated bodies and of the poly bodies built of them: the time to write and read one, and how many
// bytes a triangle of the cached mesh costs in it (counter bytes_per_triangle). The file holds the body itself too,
// so small bodies pay more a triangle; a poly body's file adds its tables of surfaces, curves and points.

#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/Cases.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/polyhedral/MekPolyStreamRecord.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/topology/MekBody.h"
#include "tessellation/body/MekTessBodyStream.h"
#include "tessellation/body/MekTessPolyBodyBuilder.h"
#include "tessellation/body/MekTessPolyBodyStreamer.h"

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

// The poly body of a tessellated sample, with its vertices and edges, released at the end.
struct Polyhedral {
  TessellatedSample tessellated;
  MekPolyBody* body = nullptr;
  explicit Polyhedral(const std::string& name) : tessellated(name) {
    if (tessellated.body) MekTessPolyBodyBuilder(*tessellated.body).Run(body, nullptr, 7);
  }
  ~Polyhedral() {
    if (body) body->Release();
  }
};

void WritePoly(benchmark::State& state, const std::string& name) {
  Polyhedral polyhedral(name);
  if (!polyhedral.body) return state.SkipWithError("no poly body");
  std::size_t bytes = 0;
  for (auto _ : state) {
    MekRIXStream stream;
    MekPolyStreamRecord record;
    if (MekTessPolyBodyStreamer().WriteBody(*stream.GetImpl(), *polyhedral.body, &record) != S_OK)
      state.SkipWithError("the streamer failed");
    bytes = stream.GetLength();
  }
  state.counters["bytes_per_triangle"] = static_cast<double>(bytes) / Triangles(polyhedral.tessellated);
}

void ReadPoly(benchmark::State& state, const std::string& name) {
  Polyhedral polyhedral(name);
  if (!polyhedral.body) return state.SkipWithError("no poly body");
  MekRIXStream written;
  MekPolyStreamRecord record;
  MekTessPolyBodyStreamer().WriteBody(*written.GetImpl(), *polyhedral.body, &record);
  for (auto _ : state) {
    MekRIXStream stream(written.GetData(), written.GetLength());
    MekPolyUnstreamRecord read;
    MekPolyBody* body = nullptr;
    if (MekTessPolyBodyUnstreamer().ReadBody(*stream.GetImpl(), body, &read) != S_OK)
      state.SkipWithError("the unstreamer failed");
    if (body) body->Release();
  }
}

const bool kRegistered = [] {
  for (const char* body : kBodies) {
    const std::string name(body);
    if (!HasBody(name)) continue;  // a shared model, without the models folder
    benchmark::RegisterBenchmark(("TessBodyStream/Write/" + name).c_str(), Write, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("TessBodyStream/Read/" + name).c_str(), Read, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PolyBodyStream/Write/" + name).c_str(), WritePoly, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PolyBodyStream/Read/" + name).c_str(), ReadPoly, name)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
