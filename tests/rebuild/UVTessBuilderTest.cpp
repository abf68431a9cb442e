#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekPolyCompactMesh.h"
#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::IsEmpty;

MekRIXUVArray<double> ArrayOf(const std::vector<double>& values) {
  MekRIXUVArray<double> array = MekRIXUVNewArray<double>(values.size());
  std::copy(values.begin(), values.end(), array.get());
  return array;
}

// A face's rebuild into the poly storages, with one curve storage for each use.
struct PolyRebuild {
  PolyRebuild(MekFace& face, const MekRIXUVFaceWTData& data)
      : _Mesh(&face, data.GetOrientation(), 64, 64, false, false, false, true) {
    for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
      MekEdge* edge = data.GetCrvWTData(k)->GetEdgeWTData()->GetEdge();
      _Curves.push_back(std::make_unique<MekRIXUVTessPolyCurveStorage>(edge, _Mesh, 8, true, false));
      _Slots.push_back(_Curves.back().get());
      _Edges.push_back(edge);
    }
  }
  // The positions of the line along the edge.
  std::vector<MekMathPoint> LineOf(const MekEdge* edge) const {
    std::vector<MekMathPoint> points;
    for (std::size_t k = 0; k < _Edges.size(); ++k) {
      if (_Edges[k] != edge) continue;
      const MekRef<MekPolyCompactSurfaceVertexLine> line = _Curves[k]->GetMeshVertexLine();
      for (int i = 1; i <= line->GetNbVertices(); ++i) {
        MekMathPoint p;
        _Mesh.GetPolyMesh()->GetVertexPosition(line->GetSurfaceVertex(i), p);
        points.push_back(p);
      }
    }
    return points;
  }

  MekRIXUVTessPolyMeshStorage _Mesh;
  std::vector<std::unique_ptr<MekRIXUVTessPolyCurveStorage>> _Curves;
  std::vector<MekRIXUVTessCurveStorage*> _Slots;
  std::vector<const MekEdge*> _Edges;
};

// The seamed cylinder's caches filed under the UV key of the parameter, in the form of classic data caches: four
// intervals along both circles, with one more point along the bottom one in the floor.
class UVTessBuilderOnCylinder : public ::testing::Test {
 protected:
  UVTessBuilderOnCylinder() {
    MekBody& body = *_Sample._Body;
    _Rim = body.GetEdges()[0];
    _Wall = body.GetFaces()[0];
    _Floor = body.GetFaces()[1];
    _Roof = body.GetFaces()[2];
    // A decoded view of a classic cache finds the lines of its edges in the separate records.
    CacheStyle style;
    style._DoublePrecision = true;
    style._Form = CacheStyle::Form::kSeparate;
    EXPECT_TRUE((FileFixtureCaches<MekRIXUVEdgeCacheAccess, MekRIXUVFaceCacheAccess>(
        CylinderCachesWithAFloorDelta(_Sample, style), _Builder.GetKey())));
  }

  MekRIXUVFaceWTData& DataOf(MekFace* face) { return *_Data.GetFaceWTData(face); }

  SampleBody _Sample = FixtureCylinder();
  MekRIXUVTessBuilder _Builder{MekTessellateParam(nullptr, 0.1)};
  MekRIXUVWTData _Data;
  MekEdge* _Rim = nullptr;
  MekFace *_Wall = nullptr, *_Floor = nullptr, *_Roof = nullptr;
};

// The wall takes the floor's extra point as its one delta vertex: one vertex and one triangle more than its mesh,
// and both lines along the rim carry the same six points bit for bit.
TEST_F(UVTessBuilderOnCylinder, RebuildsTheDeltaThatANeighbourBrought) {
  ASSERT_EQ(_Builder.ComputeWTData(*_Sample._Body, _Data, 0), S_OK);
  ASSERT_EQ(DataOf(_Wall).GetNbSplits(), 1u);
  EXPECT_EQ(DataOf(_Floor).GetNbSplits(), 0u);
  std::map<MekFace*, std::unique_ptr<PolyRebuild>> rebuilt;
  for (MekFace* face : {_Wall, _Floor}) {
    rebuilt[face] = std::make_unique<PolyRebuild>(*face, DataOf(face));
    ASSERT_EQ(
        _Builder.GetFaceTessellation(*face, DataOf(face), rebuilt[face]->_Mesh, rebuilt[face]->_Slots.data(), nullptr),
        S_OK);
  }
  const MekRef<MekPolyCompactMesh> wall = rebuilt[_Wall]->_Mesh.GetPolyMesh();
  EXPECT_EQ(wall->GetNbVertices(), static_cast<int>(DataOf(_Wall).GetNbVertices()) + 1);
  EXPECT_EQ(wall->GetNbTriangles(), static_cast<int>(DataOf(_Wall).GetNbTriangles()) + 1);
  for (int v = 1; v <= wall->GetNbVertices(); ++v) {
    MekMathPoint p;
    wall->GetVertexPosition(v, p);
    EXPECT_NE(p, MekMathO) << v;
  }
  const std::vector<MekMathPoint> wallLine = rebuilt[_Wall]->LineOf(_Rim);
  ASSERT_EQ(wallLine.size(), 6u);
  EXPECT_EQ(wallLine, rebuilt[_Floor]->LineOf(_Rim));
}

// A face without a face mesh gets its boundary points alone, whatever it holds besides: the closed rim of the roof
// with five merged points gives its vertex and three inner points, and no triangle. The cache-mesh path refuses it.
TEST_F(UVTessBuilderOnCylinder, GivesAFaceWithoutMeshItsBoundaryPointsAlone) {
  ASSERT_EQ(_Builder.ComputeWTData(*_Sample._Body, _Data, 0), S_OK);
  MekRIXUVFaceWTData& roof = DataOf(_Roof);
  ASSERT_NE(roof.GetNbTriangles(), 0u);
  roof.SetFaceMesh(nullptr);
  PolyRebuild storages(*_Roof, roof);
  ASSERT_EQ(_Builder.GetFaceTessellation(*_Roof, roof, storages._Mesh, storages._Slots.data(), nullptr), S_OK);
  const MekRef<MekPolyCompactMesh> mesh = storages._Mesh.GetPolyMesh();
  const MekEdge* top = roof.GetCrvWTData(1)->GetEdgeWTData()->GetEdge();
  EXPECT_EQ(roof.GetCrvWTData(1)->GetEdgeWTData()->GetNbIndices(), 5u);
  EXPECT_EQ(mesh->GetNbVertices(), 4);
  EXPECT_EQ(mesh->GetNbTriangles(), 0);
  EXPECT_EQ(storages.LineOf(top).size(), 5u);
  PolyRebuild refused(*_Roof, roof);
  EXPECT_EQ(_Builder.GetFaceTessellationFromCacheMesh(*_Roof, roof, refused._Mesh, refused._Slots.data(), nullptr),
            E_FAIL);
}

// Under CheckNewCacheInterfaces, read at each filling, every face is read again through the UV face cache reader,
// also a face without an entry, and the reader goes with its topology: the filling is the same either way.
TEST_F(UVTessBuilderOnCylinder, ChecksEachFaceUnderItsSwitchAndFillsItTheSame) {
  MekRIXUVFaceCacheAccess faces;
  faces.SetCell(*_Roof);
  ASSERT_EQ(faces.RemoveFromCache(_Builder.GetKey(), nullptr), S_OK);
  struct Filling {
    std::size_t _Allocations = 0;
    MekStatus _Status = S_OK;
    unsigned _Vertices = 0;
  };
  const auto fill = [this](MekFace* face) {
    MekRIXUVWTData data;
    _Builder.PreProcessBody(*_Sample._Body, data);
    const AllocationWatch watch;
    const MekStatus status = _Builder.FillFaceData(*data.GetFaceWTData(face));
    return Filling{watch.Count(), status, data.GetFaceWTData(face)->GetNbVertices()};
  };
  for (MekFace* face : {_Wall, _Roof}) {
    const Filling plain = fill(face);
    ASSERT_EQ(setenv("CheckNewCacheInterfaces", "", 1), 0);
    const Filling checked = fill(face);
    unsetenv("CheckNewCacheInterfaces");
    EXPECT_GT(checked._Allocations, plain._Allocations);
    EXPECT_EQ(checked._Status, plain._Status);
    EXPECT_EQ(checked._Vertices, plain._Vertices);
    EXPECT_EQ(plain._Vertices != 0, face == _Wall);
  }
}

// Split counts on an edge of four merged params: a use of one param adds three, a use without params of two
// vertices two, a use without either none. A use running past the edge's own list ends its walk without a word.
TEST_F(UVTessBuilderOnCylinder, CountsTheSplitsOfEachUseAndStaysSilentBeyondTheList) {
  struct Case {
    std::vector<double> _Params;
    int _Vertices;
    unsigned _Splits;
  };
  for (const Case& c : {Case{{1}, 2, 3}, Case{{}, 2, 2}, Case{{}, 0, 0}}) {
    SCOPED_TRACE(c._Splits);
    MekRIXUVEdgeWTData edge;
    edge.SetEdge(_Rim);
    edge.SetParams(ArrayOf({0, 1.0 / 3, 2.0 / 3, 1}), 4);
    MekRIXUVFaceWTData face;
    face.SetFace(_Wall);
    face.InitCurvesWTData(1);
    auto* use = new MekRIXUVEdgeCurveWTData;
    use->SetFaceWTData(&face);
    use->SetEdgeWTData(&edge);
    if (!c._Params.empty()) use->SetParams(ArrayOf(c._Params), static_cast<unsigned>(c._Params.size()));
    int count = 0;
    for (int v = 0; v < c._Vertices; ++v) use->AppendMeshVertex(v, count);
    face.AddCurveWTData(use);
    edge.AddCurveWTData(use);
    EXPECT_EQ(_Builder.ComputeEdgeDelta(edge), S_OK);
    EXPECT_EQ(face.GetNbSplits(), c._Splits);
  }

  MekRIXUVEdgeWTData edge;
  edge.SetEdge(_Rim);
  edge.SetParams(ArrayOf({0, 0.5, 1}), 3);
  MekRIXUVFaceWTData face;
  face.InitCurvesWTData(1);
  auto* use = new MekRIXUVEdgeCurveWTData;
  use->SetFaceWTData(&face);
  use->SetEdgeWTData(&edge);
  use->SetParams(ArrayOf({0, 0.5, 1, 1.2}), 4);
  face.AddCurveWTData(use);
  edge.AddCurveWTData(use);
  const TraceCapture trace;
  _Builder.ComputeEdgeDelta(edge);
  EXPECT_THAT(trace.Text(), IsEmpty());
  EXPECT_TRUE(edge.IsDeltaComputed());
}

// With the classic format an edge that the UV result store left local data takes its params from them and never
// reads its cache; with a compressed format it reads the cache under its own key, which holds nothing here, and so
// gets (0, 1).
TEST_F(UVTessBuilderOnCylinder, TakesAnEdgesLocalDataOnlyInTheClassicFormat) {
  const std::vector<double> local{0, 0.2, 0.7, 1};
  const std::vector<double> positions(3 * local.size(), 1.0);
  for (const auto format : {MekTessellateParam::Classic, MekTessellateParam::Compressed}) {
    SCOPED_TRACE(static_cast<int>(format));
    MekRIXUVTessBuilder builder(MekTessellateParam(nullptr, 0.1, format));
    MekRIXUVEdgeWTData edge;
    edge.SetEdge(_Rim);
    ASSERT_EQ(edge.SetLocalData(static_cast<int>(local.size()), local.data(), positions.data()), S_OK);
    builder.FillFaceEdgeData(edge);
    ASSERT_NE(edge.GetParams(), nullptr);
    const std::vector<double> params(edge.GetParams(), edge.GetParams() + edge.GetNbIndices());
    const std::vector<double> expected = format == MekTessellateParam::Classic ? local : std::vector<double>{0, 1};
    EXPECT_EQ(params, expected);
  }
}

}  // namespace
