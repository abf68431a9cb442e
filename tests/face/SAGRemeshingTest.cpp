#include "tessellation/face/cleanup/SAGRemeshing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/geometry/surfaces/MekIRIXDistanceMinPtSur.h"
#include "platform/polyhedral/MekPolyDualMeshBuilderHelper.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekStatus.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

namespace {

MekTessSettings TrianglesOnly() {
  MekTessSettings settings(0.2);
  settings.SetOutputMode(MekTessOutputTriangles);
  return settings;
}

class Recorder final : public MekPolyDualMeshBuilderHelper {
 public:
  void Start(bool, bool, int, int triangleCount) override { _Announced = triangleCount; }
  void AddPoint(const MekMathPoint&, int& index) override { index = _Points++; }
  int AddTriangle(int, int, int) override { return _Triangles++; }
  void SetBarDistance(double, int, int) override { ++_Bars; }
  void SetTriangleDistance(double distance, int) override { _Farthest = std::max(_Farthest, distance); }
  int Finish(int) override { return ++_Finished + 40; }

  int _Announced = 0, _Points = 0, _Triangles = 0, _Bars = 0, _Finished = 0;
  double _Farthest = 0;
};

// A meshed patch of a sphere.
class Remeshing : public RunStateTest {
 protected:
  Remeshing() {
    _Face.Run();
    _Before = Triangles();
    SAGRemeshing::_param = &_Param;
    MekRIXOutput::SetOut(&_Sink);
  }
  ~Remeshing() override {
    SAGRemeshing::_param = nullptr;
    SAGRemeshing::_helper = nullptr;
    MekRIXOutput::SetOut(nullptr);
  }

  int Remesh(const RemeshingParam& param, double sag = 0.01) {
    _Param = param;
    return _Face.RegularizeTrianglesBasedOnSAG(_Counter, sag, 0);
  }
  int Triangles() const { return TakeCensus(_Face).triangles; }

  double DistanceOf(const MekMathPoint& position, const MekTessPoint& near) const {
    MekIRIXDistanceMinPtSur projector(*_Face.GetSurface());
    projector.Run(position, MekSurParam(near.GetUv()[0], near.GetUv()[1]));
    return projector.GetDistance();
  }

  // A broken boundary bar no longer matches its edge contour, so the validator does not apply.
  void ExpectOneMeshOnTheSphere(double sag) const {
    for (const MekTessContour* triangle : _Face.GetAssContTri()->Contours()) {
      ASSERT_EQ(triangle->NbBarre(), 3);
      EXPECT_GT(SignedAreaUv(*triangle), 0);
      for (const MekTessBarre* bar : triangle->Bars()) {
        const MekTessPoint &start = *bar->GetPoint1(), &end = *bar->GetPoint2();
        ASSERT_EQ(bar->GetBarreSuiv()->GetPoint1(), &end);
        EXPECT_NE(start.GetBarre()->EndAt(&start), MekTessTypes::NeitherEnd);
        EXPECT_LT(DistanceOf(start.Position(), start), 1e-9);
        EXPECT_LT(DistanceOf(Midpoint(start.Position(), end.Position()), start), sag);
        if (bar->TwinContourType() != MekTessTypes::ContourTriangle) continue;
        EXPECT_EQ(bar->GetBarreJum()->GetBarreJum(), bar);
        EXPECT_EQ(bar->GetBarreJum()->GetPoint1(), &end);
      }
    }
  }

  const SampleBody _Patch = MakeSheet({.outer = {{-4, -3}, {5, -4}, {4, 4}, {-3, 5}}, .support = SheetPlan::kSphere});
  const SteppedRun _Run{_Patch, TrianglesOnly()};
  MekTessFace& _Face = _Run.Face();
  RemeshingParam _Param;
  int _Before;
  int _Counter = 2;
  std::string _Text;
  MekRIXOutput _Sink{_Text};
};

TEST_F(Remeshing, BreakingAlwaysMakesFourOfEachTriangleInEachPass) {
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 2}), 0);
  EXPECT_EQ(Triangles(), 16 * _Before);
  ExpectOneMeshOnTheSphere(0.05);
  EXPECT_TRUE(_Text.starts_with("Current depth : 1\nNumber of retessellated contours : " + std::to_string(_Before) +
                                "\nNumber of new contours : " + std::to_string(4 * _Before) + "\nCurrent depth : 2\n"));
}

TEST_F(Remeshing, BreakingBeyondTheSagStopsAtTheSag) {
  EXPECT_EQ(Remesh({RemeshingParam::kBreakBeyondSag, 12}, 0.02), 0);
  EXPECT_GT(Triangles(), 2 * _Before);
  EXPECT_LT(Triangles(), 30 * _Before);
  ExpectOneMeshOnTheSphere(0.02);
}

TEST_F(Remeshing, SkippedBoundaryBarsKeepTheFaceSound) {
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 1, true, true}), 0);
  EXPECT_GE(Triangles(), 2 * _Before);
  EXPECT_TRUE(IsSound(_Face));
}

// Each flag spares its own bars only. The patch's 15 triangles break into 60 when nothing is spared; sparing the bars
// along iso lines leaves 50, sparing the boundary bars, some of which run along iso lines too, leaves 51.
TEST_F(Remeshing, SkippingIsoBarsSparesOnlyThem) {
  ASSERT_EQ(_Before, 15);
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 1, true, false}), 0);
  EXPECT_EQ(Triangles(), 50);
}

TEST_F(Remeshing, SkippingBoundaryBarsSparesOnlyThem) {
  ASSERT_EQ(_Before, 15);
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 1, false, true}), 0);
  EXPECT_EQ(Triangles(), 51);
}

TEST_F(Remeshing, MeasuringAloneChangesNothing) {
  EXPECT_EQ(Remesh({2, 1}), 0);
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 0}), 0);

  Recorder recorder;
  SAGRemeshing::_helper = &recorder;
  _Counter = 1;
  _Face.InitRegularizationBasedOnSAG();
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 3}), 41);
  EXPECT_EQ(Triangles(), _Before);
  EXPECT_GE(recorder._Announced, _Before);
  EXPECT_EQ(recorder._Triangles, _Before);
  EXPECT_EQ(recorder._Bars, 3 * _Before);
  EXPECT_GT(recorder._Farthest, 0.05);
}

// Older configurations fail the call.
TEST_F(Remeshing, AFaceWithoutTrianglesIsReportedButDoesNotFail) {
  _Face.SetAssContTri(_Face.CreateAssCont(MekTessTypes::AssContTriangles));
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 1}), 0);
  EXPECT_EQ(_Text, "SAGRemeshing::Run - Can't get the triangle container !\n");
  UseLevel(MekRIXVersionLevel_Tess_0004_LVL1);
  _Counter = 2;
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 1}), E_FAIL);
}

// Older configurations search the edge for the middle of a boundary side from (0, 0), and miss it on the sides of this
// patch near u = 0 or v = 0, which then stay whole.
TEST_F(Remeshing, OlderConfigurationsLeaveSomeBoundarySidesWhole) {
  UseLevel(MekRIXVersionLevel_Tess_0004_LVL1);
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 1}), 0);
  EXPECT_GT(Triangles(), 3 * _Before);
  EXPECT_LT(Triangles(), 4 * _Before);
}

TEST_F(Remeshing, AFailureIsReportedAndStillCountsAndFinishes) {
  Recorder recorder;
  SAGRemeshing::_helper = &recorder;
  _Face.FindAssCont(MekTessTypes::AssContEdges)->GetContourDeb()->GetBarre()->GetBarreJum()->SetBarreJum(nullptr);
  EXPECT_EQ(Remesh({RemeshingParam::kBreakAlways, 2}), E_FAIL);
  EXPECT_TRUE(_Text.ends_with("Bad error during point projection !\n"));

  SAGRemeshing::_param = nullptr;
  EXPECT_EQ(Remesh({}), E_FAIL);
  EXPECT_EQ(recorder._Finished, 1);
  _Face.SetFaceKO();
  EXPECT_EQ(Remesh({}), -2);
}

}  // namespace
