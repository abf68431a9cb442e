// The static tessellated body over real caches, made by the real mesher when the body runs as a whole.

#include <gtest/gtest.h>

#include <vector>

#include "platform/model/MekRIXTessellateParam.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekIHZKTessellationItfBldr.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateIDDeltaParams.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"
#include "tessellation/modeller/MekTessellateBodyStaticObserver.h"

namespace {

// The cell's classic data cache under the tessellator's key, read from the cell's attribute, which keeps it: no
// reference for the caller.
const MekTessDataCache* CacheOf(const MekRIXTessellator& tessellator, MekCell& cell) {
  MekTessFaceCacheAccess access;
  access.SetCell(cell);
  const MekTessDataCache* cache = nullptr;
  access.GetDataCache(*tessellator.GetKey(), nullptr, cache);
  if (cache) cache->Release();
  return cache;
}

// Operation 27 of the object builder in working mode 0 runs the body as a whole: every face and edge gets its cache.
TEST(StaticTessBodyOnCaches, TheObjectBuildersStaticBodyInWorkingModeZeroCachesEveryCell) {
  const SampleBody box = MakeBuiltInBody("box");
  const MekBOACreator create = MekFindInDictionary("MekRIXObjectBuilder", IID_MekIHZKTessellationItfBldr);
  ASSERT_TRUE(create);
  auto* const builder = static_cast<MekIHZKTessellationItfBldr*>(create());
  MekRIXTessellateParam request;
  request._Sag = box._Sag;
  MekHZKTessBody* made = builder->CreateTessBody(box._Body, nullptr, request, 0, 1);
  builder->Release();
  ASSERT_NE(made, nullptr);
  MekTessellateBodyStatic& body = *made->SafeCastToMekTessellateBodyStatic();
  EXPECT_EQ(body.GetWorkingMode(), 3);
  for (MekFace* face : box._Body->GetFaces()) EXPECT_NE(CacheOf(*body.GetTessellator(), *face), nullptr);
  for (MekEdge* edge : box._Body->GetEdges()) EXPECT_NE(CacheOf(*body.GetTessellator(), *edge), nullptr);
  body.GetTessellator()->ClearBodyCache(*box._Body);
  made->Release();
}

// Capture changes no answer: a run as a whole caches the same cells, and the ids name the same tessellations.
TEST(StaticTessBodyOnCaches, AnswersAlikeWithCaptureOnAndOff) {
  struct Answers {
    MekStatus run = E_FAIL;
    std::vector<bool> cached;
    std::vector<MekStatus> idStatus;
    std::vector<int> orientations;
    bool observed = false;
  };
  const auto answersOf = [](bool capture) {
    const SampleBody cylinder = MakeBuiltInBody("cylinder");
    if (capture) MekechHandle::SetMonitoring(MekTessellateBodyStaticObserver::GetName(), true);
    MekTessellateBodyBuilderStatic builder(cylinder._Body, MekTessellateParam(nullptr, cylinder._Sag));
    Answers answers;
    MekHZKTessBody* made = nullptr;
    answers.run = builder.Run(made, 0, 1);
    MekTessellateBodyStatic& body = *made->SafeCastToMekTessellateBodyStatic();
    for (MekFace* face : cylinder._Body->GetFaces()) {
      answers.cached.push_back(CacheOf(*body.GetTessellator(), *face) != nullptr);
      MekRIXTessellateID* id = nullptr;
      answers.idStatus.push_back(body.GetRefCountedTessellateID(face, id));
      answers.orientations.push_back(id ? static_cast<MekTessellateIDDeltaParams*>(id)->GetOrientation() : 9);
      if (id) id->Release();
    }
    answers.observed = body.GetObserver() != nullptr;
    made->Release();
    MekechHandle::SetMonitoring(MekTessellateBodyStaticObserver::GetName(), false);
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

}  // namespace
