/*
 * Meshes flat inputs through the planar tessellator and checks the result, the refusal of bad
 * counts and the lifetime of the plane an input makes. An input is one flat xy array plus counts
 * that cut it into domains. Mesh runs the tessellator and returns the face, or nothing if no
 * points came back.
 */
#include <gmock/gmock.h>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "tessellation/frontend/MekPolyTessellator.h"
#include "tessellation/planar/MekTessPoly2D.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

class PolygonInput : public RunStateTest {
 protected:
  static std::optional<FaceMesh> Mesh(MekTessPoly2D& input) {
    MekPolyTessellator tessellator(&input);
    tessellator.Run();
    auto [isPlanar, points, strips, fans, polygons, triangles] = FaceIterators();
    tessellator.GetFace(&input, isPlanar, &points, &strips, &fans, &polygons, &triangles);
    if (!points) return {};
    return FaceMesh(1, *points, *strips, *fans, *polygons, *triangles);
  }

  MekGeoFactory _Factory;
};

TEST_F(PolygonInput, IsMeshedWithItsHoleLineAndPoint) {
  // A positive count is a closed loop, -2 an open line and -1 a lone point: 4 + 4 + 2 + 1 uses all
  // 11 points.
  const int counts[] = {4, 4, -2, -1};
  const double xy[] = {0, 0, 10, 0, 10, 10, 0, 10, 2, 2, 2, 4, 4, 4, 4, 2, 6, 3, 7, 6, 3, 8};
  MekTessPoly2D input(1, &_Factory, MekTessPoly2D::kWidenNothing, 4, counts, 11, xy);
  const FaceMesh mesh = Mesh(input).value();
  EXPECT_FALSE(mesh.HasFailed());
  EXPECT_NEAR(AreaOf(mesh), 96, 1e-9);
  // The line and the point add no area, so only this search shows that they reached the mesh.
  for (int point = 0; point < 11; ++point)
    EXPECT_THAT(mesh.points,
                ::testing::Contains(::testing::Field(&FaceMesh::Point::uv, MekMathPoint2D(xy + 2 * point))));
}

TEST_F(PolygonInput, RefusesCountsBeyondItsPoints) {
  // 3 + 2 asks for five points where four are given.
  const int counts[] = {3, -2};
  const double xy[] = {0, 0, 1, 0, 1, 1, 0, 1};
  MekTessPoly2D input(1, &_Factory, MekTessPoly2D::kWidenNothing, 2, counts, 4, xy);
  int maxCount = -1;
  EXPECT_EQ(input.GetNbDomains(maxCount), 0);
  EXPECT_FALSE(Mesh(input).has_value());
}

TEST_F(PolygonInput, KeepsItsWidenedPlaneUntilTheLastCopyGoes) {
  const int counts[] = {2};
  const double xy[] = {0, 0, 1, 0};
  auto original = std::make_unique<MekTessPoly2D>(1, &_Factory, MekTessPoly2D::kWidenV, 1, counts, 2, xy);
  auto copy = std::make_unique<MekTessPoly2D>(*original);
  original.reset();
  EXPECT_EQ(copy->GetSurface()->GetLimits().GetLow().GetParamV(), -10);
  EXPECT_EQ(copy->GetSurface()->GetLimits().GetHigh().GetParamV(), 11);
  // The tag must be read while the copy still holds the surface.
  const int tag = copy->GetSurface()->GetPersistentTag();
  copy.reset();
  EXPECT_EQ(_Factory.FindObjectFromTag(tag), nullptr);
}

}  // namespace
