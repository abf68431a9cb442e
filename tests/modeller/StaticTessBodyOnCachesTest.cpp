// The static tessellated body over real caches, made by the real mesher when the body runs as a whole.

#include <gtest/gtest.h>

#include "platform/model/MekRIXTessellateParam.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekIHZKTessellationItfBldr.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"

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

}  // namespace
