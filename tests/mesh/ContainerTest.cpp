/*
 * Asks one container repeatedly for the faces, edges and surfaces of a box, to tell when it hands
 * back what it holds and when it makes something new. Every test gets its own box and container
 * from the fixture. The last test drives the guard that ends a walk running in circles.
 */
#include <gtest/gtest.h>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/MekTessBodySamplerRIX.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tests/support/RunState.h"

namespace {

class ContainerTest : public RunStateTest {
 protected:
  ContainerTest() { PublishRun(); }

  SampleBody _Box = MakeBuiltInBody("box");
  MekTessToleranceSet _Tolerances{1e-3};
  MekTessContainer _Container{nullptr};
  // It is handed the container and the tolerances, so it stays below them: members are built in
  // order of declaration.
  MekTessBodySamplerRIX _Sampler{MekTessSettings(0.1), _Tolerances, &_Container};
};

TEST_F(ContainerTest, MakesEachObjectOnceAndForgetsDeletedFaces) {
  for (MekFace* face : _Box._Body->GetFaces()) _Container.GetFace(*face, _Tolerances, false, 1);
  // Six faces have 24 sides and 24 corners between them, but two faces share each edge and three
  // share each vertex, leaving 12 and 8.
  EXPECT_EQ(_Container.GetListTessCurves().size(), 12u);
  EXPECT_EQ(_Container.GetListTessVertex().size(), 8u);

  MekEdge& edge = *_Box._Body->GetEdges()[0];
  MekFace& face = *_Box._Body->GetFaces()[0];
  // Starts as true so that the false expected below must have been written by the call.
  bool created = true;
  EXPECT_EQ(_Container.GetEdge(edge, true, nullptr, &created)->GetEdge(), &edge);
  EXPECT_FALSE(created);

  _Container.ResetFacesForLocalTessellation();
  EXPECT_EQ(_Container.FindFace(&face), nullptr);
  EXPECT_EQ(_Container.GetFace(face, _Tolerances, false, 1, &created)->GetInFace(), &face);
  EXPECT_TRUE(created);
}

TEST_F(ContainerTest, ABareSurfaceHasBothAFaceAndADiscretisationSurface) {
  MekSurface& surface = *_Box._Body->GetFaces()[0]->GetSurface();
  MekTessFace* face = _Container.GetFaceSurface(surface, _Tolerances, MekSurLimits(0, 0, 1, 1));
  EXPECT_EQ(_Container.FindFace(&surface), face);

  const MekSurLimits wider(0, 0, 3, 1);
  // The surface made for u up to 1 is returned again, with its own limits widened to u = 3.
  ASSERT_EQ(_Container.GetSurface(surface, &wider), face->GetTessSurface());
  EXPECT_EQ(face->GetTessSurface()->GetLimits().GetHigh().GetParamU(), 3.0);
}

TEST(LoopCheckTest, StopsAWalkThatCirclesPastTheLimit) {
  MekTessLoopCheck check;
  for (int walk = 0; walk < 2; ++walk) {
    check.Reset();
    // Takes kLimit + 1 steps, all of which pass; the second walk shows that Reset starts the count
    // afresh.
    for (int step = 0; step <= MekTessLoopCheck::kLimit; ++step) check.Step(nullptr);
  }
  EXPECT_THROW(check.Step(nullptr), MekTessInError);
}

}  // namespace
