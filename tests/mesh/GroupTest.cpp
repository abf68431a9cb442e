/*
 * Exercises the groups that hold contours, both plain lists and strips in which neighbouring
 * pieces share a bar. The tests add, join, reverse, grow and cut groups, then compare the order of
 * the contours and let the mesh validator check the links. Order matters in a strip, because each
 * piece is entered through the bar it shares with the one before. The pieces are laid side by side
 * along u, so their order can be read from their coordinates.
 */
#include <gmock/gmock.h>

#include <vector>

#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/PlaneFace.h"
#include "tests/support/RunState.h"

using namespace MekTessTypes;
using ::testing::ElementsAre;

namespace {

std::vector<MekTessContour*> ListOf(const MekTessAssCont* group) {
  std::vector<MekTessContour*> list;
  for (MekTessContour* contour : group->Contours()) list.push_back(contour);
  return list;
}

class GroupTest : public RunStateTest {
 protected:
  // The unit square at `u`, entered through its left side.
  MekTessContour* AddQuad(double u, MekTessAssCont* strip) {
    // The corners run counterclockwise from the upper left, so the first bar goes down the left
    // side. The right side of the square at 0 is thus the left side of the square at 1.
    return face.AddPolygon({{u, 1}, {u, 0}, {u + 1, 0}, {u + 1, 1}}, ContourQuad, strip);
  }

  // Offers a strip the triangles on both sides of `diagonal`, entering through `entry`.
  void Offer(MekTessAssCont* strip, int end, MekTessBarre* entry) {
    // The bar after the entry is taken as the diagonal, and its twin leads into the far triangle.
    // Triangles offered here must list their corners so that the diagonal comes second.
    strip->AddTrian(end, 1e-3, entry, entry->GetBarreSuiv()->GetBarreJum(), made, turned, stopped);
  }

  PlaneFace face;
  MekTessContour* made = nullptr;
  bool turned = false, stopped = false;
};

TEST_F(GroupTest, AGroupGoesWithItsLastContourUnlessItIsPermanent) {
  MekTessAssCont* const cells = face.CreateAssCont(AssContCells);
  MekTessContour *a = face.CreateContour(ContourCell, cells), *b = face.CreateContour(ContourCell, cells),
                 *c = face.CreateContour(ContourCell, cells);
  cells->AddContour(AtTail, b);
  cells->AddContour(AtHead, a);
  cells->AddContour(b, c);
  EXPECT_THAT(ListOf(cells), ElementsAre(a, b, c));
  EXPECT_TRUE(IsSound(face));

  MekTessAssCont* const polygons = face.GetAssContQcq();
  // Adding a whole group moves its contours over; the emptied source is removed with them.
  polygons->AddContour(AtHead, cells);
  EXPECT_TRUE(cells->IsRemoved());
  polygons->RemoveContour(a, b);
  EXPECT_THAT(ListOf(polygons), ElementsAre(c));
  EXPECT_THROW(polygons->AddContour(AtTail, polygons), MekTessInError);
  polygons->RemoveContour(c);
  // The face's own polygon group is permanent and outlives its last contour, unlike the group of
  // cells above.
  EXPECT_FALSE(polygons->IsRemoved());
  EXPECT_TRUE(IsSound(face));
}

TEST_F(GroupTest, StripsJoinOnlyWhereTheyRunOn) {
  MekTessAssCont *left = face.CreateAssCont(AssContStripU), *right = face.CreateAssCont(AssContStripU);
  MekTessContour *a = AddQuad(0, left), *b = AddQuad(1, right), *c = AddQuad(2, right);
  // The right strip covers u from 1 to 3 and the left one 0 to 1. They touch only at u = 1, the
  // tail of the left strip, so joining at the head is refused.
  EXPECT_THROW(left->AddContour(AtHead, right), MekTessInError);
  left->AddContour(AtTail, right);
  left->InvStripe();
  EXPECT_THAT(ListOf(left), ElementsAre(c, b, a));
  // Reversal also changes the entry bars: b is now entered from u = 2, where c lies, instead of
  // from u = 1.
  EXPECT_EQ(b->GetBarre()->TwinContour(), c);
  EXPECT_TRUE(IsSound(face));
}

TEST_F(GroupTest, AStripGrowsByPairsAtEitherEnd) {
  MekTessAssCont* const strip = face.CreateAssCont(AssContStripU);
  MekTessContour* const middle = AddQuad(0, strip);
  MekTessBarre* const right = face.AddTriangle({{1, 1}, {1, 0}, {2, 1}})->GetBarre();
  face.AddTriangle({{1, 0}, {2, 0}, {2, 1}});
  MekTessBarre* const left = face.AddTriangle({{0, 0}, {0, 1}, {-1, 0}})->GetBarre();
  face.AddTriangle({{0, 1}, {-1, 1}, {-1, 0}});
  Offer(strip, AtTail, right);
  Offer(strip, AtHead, left);

  EXPECT_FALSE(stopped);
  // The offer at the head came last, so `made` is the piece at the head.
  EXPECT_THAT(ListOf(strip), ElementsAre(made, middle, right->GetContour()));
  // The strip runs from left to right, so a piece put at the head is entered through its outer
  // side at u = -1. The piece at the tail keeps the bar it was offered with.
  EXPECT_EQ(made->GetBarre(), face.FindBar({-1, 1}, {-1, 0}));
  EXPECT_EQ(right->GetContour()->GetBarre(), right);
  // Each of the three quadrilaterals counts as two triangles.
  EXPECT_EQ(TakeCensus(face).triangles, 6);
  EXPECT_TRUE(IsSound(face));
}

TEST_F(GroupTest, ABadPairClosesTheStripUnlessStripsAreForced) {
  for (const bool forced : {false, true}) {
    MekTessSwitches::OnlyStripes = MekTessSwitches::StripesNonDegen = forced;
    // The second round is laid 10 further along u to keep clear of the pieces left by the first.
    const double u = forced ? 10 : 0;
    MekTessAssCont* const strip = face.CreateAssCont(AssContStripU);
    MekTessContour* const quad = AddQuad(u, strip);
    MekTessContour* const near = face.AddTriangle({{u, 0}, {u, 1}, {u - 1, 0}});
    // Together with the near triangle this gives a four-sided outline that is reflex at (u - 1,
    // 0), so the pair makes no proper quadrilateral.
    face.AddTriangle({{u, 1}, {u - 3, -1}, {u - 1, 0}});
    turned = stopped = false;
    Offer(strip, AtHead, near->GetBarre());

    EXPECT_EQ(stopped && turned, !forced);
    // Unforced, the strip is turned round and ends with the near triangle alone. Forced, the pair
    // goes in at the head as a degenerate quadrilateral and the whole strip changes type.
    EXPECT_THAT(ListOf(strip), forced ? ElementsAre(near, quad) : ElementsAre(quad, near));
    EXPECT_EQ(near->GetType(), forced ? ContourDegenerateQuad : ContourStripTriangle);
    EXPECT_EQ(strip->GetType(), forced ? AssContDegenerateStrip : AssContStripU);
    EXPECT_TRUE(IsSound(face));
  }
}

TEST_F(GroupTest, TakingAPieceOutCutsItsStripInTwo) {
  MekTessAssCont* const strip = face.CreateAssCont(AssContStripV);
  for (double u = 0; u < 5; ++u) AddQuad(u, strip);
  // The order is copied before the cut, since afterwards no single group lists all five pieces.
  const std::vector<MekTessContour*> pieces = ListOf(strip);
  pieces[2]->RemoveAssContStripe(face.GetAssContQcq(), ContourPiece);
  EXPECT_THAT(ListOf(strip), ElementsAre(pieces[0], pieces[1]));
  // The pieces behind the gap move to a strip of their own, which takes over the type of the old
  // one.
  EXPECT_THAT(ListOf(pieces[3]->GetAssCont()), ElementsAre(pieces[3], pieces[4]));
  EXPECT_EQ(pieces[3]->GetAssCont()->GetType(), AssContStripV);
  EXPECT_TRUE(IsSound(face));
}

}  // namespace
