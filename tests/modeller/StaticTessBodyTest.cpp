// The static tessellated body, its builder and its capture observer: what they do whatever the tessellator answers.
// Parameters of the compressed form 1 give a body without tessellator, so that the body's own steps show alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekRIXTessellateID.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekStatus.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekRIXTessPolyBody.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"
#include "tessellation/modeller/MekTessellateBodyStaticObserver.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"

namespace {

// Last argument of the two poly buffer queries in the first test; the capture test further down
// passes the same value as a plain 0.
constexpr int kAlone = 0;

// Parameters of a body that has no tessellator.
MekTessellateParam WithoutTessellator(double sag) {
  // With the sag 0.25, for instance, the body answers 0.25 from GetSag, 1 as the mode of its
  // parameters and 0 as their _Sag2D. Tests that need a tessellator pass the two-argument form of
  // the parameters instead.
  return MekTessellateParam(nullptr, sag, MekTessellateParam::Compressed);
}

// A body made by the builder in working mode 1, which runs nothing when it is made.
MekRef<MekHZKTessBody> Build(MekBody* body, const MekTessellateParam& parameters, int geomVisu = 0) {
  // The working mode has to be set before Run: a new builder is in mode 0, in which Run also
  // executes the whole body and fails when there is no tessellator.
  MekTessellateBodyBuilderStatic builder(body, parameters);
  builder.SetWorkingMode(1);
  MekHZKTessBody* made = nullptr;
  // This is an EXPECT and not an ASSERT because a fatal gtest assertion can stand only in a
  // function that returns void. A failed run is therefore reported, and the function still goes on
  // to wrap what Run left in made.
  EXPECT_EQ(builder.Run(made, geomVisu, 1), S_OK);
  // Run hands out a reference that the caller must release. Adopt takes that one over, so the body
  // goes when the MekRef does; counting a further reference here would keep the body alive after
  // the test.
  return MekRef<MekHZKTessBody>::Adopt(made);
}

// Monitoring of the static body's capture name for one scope.
class Monitored {
 public:
  // The setting belongs to the capture name and not to this object. The destructor switches it off
  // and does not restore an earlier state, so two of these scopes must not be nested: the end of
  // the inner one would stop the capture of the outer one.
  Monitored() { MekechHandle::SetMonitoring(MekTessellateBodyStaticObserver::GetName().CastToCharPtr(), true); }
  ~Monitored() { MekechHandle::SetMonitoring(MekTessellateBodyStaticObserver::GetName().CastToCharPtr(), false); }
  // A copy would switch monitoring off at its own end, while the original is still in scope.
  Monitored(const Monitored&) = delete;
  Monitored& operator=(const Monitored&) = delete;
};

// A file of the temporary folder, gone with the test.
class TemporaryFile {
 public:
  // A file left over from an interrupted run is removed first, and removing a file that does not
  // exist is no error. The name is used as given in the common temporary folder, so each test
  // needs a name of its own.
  explicit TemporaryFile(const char* name) : _Path(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove(_Path);
  }
  ~TemporaryFile() { std::filesystem::remove(_Path); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  MekUnicodeString Name() const { return MekUnicodeString(_Path.string()); }
  // The stream is a temporary that is closed at the end of the statement, so the text is on disk
  // when the method returns. Earlier contents are replaced, and binary mode keeps "\n" as one byte
  // on every platform.
  void Write(const std::string& text) const { std::ofstream(_Path, std::ios::binary) << text; }
  // A file that does not exist reads as an empty string. Binary mode lets the tests compare line
  // ends byte for byte.
  std::string Read() const {
    std::ifstream in(_Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path _Path;
};

// A poly surface to hand to the queries that take one: the mesh of a face of a polyhedral cube.
MekIPolySurface& SomeSurface(const SampleBody& cube) {
  // The face must have a MekGeoPolySurface as its geometry, which is why the callers pass the
  // polyhedral cube and not the box. The geometry hands out a const mesh while the queries take a
  // plain reference, hence the cast. The mesh belongs to the cube, so the cube has to outlive the
  // reference.
  const auto* geometry = MekCast<MekGeoPolySurface>(cube._Body->GetFaces()[0]->GetGeometry());
  return const_cast<MekIPolyMesh&>(*geometry->GetPolyMesh());
}

// An extension that counts how often it goes.
int extensionsDeleted = 0;
struct CountedExtension : MekechExt {
  ~CountedExtension() override { ++extensionsDeleted; }
};

TEST(StaticTessBody, WithoutTessellatorEveryForwardingQueryFails) {
  const SampleBody box = MakeBuiltInBody("box");
  const MekRef<MekHZKTessBody> tessBody = Build(box._Body, WithoutTessellator(box._Sag));
  // The reference points into the body that tessBody holds. The cast gives null for a polyhedral
  // tessellated body, so this line relies on the box being an ordinary one.
  MekTessellateBodyStatic& body = *tessBody->SafeCastToMekTessellateBodyStatic();
  // Every E_FAIL below rests on this. With a tessellator the queries would be forwarded, and their
  // answers would depend on the box.
  ASSERT_EQ(body.GetTessellator(), nullptr);
  MekFace* face = box._Body->GetFaces()[0];
  MekEdge* edge = box._Body->GetEdges()[0];
  MekVertex* vertex = box._Body->GetVertices()[0];

  MekIPolySurface* surface = nullptr;
  MekMapOfEdgeToPolySurfaceVertexLine lines;
  MekMapOfVertexToPolySurfaceVertex vertices;
  EXPECT_EQ(body.GetPolySurface(face, surface, &lines, &vertices, nullptr), E_FAIL);
  EXPECT_EQ(body.GetPolySurface(face, surface, nullptr), E_FAIL);
  EXPECT_EQ(body.GetPolySurfaceLocal(face, surface, nullptr, nullptr, nullptr), E_FAIL);
  // The out pointers start as null and are checked after the failed calls, so that a query which
  // fails and yet hands something out is noticed.
  EXPECT_EQ(surface, nullptr);
  MekIPolyCurve* curve = nullptr;
  MekMapOfVertexToPolyCurveVertex ends;
  EXPECT_EQ(body.GetPolyCurve(edge, curve, &ends, nullptr), E_FAIL);
  EXPECT_EQ(body.GetPolyCurve(edge, curve, nullptr), E_FAIL);
  EXPECT_EQ(body.GetPolyCurveLocal(edge, curve, nullptr, nullptr), E_FAIL);
  MekIPolyPoint* point = nullptr;
  EXPECT_EQ(body.GetPolyPoint(vertex, point), E_FAIL);
  MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  EXPECT_EQ(body.GetPolyBuffers(face, buffers, orientation, kAlone), E_FAIL);
  EXPECT_EQ(body.GetEdgePolyBuffers(edge, buffers, orientation, kAlone), E_FAIL);
  EXPECT_EQ(buffers, nullptr);
  float* floats = nullptr;
  double* doubles = nullptr;
  EXPECT_EQ(body.GetVertexCoordinates(vertex, floats), E_FAIL);
  EXPECT_EQ(body.GetVertexCoordinates(vertex, doubles), E_FAIL);
  EXPECT_EQ(body.EmptyCellCache(face, 0), E_FAIL);
  EXPECT_EQ(body.EmptyBodyCache(0), E_FAIL);
  EXPECT_EQ(body.CheckAndCreateInsideDeltaCache(face), E_FAIL);
  // The cast chooses the overload for a list of cells; a bare nullptr would fit the overload for a
  // single cell as well.
  EXPECT_EQ(body.CheckAndCreateInsideDeltaCache(static_cast<MekListPtrMekCell*>(nullptr)), E_FAIL);
  MekIPolySurfaceVertexLine* line = nullptr;
  MekIPolySurfaceVertex* surfaceVertex = nullptr;
  const SampleBody cube = MakePolyhedralCube(1.0);
  MekIPolySurface& anySurface = SomeSurface(cube);
  EXPECT_EQ(body.GetPolySurfaceVertexLine(face, edge, anySurface, line), E_FAIL);
  EXPECT_EQ(body.GetPolySurfaceVertex(face, vertex, anySurface, surfaceVertex), E_FAIL);
  MekIPolySurfaceVertexLine** isoLines = nullptr;
  // The number is the standard HRESULT E_FAIL written out as an unsigned value.
  EXPECT_EQ(body.GetPolySurfaceIsoVertexLines(face, anySurface, isoLines), 0x80004005u);
  EXPECT_EQ(isoLines, nullptr);

  // The cell's data cache is no query of the tessellator's: nothing, and S_OK.
  const MekTessDataCache* data = nullptr;
  // Starting from 7 shows that the call itself writes the 0; a variable that began at 0 could not
  // tell.
  int value = 7;
  EXPECT_EQ(body.GetCellDataCache(face, data, value), S_OK);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(value, 0);
}

TEST(StaticTessBody, AnswersWhatNoHeldBodyGivesAndServesNoCurveOfAFace) {
  const SampleBody box = MakeBuiltInBody("box");
  const MekRef<MekHZKTessBody> body = Build(box._Body, WithoutTessellator(box._Sag));
  EXPECT_EQ(body->GetSag(), box._Sag);
  EXPECT_EQ(body->GetBody(), box._Body);
  EXPECT_EQ(body->GetTessParam()._Mode, 1);
  EXPECT_EQ(body->GetTessParam()._Sag2D, 0.0f);
  EXPECT_TRUE(body->GetTessToken().IsCleared());

  // The address 1 is a marker that is never dereferenced. It shows that the failing query sets its
  // out pointer to null instead of leaving it as it was.
  MekIPolySurfaceVertexLine* line = reinterpret_cast<MekIPolySurfaceVertexLine*>(1);
  EXPECT_EQ(body->GetPolyCurve(box._Body->GetFaces()[0], box._Body->GetEdges()[0], line), E_FAIL);
  EXPECT_EQ(line, nullptr);
}

TEST(StaticTessBody, HandsOutOneCountedIdPerCellAndAFailureWhenNoneCanBeMade) {
  const SampleBody box = MakeBuiltInBody("box");
  const MekRef<MekHZKTessBody> body = Build(box._Body, WithoutTessellator(box._Sag));
  MekFace* face = box._Body->GetFaces()[0];

  MekRIXTessellateID* failed = reinterpret_cast<MekRIXTessellateID*>(1);
  // Makes the next allocation fail. It is armed right before the query, so that the id is what
  // meets the failure.
  MekFailAllocation(1);
  EXPECT_EQ(body->GetRefCountedTessellateID(face, failed), E_FAIL);
  // The call with 0 disarms the failure and answers whether it is still outstanding: 0 means that
  // it was used up. A value other than 0 would mean that the query allocated nothing and that its
  // E_FAIL had another cause.
  EXPECT_EQ(MekFailAllocation(0), 0);
  EXPECT_EQ(failed, nullptr);

  MekRIXTessellateID *first = nullptr, *second = nullptr;
  // The failed attempt above leaves nothing behind that would spoil this one. Both calls give the
  // same pointer and each adds a reference, hence the two releases.
  ASSERT_EQ(body->GetRefCountedTessellateID(face, first), S_OK);
  ASSERT_EQ(body->GetRefCountedTessellateID(face, second), S_OK);
  EXPECT_EQ(first, second);
  first->Release();
  second->Release();

  // A plain id is new on every call and the caller's.
  MekRIXTessellateID* plain = nullptr;
  ASSERT_EQ(body->GetTessellateID(face, plain), S_OK);
  // Although both references have been released, first is still valid, because the body keeps the
  // counted id itself. That makes the comparison of addresses meaningful, and also allows the
  // comparison by value in the next line.
  EXPECT_NE(plain, first);
  EXPECT_TRUE(*plain == *first);
  plain->Release();

  MekRIXTessellateID *settings = nullptr, *again = nullptr;
  // The settings id is counted in the same way but takes no cell: two calls give one pointer and
  // two references to release.
  ASSERT_EQ(body->SafeCastToMekTessellateBodyStatic()->GetSettingsTessellateID(settings), S_OK);
  ASSERT_EQ(body->SafeCastToMekTessellateBodyStatic()->GetSettingsTessellateID(again), S_OK);
  EXPECT_EQ(settings, again);
  settings->Release();
  again->Release();
}

TEST(StaticTessBody, ATessIdWithoutTessellatorNamesNoCache) {
  const SampleBody box = MakeBuiltInBody("box");
  const MekRef<MekHZKTessBody> body = Build(box._Body, WithoutTessellator(box._Sag));
  MekRIXTessID id;
  // Making the id succeeds without a tessellator. It names the body, while its data cache stays
  // null and its orientation 0.
  ASSERT_EQ(body->GetTessID(box._Body->GetFaces()[0], id), S_OK);
  EXPECT_EQ(id.GetKind(), MekRIXTessID::kClassic);
  EXPECT_EQ(id.GetTessBody(), body.Get());
  EXPECT_EQ(id.GetDataCache(), nullptr);
  EXPECT_EQ(id.GetOrientation(), 0);
}

// A body that goes lets its factory's caches in the container go too, under the switch.
TEST(StaticTessBody, EmptiesItsFactorysContainerCachesAtItsEndUnderTheSwitch) {
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellateParamCacheContainer* const container =
      MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  MekFace* face = box._Body->GetFaces()[0];
  // The same key, null second argument, resolution and face are used to register and to locate the
  // cache, so a miss can come only from the cache having been removed.
  const MekTessellateParamCache key(0.25, 0.25, 0.5, 10, 0, 0, 0, 0);
  const double resolution = box._Factory->GetTolerance().GetResolution();
  // The round without the switch comes first and leaves its cache in the container. In the second
  // round the answer 0 therefore means that nothing at all is left under the key, the entry of the
  // first round included.
  for (const bool flushed : {false, true}) {
    const ScopedValue<bool> flushing(MekRIXModellerSwitches::FlushDataCache, flushed);
    const auto cache = MekMakeRef<MekTessFaceDataCache>();
    ASSERT_EQ(container->RegisterDataCache(key, nullptr, resolution, face, cache.Get()), S_OK);
    {
      // Building the body makes its factory the container's current one. The inner scope ends the
      // body before the checks that follow, since the emptying happens at its end.
      const MekRef<MekHZKTessBody> body = Build(box._Body, WithoutTessellator(box._Sag));
      EXPECT_EQ(container->GetCurrentFactory(), box._Factory.get());
    }
    // The current factory is given up in both rounds; the switch decides only whether the caches
    // go as well.
    EXPECT_EQ(container->GetCurrentFactory(), nullptr);
    const MekTessDataCache* found = nullptr;
    EXPECT_EQ(container->LocateDataCache(key, nullptr, resolution, face, found), flushed ? 0 : 1) << flushed;
  }
  // The container outlives this test's bodies, so the test empties it before the box goes. The
  // Release after it gives back the reference that the getter handed out.
  container->EmptyMapFactoryToCacheContainer();
  container->Release();
}

// Classic parameters give a tessellator, which gets every mode that the builder and the body keep.
TEST(StaticTessBody, PassesItsModesOnToItsTessellator) {
  const SampleBody box = MakeBuiltInBody("box");
  struct Case {
    int workingMode, precision, geomVisu, micron, prepare;
    unsigned short nbIsoU;
  };
  // The last case reads as working mode 3, precision 0, visualisation on, micron mode off,
  // prepared, and 4 iso curves each way. It is the one case with iso counts, and so the one that
  // expects global mode 1.
  for (const Case& c : {Case{1, 0, 0, 0, 0, 0}, Case{2, 1, 1, 1, 1, 0}, Case{3, 0, 1, 0, 1, 4}}) {
    MekTessellateParam parameters(nullptr, box._Sag);
    parameters.SetNbIsopars(c.nbIsoU, c.nbIsoU);
    MekTessellateBodyBuilderStatic builder(box._Body, parameters);
    builder.SetWorkingMode(c.workingMode);
    builder.SetPrecision(c.precision);
    builder.SetMicronTessellation(c.micron);
    MekHZKTessBody* made = nullptr;
    // The builder writes to the trace stream when it takes global mode; the capture keeps that
    // line out of the test's output.
    const TraceCapture quiet;
    ASSERT_EQ(builder.Run(made, c.geomVisu, c.prepare), S_OK);
    // The tessellator belongs to the body, so this reference must not be used after made is
    // released.
    const MekRIXTessellator& tessellator = *made->SafeCastToMekTessellateBodyStatic()->GetTessellator();
    EXPECT_EQ(tessellator.GetBody(), box._Body);
    EXPECT_EQ(tessellator.GetWorkingMode(), c.workingMode);
    EXPECT_EQ(tessellator.GetCacheFormat(), c.precision);
    EXPECT_EQ(tessellator.GetGeomVisu(), c.geomVisu);
    EXPECT_EQ(tessellator.GetMicronMode(), c.micron);
    // Testing the iso count alone is enough because the case that has one also has visualisation
    // on. A new case with iso counts and geomVisu 0 would have to expect 0 here.
    EXPECT_EQ(tessellator.GetGlobalMode(), c.nbIsoU != 0 ? 1 : 0);
    EXPECT_EQ(tessellator.IsBodyPrepared(), c.prepare != 0);
    made->Release();
  }
}

// In geometric visualisation the counted ids are the container's, kept when the body goes; otherwise the body's own.
TEST(StaticTessBody, InternsItsCountedIdsInTheContainerOnlyInGeometricVisualisation) {
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellateParamCacheContainer* const container =
      MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
  MekEdge* edge = box._Body->GetEdges()[0];
  for (const int geomVisu : {0, 1}) {
    // The container may already hold ids from other tests, so the growth is measured and not an
    // absolute count.
    const int before = container->GetNbTessellateIDDeltaParams();
    MekRIXTessellateID* id = nullptr;
    {
      const MekRef<MekHZKTessBody> body = Build(box._Body, WithoutTessellator(box._Sag), geomVisu);
      ASSERT_EQ(body->GetRefCountedTessellateID(edge, id), S_OK);
      // From here on the pointer serves as an address to compare and is not dereferenced: without
      // visualisation the id goes with the body at the end of this scope.
      id->Release();
    }
    bool interned = false;
    // The container counts its ids from 1, so the last index equals their number. The cast brings
    // each entry to the type of id before the addresses are compared.
    for (int index = 1; index <= container->GetNbTessellateIDDeltaParams(); ++index)
      interned |= static_cast<MekRIXTessellateID*>(container->GetTessellateIDDeltaParams(index)) == id;
    EXPECT_EQ(interned, geomVisu == 1) << geomVisu;
    EXPECT_EQ(container->GetNbTessellateIDDeltaParams() > before, geomVisu == 1) << geomVisu;
  }
  container->Release();
}

// Whichever the factory query mode, the body's factory is the one that made the body.
TEST(StaticTessBody, FindsTheFactoryOfItsBodyInEitherQueryMode) {
  const SampleBody box = MakeBuiltInBody("box");
  for (const bool active : {false, true}) {
    // The switch is set before the body is built, so making the body and asking for its factory
    // both happen in the same mode.
    const ScopedValue<bool> mode(MekRIXUVCacheSwitches::UseActiveImplicitEvent, active);
    const MekRef<MekHZKTessBody> body = Build(box._Body, WithoutTessellator(box._Sag));
    EXPECT_EQ(body->SafeCastToMekTessellateBodyStatic()->GetFactory(), box._Factory.get()) << active;
  }
}

TEST(StaticTessBuilder, ReferencesOnlyTheBodiesItWasGivenThroughSetBody) {
  // Two separate bodies are needed to tell the constructor, which takes no reference, from
  // SetBody, which does.
  const SampleBody first = MakeBuiltInBody("box"), second = MakeBuiltInBody("box");
  const int firstCount = first._Body->GetModellerReferenceCount();
  const int secondCount = second._Body->GetModellerReferenceCount();
  {
    MekTessellateBodyBuilderStatic builder(first._Body, WithoutTessellator(first._Sag));
    EXPECT_EQ(first._Body->GetModellerReferenceCount(), firstCount);
    // The first body's count must not drop here: it was given through the constructor, so the
    // builder has no reference on it to give back.
    builder.SetBody(second._Body);
    EXPECT_EQ(first._Body->GetModellerReferenceCount(), firstCount);
    EXPECT_EQ(second._Body->GetModellerReferenceCount(), secondCount + 1);
    // Setting the same body again must neither add a second reference nor lose the first: the
    // count stays at secondCount + 1.
    builder.SetBody(second._Body);
    EXPECT_EQ(second._Body->GetModellerReferenceCount(), secondCount + 1);

    // A body made from a referenced body takes a reference of its own, and gives it back at its end.
    builder.SetWorkingMode(1);
    MekHZKTessBody* made = nullptr;
    ASSERT_EQ(builder.Run(made, 0, 1), S_OK);
    EXPECT_TRUE(made->SafeCastToMekTessellateBodyStatic()->OwnsBody());
    // Two references beyond the starting count: one of the builder and one of the body it made.
    // The release below takes away the second, and the end of the builder's scope the first.
    EXPECT_EQ(second._Body->GetModellerReferenceCount(), secondCount + 2);
    made->Release();
    EXPECT_EQ(second._Body->GetModellerReferenceCount(), secondCount + 1);
  }
  EXPECT_EQ(second._Body->GetModellerReferenceCount(), secondCount);

  // The constructor's body is the caller's, and so is the body made from it.
  MekTessellateBodyBuilderStatic builder(first._Body, WithoutTessellator(first._Sag));
  builder.SetWorkingMode(1);
  MekHZKTessBody* made = nullptr;
  ASSERT_EQ(builder.Run(made, 0, 1), S_OK);
  EXPECT_FALSE(made->SafeCastToMekTessellateBodyStatic()->OwnsBody());
  // Read while the made body is still alive, so it shows that this body holds no reference, and
  // not merely that it gave one back.
  EXPECT_EQ(first._Body->GetModellerReferenceCount(), firstCount);
  made->Release();
}

// A body that cannot be made for want of memory is answered as out-of-memory, never thrown, and keeps no reference
// on the modeller body. (A tessellator may be made without its settings or builder; its queries then fail.)
TEST(StaticTessBuilder, ABodyThatCannotBeMadeIsOutOfMemory) {
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellateBodyBuilderStatic builder;
  builder.SetBody(box._Body);
  // These are classic parameters, so the run also makes a tessellator and there are more
  // allocations that can fail.
  builder.SetTessParam(MekTessellateParam(nullptr, box._Sag));
  builder.SetWorkingMode(1);
  // Taken after SetBody, so it includes the builder's own reference. Each round has to come back
  // to this number, whether the run failed or succeeded.
  const int held = box._Body->GetModellerReferenceCount();
  int refused = 0;
  // Each round makes a later allocation fail until a run no longer reaches it. If a run made 12
  // allocations, rounds 1 to 12 would each hit one and round 13 would run undisturbed and end the
  // loop. The limit of 1000 keeps the loop finite.
  for (long nth = 1; nth < 1000; ++nth) {
    MekHZKTessBody* made = nullptr;
    MekStatus status = S_OK;
    MekFailAllocation(nth);
    EXPECT_NO_THROW(status = builder.Run(made, 0, 1)) << nth;
    // A value other than 0 means that the planned failure was not reached. This run met no
    // shortage, so it must succeed and its body must have a tessellator.
    if (MekFailAllocation(0) != 0) {
      ASSERT_EQ(status, S_OK);
      ASSERT_NE(made, nullptr);
      EXPECT_NE(made->SafeCastToMekTessellateBodyStatic()->GetTessellator(), nullptr);
      made->Release();
      break;
    }
    // The failure was used up and the run succeeded all the same, which is allowed. The
    // tessellator is not checked here, because it may be incomplete.
    if (status == S_OK) {
      ASSERT_NE(made, nullptr) << nth;
      made->Release();
    } else {
      ++refused;
      EXPECT_EQ(status, E_OUTOFMEMORY) << nth;
      EXPECT_EQ(made, nullptr) << nth;
    }
    EXPECT_EQ(box._Body->GetModellerReferenceCount(), held) << nth;
  }
  // Without at least one refused run, the checks for E_OUTOFMEMORY and the null pointer would
  // never have been carried out.
  EXPECT_GT(refused, 0);
  EXPECT_EQ(box._Body->GetModellerReferenceCount(), held);
}

TEST(StaticTessBuilder, KeepsModesInRangeAndFailsWithoutBodyOrParameters) {
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellateBodyBuilderStatic builder(box._Body, WithoutTessellator(box._Sag));
  EXPECT_EQ(builder.GetWorkingMode(), 0);
  EXPECT_EQ(builder.GetPrecision(), 1);
  // Values out of range are ignored, not brought to the nearest limit: after SetWorkingMode(4) the
  // mode is still 0, not 3, and after SetPrecision(2) the precision is still 1.
  builder.SetWorkingMode(4);
  builder.SetPrecision(2);
  builder.SetMicronTessellation(-1);
  EXPECT_EQ(builder.GetWorkingMode(), 0);
  EXPECT_EQ(builder.GetPrecision(), 1);
  EXPECT_EQ(builder.GetMicronTessellation(), 0);
  builder.SetWorkingMode(2);
  builder.SetPrecision(0);
  builder.SetMicronTessellation(1);
  EXPECT_EQ(builder.GetWorkingMode(), 2);
  EXPECT_EQ(builder.GetPrecision(), 0);

  MekHZKTessBody* made = nullptr;
  ASSERT_EQ(builder.Run(made, 1, 1), S_OK);
  // This reference ends with the failing run below, which releases the body that made still holds.
  // It must not be used after that.
  const MekTessellateBodyStatic& body = *made->SafeCastToMekTessellateBodyStatic();
  EXPECT_EQ(body.GetWorkingMode(), 2);
  EXPECT_EQ(body.GetPrecision(), 0);
  EXPECT_EQ(body.GetGeomVisu(), 1);
  EXPECT_EQ(body.GetMicronTessellation(), 1);

  // What out held is let go before anything else: a failing run leaves it null.
  MekTessellateBodyBuilderStatic empty;
  EXPECT_EQ(empty.GetPrecision(), 1);
  EXPECT_EQ(empty.Run(made, 0, 1), E_FAIL);
  EXPECT_EQ(made, nullptr);
  // A body alone is not enough: both Run and RunGlobal also fail while no parameters have been
  // set.
  empty.SetBody(box._Body);
  EXPECT_EQ(empty.Run(made, 0, 1), E_FAIL);
  EXPECT_EQ(empty.RunGlobal(made, 0), E_FAIL);
  empty.SetBody(nullptr);
}

TEST(StaticTessBuilder, InWorkingModeZeroMakesABodyThatRunsAsAWholeInWorkingModeThree) {
  const SampleBody box = MakeBuiltInBody("box");
  // Monitoring has to be on before the run, as the observer checked below is made only while
  // capture is enabled.
  const Monitored monitored;
  MekTessellateBodyBuilderStatic builder(box._Body, WithoutTessellator(box._Sag));
  MekHZKTessBody* made = nullptr;
  // Without tessellator the run itself fails, and the body made is handed out all the same.
  EXPECT_EQ(builder.Run(made, 0, 0), E_FAIL);
  ASSERT_NE(made, nullptr);
  // The run changes the builder as well as the body: a builder that began in mode 0 is in mode 3
  // afterwards, and a second run would start from there.
  EXPECT_EQ(builder.GetWorkingMode(), 3);
  const MekTessellateBodyStatic& body = *made->SafeCastToMekTessellateBodyStatic();
  EXPECT_EQ(body.GetWorkingMode(), 3);
  ASSERT_NE(body.GetObserver(), nullptr);
  // The observer has been started although the run failed, so capture does not depend on the
  // outcome.
  EXPECT_TRUE(body.GetObserver()->IsStarted());
  made->Release();
}

TEST(StaticTessBuilder, MakesThePolyhedralTessellatedBodyOfAPolyhedralBody) {
  const SampleBody cube = MakePolyhedralCube(1.0);
  // Mode 0 answers S_OK here, while the box without tessellator gives E_FAIL in the same mode: the
  // polyhedral body does not depend on a tessellator.
  for (const int workingMode : {0, 1}) {
    MekTessellateBodyBuilderStatic builder(cube._Body, WithoutTessellator(0.01));
    builder.SetWorkingMode(workingMode);
    MekHZKTessBody* made = nullptr;
    ASSERT_EQ(builder.Run(made, 0, 1), S_OK) << workingMode;
    EXPECT_NE(dynamic_cast<MekRIXTessPolyBody*>(made), nullptr) << workingMode;
    // A caller that may be given a polyhedral body must check this cast for null before using the
    // static body's own methods.
    EXPECT_EQ(made->SafeCastToMekTessellateBodyStatic(), nullptr) << workingMode;
    made->Release();
  }
}

// Global mode comes with geometric visualisation, from iso counts, the third regularisation or the switch, and is
// never taken back; the builder then says so on the trace stream.
TEST(StaticTessBuilder, TakesGlobalModeOnlyWithGeometricVisualisation) {
  const SampleBody box = MakeBuiltInBody("box");
  struct Case {
    const char* what;
    unsigned short nbIsoU;
    int regularisation;
    int switched;
    int geomVisu;
    int globalMode;
  };
  // Each reason for global mode appears with visualisation on, and iso counts and the switch also
  // with it off, where the mode stays 0. Regularisation 2 stands beside 3 to show that the third
  // one alone counts.
  for (const Case& c : {Case{"plain", 0, 0, 0, 1, 0}, Case{"iso counts", 2, 0, 0, 1, 1},
                        Case{"iso counts outside visualisation", 2, 0, 0, 0, 0},
                        Case{"third regularisation", 0, 3, 0, 1, 1}, Case{"second regularisation", 0, 2, 0, 1, 0},
                        Case{"switch", 0, 0, 1, 1, 1}, Case{"switch outside visualisation", 0, 0, 1, 0, 0}}) {
    const ScopedValue<int> switched(MekRIXUVCacheSwitches::TessBodyGlobalMode, c.switched);
    MekTessellateParam parameters = WithoutTessellator(box._Sag);
    // Iso curves in one direction are enough: the count for V stays 0 in every case.
    parameters.SetNbIsopars(c.nbIsoU, 0);
    parameters.SetTessRegularize(c.regularisation);
    MekTessellateBodyBuilderStatic builder(box._Body, parameters);
    builder.SetWorkingMode(1);
    MekHZKTessBody* made = nullptr;
    const TraceCapture trace;
    ASSERT_EQ(builder.Run(made, c.geomVisu, 1), S_OK) << c.what;
    EXPECT_EQ(builder.GetGlobalMode(), c.globalMode) << c.what;
    EXPECT_EQ(made->SafeCastToMekTessellateBodyStatic()->GetGlobalMode(), c.globalMode) << c.what;
    EXPECT_EQ(trace.Text().find("MekTessellateBodyBuilderStatic::Run - _GlobalMode : 1") != std::string::npos,
              c.globalMode == 1)
        << c.what;
    // A later run without visualisation keeps the mode.
    ASSERT_EQ(builder.Run(made, 0, 1), S_OK) << c.what;
    // Where the first run took the mode, it is still 1 after this run with visualisation off.
    // Where the first run left it at 0, it stays 0.
    EXPECT_EQ(builder.GetGlobalMode(), c.globalMode) << c.what;
    // One release is enough for two runs, because the second run let go of the body that made held
    // before it put the new one there.
    made->Release();
  }
}

TEST(StaticTessBuilder, WritesItsParametersUnderTheTraceSwitch) {
  const SampleBody box = MakeBuiltInBody("box");
  MekTessellateParam parameters = WithoutTessellator(0.5);
  parameters.SetMaxStep(2);
  // The two counts differ so that an exchange of U and V would show in the written line.
  parameters.SetNbIsopars(3, 4);
  parameters.SetTessRegularize(1);
  parameters.SetTessAdaptiveQuality(5);
  const std::string line =
      "--->>> MekTessellateBodyBuilderStatic::SetTessParam - Sag : 0.5 - MaxStep 2 - MaxAngle 0.785398 - NbIsoparU 3 "
      "- NbIsoparV 4 - Regularize 1 - Adaptive quality 5\n";
  for (const bool traced : {false, true}) {
    const ScopedValue<bool> tracing(MekRIXModellerSwitches::TessellateTraces, traced);
    // The capture starts before the builder is made, since its constructor already writes the
    // line. The later SetTessParam writes it again, which gives line + line.
    const TraceCapture trace;
    MekTessellateBodyBuilderStatic builder(box._Body, parameters);
    EXPECT_EQ(trace.Text(), traced ? line : "");
    builder.SetTessParam(parameters);
    EXPECT_EQ(trace.Text(), traced ? line + line : "");
  }
}

// The infrastructure knows the observer by one name, made once for the process.
TEST(StaticTessCapture, TheCaptureNameIsTheStaticBodysOwn) {
  EXPECT_STREQ(MekTessellateBodyStaticObserver::GetName().CastToCharPtr(), "MekTessellateBodyStatic");
  EXPECT_EQ(&MekTessellateBodyStaticObserver::GetName(), &MekTessellateBodyStaticObserver::GetName());
}

TEST(StaticTessCapture, TheFirstEventStartsTheFileAndEachLaterOneAddsItsLine) {
  const TemporaryFile file("MekStaticTessCaptureEvents.txt");
  // Old contents are put there to show that the first event begins a new file instead of adding to
  // the one it finds.
  file.Write("from an earlier run\n");
  MekTessellateBodyStaticObserver observer(nullptr);
  observer.SetCaptureFileName(file.Name());
  EXPECT_FALSE(observer.IsStarted());
  observer.RegisterEvent(MekUnicodeString("GetPolyPoint"), 7, -1);
  EXPECT_TRUE(observer.IsStarted());
  // The file is read while the observer is still at work, so each event has to be on disk when
  // RegisterEvent returns.
  EXPECT_EQ(file.Read(), "GetPolyPoint:7\n");
  struct Event {
    const char* name;
    int tag;
    int flags;
  };
  // The name decides the form of the line. GetPolySurface with 12 and 3 gives
  // "GetPolySurface:12:3", GetEdgeArrays with 4 and 0 drops the flags and gives "GetEdgeArrays:4",
  // and RunGlobal is written bare. The iso line query and the unknown name write nothing.
  for (const Event& event :
       {Event{"RunGlobal", -1, -1}, Event{"GetPolySurface", 12, 3}, Event{"GetPolySurfaceIsoVertexLines", 12, 0},
        Event{"GetEdgeArrays", 4, 0}, Event{"GetPolyCurveLocal", 5, 1}, Event{"GetRefCountedTessellateID", 6, 0},
        Event{"NoSuchQuery", 6, 0}})
    observer.RegisterEvent(MekUnicodeString(event.name), event.tag, event.flags);
  const std::string recorded =
      "GetPolyPoint:7\nRunGlobal\nGetPolySurface:12:3\nGetEdgeArrays:4\nGetPolyCurveLocal:5:1\n"
      "GetRefCountedTessellateID:6\n";
  EXPECT_EQ(file.Read(), recorded);

  observer.AfterRun();
  EXPECT_TRUE(observer.IsEnded());
  // An event after the end is dropped without an error, and the file stays as it was.
  observer.RegisterEvent(MekUnicodeString("GetPolyPoint"), 8, -1);
  EXPECT_EQ(file.Read(), recorded);
}

TEST(StaticTessCapture, TheAfterRunStepWaitsForTheBeforeRunStep) {
  MekTessellateBodyStaticObserver observer(nullptr);
  // Called on an observer that has not started, the step does nothing. It does not mark the
  // observer as ended, so the proper sequence below still works.
  observer.AfterRun();
  EXPECT_FALSE(observer.IsEnded());
  observer.BeforeRun();
  observer.AfterRun();
  EXPECT_TRUE(observer.IsStarted());
  EXPECT_TRUE(observer.IsEnded());
  EXPECT_EQ(observer.GetReportFlag(), 0);
}

TEST(StaticTessCapture, AnOutputWithoutItsServiceIsReportedUnlessTheSwitchSaysNotToLook) {
  const SampleBody box = MakeBuiltInBody("box");
  MekFace* face = box._Body->GetFaces()[0];
  MekEdge* edge = box._Body->GetEdges()[0];
  const std::string message = "Attention: Impossible de creer le StoreDisplayFct !\n";
  MekTessellateBodyStaticObserver observer(nullptr);
  struct Case {
    const char* name;
    bool triggers;
  };
  for (const bool cpu : {false, true}) {
    const ScopedValue<bool> switched(MekRIXModellerSwitches::UseTessCPUConfiguration, cpu);
    for (const Case& c : {Case{"Output_GetPolyBuffers", true}, Case{"Output_GetPolySurface", false}}) {
      const TraceCapture trace;
      // The cast chooses the overload that takes buffers. That overload answers to
      // Output_GetPolyBuffers, and the one with the surface and its maps to Output_GetPolySurface;
      // each passes over the other's name without a message.
      observer.RegisterFaceOutput(box._Factory.get(), nullptr, MekUnicodeString(c.name), face,
                                  static_cast<const MekMathPolyBuffers*>(nullptr), 1, 0);
      EXPECT_EQ(trace.Text(), c.triggers && !cpu ? message : "") << c.name << cpu;
    }
    for (const Case& c : {Case{"Output_GetPolySurface", true}, Case{"Output_GetPolyBuffers", false}}) {
      const TraceCapture trace;
      observer.RegisterFaceOutput(box._Factory.get(), nullptr, MekUnicodeString(c.name), face, nullptr, nullptr,
                                  nullptr);
      EXPECT_EQ(trace.Text(), c.triggers && !cpu ? message : "") << c.name << cpu;
    }
    for (const Case& c : {Case{"Output_GetPolyCurve", true}, Case{"Output_GetPolyCurveLocal", false}}) {
      const TraceCapture trace;
      // Both curve overloads, with a map of ends and with a list of curve vertices, run under one
      // capture, so the message is expected twice.
      observer.RegisterEdgeOutput(box._Factory.get(), nullptr, MekUnicodeString(c.name), edge, nullptr,
                                  static_cast<MekMapOfVertexToPolyCurveVertex*>(nullptr));
      observer.RegisterEdgeOutput(box._Factory.get(), nullptr, MekUnicodeString(c.name), edge, nullptr,
                                  static_cast<MekListPtrMekIPolyCurveVertex*>(nullptr));
      EXPECT_EQ(trace.Text(), c.triggers && !cpu ? message + message : "") << c.name << cpu;
    }
    // For an edge, the buffer overload answers to Output_GetEdgeArrays and not to
    // Output_GetPolyBuffers as it does for a face.
    for (const Case& c : {Case{"Output_GetEdgeArrays", true}, Case{"Output_GetPolyBuffers", false}}) {
      const TraceCapture trace;
      observer.RegisterEdgeOutput(box._Factory.get(), nullptr, MekUnicodeString(c.name), edge,
                                  static_cast<const MekMathPolyBuffers*>(nullptr), 1, 0);
      EXPECT_EQ(trace.Text(), c.triggers && !cpu ? message : "") << c.name << cpu;
    }
  }
}

TEST(StaticTessCapture, ACopiedObserverAndOneThatDestroysItselfLetEachExtensionGoOnce) {
  // The counter lives as long as the process, so it is set back for the case that the test is run
  // more than once.
  extensionsDeleted = 0;
  auto* const extension = new CountedExtension;
  {
    MekTessellateBodyStaticObserver observer(nullptr);
    observer.SetOmbrixExtension(extension, 0);
    EXPECT_EQ(observer.HasOmbrixExtension(1), extension);
    {
      const MekTessellateBodyStaticObserver copy(observer);
      // AddRef answers the new count: one reference each for the test, the observer and its copy,
      // plus the one just added, make 4. HasOmbrixExtension above has therefore added none. The
      // Release that follows undoes the probe.
      EXPECT_EQ(extension->AddRef(), 4);
      extension->Release();
    }
    EXPECT_EQ(extension->AddRef(), 3);
    extension->Release();
  }
  // With both observers gone, the test's own reference and the probe remain, which makes 2.
  EXPECT_EQ(extension->AddRef(), 2);
  extension->Release();

  // Mode 1 destroys the observer, which lets its extension go first.
  auto* const destroyed = new MekTessellateBodyStaticObserver(nullptr);
  // The order of the two calls matters: mode 0 hands over the extension, and mode 1 then deletes
  // the observer. That is why this one is made with new, and why the pointer must not be used or
  // deleted afterwards.
  destroyed->SetOmbrixExtension(extension, 0);
  destroyed->SetOmbrixExtension(nullptr, 1);
  EXPECT_EQ(extension->AddRef(), 2);
  extension->Release();
  // This is the test's own reference and the last one, so the extension goes here, and exactly
  // once.
  extension->Release();
  EXPECT_EQ(extensionsDeleted, 1);

  // Without extension nothing is made: none is registered for the capture name.
  MekTessellateBodyStaticObserver bare(nullptr);
  EXPECT_EQ(bare.HasOmbrixExtension(1), nullptr);
}

// With monitoring on, the body's queries are recorded by its observer, whatever their answers.
TEST(StaticTessCapture, TheBodyRecordsEachQueryWithTheCellsTagAndTheMapsGiven) {
  const SampleBody box = MakeBuiltInBody("box");
  const TemporaryFile file("MekStaticTessCaptureBody.txt");
  const Monitored monitored;
  MekRef<MekHZKTessBody> tessBody = Build(box._Body, WithoutTessellator(box._Sag));
  MekTessellateBodyStatic& body = *tessBody->SafeCastToMekTessellateBodyStatic();
  // Building the body records nothing, so even with monitoring on the observer is not made before
  // the first query.
  EXPECT_EQ(body.GetObserver(), nullptr);
  MekFace* face = box._Body->GetFaces()[1];
  MekEdge* edge = box._Body->GetEdges()[2];
  MekVertex* vertex = box._Body->GetVertices()[3];

  // The first event starts the observer, which has no file yet.
  MekIPolyPoint* point = nullptr;
  body.GetPolyPoint(vertex, point);
  ASSERT_NE(body.GetObserver(), nullptr);
  // The name is given after the first event, so that event is missing from the file: the expected
  // text begins with GetPolySurface, and its one GetPolyPoint line comes from the later call.
  body.GetObserver()->SetCaptureFileName(file.Name());

  MekIPolySurface* surface = nullptr;
  MekMapOfEdgeToPolySurfaceVertexLine lines;
  MekMapOfVertexToPolySurfaceVertex vertices;
  // The flags tell which maps were given: 1 for the edge lines plus 2 for the vertices. The four
  // GetPolySurface calls therefore record 3, 1, 2 and 0, the last one from the overload that takes
  // no maps.
  body.GetPolySurface(face, surface, &lines, &vertices, nullptr);
  body.GetPolySurface(face, surface, &lines, nullptr, nullptr);
  body.GetPolySurface(face, surface, nullptr, &vertices, nullptr);
  body.GetPolySurface(face, surface, nullptr);
  body.GetPolySurfaceLocal(face, surface, &lines, &vertices, nullptr);
  MekIPolySurfaceVertexLine** isoLines = nullptr;
  const SampleBody cube = MakePolyhedralCube(1.0);
  // This query leaves no line in the file, as its name is not among those that the observer
  // writes.
  body.GetPolySurfaceIsoVertexLines(face, SomeSurface(cube), isoLines);
  MekIPolyCurve* curve = nullptr;
  MekMapOfVertexToPolyCurveVertex ends;
  body.GetPolyCurve(edge, curve, &ends, nullptr);
  body.GetPolyCurve(edge, curve, nullptr);
  body.GetPolyCurveLocal(edge, curve, nullptr, nullptr);
  body.GetPolyPoint(vertex, point);
  MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  body.GetPolyBuffers(face, buffers, orientation, 0);
  // Recorded as GetEdgeArrays and not under the name of the method.
  body.GetEdgePolyBuffers(edge, buffers, orientation, 0);
  double* xyz = nullptr;
  body.GetVertexCoordinates(vertex, xyz);
  MekRIXTessellateID* id = nullptr;
  body.GetTessellateID(edge, id);
  id->Release();
  body.GetRefCountedTessellateID(edge, id);
  id->Release();

  const std::string f = std::to_string(face->GetPersistentTag()), e = std::to_string(edge->GetPersistentTag()),
                    v = std::to_string(vertex->GetPersistentTag());
  EXPECT_EQ(file.Read(), "GetPolySurface:" + f + ":3\nGetPolySurface:" + f + ":1\nGetPolySurface:" + f +
                             ":2\nGetPolySurface:" + f + ":0\nGetPolySurfaceLocal:" + f + ":3\nGetPolyCurve:" + e +
                             ":1\nGetPolyCurve:" + e + ":0\nGetPolyCurveLocal:" + e + ":0\nGetPolyPoint:" + v +
                             "\nGetPolyBuffers:" + f + "\nGetEdgeArrays:" + e + "\nGetVertexCoordinates:" + v +
                             "\nGetTessellateID:" + e + "\nGetRefCountedTessellateID:" + e + "\n");

  // An observer that destroys itself is forgotten by its body, which then does not delete it again.
  body.GetObserver()->SetOmbrixExtension(nullptr, 1);
  EXPECT_EQ(body.GetObserver(), nullptr);
}

TEST(StaticTessCapture, NoObserverIsMadeWhileCaptureIsOff) {
  const SampleBody box = MakeBuiltInBody("box");
  // Holds only if every earlier test in the process has switched monitoring off again, which the
  // destructor of Monitored does.
  EXPECT_EQ(MekTessellateBodyStaticObserver::IsCaptureEnabled(), 0);
  MekRef<MekHZKTessBody> tessBody = Build(box._Body, WithoutTessellator(box._Sag));
  MekIPolyPoint* point = nullptr;
  tessBody->GetPolyPoint(box._Body->GetVertices()[0], point);
  EXPECT_EQ(tessBody->SafeCastToMekTessellateBodyStatic()->GetObserver(), nullptr);
  const Monitored monitored;
  EXPECT_EQ(MekTessellateBodyStaticObserver::IsCaptureEnabled(), 1);
}

}  // namespace
