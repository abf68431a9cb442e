// A face may lie on a surface whose limits reach far beyond its loops, as a small face trimming a large surface does.
// The grid covers the surface's limits as well as the loops, so such a face costs in proportion to its box; it must
// still be meshed as the same face, or give up for want of memory as any other run does.

#include <gmock/gmock.h>

#include <string>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"
#include "samples/BuiltInBodies.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"
#include "tests/support/WholeRun.h"

namespace {

using ::testing::IsEmpty;

constexpr double kGrowth = 8;

// Every face's surface limits, grown about their middle.
void GrowFaceBoxes(const SampleBody& sample, double factor) {
  for (const MekFace* face : sample._Body->GetFaces()) {
    MekSurface& surface = *face->GetSurface();
    double uLow, vLow, uHigh, vHigh;
    surface.GetLimits().GetExtremities(uLow, vLow, uHigh, vHigh);
    const double uMiddle = (uLow + uHigh) / 2, vMiddle = (vLow + vHigh) / 2;
    const double uHalf = factor * (uHigh - uLow) / 2, vHalf = factor * (vHigh - vLow) / 2;
    surface.SetLimits(
        {uMiddle - uHalf, vMiddle - vHalf, uMiddle + uHalf, vMiddle + vHalf, surface.GetParamReference()});
  }
}

class GrownFaceBox : public RunStateTest, public ::testing::WithParamInterface<std::string> {
 protected:
  GrownFaceBox() { GrowFaceBoxes(_Sample, kGrowth); }

  const SampleBody _Sample = MakeBuiltInBody(GetParam());
  const BodyMesh _Tight = MeshBody(MakeBuiltInBody(GetParam()));
};

TEST_P(GrownFaceBox, MeshesTheSameFaces) {
  const BodyMesh grown = MeshBody(_Sample);
  EXPECT_EQ(grown.diagnostic, MekTessDiagnosticDone);
  EXPECT_THAT(FindBodyFaults(_Sample, grown), IsEmpty());
  // The lines beyond the loops are cut away; those across the face lie elsewhere, but about as many.
  EXPECT_NEAR(static_cast<double>(grown.TriangleCount()), static_cast<double>(_Tight.TriangleCount()),
              0.2 * static_cast<double>(_Tight.TriangleCount()));
}

// The grid takes most of the run's memory. Requests refused all through the run stand for running out of it.
TEST_P(GrownFaceBox, RunningOutOfMemoryReachesTheCaller) {
  constexpr long kNever = 1000000000, kSamples = 24;
  const MekTessSettings settings(_Sample._Sag);
  const Road& road = kAllRoads[0];
  const WholeRun usual(*_Sample._Body, settings, road);
  MekFailAllocation(kNever);
  const WholeRun counted(*_Sample._Body, settings, road);
  const long requests = kNever - MekFailAllocation(0);
  ASSERT_GT(requests, kSamples);

  for (long sample = 1; sample <= kSamples && !HasFailure(); ++sample) {
    const long nth = sample * requests / kSamples;
    SCOPED_TRACE("request " + std::to_string(nth) + " of " + std::to_string(requests));
    MekFailAllocation(nth);
    EXPECT_THROW(WholeRun(*_Sample._Body, settings, road), MekRIXNoMoreMemoryError);
    MekFailAllocation(0);
    EXPECT_EQ(MekTessParameters::GetCurrentParameters(false), nullptr);
    EXPECT_TRUE(WholeRun(*_Sample._Body, settings, road).HasSameMeshAs(usual));
  }
}

// Spline surfaces are left out: beyond their knots the grid follows the end spans as they carry on.
INSTANTIATE_TEST_SUITE_P(Bodies, GrownFaceBox,
                         ::testing::Values("box", "plate_with_holes", "cylinder", "split_cylinder", "cone", "sphere",
                                           "torus", "angular_sphere", "angular_torus", "face_with_inner_cells"));

}  // namespace
