// The static tessellated body over real caches, made by the real mesher when the body runs as a whole.

#include <gtest/gtest.h>

#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/math/MekMathPoint.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekRIXTessellateParam.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekIHZKTessellationItfBldr.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessBodyEdgeSerializer.h"
#include "tessellation/body/MekTessBodyFaceSerializer.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"
#include "tessellation/modeller/MekTessellateBodyStaticObserver.h"
#include "tests/support/MesherRuns.h"
#include "tests/support/RebuiltBody.h"
#include "tests/support/UVCacheCommand.h"

namespace {

// The cell's classic data cache under the tessellator's key, read from the cell's attribute, which keeps it: no
// reference for the caller.
const MekTessDataCache* CacheOf(const MekRIXTessellator& tessellator, MekCell& cell) {
  MekTessFaceCacheAccess access;
  access.SetCell(cell);
  const MekTessDataCache* cache = nullptr;
  access.GetDataCache(*tessellator.GetKey(), nullptr, cache);
  // The lookup hands out a counted reference and this gives it back, so the pointer returned here
  // stays valid only while the cell holds its cache. Compare it before ClearBodyCache runs, and
  // never Release it.
  if (cache) cache->Release();
  return cache;
}

// A body whose cells the UV tessellator cached under the parameters, and a static body over those caches.
struct CachedBody {
  // A constructor cannot use the ASSERT_ macros, which return from the function, so a failed step
  // here is recorded and the construction goes on.
  explicit CachedBody(const char* name) : sample(MakeBuiltInBody(name)), parameters(nullptr, sample._Sag) {
    MekRIXZorTessellator writer(parameters, sample._Factory.get());
    writer.SetWorkingMode(3);
    // Success codes other than S_OK pass here, while the builder below must answer exactly S_OK.
    // The caches have to be written first, since the static body is built over them.
    EXPECT_FALSE(MekFailed(writer.UpdateCache(*sample._Body, 0)));
    MekTessellateBodyBuilderStatic builder(sample._Body, parameters);
    builder.SetWorkingMode(1);
    MekHZKTessBody* made = nullptr;
    EXPECT_EQ(builder.Run(made, 0, 1), S_OK);
    // Adopt takes over the reference that Run handed out, which is why no Release follows.
    tessBody = MekRef<MekHZKTessBody>::Adopt(made);
  }
  ~CachedBody() {
    // Members are destroyed only after the destructor's body, so without this assignment the
    // tessellated body would still be alive while its caches are cleared below.
    tessBody = MekRef<MekHZKTessBody>();
    MekRIXZorTessellator cleaner(parameters, sample._Factory.get());
    cleaner.ClearBodyCache(*sample._Body);
  }
  MekTessellateBodyStatic& Static() const { return *tessBody->SafeCastToMekTessellateBodyStatic(); }
  MekRIXTessellator& Tessellator() const { return *Static().GetTessellator(); }

  // The order of these members matters: parameters is initialised from sample._Sag, so sample has
  // to be declared before it.
  SampleBody sample;
  MekTessellateParam parameters;
  MekRef<MekHZKTessBody> tessBody;
};

TEST(StaticTessBodyOnCaches, TheSerializersHandOutTheCellsClassicCaches) {
  const CachedBody box("box");
  for (MekFace* face : box.sample._Body->GetFaces()) {
    const MekTessDataCache* expected = CacheOf(box.Tessellator(), *face);
    // Without this check two null pointers would compare equal below and the test would pass with
    // no cache at all.
    ASSERT_NE(expected, nullptr);
    int orientation = 0;
    ASSERT_EQ(box.Tessellator().GetMeshVsTessCacheOrientation(*face, orientation), S_OK);
    MekTessBodyFaceSerializer serializer(*box.tessBody, *face);
    const MekTessDataCache* data = nullptr;
    // Orientation starts at 0 and this at 7, so if neither call wrote its output the comparison
    // below would still fail.
    int value = 7;
    ASSERT_EQ(serializer.GetCellDataCache(data, value), S_OK);
    // Compares addresses, not contents: the serializer must hand out the very cache that the cell
    // keeps, not an equal copy.
    EXPECT_EQ(data, expected);
    EXPECT_EQ(value, orientation);
    if (data) data->Release();
  }
  for (MekEdge* edge : box.sample._Body->GetEdges()) {
    const MekTessDataCache* expected = CacheOf(box.Tessellator(), *edge);
    ASSERT_NE(expected, nullptr);
    MekTessBodyEdgeSerializer serializer(*box.tessBody, *edge);
    const MekTessDataCache* data = nullptr;
    ASSERT_EQ(serializer.GetCellDataCache(data), S_OK);
    EXPECT_EQ(data, expected);
    if (data) data->Release();
    int value = 0;
    // Asks the body directly for the edge, past the serializer. The value starts at 0 and must
    // come back as 1, so a call that leaves it alone is noticed.
    ASSERT_EQ(box.Static().GetCellDataCache(edge, data, value), S_OK);
    EXPECT_EQ(value, 1);
    if (data) data->Release();
  }
}

// An id names the tessellation by its cache, and so does a tess id of a cell without deltas.
TEST(StaticTessBodyOnCaches, IdsNameTheCellsCaches) {
  const CachedBody box("box");
  MekFace* face = box.sample._Body->GetFaces()[2];
  const MekTessDataCache* cache = CacheOf(box.Tessellator(), *face);
  MekRIXTessID tessId;
  ASSERT_EQ(box.tessBody->GetTessID(face, tessId), S_OK);
  EXPECT_EQ(tessId.GetDataCache(), cache);
  MekRIXTessellateID* id = nullptr;
  ASSERT_EQ(box.tessBody->GetTessellateID(face, id), S_OK);
  // The cast is unchecked and relies on the body making its ids as MekTessellateIDDeltaParams.
  EXPECT_EQ(static_cast<const MekTessellateIDDeltaParams*>(id)->GetCachePtr(), cache);
  id->Release();
}

// Operation 27 of the object builder in working mode 0 runs the body as a whole: every face and edge gets its cache.
TEST(StaticTessBodyOnCaches, TheObjectBuildersStaticBodyInWorkingModeZeroCachesEveryCell) {
  const SampleBody box = MakeBuiltInBody("box");
  // The dictionary is asked by class name and interface and yields a creation function, so the
  // test needs no header of the class that implements it.
  const MekBOACreator create = MekFindInDictionary("MekRIXObjectBuilder", IID_MekIHZKTessellationItfBldr);
  ASSERT_TRUE(create);
  auto* const builder = static_cast<MekIHZKTessellationItfBldr*>(create());
  MekRIXTessellateParam request;
  request._Sag = box._Sag;
  MekHZKTessBody* made = builder->CreateTessBody(box._Body, nullptr, request, 0, 1);
  // The made body has its own reference and is used after the builder's is given back.
  builder->Release();
  ASSERT_NE(made, nullptr);
  MekTessellateBodyStatic& body = *made->SafeCastToMekTessellateBodyStatic();
  // The body reports mode 3, the same mode that CachedBody sets on the tessellator that writes its
  // caches.
  EXPECT_EQ(body.GetWorkingMode(), 3);
  for (MekFace* face : box._Body->GetFaces()) EXPECT_NE(CacheOf(*body.GetTessellator(), *face), nullptr);
  for (MekEdge* edge : box._Body->GetEdges()) EXPECT_NE(CacheOf(*body.GetTessellator(), *edge), nullptr);
  // The caches sit on the cells and not in the tessellated body, so they are cleared explicitly.
  // This comes before the Release because the tessellator is reached through the body.
  body.GetTessellator()->ClearBodyCache(*box._Body);
  made->Release();
}

// Capture changes no answer: a run as a whole caches the same cells, and the ids name the same tessellations.
TEST(StaticTessBodyOnCaches, AnswersAlikeWithCaptureOnAndOff) {
  // Holds plain values and no pointers, because each run builds its own cylinder and the addresses
  // of cells and caches would differ between the two.
  struct Answers {
    MekStatus run = E_FAIL;
    std::vector<bool> cached;
    std::vector<MekStatus> idStatus;
    std::vector<int> orientations;
    bool observed = false;
  };
  const auto answersOf = [](bool capture) {
    const SampleBody cylinder = MakeBuiltInBody("cylinder");
    // Monitoring goes on before the body is made and stays on until it is released, so the whole
    // life of the body falls under capture.
    if (capture) MekechHandle::SetMonitoring(MekTessellateBodyStaticObserver::GetName().CastToCharPtr(), true);
    MekTessellateBodyBuilderStatic builder(cylinder._Body, MekTessellateParam(nullptr, cylinder._Sag));
    Answers answers;
    MekHZKTessBody* made = nullptr;
    answers.run = builder.Run(made, 0, 1);
    MekTessellateBodyStatic& body = *made->SafeCastToMekTessellateBodyStatic();
    for (MekFace* face : cylinder._Body->GetFaces()) {
      answers.cached.push_back(CacheOf(*body.GetTessellator(), *face) != nullptr);
      MekRIXTessellateID* id = nullptr;
      answers.idStatus.push_back(body.GetRefCountedTessellateID(face, id));
      // 9 marks a face that gave no id, so an id missing in only one of the two runs shows up in
      // the orientations as well.
      answers.orientations.push_back(id ? static_cast<MekTessellateIDDeltaParams*>(id)->GetOrientation() : 9);
      if (id) id->Release();
    }
    answers.observed = body.GetObserver() != nullptr;
    made->Release();
    // Switched off whether or not this run turned it on, because the setting outlives the call and
    // would otherwise reach the tests that follow.
    MekechHandle::SetMonitoring(MekTessellateBodyStaticObserver::GetName().CastToCharPtr(), false);
    return answers;
  };
  const Answers off = answersOf(false), on = answersOf(true);
  EXPECT_FALSE(off.observed);
  EXPECT_TRUE(on.observed);
  EXPECT_FALSE(MekFailed(off.run));
  EXPECT_EQ(on.run, off.run);
  EXPECT_EQ(on.cached, off.cached);
  EXPECT_EQ(on.idStatus, off.idStatus);
  EXPECT_EQ(on.orientations, off.orientations);
}

// The union of the body's surfaces, one per face, welded by equal positions; no mesher runs for faces with caches.
RebuiltBody WeldedSurfaces(MekHZKTessBody& body, const MekBody& solid, long& mesherRuns) {
  // Has to exist before the first surface is requested, since the count read after the loop is
  // meant to cover all of those requests.
  const MesherRuns runs;
  WeldedTriangles welded;
  for (MekFace* face : solid.GetFaces()) {
    MekIPolySurface* surface = nullptr;
    // The function returns a value, so ASSERT_ cannot be used. A face without a surface is
    // skipped, and the hole it leaves is for the caller's closedness check to find.
    EXPECT_EQ(body.GetPolySurface(face, surface, nullptr), S_OK);
    if (!surface) continue;
    welded.Add(*surface);
    surface->Release();
  }
  mesherRuns = runs.Count();
  RebuiltBody rebuilt;
  welded.Finish(rebuilt);
  return rebuilt;
}

// Over the caches of the body command, and over those that the object builder's body made when it ran the body as
// a whole, the static body hands out surfaces that close, and meshes nothing to do so.
TEST(StaticTessBodyOnCaches, ItsSurfacesCloseWithoutMeshingOverEitherCaches) {
  for (const char* name : {"box", "cylinder", "sphere"}) {
    SampleBody sample = MakeBuiltInBody(name);
    {
      UVCachedBody cached(sample);
      ASSERT_EQ(cached.Update(), S_OK) << name;
      MekTessellateBodyBuilderStatic builder(sample._Body, cached.parameter);
      builder.SetWorkingMode(1);
      MekHZKTessBody* made = nullptr;
      ASSERT_EQ(builder.Run(made, 0, 1), S_OK) << name;
      // Starts at -1 so that the expected 0 can only come from the count written by
      // WeldedSurfaces.
      long runs = -1;
      const RebuiltBody rebuilt = WeldedSurfaces(*made, *sample._Body, runs);
      EXPECT_EQ(runs, 0) << name;
      EXPECT_TRUE(rebuilt.IsClosed()) << name << ": " << rebuilt.openBars << " open bars";
      made->Release();
    }
    const MekBOACreator create = MekFindInDictionary("MekRIXObjectBuilder", IID_MekIHZKTessellationItfBldr);
    auto* const objects = static_cast<MekIHZKTessellationItfBldr*>(create());
    MekRIXTessellateParam request;
    request._Sag = sample._Sag;
    MekHZKTessBody* whole = objects->CreateTessBody(sample._Body, nullptr, request, 0, 1);
    objects->Release();
    ASSERT_NE(whole, nullptr) << name;
    long runs = -1;
    // CreateTessBody has already filled the caches by now, so its meshing lies outside the count
    // and only work done while handing out surfaces would show.
    const RebuiltBody rebuilt = WeldedSurfaces(*whole, *sample._Body, runs);
    EXPECT_EQ(runs, 0) << name;
    EXPECT_TRUE(rebuilt.IsClosed()) << name << ": " << rebuilt.openBars << " open bars";
    if (sample._Volume && sample._Area) {
      // A surface that strays from the true one by at most the sag changes the volume by roughly
      // sag times area at most: with an area of 6 and a sag of 0.01 the tolerance is 0.06. The
      // volume is signed, so a body turned inside out fails too.
      EXPECT_NEAR(rebuilt.signedVolume, *sample._Volume, sample._Sag * *sample._Area) << name;
    }
    whole->Release();
  }
}

// In the single cache format a vertex's point is rounded through single precision; in the double one it need not be.
TEST(StaticTessBodyOnCaches, APointOfTheSingleCacheFormatIsExactInSinglePrecision) {
  // A sheet whose corners lie where single precision cannot put them.
  SampleBody sample = MakeBuiltInBody("trimmed_spline_sheet");
  UVCachedBody cached(sample);
  ASSERT_EQ(cached.Update(), S_OK);
  bool doubleOnly = false;
  for (const int precision : {0, 1}) {
    MekTessellateBodyBuilderStatic builder(sample._Body, cached.parameter);
    builder.SetWorkingMode(1);
    // The precision is set before Run, so each pass of the loop makes its own body over the same
    // caches.
    builder.SetPrecision(precision);
    MekHZKTessBody* made = nullptr;
    ASSERT_EQ(builder.Run(made, 0, 1), S_OK);
    for (MekVertex* vertex : sample._Body->GetVertices()) {
      MekIPolyPoint* point = nullptr;
      ASSERT_EQ(made->GetPolyPoint(vertex, point), S_OK) << precision;
      MekMathPoint position;
      ASSERT_EQ(point->GetPosition(position), S_OK);
      point->Release();
      for (const double coordinate : {position.GetX(), position.GetY(), position.GetZ()}) {
        // A round trip through float shows whether a coordinate fits single precision: 0.5 comes
        // back unchanged, while 0.1 comes back as about 0.1000000015 and differs.
        const bool single = coordinate == static_cast<double>(static_cast<float>(coordinate));
        EXPECT_TRUE(single || precision == 1) << coordinate;
        // With precision 1 the check above accepts any coordinate, so this collects the proof that
        // at least one of them really kept digits beyond single precision.
        doubleOnly |= precision == 1 && !single;
      }
    }
    made->Release();
  }
  EXPECT_TRUE(doubleOnly);
}

// A face's surface vertices and vertex lines come from maps that the body fills once for the face and keeps.
TEST(StaticTessBodyOnCaches, HandsOutTheSurfaceVerticesAndLinesOfAFaceFromMapsItKeeps) {
  SampleBody sample = MakeBuiltInBody("box");
  UVCachedBody cached(sample);
  ASSERT_EQ(cached.Update(), S_OK);
  MekTessellateBodyBuilderStatic builder(sample._Body, cached.parameter);
  builder.SetWorkingMode(1);
  MekHZKTessBody* made = nullptr;
  ASSERT_EQ(builder.Run(made, 0, 1), S_OK);
  MekFace* face = sample._Body->GetFaces()[0];
  MekIPolySurface* surface = nullptr;
  ASSERT_EQ(made->GetPolySurface(face, surface, nullptr), S_OK);
  ASSERT_NE(surface, nullptr);
  int checked = 0;
  for (MekVertex* vertex : sample._Body->GetVertices()) {
    MekIPolySurfaceVertex *first = nullptr, *again = nullptr;
    // A vertex that does not lie on the face gives something other than S_OK and is passed over.
    // The count after the loop makes sure that not all of them were.
    if (made->GetPolySurfaceVertex(face, vertex, *surface, first) != S_OK) continue;
    ASSERT_EQ(made->GetPolySurfaceVertex(face, vertex, *surface, again), S_OK);
    // The same object on both calls shows that it is kept rather than made anew. Each call still
    // counts a reference, hence the two releases below.
    EXPECT_EQ(first, again);
    MekMathPoint position;
    ASSERT_EQ(first->GetPosition(position), S_OK);
    EXPECT_LT(position.DistanceTo(vertex->GetPoint()->GetMathPoint()), sample._Sag);
    first->Release();
    again->Release();
    ++checked;
  }
  // The box has eight vertices, and four of them bound a given face.
  EXPECT_EQ(checked, 4);
  int lines = 0;
  MekRef<MekIPolySurfaceVertexLine> keptLine;
  for (MekEdge* edge : sample._Body->GetEdges()) {
    MekIPolySurfaceVertexLine* line = nullptr;
    if (made->GetPolySurfaceVertexLine(face, edge, *surface, line) != S_OK) continue;
    EXPECT_GE(line->GetNbVertices(), 2);
    // Adopting a new line lets go of the one held before, so after the loop only the last line
    // found is still held.
    keptLine = MekRef<MekIPolySurfaceVertexLine>::Adopt(line);
    ++lines;
  }
  // Four of the twelve edges of the box bound the face.
  EXPECT_EQ(lines, 4);
  MekIPolySurfaceVertex* corner = nullptr;
  ASSERT_EQ(made->GetPolySurfaceVertex(face, sample._Body->GetVertices()[0], *surface, corner), S_OK);
  const MekRef<MekIPolySurfaceVertex> keptCorner = MekRef<MekIPolySurfaceVertex>::Adopt(corner);
  // The surface and the body go first, so from here on the line and the corner live only by the
  // references kept above.
  surface->Release();
  made->Release();
  // What a caller holds outlives the body's maps.
  ASSERT_TRUE(keptLine);
  EXPECT_GE(keptLine->GetNbVertices(), 2);
  MekMathPoint position;
  EXPECT_EQ(keptCorner->GetPosition(position), S_OK);
  // The reference point comes from the sample's own topology, which is still alive after the
  // tessellated body has been released.
  EXPECT_LT(position.DistanceTo(sample._Body->GetVertices()[0]->GetPoint()->GetMathPoint()), sample._Sag);
}

}  // namespace
