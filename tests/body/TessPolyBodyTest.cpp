// The tessellated body over polyhedral topology, on the polyhedral cube: it hands out the cells' own objects, keeps
// the curve and surface vertices it made on the cells until its end, writes faces and edges into poly buffers and
// makes ids from tags.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekRIXTessellateID.h"
#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyCurveVertex.h"
#include "platform/polyhedral/MekPolyPolyline.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekIRIXSession.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekRIXTessPolyBody.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"

namespace {

// Takes over the reference a call handed out without adding one, so it is given back when the
// MekRef goes out of scope, even if an ASSERT leaves the test early.
template <class Object>
MekRef<Object> Take(Object* object) {
  return MekRef<Object>::Adopt(object);
}

// Gives a borrowed pointer: the reference Locate hands out is dropped at once, so the result holds
// only while the map or another owner still has the object. Callers compare it or read it and must
// not release it.
template <class Map, class Key, class Value>
Value* Found(const Map& map, const Key* key) {
  Value* value = nullptr;
  map.Locate(key, value);
  if (value) value->Release();  // the map keeps its own
  return value;
}

class TessPolyBody : public ::testing::Test {
 protected:
  // The last 0 is the keep-body flag. With it off, the tessellated body takes its own reference on
  // the cube's body, which the reference counting test relies on.
  void SetUp() override { _Body = new MekRIXTessPolyBody(_Cube._Body, _Parameter, 0, 0, 0); }
  void TearDown() override {
    // A test that releases the body itself has to set _Body to null afterwards, or it would be
    // released a second time here.
    if (_Body) _Body->Release();
  }

  // Every attribute of every cell of the cube.
  int CountAttributes() const {
    // Only faces and edges are summed, the cells on which these tests expect the curve and surface
    // vertices to be kept. An attribute on a vertex would not show in the count.
    int count = 0;
    for (const MekFace* face : _Cube._Body->GetFaces()) count += static_cast<int>(face->GetAttributes().size());
    for (const MekEdge* edge : _Cube._Body->GetEdges()) count += static_cast<int>(edge->GetAttributes().size());
    return count;
  }
  // The search result is dereferenced without a check, so the cube must have an edge of the asked
  // orientation. The tests ask for 1 and for -1.
  MekEdge* EdgeOf(short orientation) const {
    const auto edges = _Cube._Body->GetEdges();
    return *std::find_if(edges.begin(), edges.end(),
                         [&](MekEdge* edge) { return edge->GetOrientation() == orientation; });
  }
  // Works only for edges whose geometry is a MekGeoPolyCurve, as the cube's are. The tests use the
  // result as a borrowed pointer and never release it.
  const MekIPolyCurve* PolylineOf(const MekEdge& edge) const {
    return MekCast<MekGeoPolyCurve>(edge.GetGeometry())->GetPolyCurve();
  }

  // The cube outlives the tessellated body: TearDown releases _Body before the fixture's members
  // are destroyed.
  SampleBody _Cube = MakePolyhedralCube(2);
  MekTessellateParam _Parameter{nullptr, 0.01};
  MekRIXTessPolyBody* _Body = nullptr;
};

TEST_F(TessPolyBody, ACurveMapPairsTheEdgesVerticesWithTheCurvesEndsAndKeepsThem) {
  MekEdge* edge = EdgeOf(1);
  // Form 1 pairs the start vertex with the polyline's first vertex, form -1 pairs the end vertex
  // with it. Both run on the same edge, so vertices kept for one form must not be answered for the
  // other.
  for (const auto& [form, swapped] : {std::pair<short, bool>{1, false}, {-1, true}}) {
    SCOPED_TRACE(form);
    short value = form;
    MekMapOfVertexToPolyCurveVertex first, second;
    MekIPolyCurve* curve = nullptr;
    ASSERT_EQ(_Body->GetPolyCurve(edge, curve, &first, &value), S_OK);
    EXPECT_EQ(curve, PolylineOf(*edge)) << "the edge's own polyline";
    // Each successful call hands out a reference on the polyline, even though it is the edge's own
    // object, so each one is paired with a release.
    curve->Release();
    ASSERT_EQ(_Body->GetPolyCurve(edge, curve, &second, &value), S_OK);
    curve->Release();
    MekVertex* atFirst = swapped ? edge->GetEndVertex() : edge->GetStartVertex();
    const auto* start = dynamic_cast<MekPolyCurveVertex*>(
        Found<MekMapOfVertexToPolyCurveVertex, MekVertex, MekIPolyPoint>(first, atFirst));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetVertexNumber(), PolylineOf(*edge)->GetFirstVertex());
    // Compares addresses, not positions: the second call has to fill its map with the very objects
    // the first one made.
    for (MekVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()})
      EXPECT_EQ((Found<MekMapOfVertexToPolyCurveVertex, MekVertex, MekIPolyPoint>(first, vertex)),
                (Found<MekMapOfVertexToPolyCurveVertex, MekVertex, MekIPolyPoint>(second, vertex)));
  }
  MekIPolyCurve* curve = nullptr;
  ASSERT_EQ(_Body->GetPolyCurve(edge, curve, nullptr), S_OK);
  curve->Release();
  // The box's edges have no polyline geometry. The call fails and also clears the output, which
  // until then still held the pointer from the call before.
  SampleBody box = MakeBuiltInBody("box");
  EXPECT_EQ(_Body->GetPolyCurve(box._Body->GetEdges().front(), curve, nullptr), E_FAIL);
  EXPECT_FALSE(curve);
}

// The keys of the attributes are taken when a map first needs them, each for its kind of cell.
TEST_F(TessPolyBody, TakesTheKeyOfEachKindOfAttributeWhenAMapFirstNeedsIt) {
  MekFace* face = _Cube._Body->GetFaces().front();
  MekEdge* edge = _Cube._Body->GetEdges().front();
  MekIPolySurface* surface = nullptr;
  MekIPolyCurve* curve = nullptr;
  MekMapOfEdgeToPolySurfaceVertexLine lines;
  // A map of lines alone needs no kept vertices, so this call must leave both keys at 0 and put no
  // attribute on a cell.
  ASSERT_EQ(_Body->GetPolySurface(face, surface, &lines, nullptr, nullptr), S_OK);
  surface->Release();
  ASSERT_EQ(_Body->GetPolyCurve(edge, curve, nullptr), S_OK);
  curve->Release();
  EXPECT_EQ(_Body->GetFaceAttributeKey(), 0);
  EXPECT_EQ(_Body->GetEdgeAttributeKey(), 0);
  EXPECT_EQ(CountAttributes(), 0);

  MekMapOfVertexToPolyCurveVertex curveVertices;
  // Asking for curve vertices takes the edge key only. The face key has to wait for the first map
  // of surface vertices below.
  ASSERT_EQ(_Body->GetPolyCurve(edge, curve, &curveVertices, nullptr), S_OK);
  curve->Release();
  EXPECT_EQ(_Body->GetFaceAttributeKey(), 0);
  EXPECT_NE(_Body->GetEdgeAttributeKey(), 0);
  MekMapOfVertexToPolySurfaceVertex surfaceVertices;
  ASSERT_EQ(_Body->GetPolySurface(face, surface, nullptr, &surfaceVertices, nullptr), S_OK);
  surface->Release();
  EXPECT_NE(_Body->GetFaceAttributeKey(), 0);
  EXPECT_NE(_Body->GetFaceAttributeKey(), _Body->GetEdgeAttributeKey());
  // One attribute on the edge and one on the face, since only one cell of each kind was asked for
  // a vertex map.
  EXPECT_EQ(CountAttributes(), 2);
}

TEST_F(TessPolyBody, ASurfaceMapGivesTheSameSurfaceVerticesEachTimeAtTheEndsOfTheLines) {
  for (MekFace* face : _Cube._Body->GetFaces()) {
    MekMapOfVertexToPolySurfaceVertex first, second;
    MekMapOfEdgeToPolySurfaceVertexLine lines;
    MekIPolySurface* surface = nullptr;
    // The first call fills lines and vertices together, the second only vertices. Both have to
    // give the same vertex objects, so what is kept does not depend on which other maps are asked
    // for.
    ASSERT_EQ(_Body->GetPolySurface(face, surface, &lines, &first, nullptr), S_OK);
    // Adopted before the next call, which writes to the same variable; otherwise the first
    // reference would be lost.
    const auto mesh = Take(surface);
    EXPECT_EQ(mesh.Get(), MekCast<MekGeoPolySurface>(face->GetGeometry())->GetPolyMesh());
    ASSERT_EQ(_Body->GetPolySurface(face, surface, nullptr, &second, nullptr), S_OK);
    surface->Release();
    // A cube face has four corners and four edges, so each map holds four entries, with no corner
    // entered twice although two edges meet there.
    EXPECT_EQ(first.Size(), 4);
    EXPECT_EQ(second.Size(), 4);
    EXPECT_EQ(lines.Size(), 4);
    for (MekVertex* vertex : face->GetVertices()) {
      auto* made = Found<MekMapOfVertexToPolySurfaceVertex, MekVertex, MekIPolySurfaceVertex>(first, vertex);
      ASSERT_TRUE(made);
      EXPECT_EQ(made, (Found<MekMapOfVertexToPolySurfaceVertex, MekVertex, MekIPolySurfaceVertex>(second, vertex)));
      MekMathPoint position;
      made->GetPosition(position);
      EXPECT_EQ(position, vertex->GetPoint()->GetMathPoint());
    }
    // An edge that runs against its polyline has its end vertex at its line's first vertex.
    for (MekMapOfEdgeToPolySurfaceVertexLine::Iterator it(lines); !it.IsDone(); it.Next()) {
      const MekEdge* edge = it.GetCell();
      // The iterator hands out a counted line, unlike the cell it gives, so only the line is
      // wrapped to be released.
      const auto line = Take(it.GetPolyObject());
      MekVertex* atFirst = edge->GetOrientation() == 1 ? edge->GetStartVertex() : edge->GetEndVertex();
      const auto* onFirst = Found<MekMapOfVertexToPolySurfaceVertex, MekVertex, MekIPolySurfaceVertex>(first, atFirst);
      // GetSurfaceVertex turns a vertex number of the line into one of the mesh. The line's first
      // vertex must land on the same mesh vertex as the surface vertex mapped to that end of the
      // edge.
      EXPECT_EQ(onFirst->GetVertexNumber(), line->GetSurfaceVertex(line->GetFirstVertex()));
    }
  }
  // A face without mesh geometry: nothing, and no map kept on it.
  SampleBody box = MakeBuiltInBody("box");
  MekFace* exact = box._Body->GetFaces().front();
  // A non-null filler that is never dereferenced: it shows that the call itself clears the output.
  // The result is S_OK with a null surface, so callers must test the pointer and not just the
  // status.
  MekIPolySurface* none = reinterpret_cast<MekIPolySurface*>(1);
  MekMapOfVertexToPolySurfaceVertex untouched;
  EXPECT_EQ(_Body->GetPolySurface(exact, none, nullptr, &untouched, nullptr), S_OK);
  EXPECT_FALSE(none);
  EXPECT_EQ(untouched.Size(), 0);
  EXPECT_TRUE(exact->GetAttributes().empty());

  // Makes sure there is something to take back; without it the check for zero below could pass
  // with nothing ever kept.
  EXPECT_GT(CountAttributes(), 0);
  _Body->Release();
  _Body = nullptr;
  EXPECT_EQ(CountAttributes(), 0) << "the body takes its attributes back";
}

TEST_F(TessPolyBody, APolyBufferOfACubeFaceHasOneNormalAndOffsetsForItsTrianglesAndEdges) {
  MekFace* face = _Cube._Body->GetFaces().front();
  MekMathPolyBuffers* found = nullptr;
  short orientation = 0;
  ASSERT_EQ(_Body->GetPolyBuffers(face, found, orientation, 0), S_OK);
  const auto buffers = Take(found);
  EXPECT_EQ(orientation, 1);
  // The face is flat, so one normal serves all its vertices. The coordinates are 4 corners times 3
  // floats, which gives 12.
  EXPECT_TRUE(buffers->HasSingleVector());
  EXPECT_EQ(buffers->GetVertexCoordinates().size(), 12u);
  // The cross product of (0, 1, 0) and (1, 0, 0) is (0, 0, -1), so the first face is expected to
  // have its normal along negative z.
  const MekMathVector normal = Cross(MekMathVector(0, 1, 0), MekMathVector(1, 0, 0));
  EXPECT_EQ(std::vector(buffers->GetVertexVectors().begin(), buffers->GetVertexVectors().begin() + 3),
            (std::vector<float>{0, 0, static_cast<float>(normal[2])}));
  // Two triangles with three indices each. An index is an offset into the flat coordinate array,
  // not a vertex number, so the only valid values are 0, 3, 6 and 9, and the four corners must use
  // all of them.
  ASSERT_EQ(buffers->GetIsolatedTriangles().size(), 6u);
  std::set<int> corners;
  for (const int index : buffers->GetIsolatedTriangles()) {
    EXPECT_EQ(index % 3, 0);
    EXPECT_LT(index, 12);
    corners.insert(index);
  }
  EXPECT_EQ(corners.size(), 4u);
  ASSERT_EQ(buffers->GetEdgeVertexLines().size(), 4u);
  for (const auto& line : buffers->GetEdgeVertexLines()) {
    // A buffer line names its edge by persistent tag only, so the edge is looked up again through
    // the factory that made it.
    const auto* edge = MekCast<MekEdge>(_Cube._Factory->FindObjectFromTag(line._EdgeTag, MekEdgeType));
    ASSERT_TRUE(edge);
    const auto* onFace = MekCast<MekGeoPolyCurveOnSurface>(edge->GetGeometryOnFace(*face, edge->GetSideInFace(*face)));
    ASSERT_EQ(line._Indices.size(), 2u);
    // Mesh vertices count from 1 and offsets from 0 in steps of three floats: mesh vertex 3
    // becomes (3 - 1) * 3 = 6.
    for (std::size_t at = 0; at < 2; ++at) EXPECT_EQ(line._Indices[at], (onFace->GetMeshVertices()[at] - 1) * 3);
  }

  SampleBody box = MakeBuiltInBody("box");
  found = reinterpret_cast<MekMathPolyBuffers*>(1);
  EXPECT_EQ(_Body->GetPolyBuffers(box._Body->GetFaces().front(), found, orientation, 0), S_OK);
  EXPECT_FALSE(found);
}

// A square sheet of two triangles whose edge lines carry the edges' parameters: 10 + i at the start of edge i and
// 20 + i at its end.
SampleBody MakeSheetWithWs() {
  SampleBody sheet;
  sheet._Factory = std::make_unique<MekGeoFactory>();
  MekGeoFactory& factory = *sheet._Factory;
  const std::vector<MekMathPoint> corners{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Triangles name their corners from 1, so corner 0 of the list is mesh vertex 1. The two
  // triangles share the diagonal from 1 to 3.
  auto* mesh = new MekPolyTriangleMesh(corners, std::vector(4, MekMathVector(0, 0, 1)), {{1, 2, 3}, {1, 3, 4}}, 1);
  auto* surface = factory.Create<MekGeoPolySurface>(MekRef<const MekIPolyMesh>::Adopt(mesh));
  MekFace* face = factory.Create<MekFace>(*surface, 1);
  std::vector<MekVertex*> vertices;
  for (const MekMathPoint& corner : corners)
    vertices.push_back(factory.Create<MekVertex>(*factory.Create<MekGeoPolyPoint>(corner)));
  std::vector<MekOrientedCell> loop;
  for (int tail = 0; tail < 4; ++tail) {
    // The last edge wraps round to corner 0, which closes the loop.
    const int head = (tail + 1) % 4;
    auto* polyline = factory.Create<MekGeoPolyCurve>(
        MekRef<const MekIPolyCurve>::Adopt(new MekPolyPolyline({corners[tail], corners[head]})));
    MekEdge* edge = factory.Create<MekEdge>(*vertices[tail], *vertices[head], *polyline, 1);
    // The use on the face carries mesh vertices and parameters side by side. For tail 3 these are
    // vertices 4 and 1 with parameters 13 and 23.
    edge->AddUse(*face, 1,
                 *factory.Create<MekGeoPolyCurveOnSurface>(*surface, std::vector{tail + 1, head + 1},
                                                           std::vector{10.0 + tail, 20.0 + tail}));
    loop.push_back({edge, 1});
  }
  face->AddBoundary(*factory.Create<MekLoop>(loop), MekLocationOuter);
  sheet._Body = factory.Create<MekBody>();
  sheet._Body->AddDomain(*factory.Create<MekDomain>(2, std::vector<MekOrientedCell>{{face, 1}}));
  return sheet;
}

// The edge lines of a face's buffers carry the edges' parameters where their lines have them, and zeros elsewhere.
TEST_F(TessPolyBody, TheEdgeLinesOfAFacesBuffersCarryTheWsOfTheLines) {
  SampleBody sheet = MakeSheetWithWs();
  // Declared after the sheet, so it is released first, while the cells it works on still exist.
  const auto body = Take(new MekRIXTessPolyBody(sheet._Body, _Parameter, 0, 0, 0));
  MekMathPolyBuffers* found = nullptr;
  short orientation = 0;
  ASSERT_EQ(body->GetPolyBuffers(sheet._Body->GetFaces().front(), found, orientation, 0), S_OK);
  const auto buffers = Take(found);
  ASSERT_EQ(buffers->GetEdgeVertexLines().size(), 4u);
  const auto loop = sheet._Body->GetFaces().front()->GetBoundaries().front()._Domain->GetCells();
  for (const auto& line : buffers->GetEdgeVertexLines()) {
    // Lines are matched to edges by tag, so the test does not depend on the order of the lines in
    // the buffers. The position in the loop then gives i, because the sheet added its edges in
    // that order.
    const auto at = std::ranges::find_if(
        loop, [&](const MekOrientedCell& use) { return use._Cell->GetPersistentTag() == line._EdgeTag; });
    ASSERT_NE(at, loop.end());
    const int edge = static_cast<int>(at - loop.begin());
    // For edge 3 the offsets are 9 and 3 * (4 % 4) = 0, and the parameters are 13 and 23.
    EXPECT_EQ(line._Indices, (std::vector<int>{3 * edge, 3 * ((edge + 1) % 4)}));
    EXPECT_EQ(line._Params, (std::vector<double>{10.0 + edge, 20.0 + edge}));
  }
  ASSERT_EQ(_Body->GetPolyBuffers(_Cube._Body->GetFaces().front(), found, orientation, 0), S_OK);
  const auto withoutWs = Take(found);
  // Without parameters a line still has one entry per vertex, so _Params keeps the length of
  // _Indices.
  for (const auto& line : withoutWs->GetEdgeVertexLines()) EXPECT_EQ(line._Params, (std::vector<double>{0, 0}));
}

TEST_F(TessPolyBody, AnEdgeBufferHoldsThePolylineAndOneOfASingleVertexNone) {
  // An edge that runs against its polyline is chosen on purpose: the buffer must still begin with
  // the polyline's vertex 1, not with the edge's start vertex.
  MekEdge* edge = EdgeOf(-1);
  MekMathPolyBuffers* found = nullptr;
  short orientation = 0;
  ASSERT_EQ(_Body->GetEdgePolyBuffers(edge, found, orientation, 0), S_OK);
  const auto buffers = Take(found);
  MekMathPoint first;
  PolylineOf(*edge)->GetVertexPosition(1, first);
  ASSERT_EQ(buffers->GetVertexCoordinates().size(), 6u);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(buffers->GetVertexCoordinates()[axis], static_cast<float>(first[axis]));

  MekGeoFactory& factory = *_Cube._Factory;
  MekVertex* lone = _Cube._Body->GetVertices().front();
  // A polyline of one point, used by an edge that starts and ends at the same vertex. There is no
  // segment to write, so the call answers S_OK and a null buffer.
  auto* dot = factory.Create<MekGeoPolyCurve>(
      MekRef<const MekIPolyCurve>::Adopt(new MekPolyPolyline({lone->GetPoint()->GetMathPoint()})));
  MekEdge* point = factory.Create<MekEdge>(*lone, *lone, *dot, 1);
  found = reinterpret_cast<MekMathPolyBuffers*>(1);
  EXPECT_EQ(_Body->GetEdgePolyBuffers(point, found, orientation, 0), S_OK);
  EXPECT_FALSE(found);
}

TEST_F(TessPolyBody, VertexCoordinatesAndPointsAreTheVertexsOwn) {
  MekVertex* vertex = _Cube._Body->GetVertices().back();
  const MekMathPoint& at = vertex->GetPoint()->GetMathPoint();
  // A null pointer asks the call to allocate the floats, and the caller then frees them with
  // delete[]. With an array passed in, as for the doubles below, the call fills that array and
  // leaves the pointer alone.
  float* floats = nullptr;
  ASSERT_EQ(_Body->GetVertexCoordinates(vertex, floats), S_OK);
  ASSERT_TRUE(floats);
  EXPECT_EQ(floats[2], static_cast<float>(at[2]));
  delete[] floats;
  double given[3] = {};
  double* doubles = given;
  ASSERT_EQ(_Body->GetVertexCoordinates(vertex, doubles), S_OK);
  EXPECT_EQ(doubles, given);
  EXPECT_EQ(given[0], at[0]);

  MekIPolyPoint* point = nullptr;
  ASSERT_EQ(_Body->GetPolyPoint(vertex, point), S_OK);
  EXPECT_EQ(point, MekCast<MekGeoPolyPoint>(vertex->GetPoint())->GetPolyPoint());
  point->Release();
  SampleBody box = MakeBuiltInBody("box");
  // The box's vertices do not lie on polyhedral points, so both the point and the coordinates are
  // refused with E_FAIL.
  EXPECT_EQ(_Body->GetPolyPoint(box._Body->GetVertices().front(), point), E_FAIL);
  EXPECT_EQ(_Body->GetVertexCoordinates(box._Body->GetVertices().front(), doubles), E_FAIL);
}

TEST_F(TessPolyBody, IdsComeFromTagsAndACountedOneIsTheSameEachTime) {
  MekFace* face = _Cube._Body->GetFaces().front();
  MekRIXTessellateID* first = nullptr;
  MekRIXTessellateID* second = nullptr;
  ASSERT_EQ(_Body->GetRefCountedTessellateID(face, first), S_OK);
  ASSERT_EQ(_Body->GetRefCountedTessellateID(face, second), S_OK);
  // Both calls give the same object, but each adds a reference, hence the two releases below.
  EXPECT_EQ(first, second);
  const auto* poly = dynamic_cast<const MekTessellatePolyID*>(first);
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->GetTag(), face->GetPersistentTag());
  EXPECT_EQ(poly->GetOrientation(), -1) << "the face on its mesh, times its orientation in the shell";
  first->Release();
  second->Release();

  MekRIXTessellateID* made = nullptr;
  ASSERT_EQ(_Body->GetTessellateID(face, made), S_OK);
  // Compared by value, not by address: only the counted call above is expected to give one shared
  // object.
  EXPECT_EQ(made->operator==(*poly), 1);
  made->Release();
  MekEdge* edge = _Cube._Body->GetEdges().front();
  ASSERT_EQ(_Body->GetTessellateID(edge, made), S_OK);
  EXPECT_EQ(dynamic_cast<MekTessellatePolyID*>(made)->GetOrientation(), 1);
  made->Release();
  // A face in no shell of the body.
  SampleBody other = MakePolyhedralCube(1);
  ASSERT_EQ(_Body->GetTessellateID(other._Body->GetFaces().front(), made), S_OK);
  // The call still succeeds for a foreign face; the value 2, which is neither 1 nor -1, tells that
  // no orientation in a shell was found.
  EXPECT_EQ(dynamic_cast<MekTessellatePolyID*>(made)->GetOrientation(), 2);
  made->Release();

  MekRIXTessID id;
  EXPECT_EQ(_Body->GetTessID(face, id), S_OK);
  EXPECT_EQ(id.GetKind(), MekRIXTessID::kPoly);
  EXPECT_EQ(id.GetTag(), face->GetPersistentTag());
  EXPECT_FALSE(id.GetTessBody()) << "no inner body";
}

TEST_F(TessPolyBody, AnswersTheDefaultsOfTheMissingInnerBodyAndServesNoSurfaceVertices) {
  EXPECT_EQ(_Body->GetBody(), _Cube._Body);
  EXPECT_EQ(_Body->GetSag(), 0.01);
  EXPECT_EQ(_Body->GetTessParam()._Mode, 1);
  EXPECT_EQ(_Body->GetTessParam()._Sag2D, 0.0f);
  EXPECT_TRUE(_Body->GetTessToken() == MekTessParamToken{});
  MekFace* face = _Cube._Body->GetFaces().front();
  MekEdge* edge = _Cube._Body->GetEdges().front();
  MekVertex* vertex = edge->GetStartVertex();
  MekIPolySurface* surface = nullptr;
  ASSERT_EQ(_Body->GetPolySurface(face, surface, nullptr), S_OK);
  // Held to the end of the test, because the calls below take the mesh by reference.
  const auto mesh = Take(surface);
  MekIPolySurfaceVertexLine* line = reinterpret_cast<MekIPolySurfaceVertexLine*>(1);
  // S_FALSE counts as a success code, so a caller that only tests for failure would go on with a
  // null line. The filler value shows that the output is cleared.
  EXPECT_EQ(_Body->GetPolySurfaceVertexLine(face, edge, *mesh, line), S_FALSE);
  EXPECT_FALSE(line);
  EXPECT_EQ(_Body->GetPolyCurve(face, edge, line), S_FALSE);
  MekIPolySurfaceVertex* point = nullptr;
  EXPECT_EQ(_Body->GetPolySurfaceVertex(face, vertex, *mesh, point), S_FALSE);
  EXPECT_EQ(_Body->GetPolyPoint(face, vertex, point), S_FALSE);

  // The keep-body flag and a copy leave the body's answers alike.
  auto* kept = new MekRIXTessPolyBody(_Cube._Body, _Parameter, 1, 1, 1);
  auto* copy = new MekRIXTessPolyBody(*kept);
  EXPECT_TRUE(copy->KeepsBody());
  EXPECT_EQ(copy->GetBody(), _Cube._Body);
  // The original goes first, so the sag the copy answers next cannot depend on the original still
  // being there.
  kept->Release();
  EXPECT_EQ(copy->GetSag(), 0.01);
  copy->Release();
}

// The body holds one reference on its modeller body, and so does a copy, each given back at its end; with the
// keep-body flag neither takes one.
TEST_F(TessPolyBody, HoldsAReferenceOnItsBodyUnlessToldToKeepIt) {
  // This count already includes the reference taken in SetUp, so once both the fixture's body and
  // the copy are gone it ends at held - 1.
  const int held = _Cube._Body->GetModellerReferenceCount();
  auto* copy = new MekRIXTessPolyBody(*_Body);
  EXPECT_EQ(_Cube._Body->GetModellerReferenceCount(), held + 1);
  _Body->Release();
  _Body = nullptr;
  EXPECT_EQ(_Cube._Body->GetModellerReferenceCount(), held);
  copy->Release();
  EXPECT_EQ(_Cube._Body->GetModellerReferenceCount(), held - 1);

  auto* kept = new MekRIXTessPolyBody(_Cube._Body, _Parameter, 0, 0, 1);
  auto* keptCopy = new MekRIXTessPolyBody(*kept);
  EXPECT_EQ(_Cube._Body->GetModellerReferenceCount(), held - 1);
  kept->Release();
  // Neither object took a reference, so neither may give one back; a release too many would bring
  // the count below held - 1.
  keptCopy->Release();
  EXPECT_EQ(_Cube._Body->GetModellerReferenceCount(), held - 1);
}

// A copy shares the ids of its original, which live in the original's parameter-cache container. Made after the
// session changed, the copy still holds that container: the original going first leaves the ids the copy hands out
// standing (the address sanitizer watches the copy's id after the original went), and the copy answers the same id.
TEST_F(TessPolyBody, ACopyHoldsTheContainerOfItsOriginalsIdsWhateverTheSession) {
  MekFace* face = _Cube._Body->GetFaces().front();
  MekRIXTessellateID* first = nullptr;
  ASSERT_EQ(_Body->GetRefCountedTessellateID(face, first), S_OK);
  // From here on the pointer is borrowed: the id stays alive through the container, and its
  // address is compared with the copy's answer below.
  first->Release();
  const MekTessellateParamCacheContainer* container = _Body->GetContainer();
  const int held = container->GetReferenceCount();
  // Changes the session between the original and the copy, so the checks below show that the copy
  // shares the original's container and does not depend on the current session.
  MekRIXStartNewQuerySession();
  auto* copy = new MekRIXTessPolyBody(*_Body);
  EXPECT_EQ(copy->GetContainer(), container);
  EXPECT_EQ(container->GetReferenceCount(), held + 1);
  _Body->Release();
  _Body = nullptr;
  MekRIXTessellateID* again = nullptr;
  ASSERT_EQ(copy->GetRefCountedTessellateID(face, again), S_OK);
  EXPECT_EQ(again, first);
  EXPECT_EQ(dynamic_cast<const MekTessellatePolyID&>(*again).GetTag(), face->GetPersistentTag());
  again->Release();
  copy->Release();
}

}  // namespace
