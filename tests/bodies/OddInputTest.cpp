// Whatever the body and however odd the parameters, a run ends and its results can be read.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "platform/system/MekRIXOutput.h"
#include "samples/BuiltInBodies.h"
#include "tests/support/DamagedBody.h"
#include "tests/support/RunState.h"
#include "tests/support/WholeRun.h"

namespace {

constexpr unsigned kSeeds = 6;

class OddInput : public RunStateTest, public ::testing::WithParamInterface<Road> {
 protected:
  // The mesher remarks on the holes that it cannot join.
  OddInput() { MekRIXOutput::SetOut(&_Sink); }
  ~OddInput() override { MekRIXOutput::SetOut(nullptr); }

 private:
  std::string _Remarks;
  MekRIXOutput _Sink{_Remarks};
};

TEST_P(OddInput, DamagedBodiesEndInMeshesOrFailedFaces) {
  for (const std::string& name : BuiltInBodyNames()) {
    const SampleBody sample = MakeBuiltInBody(name);
    if (sample._Body->GetFaces().empty()) continue;
    for (const Damage damage : kAllDamages)
      for (unsigned seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE(::testing::Message() << name << ", damage " << static_cast<int>(damage) << ", seed " << seed);
        std::mt19937 random(seed);
        MekBody& body = DamagedCopy(*sample._Body, damage, random, *sample._Factory);
        const WholeRun run(body, MekTessSettings(10 * sample._Sag), GetParam());
        EXPECT_EQ(run.diagnostic, MekTessDiagnosticDone);
        EXPECT_EQ(run.faces.size(), body.GetFaces().size());
        EXPECT_TRUE(run.isReadable);
      }
  }
}

TEST_P(OddInput, NoSagIsTooLargeAtEitherLimitOfTheAngle) {
  for (const std::string& name : BuiltInBodyNames()) {
    const SampleBody sample = MakeBuiltInBody(name);
    for (const auto& [sag, angle] : {std::pair(1e30, MekPI / 2), {1e4, MekPI / 16}}) {
      const WholeRun run(*sample._Body, MekTessSettings(sag, MekMathInfinite, angle), GetParam());
      EXPECT_EQ(run.faces.size(), sample._Body->GetFaces().size());
      EXPECT_TRUE(run.isReadable);
      // At a right angle only the sag bounds the cells of a torus, which without a grid has nothing but its seams.
      if (name == "torus" && angle == MekPI / 2) continue;
      for (const auto& [geometry, face] : run.faces) EXPECT_FALSE(face.mesh.HasFailed()) << name << ", sag " << sag;
    }
  }
}

// Such a step pinches faces and folds slivers onto themselves.
TEST_P(OddInput, AMinimumStepMaySwallowWholeFaces) {
  for (const char* name : {"cylinder", "face_with_inner_cells"}) {
    const SampleBody sample = MakeBuiltInBody(name);
    for (const double step : {5, 10, 15, 25, 60})
      for (const int isoMode : {0, 1, 2}) {
        MekTessSettings settings(0.5, MekMathInfinite, MekPI / 6, isoMode, 5, 4);
        settings.SetStepMin(step);
        const WholeRun run(*sample._Body, settings, GetParam());
        EXPECT_EQ(run.diagnostic, MekTessDiagnosticDone);
        EXPECT_TRUE(run.isReadable) << name << ", step " << step << ", iso mode " << isoMode;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, OddInput, ::testing::ValuesIn(kAllRoads),
                         [](const auto& test) { return test.param.name; });

}  // namespace
