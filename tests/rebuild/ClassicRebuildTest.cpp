#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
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
#include "tests/support/RebuiltFaces.h"
#include "tests/support/RefusedMemory.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;

const MekTessellateParamCache kKey = ClassicKey(0.1);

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

// The merge snaps a line of the face onto its edge's value in the use alone, so buffers handed out without delta are a
// copy of the cached ones that carries the snapped line; the cached buffers, which a save streams, keep theirs.
TEST_F(ClassicRebuild, GivesTheSnappedLinesWithTheCachedBuffers) {
  MekEdgeWTData& edge = *_Record->GetCrvWTData(2)->GetEdgeWTData();
  const int tag = static_cast<int>(edge.GetTag());
  _Cache->_PolyBuffers->GetEdgeVertexLineParamsBuffer_ForUpdate(tag)[1] = 1 - 1e-13;
  edge.Reset(false);
  ASSERT_EQ(_Builder.ComputeEdgeDelta(edge), S_OK);
  const MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  ASSERT_EQ(_Builder.GetFaceTessellationBuffers(*_Face, *_Record, buffers, orientation, 1), S_OK);
  const MekRef<const MekMathPolyBuffers> held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  EXPECT_NE(buffers, _Cache->_PolyBuffers.Get());
  EXPECT_THAT(buffers->GetEdgeVertexLine(tag)->_Params, ElementsAre(0, 1));
  EXPECT_EQ(buffers->GetNbIsolatedTriangles(), 2);
  EXPECT_THAT(_Cache->_PolyBuffers->GetEdgeVertexLine(tag)->_Params, ElementsAre(0, 1 - 1e-13));
}

// Memory refused anywhere while the face is rebuilt into buffers: the buffers go out whole or the answer is the
// refusal, never a success without them, and the next rebuild gives the usual buffers.
TEST_F(ClassicRebuild, AnswersRefusedMemoryDuringABuffersRebuildAsSuch) {
  const auto rebuild = [&]() {
    const MekMathPolyBuffers* buffers = nullptr;
    short orientation = 0;
    const MekStatus status = _Builder.GetFaceTessellationBuffers(*_Face, *_Record, buffers, orientation, 0);
    return std::pair(status, MekRef<const MekMathPolyBuffers>::Adopt(buffers));
  };
  const auto expectWhole = [&](const MekRef<const MekMathPolyBuffers>& buffers, long n) {
    ASSERT_TRUE(buffers) << n;
    EXPECT_EQ(buffers->GetNbVertices(), 5) << n;
    EXPECT_EQ(buffers->GetNbIsolatedTriangles(), 3) << n;
    const MekMathPolyBuffers::EdgeVertexLine* line = buffers->GetEdgeVertexLine(static_cast<int>(_Split->GetTag()));
    ASSERT_NE(line, nullptr) << n;
    EXPECT_EQ(line->_Indices.size(), 3u) << n;
  };
  int refusals = 0;
  RefuseEachRequest(
      [&](long n) {
        const auto [status, buffers] = rebuild();
        if (status == S_OK) {
          expectWhole(buffers, n);
        } else {
          EXPECT_EQ(status, E_OUTOFMEMORY) << n;
          EXPECT_FALSE(buffers) << n;
          ++refusals;
        }
      },
      [&](long n) {
        const auto [status, buffers] = rebuild();
        EXPECT_EQ(status, S_OK) << n;
        expectWhole(buffers, n);
      });
  EXPECT_GT(refusals, 1);
}

}  // namespace
