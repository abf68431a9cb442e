#include <algorithm>
#include <cmath>

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "tests/run/OperatorFixture.h"

namespace {

using EdgeRefinementTest = OperatorFixture;

constexpr double kRadius = 10, kSag = 1;

// A flat ring whose two circles start at different angles, so that their coarse polylines cross.
struct Ring {
  explicit Ring(double width) {
    BodyBuilder builder("ring", kSag);
    const MekMathAxis turned(MekMathO, {std::cos(0.3), std::sin(0.3), 0}, {-std::sin(0.3), std::cos(0.3), 0});
    outer = &builder.AddCircle(MekMathAxis(), kRadius);
    inner = &builder.AddCircle(turned, kRadius - width);
    builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{*outer, 1}}, {{*inner, -1}}}});
    body = builder.FinishSheet();
  }

  MekEdge *outer, *inner;
  SampleBody body;
};

// The distance by which a point lies inside a convex counter-clockwise polyline; negative outside.
double DepthIn(const std::vector<double>& polyline, double x, double y) {
  double depth = kRadius;
  for (const double* a = polyline.data(); a + 3 < polyline.data() + polyline.size(); a += 3) {
    const double dx = a[3] - a[0], dy = a[4] - a[1];
    depth = std::min(depth, (dx * (y - a[1]) - dy * (x - a[0])) / std::hypot(dx, dy));
  }
  return depth;
}

TEST_F(EdgeRefinementTest, CrossingPolylinesAreRefinedUntilTheyPart) {
  struct Case {
    const char* name;
    MekRIXLevel level;
    int localMode;
  };
  const Case cases[] = {{"configured", GetKvdRIXLevel(), kLocalOff},
                        {"local", GetKvdRIXLevel(), kLocalEdgeCaches},
                        {"face by face", GetKvdRIXLevel(), kLocalFaceByFace},
                        {"face by face, older", MekRIXVersionLevel_Tess_Alter_NarrowReg - 1, kLocalFaceByFace}};
  const Ring ring(0.05);
  for (const Case& run : cases) {
    SCOPED_TRACE(run.name);
    const auto tessOperator = MakeOperator(ring.body._Body, MekTessSettings(kSag));
    tessOperator->SetSoftwareConfiguration(MekMakeRef<MekSoftwareConfiguration>(run.level).Get());
    NotingStore store(run.localMode);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    tessOperator->GetEdges(store);
    tessOperator->GetFaces(store, nullptr);
    EXPECT_THAT(store._Faces, testing::ElementsAre(ring.body._Body->GetFaces()[0]));

    const std::vector<double>& inner = store._Polylines[ring.inner];
    for (std::size_t i = 0; i < inner.size(); i += 3)
      ASSERT_GT(DepthIn(store._Polylines[ring.outer], inner[i], inner[i + 1]), 0.0);
  }
}

TEST_F(EdgeRefinementTest, RefinementStopsAtTheResolution) {
  const Ring ring(1e-6);
  const auto tessOperator = MakeOperator(ring.body._Body, MekTessSettings(kSag), Regime::kConfigured);
  NotingStore store;
  ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
  tessOperator->GetEdges(store);

  const double resolution = ring.body._Factory->GetTolerance().GetResolution();
  const double sag = kRadius - DepthIn(store._Polylines[ring.outer], 0, 0);
  EXPECT_LE(sag, resolution * 1.001);
  EXPECT_GT(sag, resolution / 5);
}

}  // namespace
