/*
 * Checks MekTessPolyLine, which presents the cached tessellation data of one edge as a polyline
 * with vertices numbered from 1. EdgeData builds a cache with float positions only, and the tests
 * add double positions, tangents or Ws, sometimes after the line was made, since the line reads
 * the cache when asked. A layer with nothing to draw on is answered with S_FALSE and a null
 * reference, while a vertex out of range gives E_FAIL. Tangents come from the cache if it has them
 * and are otherwise computed from the Ws on the edge's curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/polyhedral/MekPolyVisitors.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyLookups.h"
#include "tessellation/body/MekTessPolyLine.h"

namespace {

// Positions are flat, three floats a vertex, with x as the index from 0: vertex i lies at (i - 1,
// 1, 2).
MekRef<MekTessEdgeDataCache> EdgeData(int points) {
  auto data = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  for (int point = 0; point < points; ++point) data->_Positions.insert(data->_Positions.end(), {float(point), 1, 2});
  return data;
}

struct OneEdge {
  SampleBody _Body = MakeBuiltInBody("box");
  // Refers into _Body, so it must stay declared after it: members are initialised in the order of
  // declaration.
  MekEdge& _Edge = *_Body._Body->GetEdges()[0];
};

TEST(TessPolyLine, NumbersItsVerticesFromOneAndAnswersZeroOutside) {
  OneEdge box;
  const auto data = EdgeData(5);
  const MekTessPolyLine line(box._Edge, *data);
  EXPECT_EQ(line.GetNbVertices(), 5);
  EXPECT_EQ(line.GetFirstVertex(), 1);
  EXPECT_EQ(line.GetLastVertex(), 5);
  EXPECT_EQ(line.GetNextVertex(4), 5);
  // 0 is no vertex number, so it serves as the answer past either end and for a start outside 1 to
  // 5.
  EXPECT_EQ(line.GetNextVertex(5), 0);
  EXPECT_EQ(line.GetNextVertex(0), 0);
  EXPECT_EQ(line.GetPreviousVertex(2), 1);
  EXPECT_EQ(line.GetPreviousVertex(1), 0);
  EXPECT_EQ(line.GetPreviousVertex(6), 0);
  EXPECT_FALSE(line.IsClosed());
  MekMathPoint position;
  EXPECT_EQ(line.GetVertexPosition(5, position), S_OK);
  EXPECT_EQ(position, MekMathPoint(4, 1, 2));
  EXPECT_EQ(line.GetVertexPosition(6, position), E_FAIL);
  MekEdge* edge = nullptr;
  EXPECT_EQ(MekPolyGetEdge(line, edge), S_OK);
  EXPECT_EQ(edge, &box._Edge);
}

TEST(TessPolyLine, WithoutPositionsItsIteratorStartsAtOneAndEndsOnlyAfterNext) {
  OneEdge box;
  const auto data = EdgeData(0);
  const auto line = MekRef<MekTessPolyLine>::Adopt(new MekTessPolyLine(box._Edge, *data));
  EXPECT_EQ(line->GetNbVertices(), 0);
  MekRef<MekIPolyCurveVertexIterator> iterator;
  ASSERT_EQ(line->GetVertexIterator(iterator), S_OK);
  EXPECT_EQ(iterator->Get(), 1);
  // A loop that tests End before each step would still visit vertex 1 here, so callers must check
  // the number of vertices first.
  EXPECT_FALSE(iterator->End());
  iterator->Next();
  EXPECT_TRUE(iterator->End());
  MekRef<MekIPolyCurveVertexPositionConstLayer> positions;
  EXPECT_EQ(line->GetVertexPositionConstLayer(positions), S_FALSE);
  EXPECT_FALSE(positions);
  MekMathPoint position;
  EXPECT_EQ(line->GetVertexPosition(1, position), E_FAIL);
}

TEST(TessPolyLine, WithoutWsNeitherWNorTangentLayerComes) {
  OneEdge box;
  const auto data = EdgeData(3);
  const MekTessPolyLine line(box._Edge, *data);
  MekRef<MekIPolyCurveVertexWConstLayer> ws;
  EXPECT_EQ(line.GetVertexWConstLayer(ws), S_FALSE);
  EXPECT_FALSE(ws);
  MekRef<MekIPolyCurveVertexTangentConstLayer> tangents;
  EXPECT_EQ(line.GetVertexTangentConstLayer(tangents), S_FALSE);
  EXPECT_FALSE(tangents);
  data->_Tangents = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_EQ(line.GetVertexTangentConstLayer(tangents), S_OK) << "cached tangents need no W";
  MekMathVector tangent;
  EXPECT_EQ(tangents->Get(3, tangent), S_OK);
  EXPECT_EQ(tangent, MekMathVector(0, 0, 1)) << "vertex i reads entries 3i - 3 to 3i - 1";
  EXPECT_EQ(tangents->Get(2, tangent), S_OK);
  EXPECT_EQ(tangent, MekMathVector(0, 1, 0));
  // Vertex 4 would need entries 9 to 11, but three tangents fill only entries 0 to 8.
  EXPECT_EQ(tangents->Get(4, tangent), E_FAIL) << "past the array";
}

TEST(TessPolyLine, PrefersDoublePositionsInItsLayerWhileThePointQueryReadsFloats) {
  OneEdge box;
  const auto data = EdgeData(2);
  const MekTessPolyLine line(box._Edge, *data);
  MekRef<MekIPolyCurveVertexPositionConstLayer> positions;
  ASSERT_EQ(line.GetVertexPositionConstLayer(positions), S_OK);
  MekMathPoint position;
  EXPECT_EQ(positions->Get(2, position), S_OK);
  EXPECT_EQ(position, MekMathPoint(1, 1, 2));
  // The doubles differ from the floats in x, so the source shows: vertex 2 has 1.5 in the layer
  // and still 1 from GetVertexPosition.
  data->_DoublePositions = {0.5, 1, 2, 1.5, 1, 2};
  ASSERT_EQ(line.GetVertexPositionConstLayer(positions), S_OK);
  std::array<double, 3> xyz{};
  EXPECT_EQ(positions->Get(2, xyz), S_OK);
  EXPECT_EQ(xyz[0], 1.5);
  EXPECT_EQ(line.GetVertexPosition(2, position), S_OK);
  EXPECT_EQ(position.GetX(), 1);
  EXPECT_EQ(positions->Get(3, xyz), E_FAIL);
}

// The tangents computed on the edge's curve run with the edge, from its start vertex to its end vertex, whichever
// way the curve runs.
TEST(TessPolyLine, ComputesUnitTangentsAlongTheEdgeFromItsWs) {
  const SampleBody body = MakeBuiltInBody("split_cylinder");
  bool againstItsCurve = false;
  for (MekEdge* edge : body._Body->GetEdges()) {
    SCOPED_TRACE(edge->GetPersistentTag());
    // Remembered so that the test cannot pass without having met an edge that runs against its
    // curve.
    againstItsCurve |= edge->GetOrientation() == -1;
    const double start = edge->GetStartPoint()->GetParam().GetParam();
    const double end = edge->GetEndPoint()->GetParam().GetParam();
    auto data = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
    constexpr int kPoints = 5;
    for (int point = 0; point < kPoints; ++point) {
      // Five evenly spaced parameters from the edge's start to its end, at 0, 1/4, 1/2, 3/4 and 1
      // of the way, so the points follow the edge and not its curve.
      const double w = start + (end - start) * point / (kPoints - 1);
      data->_Ws.push_back(w);
      const MekMathPoint xyz = edge->GetCurve()->EvalPoint(edge->GetCurve()->CreateParam(w));
      data->_Positions.insert(data->_Positions.end(), {float(xyz[0]), float(xyz[1]), float(xyz[2])});
    }
    const MekTessPolyLine line(*edge, *data);
    MekRef<MekIPolyCurveVertexTangentConstLayer> tangents;
    ASSERT_EQ(line.GetVertexTangentConstLayer(tangents), S_OK);
    // Stops before the last vertex, which has no next one to form a chord with.
    for (int vertex = 1; vertex < kPoints; ++vertex) {
      MekMathVector tangent;
      ASSERT_EQ(tangents->Get(vertex, tangent), S_OK);
      EXPECT_NEAR(tangent.Norm(), 1, 1e-12);
      MekMathPoint here, next;
      line.GetVertexPosition(vertex, here);
      line.GetVertexPosition(vertex + 1, next);
      const MekMathVector chord = (next - here).Normalized();
      // A chord only roughly follows the tangent. On a half circle cut into four steps of 45
      // degrees it is off by 22.5 degrees, with a cosine of about 0.92.
      EXPECT_GT(Dot(tangent, chord), 0.9);
      const MekMathVector derivative =
          edge->GetCurve()->EvalFirstDeriv(edge->GetCurve()->CreateParam(data->_Ws[vertex - 1])).Normalized();
      // Both vectors have unit length, so their product is 1 where the edge runs with its curve
      // and -1 where it runs against it.
      EXPECT_NEAR(Dot(tangent, derivative), edge->GetOrientation(), 1e-12);
    }
  }
  EXPECT_TRUE(againstItsCurve) << "some arc runs against its circle";
}

// The using declaration keeps the base's other VisitConst overloads visible, which the override
// would otherwise hide.
class CurveClassVisitor final : public MekPolyCurveConstVisitor {
 public:
  using MekPolyCurveConstVisitor::VisitConst;
  MekStatus VisitConst(const MekTessPolyLine&) override { return 42; }
};

TEST(TessPolyLine, AcceptsVisitorsAsItsOwnClass) {
  OneEdge box;
  const auto data = EdgeData(2);
  const MekTessPolyLine line(box._Edge, *data);
  CurveClassVisitor visitor;
  // The 42 can come only from the overload for MekTessPolyLine, so it shows both that the line was
  // visited as its own class and that the visitor's status is passed back.
  EXPECT_EQ(visitor.Visit(line), 42);
}

}  // namespace
