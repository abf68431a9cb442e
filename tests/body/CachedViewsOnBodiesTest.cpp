// The cached poly objects over caches that a real run of the mesher fills.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MekMathConstants.h"
#include "platform/polyhedral/MekIPolyConstTools.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessPolyFromCache.h"

namespace {

// A body whose caches are filled for one explicit parameter.
struct CachedBody {
  // The parameters must be defined first, since that call gives the token under which the second
  // one fills the caches. Failures are reported with EXPECT because ASSERT cannot return from a
  // constructor; the tests check the views they get instead.
  explicit CachedBody(const char* name) : _Sample(MakeBuiltInBody(name)) {
    MekTessParam parameter;
    parameter._Mode = 0;
    parameter._OutputKind = 1;
    parameter._Sag1D = parameter._Sag2D = static_cast<float>(_Sample._Sag);
    parameter._Step = static_cast<float>(MekMathInfinite);
    parameter._MaxAngle = static_cast<float>(MekPI / 4);
    EXPECT_EQ(MekTessCacheEngine::DefineTessellationParameters(_Sample._Body, parameter, _Token), S_OK);
    EXPECT_EQ(MekTessCacheEngine::GenerateTessCacheForEntireBody(_Sample._Body, _Token, 0, 0, nullptr), S_OK);
  }

  // The face as the body uses it.
  MekRef<MekTessCachePolySurface> Surface(MekFace& face) const {
    return MekTessNewCachePolySurface(face, _Sample._Body->GetOrientationOf(face), _Token);
  }

  SampleBody _Sample;
  MekTessParamToken _Token;
};

// Adds up the signed tetrahedra between the origin and each triangle. The sum for a single face
// depends on where the origin lies; only the total over a closed body is its volume. The iterator
// stays alive throughout, as GetTriangle needs it for strips and fans.
double SignedVolume(const MekTessCachePolySurface& surface) {
  double volume = 0;
  MekRef<MekIPolyMeshTriangleIterator> triangles;
  EXPECT_EQ(surface.GetTriangleIterator(triangles), S_OK);
  for (triangles->Begin(); !triangles->End(); triangles->Next()) {
    std::array<int, 3> corners{};
    EXPECT_EQ(surface.GetTriangle(triangles->Get(), corners), S_OK);
    MekMathPoint a, b, c;
    surface.GetVertexPosition(corners[0], a);
    surface.GetVertexPosition(corners[1], b);
    surface.GetVertexPosition(corners[2], c);
    // A triangle that runs counterclockwise seen from the side away from the origin counts as
    // positive: (1,0,0), (0,1,0), (0,0,1) gives 1/6, and with two corners exchanged -1/6.
    volume += Dot(a - MekMathO, Cross(b - MekMathO, c - MekMathO)) / 6;
  }
  return volume;
}

// The cached triangles, turned by the flip rule, face the outside of the solid.
TEST(CachedViewsOnBodies, TheSurfacesOfASolidEncloseItsVolume) {
  for (const char* name : {"box", "split_cylinder"}) {
    SCOPED_TRACE(name);
    const CachedBody body(name);
    double volume = 0;
    for (MekFace* face : body._Sample._Body->GetFaces()) {
      const auto surface = body.Surface(*face);
      ASSERT_TRUE(surface);
      volume += SignedVolume(*surface);
    }
    const double exact = *body._Sample._Volume;
    // If all triangles faced inwards, the sum would have the right size but the wrong sign.
    EXPECT_GT(volume, 0);
    // Moving a surface by at most the sag changes the enclosed volume by about sag times area,
    // which sets the tolerance for the curved faces.
    EXPECT_NEAR(volume, exact, body._Sample._Sag * *body._Sample._Area);
  }
  // The exact volumes used above are checked against known figures, so that a wrong sample cannot
  // go unnoticed.
  EXPECT_DOUBLE_EQ(*MakeBuiltInBody("box")._Volume, 24000);
  EXPECT_NEAR(*MakeBuiltInBody("split_cylinder")._Volume, 2000 * MekPI, 1e-9);
}

// Line vertex i stands on the surface vertex under it, and the line's ends on the edge's vertices.
TEST(CachedViewsOnBodies, VertexLinesStandOnTheSurfaceVerticesOfTheirEdge) {
  for (const char* name : {"box", "split_cylinder"}) {
    SCOPED_TRACE(name);
    const CachedBody body(name);
    const double resolution = 1e-3;
    int lines = 0;
    for (MekFace* face : body._Sample._Body->GetFaces())
      for (const short orientation : {short(1), short(-1)}) {
        // Both orientations are tried because a flip changes the winding and the normals but must
        // leave the vertex numbers that the line refers to as they are.
        const auto surface = MekTessNewCachePolySurface(*face, orientation, body._Token);
        ASSERT_TRUE(surface);
        for (const auto [domain, location] : face->GetBoundaries())
          for (const auto [cell, sense] : domain->GetCells()) {
            auto* edge = MekCast<MekEdge>(cell);
            const auto line = MekTessNewPolyMeshVertexLine(*edge, *surface, body._Token);
            ASSERT_TRUE(line) << edge->GetPersistentTag();
            ++lines;
            for (int vertex = 1; vertex <= line->GetNbVertices(); ++vertex) {
              MekMathPoint onLine, onSurface;
              ASSERT_EQ(line->GetVertexPosition(vertex, onLine), S_OK);
              ASSERT_EQ(surface->GetVertexPosition(line->GetSurfaceVertex(vertex), onSurface), S_OK);
              // The points have to be exactly equal, with no tolerance: the line stands on the
              // surface's own vertices, not near them.
              EXPECT_EQ(onLine, onSurface) << vertex;
            }
            MekMathPoint start, end;
            line->GetVertexPosition(1, start);
            line->GetVertexPosition(line->GetNbVertices(), end);
            // The line runs from the edge's start vertex to its end vertex, whatever sense the
            // boundary gives the edge. The model's points are not read from the cache, hence the
            // tolerance.
            EXPECT_LT(start.DistanceTo(edge->GetStartVertex()->GetPoint()->GetMathPoint()), resolution);
            EXPECT_LT(end.DistanceTo(edge->GetEndVertex()->GetPoint()->GetMathPoint()), resolution);
          }
      }
    // Without this count the test would pass if the loops found no edge at all.
    EXPECT_GT(lines, 0);
  }
}

TEST(CachedViewsOnBodies, CurvesOfOneEdgeAndTokenAreTheSameCurve) {
  const CachedBody body("split_cylinder");
  int arcs = 0;
  for (MekFace* face : body._Sample._Body->GetFaces()) {
    const auto surface = body.Surface(*face);
    for (const auto [domain, location] : face->GetBoundaries())
      for (const auto [cell, sense] : domain->GetCells()) {
        auto& edge = *MekCast<MekEdge>(cell);
        // Two separate objects are made on purpose: being the same curve is decided by edge and
        // token, not by address.
        const auto first = MekTessNewPolyLine(edge, body._Token);
        const auto second = MekTessNewPolyLine(edge, body._Token);
        const auto line = MekTessNewPolyMeshVertexLine(edge, *surface, body._Token);
        ASSERT_TRUE(first && second && line);
        const MekIPolyCurveConstTools& tools = first->GetConstTools();
        EXPECT_TRUE(tools.IsSame(*first, *second));
        // A line on a surface is another curve than the free polyline of the same edge.
        EXPECT_FALSE(tools.IsSame(*first, *line));
        std::unique_ptr<MekPolyMathCurve> math;
        // The tools come from the first curve but answer for the curve they are given. The
        // polyline yields no mathematical curve and leaves the pointer empty, whereas the vertex
        // line yields one.
        EXPECT_EQ(tools.GetMathCurve(*first, math), S_FALSE);
        EXPECT_FALSE(math);
        EXPECT_EQ(tools.GetMathCurve(*line, math), S_OK);
        ASSERT_TRUE(math);
        if (math->GetType() == MekPolyMathCurve::kCircleType) ++arcs;
      }
  }
  EXPECT_GT(arcs, 0);
}

// The cache holds Ws and no tangents: the tangents come from the curves, and run with each edge.
TEST(CachedViewsOnBodies, ComputedTangentsRunWithTheirEdges) {
  const CachedBody body("split_cylinder");
  bool againstItsCurve = false;
  for (MekEdge* edge : body._Sample._Body->GetEdges()) {
    const auto line = MekTessNewPolyLine(*edge, body._Token);
    ASSERT_TRUE(line);
    // If the cache held tangents, the layer could hand those out and the computation would not be
    // tested.
    ASSERT_TRUE(line->GetEdgeData()._Tangents.empty());
    againstItsCurve |= edge->GetOrientation() == -1;
    MekRef<MekIPolyCurveVertexTangentConstLayer> tangents;
    ASSERT_EQ(line->GetVertexTangentConstLayer(tangents), S_OK);
    // The loop stops one vertex early because the check needs the next point, so the tangent at
    // the last vertex is not compared.
    for (int vertex = 1; vertex < line->GetNbVertices(); ++vertex) {
      MekMathVector tangent;
      ASSERT_EQ(tangents->Get(vertex, tangent), S_OK);
      EXPECT_NEAR(tangent.Norm(), 1, 1e-12);
      MekMathPoint here, next;
      line->GetVertexPosition(vertex, here);
      line->GetVertexPosition(vertex + 1, next);
      // A value above 0.5 keeps the tangent within 60 degrees of the chord to the next vertex. A
      // tangent that ran the wrong way would give a negative value.
      EXPECT_GT(Dot(tangent, (next - here).Normalized()), 0.5);
    }
  }
  // At least one edge must run against its curve, or a missing reversal of the tangent would not
  // be noticed.
  EXPECT_TRUE(againstItsCurve);
}

}  // namespace
