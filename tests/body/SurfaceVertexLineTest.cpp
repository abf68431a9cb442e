/*
 * Checks the cached surface vertices, vertex lines and model points against a small hand-made
 * cache, so the expected numbers can be worked out by hand. FaceAndEdge fills the face and edge
 * caches and builds a surface over the face data. A test then adds index lists to that data and
 * asks MekTessPolyMeshVertexLine::Make for a line. Cached indexes count from 0 while the vertex
 * numbers that the tests read count from 1, so most expectations are shifted by one.
 */
#include <gtest/gtest.h>

#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyLookups.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/body/MekTessConstTools.h"
#include "tessellation/body/MekTessPolyMeshVertex.h"
#include "tessellation/body/MekTessPolyMeshVertexLine.h"
#include "tessellation/body/MekTessPolyPoint.h"

namespace {

// A face of a box with a hand-made cache of 14 points, and the cached polyline of one of its edges.
struct FaceAndEdge {
  // Coordinates are stored flat, three to a point. Face point i lies at (i, 0, 0) and edge point i
  // at (i, 1, 0), so the y of a position tells which cache it was read from.
  FaceAndEdge() {
    for (int point = 0; point < 14; ++point)
      _FaceData->_Positions.insert(_FaceData->_Positions.end(), {float(point), 0, 0});
    for (int point = 0; point < 4; ++point)
      _EdgeData->_Positions.insert(_EdgeData->_Positions.end(), {float(point), 1, 0});
    _Surface = MekRef<MekTessCachePolySurface>::Adopt(new MekTessCachePolySurface(_Face, 1, *_FaceData));
  }

  // The list goes into the face data after the surface was made, and Make still finds it, because
  // the surface works on that same data. Indexes count from 0 and must stay below 14 to name a
  // face point.
  void AddIndexes(std::vector<int> indexes, bool sameSense) {
    MekTessVertexIndexCache line{&_Edge, sameSense, {}};
    for (const int index : indexes) line._Points.push_back({index, 0});
    _FaceData->_EdgeLines.push_back(line);
  }

  // Members are initialised in the order of declaration, so the body has to stand before the two
  // references into it.
  SampleBody _Body = MakeBuiltInBody("box");
  MekFace& _Face = *_Body._Body->GetFaces()[0];
  MekEdge& _Edge = *_Body._Body->GetEdges()[0];
  MekRef<MekTessFaceDataCache> _FaceData = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1));
  MekRef<MekTessEdgeDataCache> _EdgeData = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  MekRef<MekTessCachePolySurface> _Surface;
};

TEST(SurfaceVertexLine, ReadsTheIndexListForwardsWhenItRunsWithTheEdge) {
  for (const bool sameSense : {false, true}) {
    SCOPED_TRACE(sameSense);
    FaceAndEdge fixture;
    fixture.AddIndexes({10, 11, 12, 13}, sameSense);
    const auto line = MekTessPolyMeshVertexLine::Make(fixture._Edge, *fixture._Surface, *fixture._EdgeData);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetNbVertices(), 4);
    // With the edge, vertex 1 is index 10, which is surface vertex 11. Against it the list is read
    // from its end, so vertex 1 is index 13, which is 14.
    EXPECT_EQ(line->GetSurfaceVertex(1), sameSense ? 11 : 14);
    EXPECT_EQ(line->GetSurfaceVertex(4), sameSense ? 14 : 11);
    // One past the last vertex answers 0, which is no valid number since they start at 1.
    EXPECT_EQ(line->GetSurfaceVertex(5), 0);
    EXPECT_TRUE(line->IsLyingOn(*fixture._Surface));
    MekMathPoint position;
    EXPECT_EQ(line->GetVertexPosition(4, position), S_OK);
    // The y of 1 shows that positions come from the edge's polyline and not from the face points.
    EXPECT_EQ(position, MekMathPoint(3, 1, 0));
  }
}

TEST(SurfaceVertexLine, IsNotMadeWithoutAnIndexListOfTheEdgesCount) {
  FaceAndEdge fixture;
  EXPECT_FALSE(MekTessPolyMeshVertexLine::Make(fixture._Edge, *fixture._Surface, *fixture._EdgeData));
  // Three indexes cannot be matched with the four points of the edge's polyline, so a list that is
  // present but too short is refused like a missing one.
  fixture.AddIndexes({10, 11, 12}, true);
  EXPECT_FALSE(MekTessPolyMeshVertexLine::Make(fixture._Edge, *fixture._Surface, *fixture._EdgeData));
}

TEST(SurfaceVertex, LiesOnItsOwnSurfaceOnly) {
  FaceAndEdge fixture;
  FaceAndEdge other;
  MekVertex& vertex = *fixture._Body._Body->GetVertices()[0];
  const auto surfaceVertex =
      MekRef<MekTessPolyMeshVertex>::Adopt(new MekTessPolyMeshVertex(vertex, *fixture._Surface, 3));
  EXPECT_TRUE(surfaceVertex->IsLyingOn(static_cast<const MekIPolySurface&>(*fixture._Surface)));
  // The other surface has equal contents, so the answer depends on which surface object it is.
  EXPECT_FALSE(surfaceVertex->IsLyingOn(static_cast<const MekIPolySurface&>(*other._Surface)));
  fixture.AddIndexes({0, 1, 2, 3}, true);
  const auto line = MekTessPolyMeshVertexLine::Make(fixture._Edge, *fixture._Surface, *fixture._EdgeData);
  // The line's list holds index 2, which is this very vertex 3, and still the vertex does not
  // count as lying on the curve.
  EXPECT_FALSE(surfaceVertex->IsLyingOn(static_cast<const MekIPolyCurve&>(*line)));
  MekMathPoint position;
  EXPECT_EQ(surfaceVertex->GetPosition(position), S_OK);
  // Vertex number 3 is the point of index 2, hence (2, 0, 0).
  EXPECT_EQ(position, MekMathPoint(2, 0, 0));
  EXPECT_EQ(surfaceVertex->GetVertexNumber(), 3);
  EXPECT_EQ(surfaceVertex->GetSurface(), fixture._Surface.Get());
  MekRef<MekIPolySupport> support;
  ASSERT_EQ(surfaceVertex->GetSupport(support), S_OK);
  ASSERT_TRUE(MekPolyRIXVertexSupport::Cast(support.Get()));
  EXPECT_EQ(MekPolyRIXVertexSupport::Cast(support.Get())->GetVertex(), &vertex);
}

TEST(TessPolyPoint, IsTheVertexsOwnPoint) {
  const SampleBody body = MakeBuiltInBody("box");
  MekVertex& vertex = *body._Body->GetVertices()[2];
  const auto point = MekRef<MekTessPolyPoint>::Adopt(new MekTessPolyPoint(vertex));
  MekMathPoint position;
  EXPECT_EQ(point->GetPosition(position), S_OK);
  EXPECT_EQ(position, vertex.GetPoint()->GetMathPoint());
  MekVertex* found = nullptr;
  EXPECT_EQ(MekPolyGetVertex(*point, found), S_OK);
  EXPECT_EQ(found, &vertex);
}

TEST(PointTools, NameTheVertexOfBothCachedPointClasses) {
  FaceAndEdge fixture;
  MekVertex& vertex = *fixture._Body._Body->GetVertices()[5];
  const auto point = MekRef<MekTessPolyPoint>::Adopt(new MekTessPolyPoint(vertex));
  const auto surfaceVertex =
      MekRef<MekTessPolyMeshVertex>::Adopt(new MekTessPolyMeshVertex(vertex, *fixture._Surface, 1));
  for (const MekIPolyPoint* object :
       {static_cast<const MekIPolyPoint*>(point.Get()), static_cast<const MekIPolyPoint*>(surfaceVertex.Get())}) {
    const MekIPolyPointConstTools& tools = object->GetConstTools();
    // Both classes hand out the same tools object, so those tools must tell from the point itself
    // which class they were given.
    EXPECT_EQ(&tools, &MekTessPointConstTools::Get());
    unsigned id = 0;
    EXPECT_EQ(tools.GetID(*object, id), S_OK);
    EXPECT_EQ(id, unsigned(vertex.GetPersistentTag()));
    EXPECT_EQ(tools.Prepare(*object), S_OK);
  }
  // The two points stand for one model vertex, but a model point and a surface vertex are not the
  // same point.
  EXPECT_FALSE(MekTessPointConstTools::Get().IsSame(*point, *surfaceVertex));
}

}  // namespace
