// The classic modeller-side tessellator on the built-in bodies and the shape models, run by the real mesher.

#include <gtest/gtest.h>

#include <memory>

#include "platform/topology/MekBody.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"

namespace {

// A body with a classic tessellator of the body's sag over it.
struct Tessellated {
  explicit Tessellated(SampleBody body) : sample(std::move(body)), parameter(nullptr, sample._Sag) {
    tessellator = std::make_unique<MekRIXTessellator>(parameter, sample._Factory.get());
  }

  SampleBody sample;
  MekTessellateParam parameter;
  std::unique_ptr<MekRIXTessellator> tessellator;
};

}  // namespace

// The key is interned once in the session's container, and the builder sees every format the tessellator keeps.
TEST(ClassicTessellator, StartsInModeZeroWithDoubleCachesAndIgnoresValuesOutOfRange) {
  Tessellated box(MakeBuiltInBody("box"));
  MekRIXTessellator& tessellator = *box.tessellator;
  ASSERT_NE(tessellator.GetKey(), nullptr);
  ASSERT_NE(tessellator.GetBuilder(), nullptr);
  EXPECT_EQ(tessellator.GetWTData(), nullptr);
  EXPECT_EQ(tessellator.GetWorkingMode(), 0);
  EXPECT_EQ(tessellator.GetCacheFormat(), 1);
  EXPECT_EQ(tessellator.GetGeomVisu(), 0);
  EXPECT_EQ(tessellator.GetGlobalMode(), 0);
  EXPECT_EQ(tessellator.GetMicronMode(), 0);
  EXPECT_EQ(tessellator.GetBuilder()->GetCacheFormat(), 1);
  {
    const Tessellated same(MakeBuiltInBody("box"));
    EXPECT_EQ(same.tessellator->GetKey(), tessellator.GetKey());
  }

  tessellator.SetWorkingMode(2);
  for (const int mode : {4, -1}) tessellator.SetWorkingMode(mode);
  EXPECT_EQ(tessellator.GetWorkingMode(), 2);
  tessellator.SetCacheFormat(0);
  tessellator.GetBuilder()->SetCacheFormat(1);
  tessellator.SetCacheFormat(2);
  EXPECT_EQ(tessellator.GetCacheFormat(), 0);
  EXPECT_EQ(tessellator.GetBuilder()->GetCacheFormat(), 0);
  tessellator.SetGeomVisu(1);
  tessellator.SetGeomVisu(5);
  EXPECT_EQ(tessellator.GetGeomVisu(), 1);
  EXPECT_EQ(tessellator.GetBuilder()->GetGeomVisu(), 1);
  for (const int mode : {1, 2}) tessellator.SetGlobalMode(mode);
  EXPECT_EQ(tessellator.GetGlobalMode(), 1);
  EXPECT_EQ(tessellator.GetBuilder()->GetGlobalMode(), 1);
  for (const int mode : {1, 3}) tessellator.SetMicronTessellation(mode);
  EXPECT_EQ(tessellator.GetMicronMode(), 1);
}

// Another body gets fresh working data, laid out for it only when asked; the flag follows what was asked.
TEST(ClassicTessellator, ReplacesItsWorkingDataOnlyForAnotherBody) {
  Tessellated box(MakeBuiltInBody("box"));
  const SampleBody other = MakeBuiltInBody("cylinder");
  MekRIXTessellator& tessellator = *box.tessellator;
  tessellator.SetBody(box.sample._Body, 1);
  MekWTData* first = tessellator.GetWTData();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(tessellator.IsBodyPrepared());
  EXPECT_EQ(first->GetNbFaces(), 6);
  tessellator.SetBody(box.sample._Body, 0);
  EXPECT_EQ(tessellator.GetWTData(), first);
  EXPECT_TRUE(tessellator.IsBodyPrepared());

  tessellator.SetBody(other._Body, 0);
  ASSERT_NE(tessellator.GetWTData(), nullptr);
  EXPECT_EQ(tessellator.GetWTData()->GetNbFaces(), 0);
  EXPECT_FALSE(tessellator.IsBodyPrepared());
  EXPECT_EQ(tessellator.GetBody(), other._Body);
}
