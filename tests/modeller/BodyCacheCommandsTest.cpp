// The body cache commands: late-typed extensions of a body that the modeller reaches through adapters from the
// object model's dictionary, and the run they share.

#include <gtest/gtest.h>

#include <vector>

#include "platform/objects/MekDictionary.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyTessDeltaCache.h"
#include "tessellation/modeller/MekRIXBodyTessellateCache.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/DeltaCaches.h"
#include "tests/support/MesherRuns.h"
#include "tests/support/RebuiltBody.h"

namespace {

// Holds the caller's reference on an adapter.
template <class Interface>
struct Adapter {
  Interface* _Adapter;
  explicit Adapter(MekIRIXBaseUnknown* made) : _Adapter(dynamic_cast<Interface*>(made)) {}
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;
  ~Adapter() {
    if (_Adapter) Tie_Release(*_Adapter);
  }
  Interface* operator->() const { return _Adapter; }
};

MekIRIXBaseUnknown* DeltaFor(MekIRIXObject* object) {
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessDeltaCache", IID_MekHZKBodyTessDeltaCache);
  return factory ? factory(object, nullptr) : nullptr;
}

MekIRIXBaseUnknown* TessellateFor(MekIRIXObject* object) {
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  return factory ? factory(object, nullptr) : nullptr;
}

// A command that records what the shared run hands it.
class RecordingCommand final : public MekRIXBodyCacheCommand {
 public:
  static MekIRIXBaseUnknown* CreateItself() { return new RecordingCommand; }
  const MekMetaObject* GetMetaObject() const override {
    return fct_RetrieveMetaObject("RecordingCommand", 2, MekBaseUnknownMetaObject(), "MekVbBody", "Tessellation", 32);
  }
  MekStatus Run(const MekTessSettings* settings) {
    return RunOnBody(settings, [this](MekBody& body, const MekTessellateParam& parameter) {
      _Body = &body;
      _References = body.GetModellerReferenceCount();
      _Level = GetRIXLevel(parameter.GetSoftwareConfiguration());
      _Sag = parameter.GetMaxDeviation();
      _Format = parameter.GetFormat();
      return static_cast<MekStatus>(42);
    });
  }

  MekBody* _Body = nullptr;
  int _References = 0;
  MekRIXLevel _Level = 0;
  double _Sag = 0;
  MekTessellateParam::Format_T _Format = MekTessellateParam::Compressed;
};

class RecordingAdapter final : public MekTieAdapter {
 public:
  static constexpr MekRIXIID kIID{"RecordingInterface"};
  const MekTieMetaClass& GetTieMetaClass() const override {
    static const MekTieMetaClass metaClass{kIID, "RecordingInterface",
                                           fct_RetrieveMetaObject("RecordingInterface", 4, nullptr),
                                           fct_RetrieveMetaObject("RecordingCommand", 2, nullptr), 7};
    return metaClass;
  }
  MekStatus QueryInterface(const MekRIXIID& iid, void** out) override { return Tie_Query(*this, iid, out); }
  RecordingCommand& Command() const { return static_cast<RecordingCommand&>(*GetImplementation()); }
};

MekBody& PointBody(MekGeoFactory& factory) {
  auto* point = factory.Create<MekPoint>(MekMathPoint(1, 2, 3));
  auto* vertex = factory.Create<MekVertex>(*point);
  auto* domain = factory.Create<MekDomain>(0, std::vector<MekOrientedCell>{MekOrientedCell{vertex, 1}});
  auto* body = factory.Create<MekBody>();
  body->AddDomain(*domain);
  return *body;
}

}  // namespace

// Reaches the private RunCommand for codes that no adapter sends.
class BodyCacheCommandsTest : public testing::Test {
 protected:
  static MekStatus Run(MekHZKBodyTessellateCache& adapter, int code, MekTessSettings* settings) {
    return static_cast<MekRIXBodyTessellateCache&>(*adapter.GetImplementation())
        .RunCommand(static_cast<MekRIXBodyCacheCommand::Command_T>(code), settings);
  }
  static MekStatus Run(MekHZKBodyTessDeltaCache& adapter, int code, MekTessSettings* settings) {
    return static_cast<MekRIXBodyTessDeltaCache&>(*adapter.GetImplementation())
        .RunCommand(static_cast<MekRIXBodyCacheCommand::Command_T>(code), settings, nullptr);
  }
};

TEST_F(BodyCacheCommandsTest, FactoriesAreEnteredAtLoadAndLinkOneAdapterPerBodyAndInterface) {
  SampleBody box = MakeBuiltInBody("box");
  SampleBody cylinder = MakeBuiltInBody("cylinder");
  const long linksBefore = Tie_GetNbLinks();
  {
    const Adapter<MekHZKBodyTessDeltaCache> first(DeltaFor(box._Body));
    const Adapter<MekHZKBodyTessDeltaCache> second(DeltaFor(box._Body));
    const Adapter<MekHZKBodyTessDeltaCache> other(DeltaFor(cylinder._Body));
    const Adapter<MekHZKBodyTessellateCache> tessellate(TessellateFor(box._Body));
    ASSERT_NE(first._Adapter, nullptr);
    EXPECT_EQ(first._Adapter, second._Adapter);
    EXPECT_NE(first._Adapter, other._Adapter);
    ASSERT_NE(tessellate._Adapter, nullptr);
    EXPECT_EQ(Tie_GetNbLinks(), linksBefore + 3);

    // The adapter answers for its interface, and its extension for the body it extends.
    EXPECT_EQ(first->GetTieMetaClass()._Kind, 7);
    EXPECT_STREQ(first->GetImplementation()->IsA(), "MekRIXBodyTessDeltaCache");
    EXPECT_TRUE(first->GetImplementation()->IsAKindOf("MekBaseUnknown"));
    EXPECT_STREQ(MekRIXBodyTessellateCache::MetaObject()->_Served, "MekVbBody");
    void* found = nullptr;
    ASSERT_EQ(first->QueryInterface(MekHZKBodyTessDeltaCache::kIID, &found), S_OK);
    EXPECT_EQ(found, first._Adapter);
    Tie_Release(*first._Adapter);
    ASSERT_EQ(tessellate->QueryInterface(MekBaseExtension::kBodyIID, &found), S_OK);
    EXPECT_EQ(found, box._Body);
    EXPECT_EQ(box._Body->GetModellerReferenceCount(), 1);
    box._Body->ReleaseModellerReference();
    EXPECT_EQ(tessellate->QueryInterface(MekHZKBodyTessDeltaCache::kIID, &found), E_NOINTERFACE);
  }
  // The last release unlinks each adapter, so a later call makes a new one.
  EXPECT_EQ(Tie_GetNbLinks(), linksBefore);
}

// A modeller out of memory still finds the factory and the adapter that it linked, and still lets it end: none of
// them asks for memory.
TEST_F(BodyCacheCommandsTest, AnAdapterIsFoundAndEndsWithTheHeapRefused) {
  SampleBody box = MakeBuiltInBody("box");
  const long linksBefore = Tie_GetNbLinks();
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  ASSERT_NE(factory, nullptr);
  auto* const adapter = dynamic_cast<MekHZKBodyTessellateCache*>(factory(box._Body, nullptr));
  ASSERT_NE(adapter, nullptr);
  MekIRIXBaseUnknown* found = nullptr;
  {
    AllocationWatch watch;
    watch.RefuseFrom(1);
    MekTieCreator refound = nullptr;
    EXPECT_NO_THROW(refound = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache));
    EXPECT_EQ(refound, factory);
    EXPECT_NO_THROW(found = factory(box._Body, nullptr));
    if (found) Tie_Release(*adapter);
    Tie_Release(*adapter);
  }
  EXPECT_EQ(found, adapter);
  EXPECT_EQ(Tie_GetNbLinks(), linksBefore);
}

TEST_F(BodyCacheCommandsTest, TheSharedRunTakesTheLatestConfigurationAndHoldsTheBodyOnlyWhileItRuns) {
  SampleBody box = MakeBuiltInBody("box");
  RecordingAdapter adapter;
  ASSERT_EQ(Tie_Construct(adapter, adapter.GetTieMetaClass(), &RecordingCommand::CreateItself, box._Body, nullptr),
            S_OK);
  MekTessSettings settings(0.02);
  EXPECT_EQ(adapter.Command().Run(&settings), 42);
  EXPECT_EQ(adapter.Command()._Body, box._Body);
  EXPECT_EQ(adapter.Command()._References, 1);
  EXPECT_EQ(box._Body->GetModellerReferenceCount(), 0);
  const MekRef<MekSoftwareConfiguration> latest =
      MekRef<MekSoftwareConfiguration>::Adopt(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig());
  EXPECT_EQ(adapter.Command()._Level, latest->GetLevel());
  EXPECT_EQ(adapter.Command()._Sag, settings.GetSag());
  EXPECT_EQ(adapter.Command()._Format, MekTessellateParam::Classic);

  // A second construction of the same adapter, or a second adapter of the interface on the body, is refused.
  EXPECT_EQ(Tie_Construct(adapter, adapter.GetTieMetaClass(), &RecordingCommand::CreateItself, box._Body, nullptr),
            E_FAIL);
}

TEST_F(BodyCacheCommandsTest, AnExtensionOfNothingRunsNothing) {
  RecordingAdapter adapter;
  ASSERT_EQ(Tie_Construct(adapter, adapter.GetTieMetaClass(), &RecordingCommand::CreateItself, nullptr, nullptr), S_OK);
  MekTessSettings settings(0.02);
  EXPECT_EQ(adapter.Command().Run(&settings), S_OK);
  EXPECT_EQ(adapter.Command()._Body, nullptr);
}

TEST_F(BodyCacheCommandsTest, SkipBodiesWithoutSettingsOrWithOnlyAPointDomain) {
  MekGeoFactory factory;
  MekBody& point = PointBody(factory);
  SampleBody box = MakeBuiltInBody("box");
  MekTessSettings settings(0.02);
  EXPECT_TRUE(MekRIXBodyCacheCommand::Skips(nullptr, *box._Body));
  EXPECT_TRUE(MekRIXBodyCacheCommand::Skips(&settings, point));
  EXPECT_FALSE(MekRIXBodyCacheCommand::Skips(&settings, *box._Body));

  const Adapter<MekHZKBodyTessellateCache> tessellate(TessellateFor(&point));
  const Adapter<MekHZKBodyTessDeltaCache> delta(DeltaFor(&point));
  const Adapter<MekHZKBodyTessDeltaCache> boxDelta(DeltaFor(box._Body));
  EXPECT_EQ(tessellate->Update(&settings), S_OK);
  EXPECT_EQ(delta->Check(&settings, nullptr), S_OK);
  // Without settings nothing is meshed.
  const Adapter<MekHZKBodyTessellateCache> boxTessellate(TessellateFor(box._Body));
  EXPECT_EQ(boxTessellate->Update(nullptr), S_OK);
  EXPECT_EQ(boxTessellate->Check(&settings), S_FALSE);
  EXPECT_EQ(boxDelta->Update(nullptr, nullptr), S_OK);
  // Even an unknown code passes when the body is skipped.
  EXPECT_EQ(Run(*boxDelta._Adapter, 3, nullptr), S_OK);
}

TEST_F(BodyCacheCommandsTest, ParametersComeFromTheSettingsWithIsoCountsOnlyWhenTheyComputeIsoLines) {
  struct Case {
    int calIsopare;
    unsigned short isoU, isoV;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 4, 0}}) {
    MekTessSettings settings(0.02, 5.0, 0.5, c.calIsopare, 4, 0);
    MekTessellateParam parameter(nullptr, settings.GetSag());
    parameter.DoGenerateVertexNormals(0);
    MekRIXBodyCacheCommand::FillParameters(settings, parameter);
    EXPECT_EQ(parameter.GetMaxStep(), settings.GetStep());
    EXPECT_EQ(parameter.GetMaxAngle(), settings.GetMaxAngle());
    EXPECT_EQ(parameter.GetTessRegularize(), settings.GetTessRegularize());
    EXPECT_EQ(parameter.GenerateVertexNormals(), 1);
    unsigned short isoU = 9, isoV = 9;
    parameter.GetNbIsopars(isoU, isoV);
    EXPECT_EQ(isoU, c.isoU) << c.calIsopare;
    EXPECT_EQ(isoV, c.isoV) << c.calIsopare;
    // Iso counts (4, 0) put the delta command's tessellator in global mode, and so does the switch alone.
    EXPECT_EQ(MekRIXBodyTessDeltaCache::RunsInGlobalMode(parameter), c.calIsopare != 0);
  }
  MekTessellateParam plain(nullptr, 0.02);
  const int kept = MekRIXUVCacheSwitches::TessBodyGlobalMode;
  for (const int mode : {0, 1, 2}) {
    MekRIXUVCacheSwitches::TessBodyGlobalMode = mode;
    EXPECT_EQ(MekRIXBodyTessDeltaCache::RunsInGlobalMode(plain), mode == 1) << mode;
  }
  MekRIXUVCacheSwitches::TessBodyGlobalMode = kept;
}

TEST_F(BodyCacheCommandsTest, UnknownCodesFail) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessSettings settings(0.02);
  const Adapter<MekHZKBodyTessDeltaCache> delta(DeltaFor(box._Body));
  const Adapter<MekHZKBodyTessellateCache> tessellate(TessellateFor(box._Body));
  EXPECT_EQ(Run(*delta._Adapter, 3, &settings), E_FAIL);
  EXPECT_EQ(Run(*tessellate._Adapter, 3, &settings), E_FAIL);
  EXPECT_EQ(Run(*tessellate._Adapter, -1, &settings), E_FAIL);
}

// Each run builds its own tessellator, so the caches that one command makes are those the next one checks.
TEST_F(BodyCacheCommandsTest, TheTessellateCommandMakesChecksAndPersistsTheCellCaches) {
  for (const char* name : {"box", "cylinder", "wire"}) {
    SampleBody sample = MakeBuiltInBody(name);
    MekTessSettings settings(sample._Sag);
    const Adapter<MekHZKBodyTessellateCache> command(TessellateFor(sample._Body));
    ASSERT_NE(command._Adapter, nullptr);
    EXPECT_EQ(command->Check(&settings), S_FALSE) << name;
    EXPECT_EQ(command->Update(&settings), S_OK) << name;
    EXPECT_EQ(command->Check(&settings), S_OK) << name;
    // A second update, and making persistent what is there, run no mesher.
    const MesherRuns runs;
    EXPECT_EQ(command->Update(&settings), S_OK) << name;
    EXPECT_EQ(command->SetPersistent(&settings), S_OK) << name;
    EXPECT_EQ(runs.Count(), 0) << name;
    // Another sag is another key, whose caches are not made yet.
    MekTessSettings finer(sample._Sag / 10);
    EXPECT_EQ(command->Check(&finer), S_FALSE) << name;
    EXPECT_EQ(sample._Body->GetModellerReferenceCount(), 0) << name;
  }
}

namespace {

// The parameters under which a command over these settings files its caches.
MekTessellateParam CommandParameters(const MekTessSettings& settings) {
  const MekRef<MekSoftwareConfiguration> latest =
      MekRef<MekSoftwareConfiguration>::Adopt(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig());
  MekTessellateParam parameter(latest.Get(), settings.GetSag(), MekTessellateParam::Classic);
  MekRIXBodyCacheCommand::FillParameters(settings, parameter);
  return parameter;
}

}  // namespace

// The caches that the command makes rebuild into closed solids.
TEST_F(BodyCacheCommandsTest, TheCachesOfTheTessellateCommandRebuildClosed) {
  for (const char* name : {"box", "cylinder"}) {
    SampleBody sample = MakeBuiltInBody(name);
    MekTessSettings settings(sample._Sag);
    const Adapter<MekHZKBodyTessellateCache> command(TessellateFor(sample._Body));
    ASSERT_EQ(command->Update(&settings), S_OK) << name;
    const RebuiltBody rebuilt = RebuildFromCaches(*sample._Body, CommandParameters(settings));
    EXPECT_TRUE(rebuilt.IsClosed()) << name << ": " << rebuilt.failedFaces << " failed faces, " << rebuilt.openBars
                                    << " open bars, volume " << rebuilt.signedVolume;
  }
}

// Made persistent before any update: the command makes the caches first, answering S_FALSE as an update does, and
// leaves every item of the body to be saved with the model.
TEST_F(BodyCacheCommandsTest, TheTessellateCommandMakesTheCachesThatItMakesPersistent) {
  for (const char* name : {"box", "wire"}) {
    SampleBody sample = MakeBuiltInBody(name);
    MekTessSettings settings(sample._Sag);
    const Adapter<MekHZKBodyTessellateCache> command(TessellateFor(sample._Body));
    EXPECT_FALSE(MekFailed(command->SetPersistent(&settings))) << name;
    EXPECT_EQ(command->Check(&settings), S_OK) << name;
    MekTessellateParamCache key;
    CommandParameters(settings).GetTessellateParamCache(key);
    std::vector<MekCell*> cells(sample._Body->GetFaces().begin(), sample._Body->GetFaces().end());
    cells.insert(cells.end(), sample._Body->GetEdges().begin(), sample._Body->GetEdges().end());
    for (MekCell* cell : cells) {
      MekTessCacheAccess access;
      access.SetCell(*cell);
      unsigned char persistent = 0;
      EXPECT_EQ(access.GetPersistent(key, nullptr, persistent), S_OK) << name;
      EXPECT_EQ(persistent, 1) << name << " cell of dimension " << cell->GetDimension();
    }
  }
}

// The modeller takes an answer back, never an error: a sag that the tessellator refuses when it is built fails the
// command, and the body is given back.
TEST_F(BodyCacheCommandsTest, SettingsThatTheTessellatorRefusesFailTheCommand) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessSettings settings(box._Sag);
  settings.SetSag(0.0);
  ASSERT_EQ(settings.GetSag(), 0.0);
  const Adapter<MekHZKBodyTessellateCache> command(TessellateFor(box._Body));
  for (const int code : {0, 1, 2, 3}) {
    MekStatus answer = S_OK;
    EXPECT_NO_THROW(answer = Run(*command._Adapter, code, &settings)) << code;
    EXPECT_EQ(answer, E_FAIL) << code;
  }
  EXPECT_EQ(box._Body->GetModellerReferenceCount(), 0);
}

// Memory refused anywhere in a run is answered, never thrown, and always as E_OUTOFMEMORY, the layout of a face's loops
// included. No cache that the refusal cut short stays: the next run makes every cache as usual and the body closes.
TEST_F(BodyCacheCommandsTest, RefusedMemoryIsAnsweredAndTheNextRunCachesTheBody) {
  int outOfMemory = 0;
  // Every one of the first refusals, among them those of the faces' loops, then fewer and fewer.
  for (long nth = 1; nth < 1000000; nth = nth < 40 ? nth + 1 : nth * 3 / 2 + 1) {
    SampleBody box = MakeBuiltInBody("box");
    MekTessSettings settings(box._Sag);
    const Adapter<MekHZKBodyTessellateCache> command(TessellateFor(box._Body));
    MekStatus answer = S_OK;
    MekFailAllocation(nth);
    EXPECT_NO_THROW(answer = command->Update(&settings)) << nth;
    if (MekFailAllocation(0) != 0) break;
    outOfMemory += answer == E_OUTOFMEMORY;
    EXPECT_EQ(answer, E_OUTOFMEMORY) << nth;
    EXPECT_EQ(command->Update(&settings), S_OK) << nth;
    EXPECT_EQ(command->Check(&settings), S_OK) << nth;
    EXPECT_TRUE(RebuildFromCaches(*box._Body, CommandParameters(settings)).IsClosed()) << nth;
    EXPECT_EQ(box._Body->GetModellerReferenceCount(), 0) << nth;
  }
  EXPECT_GT(outOfMemory, 10);
}

// The delta command over the cells' caches: an update finds the deltas of the face whose line along an edge has more
// points than the edge, in the face's attribute, and making them persistent then leaves that item to be saved with the
// model. The faces without deltas get no delta cache, so that a check still misses them.
TEST_F(BodyCacheCommandsTest, TheDeltaCommandFindsAndPersistsTheFacesDeltas) {
  SampleBody box = FixtureBox();
  MekTessSettings settings(box._Sag);
  MekTessellateParamCache key;
  CommandParameters(settings).GetTessellateParamCache(key);
  MekEdge* shared = box._Body->GetEdges()[0];
  MekFace* finer = FacesAround(*box._Body, *shared).at(0);
  FileFixtureCaches(*box._Body, key, {{shared, ParamsAt(*shared, {0, 0.5, 1})}},
                    {{finer, {{shared, ParamsAt(*shared, {0, 0.25, 0.5, 1})}}}});
  const Adapter<MekHZKBodyTessDeltaCache> delta(DeltaFor(box._Body));
  MekListPtrMekCell cells;
  EXPECT_EQ(delta->Update(&settings, &cells), S_FALSE);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(cells[1], finer);
  EXPECT_EQ(delta->SetPersistent(&settings, nullptr), S_OK);
  MekRIXDeltaCacheAccess access;
  access.SetCell(*finer);
  unsigned char persistent = 0;
  EXPECT_EQ(access.GetPersistent(key, nullptr, persistent), S_OK);
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(delta->Check(&settings, nullptr), S_FALSE);
  EXPECT_EQ(box._Body->GetModellerReferenceCount(), 0);
}

// With iso counts the delta command's tessellator runs in global mode, where every face gets an empty delta cache
// and none is meshed; without them the update meshes the faces to find their deltas.
TEST_F(BodyCacheCommandsTest, TheDeltaCommandWithIsoCountsRunsInGlobalMode) {
  for (const int calIsopare : {0, 1}) {
    SampleBody box = MakeBuiltInBody("box");
    MekTessSettings settings(box._Sag, 5.0, 0.5, calIsopare, 4, 0);
    const Adapter<MekHZKBodyTessDeltaCache> delta(DeltaFor(box._Body));
    const Adapter<MekHZKBodyTessellateCache> tessellate(TessellateFor(box._Body));
    EXPECT_EQ(delta->Check(&settings, nullptr), S_FALSE) << calIsopare;
    EXPECT_FALSE(MekFailed(delta->Update(&settings, nullptr))) << calIsopare;
    EXPECT_EQ(delta->Check(&settings, nullptr), S_OK) << calIsopare;
    EXPECT_EQ(tessellate->Check(&settings), calIsopare ? S_FALSE : S_OK) << calIsopare;
  }
}
