/*
 * Checks that FindMeshFault names the right fault in a mesh broken in one known way. Each case
 * starts from a sound square of two triangles, damages it through the bar they share and looks for
 * part of the fault's text.
 */
#include <gmock/gmock.h>

#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;

namespace {

using ValidatorTest = RunStateTest;

TEST_F(ValidatorTest, NamesTheFaultInABrokenMesh) {
  using Bar = MekTessBarre&;
  const struct {
    void (*breakAt)(Bar diagonal);
    const char* fault;
  } cases[] = {
      {[](Bar bar) { bar.SetBarreJum(nullptr); }, "twins are not mutual"},
      {[](Bar bar) { MakeTwins(&bar, bar.GetBarreJum()->GetBarreSuiv()); }, "twins are not reversed"},
      {[](Bar bar) { bar.SetBarreSuiv(nullptr); }, "a chain is not closed"},
      {[](Bar bar) { bar.GetPoint1()->SetType(WithMarker(PointEdge, MarkerNew)); },
       "a marker is left on a type: (1, 1) [PointEdge+MarkerNew]"},
      {[](Bar bar) { bar.GetPoint1()->SetBarre(bar.GetBarreSuiv()); }, "does not touch it"},
      {[](Bar bar) { bar.GetBarreSuiv()->GetPoint2()->SetUv(MekMathPoint2D(0, 2).data()); }, "not counter-clockwise"},
      {[](Bar bar) { bar.GetContour()->SetType(ContourQuad); }, "wrong number of bars: contour 1 ContourQuad"},
  };
  for (const auto& [breakAt, fault] : cases) {
    // Built anew for each case, since no damage is undone.
    PlaneFace face;
    // The contour's first bar runs from (1, 1) to (0, 0), which the second triangle runs the other
    // way.
    MekTessBarre* const diagonal = face.AddTriangle({{1, 1}, {0, 0}, {1, 0}})->GetBarre();
    face.AddTriangle({{0, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(IsSound(face));
    breakAt(*diagonal);
    EXPECT_THAT(FindMeshFault(face), ::testing::HasSubstr(fault));
  }
}

}  // namespace
