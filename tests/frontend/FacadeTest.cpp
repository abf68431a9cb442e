#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/MekReports.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/run/MekTessOperatorForPoly.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/RunState.h"

namespace {

struct OpenFacade : MekTessellate {
  explicit OpenFacade(MekBody* body = nullptr) : MekTessellate(body, MekTessSettings(0.5)) {}

  using MekTessellate::GetSettings;
  bool IsPolyhedral() const { return dynamic_cast<MekTessOperatorForPoly*>(GetTessOperator()) != nullptr; }
};

class Facade : public RunStateTest {
 protected:
  const SampleBody _Exact = MakeBuiltInBody("box");
  const SampleBody _Polyhedral = MakePolyhedralCube(8);
};

TEST_F(Facade, TheFirstInputChoosesTheOperatorForGood) {
  OpenFacade polyhedral;
  polyhedral.AddCurve(nullptr, {});
  polyhedral.AddEdge(_Polyhedral._Body->GetEdges()[0]);
  polyhedral.AddFace(_Exact._Body->GetFaces()[0]);
  EXPECT_TRUE(polyhedral.IsPolyhedral());
  EXPECT_NEAR(polyhedral.GetSettings().GetSag(), 0.2, 1e-6);

  OpenFacade exact;
  exact.AddFace(_Exact._Body->GetFaces()[0]);
  exact.AddFace(_Polyhedral._Body->GetFaces()[0]);
  EXPECT_FALSE(exact.IsPolyhedral());
  EXPECT_EQ(exact.GetSettings().GetSag(), 0.5);
}

TEST_F(Facade, TheEnvironmentForcesARegularizationOnExactGeometryOnly) {
  const auto modeOf = [](const SampleBody& sample) {
    ResetRunState();
    const OpenFacade mesher(sample._Body);
    return MekTessInfo::TessRegularize();
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // The variable is read when the program starts.
  setenv("TESS_REGULARIZE", "3", 1);
  EXPECT_EXIT(std::_Exit(10 * modeOf(_Exact) + modeOf(_Polyhedral)), ::testing::ExitedWithCode(30), "");
  unsetenv("TESS_REGULARIZE");
}

TEST_F(Facade, WithoutItsOperatorReportsEveryCall) {
  MekTessellate mesher(nullptr, MekTessSettings(0.5));
  mesher.SetOmbrixExtension(nullptr, true);
  MekTessStore store;
  mesher.SetBody(_Polyhedral._Body);
  mesher.SetStep(1);
  EXPECT_EQ(mesher.Run(store), MekTessDiagnosticFailed);
  EXPECT_EQ(mesher.GetFaces(store), MekTessDiagnosticFailed);
  EXPECT_EQ(MekGetReports().nullPointers, 4);
}

}  // namespace
