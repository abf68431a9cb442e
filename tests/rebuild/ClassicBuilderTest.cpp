/*
 * Takes MekTessBuilder through its stages on sample bodies: preparing linked records for faces,
 * edges and vertices, filling them from cached meshes, placing merged edge points and handing out
 * polylines. The PreProcess calls create the records in a MekWTData; the tests of later stages
 * often build a single edge record by hand instead. Caches are written to the cells under the key
 * that the builder looks up, and this must happen before a record is filled. The records, the
 * builder and the fixture share one memory manager, whose allocated size also shows whether a
 * repeated call did any work.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathPoint.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tests/support/CacheItems.h"
#include "tests/support/RecordingPLine.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The builder receives the address of this key, and the tests add their caches under it. A cache
// added under a different key would not stand for the one the builder is asked to find.
const MekTessellateParamCache kKey = ClassicKey(0.1);

// Collects the edges over all the face's domains in boundary order. A vertex lying in the face
// fails the cast and is skipped, and an edge that the face uses twice, such as a seam, would be
// listed twice.
std::vector<MekEdge*> EdgesOf(const MekFace& face) {
  std::vector<MekEdge*> edges;
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (auto* edge = MekCast<MekEdge>(cell)) edges.push_back(edge);
  return edges;
}

class ClassicBuilder : public ::testing::Test {
 protected:
  // The records are locals of the test bodies, so they are destroyed before this destructor gives
  // up the memory manager that they were made with.
  ~ClassicBuilder() override { _Memory->Release(); }

  MekRIXMemoryManager* _Memory = MekRIXMemoryManager::Create("MekRIXTessellator");
  MekTessellateParam _Parameters{nullptr, 0.1};
  // Must stay declared after the memory manager and the parameters, since members are initialised
  // in declaration order and this one takes both.
  MekTessBuilder _Builder{_Memory, _Parameters, &kKey};
};

TEST_F(ClassicBuilder, PreparesEveryFaceOfABodyWithItsUsesLinkedBothWays) {
  const SampleBody box = MakeBuiltInBody("box");
  MekWTData data(_Memory);
  ASSERT_EQ(_Builder.PreProcessBody(*box._Body, data), S_OK);
  EXPECT_EQ(data.GetNbFaces(), 6);
  EXPECT_EQ(data.GetNbEdges(), 12);
  EXPECT_EQ(data.GetNbVertices(), 8);
  EXPECT_EQ(data.GetNbWireEdges(), 0);
  for (MekFace* face : box._Body->GetFaces()) {
    const MekFaceWTData* record = data.GetFaceWTData(face);
    ASSERT_NE(record, nullptr);
    // Two separate signs are kept: the first is the face's orientation in the body, the second its
    // orientation on its own surface. Mixing them up would go unnoticed on a face where both are
    // equal.
    EXPECT_EQ(record->GetOrientation(), box._Body->GetOrientationOf(*face));
    EXPECT_EQ(record->GetOrientationWrtSurf(), face->GetOrientation());
    ASSERT_EQ(record->GetNbCrvs(), 4u);
    // Curve uses are numbered from 1, so the valid range for a box face is 1 to 4.
    for (unsigned i = 1; i <= 4; ++i) {
      const MekEdgeCurveWTData* use = record->GetCrvWTData(i);
      EXPECT_EQ(use->GetFaceWTData(), record);
      EXPECT_TRUE(use->GetEdgeWTData()->IsLinkedTo(record));
      EXPECT_EQ(use->GetEdgeWTData()->GetTag(),
                static_cast<unsigned>(use->GetEdgeWTData()->GetEdge()->GetPersistentTag()));
    }
  }
  for (MekEdge* edge : box._Body->GetEdges()) {
    int uses = 0;
    MekEdgeCurveWTDataIter walk(*data.GetEdgeWTData(edge));
    for (walk.Begin(); !walk.End(); ++walk) ++uses;
    // Each box edge lies between two faces, which agrees with the counts above: 6 faces with 4
    // uses make 24 uses, shared by 12 edges.
    EXPECT_EQ(uses, 2);
  }
  // A vertex keeps the last edge that recorded it, with 1 as its start and 2 as its end.
  for (MekVertex* vertex : box._Body->GetVertices()) {
    short how = 0;
    const auto* edge = MekCast<MekEdge>(data.GetVertexWTData(vertex)->GetBoundedCells(how));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(how == 1 ? edge->GetStartVertex() : edge->GetEndVertex(), vertex);
  }
}

// With a context the face and its neighbours are prepared and marked, so that the second call changes nothing.
TEST_F(ClassicBuilder, PreparesAFaceWithItsNeighboursOnce) {
  const SampleBody box = MakeBuiltInBody("box");
  MekWTData data(_Memory);
  MekFace& face = *box._Body->GetFaces()[0];
  ASSERT_EQ(_Builder.PreProcessSingleFace(face, data, box._Body), S_OK);
  // The face itself and the four across its edges. The opposite face shares no edge with it and
  // gets no record.
  EXPECT_EQ(data.GetNbFaces(), 5);
  EXPECT_TRUE(data.GetFaceWTData(&face)->ContextualCompleted());
  EXPECT_EQ(data.GetFaceWTData(&face)->GetOrientation(), box._Body->GetOrientationOf(face));
  // A second preparation that made new records would take more memory from the manager, so an
  // unchanged size shows that the completed marks stopped it.
  const std::size_t used = _Memory->GetAllocatedSize();
  ASSERT_EQ(_Builder.PreProcessSingleFace(face, data, box._Body), S_OK);
  EXPECT_EQ(_Memory->GetAllocatedSize(), used);
  for (MekEdge* edge : EdgesOf(face)) EXPECT_TRUE(data.GetEdgeWTData(edge)->ContextualCompleted());
}

// A face that the context body does not hold, or met without a context, takes its orientation from the first shell
// that holds it, in its own body.
TEST_F(ClassicBuilder, TakesTheOrientationOfAFaceOutsideTheContextFromItsOwnShell) {
  const SampleBody box = MakeBuiltInBody("box");
  const SampleBody other = MakeBuiltInBody("cylinder");
  for (const MekBody* context : {static_cast<const MekBody*>(nullptr), static_cast<const MekBody*>(other._Body)}) {
    // A fresh store for each context, as records left by the first pass would already carry an
    // orientation and hide what the second pass does.
    MekWTData data(_Memory);
    for (MekFace* face : box._Body->GetFaces()) {
      ASSERT_EQ(_Builder.PreProcessSingleFace(*face, data, context), S_OK);
      EXPECT_EQ(data.GetFaceWTData(face)->GetOrientation(), box._Body->GetOrientationOf(*face));
      // The comparison above would also hold if both sides were 0, so this makes sure that an
      // orientation was really found.
      EXPECT_NE(data.GetFaceWTData(face)->GetOrientation(), 0);
    }
  }
}

TEST_F(ClassicBuilder, ReportsAFullVertexOnBothWalksAndGivesItNoUse) {
  const SampleBody sheet = MakeBuiltInBody("face_with_inner_cells");
  MekWTData data(_Memory);
  // Has to exist before the body is prepared in order to catch the warnings written during that
  // call.
  TraceCapture trace;
  ASSERT_EQ(_Builder.PreProcessBody(*sheet._Body, data), S_OK);
  const std::string warning = "warning, not supported and ignored full vertex in MekTessBuilder::PreProcessFace\n";
  EXPECT_EQ(trace.Text(), warning + warning);
  const MekFaceWTData* record = data.GetFaceWTData(sheet._Body->GetFaces()[0]);
  EXPECT_EQ(record->GetNbCrvs(), 5u);
  EXPECT_EQ(record->GetNumberOfVertexInFace(), 0);
  // The map exists although it counts no vertex, so a non-null map does not mean that the face has
  // inner vertices.
  ASSERT_NE(record->GetVertexInFaceMap(), nullptr);
}

TEST_F(ClassicBuilder, PreparesWireEdgesWithTheirVertices) {
  const SampleBody wire = MakeBuiltInBody("wire");
  MekWTData data(_Memory);
  ASSERT_EQ(_Builder.PreProcessBody(*wire._Body, data), S_OK);
  EXPECT_EQ(data.GetNbWireEdges(), 3);
  EXPECT_EQ(data.GetNbFaces(), 0);
  MekEdge* edge = wire._Body->GetEdges()[0];
  // Starts at a value that is none of the expected codes, so the 0 read below must have been
  // written by the call. A wire edge records its vertices with 0, unlike the 1 and 2 used for the
  // edges of faces.
  short how = 9;
  EXPECT_EQ(data.GetVertexWTData(edge->GetStartVertex())->GetBoundedCells(how), wire._Body->GetEdges()[0]);
  EXPECT_EQ(how, 0);
  ASSERT_EQ(_Builder.PreProcessEdge(*edge, data, wire._Body), S_OK);
  // Wire edges are looked up through their own accessor. Preparing the edge by itself, with the
  // body as context, is what must leave it marked as completed.
  EXPECT_TRUE(data.GetWireEdgeWTData(edge)->ContextualCompleted());
}

TEST_F(ClassicBuilder, KeepsOnlyTheSettingsItKnows) {
  _Builder.SetCacheFormat(2);
  _Builder.SetGeomVisu(2);
  _Builder.SetGlobalMode(2);
  // The value 2 is ignored by all three setters, which leaves the starting settings: 1 for the
  // cache format and 0 for the two modes.
  EXPECT_EQ(_Builder.GetCacheFormat(), 1);
  EXPECT_EQ(_Builder.GetGeomVisu(), 0);
  EXPECT_EQ(_Builder.GetGlobalMode(), 0);
  MekPoint point(MekMathPoint(0.1, 0.2, 0.3));
  MekVertex vertex(point);
  MekMathPoint out;
  ASSERT_EQ(_Builder.GetFreeVertexTessellation(vertex, out), S_OK);
  EXPECT_EQ(out.GetX(), 0.1);
  _Builder.SetCacheFormat(0);
  ASSERT_EQ(_Builder.GetFreeVertexTessellation(vertex, out), S_OK);
  // Format 0 passes the coordinates through single precision even though the result is a double:
  // 0.1 comes back as about 0.1000000015. Format 1 above returns it unchanged.
  EXPECT_EQ(out.GetX(), static_cast<double>(0.1f));
  EXPECT_EQ(out.GetY(), static_cast<double>(0.2f));
  EXPECT_EQ(out.GetZ(), static_cast<double>(0.3f));
}

// A wire polyline of one point is begun and left empty; two points come with their curve parameters.
TEST_F(ClassicBuilder, WritesAWirePolylineOfTwoPointsOrMore) {
  const SampleBody wire = MakeBuiltInBody("wire");
  MekEdge& edge = *wire._Body->GetEdges()[0];
  MekEdgeWTData record(_Memory);
  record.SetEdge(&edge);
  const double one[] = {0}, points[6] = {0, 0, 0, 20, 0, 0};
  ASSERT_EQ(record.Fill(1, one, points, nullptr, nullptr), S_OK);
  record.SetLocalData(nullptr);
  RecordingPLine empty;
  EXPECT_EQ(_Builder.GetWireEdgeTessellation(edge, record, empty), E_FAIL);
  // The polyline is begun with a count of 0, not 1, before the call fails. A receiver therefore
  // has to cope with a begin that no point follows.
  EXPECT_THAT(empty._Begun, ElementsAre(0));
  EXPECT_TRUE(empty._Points.empty());

  MekEdgeWTData filled(_Memory);
  filled.SetEdge(&edge);
  const double params[] = {edge.GetStartPoint()->GetParam().GetParam(), edge.GetEndPoint()->GetParam().GetParam()};
  ASSERT_EQ(filled.Fill(2, params, points, nullptr, nullptr), S_OK);
  // Switched on before a new builder is made from the parameters; the fixture's own builder was
  // constructed without this request.
  _Parameters.DoGenerateVertexWs(1);
  MekTessBuilder builder(_Memory, _Parameters, &kKey);
  RecordingPLine line;
  ASSERT_EQ(builder.GetWireEdgeTessellation(edge, filled, line), S_OK);
  EXPECT_THAT(line._Begun, ElementsAre(2));
  EXPECT_THAT(line._Points, ElementsAre(0, 20));
  EXPECT_THAT(line._Ws, ElementsAre(params[0], params[1]));
}

// A face cache of the box's first face: its four corners, two triangles and one line of two vertices per edge.
struct BoxFace {
  // The corners are read through the face member, which works because face is declared first and
  // so is bound first.
  explicit BoxFace(const SampleBody& box) : face(*box._Body->GetFaces()[0]), corners(face.GetVertices()) {}

  // Builds a cache whose indices are offsets into the flat coordinate array, three per vertex, so
  // corners 0 to 3 are written as 0, 3, 6 and 9. A badCorner of 0 or more replaces the last
  // triangle index: 12 would be the start of a fifth vertex, one past the four stored. The
  // negative default leaves the mesh whole.
  MekRef<MekTessFaceDataCache> Cache(int badCorner = -1) const {
    auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(4, true));
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(4, false, true);
    for (int i = 0; i < 4; ++i) {
      const MekMathPoint& p = corners[static_cast<std::size_t>(i)]->GetPoint()->GetMathPoint();
      buffers->GetVertexCoordinatesBuffer_ForUpdate()[3 * i] = static_cast<float>(p.GetX());
      buffers->GetVertexCoordinatesBuffer_ForUpdate()[3 * i + 1] = static_cast<float>(p.GetY());
      buffers->GetVertexCoordinatesBuffer_ForUpdate()[3 * i + 2] = static_cast<float>(p.GetZ());
    }
    buffers->GetVertexVectorBuffer_ForUpdate()[2] = 1;
    buffers->InitializeTriangles(2, 0, 0, 0, 0);
    // The quadrilateral is split from corner 0 into triangles 0-1-2 and 0-2-3, which relies on the
    // face listing its corners in order around the loop.
    const int triangles[] = {0, 3, 6, 0, 6, badCorner >= 0 ? badCorner : 9};
    std::copy_n(triangles, 6, buffers->GetIsolatedTriangleBuffer_ForUpdate());
    for (MekEdge* edge : EdgesOf(face)) {
      // The persistent tag ties the line to its edge. The indices run from start vertex to end
      // vertex while the parameters run from 0 to 1, and both must keep the same direction.
      MekMathPolyBuffers::EdgeVertexLine& line = buffers->InitializeEdgeVertexLines(edge->GetPersistentTag(), 2);
      line._Indices = {3 * IndexOf(edge->GetStartVertex()), 3 * IndexOf(edge->GetEndVertex())};
      line._Params = {0, 1};
    }
    return cache;
  }
  // Gives the position among the corners, or 4 for a vertex that is not one of them, as find then
  // returns the end. Tripled, that would be the offset 12, beyond the coordinates; the callers
  // pass ends of the face's own edges.
  int IndexOf(const MekVertex* vertex) const {
    return static_cast<int>(std::find(corners.begin(), corners.end(), vertex) - corners.begin());
  }

  // A reference into the sample body, which therefore has to outlive this fixture.
  MekFace& face;
  std::vector<MekVertex*> corners;
};

MekRef<MekTessEdgeDataCache> EdgeCache(const MekEdge& edge) {
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(2, false);
  for (int end = 0; end < 2; ++end) {
    const MekMathPoint& p = (end ? edge.GetEndVertex() : edge.GetStartVertex())->GetPoint()->GetMathPoint();
    float* xyz = buffers->GetVertexCoordinatesBuffer_ForUpdate() + 3 * end;
    xyz[0] = static_cast<float>(p.GetX());
    xyz[1] = static_cast<float>(p.GetY());
    xyz[2] = static_cast<float>(p.GetZ());
    // The ends get the parameters 0 and 1, so this cache is already normalised. The test that
    // needs curve parameters overwrites them.
    buffers->GetVertexWBuffer_ForUpdate()[end] = end;
  }
  return cache;
}

// The face and edge caches are read into the records through the accesses; a cache whose corner lies beyond its
// vertices is not used.
TEST_F(ClassicBuilder, FillsRecordsFromTheCellsCaches) {
  const SampleBody box = MakeBuiltInBody("box");
  const BoxFace fixture(box);
  for (const int badCorner : {-1, 12}) {
    SCOPED_TRACE(badCorner);
    MekTessFaceCacheAccess faces;
    faces.SetCell(fixture.face);
    // In the second pass the bad cache goes in under the key that the good one already has, and
    // the failure expected below requires that the newer one is read.
    ASSERT_EQ(faces.AddToCache(kKey, nullptr, *fixture.Cache(badCorner)), S_OK);
    MekTessEdgeCacheAccess edges;
    for (MekEdge* edge : EdgesOf(fixture.face)) {
      edges.SetCell(*edge);
      ASSERT_EQ(edges.AddToCache(kKey, nullptr, *EdgeCache(*edge)), S_OK);
    }
    MekWTData data(_Memory);
    ASSERT_EQ(_Builder.PreProcessFace(fixture.face, data, -1, nullptr), S_OK);
    MekFaceWTData& record = *data.GetFaceWTData(&fixture.face);
    if (badCorner >= 0) {
      EXPECT_EQ(_Builder.FillFaceData(record), E_FAIL);
      // A refused cache must leave the record empty, not partly filled, so that no triangle with
      // an index out of range can be picked up later.
      EXPECT_EQ(record.GetNbVertices(), 0u);
      continue;
    }
    ASSERT_EQ(_Builder.FillFaceData(record), S_OK);
    EXPECT_EQ(record.GetNbVertices(), 4u);
    EXPECT_EQ(record.GetNbTriangles(), 2u);
    EXPECT_EQ(record.TrianglesOrientedAsSurf(), 1);
    for (unsigned i = 1; i <= 4; ++i) {
      // The one call on the face record is expected to fill the edge records behind its uses too;
      // nothing here fills them separately.
      const MekEdgeWTData& edge = *record.GetCrvWTData(i)->GetEdgeWTData();
      EXPECT_EQ(edge.GetNbIndices0(), 2);
      EXPECT_EQ(edge.GetSens(), 1);
      EXPECT_EQ(record.GetCrvWTData(i)->GetNbParams(), 2);
    }
  }
}

// Merged points come from the edge's own points, else from the face that brought them, else from the curve.
TEST_F(ClassicBuilder, TakesEachMergedPointFromItsSource) {
  const SampleBody box = MakeBuiltInBody("box");
  MekEdge& edge = *box._Body->GetEdges()[0];
  const MekMathPoint start = edge.GetStartVertex()->GetPoint()->GetMathPoint();
  const MekMathPoint end = edge.GetEndVertex()->GetPoint()->GetMathPoint();
  MekEdgeWTData record(_Memory);
  record.SetEdge(&edge);
  // The number is arbitrary, but it must equal the tag that MarkedFace gives its vertex line,
  // since that is how the line is matched to this edge.
  record.SetTag(41);
  const int doubles = 1;
  const double params[] = {edge.GetStartPoint()->GetParam().GetParam(), edge.GetEndPoint()->GetParam().GetParam()};
  const double points[] = {start.GetX(), start.GetY(), start.GetZ(), end.GetX(), end.GetY(), end.GetZ()};
  ASSERT_EQ(record.Fill(2, params, points, nullptr, &doubles), S_OK);

  // Two faces whose lines have a vertex at 0.25, each placed off the edge so that its source shows: the last use's
  // vertex is the one taken.
  struct MarkedFace {
    MarkedFace(MekRIXMemoryManager* memory, MekEdgeWTData& record, double mark)
        : cache(MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1, true))), face(memory), use(memory) {
      MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(3, true, true);
      const double marked[] = {0, 0, 0, mark, mark, mark, 0, 0, 0};
      std::copy_n(marked, 9, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate());
      MekMathPolyBuffers::EdgeVertexLine& line = buffers->InitializeEdgeVertexLines(41, 3);
      line._Indices = {0, 3, 6};
      line._Params = {0, 0.25, 1};
      EXPECT_EQ(face.TakeCachedMesh(*cache), S_OK);
      // The use points at the face member beside it and the record at the use, so a MarkedFace
      // must not be copied or moved once built, and must live while the record is being read.
      use.SetFaceWTData(&face);
      use.SetEdgeWTData(&record);
      record.AddCurveWTData(&use);
    }
    MekRef<MekTessFaceDataCache> cache;
    MekFaceWTData face;
    MekEdgeCurveWTData use;
  };
  // The construction order decides the result: both faces offer a vertex at 0.25, the first at (7,
  // 7, 7) and the second at (8, 8, 8), and the one added last is taken.
  const MarkedFace first(_Memory, record, 7), last(_Memory, record, 8);

  MekPolyIntDoublyLinkedList order;
  // The nodes are positions, counted from 1, in the value list passed next. That list has the two
  // ends first and the inserted values after them, so 1, 3, 4, 2 reads it as 0, 0.25, 0.5, 1.
  for (const int node : {1, 3, 4, 2}) order.Append(node);
  ASSERT_EQ(record.SetWTData(MekRawColldouble{0, 1, 0.25, 0.5}, order), S_OK);
  ASSERT_EQ(_Builder.ComputeEdgeGeometry(record), S_OK);
  const std::vector<double>& xyz = record.GetMergedBuffers()->GetVertexDoubleCoordinates();
  ASSERT_EQ(xyz.size(), 12u);
  EXPECT_THAT(std::vector<double>(xyz.begin(), xyz.begin() + 3), ElementsAre(start.GetX(), start.GetY(), start.GetZ()));
  EXPECT_THAT(std::vector<double>(xyz.begin() + 3, xyz.begin() + 6), ElementsAre(8, 8, 8));
  // Neither the record nor the faces' lines have a point at 0.5, so it is evaluated on the curve
  // halfway between the edge's limits.
  const MekMathPoint middle = edge.GetCurve()->EvalPoint(edge.GetCurve()->CreateParam((params[0] + params[1]) / 2));
  EXPECT_THAT(std::vector<double>(xyz.begin() + 6, xyz.begin() + 9),
              ElementsAre(middle.GetX(), middle.GetY(), middle.GetZ()));
  EXPECT_THAT(std::vector<double>(xyz.begin() + 9, xyz.end()), ElementsAre(end.GetX(), end.GetY(), end.GetZ()));
}

// An edge of the other sense counts its merged points from its end: a point that no source holds is evaluated at its
// value taken from the end of the list, between the limits exchanged.
TEST_F(ClassicBuilder, EvaluatesAPointOfAnEdgeOfTheOtherSenseFromTheEndOfItsValues) {
  const SampleBody box = MakeBuiltInBody("box");
  MekEdge& edge = *box._Body->GetEdges()[0];
  const MekMathPoint start = edge.GetStartVertex()->GetPoint()->GetMathPoint();
  const MekMathPoint end = edge.GetEndVertex()->GetPoint()->GetMathPoint();
  MekEdgeWTData record(_Memory);
  record.SetEdge(&edge);
  record.SetSens(-1);
  const int doubles = 1;
  const double t0 = edge.GetStartPoint()->GetParam().GetParam(), t1 = edge.GetEndPoint()->GetParam().GetParam();
  const double params[] = {t0, t1};
  const double points[] = {start.GetX(), start.GetY(), start.GetZ(), end.GetX(), end.GetY(), end.GetZ()};
  ASSERT_EQ(record.Fill(2, params, points, nullptr, &doubles), S_OK);
  MekPolyIntDoublyLinkedList order;
  for (const int node : {1, 3, 2}) order.Append(node);
  ASSERT_EQ(record.SetWTData(MekRawColldouble{0, 1, 0.25}, order), S_OK);
  ASSERT_EQ(_Builder.ComputeEdgeGeometry(record), S_OK);
  const std::vector<double>& xyz = record.GetMergedBuffers()->GetVertexDoubleCoordinates();
  ASSERT_EQ(xyz.size(), 9u);
  // The value 0.25 is measured from the end here. With limits 0 and 40 the point would lie at 0.25
  // x 0 + 0.75 x 40 = 30, where an edge of the usual sense would have 10.
  const MekMathPoint inner = edge.GetCurve()->EvalPoint(edge.GetCurve()->CreateParam(0.25 * t0 + 0.75 * t1));
  EXPECT_THAT(
      std::vector<double>(xyz.begin() + 3, xyz.begin() + 6),
      ElementsAre(DoubleNear(inner.GetX(), 1e-12), DoubleNear(inner.GetY(), 1e-12), DoubleNear(inner.GetZ(), 1e-12)));
}

// A record that a store filled has the limits the store gave: its tangents follow its points, from the first to the
// last, also on an edge that runs against its curve.
TEST_F(ClassicBuilder, FillsTangentsAlongTheStoredPointsOfAnEdgeAgainstItsCurve) {
  _Parameters.DoGenerateVertexTangents(1);
  MekTessBuilder builder(_Memory, _Parameters, &kKey);
  int against = 0;
  for (const char* name : {"box", "cylinder", "sphere", "torus", "split_cylinder", "cone"}) {
    const SampleBody body = MakeBuiltInBody(name);
    for (MekEdge* edge : body._Body->GetEdges()) {
      const MekEdgeCurve& curve = *edge->GetCurve();
      const double t0 = edge->GetStartPoint()->GetParam().GetParam(), t1 = edge->GetEndPoint()->GetParam().GetParam();
      // Keeps just the edges whose parameter falls from start to end; the negated test also passes
      // over those with equal limits.
      if (!(t1 < t0)) continue;
      SCOPED_TRACE(std::string(name) + " edge " + std::to_string(edge->GetPersistentTag()));
      ++against;
      constexpr int kPoints = 5;
      std::vector<double> params(kPoints), xyz(3 * kPoints);
      for (int i = 0; i < kPoints; ++i) {
        // The five parameters run from t0 down to t1 in equal steps, so the points follow the edge
        // while the curve's own derivative points the other way.
        params[i] = t0 + (t1 - t0) * (i / (kPoints - 1.0));
        curve.EvalPoint(curve.CreateParam(params[i])).GetCoord(&xyz[3 * i]);
      }
      MekEdgeWTData record(_Memory);
      record.SetEdge(edge);
      const int doubles = 1;
      ASSERT_EQ(record.Fill(kPoints, params.data(), xyz.data(), nullptr, &doubles), S_OK);
      ASSERT_EQ(builder.FillFaceEdgeData(record), S_OK);
      int count = 0;
      const float* tangents = record.GetLocalVectors(count);
      ASSERT_EQ(count, kPoints);
      for (int i = 0; i + 1 < kPoints; ++i) {
        double along = 0;
        // Dot product of the tangent with the step to the next point: a positive sum means that
        // the tangent looks forward along the points. The last point has no next one and is left
        // out.
        for (int c = 0; c < 3; ++c) along += tangents[3 * i + c] * (xyz[3 * (i + 1) + c] - xyz[3 * i + c]);
        EXPECT_GT(along, 0) << i;
      }
    }
  }
  // Without this the test would pass having checked nothing, should no sample have an edge that
  // runs against its curve.
  EXPECT_GT(against, 0);
}

// Tangents filled from a cache follow the edge from its start vertex to its end vertex, also on edges that run
// against their curves, whose records have no limits from a store to go by.
TEST_F(ClassicBuilder, FillsTangentsAlongTheEdgesDirection) {
  _Parameters.DoGenerateVertexTangents(1);
  MekTessBuilder builder(_Memory, _Parameters, &kKey);
  int against = 0;
  for (const char* name : {"box", "cylinder", "sphere", "torus", "split_cylinder", "cone"}) {
    const SampleBody body = MakeBuiltInBody(name);
    for (MekEdge* edge : body._Body->GetEdges()) {
      SCOPED_TRACE(std::string(name) + " edge " + std::to_string(edge->GetPersistentTag()));
      const MekEdgeCurve& curve = *edge->GetCurve();
      const double t0 = edge->GetStartPoint()->GetParam().GetParam(), t1 = edge->GetEndPoint()->GetParam().GetParam();
      // Equal limits would put all five points in one place, leaving no direction to compare a
      // tangent with.
      if (t0 == t1) continue;
      // Counts the edges that run against their curves but goes on with the others too, so both
      // directions are checked.
      against += t1 < t0 ? 1 : 0;
      auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
      constexpr int kPoints = 5;
      MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(kPoints, true);
      for (int i = 0; i < kPoints; ++i) {
        const double w = i / (kPoints - 1.0);
        curve.EvalPoint(curve.CreateParam(t0 + (t1 - t0) * w))
            .GetCoord(buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3 * i);
        // The parameters rise from 0 to 1 in steps of 0.25 whichever way the curve runs. The cache
        // thus gives no hint that an edge is reversed, and the direction has to come from the
        // edge.
        buffers->GetVertexWBuffer_ForUpdate()[i] = w;
      }
      MekTessEdgeCacheAccess access;
      access.SetCell(*edge);
      ASSERT_EQ(access.AddToCache(kKey, nullptr, *cache), S_OK);
      MekEdgeWTData record(_Memory);
      record.SetEdge(edge);
      ASSERT_EQ(builder.FillFaceEdgeData(record), S_OK);
      EXPECT_TRUE(record.IsLocalDataFilled());
      MekMathPolyBuffers* local = nullptr;
      ASSERT_EQ(record.GetLocalData(local), S_OK);
      // The record reads the cell's buffers in place and keeps the tangents beside them.
      EXPECT_EQ(local, cache->_PolyBuffers.Get());
      const std::vector<double>& xyz = local->GetVertexDoubleCoordinates();
      int count = 0;
      const float* tangents = record.GetLocalVectors(count);
      ASSERT_EQ(count, kPoints);
      for (int i = 0; i + 1 < kPoints; ++i) {
        double along = 0;
        for (int c = 0; c < 3; ++c) along += tangents[3 * i + c] * (xyz[3 * (i + 1) + c] - xyz[3 * i + c]);
        EXPECT_GT(along, 0);
      }
      // The cell's cache keeps what its writer wrote.
      EXPECT_TRUE(cache->_PolyBuffers->GetVertexVectors().empty());
    }
  }
  EXPECT_GT(against, 0);
}

// An edge cache of the other family keeps curve parameters. The record reads its buffers in place and its W
// normalised from a copy of its own, and buffers handed out of the record carry what the record reads: the
// normalised W and the tangents. The cell's buffers, which a save streams, keep their writer's values.
TEST_F(ClassicBuilder, NormalisesAnEdgesCurveParametersBesideItsCachedBuffers) {
  _Parameters.DoGenerateVertexTangents(1);
  MekTessBuilder builder(_Memory, _Parameters, &kKey);
  const SampleBody box = MakeBuiltInBody("box");
  MekEdge& edge = *box._Body->GetEdges()[0];
  MekRef<MekTessEdgeDataCache> cache = EdgeCache(edge);
  MekMathPolyBuffers* cached = cache->_PolyBuffers.Get();
  // Stands in for curve parameters running from 2 to 7. Normalising takes off 2 and divides by 5,
  // which gives the 0 and 1 expected from the record.
  cached->GetVertexWBuffer_ForUpdate()[0] = 2;
  cached->GetVertexWBuffer_ForUpdate()[1] = 7;
  MekTessEdgeCacheAccess access;
  access.SetCell(edge);
  ASSERT_EQ(access.AddToCache(kKey, nullptr, *cache), S_OK);
  MekEdgeWTData record(_Memory);
  record.SetEdge(&edge);
  ASSERT_EQ(builder.FillFaceEdgeData(record), S_OK);
  MekMathPolyBuffers* local = nullptr;
  ASSERT_EQ(record.GetLocalData(local), S_OK);
  EXPECT_EQ(local, cached);
  const double* ws = nullptr;
  int count = 0;
  ASSERT_EQ(record.GetLocalParams(ws, count), S_OK);
  EXPECT_THAT(std::vector<double>(ws, ws + count), ElementsAre(0, 1));
  EXPECT_THAT(cached->GetVertexWs(), ElementsAre(2, 7));
  EXPECT_TRUE(cached->GetVertexVectors().empty());

  const MekMathPolyBuffers* out = nullptr;
  ASSERT_EQ(builder.GetWireEdgeTessellation(edge, record, out), S_OK);
  // The call hands over a reference along with the pointer, and Adopt takes it without adding
  // another, so the buffers are released when this goes out of scope.
  const MekRef<const MekMathPolyBuffers> handed = MekRef<const MekMathPolyBuffers>::Adopt(out);
  ASSERT_TRUE(handed);
  // The cell's own buffers could not be handed out as they are, since they still have 2 and 7 and
  // no tangents.
  EXPECT_NE(handed.Get(), cached);
  EXPECT_THAT(handed->GetVertexWs(), ElementsAre(0, 1));
  int vectors = 0;
  const float* tangents = record.GetLocalVectors(vectors);
  ASSERT_EQ(vectors, 2);
  // The count from the record is in vectors, so two tangents make six floats to compare.
  EXPECT_THAT(handed->GetVertexVectors(), ElementsAreArray(tangents, 6));
  EXPECT_THAT(cached->GetVertexWs(), ElementsAre(2, 7));
}

// In geometric visualisation the caches are read from the session's container, not from the cells.
TEST_F(ClassicBuilder, ReadsTheContainerInGeometricVisualisation) {
  const SampleBody box = MakeBuiltInBody("box");
  MekEdge& edge = *box._Body->GetEdges()[0];
  MekTessEdgeCacheAccess cells;
  cells.SetCell(edge);
  ASSERT_EQ(cells.AddToCache(kKey, nullptr, *EdgeCache(edge)), S_OK);
  // Two empty records for the same edge, as one that was already filled from the cell could not
  // show where the second read looks.
  MekEdgeWTData fromCells(_Memory), fromContainer(_Memory);
  fromCells.SetEdge(&edge);
  fromContainer.SetEdge(&edge);
  EXPECT_EQ(_Builder.FillFaceEdgeData(fromCells), S_OK);
  _Builder.SetGeomVisu(1);
  EXPECT_EQ(_Builder.GetGeomVisu(), 1);
  // This test puts nothing into the container, so the read must fail and leave the record without
  // indices, although the cell still has a cache that fits the key.
  EXPECT_NE(_Builder.FillFaceEdgeData(fromContainer), S_OK);
  EXPECT_EQ(fromContainer.GetNbIndices0(), 0);
  EXPECT_EQ(fromCells.GetNbIndices0(), 2);
}

}  // namespace
