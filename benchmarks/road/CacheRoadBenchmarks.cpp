// The cache road against the direct one, body by body at both sags, on one thread:
// - rebuild/FINENESS/BODY: a body cached by the body cache command, saved with its caches and loaded into a container
//   of its own, rebuilt from its caches through the static tessellated body, timed as mesh_body times it; the counters
//   give the saved model's bytes and the caches' share of them;
// - decode/FINENESS/BODY: the same body's face meshes compressed by the codec road and read back through the decoded
//   views, in triangles a second; the counters split by what they hold the bytes of the blobs that those faces need
//   (their own and their edges'), and count the heap allocations of one decoded face once the readers' pools have met
//   every face;
// - save/BODY and load/BODY: the largest body's model saved with its caches and loaded again, with the peak of the
//   heap above what was live before.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/Allocations.h"
#include "benchmarks/Cases.h"
#include "examples/CacheRoad.h"
#include "examples/CodecRoad.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"

namespace {

// Lets the save carry the classic cache attributes while it lives.
class CachesTravelling {
 public:
  CachesTravelling() : _Earlier(std::exchange(MekRIXUVCacheSwitches::TestTessCacheAttribute, true)) {}
  ~CachesTravelling() { MekRIXUVCacheSwitches::TestTessCacheAttribute = _Earlier; }
  CachesTravelling(const CachesTravelling&) = delete;
  CachesTravelling& operator=(const CachesTravelling&) = delete;

 private:
  bool _Earlier;
};

MekTessSettings SettingsFor(const SampleBody& sample, const Fineness& fineness) {
  MekTessSettings settings(sample._Sag * fineness.sagFactor);
  settings.SetMaxAngle(kDegrees / 180 * MekPI);
  return settings;
}

// A body cached and saved with its caches, and that model loaded into a container of its own.
struct LoadedModel {
  SampleBody sample;
  MekTessSettings settings;
  std::size_t bareBytes = 0;
  std::vector<unsigned char> bytes;
  MekIRIXLoadedBody loaded;
  std::string error;

  LoadedModel(const std::string& name, const Fineness& fineness)
      : sample(LoadBody(name)), settings(SettingsFor(sample, fineness)) {
    const CachesTravelling travelling;
    bareBytes = cache_road::SavedBytes(*sample._Body).size();
    if (!cache_road::CacheBody(*sample._Body, settings)) {
      error = "the body cache command failed";
      return;
    }
    bytes = cache_road::SavedBytes(*sample._Body);
    MekRIXStream stream(bytes.data(), bytes.size());
    if (bytes.empty() || MekIRIXObjectsLoad(stream, loaded) != S_OK) error = "the model could not be saved and loaded";
  }
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;
  ~LoadedModel() {
    if (loaded._Container) MekCloseRIXContainer(loaded._Container);
  }
};

void Rebuild(benchmark::State& state, const std::string& name, const Fineness& fineness) {
  const LoadedModel model(name, fineness);
  if (!model.error.empty()) return state.SkipWithError(model.error.c_str());
  const MekTessellateParam parameter = cache_road::CommandParameter(model.settings);
  // The first rebuild meets the memory that the others reuse, as the first direct run does.
  cache_road::Report report;
  cache_road::Rebuild(*model.loaded._Body, parameter, 1, report);
  double bestMs = std::numeric_limits<double>::infinity();
  const long allocationsBefore = gAllocations;
  const PlatformRequests requests;
  long rebuilds = 0;
  for (auto _ : state) {
    report.ms = std::numeric_limits<double>::infinity();
    cache_road::Rebuild(*model.loaded._Body, parameter, 1, report);
    state.SetIterationTime(report.ms / 1000);
    bestMs = std::min(bestMs, report.ms);
    ++rebuilds;
  }
  const double faces = static_cast<double>(rebuilds) * static_cast<double>(std::max<std::size_t>(report.faces, 1));
  state.counters["allocations_per_face"] = static_cast<double>(gAllocations - allocationsBefore) / faces;
  state.counters["requests_per_face"] = static_cast<double>(requests.Count()) / faces;
  // A body of half a second gets a run or two from the benchmark; the best of a few more is worth waiting for.
  for (int more = rebuilds; more < kLeastRuns; ++more) {
    report.ms = std::numeric_limits<double>::infinity();
    cache_road::Rebuild(*model.loaded._Body, parameter, 1, report);
    bestMs = std::min(bestMs, report.ms);
  }
  state.counters["best_ms"] = bestMs;
  state.counters["triangles"] = static_cast<double>(report.triangles);
  state.counters["model_bytes"] = static_cast<double>(model.bytes.size());
  state.counters["cache_bytes"] =
      static_cast<double>(model.bytes.size() - std::min(model.bytes.size(), model.bareBytes));
  state.counters["mesher_runs"] = static_cast<double>(report.mesherRuns);
  if (!report.error.empty()) return state.SkipWithError(report.error.c_str());
  if (report.failed > 0 || report.mesherRuns > 0) state.SkipWithError("a face failed or was meshed after the load");
}

// The bytes of a blob by what they hold. What the parts below do not take (the connectivity block, the counts along
// the edges, the header bits and the edge tags) is connectivity; an edge's connectivity is its point count.
struct BlobParts {
  double total = 0, connectivity = 0, points = 0, normals = 0, parameters = 0;

  void AddFace(const MekRIXUVCompressedFaceMesh& record, unsigned size) {
    const double pointBytes =
        record._QBytes.IsEmpty() ? 4.0 * record._Floats.GetCount() : 1 + 6 * 4 + record._QBytes.GetCount();
    const double normalBytes =
        4.0 * (record._Normals.GetCount() + record._EdgeTangents.GetCount() + record._DeltaTangents.GetCount());
    const double parameterBytes = 8.0 * (record._EdgeParams.GetCount() + record._InnerParams.GetCount()) +
                                  record._EdgeSubdivisions.GetCount() +
                                  (record._GridBlockSize > 0 ? 4 + record._GridBlock.GetCount() : 0);
    Add(size, pointBytes, normalBytes, parameterBytes);
  }

  void AddEdge(const MekRIXUVCompressedEdgeMesh& record, unsigned size) {
    const double pointBytes = record.HasQuantizedPoints() ? 1 + 6 * 4 + record.GetQuantBytes().GetCount()
                                                          : 4.0 * record.GetFloatPoints().GetCount();
    const double parameterBytes = 8.0 * record.GetParams().GetCount() + record.GetSubdivision().GetCount();
    Add(size, pointBytes, 4.0 * record.GetTangents().GetCount(), parameterBytes);
  }

 private:
  void Add(unsigned size, double pointBytes, double normalBytes, double parameterBytes) {
    total += size;
    points += pointBytes;
    normals += normalBytes;
    parameters += parameterBytes;
    connectivity += std::max(0.0, size - pointBytes - normalBytes - parameterBytes);
  }
};

// The blobs of the faces that the codec took and of the edges around them: what a reader needs for those faces.
BlobParts SplitBlobs(MekBody& body, const codec_road::Keys& keys) {
  BlobParts parts;
  MekRIXUVCompressedFaceMesh face;
  MekRIXUVCompressedEdgeMesh edge;
  auto* pool = new MekRIXUVFaceCacheMemPool;
  unsigned size = 0;
  MekRIXUVTessCodeVersion version;
  std::set<MekEdge*> edges;
  for (MekFace* cell : body.GetFaces()) {
    const unsigned char* blob = codec_road::CompressedBlob(*cell, keys, size, version);
    if (!blob || Unbufferize(face, version, blob, size, pool) != S_OK) continue;
    parts.AddFace(face, size);
    for (const auto [domain, location] : cell->GetBoundaries())
      for (const auto [bounding, orientation] : domain->GetCells())
        if (auto* around = MekCast<MekEdge>(bounding)) edges.insert(around);
  }
  for (MekEdge* cell : edges)
    if (const unsigned char* blob = codec_road::CompressedBlob(*cell, keys, size, version);
        blob && Unbufferize(edge, version, blob, size, pool) == S_OK)
      parts.AddEdge(edge, size);
  pool->Release();
  return parts;
}

constexpr int kWarmDecodes = 3;

void Decode(benchmark::State& state, const std::string& name, const Fineness& fineness) {
  SampleBody sample = LoadBody(name);
  MekTessSettings settings = SettingsFor(sample, fineness);
  const codec_road::Keys keys(settings);
  const codec_road::Report compressed = codec_road::Compress(sample, settings, keys);
  const BlobParts parts = SplitBlobs(*sample._Body, keys);

  // One access reads the body again and again, as a viewer would, so that its pool has met every face.
  MekRIXUVFaceCacheAccess access;
  codec_road::Report decoded;
  for (int warm = 0; warm < kWarmDecodes; ++warm) {
    decoded = {};
    codec_road::DecodeFaces(*sample._Body, keys, decoded, access);
  }
  const long allocationsBefore = gAllocations;
  const PlatformRequests requests;
  long decodes = 0;
  for (auto _ : state) {
    decoded = {};
    codec_road::DecodeFaces(*sample._Body, keys, decoded, access);
    ++decodes;
  }
  const long requested = requests.Count();
  const long allocations = gAllocations - allocationsBefore;
  std::size_t faces = 0;
  for (MekFace* face : sample._Body->GetFaces()) {
    unsigned size = 0;
    MekRIXUVTessCodeVersion version;
    faces += codec_road::CompressedBlob(*face, keys, size, version) != nullptr;
  }
  codec_road::Clear(sample, keys);

  const double triangles = static_cast<double>(decoded.triangles);
  state.SetItemsProcessed(static_cast<std::int64_t>(decodes * decoded.triangles));
  state.counters["triangles"] = triangles;
  state.counters["faces_decoded"] = static_cast<double>(faces);
  const auto perFace = [&](long count) {
    return faces > 0 && decodes > 0 ? static_cast<double>(count) / static_cast<double>(decodes * faces) : 0;
  };
  state.counters["allocations_per_face"] = perFace(allocations);
  state.counters["requests_per_face"] = perFace(requested);
  state.counters["blob_bytes"] = parts.total;
  state.counters["connectivity_bytes"] = parts.connectivity;
  state.counters["point_bytes"] = parts.points;
  state.counters["normal_bytes"] = parts.normals;
  state.counters["parameter_bytes"] = parts.parameters;
  state.counters["refused"] = 0;
  for (const auto& [reason, count] : compressed.refused) state.counters["refused"] += static_cast<double>(count);
  if (!compressed.cached || decoded.failed > 0 || compressed.checkFailed > 0)
    state.SkipWithError("a face failed or a compression check failed");
}

// The body of the largest model file, or the last built-in body without the models folder.
std::string LargestBody() {
  std::string largest;
  std::uintmax_t largestSize = 0;
  for (const BodyCase& body : BodyCases()) {
    const std::filesystem::path file = std::filesystem::path(MEK_MODELS_DIR) / (body.name + ".body");
    const std::uintmax_t size = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
    if (largest.empty() || size > largestSize) largest = body.name, largestSize = size;
  }
  return largest;
}

void SetPeak(benchmark::State& state, long long liveBefore) {
  if (AreHeapBytesFollowed()) state.counters["peak_heap_bytes"] = static_cast<double>(HeapPeak() - liveBefore);
}

void Save(benchmark::State& state, const std::string& name) {
  LoadedModel model(name, kFinenesses[0]);
  if (!model.error.empty()) return state.SkipWithError(model.error.c_str());
  const CachesTravelling travelling;
  std::size_t bytes = 0;
  bool cached = true;
  long long peak = 0;
  for (auto _ : state) {
    // A save leaves the caches it wrote no longer persistent; the command makes them so again, untimed.
    state.PauseTiming();
    cached &= cache_road::CacheBody(*model.sample._Body, model.settings);
    const long long liveBefore = ResetHeapPeak();
    state.ResumeTiming();
    bytes = cache_road::SavedBytes(*model.sample._Body).size();
    peak = std::max(peak, HeapPeak() - liveBefore);
  }
  if (AreHeapBytesFollowed()) state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["model_bytes"] = static_cast<double>(bytes);
  if (!cached || bytes != model.bytes.size()) state.SkipWithError("a second save gave another size");
}

void Load(benchmark::State& state, const std::string& name) {
  const LoadedModel model(name, kFinenesses[0]);
  if (!model.error.empty()) return state.SkipWithError(model.error.c_str());
  const CachesTravelling travelling;
  bool loadedAll = true;
  const long long liveBefore = ResetHeapPeak();
  for (auto _ : state) {
    MekRIXStream stream(model.bytes.data(), model.bytes.size());
    MekIRIXLoadedBody loaded;
    loadedAll &= MekIRIXObjectsLoad(stream, loaded) == S_OK;
    if (loaded._Container) MekCloseRIXContainer(loaded._Container);
  }
  SetPeak(state, liveBefore);
  state.counters["model_bytes"] = static_cast<double>(model.bytes.size());
  if (!loadedAll) state.SkipWithError("a load failed");
}

const bool kRegistered = [] {
  const auto add = [](const std::string& name, auto run) {
    return benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond);
  };
  for (const Fineness& fineness : kFinenesses)
    for (const BodyCase& body : BodyCases()) {
      const std::string suffix = BenchmarkName(body.name, fineness);
      add("rebuild/" + suffix, [=](benchmark::State& state) { Rebuild(state, body.name, fineness); })->UseManualTime();
      add("decode/" + suffix, [=](benchmark::State& state) { Decode(state, body.name, fineness); });
    }
  const std::string largest = LargestBody();
  add("save/" + largest, [=](benchmark::State& state) { Save(state, largest); });
  add("load/" + largest, [=](benchmark::State& state) { Load(state, largest); });
  return true;
}();

}  // namespace
