/*
 * Checks the records that hold a tessellation's working data for faces, edges, vertices and edge
 * uses, by calling them directly without a builder. The edge tests fill a record with sampled
 * points, then merge further parameters into it through a value list and an order list. The face
 * tests build small caches from a recipe, have a face record take them in, and read lines,
 * triangles and geometry back through the record or through a use that joins it to an edge. The
 * records share one arena per test, which has to be released after they are destroyed. Several
 * tests compare addresses as well as values, because whether data is read in place or copied is
 * part of what they check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekLoopWTData.h"
#include "tessellation/rebuild/MekVertexWTData.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tests/support/TraceCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The records refer to one another by address: a use points at its face and edge records, and
// these list the use. A copy would be a second record that none of those links know of, so copying
// has to fail at compile time.
static_assert(!std::is_copy_constructible_v<MekWTData> && !std::is_copy_assignable_v<MekWTData>);
static_assert(!std::is_copy_constructible_v<MekFaceWTData> && !std::is_copy_assignable_v<MekFaceWTData>);
static_assert(!std::is_copy_constructible_v<MekEdgeWTData> && !std::is_copy_assignable_v<MekEdgeWTData>);
static_assert(!std::is_copy_constructible_v<MekEdgeCurveWTData> && !std::is_copy_assignable_v<MekEdgeCurveWTData>);
static_assert(!std::is_copy_constructible_v<MekLoopWTData> && !std::is_copy_assignable_v<MekLoopWTData>);
static_assert(!std::is_copy_constructible_v<MekVertexWTData> && !std::is_copy_assignable_v<MekVertexWTData>);

// Copies the edge's normalised parameters out of the record. A failed read gives an empty vector,
// so it shows up as a mismatch in the caller's expectation and no unset pointer is read.
std::vector<double> Ws(const MekEdgeWTData& edge) {
  const double* ws = nullptr;
  int count = 0;
  if (MekFailed(edge.GetWTParams(ws, count))) return {};
  return {ws, ws + count};
}

// GetEdgeIndex counts from 1, hence the loop bounds. An entry is the number of the edge's own
// point at that merged position, or 0 where the point was inserted by the merge.
std::vector<int> IndexArray(const MekEdgeWTData& edge) {
  std::vector<int> indices;
  for (int i = 1; i <= edge.GetNbIndices(); ++i) indices.push_back(edge.GetEdgeIndex(i));
  return indices;
}

// Owns the arena that the records are built on. Records declared in a test body or as members of a
// derived fixture are destroyed before this base destructor runs, so the arena is still there when
// they go. A record kept in this class as a member would break that order.
class ClassicRecords : public ::testing::Test {
 protected:
  ~ClassicRecords() override { _Memory->Release(); }
  MekRIXMemoryManager* _Memory = MekRIXMemoryManager::Create("MekTessBuilder");
};

// The mesher's points: W from exactly 0 to exactly 1, coordinates in the format's precision, the limits as given.
TEST_F(ClassicRecords, FillStoresTheMeshersPointsInTheFormatsPrecision) {
  // The parameters normalise as (p - 2) / (6 - 2), which gives 0, 0.5 and 1.
  const double params[] = {2, 4, 6};
  // The second point starts with 0.1, which float and double round differently, so reading entry 3
  // back tells which precision was stored.
  const double points[] = {0, 0, 0, 0.1, 0.2, 0.3, 1, 1, 1};
  struct Case {
    const int* format;
    bool floats, doubles;
  };
  const int zero = 0, one = 1, two = 2;
  // No format and format 0 store floats, format 1 stores doubles, and format 2 stores no
  // coordinates at all while the parameters are still filled.
  for (const Case& c :
       {Case{nullptr, true, false}, Case{&zero, true, false}, Case{&one, false, true}, Case{&two, false, false}}) {
    // Each case needs its own record, since Fill refuses one that already holds data.
    MekEdgeWTData edge(_Memory);
    ASSERT_EQ(edge.Fill(3, params, points, nullptr, c.format), S_OK);
    EXPECT_THAT(Ws(edge), ElementsAre(0.0, 0.5, 1.0));
    EXPECT_EQ(edge.GetNbIndices0(), 3);
    MekMathPolyBuffers* local = nullptr;
    ASSERT_EQ(edge.GetLocalData(local), S_OK);
    EXPECT_EQ(!local->GetVertexCoordinates().empty(), c.floats);
    EXPECT_EQ(!local->GetVertexDoubleCoordinates().empty(), c.doubles);
    if (c.floats) {
      EXPECT_EQ(local->GetVertexCoordinates()[3], 0.1f);
    }
    if (c.doubles) {
      EXPECT_EQ(local->GetVertexDoubleCoordinates()[3], 0.1);
    }
    // The limits stay in the curve's own parameters, 2 and 6, although the stored list runs from 0
    // to 1. The orientation is 1 because the parameters ascend.
    double smaller = 0, larger = 0;
    int orientation = 0;
    edge.GetBoundingLimits(smaller, larger, orientation);
    EXPECT_EQ(smaller, 2);
    EXPECT_EQ(larger, 6);
    EXPECT_EQ(orientation, 1);
  }
}

TEST_F(ClassicRecords, FillRefusesASecondCacheAndCopiesTheChain) {
  // Both caches live on the stack and are linked in both directions. The record has to make its
  // own chain of them: its first entry has another address than the one passed in, and its second
  // is reached through GetNext with 0.75.
  MekTessPointOnEdgeCache first(0.25), second(0.75);
  first.SetNext(&second);
  second.SetPrevious(&first);
  // Descending parameters: the limits are still given as smaller and larger, and only the
  // orientation of -1 tells that the edge was sampled from 6 down to 2.
  const double params[] = {6, 2}, points[6] = {};
  MekEdgeWTData edge(_Memory);
  ASSERT_EQ(edge.Fill(2, params, points, &first, nullptr), S_OK);
  ASSERT_NE(edge.GetFirstTessPointOnEdgeCache(), &first);
  EXPECT_EQ(edge.GetFirstTessPointOnEdgeCache()->GetNext()->GetGlobalParameter(), 0.75);
  double smaller = 0, larger = 0;
  int orientation = 0;
  edge.GetBoundingLimits(smaller, larger, orientation);
  EXPECT_EQ(orientation, -1);
  // The capture starts after the successful Fill, so the text compared is that of the refused call
  // alone.
  TraceCapture trace;
  EXPECT_EQ(edge.Fill(2, params, points, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(trace.Text(), "error in MekEdgeWTData::Fill, already existing data!!\n");
}

// One point is both ends of a degenerate edge; equal ends of more points are spread evenly.
TEST_F(ClassicRecords, FillNeverDividesByZero) {
  // In both inputs the last parameter minus the first is 0, so the usual division is impossible.
  // The four equal values are spaced by position instead, i / 3 for i from 0 to 3.
  const double one[] = {3}, flat[] = {5, 5, 5, 5}, points[12] = {1, 2, 3};
  MekEdgeWTData single(_Memory), degenerate(_Memory);
  ASSERT_EQ(single.Fill(1, one, points, nullptr, nullptr), S_OK);
  EXPECT_THAT(Ws(single), ElementsAre(0.0, 1.0));
  MekMathPolyBuffers* local = nullptr;
  single.GetLocalData(local);
  // The single point is stored twice, so that the parameters 0 and 1 each have a vertex of their
  // own.
  EXPECT_THAT(local->GetVertexCoordinates(), ElementsAre(1, 2, 3, 1, 2, 3));
  ASSERT_EQ(degenerate.Fill(4, flat, points, nullptr, nullptr), S_OK);
  EXPECT_THAT(Ws(degenerate), ElementsAre(0.0, 1.0 / 3, 2.0 / 3, 1.0));
}

// Edge (0, 0.5, 1) merged with a use (0, 0.25, 0.5, 1): the order list visits 1, 4, 2, 3.
TEST_F(ClassicRecords, SetWTDataWritesTheListAndTheIndexArrayInTheEdgesSense) {
  const double params[] = {0, 0.5, 1}, points[9] = {};
  // Nodes number the values from 1 in the order they were added, so the inserted 0.25 is node 4
  // although it comes second along the edge. The order list alone gives the sequence.
  MekRawColldouble values{0, 0.5, 1, 0.25};
  MekPolyIntDoublyLinkedList order;
  for (const int node : {1, 2, 3}) order.Append(node);
  order.InsertBefore(2, 4);
  // The sense changes the index array and not the parameters. Walked backwards the merged points
  // are 1, 0.5, 0.25 and 0; the edge's own ones are numbered 1, 2 and 3 in that direction and the
  // inserted one gets 0, which gives 1, 2, 0, 3.
  for (const auto& [sense, expected] : {std::pair{1, std::vector<int>{1, 0, 2, 3}}, {-1, {1, 2, 0, 3}}}) {
    MekEdgeWTData edge(_Memory);
    edge.SetSens(sense);
    ASSERT_EQ(edge.Fill(3, params, points, nullptr, nullptr), S_OK);
    ASSERT_EQ(edge.SetWTData(values, order), S_OK);
    // The merged count grows to 4 while the count of the edge's own points stays 3, so both remain
    // known after the merge.
    EXPECT_EQ(edge.GetNbIndices(), 4);
    EXPECT_EQ(edge.GetNbIndices0(), 3);
    EXPECT_THAT(Ws(edge), ElementsAre(0, 0.25, 0.5, 1));
    EXPECT_THAT(IndexArray(edge), ElementsAreArray(expected));
    // New merged buffers hold coordinates of the local precision and no vectors until written.
    EXPECT_EQ(edge.GetMergedBuffers()->GetVertexCoordinates().size(), 12u);
    EXPECT_FALSE(edge.IsWTDataFilled());
  }
  // A merge needs the edge's own points first: without a Fill, SetWTData fails even for valid
  // lists.
  MekEdgeWTData unfilled(_Memory);
  EXPECT_EQ(unfilled.SetWTData(values, order), E_FAIL);
}

TEST_F(ClassicRecords, SetWTDataWithAnOrderOfAnotherSizeLeavesEmptyBuffersOfTheRightSize) {
  const double params[] = {0, 1}, points[6] = {};
  MekEdgeWTData edge(_Memory);
  ASSERT_EQ(edge.Fill(2, params, points, nullptr, nullptr), S_OK);
  MekPolyIntDoublyLinkedList order;
  order.Append(1);
  // Three values meet an order of one node. The call still succeeds, and the size comes from the
  // values, so parameters and indices are three zeros each. A caller cannot tell this from the
  // status.
  ASSERT_EQ(edge.SetWTData(MekRawColldouble{0, 0.5, 1}, order), S_OK);
  EXPECT_THAT(Ws(edge), ElementsAre(0, 0, 0));
  EXPECT_THAT(IndexArray(edge), ElementsAre(0, 0, 0));
}

// A body's records live in its arena; destroying the container undoes every one of them there.
// The vertex that a loop of the face reduces to gets a record bound to the face, unless it has one: that one stays as
// it was.
TEST_F(ClassicRecords, LoopsOfAFaceLeaveAnExistingVertexRecordAsItWas) {
  const SampleBody sheet = MakeBuiltInBody("face_with_inner_cells");
  MekFace& face = *sheet._Body->GetFaces()[0];
  MekVertex* full = nullptr;
  // The loop that has shrunk to a vertex is recognised by its single cell. The assertion below
  // stops the test if the body has no such loop.
  for (const auto [domain, location] : face.GetBoundaries())
    if (domain->GetNbCells() == 1) full = MekCast<MekVertex>(domain->GetCells()[0]._Cell);
  ASSERT_NE(full, nullptr);
  MekEdge* edge = sheet._Body->GetEdges()[0];
  for (const bool existing : {false, true}) {
    MekWTData data(_Memory);
    if (existing) {
      MekVertexWTData* made = nullptr;
      ASSERT_EQ(data.AddVertexWTData(*full, made), S_OK);
      made->SetVertex(full);
      // The record is bound to an edge with the value 2, which differs from the face and 0 that
      // InitLoopsWTData writes into a new record. An overwrite would therefore show in both
      // results.
      made->AddBoundedCells(edge, 2);
    }
    MekFaceWTData record(_Memory);
    record.SetFace(&face);
    ASSERT_EQ(record.InitLoopsWTData(&data), S_OK);
    // One record in both rounds: the loop either adds the vertex or finds it, and never enters it
    // twice.
    ASSERT_EQ(data.GetNbVertices(), 1);
    short how = -1;
    EXPECT_EQ(data.GetVertexWTData(full)->GetBoundedCells(how), existing ? static_cast<MekCell*>(edge) : &face);
    EXPECT_EQ(how, existing ? 2 : 0);
    EXPECT_NE(record.GetVertexInFaceMap(), nullptr);
  }
}

// A use is complete with both its edge curve and its p-curve; the others are counted and reported.
TEST_F(ClassicRecords, VerifyCountsTheUsesThatLackEitherCurve) {
  const SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  MekEdge* edge = nullptr;
  // Takes the first edge that has a p-curve on this face for its side there; the test on edge
  // keeps later matches from replacing it.
  for (MekEdge* each : box._Body->GetEdges())
    if (!edge && each->GetPCurve(face, each->GetSideInFace(face))) edge = each;
  ASSERT_NE(edge, nullptr);
  MekEdgeCurve* curve = edge->GetCurve();
  MekPCurve* pcurve = edge->GetPCurve(face, edge->GetSideInFace(face));
  MekFaceWTData record(_Memory);
  record.SetFace(&face);
  record.SetTag(3);
  record.InitCurvesWTData(3);
  // One complete use, one without its p-curve and one without its edge curve, so 2 of the 3 are
  // missing something.
  for (const auto& [onCurve, onSurface] : {std::pair{curve, pcurve}, std::pair{curve, static_cast<MekPCurve*>(nullptr)},
                                           std::pair{static_cast<MekEdgeCurve*>(nullptr), pcurve}}) {
    auto* use = _Memory->Place<MekEdgeCurveWTData>(_Memory);
    use->SetOriginalCurve(onCurve, onSurface);
    record.AddCurveWTData(use);
  }
  const TraceCapture trace;
  int missing = 0;
  // Verify succeeds even when uses are incomplete. The number comes back through the argument and
  // in the trace, so a caller that looks at the status alone would miss it.
  EXPECT_EQ(record.Verify(missing), S_OK);
  EXPECT_EQ(missing, 2);
  EXPECT_EQ(trace.Text(), " WARNING MekFaceWTData::Verify() - Face : 3 - Nb Missing Edges =  2\n");
}

TEST_F(ClassicRecords, TheContainerPlacesItsRecordsInTheArenaAndWalksThemInEntryOrder) {
  // Stand-ins for three cells, which the records only point at; each is aligned as any cell would be.
  std::max_align_t cells[3];
  auto* faceCell = reinterpret_cast<MekFace*>(&cells[0]);
  auto* edgeCell = reinterpret_cast<MekEdge*>(&cells[1]);
  auto* vertexCell = reinterpret_cast<MekVertex*>(&cells[2]);
  {
    // The inner block ends the container's life while the arena is still there, so its records are
    // undone in memory that is still valid.
    MekWTData data(_Memory);
    MekFaceWTData* face = nullptr;
    MekEdgeWTData* edge = nullptr;
    MekVertexWTData* vertex = nullptr;
    ASSERT_EQ(data.AddFaceWTData(*faceCell, face), S_OK);
    ASSERT_EQ(data.AddEdgeWTData(*edgeCell, edge), S_OK);
    ASSERT_EQ(data.AddVertexWTData(*vertexCell, vertex), S_OK);
    // The arena has to have grown by more than the face and edge records together, which shows
    // that the container placed them there.
    EXPECT_GT(_Memory->GetAllocatedSize(), sizeof(MekFaceWTData) + sizeof(MekEdgeWTData));
    EXPECT_EQ(face->GetMemoryManager(), _Memory);
    EXPECT_EQ(data.GetFaceWTData(faceCell), face);
    // The edge was entered as an ordinary edge, so the lookup for wire edges does not find it.
    EXPECT_EQ(data.GetWireEdgeWTData(edgeCell), nullptr);
    auto* use = _Memory->Place<MekEdgeCurveWTData>(_Memory);
    use->SetFaceWTData(face);
    use->SetEdgeWTData(edge);
    ASSERT_EQ(face->InitCurvesWTData(1), S_OK);
    EXPECT_TRUE(face->AddCurveWTData(use));
    // A use already listed is refused, so adding it again leaves no duplicate on the face.
    EXPECT_FALSE(face->AddCurveWTData(use));
    edge->AddCurveWTData(use);
    EXPECT_TRUE(edge->IsLinkedTo(face));
    MekFaceWTDataIterator faces(data);
    faces.Begin();
    EXPECT_EQ(faces.GetFace(), faceCell);
    // There is one entry and two steps: the second step starts at the end and has to leave the
    // iterator there. The walk over the uses is checked in the same way below.
    ++faces;
    ++faces;
    EXPECT_TRUE(faces.End());
    MekEdgeCurveWTDataIter uses(*edge);
    uses.Begin();
    EXPECT_EQ(uses.Get(), use);
    ++uses;
    ++uses;
    EXPECT_TRUE(uses.End());
  }
  MekVertexWTData vertex;
  // Write access to the position is given once. A second request gets null, while reading stays
  // possible, so a caller has to check the pointer before it writes.
  ASSERT_NE(vertex.GetVertexPosition_ForUpdate(), nullptr);
  EXPECT_EQ(vertex.GetVertexPosition_ForUpdate(), nullptr);
  EXPECT_NE(vertex.GetVertexPosition(), nullptr);
}

// A face cache of n points in the combined form, with the given topology (vertex numbers, multiplied by 3 here) and
// edge lines.
struct CacheRecipe {
  int vertices = 4;
  std::vector<int> triangles = {};
  std::vector<std::vector<int>> strips = {};
  std::vector<std::vector<int>> fans = {};
  // Vertices are plain vertex numbers here. The parameters are given separately and may differ in
  // number from the vertices, which lets a recipe describe a faulty line or one without
  // parameters.
  struct Line {
    int tag;
    std::vector<int> vertices;
    std::vector<double> params;
  };
  std::vector<Line> lines = {};
  bool singleNormal = false;
  // When false, triangle, strip and fan corners are written as plain vertex numbers, which makes a
  // malformed cache. Line indices are multiplied by 3 either way.
  bool offsets = true;
};

// Builds the cache a recipe describes without checking it, so that malformed ones can be made too.
// The caller receives a reference and has to adopt it.
MekTessFaceDataCache* MakeCache(const CacheRecipe& recipe) {
  MekTessFaceDataCache* cache = MekTessFaceDataCache::New(static_cast<int>(recipe.lines.size()), true);
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(recipe.vertices, false, recipe.singleNormal);
  float* coordinates = buffers->GetVertexCoordinatesBuffer_ForUpdate();
  // Coordinate i has the value i, so vertex v lies at (3v, 3v + 1, 3v + 2) and a test can tell
  // from a number which entry it has read.
  for (int i = 0; i < 3 * recipe.vertices; ++i) coordinates[i] = static_cast<float>(i);
  float* normals = buffers->GetVertexVectorBuffer_ForUpdate();
  // Every normal is (0, 0, 1). The loop goes by the size of the vector buffer, as a recipe with a
  // single normal has room for one only.
  for (std::size_t i = 0; i < buffers->GetVertexVectors().size(); ++i) normals[i] = i % 3 == 2 ? 1.0f : 0.0f;
  const int scale = recipe.offsets ? 3 : 1;
  // All strips share one flat index buffer and all fans another, so the totals must be known
  // before InitializeTriangles sizes them.
  int stripIndices = 0, fanIndices = 0;
  for (const auto& s : recipe.strips) stripIndices += static_cast<int>(s.size());
  for (const auto& f : recipe.fans) fanIndices += static_cast<int>(f.size());
  buffers->InitializeTriangles(static_cast<int>(recipe.triangles.size() / 3), static_cast<int>(recipe.strips.size()),
                               stripIndices, static_cast<int>(recipe.fans.size()), fanIndices);
  for (std::size_t i = 0; i < recipe.triangles.size(); ++i)
    buffers->GetIsolatedTriangleBuffer_ForUpdate()[i] = scale * recipe.triangles[i];
  // The position runs on from one strip to the next, since only the counts separate them in the
  // flat buffer. It starts again at 0 for the fans, which have their own.
  int at = 0;
  for (std::size_t s = 0; s < recipe.strips.size(); ++s) {
    buffers->GetStripCountsBuffer_ForUpdate()[s] = static_cast<int>(recipe.strips[s].size());
    for (const int v : recipe.strips[s]) buffers->GetStripIndicesBuffer_ForUpdate()[at++] = scale * v;
  }
  at = 0;
  for (std::size_t f = 0; f < recipe.fans.size(); ++f) {
    buffers->GetFanCountsBuffer_ForUpdate()[f] = static_cast<int>(recipe.fans[f].size());
    for (const int v : recipe.fans[f]) buffers->GetFanIndicesBuffer_ForUpdate()[at++] = scale * v;
  }
  for (const CacheRecipe::Line& line : recipe.lines) {
    MekMathPolyBuffers::EdgeVertexLine& made =
        buffers->InitializeEdgeVertexLines(line.tag, static_cast<int>(line.vertices.size()));
    for (std::size_t i = 0; i < line.vertices.size(); ++i) made._Indices[i] = 3 * line.vertices[i];
    // Replaces the whole parameter vector, so its length is the recipe's and not the one the line
    // was initialised with.
    made._Params = line.params;
  }
  return cache;
}

class ClassicFaceRecord : public ClassicRecords {
 protected:
  // The local reference ends with this call. What a test reads from _Face afterwards lives on only
  // through what the record itself holds.
  MekStatus Take(const CacheRecipe& recipe) {
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(MakeCache(recipe));
    return _Face.TakeCachedMesh(*cache);
  }

  // Returns the separate triangles from the front of the array and keeps the whole array, up to
  // its capacity, in _Array. Strips and fans are written from the far end, so a test has to look
  // for them there.
  std::vector<unsigned> Triangles(unsigned char withDelta, unsigned& strips, unsigned& fans) {
    const unsigned* array = nullptr;
    unsigned capacity = 0, triangles = 0, stripVertices = 0, fanVertices = 0, vertices = 0;
    // Starts at 1 so that the check for 0 below proves the call wrote it: the array stays the
    // record's, and the caller must not free it.
    unsigned char oriented = 0, owned = 1;
    EXPECT_EQ(_Face.GetDataAsTriangles(array, capacity, triangles, strips, stripVertices, fans, fanVertices, vertices,
                                       oriented, owned, withDelta),
              S_OK);
    EXPECT_EQ(owned, 0);
    _Array = array ? std::vector<unsigned>(array, array + capacity) : std::vector<unsigned>{};
    return array ? std::vector<unsigned>(array, array + 3 * triangles) : std::vector<unsigned>{};
  }

  MekFaceWTData _Face{_Memory};
  std::vector<unsigned> _Array;
};

// Stored indices are checked once, when the cache is taken in; a cache that fails is not used.
TEST_F(ClassicFaceRecord, RefusesACacheWhoseIndicesDoNotFitItsVertices) {
  struct Case {
    const char* what;
    CacheRecipe recipe;
  };
  // A recipe has four vertices unless it says otherwise, so valid offsets are 0, 3, 6 and 9.
  // Corner 4 becomes 12, the first one outside, and line vertex 5 becomes 15. Without scaling,
  // corner 1 falls between two vertices.
  const Case cases[] = {
      {"a corner at the vertex count", {.triangles = {0, 1, 4}}},
      {"a strip corner beyond it", {.strips = {{0, 1, 2, 9}}}},
      {"an index not a multiple of 3", {.triangles = {0, 1, 2}, .offsets = false}},
      {"a line index beyond the mesh", {.triangles = {0, 1, 2}, .lines = {{7, {0, 5}, {0, 1}}}}},
      {"a line with fewer params than indices", {.triangles = {0, 1, 2}, .lines = {{7, {0, 1}, {0}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MekFaceWTData face(_Memory);
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(MakeCache(c.recipe));
    EXPECT_EQ(face.TakeCachedMesh(*cache), E_FAIL);
    // A refused cache leaves nothing behind: no vertices, no held cache and no local buffers.
    EXPECT_EQ(face.GetNbVertices(), 0u);
    MekTessFaceDataCache* held = face.GetData();
    EXPECT_EQ(held, nullptr);
    MekMathPolyBuffers* local = nullptr;
    EXPECT_EQ(face.GetLocalData(local), E_FAIL);
  }
  // A line may come without parameters: its vertices alone.
  EXPECT_EQ(Take({.triangles = {0, 1, 3}, .lines = {{7, {0, 3}, {0, 1}}, {8, {1, 2}, {}}}}), S_OK);
  EXPECT_EQ(_Face.GetNbVertices(), 4u);
  EXPECT_EQ(_Face.GetNbTriangles(), 1u);
}

// Lines of curve parameters are normalised in the record's own copy; the cell's cache keeps what its writer wrote.
TEST_F(ClassicFaceRecord, NormalisesLinesInItsOwnCopyOnly) {
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(
      MakeCache({.triangles = {0, 1, 2}, .lines = {{7, {0, 1, 2}, {-3, 2, 7}}, {8, {3}, {0.4}}, {9, {0, 2}, {0, 1}}}}));
  ASSERT_EQ(_Face.TakeCachedMesh(*cache), S_OK);
  // The record reads the cache's buffers in place.
  MekMathPolyBuffers* local = nullptr;
  ASSERT_EQ(_Face.GetLocalData(local), S_OK);
  EXPECT_EQ(local, cache->_PolyBuffers.Get());

  // A use reads its line through the record, normalised; the edge's tag selects it.
  MekEdgeWTData edge(_Memory);
  MekEdgeCurveWTData use(_Memory);
  use.SetFaceWTData(&_Face);
  use.SetEdgeWTData(&edge);
  // The use looks its line up by the edge's tag on each read, so changing the tag points the same
  // use at another line.
  const auto line = [&](unsigned tag) {
    edge.SetTag(tag);
    const double* params = nullptr;
    const int* indices = nullptr;
    int count = 0, vertices = 0;
    use.GetLocalParams(params, count);
    use.GetLocalVerticeIndices(indices, vertices);
    return std::pair(std::vector<double>(params, params + count), std::vector<int>(indices, indices + vertices));
  };
  EXPECT_THAT(line(7).first, ElementsAre(0, 0.5, 1));
  EXPECT_THAT(line(8).first, ElementsAre(0, 1));
  EXPECT_THAT(line(8).second, ElementsAre(9, 9));
  EXPECT_THAT(line(9).first, ElementsAre(0, 1));
  const double* inPlace = nullptr;
  int count = 0;
  // The tag is still 9 from the last call of the lambda, so this reads the line that needed no
  // normalising. The address shows that it comes straight from the cache.
  ASSERT_EQ(use.GetLocalParams(inPlace, count), S_OK);
  EXPECT_EQ(inPlace, cache->_PolyBuffers->GetEdgeVertexLine(9)->_Params.data());
  EXPECT_THAT(cache->_PolyBuffers->GetEdgeVertexLine(7)->_Params, ElementsAre(-3, 2, 7));
  EXPECT_THAT(cache->_PolyBuffers->GetEdgeVertexLine(8)->_Params, ElementsAre(0.4));

  edge.SetTag(7);
  EXPECT_EQ(use.GetNbParams(), 3);
  const double snapped[] = {0, 0.25, 1};
  // The number of values has to equal the line's three points; a shorter array is refused and the
  // line keeps its values.
  EXPECT_EQ(use.SetLocalParams(snapped, 2), E_FAIL);
  EXPECT_EQ(use.SetLocalParams(snapped, 3), S_OK);
  EXPECT_THAT(line(7).first, ElementsAre(0, 0.25, 1));
  EXPECT_THAT(cache->_PolyBuffers->GetEdgeVertexLine(7)->_Params, ElementsAre(-3, 2, 7));
  // A line read normalised is no snap of the cached one, which keeps its writer's form wherever it is handed out.
  const double moved[] = {0, 0.3, 1};
  EXPECT_EQ(use.SnapLocalParams(moved, 3), S_OK);
  EXPECT_THAT(line(7).first, ElementsAre(0, 0.3, 1));
  EXPECT_EQ(use.GetSnappedParams(count), nullptr);
  edge.SetTag(5);
  // No line has tag 5: reading the parameters fails, and their number is given as 0.
  EXPECT_EQ(use.GetLocalParams(inPlace, count), E_FAIL);
  EXPECT_EQ(use.GetNbParams(), 0);
}

// The merge's snap reaches every reader of the use, while the cached buffers, which a save streams, keep their values:
// the use takes a copy of its line only once a value moves.
TEST_F(ClassicFaceRecord, SnapsALineInTheUsesCopyOnly) {
  MekRef<MekTessFaceDataCache> cache =
      MekRef<MekTessFaceDataCache>::Adopt(MakeCache({.triangles = {0, 1, 2}, .lines = {{7, {0, 1, 2}, {0, 0.5, 1}}}}));
  ASSERT_EQ(_Face.TakeCachedMesh(*cache), S_OK);
  MekEdgeWTData edge(_Memory);
  edge.SetTag(7);
  MekEdgeCurveWTData use(_Memory);
  use.SetFaceWTData(&_Face);
  use.SetEdgeWTData(&edge);
  const std::vector<double>& cached = cache->_PolyBuffers->GetEdgeVertexLine(7)->_Params;
  // The second array differs from the cached line by 1e-13 in one value. That is still a different
  // double, and so enough to make the use take its copy.
  const double same[] = {0, 0.5, 1}, moved[] = {0, 0.5 + 1e-13, 1};
  ASSERT_EQ(use.SnapLocalParams(same, 3), S_OK);
  const double* params = nullptr;
  int count = 0;
  ASSERT_EQ(use.GetLocalParams(params, count), S_OK);
  // Equal addresses show that a snap to the same values made no copy, and GetSnappedParams answers
  // null as long as there is none.
  EXPECT_EQ(params, cached.data());
  EXPECT_EQ(use.GetSnappedParams(count), nullptr);
  ASSERT_EQ(use.SnapLocalParams(moved, 3), S_OK);
  ASSERT_EQ(use.GetLocalParams(params, count), S_OK);
  EXPECT_NE(params, cached.data());
  int snapped = 0;
  EXPECT_EQ(use.GetSnappedParams(snapped), params);
  EXPECT_EQ(snapped, 3);
  EXPECT_THAT(std::vector<double>(params, params + count), ElementsAre(0, 0.5 + 1e-13, 1));
  EXPECT_THAT(cached, ElementsAre(0, 0.5, 1));
  EXPECT_EQ(use.SnapLocalParams(moved, 2), E_FAIL);
}

TEST_F(ClassicFaceRecord, ReadsStripsAndFansAsTrianglesOfOneWinding) {
  // The triangle 0, 0, 0 has no area and is dropped in both readings. Strip 0, 1, 2, 3 gives (0,
  // 1, 2) and (2, 1, 3), the second with its first two corners swapped to keep the winding. Fan 0,
  // 3, 4, 5 gives (0, 3, 4) and (0, 4, 5). Results are vertex numbers, no longer offsets.
  ASSERT_EQ(Take({.vertices = 6, .triangles = {0, 0, 0, 3, 4, 5}, .strips = {{0, 1, 2, 3}}, .fans = {{0, 3, 4, 5}}}),
            S_OK);
  unsigned strips = 9, fans = 9;
  EXPECT_THAT(Triangles(0, strips, fans), ElementsAre(3, 4, 5, 0, 1, 2, 2, 1, 3, 0, 3, 4, 0, 4, 5));
  EXPECT_EQ(strips, 0u);
  EXPECT_EQ(fans, 0u);
  // Without delta segments, grouping keeps whole strips and fans.
  EXPECT_THAT(Triangles(1, strips, fans), ElementsAre(3, 4, 5));
  EXPECT_EQ(strips, 1u);
  EXPECT_EQ(fans, 1u);
  // From the end downwards: the strip's count and vertices, then the fan's.
  const std::size_t n = _Array.size();
  EXPECT_THAT(std::vector<unsigned>(_Array.rbegin(), _Array.rbegin() + 10), ElementsAre(4, 0, 1, 2, 3, 4, 0, 3, 4, 5));
  // Three entries for each of the 2 isolated, 2 strip and 2 fan triangles. The dropped triangle
  // still counts towards the room.
  EXPECT_EQ(n, 18u);
}

// A strip 1, 0, 3, 2, 5, 4, 7, 6 (six triangles) whose boundary line runs along vertices 0, 2, 4, 6; another face
// inserted one value on the edge. The triangles with the delta segment as a side come out separate, the others stay
// strips of the same winding, and a run that would start on an odd triangle gives that triangle separately.
TEST_F(ClassicFaceRecord, WithDeltaSplitsOnlyTheTrianglesOnADeltaSegment) {
  struct Case {
    double inserted;
    std::vector<unsigned> separate;
    // Each run is its vertex count followed by its vertices, read backwards from the end of the
    // array. In 5, 1, 0, 3, 2, 5, 4, 5, 4, 7, 6 the first run has five vertices and the second
    // four. A run of n vertices holds n - 2 triangles, so these are 3 and 2, and the separate one
    // makes six.
    std::vector<unsigned> runsFromTheEnd;
  };
  const Case cases[] = {
      // Segment 0-2: triangle 1 (3, 0, 2) has it; triangle 0 is a run of one.
      {0.25, {1, 0, 3, 3, 0, 2}, {6, 3, 2, 5, 4, 7, 6}},
      // Segment 2-4: triangle 3 (5, 2, 4) has it; triangles 0 to 2 and 4 to 5 stay strips.
      {0.6, {5, 2, 4}, {5, 1, 0, 3, 2, 5, 4, 5, 4, 7, 6}},
      // Segment 4-6: triangle 5 (7, 4, 6) has it; triangles 0 to 4 stay one strip.
      {0.9, {7, 4, 6}, {7, 1, 0, 3, 2, 5, 4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inserted);
    MekFaceWTData face(_Memory);
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(MakeCache(
        {.vertices = 8, .strips = {{1, 0, 3, 2, 5, 4, 7, 6}}, .lines = {{7, {0, 2, 4, 6}, {0, 0.5, 0.75, 1}}}}));
    ASSERT_EQ(face.TakeCachedMesh(*cache), S_OK);
    MekEdgeWTData edge(_Memory);
    edge.SetTag(7);
    const double params[] = {0, 0.5, 0.75, 1}, points[12] = {};
    ASSERT_EQ(edge.Fill(4, params, points, nullptr, nullptr), S_OK);
    MekPolyIntDoublyLinkedList order;
    for (const int node : {1, 2, 3, 4}) order.Append(node);
    // The node that the inserted value has to precede. For 0.6 it is node 3, whose value is 0.75,
    // and the merged order becomes 0, 0.5, 0.6, 0.75, 1. The list does not sort by itself, so a
    // wrong node would leave the parameters out of order.
    const int before = c.inserted < 0.5 ? 2 : c.inserted < 0.75 ? 3 : 4;
    order.InsertBefore(before, 5);
    ASSERT_EQ(edge.SetWTData(MekRawColldouble{0, 0.5, 0.75, 1, c.inserted}, order), S_OK);
    // The face owns its uses, placed in the arena as the builder places them.
    auto* use = _Memory->Place<MekEdgeCurveWTData>(_Memory);
    use->SetFaceWTData(&face);
    use->SetEdgeWTData(&edge);
    ASSERT_EQ(face.InitCurvesWTData(1), S_OK);
    face.AddCurveWTData(use);

    const unsigned* array = nullptr;
    unsigned capacity = 0, triangles = 0, strips = 0, stripVertices = 0, fans = 0, fanVertices = 0, vertices = 0;
    unsigned char oriented = 0, owned = 1;
    ASSERT_EQ(face.GetDataAsTriangles(array, capacity, triangles, strips, stripVertices, fans, fanVertices, vertices,
                                      oriented, owned, 1),
              S_OK);
    // The capacity covers all six triangles written separately, so it is the same wherever the
    // strip is cut.
    EXPECT_EQ(capacity, 18u);
    EXPECT_THAT(std::vector<unsigned>(array, array + 3 * triangles), ElementsAreArray(c.separate));
    const std::vector<unsigned> fromTheEnd(std::reverse_iterator(array + capacity),
                                           std::reverse_iterator(array + capacity - c.runsFromTheEnd.size()));
    EXPECT_THAT(fromTheEnd, ElementsAreArray(c.runsFromTheEnd));
    EXPECT_EQ(fans, 0u);
    // Every triangle is there once: separate ones plus strip triangles.
    EXPECT_EQ(triangles + stripVertices - 2 * strips, 6u);
  }
}

TEST_F(ClassicFaceRecord, GivesGeometryAndIsoLinesAsTheRebuildReadsThem) {
  ASSERT_EQ(Take({.vertices = 3, .triangles = {0, 1, 2}, .singleNormal = true}), S_OK);
  unsigned positions = 0, normals = 0, uvs = 0;
  const double *xyz = nullptr, *n = nullptr, *uv = nullptr;
  unsigned char owned = 1;
  // Positions, normals and texture coordinates are all asked for, and each has its own count. The
  // single normal is reported as 1 against 3 positions, so a reader must not index normals by
  // vertex here. Absent texture coordinates give 0 and null without making the call fail.
  ASSERT_EQ(_Face.GetDataGeometry(1, positions, xyz, 1, normals, n, 1, uvs, uv, owned), S_OK);
  EXPECT_EQ(positions, 3u);
  // Entry 4 is the y of vertex 1, which MakeCache set to 4. The cache holds floats and the record
  // gives doubles.
  EXPECT_EQ(xyz[4], 4.0);
  EXPECT_EQ(normals, 1u);
  EXPECT_THAT(std::vector<double>(n, n + 3), ElementsAre(0, 0, 1));
  EXPECT_EQ(uvs, 0u);
  EXPECT_EQ(uv, nullptr);
  EXPECT_EQ(owned, 0);
  // Starts at 5 so that the 0 afterwards shows the call sets the count even when there is no iso
  // line.
  int count = 5;
  EXPECT_EQ(_Face.GetIsoVertexLineIndicesBuffer(0, count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(_Face.GetNbIsoVertexLines(), 0);
  const MekMathPolyBuffers* buffers = nullptr;
  ASSERT_EQ(_Face.GetPolyBuffers(buffers), S_OK);
  // GetPolyBuffers hands out a reference of its own, which the caller has to give back.
  buffers->Release();
}

// A reset record is unfilled and takes a changed cache as a fresh one would.
TEST_F(ClassicFaceRecord, ResetLeavesTheRecordUnfilled) {
  ASSERT_EQ(Take({.triangles = {0, 1, 2}, .lines = {{7, {0, 1}, {0, 1}}}}), S_OK);
  _Face.SetNbSplits(2);
  _Face.Reset();
  EXPECT_EQ(_Face.GetNbVertices(), 0u);
  EXPECT_EQ(_Face.GetNbSplits(), 0u);
  MekMathPolyBuffers* local = nullptr;
  EXPECT_EQ(_Face.GetLocalData(local), E_FAIL);
  // Corner 4 fits only because this cache has five vertices; with the four of the first cache it
  // would be refused. Success shows that nothing of the old vertex count outlives the reset.
  ASSERT_EQ(Take({.vertices = 5, .triangles = {0, 1, 4}}), S_OK);
  EXPECT_EQ(_Face.GetNbVertices(), 5u);
}

}  // namespace
