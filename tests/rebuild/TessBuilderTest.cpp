#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tests/support/HandMadeViews.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<double> Params(const MekRIXUVEdgeWTData& edge) {
  return {edge.GetParams(), edge.GetParams() + edge.GetNbIndices()};
}

std::vector<double> Normalised(std::vector<double> w, int sense) {
  unsigned count = 0;
  MekRIXUVArray<double> params =
      MekRIXTessBuilder::NormaliseParams(w.data(), static_cast<unsigned>(w.size()), sense, count);
  return {params.get(), params.get() + count};
}

TEST(TessBuilderParams, AreNormalisedFromZeroToOneInEitherSense) {
  EXPECT_THAT(Normalised({2, 4, 6}, 1), ElementsAre(0, 0.5, 1));
  EXPECT_THAT(Normalised({6, 5, 2}, -1), ElementsAre(0, 0.75, 1));
  // One value is both ends; equal ends, on a degenerate edge, are spread evenly.
  EXPECT_THAT(Normalised({3}, 1), ElementsAre(0, 1));
  EXPECT_THAT(Normalised({3, 3, 3}, 1), ElementsAre(0, 0.5, 1));
  EXPECT_EQ(MekRIXTessBuilder::SenseOf(std::vector<double>{6, 4, 2}.data(), 3), -1);
}

TEST(TessBuilder, TakesOnlyTheTwoCacheFormats) {
  MekRIXTessBuilder builder(MekTessellateParam(nullptr, 0.1));
  EXPECT_EQ(builder.GetCacheFormat(), 1);
  builder.SetCacheFormat(2);
  EXPECT_EQ(builder.GetCacheFormat(), 1);
  builder.SetCacheFormat(0);
  EXPECT_EQ(builder.GetCacheFormat(), 0);
}

std::array<double, 3> PointOf(const MekVertex* vertex) {
  const MekMathPoint p = vertex->GetPoint()->GetMathPoint();
  return {p.GetX(), p.GetY(), p.GetZ()};
}

// The box's caches filed under the builder's key, and its working data.
class TessBuilderOnBox : public ::testing::Test {
 protected:
  TessBuilderOnBox() : _Sample(MakeBuiltInBody("box")), _Builder(MekTessellateParam(nullptr, 0.1)) {
    const MekTessellateParam parameter(nullptr, 0.1);
    parameter.GetTessellateParamCache(_Key);
  }

  MekBody& Body() { return *_Sample._Body; }
  MekEdge& Edge(int i) { return *Body().GetEdges()[static_cast<std::size_t>(i)]; }

  // An edge cache of the curve parameters given, with points on the edge's curve.
  void FileEdgeCache(MekEdge& edge, const std::vector<double>& ws) {
    auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(static_cast<int>(ws.size()), true);
    double* w = buffers->GetVertexWBuffer_ForUpdate();
    double* xyz = buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate();
    for (std::size_t i = 0; i < ws.size(); ++i) {
      w[i] = ws[i];
      const MekMathPoint p = edge.GetCurve()->EvalPoint(edge.GetCurve()->CreateParam(ws[i]));
      xyz[3 * i] = p.GetX(), xyz[3 * i + 1] = p.GetY(), xyz[3 * i + 2] = p.GetZ();
    }
    MekTessEdgeCacheAccess access;
    access.SetCell(edge);
    ASSERT_EQ(access.AddToCache(_Key, nullptr, *cache), S_OK);
  }

  // A face cache in combined buffers: the vertices, the isolated triangles and one line per edge, as vertex numbers
  // and normalised parameters.
  struct Line {
    MekEdge* _Edge;
    std::vector<int> _Vertices;
    std::vector<double> _Params;
  };
  void FileFaceCache(MekFace& face, const std::vector<std::array<double, 3>>& points, const std::vector<int>& triangles,
                     const std::vector<Line>& lines) {
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(static_cast<int>(lines.size()), true));
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(static_cast<int>(points.size()), true, false);
    double* xyz = buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate();
    for (std::size_t i = 0; i < points.size(); ++i) std::copy_n(points[i].data(), 3, xyz + 3 * i);
    buffers->InitializeTriangles(static_cast<int>(triangles.size() / 3), 0, 0, 0, 0);
    std::transform(triangles.begin(), triangles.end(), buffers->GetIsolatedTriangleBuffer_ForUpdate(),
                   [](int v) { return 3 * v; });
    for (const Line& line : lines) {
      auto& stored =
          buffers->InitializeEdgeVertexLines(line._Edge->GetPersistentTag(), static_cast<int>(line._Vertices.size()));
      for (std::size_t i = 0; i < line._Vertices.size(); ++i) {
        stored._Indices[i] = 3 * line._Vertices[i];
        stored._Params[i] = line._Params[i];
      }
    }
    MekTessFaceCacheAccess access;
    access.SetCell(face);
    ASSERT_EQ(access.AddToCache(_Key, nullptr, *cache), S_OK);
  }

  // The face cached with two triangles over its four corners, and a line of two ends on each of its edges; one of
  // its edges, which it answers, cached with that many intervals.
  MekEdge* FileSquare(MekFace& face, int intervals) {
    const std::vector<MekVertex*> corners = face.GetVertices();
    std::vector<Line> lines;
    for (MekEdge* edge : Body().GetEdges()) {
      const auto at = [&](const MekVertex* v) {
        return static_cast<int>(std::find(corners.begin(), corners.end(), v) - corners.begin());
      };
      const int s = at(edge->GetStartVertex()), e = at(edge->GetEndVertex());
      if (!edge->GetCurve() || s == 4 || e == 4) continue;
      lines.push_back({edge, {s, e}, {0, 1}});
    }
    std::vector<std::array<double, 3>> points;
    for (const MekVertex* v : corners) points.push_back(PointOf(v));
    FileFaceCache(face, points, {0, 1, 2, 0, 2, 3}, lines);
    if (lines.empty()) return nullptr;
    FileEvenEdgeCache(*lines.front()._Edge, intervals);
    return lines.front()._Edge;
  }

  // An edge cache of evenly spread points from the edge's start vertex to its end.
  void FileEvenEdgeCache(MekEdge& edge, int intervals) {
    const double start = edge.GetStartPoint()->GetParam().GetParam();
    const double end = edge.GetEndPoint()->GetParam().GetParam();
    std::vector<double> ws;
    for (int i = 0; i <= intervals; ++i) ws.push_back(start + (end - start) * i / intervals);
    FileEdgeCache(edge, ws);
  }

  // Fills the face, merges its edges and gives them their geometry.
  void Prepare(MekRIXUVFaceWTData& data) {
    ASSERT_EQ(_Builder.FillFaceData(data), S_OK);
    for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
      MekRIXUVEdgeWTData& edge = *data.GetCrvWTData(k)->GetEdgeWTData();
      EXPECT_EQ(_Builder.ComputeEdgeDelta(edge), S_OK);
      ASSERT_EQ(edge.AllocatePositionsAndTangents(true), S_OK);
      EXPECT_EQ(_Builder.ComputeEdgeGeometry(edge), S_OK);
    }
  }

  SampleBody _Sample;
  MekRIXTessBuilder _Builder;
  MekTessellateParamCache _Key;
  MekRIXUVWTData _Data;
};

// W (2, 4, 6) gives (0, 0.5, 1) with sense 1; (6, 4, 2) the same with sense -1, its points kept in the order of the
// params. An edge without a cache gets the two ends.
TEST_F(TessBuilderOnBox, FillsEdgesFromTheirClassicCaches) {
  ASSERT_EQ(_Builder.PreProcessBody(Body(), _Data), S_OK);
  MekEdge& forward = Edge(0);
  MekEdge& backward = Edge(1);
  const MekCrvLimits& limits = forward.GetCurve()->GetLimits();
  const double low = limits.GetLow().GetParam(), high = limits.GetHigh().GetParam();
  FileEdgeCache(forward, {low, (low + high) / 2, high});
  const MekCrvLimits& other = backward.GetCurve()->GetLimits();
  const double a = other.GetLow().GetParam(), b = other.GetHigh().GetParam();
  FileEdgeCache(backward, {b, (a + b) / 2, a});
  for (MekEdge* cell : {&forward, &backward}) {
    MekRIXUVEdgeWTData* edge = _Data.GetEdgeWTData(cell);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(_Builder.FillFaceEdgeData(*edge), S_OK);
  }
  // The answer says only that the edge had no local data.
  EXPECT_EQ(_Builder.FillFaceEdgeData(*_Data.GetEdgeWTData(&Edge(2))), E_FAIL);
  const MekRIXUVEdgeWTData& first = *_Data.GetEdgeWTData(&forward);
  EXPECT_THAT(Params(first), ElementsAre(0, 0.5, 1));
  EXPECT_EQ(first.GetSens(), 1);
  const MekRIXUVEdgeWTData& second = *_Data.GetEdgeWTData(&backward);
  EXPECT_THAT(Params(second), ElementsAre(0, 0.5, 1));
  EXPECT_EQ(second.GetSens(), -1);
  int n = 0;
  const double* local = nullptr;
  const double* points = nullptr;
  ASSERT_EQ(second.GetLocalData(n, local, points), S_OK);
  const MekMathPoint atLow = backward.GetCurve()->EvalPoint(backward.GetCurve()->CreateParam(a));
  EXPECT_DOUBLE_EQ(points[0], atLow.GetX());
  EXPECT_DOUBLE_EQ(points[1], atLow.GetY());
  EXPECT_DOUBLE_EQ(points[2], atLow.GetZ());
  const MekRIXUVEdgeWTData& bare = *_Data.GetEdgeWTData(&Edge(2));
  EXPECT_THAT(Params(bare), ElementsAre(0, 1));
  EXPECT_EQ(bare.GetNbIndices0(), 2u);
}

// An edge mesh of two points and three tangents that are none of the curve's: every tangent it has is the one kept, the
// last included, and the third point, which the mesh lacks, is evaluated on the curve.
TEST_F(TessBuilderOnBox, EdgeGeometryKeepsEveryTangentTheEdgeMeshGives) {
  class TwoPointsThreeTangents final : public MekRIXUVEdgeMeshBuffersItf {
   public:
    explicit TwoPointsThreeTangents(MekEdge* edge) : _Edge(edge) {}
    MekStatus BeginAccess() override { return S_OK; }
    MekStatus EndAccess() override { return S_OK; }
    MekEdge* GetEdge() const override { return _Edge; }
    unsigned GetNbPoints() const override { return 3; }
    bool AreCoordsAvailable() const override { return true; }
    bool AreTangentsAvailable() const override { return true; }
    MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override {
      bytes = nullptr, byteCount = 0;
      return E_FAIL;
    }
    MekStatus GetBuffers(bool, unsigned& coordCount, const double*& coords, bool, unsigned& tangentCount,
                         const double*& tangents, bool, unsigned& paramCount, const double*& params,
                         bool& callerOwns) const override {
      coordCount = 2, coords = _Points.data();
      tangentCount = 3, tangents = _Tangents.data();
      paramCount = 0, params = nullptr, callerOwns = false;
      return S_OK;
    }

   private:
    MekEdge* _Edge;
    std::array<double, 6> _Points{0, 0, 0, 1, 1, 1};
    std::array<double, 9> _Tangents{0.6, 0.8, 0, 0, 0.6, 0.8, 0.8, 0, 0.6};
  };
  ASSERT_EQ(_Builder.PreProcessBody(Body(), _Data), S_OK);
  MekRIXUVEdgeWTData* edge = _Data.GetEdgeWTData(&Edge(0));
  ASSERT_NE(edge, nullptr);
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(3);
  params[0] = 0, params[1] = 0.5, params[2] = 1;
  edge->SetParams(std::move(params), 3);
  edge->SetEdgeMesh(new TwoPointsThreeTangents(&Edge(0)));
  ASSERT_EQ(edge->AllocatePositionsAndTangents(true), S_OK);
  ASSERT_EQ(_Builder.ComputeEdgeGeometry(*edge), S_OK);
  EXPECT_THAT(std::vector<double>(edge->GetTangents(), edge->GetTangents() + 9),
              ElementsAre(0.6, 0.8, 0, 0, 0.6, 0.8, 0.8, 0, 0.6));
  const std::array<double, 3> end = PointOf(Edge(0).GetEndVertex());
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(edge->GetPositions()[6 + c], end[static_cast<std::size_t>(c)]);
}

// The pool's blocks hold every edge's merged points, then every wire edge's, each edge pointing at its slice.
TEST_F(TessBuilderOnBox, AllocatesOneSliceOfThePoolForEachEdge) {
  MekRIXUVEdgeWTData *first = nullptr, *second = nullptr, *wire = nullptr;
  _Data.AddEdgeWTData(Edge(0), first);
  _Data.AddEdgeWTData(Edge(1), second);
  _Data.AddWireEdgeWTData(Edge(2), wire);
  const auto params = [](unsigned n) {
    MekRIXUVArray<double> array = MekRIXUVNewArray<double>(n);
    return array;
  };
  first->SetParams(params(3), 3);
  second->SetParams(params(5), 5);
  wire->SetParams(params(2), 2);
  MekTessEdgeParamPool& pool = *_Builder.GetPool();
  ASSERT_EQ(pool.AllocateForBody(_Data, 1), S_OK);
  EXPECT_EQ(pool.GetBlockSize(), 30u);
  EXPECT_EQ(first->GetPositions(), pool.GetPositionsBlock());
  EXPECT_EQ(second->GetPositions(), pool.GetPositionsBlock() + 9);
  EXPECT_EQ(wire->GetPositions(), pool.GetPositionsBlock() + 24);
  EXPECT_EQ(wire->GetTangents(), pool.GetTangentsBlock() + 24);
  MekRIXUVWTData empty;
  EXPECT_EQ(pool.AllocateForBody(empty, 1), E_FAIL);
}

// A storage that keeps what the rebuild writes.
class RecordingMesh final : public MekRIXUVTessMeshStorage {
 public:
  MekStatus BeginFaceMeshStorage(int vertexCount, int triangleCount) override {
    _Positions.assign(static_cast<std::size_t>(vertexCount), {0, 0, 0});
    _Capacity = triangleCount;
    return S_OK;
  }
  MekStatus StoreMeshVertex(int vertex, const double xyz[3]) override { return UpdateMeshVertex(vertex, xyz); }
  MekStatus UpdateMeshVertex(int vertex, const double xyz[3]) override {
    EXPECT_LT(vertex, static_cast<int>(_Positions.size()));
    if (vertex < 0 || vertex >= static_cast<int>(_Positions.size())) return E_FAIL;
    std::copy_n(xyz, 3, _Positions[static_cast<std::size_t>(vertex)].data());
    return S_OK;
  }
  MekStatus StoreMeshVertexNormal(int, const double*, int) override { return S_OK; }
  MekStatus StoreMeshVertexUVs(int, const double*) override { return S_OK; }
  MekStatus StoreMeshTriangle(int, const int*, int) override { return S_OK; }
  MekStatus GetMeshVertex(int, double*) override { return E_FAIL; }
  MekStatus GetMeshTriangle(int, int*) override { return E_FAIL; }
  MekStatus UpdateMeshTriangle(int, const int*) override { return E_FAIL; }
  MekStatus AddVerticesAndTriangles(int, int, int, int triangleCount, const int* corners, int reverse) override {
    for (int t = 0; t < triangleCount; ++t)
      _Triangles.push_back(reverse ? std::array<int, 3>{corners[3 * t], corners[3 * t + 2], corners[3 * t + 1]}
                                   : std::array<int, 3>{corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]});
    return S_OK;
  }
  MekStatus UpdateMeshVertices(int first, int count, const double* positions, const double*, const double*, int,
                               int) override {
    if (!positions) return S_OK;
    for (int i = 0; i < count; ++i) UpdateMeshVertex(first + i, positions + 3 * i);
    return S_OK;
  }
  MekStatus UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions, const double*,
                                         const double*, int, int) override {
    for (int i = 0; i < count; ++i) UpdateMeshVertex(vertices[i], positions + 3 * i);
    return S_OK;
  }
  MekStatus StoreMathSurface(const MekPolyMathSurface*, const MekMathTransformation2D&, int) override { return S_OK; }
  bool NeedNormals() override { return false; }
  bool NeedUVs() override { return false; }
  bool NeedMathSurface() override { return false; }

  std::vector<std::array<double, 3>> _Positions;
  std::vector<std::array<int, 3>> _Triangles;
  int _Capacity = 0;
};

class RecordingCurve final : public MekRIXUVTessCurveStorage {
 public:
  MekStatus BeginFaceEdgeCurveStorage(int count) override {
    _Vertices.assign(static_cast<std::size_t>(count), -1);
    return S_OK;
  }
  MekStatus StoreCurveMeshVertex(int entry, int meshVertex) override {
    EXPECT_LT(entry, static_cast<int>(_Vertices.size()));
    if (entry >= 0 && entry < static_cast<int>(_Vertices.size()))
      _Vertices[static_cast<std::size_t>(entry)] = meshVertex;
    return S_OK;
  }
  MekStatus StoreCurveVertexTangent(int, const double*) override { return S_OK; }
  MekStatus StoreCurveVertexW(int, double) override { return S_OK; }
  MekStatus AddMeshVertices(int first, int count, const int* meshVertices) override {
    for (int i = 0; i < count; ++i) StoreCurveMeshVertex(first + i, meshVertices[i]);
    return S_OK;
  }
  MekStatus UpdateCurveVertices(int, int, const double*, const double*, const double*) override { return S_OK; }
  MekStatus StoreMathCurve(const MekPolyMathCurve*, const MekMathTransformation1D&) override { return S_OK; }
  bool NeedTangents() override { return false; }
  bool NeedWs() override { return false; }
  bool NeedMathCurve() override { return false; }

  std::vector<int> _Vertices;
};

// The signed area vector of a triangle, to compare windings.
std::array<double, 3> AreaVector(const std::vector<std::array<double, 3>>& points, const std::array<int, 3>& t) {
  const auto& a = points[static_cast<std::size_t>(t[0])];
  const auto& b = points[static_cast<std::size_t>(t[1])];
  const auto& c = points[static_cast<std::size_t>(t[2])];
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// A face cached with two triangles and only the ends of one of its edges, whose edge cache has a point in the middle:
// the merge gives the face one split, and the rebuild inserts the edge's middle point on that boundary bar, splitting
// the triangle there into two of the same winding.
TEST_F(TessBuilderOnBox, RebuildsAFaceWithTheDeltaOfItsEdge) {
  MekFace& face = *Body().GetFaces()[0];
  MekEdge* split = FileSquare(face, 2);
  ASSERT_NE(split, nullptr);
  const MekCrvLimits& limits = split->GetCurve()->GetLimits();
  const double low = limits.GetLow().GetParam(), high = limits.GetHigh().GetParam();

  ASSERT_EQ(_Builder.PreProcessFace(face, _Data, 1), S_OK);
  MekRIXUVFaceWTData& data = *_Data.GetFaceWTData(&face);
  Prepare(data);
  EXPECT_EQ(data.GetNbVertices(), 4u);
  EXPECT_EQ(data.GetNbTriangles(), 2u);
  EXPECT_EQ(data.GetNbSplits(), 1u);

  RecordingMesh mesh;
  std::vector<RecordingCurve> curves(data.GetNbCrvs());
  std::vector<MekRIXUVTessCurveStorage*> curvePointers;
  for (RecordingCurve& curve : curves) curvePointers.push_back(&curve);
  const TraceCapture trace;
  ASSERT_EQ(_Builder.GetFaceTessellation(face, data, mesh, curvePointers.data(), nullptr, 0), S_OK);
  EXPECT_EQ(trace.Text(), "");
  ASSERT_EQ(mesh._Positions.size(), 5u);
  ASSERT_EQ(mesh._Triangles.size(), 3u);
  // The delta vertex is the edge's middle point, and its line runs through it.
  const MekMathPoint middle = split->GetCurve()->EvalPoint(split->GetCurve()->CreateParam((low + high) / 2));
  EXPECT_NEAR(mesh._Positions[4][0], middle.GetX(), 1e-12);
  EXPECT_NEAR(mesh._Positions[4][1], middle.GetY(), 1e-12);
  EXPECT_NEAR(mesh._Positions[4][2], middle.GetZ(), 1e-12);
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
    const MekRIXUVEdgeWTData& edge = *data.GetCrvWTData(k)->GetEdgeWTData();
    const std::vector<int>& line = curves[k - 1]._Vertices;
    if (edge.GetEdge() == split) {
      ASSERT_EQ(line.size(), 3u);
      EXPECT_EQ(line[1], 4);
    } else {
      EXPECT_EQ(line.size(), 2u);
    }
  }
  // Without deltas the face keeps its cached counts, and each line its own points numbered from 0.
  RecordingMesh plain;
  std::vector<RecordingCurve> ownLines(data.GetNbCrvs());
  std::vector<MekRIXUVTessCurveStorage*> ownPointers;
  for (RecordingCurve& curve : ownLines) ownPointers.push_back(&curve);
  ASSERT_EQ(_Builder.GetFaceTessellation(face, data, plain, ownPointers.data(), nullptr, 1), S_OK);
  EXPECT_EQ(plain._Positions.size(), 4u);
  ASSERT_EQ(plain._Triangles.size(), 2u);
  for (const RecordingCurve& curve : ownLines) {
    ASSERT_EQ(curve._Vertices.size(), 2u);
    EXPECT_GE(curve._Vertices[0], 0);
    EXPECT_GE(curve._Vertices[1], 0);
  }
  // Every triangle keeps the winding that the face's triangles have without deltas.
  const std::array<double, 3> reference = AreaVector(plain._Positions, plain._Triangles[0]);
  for (const auto& triangle : mesh._Triangles) {
    const std::array<double, 3> area = AreaVector(mesh._Positions, triangle);
    EXPECT_GT(area[0] * reference[0] + area[1] * reference[1] + area[2] * reference[2], 0);
  }
}

// A use whose parameters do not start at the edge's start, (0.1, 0.5, 1) on an edge of (0, 0.5, 1), over a line of two
// vertices: the merge inserts 0.1, the walk meets a delta at the first merged point with no previous vertex and runs
// out of the use's vertices before its parameters; the rebuild still gives the face, reading and writing nothing
// outside its mesh.
TEST_F(TessBuilderOnBox, AUseNotStartingAtTheEdgesStartStillGivesAMesh) {
  MekFace& face = *Body().GetFaces()[0];
  MekEdge* split = FileSquare(face, 2);
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(_Builder.PreProcessFace(face, _Data, 1), S_OK);
  MekRIXUVFaceWTData& data = *_Data.GetFaceWTData(&face);
  ASSERT_EQ(_Builder.FillFaceData(data), S_OK);
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k)
    if (MekRIXUVEdgeCurveWTData& use = *data.GetCrvWTData(k); use.GetEdgeWTData()->GetEdge() == split) {
      MekRIXUVArray<double> params = MekRIXUVNewArray<double>(3);
      params[0] = 0.1, params[1] = 0.5, params[2] = 1;
      use.SetParams(std::move(params), 3);
    }
  for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
    MekRIXUVEdgeWTData& edge = *data.GetCrvWTData(k)->GetEdgeWTData();
    _Builder.ComputeEdgeDelta(edge);
    ASSERT_EQ(edge.AllocatePositionsAndTangents(true), S_OK);
    _Builder.ComputeEdgeGeometry(edge);
  }
  RecordingMesh mesh;
  std::vector<RecordingCurve> curves(data.GetNbCrvs());
  std::vector<MekRIXUVTessCurveStorage*> pointers;
  for (RecordingCurve& curve : curves) pointers.push_back(&curve);
  const TraceCapture trace;
  EXPECT_GE(_Builder.GetFaceTessellation(face, data, mesh, pointers.data(), nullptr, 0), 0);
  ASSERT_GE(mesh._Triangles.size(), 2u);
  for (const auto& triangle : mesh._Triangles)
    for (const int corner : triangle) EXPECT_TRUE(corner >= 0 && corner < static_cast<int>(mesh._Positions.size()));
  for (const RecordingCurve& curve : curves)
    for (const int vertex : curve._Vertices) EXPECT_LT(vertex, static_cast<int>(mesh._Positions.size()));
}

// A face cache whose isolated triangles, fan and strip stand for 10 + 3 + 4 triangles; a cache with an index beyond
// its vertices is not used.
TEST_F(TessBuilderOnBox, CountsTheCachedTrianglesAndRefusesIndicesOutsideTheMesh) {
  MekFace& face = *Body().GetFaces()[1];
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0, true));
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(12, true, false);
    buffers->InitializeTriangles(10, 1, 6, 1, 5);
    std::fill_n(buffers->GetIsolatedTriangleBuffer_ForUpdate(), 30, 0);
    buffers->GetIsolatedTriangleBuffer_ForUpdate()[29] = sound ? 33 : 36;
    buffers->GetStripCountsBuffer_ForUpdate()[0] = 6;
    buffers->GetFanCountsBuffer_ForUpdate()[0] = 5;
    std::fill_n(buffers->GetStripIndicesBuffer_ForUpdate(), 6, 3);
    std::fill_n(buffers->GetFanIndicesBuffer_ForUpdate(), 5, 6);
    MekTessFaceCacheAccess access;
    access.SetCell(face);
    ASSERT_EQ(access.AddToCache(_Key, nullptr, *cache), S_OK);
    MekRIXUVWTData data;
    ASSERT_EQ(_Builder.PreProcessFace(face, data, 1), S_OK);
    MekRIXUVFaceWTData& record = *data.GetFaceWTData(&face);
    EXPECT_EQ(_Builder.FillFaceData(record), sound ? S_OK : E_FAIL);
    EXPECT_EQ(record.GetNbTriangles(), sound ? 17u : 0u);
    EXPECT_EQ(record.GetNbVertices(), sound ? 12u : 0u);
  }
}

// The builder's merge prints its own text for a use that runs beyond the edge's list.
TEST_F(TessBuilderOnBox, MergesWithTheBuildersTexts) {
  MekRIXUVEdgeWTData* edge = nullptr;
  _Data.AddEdgeWTData(Edge(0), edge);
  edge->SetEdge(&Edge(0));
  MekRIXUVArray<double> own = MekRIXUVNewArray<double>(3);
  own[1] = 0.5, own[2] = 1;
  edge->SetParams(std::move(own), 3);
  MekRIXUVFaceWTData face;
  auto* use = new MekRIXUVEdgeCurveWTData;
  use->SetFaceWTData(&face);
  use->SetEdgeWTData(edge);
  int count = 0;
  for (const double t : {0.0, 0.5, 1.0, 1.2}) {
    use->SetVertexLocalParam(use->GetNbLocalParams() + 1, t);
    use->AppendMeshVertex(use->GetNbLocalParams(), count);
  }
  face.InitCurvesWTData(1);
  face.AddCurveWTData(use);
  edge->AddCurveWTData(use);
  const TraceCapture trace;
  EXPECT_EQ(_Builder.ComputeEdgeDelta(*edge), E_FAIL);
  EXPECT_EQ(trace.Text(), "warning iE depasse MekRIXTessBuilder::ComputeEdgeDelta\n");
  EXPECT_TRUE(edge->IsDeltaComputed());
  EXPECT_EQ(_Builder.ComputeEdgeDelta(*edge), S_OK);
}

// Stored indices are checked once, when the cache is taken: a corner beyond the vertices, an offset that is not a
// multiple of 3 and a line index beyond the mesh each leave the face unfilled.
TEST_F(TessBuilderOnBox, RefusesEveryKindOfStoredIndexOutsideTheMesh) {
  MekFace& face = *Body().GetFaces()[2];
  struct Row {
    const char* _Name;
    int _Corner;
    int _LineIndex;
    MekStatus _Status;
  };
  for (const Row row : {Row{"sound", 3, 6, S_OK}, Row{"corner at the vertex count", 9, 6, E_FAIL},
                        Row{"not a multiple of 3", 4, 6, E_FAIL}, Row{"line index beyond", 3, 9, E_FAIL}}) {
    SCOPED_TRACE(row._Name);
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1, true));
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(3, true, false);
    buffers->InitializeTriangles(1, 0, 0, 0, 0);
    int* corners = buffers->GetIsolatedTriangleBuffer_ForUpdate();
    corners[0] = 0, corners[1] = row._Corner, corners[2] = 6;
    auto& line = buffers->InitializeEdgeVertexLines(Edge(0).GetPersistentTag(), 2);
    line._Indices = {0, row._LineIndex};
    line._Params = {0, 1};
    MekTessFaceCacheAccess access;
    access.SetCell(face);
    ASSERT_EQ(access.AddToCache(_Key, nullptr, *cache), S_OK);
    MekRIXUVWTData data;
    ASSERT_EQ(_Builder.PreProcessFace(face, data, 1), S_OK);
    MekRIXUVFaceWTData& record = *data.GetFaceWTData(&face);
    EXPECT_EQ(_Builder.FillFaceData(record), row._Status);
    EXPECT_EQ(record.GetNbVertices(), row._Status == S_OK ? 3u : 0u);
    MekTessFaceDataCache* kept = record.GetData();
    EXPECT_EQ(kept != nullptr, row._Status == S_OK);
    if (kept) kept->Release();
  }
}

// A face without any mesh gets its boundary points alone: a disc bounded by one closed edge of four merged points
// stores the shared vertex and the two inner points, and no triangle.
TEST(TessBuilderTrivial, StoresTheBoundaryPointsOfAFaceWithoutMesh) {
  const SampleBody sample = MakeBuiltInBody("cylinder");
  MekFace* disc = nullptr;
  for (MekFace* face : sample._Body->GetFaces())
    if (face->GetVertices().size() == 1) disc = face;
  ASSERT_NE(disc, nullptr);
  MekRIXTessBuilder builder(MekTessellateParam(nullptr, 0.1));
  MekRIXUVWTData data;
  ASSERT_EQ(builder.PreProcessFace(*disc, data, 1), S_OK);
  MekRIXUVFaceWTData& record = *data.GetFaceWTData(disc);
  ASSERT_EQ(record.GetNbCrvs(), 1u);
  MekRIXUVEdgeWTData& edge = *record.GetCrvWTData(1)->GetEdgeWTData();
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(4);
  params[1] = 0.25, params[2] = 0.5, params[3] = 1;
  edge.SetParams(std::move(params), 4);
  EXPECT_EQ(builder.FillFaceData(record), S_OK);
  EXPECT_EQ(record.GetNbVertices(), 0u);
  ASSERT_EQ(edge.AllocatePositionsAndTangents(true), S_OK);
  EXPECT_EQ(builder.ComputeEdgeGeometry(edge), S_OK);
  RecordingMesh mesh;
  RecordingCurve curve;
  MekRIXUVTessCurveStorage* curves[] = {&curve};
  ASSERT_EQ(builder.GetFaceTessellation(*disc, record, mesh, curves, nullptr, 0), S_OK);
  ASSERT_EQ(mesh._Positions.size(), 3u);
  EXPECT_TRUE(mesh._Triangles.empty());
  EXPECT_THAT(curve._Vertices, ElementsAre(0, 1, 2, 0));
  // The inner points lie on the edge's curve, where its geometry put them.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(mesh._Positions[1][static_cast<std::size_t>(c)], edge.GetPositions()[3 + c]);
}

// A loop that is a bare vertex is reported in both passes over the loops and gets no use.
TEST(TessBuilderPreProcessing, WarnsTwiceOfAFullVertexLoopAndAddsNoUse) {
  const SampleBody sample = MakeBuiltInBody("face_with_inner_cells");
  MekFace& face = *sample._Body->GetFaces()[0];
  MekRIXTessBuilder builder(MekTessellateParam(nullptr, 0.1));
  MekRIXUVWTData data;
  const TraceCapture trace;
  ASSERT_EQ(builder.PreProcessFace(face, data, 1), S_OK);
  const std::string warning = "warning, not supported and ignored full vertex in MekRIXTessBuilder::PreProcessFace\n";
  EXPECT_EQ(trace.Text(), warning + warning);
  unsigned edges = 0;
  for (const MekBoundary& boundary : face.GetBoundaries())
    if (MekCast<MekLoop>(boundary._Domain)) edges += static_cast<unsigned>(boundary._Domain->GetNbCells());
  EXPECT_EQ(data.GetFaceWTData(&face)->GetNbCrvs(), edges);
}

// The switch read at load sends a classic request through the buffers views: the face then holds its mesh view.
TEST_F(TessBuilderOnBox, TheAbstractTopologySwitchReadsBuffersViews) {
  MekFace& face = *Body().GetFaces()[0];
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0, true));
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(3, true, false);
  buffers->InitializeTriangles(1, 0, 0, 0, 0);
  std::copy_n(std::array<int, 3>{0, 3, 6}.data(), 3, buffers->GetIsolatedTriangleBuffer_ForUpdate());
  MekTessFaceCacheAccess access;
  access.SetCell(face);
  ASSERT_EQ(access.AddToCache(_Key, nullptr, *cache), S_OK);
  for (const bool switched : {false, true}) {
    SCOPED_TRACE(switched);
    const ScopedValue<bool> topology(MekRIXTessBuilder::AbstractTopo, switched);
    MekRIXUVWTData data;
    _Builder.PreProcessFace(face, data, 1);
    MekRIXUVFaceWTData& record = *data.GetFaceWTData(&face);
    EXPECT_EQ(record.GetFaceMesh() != nullptr, switched);
    _Builder.FillFaceData(record);
    EXPECT_EQ(record.GetNbVertices(), 3u);
  }
}

// A face whose edge cache changed, reset with its edges and filled again, rebuilds as fresh working data of the new
// caches do, with the split count of the new merge only.
TEST_F(TessBuilderOnBox, AResetFaceReadsChangedCachesAsFreshDataDo) {
  MekFace& face = *Body().GetFaces()[0];
  MekEdge* split = FileSquare(face, 2);
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(_Builder.PreProcessFace(face, _Data, 1), S_OK);
  MekRIXUVFaceWTData& reused = *_Data.GetFaceWTData(&face);
  Prepare(reused);
  EXPECT_EQ(reused.GetNbSplits(), 1u);

  FileEvenEdgeCache(*split, 3);
  reused.Reset();
  EXPECT_EQ(reused.GetNbVertices(), 0u);
  for (unsigned k = 1; k <= reused.GetNbCrvs(); ++k) {
    MekRIXUVEdgeWTData& edge = *reused.GetCrvWTData(k)->GetEdgeWTData();
    edge.Reset(edge.GetEdge() == split);
    EXPECT_FALSE(edge.IsDeltaComputed());
    EXPECT_EQ(reused.GetCrvWTData(k)->GetParams(), nullptr);
  }
  Prepare(reused);
  RecordingMesh again;
  ASSERT_EQ(_Builder.GetFaceTessellation(face, reused, again, nullptr, nullptr, 0), S_OK);

  MekRIXUVWTData fresh;
  ASSERT_EQ(_Builder.PreProcessFace(face, fresh, 1), S_OK);
  MekRIXUVFaceWTData& record = *fresh.GetFaceWTData(&face);
  Prepare(record);
  RecordingMesh first;
  ASSERT_EQ(_Builder.GetFaceTessellation(face, record, first, nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(reused.GetNbSplits(), 2u);
  EXPECT_EQ(record.GetNbSplits(), 2u);
  EXPECT_EQ(again._Positions, first._Positions);
  EXPECT_EQ(again._Triangles, first._Triangles);
  EXPECT_EQ(first._Triangles.size(), 4u);
  // The split count derived from the merges that stand is the one the merges summed.
  EXPECT_EQ(reused.DeriveNbSplits(), 2u);
}

// The corners of a face in the order of its outer loop, and its edges with the corner each starts from.
struct LoopCorners {
  explicit LoopCorners(const MekFace& face) {
    for (const MekBoundary& boundary : face.GetBoundaries()) {
      if (!MekCast<MekLoop>(boundary._Domain)) continue;
      for (const MekOrientedCell& oriented : boundary._Domain->GetCells()) {
        auto* edge = MekCast<MekEdge>(oriented._Cell);
        _Edges.push_back(edge);
        _Forward.push_back(oriented._Orientation == 1);
        _Corners.push_back(oriented._Orientation == 1 ? edge->GetStartVertex() : edge->GetEndVertex());
      }
      return;
    }
  }
  int At(const MekVertex* vertex) const {
    return static_cast<int>(std::find(_Corners.begin(), _Corners.end(), vertex) - _Corners.begin());
  }
  std::vector<MekEdge*> _Edges;
  std::vector<bool> _Forward;
  std::vector<MekVertex*> _Corners;
};

// Two faces of one edge, one of which meshed a point in its middle: the other gets that point as a delta, and both
// lines along the edge carry the same three points, bit for bit.
TEST_F(TessBuilderOnBox, TwoFacesMeetAlongTheirMergedEdge) {
  MekFace& first = *Body().GetFaces()[0];
  const LoopCorners around(first);
  ASSERT_EQ(around._Corners.size(), 4u);
  MekEdge& shared = *around._Edges[0];
  MekFace* second = nullptr;
  for (MekFace* face : Body().GetFaces())
    if (face != &first && LoopCorners(*face).At(shared.GetStartVertex()) < 4 &&
        LoopCorners(*face).At(shared.GetEndVertex()) < 4)
      second = face;
  ASSERT_NE(second, nullptr);

  // The first face: its four corners and the shared edge's middle, fanned from the middle.
  std::vector<std::array<double, 3>> points;
  for (const MekVertex* v : around._Corners) points.push_back(PointOf(v));
  const MekMathPoint middle = shared.GetCurve()->EvalPoint(shared.GetCurve()->CreateParam(
      (shared.GetStartPoint()->GetParam().GetParam() + shared.GetEndPoint()->GetParam().GetParam()) / 2));
  points.push_back({middle.GetX(), middle.GetY(), middle.GetZ()});
  std::vector<Line> lines;
  for (std::size_t i = 0; i < 4; ++i) {
    MekEdge* edge = around._Edges[i];
    const int s = around.At(edge->GetStartVertex()), e = around.At(edge->GetEndVertex());
    if (i == 0)
      lines.push_back({edge, {s, 4, e}, {0, 0.5, 1}});
    else
      lines.push_back({edge, {s, e}, {0, 1}});
  }
  FileFaceCache(first, points, {4, 1, 2, 4, 2, 3, 4, 3, 0}, lines);
  FileSquare(*second, 1);
  FileEvenEdgeCache(shared, 1);

  std::map<const MekFace*, RecordingMesh> meshes;
  std::map<const MekFace*, std::vector<int>> sharedLines;
  for (MekFace* face : {&first, second}) ASSERT_EQ(_Builder.PreProcessFace(*face, _Data, 1), S_OK);
  // Every use is filled before any edge is merged.
  for (MekFace* face : {&first, second}) ASSERT_EQ(_Builder.FillFaceData(*_Data.GetFaceWTData(face)), S_OK);
  for (MekFace* face : {&first, second}) Prepare(*_Data.GetFaceWTData(face));
  for (MekFace* face : {&first, second}) {
    const MekRIXUVFaceWTData& data = *_Data.GetFaceWTData(face);
    std::vector<RecordingCurve> curves(data.GetNbCrvs());
    std::vector<MekRIXUVTessCurveStorage*> pointers;
    for (RecordingCurve& curve : curves) pointers.push_back(&curve);
    ASSERT_EQ(_Builder.GetFaceTessellation(*face, data, meshes[face], pointers.data(), nullptr, 0), S_OK);
    for (unsigned k = 1; k <= data.GetNbCrvs(); ++k)
      if (data.GetCrvWTData(k)->GetEdgeWTData()->GetEdge() == &shared) sharedLines[face] = curves[k - 1]._Vertices;
  }
  EXPECT_EQ(_Data.GetFaceWTData(&first)->GetNbSplits(), 0u);
  EXPECT_EQ(_Data.GetFaceWTData(second)->GetNbSplits(), 1u);
  for (MekFace* face : {&first, second}) {
    ASSERT_EQ(sharedLines[face].size(), 3u);
    for (const int vertex : sharedLines[face]) ASSERT_GE(vertex, 0);
  }
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(meshes[&first]._Positions[static_cast<std::size_t>(sharedLines[&first][i])],
              meshes[second]._Positions[static_cast<std::size_t>(sharedLines[second][i])]);
  EXPECT_EQ(meshes[&first]._Positions.size(), 5u);
  EXPECT_EQ(meshes[second]._Positions.size(), 5u);
  EXPECT_EQ(meshes[second]._Triangles.size(), 3u);
}

// Uses read from a decoded face: compact bytes that do not decode are reported and the curve's own parameters taken
// instead; a curve of two vertices gives no params to a compressed request.
TEST_F(TessBuilderOnBox, ReadsUseParamsFromTheBoundaryCurvesOfADecodedFace) {
  MekFace& face = *Body().GetFaces()[0];
  MekTessellateParam compressed(nullptr, 0.1, MekTessellateParam::Compressed);
  MekRIXTessBuilder builder(compressed);
  struct Row {
    const char* _Name;
    std::vector<double> _Ws;
    std::vector<unsigned char> _Bytes;
    std::vector<double> _Params;
    const char* _Text;
  };
  const Row rows[] = {
      {"bytes that do not decode",
       {2, 4, 6},
       {0xff, 0xff, 0xff},
       {0, 0.5, 1},
       "error in MekRIXTessBuilder::PreProcessFace subdivision don't match with nb crv vertices !!\n"},
      {"curve parameters", {2, 4, 6}, {}, {0, 0.5, 1}, ""},
      {"two vertices", {2, 6}, {}, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row._Name);
    // The uses come from the face's loops, as a classic request makes them; the compressed one then reads the view.
    MekRIXUVWTData data;
    ASSERT_EQ(_Builder.PreProcessFace(face, data, 1), S_OK);
    MekRIXUVFaceWTData& record = *data.GetFaceWTData(&face);
    auto* view = new handmade::FaceView(E_FAIL);
    view->_Inner = 4;
    view->_Corners = {0, 1, 2, 0, 2, 3};
    view->_EveryEdge = handmade::ViewLine({}, {}, row._Ws, row._Bytes);
    record.SetFaceMesh(view);
    const TraceCapture trace;
    EXPECT_EQ(builder.FillFaceData(record), S_OK);
    // Once for each use, every one of them reading a curve of the same bytes.
    std::string expected;
    for (unsigned k = 0; k < record.GetNbCrvs(); ++k) expected += row._Text;
    EXPECT_EQ(trace.Text(), expected);
    EXPECT_EQ(record.GetNbVertices(), 4u);
    const MekRIXUVEdgeCurveWTData& use = *record.GetCrvWTData(1);
    const std::vector<double> params(use.GetParams(), use.GetParams() + use.GetNbParams());
    EXPECT_EQ(params, row._Params);
  }
}

// The lateral face of a cylinder, cached with its seam's points twice, one for each side: without deltas it rebuilds
// closed along the seam, every inner bar used once each way by positions.
TEST(TessBuilderSeam, ASeamWithoutDeltasStaysClosed) {
  const SampleBody sample = MakeBuiltInBody("angular_cylinder");
  MekFace* lateral = nullptr;
  for (MekFace* face : sample._Body->GetFaces())
    if (face->GetVertices().size() == 2) lateral = face;
  ASSERT_NE(lateral, nullptr);
  const LoopCorners around(*lateral);
  ASSERT_EQ(around._Edges.size(), 4u);
  MekEdge& seam = *around._Edges[0];
  MekEdge* bottom = nullptr;
  MekEdge* top = nullptr;
  for (MekEdge* edge : around._Edges)
    if (edge != &seam) (edge->GetStartVertex() == seam.GetStartVertex() ? bottom : top) = edge;
  ASSERT_TRUE(bottom && top);

  MekTessellateParam parameter(nullptr, 0.1);
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  constexpr int kIntervals = 8;
  // Each rim's points at even parameters, its last point the first one again.
  std::vector<std::array<double, 3>> points;
  const auto fileRim = [&](MekEdge& rim) {
    const MekCrvLimits& limits = rim.GetCurve()->GetLimits();
    const double low = limits.GetLow().GetParam(), high = limits.GetHigh().GetParam();
    auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(kIntervals + 1, true);
    for (int i = 0; i <= kIntervals; ++i) {
      const double w = low + (high - low) * i / kIntervals;
      const MekMathPoint p = rim.GetCurve()->EvalPoint(rim.GetCurve()->CreateParam(i == kIntervals ? low : w));
      buffers->GetVertexWBuffer_ForUpdate()[i] = w;
      const double xyz[3] = {p.GetX(), p.GetY(), p.GetZ()};
      std::copy_n(xyz, 3, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3 * i);
      points.push_back({xyz[0], xyz[1], xyz[2]});
    }
    MekTessEdgeCacheAccess access;
    access.SetCell(rim);
    ASSERT_EQ(access.AddToCache(key, nullptr, *cache), S_OK);
  };
  fileRim(*bottom);
  fileRim(*top);
  {
    auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(2, true);
    buffers->GetVertexWBuffer_ForUpdate()[0] = seam.GetStartPoint()->GetParam().GetParam();
    buffers->GetVertexWBuffer_ForUpdate()[1] = seam.GetEndPoint()->GetParam().GetParam();
    std::copy_n(points[0].data(), 3, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate());
    std::copy_n(points[kIntervals + 1].data(), 3, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3);
    MekTessEdgeCacheAccess access;
    access.SetCell(seam);
    ASSERT_EQ(access.AddToCache(key, nullptr, *cache), S_OK);
  }
  // The face: the bottom ring 0..n, the top ring n+1..2n+1, quads between them; the seam's line is its first side.
  const int n = kIntervals;
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(3, true));
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(static_cast<int>(points.size()), true, false);
  for (std::size_t i = 0; i < points.size(); ++i)
    std::copy_n(points[i].data(), 3, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3 * i);
  buffers->InitializeTriangles(2 * n, 0, 0, 0, 0);
  int* corners = buffers->GetIsolatedTriangleBuffer_ForUpdate();
  for (int i = 0; i < n; ++i) {
    const int b = i, c = i + 1, t = n + 1 + i, u = n + 2 + i;
    const int quad[6] = {b, c, u, b, u, t};
    for (int k = 0; k < 6; ++k) corners[6 * i + k] = 3 * quad[k];
  }
  const auto line = [&](MekEdge& edge, std::vector<int> vertices, std::vector<double> params) {
    auto& stored = buffers->InitializeEdgeVertexLines(edge.GetPersistentTag(), static_cast<int>(vertices.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) stored._Indices[i] = 3 * vertices[i];
    stored._Params = std::move(params);
  };
  std::vector<int> ring(n + 1);
  std::vector<double> ringParams(n + 1);
  for (int i = 0; i <= n; ++i) ring[i] = i, ringParams[i] = static_cast<double>(i) / n;
  line(*bottom, ring, ringParams);
  for (int& v : ring) v += n + 1;
  line(*top, ring, ringParams);
  line(seam, {0, n + 1}, {0, 1});
  MekTessFaceCacheAccess access;
  access.SetCell(*lateral);
  ASSERT_EQ(access.AddToCache(key, nullptr, *cache), S_OK);

  MekRIXTessBuilder builder(parameter);
  MekRIXUVWTData data;
  ASSERT_EQ(builder.PreProcessFace(*lateral, data, 1), S_OK);
  MekRIXUVFaceWTData& record = *data.GetFaceWTData(lateral);
  EXPECT_EQ(record.GetNbCrvs(), 3u);
  ASSERT_EQ(builder.FillFaceData(record), S_OK);
  for (unsigned k = 1; k <= record.GetNbCrvs(); ++k) {
    MekRIXUVEdgeWTData& edge = *record.GetCrvWTData(k)->GetEdgeWTData();
    EXPECT_EQ(builder.ComputeEdgeDelta(edge), S_OK);
    ASSERT_EQ(edge.AllocatePositionsAndTangents(true), S_OK);
    EXPECT_EQ(builder.ComputeEdgeGeometry(edge), S_OK);
  }
  EXPECT_EQ(record.GetNbSplits(), 0u);
  RecordingMesh mesh;
  ASSERT_EQ(builder.GetFaceTessellation(*lateral, record, mesh, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(mesh._Triangles.size(), static_cast<std::size_t>(2 * n));
  // Bars by the positions of their ends: those inside the face are used once each way, the rims' once.
  std::map<std::pair<std::array<double, 3>, std::array<double, 3>>, int> bars;
  for (const auto& t : mesh._Triangles)
    for (int c = 0; c < 3; ++c)
      ++bars[{mesh._Positions[static_cast<std::size_t>(t[c])],
              mesh._Positions[static_cast<std::size_t>(t[(c + 1) % 3])]}];
  int rimBars = 0;
  for (const auto& [bar, count] : bars) {
    EXPECT_EQ(count, 1);
    if (!bars.contains({bar.second, bar.first})) ++rimBars;
  }
  EXPECT_EQ(rimBars, 2 * n);
}

// Builders and their pools own their members; none can be copied.
static_assert(!std::is_copy_constructible_v<MekRIXTessBuilder> && !std::is_copy_assignable_v<MekRIXTessBuilder>);
static_assert(!std::is_copy_constructible_v<MekTessEdgeParamPool> && !std::is_copy_assignable_v<MekTessEdgeParamPool>);
static_assert(!std::is_copy_constructible_v<MekRIXUVEdgeWTData> && !std::is_copy_constructible_v<MekRIXUVFaceWTData>);

}  // namespace
