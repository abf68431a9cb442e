// Two squares sharing an edge that runs against its curve, rebuilt by both builders: caches whose lines and edge
// points carry curve parameters merge alike, without a warning, and every line comes out with curve parameters that
// evaluate to its vertices, the cells' caches left as their writer made them; and whatever form one face's line along
// the shared edge takes, the face gets exactly the delta vertices its walk inserts, all inside its mesh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BodyBuilder.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/RebuiltFaces.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

// Two squares of a sheet side by side, [0, 10] x [0, 10] and [10, 20] x [0, 10] moved by (100, 100), whose shared side
// runs from (110, 100) at parameter 7 to (110, 110) at parameter -3 of its line: its range is [-3, 7] and it runs
// against its curve. No point lies at the origin, where a vertex left unset would be.
struct TwoSquares {
  SampleBody _Sample;
  MekEdge* _Shared = nullptr;
  MekFace* _Left = nullptr;
  MekFace* _Right = nullptr;
};

TwoSquares MakeTwoSquares() {
  TwoSquares made;
  BodyBuilder builder("two_squares", 0.05);
  MekVertex* v[6];
  for (int i = 0; i < 6; ++i) v[i] = &builder.AddVertex({100 + 10.0 * (i % 3), i < 3 ? 100.0 : 110.0, 0});
  MekLine& line = builder.Make<MekLine>(MekMathPoint{110, 107, 0}, MekMathVector{0, -1, 0});
  MekEdge& shared = builder.AddEdge(*v[1], *v[4], line, 7, -3);
  MekEdge& leftBottom = builder.AddSegment(*v[0], *v[1]);
  MekEdge& rightBottom = builder.AddSegment(*v[1], *v[2]);
  MekEdge& rightSide = builder.AddSegment(*v[2], *v[5]);
  MekEdge& rightTop = builder.AddSegment(*v[4], *v[5]);
  MekEdge& leftTop = builder.AddSegment(*v[3], *v[4]);
  MekEdge& leftSide = builder.AddSegment(*v[0], *v[3]);
  const MekMathAxis plane(MekMathPoint{100, 100, 0}, MekMathI, MekMathJ);
  made._Left = &builder.AddFace(builder.Make<MekPlane>(plane),
                                {{{{leftBottom, 1}, {shared, 1}, {leftTop, -1}, {leftSide, -1}}}, 1, 100.0});
  made._Right = &builder.AddFace(builder.Make<MekPlane>(plane),
                                 {{{{rightBottom, 1}, {rightSide, 1}, {rightTop, -1}, {shared, -1}}}, 1, 100.0});
  made._Shared = &shared;
  made._Sample = builder.FinishSheet();
  return made;
}

// The cached values that the rebuild must leave alone: every line's parameters and every edge cache's W.
std::map<std::string, std::vector<double>> CachedValues(const TwoSquares& squares, const MekTessellateParamCache& key) {
  std::map<std::string, std::vector<double>> values;
  for (MekFace* face : squares._Sample._Body->GetFaces()) {
    MekTessFaceCacheAccess access;
    access.SetCell(*face);
    const MekTessFaceDataCache* cache = nullptr;
    EXPECT_EQ(access.GetClassicCache(key, nullptr, cache), S_OK);
    const MekRef<const MekTessFaceDataCache> held = MekRef<const MekTessFaceDataCache>::Adopt(cache);
    for (const auto& line : cache->_PolyBuffers->GetEdgeVertexLines())
      values["face " + std::to_string(face->GetPersistentTag()) + " line " + std::to_string(line._EdgeTag)] =
          line._Params;
  }
  for (MekEdge* edge : squares._Sample._Body->GetEdges()) {
    MekTessEdgeCacheAccess access;
    access.SetCell(*edge);
    const MekTessDataCache* found = nullptr;
    EXPECT_EQ(access.GetDataCache(key, nullptr, found), S_OK);
    const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(found);
    const auto* cache = dynamic_cast<const MekTessEdgeDataCache*>(found);
    values["edge " + std::to_string(edge->GetPersistentTag())] = cache->_PolyBuffers->GetVertexWs();
  }
  return values;
}

class TwoSquaresRebuild : public ::testing::TestWithParam<BuilderFamily> {};

TEST_P(TwoSquaresRebuild, MergeAndRebuildAnEdgeAgainstItsCurveInCurveParameters) {
  const TwoSquares squares = MakeTwoSquares();
  const MekEdge& shared = *squares._Shared;
  CacheStyle style;
  style._Params = CacheStyle::Params::kCurve;
  style._DoublePrecision = true;
  const MekTessellateParam parameter(nullptr, 0.1);
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  // The edge's own points at 7, 2 and -3; the left square has one more, at 4.5, that the right one lacks.
  CacheBody(squares._Sample, {{&shared, ParamsAt(shared, {0, 0.5, 1})}},
            {{squares._Left, {{&shared, ParamsAt(shared, {0, 0.25, 0.5, 1})}}}}, style, key);
  const std::map<std::string, std::vector<double>> cached = CachedValues(squares, key);

  for (const int noDelta : {0, 1}) {
    SCOPED_TRACE(noDelta ? "no delta" : "with deltas");
    const Rebuilt rebuilt = RebuildBody(GetParam(), squares._Sample, parameter, {._NoDelta = noDelta});
    EXPECT_EQ(rebuilt._Trace, "");
    EXPECT_THAT(rebuilt._Merged.at(&shared),
                ElementsAre(DoubleNear(7, 1e-12), DoubleNear(4.5, 1e-12), DoubleNear(2, 1e-12), DoubleNear(-3, 1e-12)));
    EXPECT_EQ(rebuilt._Splits.at(squares._Left), 0u);
    EXPECT_EQ(rebuilt._Splits.at(squares._Right), 1u);
    // Every W handed out is the curve parameter of its vertex, delta vertices included.
    for (const MekFace* face : {squares._Left, squares._Right}) {
      const std::vector<RecordingCurve>& curves = rebuilt._Curves.at(face);
      const RecordingMesh& mesh = rebuilt._Meshes.at(face);
      for (std::size_t k = 0; k < curves.size(); ++k) {
        const MekEdge& edge = *rebuilt._UseEdges.at(face)[k];
        // The right square's line along the shared edge lacks the delta vertex only when no deltas are inserted.
        const std::size_t expected = &edge != &shared ? 2 : face == squares._Right && noDelta ? 3 : 4;
        EXPECT_EQ(curves[k]._Vertices.size(), expected) << "edge " << edge.GetPersistentTag();
        for (std::size_t i = 0; i < curves[k]._Vertices.size(); ++i) {
          const int vertex = curves[k]._Vertices[i];
          ASSERT_TRUE(vertex >= 0 && vertex < static_cast<int>(mesh._Positions.size()));
          const MekMathPoint onCurve = edge.GetCurve()->EvalPoint(edge.GetCurve()->CreateParam(curves[k]._Ws[i]));
          EXPECT_LT(onCurve.DistanceTo(mesh._Positions[static_cast<std::size_t>(vertex)]), 1e-9)
              << "edge " << edge.GetPersistentTag() << " point " << i << " W " << curves[k]._Ws[i];
        }
      }
    }
    EXPECT_EQ(CachedValues(squares, key), cached);
  }
}

// The shared edge has four points of its own, and the right square all of them; the left square's line along it is one
// of the forms a cache may hold. Its split count is what its walk inserts (a line without parameters walks its two
// ends; a line of one entry stands on its one vertex twice, so that its deltas find no bar to split), and the rebuild
// adds exactly that many vertices, every line entry inside the mesh and no vertex left at the origin.
TEST_P(TwoSquaresRebuild, AFaceGetsTheDeltasItsWalkInsertsWhateverFormItsLineTakes) {
  struct Row {
    const char* _Name;
    void (*_Shape)(FixtureFaceMesh::Line&);
    bool _DropLine;
    bool _DropParams;
    unsigned _Splits;
  };
  const Row rows[] = {
      {"params at the two ends", [](FixtureFaceMesh::Line&) {}, false, false, 2},
      {"no params, two vertices", [](FixtureFaceMesh::Line&) {}, false, true, 2},
      {"no line", [](FixtureFaceMesh::Line&) {}, true, false, 0},
      {"one entry",
       [](FixtureFaceMesh::Line& line) {
         line._Points.resize(1);
         line._CurveParams.resize(1);
       },
       false, false, 2},
  };
  const MekTessellateParam parameter(nullptr, 0.1);
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  for (const Row& row : rows) {
    SCOPED_TRACE(row._Name);
    const TwoSquares squares = MakeTwoSquares();
    const MekEdge& shared = *squares._Shared;
    const std::vector<double> four = ParamsAt(shared, {0, 1.0 / 3, 2.0 / 3, 1});
    CacheBody(squares._Sample, {{&shared, four}}, {{squares._Left, {{&shared, ParamsAt(shared, {0, 1})}}}}, {}, key);
    // The left square's cache again, its line along the shared edge in the row's form.
    FixtureFaceMesh plan = PlanFaceMesh(*squares._Left, {{&shared, ParamsAt(shared, {0, 1})}});
    const std::size_t cachedPoints = plan._Uvs.size();
    for (auto line = plan._Lines.begin(); line != plan._Lines.end(); ++line)
      if (line->_Edge == &shared) {
        row._Shape(*line);
        if (row._DropLine) {
          plan._Lines.erase(line);
          break;
        }
      }
    MekRef<MekTessFaceDataCache> cache = WriteFaceCache(*squares._Sample._Body, *squares._Left, plan);
    if (row._DropParams)
      for (const auto& line : cache->_PolyBuffers->GetEdgeVertexLines())
        if (line._EdgeTag == shared.GetPersistentTag())
          cache->_PolyBuffers->InitializeEdgeVertexLines(line._EdgeTag, static_cast<int>(line._Indices.size()))
              ._Params.clear();
    MekTessFaceCacheAccess access;
    access.SetCell(*squares._Left);
    ASSERT_EQ(access.AddToCache(key, nullptr, *cache), S_OK);

    const Rebuilt rebuilt = RebuildBody(GetParam(), squares._Sample, parameter);
    EXPECT_EQ(rebuilt._Splits.at(squares._Left), row._Splits);
    EXPECT_EQ(rebuilt._Splits.at(squares._Right), 0u);
    const RecordingMesh& mesh = rebuilt._Meshes.at(squares._Left);
    EXPECT_EQ(mesh._Positions.size(), cachedPoints + row._Splits);
    for (const MekMathPoint& p : mesh._Positions) EXPECT_NE(p, MekMathPoint()) << "a vertex left unset";
    for (const RecordingCurve& curve : rebuilt._Curves.at(squares._Left))
      for (const int vertex : curve._Vertices)
        EXPECT_TRUE(vertex >= 0 && vertex < static_cast<int>(mesh._Positions.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Builders, TwoSquaresRebuild, ::testing::Values(BuilderFamily::kClassic, BuilderFamily::kUV),
                         [](const auto& info) { return info.param == BuilderFamily::kClassic ? "classic" : "uv"; });

}  // namespace
