// The edge codec on polylines of a helix: compression and decoding speed, and what a record costs. The counters give
// the bits of a quantised point, the bytes of a blob per point, and the ratio to the same points as floats.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/math/MekMathBox.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshRichItf.h"

namespace {

// A helix of radius 50 and pitch 20 over five turns, with unit tangents and parameters by arc length.
class HelixMesh : public MekRIXUVEdgeMeshRichItf {
 public:
  // Needs a count of at least 2, as t divides by count - 1. With 11 points, i = 5 gives t = 0.5
  // and an angle of 5π, so the point is (-50, 0, 50) up to rounding.
  explicit HelixMesh(unsigned count) : _Count(count) {
    for (unsigned i = 0; i < count; ++i) {
      const double t = i / (count - 1.0), angle = 10 * std::numbers::pi * t;
      _Points.insert(_Points.end(), {50 * std::cos(angle), 50 * std::sin(angle), 100 * t});
      // The derivative by angle is (-50 sin, 50 cos, 20 / 2π), whose length is about 50.1 at every
      // point. Dividing by it makes the tangents unit vectors.
      const double length = std::hypot(50.0, 20 / (2 * std::numbers::pi));
      _Tangents.insert(_Tangents.end(), {-50 * std::sin(angle) / length, 50 * std::cos(angle) / length,
                                         20 / (2 * std::numbers::pi) / length});
      // The helix is climbed at constant speed, so t is also the fraction of arc length and needs
      // no integration.
      _Params.push_back(t);
    }
  }

  MekEdge* GetEdge() const override { return nullptr; }
  unsigned GetNbPoints() const override { return _Count; }
  bool AreCoordsAvailable() const override { return true; }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override { return Get(_Points, i, x, y, z); }
  MekStatus GetCoordsBoundingBox(MekMathBox& box) const override {
    // The box is only grown, so whatever it already holds stays in it.
    for (unsigned i = 0; i < _Count; ++i)
      box.AddInside(MekMathPoint(_Points[3 * i], _Points[3 * i + 1], _Points[3 * i + 2]));
    return S_OK;
  }
  bool AreTangentsAvailable() const override { return true; }
  MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const override {
    return Get(_Tangents, i, x, y, z);
  }
  bool AreParamsAvailable() const override { return true; }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override {
    t = _Params[i];
    return S_OK;
  }
  bool IsParamSubdivisionAvailable() const override { return false; }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D&) const override { return E_FAIL; }

 private:
  // Points and tangents are stored as x, y, z triples, so point 2 starts at index 6. The index is
  // not checked and must be below the count.
  static MekStatus Get(const std::vector<double>& values, unsigned i, double& x, double& y, double& z) {
    x = values[3 * i];
    y = values[3 * i + 1];
    z = values[3 * i + 2];
    return S_OK;
  }

  unsigned _Count;
  std::vector<double> _Points, _Tangents, _Params;
};

const MekRIXUVTessCodeVersion kLatest = MekRIXUVTessCodeVersion::L17QX4_1();

void SetRecordCounters(benchmark::State& state, const MekRIXUVCompressedEdgeMesh& record, std::uint32_t blobSize) {
  // Held as a double so that the ratios below are not cut to whole numbers.
  const double count = record.GetNbPoints();
  state.counters["bits_per_point"] = record.GetQuantBits();
  state.counters["blob_bytes_per_point"] = blobSize / count;
  // A point as three 4-byte floats takes 12 bytes, so 6000 quantised bytes for 1000 points give
  // 0.5.
  state.counters["points_bytes_vs_floats"] = record.GetQuantBytes().GetCount() / (12 * count);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void EdgeCompress(benchmark::State& state) {
  const HelixMesh mesh(static_cast<unsigned>(state.range(0)));
  MekRIXUVCompressedEdgeMesh record;
  std::uint32_t size = 0;
  for (auto _ : state) {
    // The same record is filled on every pass, and the last one supplies the counters after the
    // loop.
    CompressEdge(mesh, kLatest, record);
    unsigned char* blob = nullptr;
    Bufferize(record, kLatest, blob, size);
    // Each pass gets a new blob, so it is freed here, inside the timing; only its size outlives
    // the loop.
    FreeBlob(blob);
  }
  SetRecordCounters(state, record, size);
}

void EdgeDecode(benchmark::State& state) {
  const HelixMesh mesh(static_cast<unsigned>(state.range(0)));
  MekRIXUVCompressedEdgeMesh record;
  // Compression and writing happen once, before the loop, so that only reading and decoding are
  // timed.
  CompressEdge(mesh, kLatest, record);
  unsigned char* blob = nullptr;
  std::uint32_t size = 0;
  Bufferize(record, kLatest, blob, size);
  auto* pool = new MekRIXUVEdgeCacheMemPool;
  for (auto _ : state) {
    Unbufferize(record, kLatest, blob, size, pool);
    // The arrays are requested after the blob is read, because the record then gives the point
    // count. 3ull makes the product 64 bits wide.
    double* points = pool->GetCoordinates().Request(3ull * record.GetNbPoints());
    double* tangents = pool->GetTangents().Request(3ull * record.GetNbPoints());
    DecodeEdgePoints(pool, record, kLatest, 0.001, points);
    DecodeEdgeTangents(record, tangents);
    // Using a value from each array keeps the compiler from dropping the decoding as unused work.
    benchmark::DoNotOptimize(points[0] + tangents[0]);
  }
  SetRecordCounters(state, record, size);
  pool->Release();
  FreeBlob(blob);
}

BENCHMARK(EdgeCompress)->Name("Codec/EdgeCompress")->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(EdgeDecode)->Name("Codec/EdgeDecode")->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
