/*
 * Checks the sag values proposed for a model scale, and the result codes and output values when
 * there is no scale or the accuracy level is unknown.
 */
#include <gtest/gtest.h>

#include "tessellation/core/MekTessParamAccess.h"

namespace {

TEST(SagPolicyTest, AnswersFollowTheScale) {
  const MekTolerance tolerance(8.0);
  const MekTessParamAccess access(tolerance);
  double sag = 0, largest = 0;

  EXPECT_EQ(access.GetOptimizedSagValue(sag), S_OK);
  EXPECT_EQ(sag, 0.8);
  EXPECT_EQ(access.GetMinMaxSagValues(sag, largest), S_OK);
  EXPECT_EQ(std::pair(sag, largest), std::pair(0.08, 80.0));
  EXPECT_EQ(access.GetSagValueForProportionnalMode(2.0, 50.0, sag), S_OK);
  // The factor is 0.01 in single precision, multiplied in this order because the comparison is
  // exact.
  EXPECT_EQ(sag, 50 * 0.009999999776482582 * 2);

  const double threshold = tolerance.GetModelSize() * 0.01;
  access.GetAutomaticSagValueForAdaptiveMode(threshold - 1, sag);
  EXPECT_EQ(sag, 1.6);
  // The threshold itself belongs to the larger sag: one unit below gives 1.6.
  access.GetAutomaticSagValueForAdaptiveMode(threshold, sag);
  EXPECT_EQ(sag, 16.0);

  EXPECT_EQ(access.GetAccuracySagValue(MekGMTessAccuracyLevel{3}, sag), E_FAIL);
  EXPECT_EQ(sag, 0.0);
}

TEST(SagPolicyTest, FailsWithoutAScale) {
  EXPECT_EQ(MekCreateTessParamAccess(MekRIXScaleNone), nullptr);
  EXPECT_EQ(MekCreateTessParamAccess(nullptr, nullptr), nullptr);

  const MekTessParamAccess access(MekRIXScaleNone);
  double sag = 0;
  EXPECT_EQ(access.GetAccuracySagValue(MekGMTessAccuracyCoarse, sag), E_FAIL);
  // A failed call still writes its output, here 1.0 and below 0.0, so only the result code tells
  // failure.
  EXPECT_EQ(sag, 1.0);
  EXPECT_EQ(access.GetSagValueForFixedMode(3.0, sag), E_FAIL);
  EXPECT_EQ(sag, 0.0);
}

}  // namespace
