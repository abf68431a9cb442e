// The working data of the UV cache path. The edge merge walks every use against the merged list once, so its time
// grows with uses × points; each insertion links into the order list without moving anything. The clean-up of a
// use's parameters removes points from the middle of its lists, quadratic when most of them go. The display layout
// is timed in triangles per second on the faces of a mesher run, replayed through iterators over copies.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/math/MekMathConstants.h"
#include "platform/math/MekMathVector.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/topology/MekBody.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/store/MekTessStore.h"

namespace {

// An edge of n points and `uses` faces whose points fall between the edge's, so that every use inserts n - 1 values.
void EdgeDelta(benchmark::State& state) {
  // The arguments come in the order of the ArgsProduct lists below: uses first, then points.
  const int uses = static_cast<int>(state.range(0));
  const int points = static_cast<int>(state.range(1));
  const SampleBody sample = MakeBuiltInBody("box");
  for (auto _ : state) {
    // The edge and its uses are built anew for each pass, because the merge changes them; the
    // building is kept out of the time.
    state.PauseTiming();
    MekRIXUVEdgeWTData edge;
    edge.SetEdge(sample._Body->GetEdges()[0]);
    MekRIXUVArray<double> params = MekRIXUVNewArray<double>(static_cast<std::size_t>(points));
    // Even steps from 0 to 1, which need at least two points.
    for (int i = 0; i < points; ++i) params[i] = static_cast<double>(i) / (points - 1);
    edge.SetParams(std::move(params), static_cast<unsigned>(points));
    // Each use keeps the address of its face data. Holding the faces by pointer keeps those
    // addresses valid when the vector grows.
    std::vector<std::unique_ptr<MekRIXUVFaceWTData>> faces;
    for (int u = 0; u < uses; ++u) {
      auto& face = *faces.emplace_back(std::make_unique<MekRIXUVFaceWTData>());
      // When there are more uses than the body has faces, the remainder starts again from the
      // first face.
      face.SetFace(sample._Body->GetFaces()[static_cast<std::size_t>(u) % sample._Body->GetFaces().size()]);
      face.InitCurvesWTData(1);
      auto* use = new MekRIXUVEdgeCurveWTData;
      use->SetFaceWTData(&face);
      // Splits the gap between two edge points evenly among the uses. With 4 uses and 11 points
      // the gap is 0.1 and the shifts are 0.02, 0.04, 0.06 and 0.08, so no two uses share an inner
      // value.
      const double shift = (u + 1.0) / (uses + 1.0) / (points - 1);
      // Vertices are numbered from 1. A use gets points + 1 parameters: 0, then points - 1 shifted
      // values, then 1. Its two ends fall on the edge's own ends and add nothing.
      use->SetVertexLocalParam(1, 0.0);
      for (int i = 0; i + 1 < points; ++i)
        use->SetVertexLocalParam(i + 2, static_cast<double>(i) / (points - 1) + shift);
      use->SetVertexLocalParam(points + 1, 1.0);
      // The same use is given to its face and to the edge, so that it can be reached from both.
      face.AddCurveWTData(use);
      edge.AddCurveWTData(use);
    }
    state.ResumeTiming();
    int count = 0;
    benchmark::DoNotOptimize(edge.ComputeEdgeDelta(count));
    state.counters["inserted"] = count;
  }
  // Counts uses times points for each pass, the product the merge time is expected to follow, so a
  // steady rate means that it does.
  state.SetItemsProcessed(state.iterations() * uses * points);
}
// Runs the nine pairs of 1, 4 or 16 uses with 10, 100 or 1000 points.
BENCHMARK(EdgeDelta)->Name("Rebuild/ComputeEdgeDelta")->ArgsProduct({{1, 4, 16}, {10, 100, 1000}});

// A use whose points all repeat the first one within the epsilon: every inner point is removed.
void CheckParamsRemovals(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  // One face serves all the passes; each use only refers to it, so it is declared first and
  // outlives them.
  MekRIXUVFaceWTData face;
  for (auto _ : state) {
    state.PauseTiming();
    // CheckParams removes points, so a used-up object cannot be measured twice and each pass
    // builds its own.
    MekRIXUVEdgeCurveWTData use;
    use.SetFaceWTData(&face);
    // Parameters 1 to points - 1 are all 0, and only the last one, set after the loop, stands
    // apart at 1.
    for (int i = 1; i < points; ++i) {
      int count = 0;
      use.AppendMeshVertex(i, count);
      use.SetVertexLocalParam(i, 0.0);
    }
    use.SetVertexLocalParam(points, 1.0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(use.CheckParams());
  }
  state.SetItemsProcessed(state.iterations() * points);
}
// Runs 10, 100, 1000 and 10000 points. If the cost is quadratic, the rate of points falls by about
// ten from one size to the next.
BENCHMARK(CheckParamsRemovals)->Name("Rebuild/CheckParamsRemovals")->RangeMultiplier(10)->Range(10, 10000);

// A face of a mesher run, copied so that it can be stored again and again.
struct CapturedFace {
  bool planar = false;
  std::vector<std::array<double, 3>> xyz, normals;
  std::vector<std::array<double, 2>> uvs;
  // Strips and fans are each kept as a list of lengths and one joined list of point numbers:
  // lengths 4 and 3 go with seven numbers, the first four for the first strip.
  std::vector<int> stripCounts, stripIndices, fanCounts, fanIndices;
  std::vector<std::array<int, 3>> triangles;
  // Covers the triangles of the strips and fans as well as the separate ones, so it can exceed the
  // size of the list above.
  int triangleCount = 0;
};

// Walks over the points of a captured face. It borrows the face, which must outlive it.
class Replay final : public MekRIXTessPointIter {
 public:
  explicit Replay(const CapturedFace& face) : _Face(face) {}
  int GetNbPoint() const override { return static_cast<int>(_Face.xyz.size()); }
  // Numbers start at 0 and serve directly as indices into the captured arrays.
  int GetPointNu() const override { return _At; }
  const double* GetPointXyz() const override { return IsExhausted() ? nullptr : _Face.xyz[_At].data(); }
  const double* GetPointUv() const override { return IsExhausted() ? nullptr : _Face.uvs[_At].data(); }
  bool GetPointNor(const MekMathVector*& normal) const override {
    if (IsExhausted()) return false;
    // The caller gets a pointer to this one member, so a normal is valid only until the next call.
    _Normal = MekMathVector(_Face.normals[_At][0], _Face.normals[_At][1], _Face.normals[_At][2]);
    normal = &_Normal;
    return true;
  }
  // The three bulk calls narrow the doubles to floats and ignore the current position. The
  // caller's array must have room for all the points.
  void GetPointXyzAll(float positions[][3]) const override { Copy(_Face.xyz, positions); }
  void GetPointNorAll(float normals[][3]) const override { Copy(_Face.normals, normals); }
  void GetPointUvAll(float parameters[][2]) const override {
    for (std::size_t k = 0; k < _Face.uvs.size(); ++k)
      for (int a = 0; a < 2; ++a) parameters[k][a] = static_cast<float>(_Face.uvs[k][a]);
  }
  void GoToNext() override { ++_At; }
  void Reset() override { _At = 0; }
  bool IsExhausted() const override { return _At >= GetNbPoint(); }

 private:
  static void Copy(const std::vector<std::array<double, 3>>& from, float to[][3]) {
    for (std::size_t k = 0; k < from.size(); ++k)
      for (int a = 0; a < 3; ++a) to[k][a] = static_cast<float>(from[k][a]);
  }
  const CapturedFace& _Face;
  int _At = 0;
  mutable MekMathVector _Normal;
};

// The part that strips and fans share. Only the bulk road carries data: the iterator reports
// itself exhausted from the start, so a loop that steps through it sees nothing.
template <class Base>
class RunsReplay : public Base {
 public:
  RunsReplay(const std::vector<int>& counts, const std::vector<int>& indices) : _Counts(counts), _Indices(indices) {}
  // Returns the number of runs and puts the number of indices in total: lengths 4 and 3 give 2 and
  // 7. A caller needs both to size the arrays for All.
  int Count(int& total) const {
    total = static_cast<int>(_Indices.size());
    return static_cast<int>(_Counts.size());
  }
  void All(int* counts, int* numbers) const {
    std::copy(_Counts.begin(), _Counts.end(), counts);
    std::copy(_Indices.begin(), _Indices.end(), numbers);
  }
  void GoToNext() override {}
  void Reset() override {}
  bool IsExhausted() const override { return true; }

 private:
  // References to the captured face's lists, not copies, so building a replay inside the timed
  // loop costs next to nothing.
  const std::vector<int>& _Counts;
  const std::vector<int>& _Indices;
};

// Gives the shared lists the names of the strip interface. The calls for a single strip report no
// points and write nothing.
class StripReplay final : public RunsReplay<MekRIXTessStripeIter> {
 public:
  using RunsReplay::RunsReplay;
  int GetNbStri(int& total) const override { return Count(total); }
  int GetStriNbPts() const override { return 0; }
  void GetStriNuPts(int*) const override {}
  void GetStriAllNuPts(int* counts, int* numbers) const override { All(counts, numbers); }
};

class FanReplay final : public RunsReplay<MekRIXTessFanIter> {
 public:
  using RunsReplay::RunsReplay;
  int GetNbFan(int& total) const override { return Count(total); }
  int GetFanNbPts() const override { return 0; }
  void GetFanNuPts(int*) const override {}
  void GetFanAllNuPts(int* counts, int* numbers) const override { All(counts, numbers); }
};

class TriangleReplay final : public MekRIXTessTrianIter {
 public:
  explicit TriangleReplay(const std::vector<std::array<int, 3>>& triangles) : _Triangles(triangles) {}
  int GetNbTrian() const override { return static_cast<int>(_Triangles.size()); }
  void GetTrianNuPts(int[3]) const override {}
  // Copies row by row, as the target is a plain array of int[3]; it needs room for GetNbTrian
  // rows.
  void GetTrianAllNuPts(int numbers[][3]) const override {
    for (std::size_t t = 0; t < _Triangles.size(); ++t) std::copy_n(_Triangles[t].begin(), 3, numbers[t]);
  }
  void GoToNext() override {}
  void Reset() override {}
  bool IsExhausted() const override { return true; }

 private:
  const std::vector<std::array<int, 3>>& _Triangles;
};

// A store that keeps copies of the faces it is given, so that they can be replayed after the
// mesher's iterators are gone.
class CaptureStore : public MekTessStore {
 public:
  std::vector<CapturedFace> faces;

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry*, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter*, int,
                 MekTessTrianIter* triangles) override {
    // A call without points adds no entry, so the list can be shorter than the number of calls.
    if (!points) return;
    CapturedFace& face = faces.emplace_back();
    face.planar = flags.isPlanar;
    const auto n = static_cast<std::size_t>(points->GetNbPoint());
    face.xyz.resize(n);
    face.normals.resize(n);
    face.uvs.resize(n);
    // Resets first, as the iterator may have been moved already, and files each point under its
    // own number and not in the order of arrival.
    for (points->Reset(); !points->IsExhausted(); points->GoToNext()) {
      const auto k = static_cast<std::size_t>(points->GetPointNu());
      const MekMathVector* normal = nullptr;
      points->GetPointNor(normal);
      std::copy_n(points->GetPointXyz(), 3, face.xyz[k].begin());
      std::copy_n(points->GetPointUv(), 2, face.uvs[k].begin());
      // The normal is copied by value here, because the pointer belongs to the iterator and may
      // not outlast the step to the next point.
      face.normals[k] = {normal->GetX(), normal->GetY(), normal->GetZ()};
    }
    int total = 0;
    // GetNbStri also sets total, so it must be called before the indices are sized, and both lists
    // must be sized before they are filled. The fans then reuse total in the same way.
    face.stripCounts.resize(static_cast<std::size_t>(strips->GetNbStri(total)));
    face.stripIndices.resize(static_cast<std::size_t>(total));
    strips->GetStriAllNuPts(face.stripCounts.data(), face.stripIndices.data());
    face.fanCounts.resize(static_cast<std::size_t>(fans->GetNbFan(total)));
    face.fanIndices.resize(static_cast<std::size_t>(total));
    fans->GetFanAllNuPts(face.fanCounts.data(), face.fanIndices.data());
    face.triangles.resize(static_cast<std::size_t>(triangles->GetNbTrian()));
    // Treats the list of three-int arrays as rows of int[3], which relies on std::array<int, 3>
    // having no padding.
    triangles->GetTrianAllNuPts(reinterpret_cast<int(*)[3]>(face.triangles.data()));
    face.triangleCount = static_cast<int>(face.triangles.size());
    // A strip or fan of n points makes n - 2 triangles, so 5 points give 3; the maximum keeps runs
    // of fewer than three points from lowering the sum.
    for (const int count : face.stripCounts) face.triangleCount += std::max(count - 2, 0);
    for (const int count : face.fanCounts) face.triangleCount += std::max(count - 2, 0);
  }
};

void DisplayLayoutStore(benchmark::State& state) {
  const SampleBody sample = MakeBuiltInBody("sphere");
  MekTessSettings settings(sample._Sag / 10, MekMathInfinite, MekPI / 6);
  MekTessellate mesher(sample._Body, settings);
  CaptureStore capture;
  // Meshing and capture are done once before the loop, so only the storing of the layout is timed.
  mesher.Run(capture);
  mesher.GetFaces(capture);
  MekRIXUVCommonSettings uvSettings;
  uvSettings.DoGenerateVertexUVs(1);
  long long triangles = 0;
  for (auto _ : state)
    for (const CapturedFace& face : capture.faces) {
      // Fresh working data for each face and pass, so that nothing stored earlier carries over.
      MekRIXUVFaceWTData data;
      // Every captured face is stored under the body's first face; the geometry comes from the
      // replayed points.
      data.SetFace(sample._Body->GetFaces()[0]);
      data.SetOrientation(1);
      data.SetOrientationWrtSurf(1);
      // The iterators are also new on each pass, which puts the position of the points back at 0.
      Replay points(face);
      StripReplay strips(face.stripCounts, face.stripIndices);
      FanReplay fans(face.fanCounts, face.fanIndices);
      TriangleReplay isolated(face.triangles);
      benchmark::DoNotOptimize(data.StoreDataForGeomVisu(face.planar, points.GetNbPoint(), &points, 0, &strips, 0,
                                                         &fans, 0, nullptr, 0, &isolated, &uvSettings, nullptr));
      // Summed over all passes, so it is given to SetItemsProcessed as it stands, while the
      // counter divides it by the passes: 3 passes over 500 triangles make 1500 items and a
      // counter of 500.
      triangles += face.triangleCount;
    }
  state.SetItemsProcessed(triangles);
  state.counters["triangles"] = static_cast<double>(triangles) / static_cast<double>(state.iterations());
}
BENCHMARK(DisplayLayoutStore)->Name("Rebuild/DisplayLayoutStore")->Unit(benchmark::kMillisecond);

}  // namespace
