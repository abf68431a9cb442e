// The views over classic face caches. Walking a face's edges looks each edge's line up in the face cache: the time
// per lookup stays flat from ten to ten thousand edges. The face view's triangles and buffers are timed per face on
// classic caches filled from mesher runs; the counters give the allocations per face once the pool has grown.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/Cases.h"
#include "platform/math/MekMathConstants.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"

namespace {

// One iteration looks up every line in the order the lines were made. Items are counted as
// lookups, so the rate can be compared directly between the sizes.
void ClassicLineLookup(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Stand-ins for edges: lines keep their own tags, so the addresses are only compared.
  std::vector<char> edges(static_cast<std::size_t>(count));
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(count));
  for (int k = 0; k < count; ++k) {
    // The address of edges[k] is the key, and the timed loop must form the same address to find
    // the line, so edges must not be resized after this point.
    MekTessVertexIndexCache* line = cache->NewVertexIndexCache(reinterpret_cast<const MekEdge*>(&edges[k]), 2, true);
    line->_EdgeTag = k + 1;
  }
  for (auto _ : state)
    for (int k = 0; k < count; ++k)
      benchmark::DoNotOptimize(cache->GetVertexIndexCache(reinterpret_cast<const MekEdge*>(&edges[k])));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ClassicLineLookup)->Name("Views/ClassicLineLookup")->RangeMultiplier(10)->Range(10, 10000);

// Classic face caches of the records form, filled from a mesher run.
class ClassicCacheStore : public MekTessStore {
 public:
  // Filled in the order in which the mesher hands the faces over. The face pointers are borrowed
  // from the meshed body, which has to outlive their use.
  std::vector<std::pair<MekFace*, MekRef<MekTessFaceDataCache>>> faces;

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags&, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter*, int,
                 MekTessTrianIter* triangles) override {
    auto* face = MekCast<MekFace>(geometry);
    // Geometry that is not a face, or that comes without points, leaves no entry, so this list can
    // be shorter than the body's own.
    if (!face || !points) return;
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
    cache->_Positions.assign(3 * static_cast<std::size_t>(points->GetNbPoint()), 0.0f);
    // One normal with the constant flag stands for all points, whatever the surface; the mesher's
    // own normals are not read.
    cache->_Normals = {0, 0, 1};
    cache->_NormalFlags = MekTessFaceDataCache::kConstantNormal;
    // Points are placed by their number, not by the order of the walk: point 2 fills slots 6, 7
    // and 8. The numbers must start at 0 and stay below GetNbPoint().
    for (points->Reset(); !points->IsExhausted(); points->GoToNext())
      for (int k = 0; k < 3; ++k)
        cache->_Positions[3 * points->GetPointNu() + k] = static_cast<float>(points->GetPointXyz()[k]);
    for (triangles->Reset(); !triangles->IsExhausted(); triangles->GoToNext()) {
      int corners[3] = {};
      triangles->GetTrianNuPts(corners);
      cache->_Triangles.insert(cache->_Triangles.end(), corners, corners + 3);
    }
    for (strips->Reset(); !strips->IsExhausted(); strips->GoToNext()) {
      // The run gets its full length first, because the iterator writes through the raw pointer.
      std::vector<int> run(strips->GetStriNbPts());
      strips->GetStriNuPts(run.data());
      cache->_Strips.AddRun(run);
    }
    for (fans->Reset(); !fans->IsExhausted(); fans->GoToNext()) {
      std::vector<int> run(fans->GetFanNbPts());
      fans->GetFanNuPts(run.data());
      cache->_Fans.AddRun(run);
    }
    faces.emplace_back(face, cache);
  }
};

struct ClassicBody {
  explicit ClassicBody(const std::string& name) : sample(LoadBody(name)) {
    MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6);
    // The mesher ends with this constructor; the caches outlast it because StoreFace copies
    // positions and corner numbers out of the iterators.
    MekTessellate mesher(sample._Body, settings);
    mesher.Run(store);
    mesher.GetFaces(store);
  }
  // Declared before store and so destroyed after it, since store keeps pointers to this body's
  // faces.
  SampleBody sample;
  ClassicCacheStore store;
};

const ClassicBody& BodyNamed(const std::string& name) {
  static std::map<std::string, std::unique_ptr<ClassicBody>> bodies;
  // A new name inserts an empty pointer, which marks the body as not meshed yet. The library may
  // call a benchmark function several times to settle the iteration count, and those calls share
  // one meshing.
  auto& body = bodies[name];
  if (!body) body = std::make_unique<ClassicBody>(name);
  return *body;
}

long AllocationsLeft(long set) { return MekFailAllocation(set); }

template <class Read>
void PerFace(benchmark::State& state, const std::string& name, Read read) {
  const ClassicBody& body = BodyNamed(name);
  const MekRIXUVTopoRIXImpl topology(1e-3);
  auto* pool = new MekRIXUVFaceCacheMemPool();
  MekTessFaceCacheBuffersView view(topology, pool);
  const auto pass = [&] {
    for (const auto& [face, cache] : body.store.faces) {
      view.Reset(cache.Get(), face, 1);
      read(view);
    }
  };
  // This uncounted pass lets the pool grow to what the faces need, so the next one shows the
  // steady state.
  pass();
  constexpr long kMany = 1L << 40;
  // The counter is used as a countdown: set it high, run one pass, then subtract what is left. If
  // a pass takes 120 allocations, kMany - 120 remain and the difference is 120.
  AllocationsLeft(kMany);
  pass();
  const long allocations = kMany - AllocationsLeft(0);
  for (auto _ : state) pass();
  state.SetItemsProcessed(state.iterations() * static_cast<long>(body.store.faces.size()));
  // The floor of 1 keeps the division defined when no face was stored.
  state.counters["allocations/face"] =
      static_cast<double>(allocations) / std::max<std::size_t>(body.store.faces.size(), 1);
  pool->Release();
}

void Triangles(const MekTessFaceCacheBuffersView& view) {
  unsigned t = 0, b = 0, i = 0;
  const unsigned* corners = nullptr;
  bool inMeshOrder = false, owns = false;
  benchmark::DoNotOptimize(view.GetTriangles(t, b, i, true, corners, inMeshOrder, owns));
}

void Buffers(const MekTessFaceCacheBuffersView& view) {
  unsigned counts[6] = {};
  const double* arrays[6] = {};
  bool owns = false;
  // Of the six groups only those at indices 3 and 4 are asked for.
  benchmark::DoNotOptimize(view.GetBuffers(false, false, counts[0], arrays[0], false, counts[1], arrays[1], false,
                                           counts[2], arrays[2], true, counts[3], arrays[3], true, counts[4], arrays[4],
                                           false, counts[5], arrays[5], owns));
}

// A built-in body and two shared ones; without the models folder, the built-in body alone.
void RegisterPerFace() {
  for (const std::string name : {"torus", "electronic_esp_12e", "electronic_cr2013_mi2120"}) {
    if (!HasBody(name)) continue;
    // The name is captured by value because the benchmark runs long after this loop has ended.
    benchmark::RegisterBenchmark(("Views/ClassicFaceTriangles/" + name).c_str(), [name](benchmark::State& state) {
      PerFace(state, name, Triangles);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Views/ClassicFaceBuffers/" + name).c_str(), [name](benchmark::State& state) {
      PerFace(state, name, Buffers);
    })->Unit(benchmark::kMicrosecond);
  }
}

// The comma expression runs the registration while statics are initialised, before main starts the
// benchmarks.
const bool kRegistered = (RegisterPerFace(), true);

}  // namespace
