#include <gtest/gtest.h>

#include <cmath>

#include "samples/BuiltInBodies.h"
#include "tessellation/sampling/edge/MekTessEdge.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/RunState.h"
#include "tests/support/Sheets.h"

using namespace MekTessTypes;

namespace {

// The boundaries of a cylinder and its two lids, and the rim between the side and one lid.
class CylinderRim : public RegimeTest {
 protected:
  CylinderRim() {
    for (int index = 0; index < _Run.FaceCount(); ++index)
      if (_Run.Face(index).GetDomainFirst()->_NbEdges == 1) _Lid = &_Run.Face(index);
    _Rim = _Lid->GetDomainFirst()->_Edges[0];
    _OnLid = _Lid->GetDomainFirst()->_EdgeContours[0];
    _OnSide = _Rim->GetContourEdge(_Rim->GetContourEdge(1) == _OnLid ? 2 : 1);
  }

  MekTessBarre* EdgeBar(int rank) const {
    MekTessBarre* bar = _OnLid->GetBarre();
    while (rank-- > 0) bar = bar->GetBarreSuiv();
    return bar;
  }

  // The two uses have the same points in opposite orders, ring by ring.
  void ExpectMatchingUses(int barCount) const {
    ASSERT_EQ(_OnLid->NbBarre(), barCount);
    ASSERT_EQ(_OnSide->NbBarre(), barCount);
    for (const MekTessBarre* bar : _OnSide->Bars()) {
      const MekTessPoint* counterpart = EdgeBar(--barCount)->GetPoint2();
      EXPECT_EQ(bar->GetPoint1()->Position(), counterpart->Position());
      int met = 0;
      for (const MekTessPoint* member : bar->GetPoint1()->Ring()) met += member == counterpart;
      EXPECT_EQ(met, 1) << barCount;
    }
    EXPECT_TRUE(IsSound(*_Lid));
    EXPECT_TRUE(IsSound(*_OnSide->GetFace()));
  }

  const SampleBody _Cylinder = MakeBuiltInBody("cylinder");
  const SteppedRun _Run{_Cylinder, MekTessSettings(_Cylinder._Sag)};
  MekTessFace* _Lid;
  MekTessEdge* _Rim;
  MekTessContour* _OnLid;
  MekTessContour* _OnSide;
};
INSTANTIATE_FOR_ALL_REGIMES(CylinderRim);

TEST_P(CylinderRim, ASplitAndACollapseAreRepeatedOnTheOtherFace) {
  const int count = _Rim->GetCountPoints() - 1;
  ExpectMatchingUses(count);

  MekTessBarre* const bar = EdgeBar(2)->GetBarreJum();
  MekTessPoint* const point = _Lid->CreatePoint(PointCrossing, bar->GetPoint1());
  point->SetBarre(nullptr);
  point->SetNoW();
  point->SetUv(Midpoint(bar->GetPoint1()->PositionUv(), bar->GetPoint2()->PositionUv()).data());
  point->SetXyz(Midpoint(bar->GetPoint1()->Position(), bar->GetPoint2()->Position()).data());
  bar->GetContour()->BreakBarreByPoint(*_Lid, _Lid->GetTolerances(), point, bar, MekTessContour::kTestHalves, true,
                                       true);
  ExpectMatchingUses(count + 1);

  bool contourRemoved = false;
  EdgeBar(7)->GetBarreJum()->RemoveOfContour(contourRemoved);
  ExpectMatchingUses(count);
}

TEST_P(CylinderRim, APointThatOneUseLacksIsRemovedFromTheOther) {
  const int count = _OnLid->NbBarre();
  for (const bool lidFirst : {true, false}) {
    MekTessBarre* const bar = EdgeBar(3);
    bar->GetPoint2()->SetType(PointTakenOut);
    bar->GetPoint2()->RemovePtsFaceNext(bar->GetPoint2());
    bool contourRemoved = false;
    bar->RemoveOfContour(contourRemoved);
    _Lid->SuppPtsOnEdge(lidFirst ? _OnLid : _OnSide, lidFirst ? _OnSide : _OnLid, true);
    EXPECT_EQ(_OnSide->NbBarre(), count - (lidFirst ? 1 : 2));
    EXPECT_EQ(_OnLid->NbBarre(), _OnSide->NbBarre());
  }
}

TEST_P(CylinderRim, AUseMadeDegenerateCountsOnItsOwnFace) {
  for (MekTessBarre* bar : _OnLid->Bars()) bar->SetType(BarreClosing);
  _Lid->SuppPtsOnEdge(_OnSide, _OnLid, true);
  EXPECT_EQ(_OnSide->GetType(), ContourEdgeDegenerate);
  EXPECT_EQ(_OnSide->GetFace()->GetNbLBarDegen(), _OnSide->NbBarre());
  EXPECT_EQ(_Lid->GetNbLBarDegen(), 0);
}

TEST_P(CylinderRim, APointIsLocatedOnTheCurve) {
  MekTessBarre* const bar = EdgeBar(2);
  const MekTessPoint *start = bar->GetPoint1(), *end = bar->GetPoint2();
  const MekMathPoint2D middle = Midpoint(start->PositionUv(), end->PositionUv());
  const double radius = start->PositionUv().DistanceTo({});
  MekMathPoint position;
  MekMathPoint2D uv;
  bool onEdge;
  double w;
  const auto locate = [&](int mode, const MekMathPoint2D& from) {
    uv = from;
    return _Lid->CalPtsOnEdge(bar, mode, &position[0], &uv[0], onEdge, w, true);
  };

  // Without parameters on its points the portion is the whole circle, whose two ends coincide.
  if (GetParam() == Regime::kConfigured) {
    locate(MekTessFace::kParameterOnly, middle);
    EXPECT_FALSE(onEdge);
    return;
  }
  for (const int mode : {MekTessFace::kOnIsoU, MekTessFace::kOnIsoV}) {
    EXPECT_EQ(locate(mode, middle), MekTessFace::kInsidePortion);
    EXPECT_EQ(uv[mode - MekTessFace::kOnIsoU], middle[mode - MekTessFace::kOnIsoU]);
    EXPECT_NEAR(uv.DistanceTo({}), radius, 1e-4);
    EXPECT_EQ(position, _Rim->GetEdgeCurve()->EvalPoint(MekCrvParam(w)));
  }
  EXPECT_EQ(locate(MekTessFace::kParameterOnly, middle), MekTessFace::kInsidePortion);
  EXPECT_TRUE(onEdge);
  EXPECT_NEAR(w, (start->GetW() + end->GetW()) / 2, 1e-9);
  EXPECT_EQ(uv, middle);
  EXPECT_EQ(locate(MekTessFace::kProjectOnEdge, start->PositionUv()), MekTessFace::kAtPortionStart);
  EXPECT_EQ(locate(MekTessFace::kProjectOnEdge, end->PositionUv()), MekTessFace::kAtPortionEnd);
  EXPECT_EQ(locate(MekTessFace::kOnIsoV, {middle[0], 2 * radius}), MekTessFace::kIsoMissesPortion);
}

using TouchingBoundaries = RegimeTest;
INSTANTIATE_FOR_ALL_REGIMES(TouchingBoundaries);

TEST_P(TouchingBoundaries, ShareOnePointAtTheirCommonVertex) {
  const UvPolygon outer{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  const SheetPlan plans[] = {
      {.outer = outer, .holes = {{{5, 0}, {3, 3}, {6, 4}}}},
      {.outer = outer, .holes = {{{5, 5}, {2, 3}, {2, 6}}, {{5, 5}, {8, 7}, {8, 4}}}},
      {.outer = outer, .lines = {{{5, 0}, {4, 3}, {6, 6}}}},
      {.outer = outer, .lines = {{{5, 0}, {4, 3}, {10, 10}}}},
      {.outer = outer, .holes = {{{5, 5}, {2, 3}, {2, 6}}}, .lines = {{{5, 5}, {8, 6}}}},
      {.outer = outer, .lines = {{{2, 2}, {5, 5}, {8, 3}}, {{5, 5}, {4, 8}}}},
  };
  for (const SheetPlan& plan : plans) {
    const SampleBody sheet = MakeSheet(plan);
    const SteppedRun run(sheet, MekTessSettings(0.1));
    EXPECT_TRUE(run.Face().IsThereAVertexNonManifold()) << plan;
    run.Face().Run();
    EXPECT_EQ(FindSheetFault(plan, run.Face()), "") << plan;
    EXPECT_FALSE(run.Face().IsThereAVertexNonManifold()) << plan;
  }
}

using PinchedLoop = RunStateTest;

TEST_F(PinchedLoop, IsMergedOnlyWhenItStillBoundsOneRegion) {
  const UvPolygon roundAHole{{0, 0}, {5, 0}, {3, 3}, {6, 4}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  const UvPolygon twoLobes{{0, 0}, {5, 4}, {10, 0}, {10, 9}, {5, 4}, {0, 9}};
  for (const UvPolygon* outer : {&roundAHole, &twoLobes}) {
    const SampleBody sheet = MakeSheet({*outer});
    const SteppedRun run(sheet, MekTessSettings(0.1));
    MekTessFace& face = run.Face();
    MekTessPoint *pinch = face.GetDomainFirst()->_EdgeContours[0]->GetBarre()->GetPoint1(), *vertexPoint;
    MekListPtrMekTessPoint copies;
    MekRawCollPV edges;
    EXPECT_EQ(face.GetNbListOfRefToTheSamePoint(pinch, copies, vertexPoint), 2);
    face.GetVertexFromPoint(pinch, &edges);
    EXPECT_EQ(edges.Size(), 4);

    EXPECT_EQ(face.MergePointIfGoodManifoldDetected(), 0);
    EXPECT_EQ(face.IsThereAVertexNonManifold(), outer == &twoLobes);
    EXPECT_TRUE(IsSound(face));
  }
}

}  // namespace
