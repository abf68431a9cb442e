/*
 * Checks the helpers that build solids and write face and edge caches for other tests. Points are
 * first chosen on the edges, a mesh is planned for each face from them, and the mesh is written as
 * a cache in a given style. The tests read the buffers back and compare them with the surfaces,
 * edges and volumes of the model, or with the buffers of another style. Neighbouring faces must
 * use the same edge points, or the caches of a solid would not close.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/surfaces/MekSurEvalLocal.h"
#include "platform/math/MekMathConstants.h"
#include "samples/FaceMeasures.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/CacheFixtures.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using Layout = CacheStyle::Layout;
using Family = CacheStyle::Family;
using Params = CacheStyle::Params;
using Form = CacheStyle::Form;

// The offset counts coordinates, not vertices: vertex k starts at 3 * k. The double buffer is
// preferred, and the float one is read only when there is none.
MekMathPoint VertexAt(const MekMathPolyBuffers& buffers, int offset) {
  const std::size_t at = static_cast<std::size_t>(offset);
  if (const double* doubles = buffers.GetVertexDoubleCoordinatesBuffer())
    return {doubles[at], doubles[at + 1], doubles[at + 2]};
  const float* floats = buffers.GetVertexCoordinatesBuffer();
  return {floats[at], floats[at + 1], floats[at + 2]};
}

// The edges of a face's loops, each once, in loop order.
std::vector<const MekEdge*> EdgesOf(const MekFace& face) {
  std::vector<const MekEdge*> edges;
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, sense] : domain->GetCells())
      if (const MekEdge* edge = MekCast<MekEdge>(cell); edge && std::ranges::find(edges, edge) == edges.end())
        edges.push_back(edge);
  return edges;
}

MekMathVector NormalAt(const MekMathPolyBuffers& buffers, int offset) {
  // A flat face may store one normal for all its vertices, and then any offset leads to the first
  // three values.
  const std::size_t at = buffers.HasSingleVector() ? 0 : static_cast<std::size_t>(offset);
  const float* vectors = buffers.GetVertexVectorBuffer();
  return {vectors[at], vectors[at + 1], vectors[at + 2]};
}

MekRef<const MekMathPolyBuffers> BuffersOf(const MekTessFaceDataCache& cache) {
  // The MekRef takes over the reference that GetPolyBuffers hands out, so the buffers can outlive
  // the cache.
  return MekRef<const MekMathPolyBuffers>::Adopt(cache.GetPolyBuffers());
}

bool IsCircle(const MekEdge& edge) { return MekCast<MekCircle>(edge.GetCurve()->GetReferenceCurve()) != nullptr; }

// The cylinder's rim at that height, or its seam.
const MekEdge& CylinderEdge(const SampleBody& cylinder, std::optional<double> height) {
  // An empty height selects the seam. Heights are compared exactly, so callers pass the very
  // values the cylinder was built with, 0 and 30.
  for (const MekEdge* edge : cylinder._Body->GetEdges())
    if (height ? IsCircle(*edge) && edge->GetStartVertex()->GetPoint()->GetMathPoint().GetZ() == *height
               : !IsCircle(*edge))
      return *edge;
  // Throwing keeps a wrong height from ending in a reference to nothing.
  throw std::logic_error("no such edge");
}

// Every edge of the fixtures gets points: five on a segment, thirteen round a circle. A seam keeps its ends, so that
// the wall's triangles run from rim to rim.
EdgePoints PointsOn(const MekBody& body) {
  EdgePoints points;
  for (const MekEdge* edge : body.GetEdges()) {
    // A seam is used twice by the same face, while an edge between two faces has uses on different
    // ones.
    const bool seam = edge->GetUses().size() == 2 && edge->GetUses()[0]._Face == edge->GetUses()[1]._Face;
    points[edge] = EvenParams(*edge, IsCircle(*edge) ? 13 : seam ? 2 : 5);
  }
  return points;
}

std::map<const MekFace*, MekRef<MekTessFaceDataCache>> CachesOf(const SampleBody& sample, const CacheStyle& style) {
  std::map<const MekFace*, MekRef<MekTessFaceDataCache>> caches;
  // The points are chosen once for the whole body, so both faces at an edge get the same ones and
  // their meshes meet without gaps.
  const EdgePoints points = PointsOn(*sample._Body);
  for (const MekFace* face : sample._Body->GetFaces())
    caches[face] = WriteFaceCache(*sample._Body, *face, PlanFaceMesh(*face, points), style);
  return caches;
}

// Four choices of two give 16 styles. The form of the parameters keeps its default here, and tests
// that need both forms loop over it themselves.
std::vector<CacheStyle> AllStyles() {
  std::vector<CacheStyle> styles;
  for (const Layout layout : {Layout::kStandard, Layout::kVisualisation})
    for (const Family family : {Family::kClassic, Family::kUV})
      for (const Form form : {Form::kCombined, Form::kSeparate})
        for (const bool doubles : {false, true}) {
          CacheStyle style;
          style._Layout = layout;
          style._Family = family;
          style._Form = form;
          style._DoublePrecision = doubles;
          styles.push_back(style);
        }
  return styles;
}

TEST(FixtureSolids, ComeWithEveryPairOfOrientationsAndTheirVolumes) {
  const SampleBody box = FixtureBox(), cylinder = FixtureCylinder();
  std::set<std::pair<short, short>> pairs;
  for (const MekFace* face : box._Body->GetFaces())
    pairs.emplace(face->GetOrientation(), box._Body->GetOrientationOf(*face));
  // Both orientations are 1 or -1, so four different pairs are all there can be.
  EXPECT_EQ(pairs.size(), 4u);
  EXPECT_NEAR(MeasureVolume(*box._Body), 24000, 1e-6);
  EXPECT_NEAR(MeasureVolume(*cylinder._Body), MekPI * 100 * 30, 1e-6);
  // The wall, turned in its shell, runs the other way on its surface.
  const MekFace& wall = *cylinder._Body->GetFaces()[0];
  EXPECT_EQ(wall.GetOrientation(), -1);
  EXPECT_EQ(cylinder._Body->GetOrientationOf(wall), 1);
  EXPECT_EQ(LayoutSignOf(*cylinder._Body, wall), 1);
  // The mesher takes the faces turned in their shells as the outside says.
  for (const SampleBody* sample : {&box, &cylinder}) {
    SCOPED_TRACE(sample->_Name);
    EXPECT_THAT(FindBodyFaults(*sample, MeshBody(*sample)), ::testing::IsEmpty());
  }
}

// The points lie on the face's surface, each line starts and ends on its edge's vertices with the parameters of the
// style, and the caches of the whole solid enclose its polyhedral volume, outwards, whatever the style.
TEST(CacheWriter, WritesPointsOnTheSurfaceLinesOnTheEdgesAndClosedSolidsInEveryStyle) {
  std::vector<SampleBody> solids;
  solids.push_back(FixtureBox());
  solids.push_back(FixtureCylinder());
  for (const SampleBody& solid : solids) {
    const SampleBody* sample = &solid;
    // Kept for each solid. The first style sets it, and the later ones must agree with it, apart
    // from the comparison with the expected volume.
    std::optional<double> firstVolume;
    for (CacheStyle style : AllStyles())
      for (const Params params : {Params::kNormalised, Params::kCurve}) {
        style._Params = params;
        SCOPED_TRACE(testing::Message() << sample->_Name << " layout " << int(style._Layout) << " family "
                                        << int(style._Family) << " form " << int(style._Form) << " doubles "
                                        << style._DoublePrecision << " params " << int(params));
        const auto caches = CachesOf(*sample, style);
        for (const auto& [face, cache] : caches) {
          const auto buffers = BuffersOf(*cache);
          ASSERT_TRUE(buffers);
          EXPECT_EQ(buffers->IsDoublePrecision(), style._DoublePrecision);
          const MekSurface& surface = *face->GetSurface();
          const std::vector<double>& uvs = buffers->GetVertexUVs();
          const std::vector<float>& floatUvs = buffers->GetVertexFloatUVs();
          for (int k = 0; k < buffers->GetNbVertices(); ++k) {
            // The UVs are held either as doubles or as floats, depending on the style, so an empty
            // double array means that the floats are to be read.
            const double u = uvs.empty() ? floatUvs[2 * k] : uvs[2 * k];
            const double v = uvs.empty() ? floatUvs[2 * k + 1] : uvs[2 * k + 1];
            ASSERT_LT(VertexAt(*buffers, 3 * k).DistanceTo(surface.EvalPoint(surface.CreateParam(u, v))), 1e-4);
          }
          // Each triangle faces the way of its corners' normals.
          const std::vector<int>& corners = buffers->GetIsolatedTriangles();
          // The corners are already offsets into the coordinates, so they go to VertexAt as they
          // are, without the factor 3 used for vertex numbers above.
          for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
            const MekMathPoint a = VertexAt(*buffers, corners[t]);
            const MekMathVector area =
                Cross(VertexAt(*buffers, corners[t + 1]) - a, VertexAt(*buffers, corners[t + 2]) - a);
            for (std::size_t corner = t; corner < t + 3; ++corner)
              ASSERT_GT(Dot(area, NormalAt(*buffers, corners[corner])), 0);
          }
          for (const MekEdge* edge : EdgesOf(*face)) {
            int count = 0;
            // Both calls write the same count, so the indices and the parameters of a line must be
            // equally long for the checks of the last element below.
            const int* indices = buffers->GetEdgeVertexLineIndicesBuffer(edge->GetPersistentTag(), count);
            const double* values = buffers->GetEdgeVertexLineParamsBuffer(edge->GetPersistentTag(), count);
            ASSERT_GE(count, 2);
            // A line runs from the edge's start vertex to its end vertex, whichever way the loop
            // passes through the edge.
            EXPECT_LT(VertexAt(*buffers, indices[0]).DistanceTo(edge->GetStartVertex()->GetPoint()->GetMathPoint()),
                      1e-5);
            EXPECT_LT(
                VertexAt(*buffers, indices[count - 1]).DistanceTo(edge->GetEndVertex()->GetPoint()->GetMathPoint()),
                1e-5);
            const bool curve = params == Params::kCurve;
            EXPECT_EQ(values[0], curve ? edge->GetStartPoint()->GetParam().GetParam() : 0.0);
            EXPECT_EQ(values[count - 1], curve ? edge->GetEndPoint()->GetParam().GetParam() : 1.0);
          }
          const bool visual = style._Layout == Layout::kVisualisation;
          const short sign = LayoutSignOf(*sample->_Body, *face);
          EXPECT_EQ(cache->GetLayoutMark(), visual ? sign : 0);
          // The field depends on the layout and the family. For the cylinder's wall, with
          // orientation -1, body orientation 1 and layout sign 1, it is -1 in the standard layout,
          // 1 in the classic visualisation layout and -1 in the UV one.
          const short field = !visual                             ? face->GetOrientation()
                              : style._Family == Family::kClassic ? sign
                                                                  : -sample->_Body->GetOrientationOf(*face);
          EXPECT_EQ(buffers->GetOrientation(), field);
        }
        const double volume = SignedVolumeOfCaches(*sample->_Body, caches);
        if (!firstVolume) firstVolume = volume;
        EXPECT_NEAR(volume, *firstVolume, 1e-4 * *firstVolume);
        // Twelve sides round the cylinder: its section is 3 / pi of the circle's.
        const double expected = sample->_Name == "fixture_box" ? 24000 : 300.0 * 30;
        EXPECT_NEAR(volume, expected, 1e-4 * expected);
      }
  }
}

// The visualisation layout turns every triangle when the layout sign is -1, strips and fans included, and keeps
// them as they are when it is +1.
TEST(CacheWriter, TurnsStripsAndFansTriangleByTriangleInTheVisualisationLayout) {
  const SampleBody box = FixtureBox();
  const auto triangles = [](const MekMathPolyBuffers& buffers) {
    // A multiset, because the strip and the fan are made from the same run and both contain the
    // triangle of its first three points.
    std::multiset<std::array<int, 3>> all;
    for (std::array<int, 3> t : TrianglesOfBuffers(buffers)) {
      // Triangles with a repeated corner have no area. They are skipped, so a strip may be turned
      // by repeating a vertex without changing the result.
      if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
      // Each triangle once, from its smallest corner, with its turn kept.
      std::ranges::rotate(t, std::ranges::min_element(t));
      all.insert(t);
    }
    return all;
  };
  for (const MekFace* face : box._Body->GetFaces()) {
    // The lengths cover odd and even numbers of triangles, from 1 to 10. Triangles in a strip
    // alternate in turn, so reversing one can depend on that number.
    for (int length = 3; length <= 12; ++length) {
      SCOPED_TRACE(length);
      FixtureFaceMesh mesh;
      // The points zigzag between v = 0 and v = 1, so no triangle of the strip or the fan is flat.
      for (int k = 0; k < length; ++k) mesh._Uvs.emplace_back(k, k % 2);
      std::vector<int> run(static_cast<std::size_t>(length));
      std::iota(run.begin(), run.end(), 0);
      mesh._Strips = {run};
      mesh._Fans = {run};
      CacheStyle visual;
      visual._Layout = Layout::kVisualisation;
      // The cache is a temporary that ends with this statement, and the reference held by the
      // result keeps the buffers alive.
      const auto standard = BuffersOf(*WriteFaceCache(*box._Body, *face, mesh));
      const auto turned = BuffersOf(*WriteFaceCache(*box._Body, *face, mesh, visual));
      std::multiset<std::array<int, 3>> expected = triangles(*standard);
      if (LayoutSignOf(*box._Body, *face) < 0) {
        std::multiset<std::array<int, 3>> reversed;
        // Exchanging the last two corners reverses the triangle and leaves its smallest corner in
        // front, so the sets stay comparable.
        for (auto [a, b, c] : expected) reversed.insert({a, c, b});
        expected = reversed;
      }
      EXPECT_EQ(triangles(*turned), expected);
    }
  }
}

// The two forms hold the same mesh: the separate one answers the same combined buffers, up to the UVs' precision.
TEST(CacheWriter, BothFormsAnswerTheSameCombinedBuffers) {
  const SampleBody cylinder = FixtureCylinder();
  for (const Layout layout : {Layout::kStandard, Layout::kVisualisation}) {
    CacheStyle combined, separate;
    combined._Layout = separate._Layout = layout;
    separate._Form = Form::kSeparate;
    combined._Family = separate._Family = Family::kUV;
    const auto one = CachesOf(cylinder, combined), other = CachesOf(cylinder, separate);
    for (const auto& [face, cache] : one) {
      const auto a = BuffersOf(*cache), b = BuffersOf(*other.at(face));
      // Makes sure that the second cache really is in the separate form; otherwise the comparisons
      // below would prove nothing.
      EXPECT_FALSE(other.at(face)->HoldsCombinedBuffers());
      EXPECT_EQ(a->GetVertexCoordinates(), b->GetVertexCoordinates());
      EXPECT_EQ(a->GetVertexVectors(), b->GetVertexVectors());
      EXPECT_EQ(a->HasSingleVector(), b->HasSingleVector());
      EXPECT_EQ(a->GetVertexUVs(), b->GetVertexUVs());
      EXPECT_EQ(a->GetIsolatedTriangles(), b->GetIsolatedTriangles());
      EXPECT_EQ(a->GetOrientation(), b->GetOrientation());
      ASSERT_EQ(a->GetEdgeVertexLines().size(), b->GetEdgeVertexLines().size());
      for (const MekMathPolyBuffers::EdgeVertexLine& line : a->GetEdgeVertexLines()) {
        // Lines are matched by their edge's tag, so their order may differ between the forms. The
        // equal sizes checked before rule out extra lines.
        const MekMathPolyBuffers::EdgeVertexLine* twin = b->GetEdgeVertexLine(line._EdgeTag);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->_Indices, line._Indices);
        EXPECT_EQ(twin->_Params, line._Params);
      }
    }
  }
}

TEST(CacheWriter, PlansAFaceFromItsEdgesPoints) {
  const SampleBody cylinder = FixtureCylinder();
  const MekFace& wall = *cylinder._Body->GetFaces()[0];
  const MekEdge *bottom = &CylinderEdge(cylinder, 0.0), *top = &CylinderEdge(cylinder, 30.0),
                *seam = &CylinderEdge(cylinder, {});
  // The seam is left out on purpose. The plan must still give it a line, with just its two ends,
  // as the loop below expects.
  EdgePoints points{{bottom, EvenParams(*bottom, 5)}, {top, EvenParams(*top, 4)}};
  const FixtureFaceMesh mesh = PlanFaceMesh(wall, points);
  // The rims' points, whose ends lie apart in (u, v) on the seam's two sides.
  EXPECT_EQ(mesh._Uvs.size(), 9u);
  // The nine points form one closed outline without inner points, and an outline of n points
  // splits into n - 2 triangles.
  EXPECT_EQ(mesh._Triangles.size(), 7u);
  ASSERT_EQ(mesh._Lines.size(), 3u);
  for (const FixtureFaceMesh::Line& line : mesh._Lines) {
    const std::size_t expected = line._Edge == bottom ? 5 : line._Edge == top ? 4 : 2;
    EXPECT_EQ(line._Points.size(), expected);
    EXPECT_EQ(line._CurveParams.size(), expected);
  }
  // Every triangle turns counter-clockwise in (u, v).
  for (const auto& [a, b, c] : mesh._Triangles)
    EXPECT_GT(Cross(mesh._Uvs[b] - mesh._Uvs[a], mesh._Uvs[c] - mesh._Uvs[a]), 0);
  EXPECT_EQ(seam->GetUses().size(), 2u);
  // A single parameter cannot describe both ends of an edge, so the plan is refused.
  EXPECT_THROW(PlanFaceMesh(*cylinder._Body->GetFaces()[1], {{bottom, {0.0}}}), std::invalid_argument);
}

TEST(CacheWriter, WritesEdgeCachesOnTheCurveWithTheirEndsOnTheVertices) {
  const SampleBody cylinder = FixtureCylinder();
  const MekEdge& rim = CylinderEdge(cylinder, 30.0);
  // The spacing is uneven, so a writer that merely numbered its points evenly from 0 to 1 would
  // not pass.
  const std::vector<double> params = ParamsAt(rim, {0, 0.25, 0.5, 1});
  for (const Params form : {Params::kNormalised, Params::kCurve})
    for (const bool doubles : {false, true}) {
      CacheStyle style;
      style._Params = form;
      style._DoublePrecision = doubles;
      style._WithTangents = true;
      const auto cache = WriteEdgeCache(rim, params, style);
      const MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
      ASSERT_EQ(buffers.GetNbVertices(), 4);
      const std::vector<double>& w = buffers.GetVertexWs();
      if (form == Params::kNormalised)
        EXPECT_THAT(w, ElementsAre(0.0, 0.25, 0.5, 1.0));
      else
        EXPECT_EQ(w, params);
      const MekMathPoint quarter = rim.GetCurve()->EvalPoint(rim.GetCurve()->CreateParam(params[1]));
      // Offset 3 is the second vertex, a quarter of the way round. The tolerance follows the
      // precision in which the coordinates are stored.
      EXPECT_LT(VertexAt(buffers, 3).DistanceTo(quarter), doubles ? 1e-12 : 1e-5);
      // Offset 9 is the last of the four vertices. In doubles it must equal the model's vertex
      // exactly; in floats it is compared with the first point, which is the same place on the
      // closed rim and so is rounded alike.
      EXPECT_EQ(VertexAt(buffers, 9), doubles ? rim.GetEndVertex()->GetPoint()->GetMathPoint() : VertexAt(buffers, 0));
      EXPECT_EQ(buffers.GetNbVertexVectors(), 4);
    }
}

}  // namespace
