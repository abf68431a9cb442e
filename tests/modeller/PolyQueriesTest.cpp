// The polyhedral queries of both modeller-side tessellators over caches that the body tessellation command wrote
// with the real mesher, and over hand-made caches whose faces disagree along an edge.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyCompactMesh.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekPolyRIXSurfaceVertex.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/MesherRuns.h"
#include "tests/support/Models.h"
#include "tests/support/PolyFaceViews.h"
#include "tests/support/RebuiltBody.h"
#include "tests/support/RefusedMemory.h"
#include "tests/support/UVCacheCommand.h"

namespace {

using Position = PolyPosition;

std::vector<SampleBody> CheckedBodies() {
  std::vector<SampleBody> bodies;
  for (const char* name : {"box", "cylinder", "sphere", "face_with_inner_cells"})
    bodies.push_back(MakeBuiltInBody(name));
  for (const char* name : {"shape_torus", "printer_rail_spoolholder", "electronic_sot_665"})
    if (std::filesystem::exists(ModelsFolder() / (std::string(name) + ".body")))
      bodies.push_back(ReadBodyFile(ModelsFolder() / (std::string(name) + ".body")));
  return bodies;
}

// Both tessellators hold the body; the classic one lays it out whole.
void SetBodyOf(MekRIXZorTessellator& tessellator, MekBody& body) { tessellator.SetBody(&body); }
void SetBodyOf(MekRIXTessellator& tessellator, MekBody& body) { tessellator.SetBody(&body, 1); }
void DropBodyOf(MekRIXZorTessellator& tessellator) { tessellator.SetBody(nullptr); }
void DropBodyOf(MekRIXTessellator& tessellator) { tessellator.SetBody(nullptr, 0); }

}  // namespace

// A reader made after the command has cached the body meshes nothing: every face comes from its cache, faces meet
// bit for bit along their edges, and a solid's faces weld into a closed body of about its volume.
template <class Tessellator>
void ExpectEveryFaceReadWithoutMeshingAndClosed(const char* family) {
  for (SampleBody& sample : CheckedBodies()) {
    const std::string name = sample._Name + " (" + family + ")";
    UVCachedBody cached(sample);
    ASSERT_EQ(cached.Update(), S_OK) << name;
    Tessellator reader(cached.parameter, sample._Factory.get());
    SetBodyOf(reader, *sample._Body);
    const MesherRuns runs;
    std::map<const MekFace*, FaceView> views;
    WeldedTriangles welded;
    for (MekFace* face : sample._Body->GetFaces()) {
      FaceView& view = views[face] = Query(reader, *face);
      ASSERT_EQ(view.status, S_OK) << name;
      ASSERT_TRUE(view.surface) << name;
      welded.Add(*view.surface);
    }
    EXPECT_EQ(runs.Count(), 0) << name;
    for (MekEdge* edge : sample._Body->GetEdges()) {
      const std::vector<MekFace*> faces = FacesAlong(*sample._Body, *edge);
      if (faces.size() != 2) continue;
      const std::vector<Position> first = views[faces[0]].LineOf(*edge), second = views[faces[1]].LineOf(*edge);
      EXPECT_GE(first.size(), 2u) << name << " edge " << edge->GetPersistentTag();
      EXPECT_TRUE(SamePoints(first, second)) << name << " edge " << edge->GetPersistentTag();
    }
    if (!sample._IsSolid) continue;
    RebuiltBody body;
    welded.Finish(body);
    EXPECT_TRUE(body.IsClosed()) << name << ": " << body.openBars << " open bars (" << body.firstOpenBar << "), volume "
                                 << body.signedVolume;
    if (sample._Volume && sample._Area) {
      EXPECT_NEAR(body.signedVolume, *sample._Volume, sample._Sag * *sample._Area) << name;
    }
  }
}

TEST(UVPolyQueries, ReadEveryFaceFromTheCommandsCachesWithoutMeshingAndTheFacesClose) {
  ExpectEveryFaceReadWithoutMeshingAndClosed<MekRIXZorTessellator>("UV");
}

TEST(ClassicPolyQueries, ReadEveryFaceFromTheCommandsCachesWithoutMeshingAndTheFacesClose) {
  ExpectEveryFaceReadWithoutMeshingAndClosed<MekRIXTessellator>("classic");
}

// Clearing one face's cache makes that face alone meshed again, and it still meets its neighbour exactly.
template <class Tessellator>
void ExpectAClearedFaceMeshedAloneToMeetItsNeighbour() {
  SampleBody sample = MakeBuiltInBody("box");
  UVCachedBody cached(sample);
  ASSERT_EQ(cached.Update(), S_OK);
  Tessellator reader(cached.parameter, sample._Factory.get());
  SetBodyOf(reader, *sample._Body);
  MekFace& cleared = *sample._Body->GetFaces()[0];
  MekEdge* shared = nullptr;
  MekFace* neighbour = nullptr;
  for (MekEdge* edge : sample._Body->GetEdges()) {
    const std::vector<MekFace*> faces = FacesAlong(*sample._Body, *edge);
    if (faces.size() == 2 && (faces[0] == &cleared || faces[1] == &cleared)) {
      shared = edge;
      neighbour = faces[0] == &cleared ? faces[1] : faces[0];
      break;
    }
  }
  ASSERT_NE(neighbour, nullptr);
  // Both faces completed first: the clearing must take them out of what the reader completed.
  ASSERT_EQ(Query(reader, cleared).status, S_OK);
  const FaceView before = Query(reader, *neighbour);
  ASSERT_EQ(reader.ClearFaceCache(cleared), S_OK);

  const MesherRuns runs;
  const FaceView again = Query(reader, cleared);
  const FaceView around = Query(reader, *neighbour);
  EXPECT_EQ(runs.Count(), 1);
  ASSERT_EQ(again.status, S_OK);
  ASSERT_EQ(around.status, S_OK);
  EXPECT_GE(again.LineOf(*shared).size(), 2u);
  EXPECT_TRUE(SamePoints(again.LineOf(*shared), around.LineOf(*shared)));
}

TEST(UVPolyQueries, AFaceWhoseCacheWasClearedIsMeshedAloneAndMeetsItsNeighbour) {
  ExpectAClearedFaceMeshedAloneToMeetItsNeighbour<MekRIXZorTessellator>();
}

TEST(ClassicPolyQueries, AFaceWhoseCacheWasClearedIsMeshedAloneAndMeetsItsNeighbour) {
  ExpectAClearedFaceMeshedAloneToMeetItsNeighbour<MekRIXTessellator>();
}

namespace {

MekTessellateParam WithWs(MekTessellateParam parameter);

// The fixture cylinder cached by hand, its bottom lid finer along the rim than the wall, so that the wall must take
// 16 delta vertices there.
template <class Tessellator>
class PolyQueriesOnDeltas : public ::testing::Test {
 protected:
  PolyQueriesOnDeltas() {
    parameter.GetTessellateParamCache(key);
    wall = cylinder._Body->GetFaces()[0];
    bottom = cylinder._Body->GetFaces()[1];
    const FinerLidCaches caches = CylinderCachesWithAFinerLid(cylinder);
    rim = caches._Rim;
    vertexCounts = caches._VertexCounts;
    EXPECT_TRUE((FileFixtureCaches<MekTessEdgeCacheAccess, MekTessFaceCacheAccess>(caches, key)));
    SetBodyOf(tessellator, *cylinder._Body);
  }
  ~PolyQueriesOnDeltas() override { tessellator.ClearBodyCache(*cylinder._Body); }

  // Each request for memory refused in turn while a fresh tessellator over the cylinder answers the query: the
  // answer is the usual one or the refusal, and the same tessellator asked again, with memory given, answers as
  // usual. The count of refused answers.
  template <class Outcome, class Ask>
  int SweepFreshTessellators(const Outcome& usual, Ask ask) {
    int refusals = 0;
    std::unique_ptr<Tessellator> fresh;
    RefuseEachRequest(
        [&](long n) {
          WithMemoryGiven([&] {
            fresh = std::make_unique<Tessellator>(parameter, cylinder._Factory.get());
            SetBodyOf(*fresh, *cylinder._Body);
          });
          const Outcome refused = ask(*fresh);
          if (refused.status == S_OK) {
            EXPECT_EQ(refused, usual) << n;
          } else {
            EXPECT_EQ(refused.status, E_OUTOFMEMORY) << n;
            ++refusals;
          }
        },
        [&](long n) {
          EXPECT_EQ(ask(*fresh), usual) << n;
          fresh.reset();
        });
    return refusals;
  }

  SampleBody cylinder = FixtureCylinder();
  MekTessellateParam parameter = WithWs(MekTessellateParam(nullptr, 0.1, MekTessellateParam::Classic));
  MekTessellateParamCache key;
  MekFace* wall = nullptr;
  MekFace* bottom = nullptr;
  MekEdge* rim = nullptr;
  std::map<const MekFace*, int> vertexCounts;
  Tessellator tessellator{parameter, cylinder._Factory.get()};
};

using Families = ::testing::Types<MekRIXZorTessellator, MekRIXTessellator>;
TYPED_TEST_SUITE(PolyQueriesOnDeltas, Families);

MekTessellateParam WithWs(MekTessellateParam parameter) {
  parameter.DoGenerateVertexWs(1);
  return parameter;
}

bool HasVertexAtOrigin(const MekIPolySurface& surface) {
  for (int vertex = 1; vertex <= surface.GetNbVertices(); ++vertex) {
    MekMathPoint point;
    surface.GetVertexPosition(vertex, point);
    if (point.GetX() == 0 && point.GetY() == 0 && point.GetZ() == 0) return true;
  }
  return false;
}

}  // namespace

// Both faces along the rim carry its merged points at the same positions, each with the curve parameter it was
// placed at; the wall has room for the points it adds, and no vertex is left unplaced.
TYPED_TEST(PolyQueriesOnDeltas, BothFacesCarryTheMergedPointsOfTheEdgeWithTheirCurveParameters) {
  const MesherRuns runs;
  const FaceView side = Query(this->tessellator, *this->wall);
  const FaceView lid = Query(this->tessellator, *this->bottom);
  EXPECT_EQ(runs.Count(), 0);
  ASSERT_EQ(side.status, S_OK);
  ASSERT_EQ(lid.status, S_OK);
  EXPECT_EQ(side.LineOf(*this->rim).size(), 33u);
  EXPECT_TRUE(SamePoints(side.LineOf(*this->rim), lid.LineOf(*this->rim)));
  EXPECT_EQ(side.surface->GetNbVertices(), this->vertexCounts[this->wall] + 16);
  EXPECT_EQ(lid.surface->GetNbVertices(), this->vertexCounts[this->bottom]);
  EXPECT_FALSE(HasVertexAtOrigin(*side.surface));
  EXPECT_FALSE(HasVertexAtOrigin(*lid.surface));

  MekIPolySurfaceVertexLine* line = nullptr;
  ASSERT_TRUE(side.lines.Locate(this->rim, line));
  const MekRef<MekIPolySurfaceVertexLine> held = MekRef<MekIPolySurfaceVertexLine>::Adopt(line);
  MekRef<MekIPolyCurveVertexWConstLayer> ws;
  ASSERT_EQ(line->GetVertexWConstLayer(ws), S_OK);
  ASSERT_TRUE(ws);
  for (int k = 1; k <= line->GetNbVertices(); ++k) {
    double w = 0;
    ASSERT_EQ(ws->Get(k, w), S_OK);
    MekMathPoint onLine;
    line->GetVertexPosition(k, onLine);
    // The cached points are floats; the points the wall adds are placed on the curve.
    EXPECT_LT(onLine.DistanceTo(this->rim->GetCurve()->EvalPoint(this->rim->GetCurve()->CreateParam(w))), 1e-6) << k;
  }
}

// Alone, a face is read by itself: no room for points it would add, and each line as long as its own use.
TYPED_TEST(PolyQueriesOnDeltas, AloneAFaceKeepsItsOwnPointsAlongEveryEdge) {
  const FaceView side = Query(this->tessellator, *this->wall, 1);
  ASSERT_EQ(side.status, S_OK);
  EXPECT_EQ(side.surface->GetNbVertices(), this->vertexCounts[this->wall]);
  EXPECT_EQ(side.LineOf(*this->rim).size(), 17u);
  EXPECT_FALSE(HasVertexAtOrigin(*side.surface));
}

// The line map repeats, on the caller's surface, the vertices of the lines that the surface came with.
TYPED_TEST(PolyQueriesOnDeltas, TheLineMapRepeatsTheLinesOfTheSurface) {
  const FaceView side = Query(this->tessellator, *this->wall);
  ASSERT_EQ(side.status, S_OK);
  MekMapOfEdgeToPolySurfaceVertexLine filled;
  ASSERT_EQ(this->tessellator.FillEdgeToPolyLineMap(this->wall, side.surface.Get(), &filled), S_OK);
  for (MekEdge* edge : this->cylinder._Body->GetEdges()) {
    MekIPolySurfaceVertexLine* made = nullptr;
    MekIPolySurfaceVertexLine* given = nullptr;
    ASSERT_TRUE(filled.Locate(edge, made)) << edge->GetPersistentTag();
    ASSERT_TRUE(side.lines.Locate(edge, given)) << edge->GetPersistentTag();
    const MekRef<MekIPolySurfaceVertexLine> heldMade = MekRef<MekIPolySurfaceVertexLine>::Adopt(made);
    const MekRef<MekIPolySurfaceVertexLine> heldGiven = MekRef<MekIPolySurfaceVertexLine>::Adopt(given);
    ASSERT_EQ(made->GetNbVertices(), given->GetNbVertices());
    EXPECT_EQ(made->GetSurface(), side.surface.Get());
    for (int k = 1; k <= made->GetNbVertices(); ++k) EXPECT_EQ(made->GetSurfaceVertex(k), given->GetSurfaceVertex(k));
  }
}

// The rim's poly curve carries the merged points at the positions that the faces have them, and its vertex as a
// curve vertex with its support.
TYPED_TEST(PolyQueriesOnDeltas, TheEdgesCurveHasTheMergedPointsWhereTheFacesHaveThem) {
  const FaceView side = Query(this->tessellator, *this->wall);
  MekMapOfVertexToPolyCurveVertex ends;
  MekIPolyCurve* curve = nullptr;
  short status = 0;
  ASSERT_EQ(this->tessellator.GetPolyCurve(*this->rim, curve, &ends, &status, 0), S_OK);
  const auto held = MekRef<MekIPolyCurve>::Adopt(curve);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(curve->GetNbVertices(), 33);
  EXPECT_TRUE(SamePoints(PositionsOf(*curve), side.LineOf(*this->rim)));
  MekIPolyPoint* end = nullptr;
  ASSERT_TRUE(ends.Locate(this->rim->GetStartVertex(), end));
  const auto heldEnd = MekRef<MekIPolyPoint>::Adopt(end);
  MekMathPoint position;
  ASSERT_EQ(end->GetPosition(position), S_OK);
  EXPECT_LT(position.DistanceTo(this->rim->GetStartVertex()->GetPoint()->GetMathPoint()), 1e-6);
}

// The wall's buffers: rebuilt with the points it adds on the rim, none left at the origin; read alone, the stored
// buffers themselves.
TYPED_TEST(PolyQueriesOnDeltas, TheFacesBuffersAddItsSplitPointsOrComeAsStoredAlone) {
  const MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  ASSERT_EQ(this->tessellator.GetPolyBuffers(*this->wall, buffers, orientation, 0), S_OK);
  ASSERT_NE(buffers, nullptr);
  const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  EXPECT_EQ(buffers->GetNbVertices(), this->vertexCounts[this->wall] + 16);
  const std::vector<double>& doubles = buffers->GetVertexDoubleCoordinates();
  const std::vector<float>& floats = buffers->GetVertexCoordinates();
  for (int k = 0; k < buffers->GetNbVertices(); ++k) {
    const auto at = 3 * static_cast<std::size_t>(k);
    const bool atOrigin = doubles.size() > at + 2 ? doubles[at] == 0 && doubles[at + 1] == 0 && doubles[at + 2] == 0
                                                  : floats[at] == 0 && floats[at + 1] == 0 && floats[at + 2] == 0;
    EXPECT_FALSE(atOrigin) << k;
  }

  const MekMathPolyBuffers* stored = nullptr;
  ASSERT_EQ(this->tessellator.GetPolyBuffers(*this->wall, stored, orientation, 1), S_OK);
  const auto heldStored = MekRef<const MekMathPolyBuffers>::Adopt(stored);
  MekTessFaceCacheAccess access;
  access.SetCell(*this->wall);
  const MekTessDataCache* cache = nullptr;
  ASSERT_EQ(access.GetDataCache(this->key, nullptr, cache), S_OK);
  const auto heldCache = MekRef<const MekTessDataCache>::Adopt(cache);
  EXPECT_EQ(stored, dynamic_cast<const MekTessFaceDataCache*>(cache)->_PolyBuffers.Get());
}

// The classic queries' modes over the fixture cylinder, each against the answer it must match.
class ClassicPolyQueriesOnDeltas : public PolyQueriesOnDeltas<MekRIXTessellator> {};

// Global mode reads a face alone, as the local forms do: no room for the points its neighbours would add, and the
// stored buffers themselves.
TEST_F(ClassicPolyQueriesOnDeltas, GlobalModeReadsAFaceAlone) {
  tessellator.SetGlobalMode(1);
  const FaceView side = Query(tessellator, *wall);
  ASSERT_EQ(side.status, S_OK);
  EXPECT_EQ(side.surface->GetNbVertices(), vertexCounts[wall]);
  EXPECT_EQ(side.LineOf(*rim).size(), 17u);
  const MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  ASSERT_EQ(tessellator.GetPolyBuffers(*wall, buffers, orientation, 0), S_OK);
  const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  EXPECT_EQ(buffers->GetNbVertices(), vertexCounts[wall]);
}

// The plain, list and map forms give the same surface; the orientation short is given only when asked for, from the
// face against its mesh; Ws come only when the parameters ask for them; a body not laid out at once is read the same.
TEST_F(ClassicPolyQueriesOnDeltas, TheFormsFlagsAndPreparationGiveTheSameSurface) {
  const FaceView mapped = Query(tessellator, *wall);
  ASSERT_EQ(mapped.status, S_OK);
  int o = 0;
  ASSERT_EQ(tessellator.GetFaceVsMeshOrientation(*wall, o), S_OK);
  EXPECT_EQ(mapped.orientation, o == 1 || o == -1 ? o : 2);

  MekIPolySurface* plain = nullptr;
  ASSERT_EQ(tessellator.GetPolySurface(*wall, plain, nullptr, 0), S_OK);
  const auto heldPlain = MekRef<MekIPolySurface>::Adopt(plain);
  EXPECT_EQ(plain->GetNbVertices(), mapped.surface->GetNbVertices());
  MekListPtrMekIPolySurfaceVertexLine lines;
  MekIPolySurface* listed = nullptr;
  ASSERT_EQ(tessellator.GetPolySurface(*wall, listed, &lines, static_cast<MekListPtrMekIPolySurfaceVertex*>(nullptr),
                                       nullptr, 0),
            S_OK);
  const auto heldListed = MekRef<MekIPolySurface>::Adopt(listed);
  EXPECT_EQ(listed->GetNbVertices(), mapped.surface->GetNbVertices());
  EXPECT_EQ(lines.Size(), mapped.lines.Size());
  for (MekIPolySurfaceVertexLine* line : lines) line->Release();

  MekTessellateParam withoutWs = parameter;
  withoutWs.DoGenerateVertexWs(0);
  MekRIXTessellator plainReader(withoutWs, cylinder._Factory.get());
  plainReader.SetBody(cylinder._Body, 0);
  const FaceView unprepared = Query(plainReader, *wall);
  ASSERT_EQ(unprepared.status, S_OK);
  EXPECT_EQ(unprepared.surface->GetNbVertices(), mapped.surface->GetNbVertices());
  EXPECT_TRUE(SamePoints(unprepared.LineOf(*rim), mapped.LineOf(*rim)));
  for (const FaceView* view : {&mapped, &unprepared}) {
    MekIPolySurfaceVertexLine* line = nullptr;
    ASSERT_TRUE(view->lines.Locate(rim, line));
    const auto heldLine = MekRef<MekIPolySurfaceVertexLine>::Adopt(line);
    MekRef<MekIPolyCurveVertexWConstLayer> ws;
    line->GetVertexWConstLayer(ws);
    EXPECT_EQ(static_cast<bool>(ws), view == &mapped);
  }
}

// A vertex that the working data do not know is placed by the builder's free-vertex tessellation, at its point.
TEST_F(ClassicPolyQueriesOnDeltas, AVertexTheWorkingDataDoNotKnowIsPlacedAtItsPoint) {
  const SampleBody other = MakeBuiltInBody("box");
  MekVertex& stranger = *other._Body->GetVertices()[0];
  double* xyz = nullptr;
  ASSERT_EQ(tessellator.GetVertexCoordinates(stranger, xyz), S_OK);
  ASSERT_NE(xyz, nullptr);
  const std::unique_ptr<double[]> held(xyz);
  EXPECT_EQ(MekMathPoint(xyz).DistanceTo(stranger.GetPoint()->GetMathPoint()), 0.0);
  MekIPolyPoint* point = nullptr;
  ASSERT_EQ(tessellator.GetPolyPoint(stranger, point), S_OK);
  const auto heldPoint = MekRef<MekIPolyPoint>::Adopt(point);
  MekMathPoint position;
  ASSERT_EQ(point->GetPosition(position), S_OK);
  EXPECT_LT(position.DistanceTo(stranger.GetPoint()->GetMathPoint()), 1e-6);
}

// A face meshed by a run without a held body is read from the records that run left (the sanitizers watch this).
template <class Tessellator>
void ExpectAFaceOfALoneRunToBeRead() {
  SampleBody sample = MakeBuiltInBody("box");
  const MekTessellateParam parameter(nullptr, sample._Sag);
  Tessellator tessellator(parameter, sample._Factory.get());
  MekFace& face = *sample._Body->GetFaces()[0];
  ASSERT_FALSE(MekFailed(tessellator.UpdateFaceCache(face)));
  const FaceView view = Query(tessellator, face);
  EXPECT_EQ(view.status, S_OK);
  ASSERT_TRUE(view.surface);
  EXPECT_GE(view.surface->GetNbVertices(), 4);
  EXPECT_EQ(view.lines.Size(), 4);
  tessellator.ClearBodyCache(*sample._Body);
}

TEST(UVPolyQueries, AFaceOfALoneRunIsRead) { ExpectAFaceOfALoneRunToBeRead<MekRIXZorTessellator>(); }

TEST(ClassicPolyQueries, AFaceOfALoneRunIsRead) { ExpectAFaceOfALoneRunToBeRead<MekRIXTessellator>(); }

// A vertex lying in a face is kept only by the run that meshed it: the tessellator that cached the body gives it a
// surface vertex, a fresh one over the same caches does not.
TEST(UVPolyQueries, AnInnerVertexIsFoundOnlyByTheTessellatorThatMeshedIt) {
  SampleBody sample = MakeBuiltInBody("face_with_inner_cells");
  const MekTessellateParam parameter(nullptr, sample._Sag);
  MekRIXZorTessellator writer(parameter, sample._Factory.get());
  writer.SetWorkingMode(3);
  ASSERT_EQ(writer.UpdateCache(*sample._Body, 0), S_OK);
  MekVertex* inner = nullptr;
  for (MekVertex* vertex : sample._Body->GetVertices())
    if (std::ranges::none_of(vertex->GetCellsAround(sample._Body),
                             [](const MekCell* cell) { return cell->GetDimension() == 1; }))
      inner = vertex;
  ASSERT_NE(inner, nullptr);
  MekFace& face = *sample._Body->GetFaces()[0];

  const FaceView meshed = Query(writer, face);
  ASSERT_EQ(meshed.status, S_OK);
  MekIPolySurfaceVertex* found = nullptr;
  ASSERT_TRUE(meshed.vertices.Locate(inner, found));
  const MekRef<MekIPolySurfaceVertex> held = MekRef<MekIPolySurfaceVertex>::Adopt(found);
  MekMathPoint position;
  ASSERT_EQ(found->GetPosition(position), S_OK);
  EXPECT_LT(position.DistanceTo(inner->GetPoint()->GetMathPoint()), 1e-9);

  MekRIXZorTessellator reader(parameter, sample._Factory.get());
  reader.SetBody(sample._Body);
  const FaceView read = Query(reader, face);
  ASSERT_EQ(read.status, S_OK);
  EXPECT_FALSE(read.vertices.Locate(inner, found));
  writer.ClearBodyCache(*sample._Body);
}

// The vertex map takes the numbers that the rebuild puts at each edge's ends: at the vertices' positions, and a vertex
// mapped beforehand under another number fails the fill for good while the others are still mapped.
template <class Tessellator>
void ExpectTheVertexMapToTakeTheRebuildsNumbersAndKeepAFailure() {
  SampleBody sample = MakeBuiltInBody("box");
  UVCachedBody cached(sample);
  ASSERT_EQ(cached.Update(), S_OK);
  Tessellator reader(cached.parameter, sample._Factory.get());
  SetBodyOf(reader, *sample._Body);
  MekFace& face = *sample._Body->GetFaces()[0];
  const FaceView view = Query(reader, face);
  ASSERT_EQ(view.status, S_OK);
  MekMapOfVertexToPolySurfaceVertex filled;
  ASSERT_EQ(reader.FillVertexToPolyPointMap(&face, view.surface.Get(), &filled), S_OK);
  ASSERT_EQ(filled.Size(), 4);
  std::vector<MekVertex*> corners;
  for (MekMapOfVertexToPolySurfaceVertex::Iterator it(filled); !it.IsDone(); it.Next()) {
    corners.push_back(it.GetCell());
    const MekRef<MekIPolySurfaceVertex> mapped = MekRef<MekIPolySurfaceVertex>::Adopt(it.GetPolyObject());
    MekMathPoint position;
    ASSERT_EQ(mapped->GetPosition(position), S_OK);
    EXPECT_EQ(position.DistanceTo(it.GetCell()->GetPoint()->GetMathPoint()), 0.0);
    // The surface that the query handed out has its own vertex for the corner at that number.
    MekIPolySurfaceVertex* given = nullptr;
    ASSERT_TRUE(view.vertices.Locate(it.GetCell(), given));
    EXPECT_EQ(given->GetVertexNumber(), mapped->GetVertexNumber());
    given->Release();
  }

  // The end of the first edge, which the last edge does not meet: its failure must outlast the later edges.
  MekIPolySurfaceVertex* right = nullptr;
  ASSERT_TRUE(filled.Locate(corners[1], right));
  const int number = right->GetVertexNumber();
  right->Release();
  MekMapOfVertexToPolySurfaceVertex clashing;
  const auto other =
      MekRef<MekPolyRIXSurfaceVertex>::Adopt(new MekPolyRIXSurfaceVertex(corners[1], view.surface.Get(), number + 1));
  clashing.Insert(corners[1], other.Get());
  EXPECT_EQ(reader.FillVertexToPolyPointMap(&face, view.surface.Get(), &clashing), E_FAIL);
  EXPECT_EQ(clashing.Size(), 4);
}

TEST(UVPolyQueries, TheVertexMapTakesTheRebuildsNumbersAndKeepsAFailure) {
  ExpectTheVertexMapToTakeTheRebuildsNumbersAndKeepAFailure<MekRIXZorTessellator>();
}

TEST(ClassicPolyQueries, TheVertexMapTakesTheLinesNumbersPlusOneAndKeepsAFailure) {
  ExpectTheVertexMapToTakeTheRebuildsNumbersAndKeepAFailure<MekRIXTessellator>();
}

// Memory refused while a face's line map is filled is a failure of the fill: a map that the fill calls done holds,
// for every edge of the face, the vertices of the line that the face's surface came with.
TEST(ClassicPolyQueries, ALineMapCutShortIsAFailure) {
  SampleBody sample = MakeBuiltInBody("cylinder");
  UVCachedBody cached(sample);
  ASSERT_EQ(cached.Update(), S_OK);
  MekFace& face = *sample._Body->GetFaces()[0];
  int refused = 0;
  for (long nth = 1; nth < 100000; ++nth) {
    MekRIXTessellator reader(cached.parameter, sample._Factory.get());
    SetBodyOf(reader, *sample._Body);
    const FaceView view = Query(reader, face);
    ASSERT_EQ(view.status, S_OK);
    MekMapOfEdgeToPolySurfaceVertexLine filled;
    MekFailAllocation(nth);
    const MekStatus status = reader.FillEdgeToPolyLineMap(&face, view.surface.Get(), &filled);
    const bool wasRefused = MekFailAllocation(0) == 0;
    refused += wasRefused;
    if (wasRefused && MekFailed(status)) continue;
    EXPECT_EQ(status, S_OK) << nth;
    EXPECT_EQ(filled.Size(), view.lines.Size()) << nth;
    for (MekMapOfEdgeToPolySurfaceVertexLine::Iterator it(view.lines); !it.IsDone(); it.Next()) {
      const MekRef<MekIPolySurfaceVertexLine> given = MekRef<MekIPolySurfaceVertexLine>::Adopt(it.GetPolyObject());
      MekIPolySurfaceVertexLine* made = nullptr;
      ASSERT_TRUE(filled.Locate(it.GetCell(), made)) << nth;
      const MekRef<MekIPolySurfaceVertexLine> held = MekRef<MekIPolySurfaceVertexLine>::Adopt(made);
      ASSERT_EQ(made->GetNbVertices(), given->GetNbVertices()) << nth;
      for (int k = 1; k <= made->GetNbVertices(); ++k)
        EXPECT_EQ(made->GetSurfaceVertex(k), given->GetSurfaceVertex(k)) << nth;
    }
    if (!wasRefused) break;
  }
  EXPECT_GT(refused, 0);
}

// A face that the working data do not know: no surface, the failure's value as the iso-line count, and the face
// taken as running along its mesh.
TYPED_TEST(PolyQueriesOnDeltas, AFaceTheWorkingDataDoNotKnowGivesNothing) {
  const SampleBody other = MakeBuiltInBody("box");
  MekFace& stranger = *other._Body->GetFaces()[0];
  MekIPolySurface* surface = nullptr;
  EXPECT_EQ(this->tessellator.GetPolySurface(stranger, surface, nullptr, 0), E_FAIL);
  EXPECT_EQ(surface, nullptr);
  const FaceView side = Query(this->tessellator, *this->wall);
  ASSERT_EQ(side.status, S_OK);
  MekIPolySurfaceVertexLine** lines = nullptr;
  EXPECT_EQ(this->tessellator.GetPolySurfaceIsoVertexLines(stranger, *side.surface, lines),
            static_cast<unsigned>(E_FAIL));
  EXPECT_EQ(lines, nullptr);
  int orientation = 0;
  EXPECT_EQ(this->tessellator.GetFaceVsMeshOrientation(stranger, orientation), S_OK);
  EXPECT_EQ(orientation, 1);
}

// Queries once the body is let go read only records that stand (the sanitizers watch this), and still answer from
// the records the tessellator keeps.
TYPED_TEST(PolyQueriesOnDeltas, QueriesWithoutABodyReadOnlyStandingRecords) {
  ASSERT_EQ(Query(this->tessellator, *this->wall).status, S_OK);
  DropBodyOf(this->tessellator);
  EXPECT_EQ(Query(this->tessellator, *this->wall).status, S_OK);
  EXPECT_EQ(Query(this->tessellator, *this->bottom).status, S_OK);
}

namespace {

// What a face's surface or buffers come to, to hold an answer against the usual one.
struct Outcome {
  MekStatus status = E_FAIL;
  int vertices = 0;
  int triangles = 0;
  std::map<long long, int> lineSizes;  // by edge tag
  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << "status " << std::hex << outcome.status << std::dec << ", " << outcome.vertices << " vertices, "
        << outcome.triangles << " triangles, lines";
    for (const auto& [tag, size] : outcome.lineSizes) out << ' ' << tag << ':' << size;
    return out;
  }
};

Outcome OutcomeOf(const FaceView& view) {
  Outcome outcome;
  outcome.status = view.status;
  if (view.surface) {
    outcome.vertices = view.surface->GetNbVertices();
    outcome.triangles = view.surface->GetNbFacets();
  }
  for (MekMapOfEdgeToPolySurfaceVertexLine::Iterator it(view.lines); !it.IsDone(); it.Next()) {
    const MekRef<MekIPolySurfaceVertexLine> line = MekRef<MekIPolySurfaceVertexLine>::Adopt(it.GetPolyObject());
    const auto* edge = MekCast<MekEdge>(it.GetCell());
    outcome.lineSizes[edge ? static_cast<long long>(edge->GetPersistentTag()) : -1] = line ? line->GetNbVertices() : -1;
  }
  return outcome;
}

template <class Tessellator>
Outcome BuffersOf(Tessellator& tessellator, MekFace& face) {
  const MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  Outcome outcome;
  outcome.status = tessellator.GetPolyBuffers(face, buffers, orientation, 0);
  const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  if (buffers) {
    outcome.vertices = buffers->GetNbVertices();
    outcome.triangles = buffers->GetNbIsolatedTriangles();
    for (const MekMathPolyBuffers::EdgeVertexLine& line : buffers->GetEdgeVertexLines())
      outcome.lineSizes[line._EdgeTag] = static_cast<int>(line._Indices.size());
  }
  return outcome;
}

}  // namespace

// Memory refused anywhere while the wall is rebuilt for its surface or for its buffers: the answer is the whole
// usual one or the refusal, never a success short of lines, vertices or triangles, and the next call, with memory
// given again, answers as usual.
TYPED_TEST(PolyQueriesOnDeltas, RefusedMemoryWhileAFaceIsRebuiltIsAnsweredAsSuch) {
  using Tessellator = TypeParam;
  const Outcome surface = OutcomeOf(Query(this->tessellator, *this->wall));
  const Outcome buffers = BuffersOf(this->tessellator, *this->wall);
  ASSERT_EQ(surface.status, S_OK);
  ASSERT_EQ(buffers.status, S_OK);
  ASSERT_EQ(surface.vertices, this->vertexCounts[this->wall] + 16);
  ASSERT_EQ(buffers.vertices, surface.vertices);

  const auto sweep = [&](const char* query, const Outcome& usual, auto ask) {
    SCOPED_TRACE(query);
    int refusals = 0;
    RefuseEachRequest(
        [&](long n) {
          const Outcome refused = ask(this->tessellator);
          if (refused.status == S_OK) {
            EXPECT_EQ(refused, usual) << n;
          } else {
            EXPECT_EQ(refused.status, E_OUTOFMEMORY) << n;
            ++refusals;
          }
        },
        [&](long n) { EXPECT_EQ(ask(this->tessellator), usual) << n; });
    EXPECT_GT(refusals, 1);
  };
  sweep("surface", surface, [&](Tessellator& t) { return OutcomeOf(Query(t, *this->wall)); });
  sweep("buffers", buffers, [&](Tessellator& t) { return BuffersOf(t, *this->wall); });
}

// The same refusals met by a fresh tessellator, which must first complete the wall and its neighbours: a refusal
// while the faces are read or the edges merged and placed is answered as such and leaves nothing taken for done, so
// that the same tessellator, asked again with memory given, answers as usual.
TYPED_TEST(PolyQueriesOnDeltas, RefusedMemoryWhileAFaceIsCompletedIsAnsweredAsSuch) {
  using Tessellator = TypeParam;
  const Outcome surface = OutcomeOf(Query(this->tessellator, *this->wall));
  const Outcome buffers = BuffersOf(this->tessellator, *this->wall);
  ASSERT_EQ(surface.status, S_OK);
  ASSERT_EQ(buffers.status, S_OK);

  EXPECT_GT(this->SweepFreshTessellators(surface, [&](Tessellator& t) { return OutcomeOf(Query(t, *this->wall)); }), 1);
  EXPECT_GT(this->SweepFreshTessellators(buffers, [&](Tessellator& t) { return BuffersOf(t, *this->wall); }), 1);
}

namespace {

// What an edge's poly curve or buffers come to: the status and the points, in order.
struct EdgeOutcome {
  MekStatus status = E_FAIL;
  std::vector<Position> points;
  bool operator==(const EdgeOutcome&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const EdgeOutcome& outcome) {
    return out << "status " << std::hex << outcome.status << std::dec << ", " << outcome.points.size() << " points";
  }
};

template <class Tessellator>
EdgeOutcome CurveOf(Tessellator& tessellator, MekEdge& edge) {
  MekIPolyCurve* curve = nullptr;
  EdgeOutcome outcome;
  outcome.status = tessellator.GetPolyCurve(edge, curve, static_cast<short*>(nullptr), 0);
  const auto held = MekRef<MekIPolyCurve>::Adopt(curve);
  if (curve) outcome.points = PositionsOf(*curve);
  return outcome;
}

template <class Tessellator>
EdgeOutcome EdgeBuffersOf(Tessellator& tessellator, MekEdge& edge) {
  const MekMathPolyBuffers* buffers = nullptr;
  short status = 0;
  EdgeOutcome outcome;
  outcome.status = tessellator.GetEdgePolyBuffers(edge, buffers, status, 0);
  const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  for (int k = 0; buffers && k < buffers->GetNbVertices(); ++k) {
    const MekMathPoint point = PositionInBuffers(*buffers, k);
    outcome.points.push_back({point.GetX(), point.GetY(), point.GetZ()});
  }
  return outcome;
}

}  // namespace

// The same refusals met by a fresh tessellator asked for the rim first: the faces along it are read before it is
// merged, and a refusal there or in the merge is answered as such. Passed over, the rim would be merged from the
// faces that could be read, and its curve would come back with its own 17 points instead of the lid's 33, as a
// success, on this call and on every later one.
TYPED_TEST(PolyQueriesOnDeltas, RefusedMemoryWhileAnEdgeIsCompletedIsAnsweredAsSuch) {
  using Tessellator = TypeParam;
  const EdgeOutcome curve = CurveOf(this->tessellator, *this->rim);
  const EdgeOutcome buffers = EdgeBuffersOf(this->tessellator, *this->rim);
  ASSERT_EQ(curve.status, S_OK);
  ASSERT_EQ(curve.points.size(), 33u);
  ASSERT_EQ(buffers.status, S_OK);
  ASSERT_EQ(buffers.points.size(), 33u);

  EXPECT_GT(this->SweepFreshTessellators(curve, [&](Tessellator& t) { return CurveOf(t, *this->rim); }), 1);
  EXPECT_GT(this->SweepFreshTessellators(buffers, [&](Tessellator& t) { return EdgeBuffersOf(t, *this->rim); }), 0);
}

namespace {

// A face's iso lines as the sizes of the lines handed out, or the count when it is a failure's value.
template <class Tessellator>
std::pair<unsigned, std::vector<int>> IsoLinesOf(Tessellator& tessellator, MekFace& face, MekIPolySurface& surface) {
  MekIPolySurfaceVertexLine** lines = nullptr;
  const unsigned count = tessellator.GetPolySurfaceIsoVertexLines(face, surface, lines);
  const std::unique_ptr<MekIPolySurfaceVertexLine*[]> heldArray(lines);
  std::vector<int> sizes;
  if (MekFailed(static_cast<MekStatus>(count))) {
    EXPECT_EQ(lines, nullptr);
    return {count, sizes};
  }
  for (unsigned i = 0; i < count; ++i)
    sizes.push_back(MekRef<MekIPolySurfaceVertexLine>::Adopt(lines[i])->GetNbVertices());
  return {count, sizes};
}

}  // namespace

// Memory refused while a fresh tessellator reads a face for its iso lines: the count is every line or the value of
// E_OUTOFMEMORY with no array, never a count short of the lines (which a caller would take for the face's all), and
// the next call with memory given answers them all.
template <class Tessellator>
void ExpectIsoLinesWholeOrRefused() {
  SampleBody box = MakeBuiltInBody("box");
  MekTessellateParam parameter(nullptr, box._Sag);
  parameter.SetNbIsopars(3, 3);
  MekRIXZorTessellator writer(parameter, box._Factory.get());
  writer.SetWorkingMode(3);
  ASSERT_EQ(writer.UpdateCache(*box._Body, 0), S_OK);
  MekFace& face = *box._Body->GetFaces()[0];
  Tessellator reader(parameter, box._Factory.get());
  SetBodyOf(reader, *box._Body);
  const FaceView side = Query(reader, face);
  ASSERT_EQ(side.status, S_OK);
  const auto usual = IsoLinesOf(reader, face, *side.surface);
  ASSERT_GT(usual.first, 0u);
  ASSERT_LT(usual.first, 100u);

  int refusals = 0;
  std::unique_ptr<Tessellator> fresh;
  RefuseEachRequest(
      [&](long n) {
        WithMemoryGiven([&] {
          fresh = std::make_unique<Tessellator>(parameter, box._Factory.get());
          SetBodyOf(*fresh, *box._Body);
        });
        const auto refused = IsoLinesOf(*fresh, face, *side.surface);
        if (refused.first == usual.first) {
          EXPECT_EQ(refused.second, usual.second) << n;
        } else {
          EXPECT_EQ(refused.first, static_cast<unsigned>(E_OUTOFMEMORY)) << n;
          ++refusals;
        }
      },
      [&](long n) {
        EXPECT_EQ(IsoLinesOf(*fresh, face, *side.surface), usual) << n;
        fresh.reset();
      });
  EXPECT_GT(refusals, 1);
  writer.ClearBodyCache(*box._Body);
}

TEST(UVPolyQueries, GiveEveryIsoLineOrTheRefusalAsTheirCount) { ExpectIsoLinesWholeOrRefused<MekRIXZorTessellator>(); }

TEST(ClassicPolyQueries, GiveEveryIsoLineOrTheRefusalAsTheirCount) {
  ExpectIsoLinesWholeOrRefused<MekRIXTessellator>();
}
