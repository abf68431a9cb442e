#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathVector.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/CacheItems.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;

const MekTessellateParamCache kKey = ClassicKey(0.1);

// A face mesh as the rebuild writes it, with the storages' reverse flags applied.
class RecordingMesh : public MekRIXUVTessMeshStorage {
 public:
  MekStatus BeginFaceMeshStorage(int vertexCount, int triangleCount) override {
    _Positions.assign(static_cast<std::size_t>(vertexCount), MekMathPoint());
    _Normals.assign(static_cast<std::size_t>(vertexCount), MekMathVector());
    _Begun = {vertexCount, triangleCount};
    return S_OK;
  }
  MekStatus StoreMeshVertex(int vertex, const double xyz[3]) override { return UpdateMeshVertex(vertex, xyz); }
  MekStatus UpdateMeshVertex(int vertex, const double xyz[3]) override {
    if (vertex < 0 || vertex >= static_cast<int>(_Positions.size())) return E_FAIL;
    _Positions[static_cast<std::size_t>(vertex)] = MekMathPoint(xyz);
    return S_OK;
  }
  MekStatus StoreMeshVertexNormal(int vertex, const double* normal, int reverse) override {
    _Normals.at(static_cast<std::size_t>(vertex)) = MekMathVector(normal) * (reverse ? -1.0 : 1.0);
    return S_OK;
  }
  MekStatus StoreMeshVertexUVs(int, const double*) override { return S_OK; }
  MekStatus StoreMeshTriangle(int, const int*, int) override { return E_FAIL; }
  MekStatus GetMeshVertex(int, double*) override { return E_FAIL; }
  MekStatus GetMeshTriangle(int, int*) override { return E_FAIL; }
  MekStatus UpdateMeshTriangle(int, const int*) override { return E_FAIL; }
  MekStatus AddVerticesAndTriangles(int, int, int, int triangleCount, const int* corners, int reverse) override {
    for (int t = 0; t < triangleCount; ++t) {
      std::array<int, 3> c{corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]};
      if (reverse) std::swap(c[1], c[2]);
      _Triangles.push_back(c);
    }
    return S_OK;
  }
  MekStatus UpdateMeshVertices(int first, int count, const double* positions, const double* normals, const double*,
                               int single, int reverse) override {
    for (int k = 0; k < count; ++k) {
      if (positions) _Positions.at(static_cast<std::size_t>(first + k)) = MekMathPoint(positions + 3 * k);
      if (normals)
        _Normals.at(static_cast<std::size_t>(first + k)) =
            MekMathVector(normals + (single ? 0 : 3 * k)) * (reverse ? -1.0 : 1.0);
    }
    return S_OK;
  }
  MekStatus UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions, const double*,
                                         const double*, int, int) override {
    for (int k = 0; k < count; ++k) UpdateMeshVertex(vertices[k], positions + 3 * k);
    return S_OK;
  }
  MekStatus StoreMathSurface(const MekPolyMathSurface*, const MekMathTransformation2D&, int) override { return S_OK; }
  bool NeedNormals() override { return true; }
  bool NeedUVs() override { return false; }
  bool NeedMathSurface() override { return false; }

  std::pair<int, int> _Begun;
  std::vector<MekMathPoint> _Positions;
  std::vector<MekMathVector> _Normals;
  std::vector<std::array<int, 3>> _Triangles;
};

class RecordingCurve : public MekRIXUVTessCurveStorage {
 public:
  MekStatus BeginFaceEdgeCurveStorage(int count) override {
    _Vertices.assign(static_cast<std::size_t>(count), -1);
    _Ws.assign(static_cast<std::size_t>(count), 0.0);
    return S_OK;
  }
  MekStatus StoreCurveMeshVertex(int entry, int meshVertex) override {
    _Vertices.at(static_cast<std::size_t>(entry)) = meshVertex;
    return S_OK;
  }
  MekStatus StoreCurveVertexTangent(int, const double*) override { return S_OK; }
  MekStatus StoreCurveVertexW(int entry, double w) override {
    _Ws.at(static_cast<std::size_t>(entry)) = w;
    return S_OK;
  }
  MekStatus AddMeshVertices(int first, int count, const int* vertices) override {
    for (int k = 0; k < count; ++k) _Vertices.at(static_cast<std::size_t>(first + k)) = vertices[k];
    return S_OK;
  }
  MekStatus UpdateCurveVertices(int first, int count, const double*, const double*, const double* ws) override {
    for (int k = 0; ws && k < count; ++k) _Ws.at(static_cast<std::size_t>(first + k)) = ws[k];
    return S_OK;
  }
  MekStatus StoreMathCurve(const MekPolyMathCurve*, const MekMathTransformation1D&) override { return S_OK; }
  bool NeedTangents() override { return false; }
  bool NeedWs() override { return true; }
  bool NeedMathCurve() override { return false; }

  std::vector<int> _Vertices;
  std::vector<double> _Ws;
};

// The box's first face cached as its four corners and two triangles, a line of two vertices along each edge; one of
// its edges merged with a point in its middle that another face brought.
class ClassicRebuild : public ::testing::Test {
 protected:
  ClassicRebuild() {
    _Face = _Box._Body->GetFaces()[0];
    EXPECT_EQ(_Builder.PreProcessFace(*_Face, _Data, -1, nullptr), S_OK);
    _Record = _Data.GetFaceWTData(_Face);
    const std::vector<MekVertex*> corners = _Face->GetVertices();
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4, true));
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(4, true, true);
    for (int i = 0; i < 4; ++i)
      corners[static_cast<std::size_t>(i)]->GetPoint()->GetMathPoint().GetCoord(
          buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3 * i);
    buffers->GetVertexVectorBuffer_ForUpdate()[2] = 1;
    buffers->InitializeTriangles(2, 0, 0, 0, 0);
    const int triangles[] = {0, 3, 6, 0, 6, 9};
    std::copy_n(triangles, 6, buffers->GetIsolatedTriangleBuffer_ForUpdate());
    const auto indexOf = [&](const MekVertex* v) {
      return static_cast<int>(std::find(corners.begin(), corners.end(), v) - corners.begin());
    };
    for (unsigned i = 1; i <= _Record->GetNbCrvs(); ++i) {
      const MekEdge& edge = *_Record->GetCrvWTData(i)->GetEdgeWTData()->GetEdge();
      MekMathPolyBuffers::EdgeVertexLine& line = buffers->InitializeEdgeVertexLines(edge.GetPersistentTag(), 2);
      line._Indices = {3 * indexOf(edge.GetStartVertex()), 3 * indexOf(edge.GetEndVertex())};
      line._Params = {0, 1};
    }
    EXPECT_EQ(_Record->TakeCachedMesh(*cache), S_OK);
    _Cache = cache;
    for (unsigned i = 1; i <= _Record->GetNbCrvs(); ++i) {
      MekEdgeWTData& edge = *_Record->GetCrvWTData(i)->GetEdgeWTData();
      const MekEdge& cell = *edge.GetEdge();
      const double params[] = {cell.GetStartPoint()->GetParam().GetParam(), cell.GetEndPoint()->GetParam().GetParam()};
      double points[6];
      cell.GetStartVertex()->GetPoint()->GetMathPoint().GetCoord(points);
      cell.GetEndVertex()->GetPoint()->GetMathPoint().GetCoord(points + 3);
      const int doubles = 1;
      EXPECT_EQ(edge.Fill(2, params, points, nullptr, &doubles), S_OK);
    }
    // The other face's use of the first edge, with a point in the middle.
    _Split = _Record->GetCrvWTData(1)->GetEdgeWTData();
    auto other = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(3, true, false));
    MekMathPolyBuffers::EdgeVertexLine& line = other->InitializeEdgeVertexLines(static_cast<int>(_Split->GetTag()), 3);
    line._Indices = {0, 3, 6};
    line._Params = {0, 0.5, 1};
    _Other.SetLocalData(other.Get());
    _OtherUse.SetFaceWTData(&_Other);
    _OtherUse.SetEdgeWTData(_Split);
    _Split->AddCurveWTData(&_OtherUse);
    for (unsigned i = 1; i <= _Record->GetNbCrvs(); ++i) {
      MekEdgeWTData& edge = *_Record->GetCrvWTData(i)->GetEdgeWTData();
      EXPECT_EQ(_Builder.ComputeEdgeDelta(edge), S_OK);
      EXPECT_EQ(_Builder.ComputeEdgeGeometry(edge), S_OK);
    }
  }

  MekStatus Rebuild(int noDelta) {
    _Curves.assign(_Record->GetNbCrvs(), RecordingCurve());
    std::vector<MekRIXUVTessCurveStorage*> curves;
    for (RecordingCurve& curve : _Curves) curves.push_back(&curve);
    return _Builder.GetFaceTessellation(*_Face, *_Record, _Mesh, curves.data(), nullptr, noDelta);
  }

  // The arena outlives every record placed in it.
  MekRef<MekRIXMemoryManager> _Arena =
      MekRef<MekRIXMemoryManager>::Adopt(MekRIXMemoryManager::Create("MekRIXTessellator"));
  SampleBody _Box = MakeBuiltInBody("box");
  MekRIXMemoryManager* _Memory = _Arena.Get();
  MekTessellateParam _Parameters{nullptr, 0.1};
  MekTessBuilder _Builder{_Memory, _Parameters, &kKey};
  MekWTData _Data{_Memory};
  MekFace* _Face = nullptr;
  MekFaceWTData* _Record = nullptr;
  MekEdgeWTData* _Split = nullptr;
  MekFaceWTData _Other{_Memory};
  MekEdgeCurveWTData _OtherUse{_Memory};
  MekRef<MekTessFaceDataCache> _Cache;
  RecordingMesh _Mesh;
  std::vector<RecordingCurve> _Curves;
};

MekMathVector NormalOf(const RecordingMesh& mesh, const std::array<int, 3>& t) {
  return Cross(mesh._Positions[t[1]] - mesh._Positions[t[0]], mesh._Positions[t[2]] - mesh._Positions[t[0]]);
}

// The delta vertex splits the boundary triangle on the edge; the triangles keep their winding and the line runs
// through the new vertex at the edge's merged position.
TEST_F(ClassicRebuild, InsertsTheDeltaVertexOfAnEdgeIntoItsBoundaryTriangle) {
  EXPECT_EQ(_Record->GetNbSplits(), 1u);
  ASSERT_EQ(Rebuild(0), S_OK);
  EXPECT_EQ(_Mesh._Begun, std::pair(5, 3));
  ASSERT_EQ(_Mesh._Triangles.size(), 3u);
  const MekMathVector reference = NormalOf(_Mesh, _Mesh._Triangles[0]).Normalized();
  double area = 0;
  for (const auto& t : _Mesh._Triangles) {
    const MekMathVector normal = NormalOf(_Mesh, t);
    EXPECT_GT(Dot(normal, reference), 0);
    area += normal.Norm() / 2;
  }
  const MekEdge& edge = *_Split->GetEdge();
  const MekMathPoint middle = edge.GetCurve()->EvalPoint(edge.GetCurve()->CreateParam(
      (edge.GetStartPoint()->GetParam().GetParam() + edge.GetEndPoint()->GetParam().GetParam()) / 2));
  EXPECT_EQ(_Mesh._Positions[4], middle);
  ASSERT_EQ(_Curves[0]._Vertices.size(), 3u);
  EXPECT_EQ(_Curves[0]._Vertices[1], 4);
  ASSERT_TRUE(_Box._FaceAreas.size() > 0);
  EXPECT_NEAR(area, _Box._FaceAreas[0], 1e-9 * _Box._FaceAreas[0]);
  // The other uses need no delta and take their edges' positions in one go.
  EXPECT_EQ(_Curves[1]._Vertices.size(), 2u);
}

TEST_F(ClassicRebuild, WithNoDeltaKeepsTheCachedMesh) {
  ASSERT_EQ(Rebuild(1), S_OK);
  EXPECT_EQ(_Mesh._Begun, std::pair(4, 2));
  EXPECT_EQ(_Mesh._Triangles.size(), 2u);
  ASSERT_EQ(_Curves[0]._Vertices.size(), 2u);
  EXPECT_GE(_Curves[0]._Vertices[0], 0);
  EXPECT_GE(_Curves[0]._Vertices[1], 0);
}

// A reset face record, refilled, and its edges merged again give the same rebuild and split count as fresh ones.
TEST_F(ClassicRebuild, RebuildsTheSameAfterTheRecordsAreReset) {
  ASSERT_EQ(Rebuild(0), S_OK);
  const RecordingMesh fresh = _Mesh;
  _Record->Reset();
  EXPECT_EQ(_Record->GetNbVertices(), 0u);
  EXPECT_EQ(_Record->DeriveNbSplits(), 0u);
  for (unsigned i = 1; i <= _Record->GetNbCrvs(); ++i) _Record->GetCrvWTData(i)->GetEdgeWTData()->Reset(false);
  EXPECT_FALSE(_Split->IsDeltaComputed());
  EXPECT_EQ(_Split->GetMergedBuffers(), nullptr);
  ASSERT_EQ(_Record->TakeCachedMesh(*_Cache), S_OK);
  for (unsigned i = 1; i <= _Record->GetNbCrvs(); ++i) {
    MekEdgeWTData& edge = *_Record->GetCrvWTData(i)->GetEdgeWTData();
    ASSERT_EQ(_Builder.ComputeEdgeDelta(edge), S_OK);
    ASSERT_EQ(_Builder.ComputeEdgeGeometry(edge), S_OK);
  }
  EXPECT_EQ(_Record->GetNbSplits(), 1u);
  _Mesh = RecordingMesh();
  ASSERT_EQ(Rebuild(0), S_OK);
  EXPECT_EQ(_Mesh._Positions, fresh._Positions);
  EXPECT_EQ(_Mesh._Triangles, fresh._Triangles);
}

// Buffers of a face without deltas are its cached ones; with one, new buffers of the rebuilt mesh with the line of
// the split edge through the new vertex.
TEST_F(ClassicRebuild, GivesTheRebuiltFaceAsBuffers) {
  const MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  ASSERT_EQ(_Builder.GetFaceTessellationBuffers(*_Face, *_Record, buffers, orientation, 1), S_OK);
  EXPECT_EQ(buffers, _Cache->_PolyBuffers.Get());
  buffers->Release();
  ASSERT_EQ(_Builder.GetFaceTessellationBuffers(*_Face, *_Record, buffers, orientation, 0), S_OK);
  const MekRef<const MekMathPolyBuffers> held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  EXPECT_EQ(buffers->GetNbVertices(), 5);
  EXPECT_EQ(buffers->GetNbIsolatedTriangles(), 3);
  const MekMathPolyBuffers::EdgeVertexLine* line = buffers->GetEdgeVertexLine(static_cast<int>(_Split->GetTag()));
  ASSERT_NE(line, nullptr);
  EXPECT_THAT(line->_Indices, ElementsAre(line->_Indices[0], 12, line->_Indices[2]));
}

// A body's faces rebuilt by the classic builder from caches written by the fixture writer.
struct Rebuilt {
  std::map<const MekFace*, RecordingMesh> _Meshes;
  std::map<const MekFace*, std::vector<RecordingCurve>> _Curves;
  std::map<const MekFace*, unsigned> _Splits;
};

class ClassicBodyRebuild : public ::testing::Test {
 protected:
  ~ClassicBodyRebuild() override { _Memory->Release(); }

  // Every face's cache from PlanFaceMesh over the points given per edge (the edge's own cache takes its own list),
  // read into working data, merged and rebuilt.
  Rebuilt Rebuild(const SampleBody& sample, const EdgePoints& edgeOwn,
                  const std::map<const MekFace*, EdgePoints>& facePoints, const CacheStyle& style, int noDelta = 0) {
    Rebuilt out;
    MekWTData data(_Memory);
    EXPECT_EQ(_Builder.PreProcessBody(*sample._Body, data), S_OK);
    MekTessEdgeCacheAccess edges;
    for (MekEdge* edge : sample._Body->GetEdges()) {
      edges.SetCell(*edge);
      const auto own = edgeOwn.find(edge);
      const std::vector<double> params = own != edgeOwn.end() ? own->second : EvenParams(*edge, 2);
      EXPECT_EQ(edges.AddToCache(kKey, nullptr, *WriteEdgeCache(*edge, params, style)), S_OK);
    }
    for (MekFace* face : sample._Body->GetFaces()) {
      const auto points = facePoints.find(face);
      const FixtureFaceMesh mesh = PlanFaceMesh(*face, points != facePoints.end() ? points->second : edgeOwn);
      MekFaceWTData& record = *data.GetFaceWTData(face);
      EXPECT_EQ(record.TakeCachedMesh(*WriteFaceCache(*sample._Body, *face, mesh, style)), S_OK);
    }
    for (MekEdge* edge : sample._Body->GetEdges()) {
      MekEdgeWTData& record = *data.GetEdgeWTData(edge);
      EXPECT_EQ(_Builder.FillFaceEdgeData(record), S_OK);
      _Builder.ComputeEdgeDelta(record);
      EXPECT_EQ(_Builder.ComputeEdgeGeometry(record), S_OK);
    }
    for (MekFace* face : sample._Body->GetFaces()) {
      const MekFaceWTData& record = *data.GetFaceWTData(face);
      std::vector<RecordingCurve>& curves = out._Curves[face];
      curves.resize(record.GetNbCrvs());
      std::vector<MekRIXUVTessCurveStorage*> pointers;
      for (RecordingCurve& curve : curves) pointers.push_back(&curve);
      out._Splits[face] = record.GetNbSplits();
      EXPECT_EQ(_Builder.GetFaceTessellation(*face, record, out._Meshes[face], pointers.data(), nullptr, noDelta),
                S_OK);
    }
    return out;
  }

  MekRIXMemoryManager* _Memory = MekRIXMemoryManager::Create("MekRIXTessellator");
  MekTessellateParam _Parameters{nullptr, 0.1};
  MekTessBuilder _Builder{_Memory, _Parameters, &kKey};
};

// Welded by equal positions, every bar of a closed body is used twice, once each way, and the volume is the body's and
// positive. The fixtures are convex, so that every triangle and every vertex normal, delta and planar ones included,
// points away from the body's centre: out of the material.
void ExpectClosedAndOutward(const SampleBody& sample, const Rebuilt& rebuilt, double volumeTolerance = 1e-6) {
  const MekMathBox box = sample._Body->GetBoundingBox();
  const MekMathPoint centre((box.GetLow().GetX() + box.GetHigh().GetX()) / 2,
                            (box.GetLow().GetY() + box.GetHigh().GetY()) / 2,
                            (box.GetLow().GetZ() + box.GetHigh().GetZ()) / 2);
  std::map<std::tuple<double, double, double>, int> welded;
  const auto id = [&](const MekMathPoint& p) {
    return welded.emplace(std::tuple(p.GetX(), p.GetY(), p.GetZ()), static_cast<int>(welded.size())).first->second;
  };
  std::map<std::pair<int, int>, int> bars;
  double volume = 0;
  for (const auto& [face, mesh] : rebuilt._Meshes) {
    for (std::size_t v = 0; v < mesh._Positions.size(); ++v)
      EXPECT_GT(Dot(mesh._Normals[v], mesh._Positions[v] - centre), 0)
          << "an inward normal on face " << face->GetPersistentTag();
    for (const auto& t : mesh._Triangles) {
      const MekMathPoint& a = mesh._Positions[t[0]];
      const MekMathPoint& b = mesh._Positions[t[1]];
      const MekMathPoint& c = mesh._Positions[t[2]];
      const MekMathPoint centroid((a.GetX() + b.GetX() + c.GetX()) / 3, (a.GetY() + b.GetY() + c.GetY()) / 3,
                                  (a.GetZ() + b.GetZ() + c.GetZ()) / 3);
      EXPECT_GT(Dot(Cross(b - a, c - a), centroid - centre), 0)
          << "an inward triangle on face " << face->GetPersistentTag();
      volume += Dot(a - MekMathPoint(), Cross(b - MekMathPoint(), c - MekMathPoint())) / 6;
      const int ia = id(a), ib = id(b), ic = id(c);
      ++bars[{ia, ib}], ++bars[{ib, ic}], ++bars[{ic, ia}];
    }
  }
  for (const auto& [bar, uses] : bars) {
    EXPECT_EQ(uses, 1) << "a bar used twice the same way";
    EXPECT_EQ(bars.count({bar.second, bar.first}), 1u) << "a bar without its twin";
  }
  ASSERT_TRUE(sample._Volume.has_value());
  EXPECT_NEAR(volume, *sample._Volume, volumeTolerance * *sample._Volume);
}

// Every pair of orientations (on the surface, in the shell) in both layouts; the box's first edge gets more points
// on one face than on the other, so that the other face receives delta vertices.
TEST_F(ClassicBodyRebuild, AClosedBoxRebuildsClosedAndOutwardInBothLayouts) {
  for (const auto layout : {CacheStyle::Layout::kStandard, CacheStyle::Layout::kVisualisation}) {
    SCOPED_TRACE(layout == CacheStyle::Layout::kStandard ? "standard" : "visualisation");
    const SampleBody box = FixtureBox();
    MekEdge* shared = box._Body->GetEdges()[0];
    const std::vector<MekCell*> around = shared->GetCellsAround(box._Body);
    const MekFace* finer = nullptr;
    for (MekCell* cell : around)
      if (auto* face = MekCast<MekFace>(cell); face && !finer) finer = face;
    EdgePoints fine{{shared, ParamsAt(*shared, {0, 0.25, 0.5, 1})}};
    CacheStyle style;
    style._Layout = layout;
    const Rebuilt rebuilt = Rebuild(box, {}, {{finer, fine}}, style);
    ExpectClosedAndOutward(box, rebuilt);
    unsigned splits = 0;
    for (const auto& [face, count] : rebuilt._Splits) splits += count;
    EXPECT_EQ(splits, 2u);
  }
}

struct BodyCase {
  const char* name;
  CacheStyle::Layout layout;
  CacheStyle::Params params;
  CacheStyle::Form form;
};

// The cylinder's bottom lid has more points on its rim than the rim's own cache and the wall, which therefore receives
// delta vertices on a curved edge, its normals from the surface; its seam gets none. Lines come as normalised values or
// as curve parameters.
class ClassicCylinderRebuild : public ClassicBodyRebuild, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ClassicCylinderRebuild, RebuildsClosedAndOutwardWithDeltasOnACurvedEdge) {
  const BodyCase& c = GetParam();
  const SampleBody cylinder = FixtureCylinder();
  const MekFace* wall = cylinder._Body->GetFaces()[0];
  const MekFace* bottom = cylinder._Body->GetFaces()[1];
  EdgePoints own, finer;
  MekEdge* rim = nullptr;
  for (MekEdge* edge : cylinder._Body->GetEdges()) {
    const bool closed = edge->GetStartVertex() == edge->GetEndVertex();
    own[edge] = EvenParams(*edge, closed ? 17 : 2);
    finer[edge] = own[edge];
    if (closed && !rim) {
      rim = edge;
      finer[edge] = EvenParams(*edge, 33);
    }
  }
  CacheStyle style;
  style._Layout = c.layout;
  style._Params = c.params;
  style._Form = c.form;
  const Rebuilt rebuilt = Rebuild(cylinder, own, {{bottom, finer}}, style);
  // Sixteen sides and more: the volume is within 3 % of the cylinder's.
  ExpectClosedAndOutward(cylinder, rebuilt, 0.03);
  unsigned splits = 0;
  for (const auto& [face, count] : rebuilt._Splits) splits += count;
  EXPECT_EQ(splits, 16u);
  EXPECT_EQ(rebuilt._Splits.at(wall), 16u);
  EXPECT_EQ(rebuilt._Splits.at(bottom), 0u);
}

INSTANTIATE_TEST_SUITE_P(Styles, ClassicCylinderRebuild,
                         ::testing::Values(BodyCase{"standard", CacheStyle::Layout::kStandard,
                                                    CacheStyle::Params::kNormalised, CacheStyle::Form::kCombined},
                                           BodyCase{"visualisation", CacheStyle::Layout::kVisualisation,
                                                    CacheStyle::Params::kNormalised, CacheStyle::Form::kCombined},
                                           BodyCase{"curve_params", CacheStyle::Layout::kStandard,
                                                    CacheStyle::Params::kCurve, CacheStyle::Form::kCombined}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
