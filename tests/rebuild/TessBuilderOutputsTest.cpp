#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathTransformation1D.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekPolyMath.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BodyBuilder.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/RecordingPLine.h"
#include "tests/support/RefusedMemory.h"

namespace {

using ::testing::ElementsAreArray;

// A wire of one straight edge on the x axis whose curve parameter is x, running from `from` to `to`.
SampleBody LineWire(double from, double to) {
  BodyBuilder builder("line_wire", 0.05);
  MekVertex& start = builder.AddVertex({from, 0, 0});
  MekVertex& end = builder.AddVertex({to, 0, 0});
  MekEdge& edge = builder.AddEdge(start, end, builder.Make<MekLine>(MekMathO, MekMathVector(1, 0, 0)), from, to);
  builder.AddWire({{edge, 1}});
  return builder.FinishSheet();
}

// The wire's edge data with these merged parameters, read in this sense, and its positions on the curve.
struct WireData {
  WireData(const MekTessellateParam& parameter, double from, double to, const std::vector<double>& params, int sense)
      : _Sample(LineWire(from, to)), _Builder(parameter), _Edge(*_Sample._Body->GetEdges().front()) {
    EXPECT_EQ(_Builder.PreProcessWireEdge(_Edge, _Data), S_OK);
    MekRIXUVEdgeWTData& wire = Wire();
    _Builder.FillWireEdgeData(wire);
    MekRIXUVArray<double> merged = MekRIXUVNewArray<double>(params.size());
    std::copy(params.begin(), params.end(), merged.get());
    wire.SetParams(std::move(merged), static_cast<unsigned>(params.size()));
    wire.SetSens(sense);
    EXPECT_EQ(wire.AllocatePositionsAndTangents(true), S_OK);
    EXPECT_EQ(_Builder.ComputeEdgeGeometry(wire), S_OK);
  }
  MekRIXUVEdgeWTData& Wire() { return *_Data.GetWireEdgeWTData(&_Edge); }

  SampleBody _Sample;
  MekRIXTessBuilder _Builder;
  MekEdge& _Edge;
  MekRIXUVWTData _Data;
};

MekTessellateParamCache KeyOf(const MekTessellateParam& parameter) {
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  return key;
}

MekTessellateParam WithWs(bool ws) {
  MekTessellateParam parameter(nullptr, 0.1);
  parameter.DoGenerateVertexWs(ws ? 1 : 0);
  return parameter;
}

// Each W is the curve parameter at which its position was evaluated, whichever way the edge runs on its curve and
// whichever sense its cache had: an edge from 4 to 2 gives (4, 3, 2), one from 2 to 4 gives (2, 3, 4).
TEST(TessBuilderWireEdge, GivesEachPointTheCurveParameterOfItsPosition) {
  struct Case {
    double _From, _To;
    int _Sense;
    std::vector<double> _Ws;
  };
  for (const Case& c :
       {Case{4, 2, -1, {4, 3, 2}}, Case{2, 4, 1, {2, 3, 4}}, Case{2, 4, -1, {2, 3, 4}}, Case{4, 2, 1, {4, 3, 2}}}) {
    SCOPED_TRACE(testing::Message() << c._From << " to " << c._To << ", sense " << c._Sense);
    WireData wire(WithWs(true), c._From, c._To, {0, 0.5, 1}, c._Sense);
    const MekMathPolyBuffers* buffers = nullptr;
    ASSERT_EQ(wire._Builder.GetWireEdgeTessellation(wire._Edge, wire.Wire(), buffers), S_OK);
    const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
    ASSERT_EQ(buffers->GetNbVertices(), 3);
    EXPECT_THAT(buffers->GetVertexWs(), ElementsAreArray(c._Ws));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buffers->GetVertexDoubleCoordinates()[3 * i], c._Ws[i]);
    // The tangents, rounded to floats, follow the points' order along the edge.
    const float along = static_cast<float>(c._To > c._From ? 1 : -1);
    EXPECT_EQ(buffers->GetVertexVectors()[0], along);

    RecordingPLine line(true);
    ASSERT_EQ(wire._Builder.GetWireEdgeTessellation(wire._Edge, wire.Wire(), line), S_OK);
    EXPECT_EQ(line._Begun.back(), 3);
    EXPECT_THAT(line._Ws, ElementsAreArray(c._Ws));
    EXPECT_THAT(line._Points, ElementsAreArray(c._Ws));
  }
}

// Ws only when the parameter asks for them, and then only for a storage that needs them; single precision points
// with cache format 0; one point is a failure that still hands out its buffers and begins its storage.
TEST(TessBuilderWireEdge, WritesWsOnlyWhenAskedAndFailsOnOnePoint) {
  WireData off(WithWs(false), 2, 4, {0, 0.5, 1}, 1);
  const MekMathPolyBuffers* buffers = nullptr;
  ASSERT_EQ(off._Builder.GetWireEdgeTessellation(off._Edge, off.Wire(), buffers), S_OK);
  EXPECT_EQ(buffers->GetVertexWBuffer(), nullptr);
  buffers->Release();
  RecordingPLine needing(true);
  ASSERT_EQ(off._Builder.GetWireEdgeTessellation(off._Edge, off.Wire(), needing), S_OK);
  EXPECT_TRUE(needing._Ws.empty());
  EXPECT_EQ(needing._Points.size(), 3u);

  WireData on(WithWs(true), 2, 4, {0, 0.5, 1}, 1);
  RecordingPLine refusing(false);
  ASSERT_EQ(on._Builder.GetWireEdgeTessellation(on._Edge, on.Wire(), refusing), S_OK);
  EXPECT_TRUE(refusing._Ws.empty());
  on._Builder.SetCacheFormat(0);
  ASSERT_EQ(on._Builder.GetWireEdgeTessellation(on._Edge, on.Wire(), buffers), S_OK);
  EXPECT_EQ(buffers->GetVertexDoubleCoordinatesBuffer(), nullptr);
  EXPECT_EQ(buffers->GetVertexCoordinates()[3], 3.0f);
  buffers->Release();

  WireData single(WithWs(true), 2, 4, {0.5}, 1);
  ASSERT_EQ(single._Builder.GetWireEdgeTessellation(single._Edge, single.Wire(), buffers), E_FAIL);
  ASSERT_NE(buffers, nullptr);
  EXPECT_EQ(buffers->GetNbVertices(), 1);
  EXPECT_EQ(buffers->GetVertexWBuffer(), nullptr);
  buffers->Release();
  RecordingPLine begun(true);
  EXPECT_EQ(single._Builder.GetWireEdgeTessellation(single._Edge, single.Wire(), begun), E_FAIL);
  EXPECT_EQ(begun._Begun.back(), 1);
  EXPECT_TRUE(begun._Points.empty());
}

// A storage that needs the math curve gets the edge's in canonical form, once, and the edge data keeps it.
TEST(TessBuilderWireEdge, StoresTheMathCurveForAStorageThatNeedsIt) {
  struct WantingCurve final : RecordingPLine {
    bool NeedMathCurve() override { return true; }
    MekStatus StoreMathCurve(const MekPolyMathCurve* curve, const MekMathTransformation1D&) override {
      _Curves += curve ? 1 : 0;
      return S_OK;
    }
    int _Curves = 0;
  };
  WireData wire(WithWs(true), 2, 4, {0, 0.5, 1}, 1);
  ASSERT_EQ(wire.Wire().GetMathCurve(), nullptr);
  WantingCurve line;
  ASSERT_EQ(wire._Builder.GetWireEdgeTessellation(wire._Edge, wire.Wire(), line), S_OK);
  EXPECT_EQ(line._Curves, 1);
  EXPECT_NE(wire.Wire().GetMathCurve(), nullptr);
  RecordingPLine plain;
  ASSERT_EQ(wire._Builder.GetWireEdgeTessellation(wire._Edge, wire.Wire(), plain), S_OK);
}

// With cache format 0 a free vertex comes back as the double nearest to the float nearest to its point.
TEST(TessBuilderFreeVertex, IsRoundedThroughSinglePrecisionInCacheFormatZero) {
  SampleBody sample = LineWire(0.1, 2);
  MekVertex& vertex = *sample._Body->GetEdges().front()->GetStartVertex();
  MekRIXTessBuilder builder(MekTessellateParam(nullptr, 0.1));
  MekMathPoint point;
  ASSERT_EQ(builder.GetFreeVertexTessellation(vertex, point), S_OK);
  EXPECT_EQ(point.GetX(), 0.1);
  builder.SetCacheFormat(0);
  ASSERT_EQ(builder.GetFreeVertexTessellation(vertex, point), S_OK);
  EXPECT_EQ(point.GetX(), static_cast<double>(0.1f));
  EXPECT_NE(point.GetX(), 0.1);
  EXPECT_EQ(point.GetY(), 0.0);
}

// The seamed cylinder cached at four intervals along its bottom circle, its floor with one more point there: the
// wall must take that point as a delta vertex.
class TessBuilderFaceBuffers : public ::testing::Test {
 protected:
  TessBuilderFaceBuffers() {
    MekBody& body = *_Sample._Body;
    _Rim = body.GetEdges()[0];
    _Wall = body.GetFaces()[0];
    _Floor = body.GetFaces()[1];
    CacheStyle style;
    style._DoublePrecision = true;
    EXPECT_TRUE((FileFixtureCaches<MekTessEdgeCacheAccess, MekTessFaceCacheAccess>(
        CylinderCachesWithAFloorDelta(_Sample, style), _Key)));
    EXPECT_EQ(_Builder.ComputeWTData(body, _Data, 0), S_OK);
  }

  MekRIXUVFaceWTData& DataOf(MekFace* face) { return *_Data.GetFaceWTData(face); }
  const MekMathPolyBuffers* Stored(MekFace* face) {
    const MekMathPolyBuffers* stored = nullptr;
    DataOf(face).GetPolyBuffers(stored);
    stored->Release();
    return stored;
  }
  MekRef<const MekMathPolyBuffers> Buffers(MekFace* face, int mode, MekStatus expected = S_OK) {
    const MekMathPolyBuffers* out = nullptr;
    short orientation = 0;
    EXPECT_EQ(_Builder.GetFaceTessellationBuffers(*face, DataOf(face), out, orientation, mode), expected);
    return MekRef<const MekMathPolyBuffers>::Adopt(out);
  }
  // The points of the face's line along the rim, in double precision.
  static std::vector<MekMathPoint> LinePoints(const MekMathPolyBuffers& buffers, const MekEdge& edge) {
    std::vector<MekMathPoint> points;
    const MekMathPolyBuffers::EdgeVertexLine* line = buffers.GetEdgeVertexLine(edge.GetPersistentTag());
    if (!line) return points;
    for (const int index : line->_Indices)
      points.emplace_back(buffers.GetVertexDoubleCoordinates()[static_cast<std::size_t>(index)],
                          buffers.GetVertexDoubleCoordinates()[static_cast<std::size_t>(index) + 1],
                          buffers.GetVertexDoubleCoordinates()[static_cast<std::size_t>(index) + 2]);
    return points;
  }

  SampleBody _Sample = FixtureCylinder();
  MekRIXTessBuilder _Builder{MekTessellateParam(nullptr, 0.1)};
  MekTessellateParamCache _Key = KeyOf(_Builder.GetParameter());
  MekRIXUVWTData _Data;
  MekEdge* _Rim = nullptr;
  MekFace* _Wall = nullptr;
  MekFace* _Floor = nullptr;
};

// Mode 0 moves the wall's boundary onto the merged points and adds the delta: one vertex and one triangle more, the
// rim's line of six points whose Ws are the curve parameters of their positions, on the floor's points; mode 2 keeps
// the wall's own boundary; mode 1 hands out the stored buffers themselves.
TEST_F(TessBuilderFaceBuffers, RebuildsTheFaceThatNeedsADeltaInModeZero) {
  ASSERT_EQ(DataOf(_Wall).GetNbSplits(), 1u);
  const MekMathPolyBuffers& stored = *Stored(_Wall);
  const MekRef<const MekMathPolyBuffers> rebuilt = Buffers(_Wall, 0);
  ASSERT_TRUE(rebuilt);
  EXPECT_NE(rebuilt.Get(), &stored);
  EXPECT_EQ(rebuilt->GetNbVertices(), stored.GetNbVertices() + 1);
  EXPECT_EQ(rebuilt->GetNbIsolatedTriangles(),
            stored.GetNbIsolatedTriangles() + stored.ComputeNbFanTriangles() + stored.ComputeNbStripTriangles() + 1);
  EXPECT_EQ(rebuilt->GetOrientation(), stored.GetOrientation());
  for (const int index : rebuilt->GetIsolatedTriangles()) {
    EXPECT_EQ(index % 3, 0);
    EXPECT_LT(index, 3 * rebuilt->GetNbVertices());
  }
  for (int v = 0; v < rebuilt->GetNbVertices(); ++v)
    EXPECT_NE(MekMathPoint(rebuilt->GetVertexDoubleCoordinates().data() + 3 * v), MekMathO) << v;

  const MekMathPolyBuffers::EdgeVertexLine* line = rebuilt->GetEdgeVertexLine(_Rim->GetPersistentTag());
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->_Indices.size(), 6u);
  const std::vector<MekMathPoint> points = LinePoints(*rebuilt, *_Rim);
  const std::vector<MekMathPoint> floorPoints = LinePoints(*Stored(_Floor), *_Rim);
  ASSERT_EQ(floorPoints.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const MekMathPoint onCurve = _Rim->GetCurve()->EvalPoint(_Rim->GetCurve()->CreateParam(line->_Params[i]));
    EXPECT_LT(onCurve.DistanceTo(points[i]), 1e-9) << i;
    EXPECT_EQ(floorPoints[i], points[i]) << i;
  }

  const MekRef<const MekMathPolyBuffers> own = Buffers(_Wall, 2);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetNbVertices(), stored.GetNbVertices());
  EXPECT_EQ(LinePoints(*own, *_Rim).size(), 5u);

  EXPECT_EQ(Buffers(_Wall, 1).Get(), &stored);
}

// A face without a delta vertex and with an empty inside-delta cache comes back unchanged in any mode; an inside
// delta on one of its edges makes it rebuilt.
TEST_F(TessBuilderFaceBuffers, KeepsAFaceWithoutDeltasUnlessItsInsideDeltaCacheHoldsOne) {
  ASSERT_EQ(DataOf(_Floor).GetNbSplits(), 0u);
  const MekMathPolyBuffers* stored = Stored(_Floor);
  for (const int mode : {0, 1, 2}) EXPECT_EQ(Buffers(_Floor, mode).Get(), stored) << mode;

  auto deltas = MekRef<MekTessFaceInsideDeltaCache>::Adopt(new MekTessFaceInsideDeltaCache);
  DataOf(_Floor).SetDeltaCache(deltas.Get());
  EXPECT_EQ(Buffers(_Floor, 0).Get(), stored);
  MekRawColldouble inside;
  inside.Append(0.4);
  deltas->SetDeltaOnEdge(*_Rim, inside);
  const MekRef<const MekMathPolyBuffers> rebuilt = Buffers(_Floor, 0);
  EXPECT_NE(rebuilt.Get(), stored);
  EXPECT_EQ(rebuilt->GetNbVertices(), stored->GetNbVertices());
  EXPECT_EQ(LinePoints(*rebuilt, *_Rim).size(), 6u);
  EXPECT_EQ(Buffers(_Floor, 1).Get(), stored);
}

// The new buffers carry the layers that the parameter asks for, in the cache format's precision: per-vertex normals
// on the wall, the one normal of the planar floor, whose stored buffers have one, and UVs only when asked.
TEST_F(TessBuilderFaceBuffers, WritesTheLayersThatTheParameterAsksFor) {
  auto deltas = MekRef<MekTessFaceInsideDeltaCache>::Adopt(new MekTessFaceInsideDeltaCache);
  MekRawColldouble inside;
  inside.Append(0.4);
  deltas->SetDeltaOnEdge(*_Rim, inside);
  DataOf(_Floor).SetDeltaCache(deltas.Get());
  struct Case {
    bool _Normals, _UVs;
    int _Format;
  };
  for (const Case& c : {Case{true, true, 0}, Case{false, false, 1}, Case{true, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c._Normals << c._UVs << c._Format);
    MekTessellateParam parameter(nullptr, 0.1);
    parameter.DoGenerateVertexNormals(c._Normals ? 1 : 0);
    parameter.DoGenerateVertexUVs(c._UVs ? 1 : 0);
    MekRIXTessBuilder builder(parameter);
    builder.SetCacheFormat(c._Format);
    for (MekFace* face : {_Wall, _Floor}) {
      const MekMathPolyBuffers* out = nullptr;
      short orientation = 0;
      ASSERT_EQ(builder.GetFaceTessellationBuffers(*face, DataOf(face), out, orientation, 0), S_OK);
      const auto rebuilt = MekRef<const MekMathPolyBuffers>::Adopt(out);
      ASSERT_NE(out, Stored(face));
      const int n = rebuilt->GetNbVertices();
      EXPECT_EQ(rebuilt->GetVertexCoordinates().size(), c._Format == 0 ? 3u * n : 0u);
      EXPECT_EQ(rebuilt->GetVertexDoubleCoordinates().size(), c._Format == 1 ? 3u * n : 0u);
      EXPECT_EQ(rebuilt->HasSingleVector(), Stored(face)->HasSingleVector());
      EXPECT_EQ(rebuilt->GetNbVertexVectors(), !c._Normals ? 0 : face == _Floor ? 1 : n);
      EXPECT_EQ(rebuilt->GetVertexFloatUVs().size() + rebuilt->GetVertexUVs().size(), c._UVs ? 2u * n : 0u);
    }
  }
  EXPECT_TRUE(Stored(_Floor)->HasSingleVector());
  EXPECT_FALSE(Stored(_Wall)->HasSingleVector());
}

// Memory refused anywhere in a rebuild: the buffers go out whole with S_OK, or the answer is the refusal, never a
// success without buffers.
TEST_F(TessBuilderFaceBuffers, AnswersRefusedMemoryDuringARebuildAsSuch) {
  const int whole = Stored(_Wall)->GetNbVertices() + 1;
  int refusals = 0;
  RefuseEachRequest([&](long n) {
    const MekMathPolyBuffers* out = nullptr;
    short orientation = 0;
    const MekStatus status = _Builder.GetFaceTessellationBuffers(*_Wall, DataOf(_Wall), out, orientation, 0);
    const auto rebuilt = MekRef<const MekMathPolyBuffers>::Adopt(out);
    if (status == S_OK) {
      ASSERT_TRUE(rebuilt) << n;
      EXPECT_EQ(rebuilt->GetNbVertices(), whole) << n;
    } else {
      EXPECT_EQ(status, E_OUTOFMEMORY) << n;
      ++refusals;
    }
  });
  EXPECT_GT(refusals, 0);
}

TEST_F(TessBuilderFaceBuffers, FailsWithoutStoredBuffers) {
  MekRIXUVFaceWTData empty;
  empty.SetFace(_Wall);
  const MekMathPolyBuffers* out = nullptr;
  short orientation = 0;
  EXPECT_EQ(_Builder.GetFaceTessellationBuffers(*_Wall, empty, out, orientation, 0), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
