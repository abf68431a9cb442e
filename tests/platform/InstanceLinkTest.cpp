// Pattern copies know their reference cells through instance links, and the patterned sample body carries them.

#include <gtest/gtest.h>

#include <array>

#include "platform/attribute/MekRIXAttrInstance.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/PatternedBody.h"

namespace {

MekMathPoint At(const MekVertex* vertex) { return vertex->GetPoint()->GetMathPoint(); }

// Only a rigid motion makes an instance, and the instance gives it back whole: points move, vectors only turn.
TEST(InstanceLink, AnInstanceIsARigidMotionFromTheReferenceToTheCopy) {
  const MekMathTransformation motion = MekMathTransformation::RigidMotion({1, 2, 3}, 0.7, {10, -20, 30});
  MekRef<MekRIXInstance> instance = MekRef<MekRIXInstance>::Adopt(MekRIXInstance::Create(motion));
  ASSERT_TRUE(instance);
  MekMathTransformation given;
  ASSERT_EQ(instance->GetTransformation(given), S_OK);
  const MekMathPoint point{4, -5, 6};
  EXPECT_LT((given * point).DistanceTo(motion * point), 1e-12);
  EXPECT_LT((given * MekMathVector{0, 0, 1} - motion * MekMathVector{0, 0, 1}).Norm(), 1e-12);
  EXPECT_NEAR((given * MekMathVector{0, 0, 1}).Norm(), 1, 1e-12) << "a vector is not translated";

  const MekMathTransformation mirror({MekMathI, MekMathJ, -MekMathK}, MekMathO);
  const MekMathTransformation scale({2 * MekMathI, 2 * MekMathJ, 2 * MekMathK}, MekMathO);
  const MekMathTransformation shear({MekMathI, MekMathI + MekMathJ, MekMathK}, MekMathO);
  for (const MekMathTransformation& refused : {mirror, scale, shear})
    EXPECT_EQ(MekRIXInstance::Create(refused), nullptr);
}

// The sample's copy is a cell of its own, with one link for the face and one for each of its edges, all under the
// same instance; an ordinary cell, and a body made without links, have none.
TEST(InstanceLink, ThePatternedBodyLinksItsCopyAndTheCopysEdgesToTheirReferences) {
  const PatternedBody body = MakePatternedBody();
  ASSERT_EQ(body._Sample._Body->GetFaces().size(), 3U);
  const MekRIXInstanceLink* faceLink = MekRIXAttrInstance::GetInstanceLink(*body._Instance);
  ASSERT_NE(faceLink, nullptr);
  EXPECT_EQ(faceLink->_Reference, body._Reference);
  ASSERT_NE(faceLink->_Instance, nullptr);
  MekMathTransformation motion;
  ASSERT_EQ(faceLink->_Instance->GetTransformation(motion), S_OK);

  // The copy's plane is the reference's moved, so one (u, v) stands for the same point of both.
  const auto* referencePlane = MekCast<MekPlane>(body._Reference->GetSurface());
  const auto* copyPlane = MekCast<MekPlane>(body._Instance->GetSurface());
  ASSERT_TRUE(referencePlane && copyPlane);
  EXPECT_LT(copyPlane->GetAxis().GetOrigin().DistanceTo(motion * referencePlane->GetAxis().GetOrigin()), 1e-12);
  EXPECT_LT((copyPlane->GetAxis().GetFirstDirection() - motion * referencePlane->GetAxis().GetFirstDirection()).Norm(),
            1e-12);
  EXPECT_EQ(body._Instance->GetOrientation(), body._Reference->GetOrientation());

  for (const auto& [copy, reference] : body._Edges) {
    const MekRIXInstanceLink* link = MekRIXAttrInstance::GetInstanceLink(*copy);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->_Reference, reference);
    EXPECT_EQ(link->_Instance, faceLink->_Instance);
    EXPECT_NE(copy, reference);
    // Each copy runs as the image of its reference, so that their parameters agree.
    EXPECT_LT(At(copy->GetStartVertex()).DistanceTo(motion * At(reference->GetStartVertex())), 1e-9);
    EXPECT_LT(At(copy->GetEndVertex()).DistanceTo(motion * At(reference->GetEndVertex())), 1e-9);
    EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(*reference), nullptr);
  }
  EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(*body._Reference), nullptr);
  EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(*body._Middle), nullptr);
  // The copy's left side is the image of the reference's right side, which the middle square shares with it.
  EXPECT_EQ(body._Edges[1].first->GetUses().size(), 2U);
  EXPECT_EQ(body._Edges[1].second->GetUses().size(), 2U);

  const PatternedBody plain = MakePatternedBody(false);
  EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(*plain._Instance), nullptr);
  for (const auto& [copy, reference] : plain._Edges) EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(*copy), nullptr);
}

// A cell has at most one link, never to itself, and only to a cell of its own dimension; the link keeps the instance
// alive after its maker lets go of it.
TEST(InstanceLink, ALinkIsRefusedTwiceToItselfOrAcrossDimensions) {
  PatternedBody body = MakePatternedBody(false);
  MekRIXInstance* instance = MekRIXInstance::Create(body._Transformation);
  ASSERT_NE(instance, nullptr);
  MekEdge& edge = *body._Edges[0].first;
  EXPECT_EQ(MekRIXAttrInstance::SetInstanceLink(edge, *instance, edge), E_FAIL);
  EXPECT_EQ(MekRIXAttrInstance::SetInstanceLink(edge, *instance, *body._Reference), E_FAIL);
  ASSERT_EQ(MekRIXAttrInstance::SetInstanceLink(edge, *instance, *body._Edges[0].second), S_OK);
  EXPECT_EQ(MekRIXAttrInstance::SetInstanceLink(edge, *instance, *body._Edges[1].second), E_FAIL);
  EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(edge)->_Reference, body._Edges[0].second);
  instance->Release();
  MekMathTransformation motion;
  EXPECT_EQ(MekRIXAttrInstance::GetInstanceLink(edge)->_Instance->GetTransformation(motion), S_OK);
  EXPECT_LT((motion * MekMathPoint{0, 0, 0}).DistanceTo({30, 10, 0}), 1e-12);
}

}  // namespace
