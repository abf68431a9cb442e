// The cache engine against the mesher alone: a whole-body run into the caches beside a plain run of the same settings
// into a store that keeps nothing (the difference is the store's cost), and the same body filled face by face on
// demand, one mesher run per face.

#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/Cases.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/store/MekTessStore.h"

namespace {

constexpr const char* kBodies[] = {"split_cylinder", "torus", "printer_x_end", "sample_crankarm"};

void PlainRun(benchmark::State& state, const std::string& name) {
  SampleBody sample = LoadBody(name);
  const MekTessParam parameter = CacheParameterFor(sample);
  for (auto _ : state) {
    MekTessSettings settings(parameter._Sag2D, parameter._Step, parameter._MaxAngle);
    settings.SetSag1D(parameter._Sag1D);
    MekTessellate facade(nullptr, settings);
    for (MekFace* face : sample._Body->GetFaces()) facade.AddFace(face);
    MekTessStore store;
    store.AskForCurveDataAsPointsFaceP();
    facade.Run(store);
    facade.GetFaces(store);
    facade.GetEdges(store);
  }
}

// Each round fills empty caches under a token of its own: a second run on a token that has its data would find
// them and mesh nothing.
void WholeBody(benchmark::State& state, const std::string& name) {
  SampleBody sample = LoadBody(name);
  for (auto _ : state) {
    MekTessParamToken token;
    MekTessCacheEngine::DefineTessellationParameters(sample._Body, CacheParameterFor(sample), token);
    if (MekTessCacheEngine::GenerateTessCacheForEntireBody(sample._Body, token, 0, 0, nullptr) != S_OK)
      state.SkipWithError("the engine failed");
    state.PauseTiming();
    MekTessCacheEngine::RemoveTessCacheData(sample._Body, token);
    state.ResumeTiming();
  }
}

void FaceByFace(benchmark::State& state, const std::string& name) {
  SampleBody sample = LoadBody(name);
  for (auto _ : state) {
    MekTessParamToken token;
    MekTessCacheEngine::DefineTessellationParameters(sample._Body, CacheParameterFor(sample), token);
    for (MekFace* face : sample._Body->GetFaces()) {
      MekTessFaceDataCache* data = nullptr;
      if (MekTessCacheEngine::GetTessellationData(face, token, data) == S_OK)
        data->Release();
      else
        state.SkipWithError("a face failed on demand");
    }
    state.PauseTiming();
    MekTessCacheEngine::RemoveTessCacheData(sample._Body, token);
    state.ResumeTiming();
  }
}

const bool kRegistered = [] {
  for (const char* body : kBodies) {
    const std::string name(body);
    if (!HasBody(name)) continue;  // a shared model, without the models folder
    benchmark::RegisterBenchmark(("Cache/PlainRun/" + name).c_str(), PlainRun, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Cache/WholeBody/" + name).c_str(), WholeBody, name)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Cache/FaceByFace/" + name).c_str(), FaceByFace, name)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
