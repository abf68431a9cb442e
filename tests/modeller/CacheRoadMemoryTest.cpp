// The cache road under refused memory: the body cache command caches and persists every cell, the model is saved with
// its caches and loaded again, and every face is rebuilt from its caches through the static tessellated body. The n-th
// platform allocation fails, for every n: the step that meets it answers out-of-memory, no cache that it cut short
// stays on a cell, and the road run again gives the usual result.

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "examples/CacheRoad.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "platform/objects/MekTie.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tests/support/CacheItems.h"
#include "tests/support/MesherRuns.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/StaticRebuild.h"

namespace {

enum Step { kUpdate, kPersist, kSave, kLoad, kRebuild, kDone };
constexpr std::array<const char*, kDone + 1> kStepNames = {"update", "persist", "save", "load", "rebuild", "done"};

// Where one run of the road stopped, with what the step answered, the step that met the refusal, and what the road
// made up to there.
struct Road {
  Step stopped = kDone;
  MekStatus answer = S_OK;
  Step refused = kDone;
  std::string thrown;  // what a step threw, which no step may do
  std::vector<unsigned char> bytes;
  StaticRebuilt rebuilt;
  long mesherRunsAfterLoad = 0;
};

// Runs the road on the body; the n-th platform allocation from the start fails when n is not 0.
Road RunRoad(MekBody& body, MekTessSettings& settings, long nth) {
  Road road;
  const MekTessellateParam parameter = cache_road::CommandParameter(settings);
  const ScopedValue carry(MekRIXUVCacheSwitches::TestTessCacheAttribute, true);
  // The command comes from the object model's dictionary, which answers no object when it has no memory for one.
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  auto* command = dynamic_cast<MekHZKBodyTessellateCache*>(factory ? factory(&body, nullptr) : nullptr);
  if (!command) {
    road.stopped = kUpdate;
    road.answer = E_FAIL;
    return road;
  }
  MekFailAllocation(nth);
  bool pending = nth > 0;
  // Runs a step and notes whether the refusal came during it; false when it did not answer S_OK.
  const auto run = [&](Step step, const auto& call) {
    MekStatus answer = E_FAIL;
    try {
      answer = call();
    } catch (const MekError& error) {
      road.thrown = error.what();
    }
    if (pending) {
      const long left = MekFailAllocation(0);
      pending = left != 0;
      if (pending)
        MekFailAllocation(left);
      else
        road.refused = step;
    }
    if (answer == S_OK && road.thrown.empty()) return true;
    road.stopped = step;
    road.answer = answer;
    return false;
  };
  const auto update = [&] {
    const MekStatus answer = command->Update(&settings);
    return MekFailed(answer) ? answer : S_OK;
  };
  const auto persist = [&] {
    const MekStatus answer = command->SetPersistent(&settings);
    return MekFailed(answer) ? answer : S_OK;
  };
  const bool cached = run(kUpdate, update) && run(kPersist, persist);
  Tie_Release(*command);
  if (!cached) return road;
  if (!run(kSave, [&] {
        MekRIXStream stream;
        const MekStatus answer = MekIRIXObjectsSave(stream, body);
        road.bytes = BytesOf(stream);
        return answer;
      }))
    return road;
  MekRIXStream stream(road.bytes.data(), road.bytes.size());
  MekIRIXLoadedBody loaded;
  if (!run(kLoad, [&] { return MekIRIXObjectsLoad(stream, loaded); })) return road;
  const MesherRuns runs;
  const bool rebuilt = run(kRebuild, [&] { return RebuildThroughStaticBody(*loaded._Body, parameter, road.rebuilt); });
  road.mesherRunsAfterLoad = runs.Count();
  if (!rebuilt) {
    // The loaded body kept its caches whole: rebuilt again, it gives every face without meshing.
    MekFailAllocation(0);
    const MesherRuns again;
    EXPECT_EQ(RebuildThroughStaticBody(*loaded._Body, parameter, road.rebuilt), S_OK) << "after a refused rebuild";
    EXPECT_EQ(again.Count(), 0) << "after a refused rebuild";
  }
  MekCloseRIXContainer(loaded._Container);
  return road;
}

class CacheRoadMemory : public testing::TestWithParam<std::string> {};

}  // namespace

// Every refusal, from the first allocation of the road to its last, is answered as out-of-memory by the step that met
// it, or passed over with the road's result unchanged; none throws. Whatever it cut short, the road run again on the
// same body saves the bytes and rebuilds the triangles of a road that met no refusal, with no mesher run after the
// load.
TEST_P(CacheRoadMemory, EveryRefusalIsAnsweredAndTheRoadRunAgainGivesTheUsualResult) {
  const std::string name = GetParam();
  Road usual;
  {
    SampleBody sample = MakeBuiltInBody(name);
    MekTessSettings settings(sample._Sag);
    usual = RunRoad(*sample._Body, settings, 0);
    ASSERT_EQ(usual.stopped, kDone) << kStepNames[usual.stopped];
    ASSERT_EQ(usual.mesherRunsAfterLoad, 0);
    ASSERT_EQ(usual.rebuilt.size(), sample._Body->GetFaces().size());
  }
  std::array<int, kDone + 1> refusals{}, passedOver{};
  long nth = 1;
  for (;; ++nth) {
    SampleBody sample = MakeBuiltInBody(name);
    MekTessSettings settings(sample._Sag);
    const Road road = RunRoad(*sample._Body, settings, nth);
    if (MekFailAllocation(0) != 0) {
      EXPECT_EQ(road.stopped, kDone) << nth;
      EXPECT_EQ(road.refused, kDone) << nth;
      break;
    }
    ASSERT_NE(road.refused, kDone) << nth;
    const char* const met = kStepNames[road.refused];
    ++refusals[road.refused];
    EXPECT_EQ(road.thrown, "") << nth << " in the " << met;
    if (road.stopped == kDone) {
      // A refusal that a step passes over, such as a layout or a delta cache left for a later call, leaves the
      // road's result as it is.
      ++passedOver[road.refused];
      EXPECT_EQ(road.bytes, usual.bytes) << nth << " passed over in the " << met;
      EXPECT_EQ(road.rebuilt, usual.rebuilt) << nth << " passed over in the " << met;
      EXPECT_EQ(road.mesherRunsAfterLoad, 0) << nth << " passed over in the " << met;
    } else {
      EXPECT_EQ(road.stopped, road.refused) << nth << ": met in the " << met;
      EXPECT_EQ(road.answer, E_OUTOFMEMORY) << nth << " in the " << met;
    }
    if (road.stopped == kRebuild) {
      EXPECT_EQ(road.rebuilt, usual.rebuilt) << nth;
    }
    const Road again = RunRoad(*sample._Body, settings, 0);
    ASSERT_EQ(again.stopped, kDone) << nth << ": " << kStepNames[again.stopped] << " after the refusal in the " << met;
    EXPECT_EQ(again.bytes, usual.bytes) << nth << " in the " << met;
    EXPECT_EQ(again.rebuilt, usual.rebuilt) << nth << " in the " << met;
    EXPECT_EQ(again.mesherRunsAfterLoad, 0) << nth;
    EXPECT_EQ(sample._Body->GetModellerReferenceCount(), 0) << nth;
  }
  // The command, the load and the rebuild each ask for memory, and each refusal was met.
  for (const Step step : {kUpdate, kLoad, kRebuild}) EXPECT_GT(refusals[step], 0) << kStepNames[step];
  std::cout << name << ": " << nth - 1 << " refusals:";
  for (int step = kUpdate; step < kDone; ++step)
    std::cout << ' ' << kStepNames[step] << '=' << refusals[step] << " (" << passedOver[step] << " passed over)";
  std::cout << '\n';
}

INSTANTIATE_TEST_SUITE_P(SmallSolids, CacheRoadMemory, testing::Values("box", "cylinder"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
