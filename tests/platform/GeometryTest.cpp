/*
 * Checks curves and surfaces against relations that hold whatever their formulas are: derivatives
 * against differences, normals against cross products, and one parametrization against another.
 * The fixture makes the sample geometry that most tests share, and the remaining tests build small
 * shapes whose answers can be worked out by hand. Several tests depend on limits, which decide
 * which side of a knot, crease or pole a surface takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekPEllipse.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekOffsetSurface.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekSurfaceAnalysis.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/math/MekMathTransformation.h"
#include "platform/system/MekError.h"

namespace {

// In a central difference the method's error falls with the square of the step, about 1e-8 here,
// while rounding error grows as the step shrinks. Both stay well within the default tolerance of
// 1e-6.
constexpr double kStep = 1e-4;

testing::AssertionResult IsNear(const MekMathVector& actual, const MekMathVector& expected, double tolerance = 1e-6) {
  const double distance = (actual - expected).Norm();
  return distance <= tolerance ? testing::AssertionSuccess() : testing::AssertionFailure() << "off by " << distance;
}

class GeometryTest : public testing::Test {
 protected:
  // Rational, of degrees 3 and 2, with a double knot in u and unclamped knots in v.
  MekSurface* Spline() {
    std::vector<MekMathPoint> poles;
    std::vector<double> weights;
    // Six rows by four columns match the knots: 10 knots of degree 3 need 10 - 3 - 1 = 6 poles in
    // u, and 7 knots of degree 2 need 4 in v. The weights stay from 0.8 to 1.2 and so are
    // positive. The surface runs over u from 0 to 10 and v from 0 to 6.
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 4; ++column) {
        poles.emplace_back(2 * row, 3 * column, std::sin(row + 2 * column));
        weights.push_back(1 + 0.2 * std::cos(row * column));
      }
    return _Factory.Create<MekNurbsSurface>(MekBSplineBasis(3, {0, 0, 0, 0, 4, 4, 10, 10, 10, 10}),
                                            MekBSplineBasis(2, {-6, -3, 0, 3, 6, 9, 12}), poles, weights);
  }

  MekCurve* Profile() {
    // Nine knots of degree 3 take five poles, and the inner knot 5 splits the curve into two arcs.
    return _Factory.Create<MekNurbsCurve>(
        MekBSplineBasis(3, {0, 0, 0, 0, 5, 9, 9, 9, 9}),
        std::vector<MekMathPoint>{{4, 0, 0}, {6, 1, 2}, {3, 0, 4}, {5, 0, 7}, {4, 1, 9}},
        std::vector{1.0, 0.8, 1.3, 0.9, 1.0});
  }

  // All but offsets.
  std::vector<MekSurface*> PlainSurfaces() {
    // The test of the kinds pairs its table with this list by position, so a surface added or
    // moved here needs its row there.
    return {_Factory.CreatePlane(_Axis),
            _Factory.Create<MekCylinder>(_Axis, 4),
            _Factory.Create<MekCone>(_Axis, 3, 0.4, 5),
            _Factory.Create<MekSphere>(_Axis, 6),
            _Factory.Create<MekTorus>(_Axis, 9, 3),
            _Factory.Create<MekRevolutionSurface>(*Profile(), MekMathPoint(-1, 0, 0), MekMathK, 5),
            _Factory.Create<MekTabulatedSurface>(*Profile(), MekMathJ),
            Spline()};
  }

  MekGeoFactory _Factory;
  // Turned and shifted away from the origin, so that a formula that mixes up axes or drops the
  // origin gives a wrong result.
  const MekMathAxis _Axis = MekMathTransformation::RigidMotion({1, 2, 3}, 0.7, {5, -2, 8}) * MekMathAxis();
};

// Compares derivatives up to highestOrder with central differences of the order below, so a wrong
// formula shows up at the first order where it stops matching.
void ExpectConsistentDerivatives(const MekSurface& surface, int highestOrder) {
  SCOPED_TRACE(surface.GetClassName());
  using D = MekSurDerivatives;
  // A row reads: the derivative named first, taken along u and along v, gives the next two, and
  // order is the order of those two. The mixed third derivatives come from different rows, _Suuv
  // from _Suu and _Suvv from _Svv.
  const struct {
    int order;
    MekMathVector D::*of, D::*alongU, D::*alongV;
  } rules[] = {{1, &D::_S, &D::_Su, &D::_Sv},
               {2, &D::_Su, &D::_Suu, &D::_Suv},
               {2, &D::_Sv, &D::_Suv, &D::_Svv},
               {3, &D::_Suu, &D::_Suuu, &D::_Suuv},
               {3, &D::_Svv, &D::_Suvv, &D::_Svvv}};
  const auto at = [&](double u, double v, int order) {
    D derivatives;
    surface.Derive(u, v, order, derivatives);
    return derivatives;
  };
  // The third place lies outside the spline's range, with u below 0 and v above 6, so the
  // continuation past the ends is checked as well.
  for (const auto& [u, v] : {std::pair{1.3, 2.1}, {6.2, 4.4}, {-0.2, 6.1}})
    for (const auto& [order, of, alongU, alongV] : rules) {
      if (order > highestOrder) continue;
      const D exact = at(u, v, order);
      EXPECT_TRUE(
          IsNear(exact.*alongU, (at(u + kStep, v, order - 1).*of - at(u - kStep, v, order - 1).*of) / (2 * kStep)));
      EXPECT_TRUE(
          IsNear(exact.*alongV, (at(u, v + kStep, order - 1).*of - at(u, v - kStep, order - 1).*of) / (2 * kStep)));
      // The normal has its own way of evaluation, so it is held to the cross product of the first
      // derivatives with a much tighter tolerance than the differences allow.
      EXPECT_TRUE(IsNear(surface.EvalNormal({u, v}), Cross(exact._Su, exact._Sv).Normalized(), 1e-12));
    }
}

TEST_F(GeometryTest, SurfaceDerivativesAgreeWithDifferencesOfTheOrderBelow) {
  for (MekSurface* surface : PlainSurfaces()) {
    ExpectConsistentDerivatives(*surface, 3);
    MekOffsetSurface* inner = _Factory.Create<MekOffsetSurface>(*surface, 0.3);
    // An offset of an offset along the same normal adds up: 0.3 - 0.1 leaves the 0.2 expected
    // between the outer surface and the plain one.
    const MekOffsetSurface outer(static_cast<MekSurface&>(*inner), -0.1);
    ExpectConsistentDerivatives(outer, 2);
    EXPECT_TRUE(IsNear(outer.EvalPoint({1, 2}) - surface->EvalPoint({1, 2}), 0.2 * surface->EvalNormal({1, 2})));
  }
}

// Another parameter per radian makes the same surface, run through at another pace: (u, v) here is (u x a, v x b)
// there.
TEST_F(GeometryTest, CanonicalSurfacesMayRunOnTheirAngles) {
  // a and b turn a length into the other surface's parameter. On the torus the tube of radius 3
  // has v = 3 x angle by length and 1.5 x angle in the other form, so b is 1.5 / 3 = 0.5.
  const struct {
    const MekSurface &byLength, &byAngle;
    double a, b;
  } cases[] = {
      {*_Factory.Create<MekCylinder>(_Axis, 4), *_Factory.Create<MekCylinder>(_Axis, 4, 1), 0.25, 1},
      {*_Factory.Create<MekSphere>(_Axis, 6), *_Factory.Create<MekSphere>(_Axis, 6, 1, 4), 1 / 6.0, 4 / 6.0},
      {*_Factory.Create<MekTorus>(_Axis, 9, 3), *_Factory.Create<MekTorus>(_Axis, 9, 3, 1, 1.5), 1 / 9.0, 0.5},
  };
  for (const auto& [byLength, byAngle, a, b] : cases) {
    ExpectConsistentDerivatives(byAngle, 3);
    MekSurDerivatives length, angle;
    byLength.Derive(2.3, 1.1, 2, length);
    byAngle.Derive(2.3 * a, 1.1 * b, 2, angle);
    EXPECT_TRUE(IsNear(angle._S, length._S, 1e-12));
    // By the chain rule a first derivative is divided by the factor once and a second derivative
    // twice, since a parameter that runs slower covers more of the surface per unit.
    EXPECT_TRUE(IsNear(angle._Su, length._Su / a, 1e-12));
    EXPECT_TRUE(IsNear(angle._Svv, length._Svv / (b * b), 1e-12));
  }
  EXPECT_EQ(MekCylinder(_Axis, 4, 1).GetUCoefficient(), 1);
  // The coefficient is the angle per unit of parameter, the inverse of the 4 given to the
  // constructor.
  EXPECT_EQ(MekSphere(_Axis, 6, 1, 4).GetVCoefficient(), 0.25);
  MekSphere band(_Axis, 6, 1, 4);
  // The limits are given as low u, low v, high u, high v. The latitude then starts at -2 / 4 =
  // -0.5, and u, with one unit per radian, ends at angle 3.
  band.SetLimits({0, -2, 3, 1});
  EXPECT_EQ(band.GetStartLatitude(), -0.5);
  EXPECT_EQ(band.GetEndAngle(), 3);
}

// The edge curve converts through its own parameter, and offers the two ends of an affine map as a point mapping.
TEST_F(GeometryTest, APCurveMayRunOnAParameterOfItsOwn) {
  MekSurface& surface = *_Factory.CreatePlane(MekMathAxis());
  MekLine line(MekMathO, MekMathI);
  MekPLine onEdge(surface, {0, 0}, {1, 0}), onItsOwn(surface, {-20, 0}, {10, 0});
  MekEdgeCurve curve(line, 0, 10, 0);
  curve.AddComponent(onEdge);
  curve.AddComponent(onItsOwn);
  // The map is a scale and then a shift: edge parameter 5 becomes 0.1 x 5 + 2 = 2.5, and the
  // P-curve at 2.5 is at -20 + 10 x 2.5 = 5, the same point as on the line. The way back from 3
  // gives (3 - 2) / 0.1 = 10.
  curve.SetParamMap(onItsOwn, {0.1, 2});
  const MekCrvParam five = curve.CreateParam(5);
  EXPECT_EQ(curve.ConvertParam(five, curve, onItsOwn, false).GetParam(), 2.5);
  EXPECT_EQ(curve.ConvertParamWithin(five, curve, onItsOwn, 1e-3).GetParam(), 2.5);
  EXPECT_EQ(curve.ConvertParam(onItsOwn.CreateParam(3), onItsOwn, onEdge, true).GetParam(), 10);
  EXPECT_EQ(curve.ConvertParam(five, curve, line, false).GetParam(), 5);
  EXPECT_LT(onItsOwn.EvalPoint(curve.ConvertParam(five, curve, onItsOwn, false)).DistanceTo(line.EvalPoint(five)),
            1e-12);

  // A P-curve that shares the edge's parameter needs no mapping, so null is the normal answer
  // here.
  EXPECT_EQ(curve.GetPointMapping(onEdge), nullptr);
  const MekSetOfPointsMapX* mapping = curve.GetPointMapping(onItsOwn);
  ASSERT_NE(mapping, nullptr);
  EXPECT_TRUE(mapping->IsOfKind(MekSetOfPointsMapX::kInterpolatedKind));
  EXPECT_EQ(mapping->GetNbPoints(), 2);
  EXPECT_EQ(&mapping->GetSecondCurve(), &onItsOwn);
  // An empty map puts the P-curve back on the edge's parameter, and its point mapping goes with
  // it.
  curve.SetParamMap(onItsOwn, {});
  EXPECT_EQ(curve.GetPointMapping(onItsOwn), nullptr);
}

TEST_F(GeometryTest, CurveDerivativesAgreeWithDifferencesOfTheOrderBelow) {
  MekSurface& surface = *Spline();
  const MekCurve* const curves[] = {
      _Factory.Create<MekLine>(MekMathPoint(1, 2, 3), MekMathJ),
      _Factory.Create<MekCircle>(_Axis, 4),
      _Factory.Create<MekEllipse>(_Axis, 5, 2, 3),
      Profile(),
      _Factory.Create<MekPLine>(surface, MekMathPoint2D(1, 1), MekMathVector2D(0.5, 0.4)),
      _Factory.Create<MekPEllipse>(surface, MekMathPoint2D(5, 3), MekMathVector2D(3, 1), MekMathVector2D(-0.5, 1.5), 2),
      _Factory.Create<MekPNurbs>(surface, MekBSplineBasis(2, {0, 0, 0, 8, 8, 8}),
                                 std::vector<MekMathPoint2D>{{1, 1}, {8, 1}, {8, 5}}, std::vector{1.0, 0.7, 1.0})};
  // The first t lies before the start of both splines, whose knots begin at 0. Curves on the
  // surface combine their own derivatives with those of the spline surface, so an error in either
  // part shows here.
  for (const MekCurve* curve : curves)
    for (const double t : {-0.1, 1.7, 7.3})
      for (int order = 1; order <= 3; ++order) {
        MekCrvDerivatives exact, before, after;
        curve->Derive(t, order, exact);
        curve->Derive(t - kStep, order - 1, before);
        curve->Derive(t + kStep, order - 1, after);
        EXPECT_TRUE(IsNear(exact[order], (after[order - 1] - before[order - 1]) / (2 * kStep)))
            << curve->GetClassName() << " order " << order;
      }
}

TEST_F(GeometryTest, NormalAtAPoleIsItsLimitAlongTheMeridian) {
  const auto limited = [](MekSurface* surface, const MekSurLimits& limits) {
    surface->SetLimits(limits);
    return surface;
  };
  // The half circle starts at the bottom of the ball, since its first axis points down, and
  // reaches the top after half its length, pi x 5. Both poles are therefore at the ends of u, and
  // v turns about the axis.
  MekCurve& meridian = *_Factory.Create<MekCircle>(MekMathAxis(MekMathO, -MekMathK, MekMathI), 5);
  // On a torus of radii 2 and 4 the tube meets the axis where 2 + 4 cos(angle) = 0. The angle is
  // acos(-0.5), and v is 4 times that.
  const double half = MekPI * 5, apex = 4 * std::acos(-0.5);
  MekSurface* ball =
      limited(_Factory.Create<MekRevolutionSurface>(meridian, MekMathO, MekMathK, 5), {0, 0, half, half});
  // Inwards points from the pole into the surface's limits. The two cones share their apex but lie
  // on opposite sides of it, so the limits alone decide which normal is the right one.
  const struct {
    MekSurface* surface;
    MekMathPoint2D pole;
    MekMathVector2D inwards;
  } cases[] = {{_Factory.Create<MekSphere>(_Axis, 5), {2, half / 2}, {0, -1}},
               {_Factory.Create<MekCone>(_Axis, 0, 0.5, 3), {2, 0}, {0, 1}},
               {limited(_Factory.Create<MekCone>(_Axis, 0, 0.5, 3), {0, -9, 9, 0}), {2, 0}, {0, -1}},
               {limited(_Factory.Create<MekTorus>(_Axis, 2, 4), {0, 0, 6, apex}), {2, apex}, {0, -1}},
               {ball, {0, 2}, {1, 0}},
               {ball, {half, 2}, {-1, 0}},
               {_Factory.Create<MekOffsetSurface>(*ball, 1), {half, 2}, {-1, 0}}};
  for (const auto& [surface, pole, inwards] : cases) {
    // At the pole one first derivative vanishes and the cross product gives no direction. A step
    // of 0.01 inside it does, and the normal turns so little over that step that a tolerance of
    // 0.01 is enough.
    const MekMathPoint2D inside = pole + 0.01 * inwards;
    MekMathVector alongU, alongV;
    surface->EvalFirstDeriv({inside[0], inside[1]}, alongU, alongV);
    // The second place lies a hair beyond the pole, where a plain cross product could point the
    // opposite way.
    for (const MekMathPoint2D& place : {pole, pole - 1e-6 * inwards})
      EXPECT_TRUE(IsNear(surface->EvalNormal({place[0], place[1]}), Cross(alongU, alongV).Normalized(), 0.01))
          << surface->GetClassName() << " at " << place[0] << ", " << place[1];
  }
}

TEST_F(GeometryTest, AHighLimitOnAKnotBelongsToThePatchBelow) {
  MekSurface& surface = *Spline();
  EXPECT_EQ(surface.GetKnotVectorU()->GetNumberOfArcs(), 2);
  // A parameter made on the knot at u = 4 goes to the patch above it. Parameters outside the range
  // take the nearest patch, as u = -1 and v = 7 do.
  EXPECT_EQ(surface.CreateParam(4, 3).GetPatchIndexU(), 2);
  EXPECT_EQ(surface.CreateParam(-1, 7).GetPatchIndexU(), 1);
  EXPECT_EQ(surface.CreateParam(-1, 7).GetPatchIndexV(), 2);

  // The same knots serve as limits here: the high u = 4 must belong to patch 1 and the low v = 3
  // to patch 2, so that both patches lie within the limits. The greatest limits keep the spline's
  // full range.
  surface.SetLimits({1, 3, 4, 6});
  EXPECT_EQ(surface.GetLimits().GetHigh().GetPatchIndexU(), 1);
  EXPECT_EQ(surface.GetLimits().GetLow().GetPatchIndexV(), 2);
  EXPECT_EQ(surface.GetMaxLimits().GetHigh().GetPatchIndexU(), 2);
  EXPECT_EQ(MekCrvLimits(5, 0, Profile()->GetParamReference()).GetHigh().GetArcIndex(), 1);
}

TEST_F(GeometryTest, GeometryThatEndsOnACreaseKeepsItsOwnSide) {
  const MekBSplineBasis twoArcs(1, {0, 0, 1, 2, 2}), oneArc(1, {0, 0, 1, 1});
  // Goes straight up from (5,0,0) to (5,0,1) and then outwards to (6,0,1), with the crease at
  // parameter 1.
  MekNurbsCurve corner(twoArcs, {{5, 0, 0}, {5, 0, 1}, {6, 0, 1}});
  MekTabulatedSurface extrusion(corner, MekMathJ), wholeExtrusion(corner, MekMathJ);
  MekRevolutionSurface revolution(corner, MekMathO, MekMathK, 5);
  MekNurbsSurface spline(twoArcs, oneArc, {{5, 0, 0}, {5, 1, 0}, {5, 0, 1}, {5, 1, 1}, {6, 0, 1}, {6, 1, 1}});
  // The offset rests on an extrusion of its own, so the limits set on the other extrusion in the
  // loop cannot change it.
  MekOffsetSurface offset(wholeExtrusion, 0.5);
  for (MekSurface* surface : std::vector<MekSurface*>{&extrusion, &revolution, &spline, &offset}) {
    SCOPED_TRACE(surface->GetClassName());
    // Without limits the crease takes the arc above: the curve runs along x, v along y, and the
    // normal is +z. Once u ends at 1 the arc below counts: the curve runs along z, and the normal
    // turns to -x.
    EXPECT_NEAR(surface->EvalNormal({1, 0})[2], 1, 1e-12);
    surface->SetLimits({0, 0, 1, 1});
    EXPECT_NEAR(surface->EvalNormal({1, 0})[0], -1, 1e-12);
  }
  // The same rule for a curve: the edge stops at the crease, so its end tangent is that of the
  // upright arc.
  const MekEdgeCurve upright(corner, 0, 1, 0);
  EXPECT_EQ(upright.EvalFirstDeriv(upright.CreateParam(1)), MekMathK);
}

TEST_F(GeometryTest, KindsAnswerTheirQueries) {
  const struct {
    bool isCanonical;
    int straight, circular;
  } expected[] = {{false, 3, 0}, {true, 1, 2},  {true, 1, 2},  {true, 0, 3},
                  {true, 0, 3},  {false, 0, 1}, {false, 1, 0}, {false, 0, 0}};
  const auto* row = expected;
  for (const MekSurface* surface : PlainSurfaces()) {
    SCOPED_TRACE(surface->GetClassName());
    EXPECT_EQ(surface->IsATypeOf(0x6050004), row->isCanonical);
    EXPECT_EQ(surface->GetStraightIsoLines(), row->straight);
    // The step to the next row is hidden in this check, so it has to stay the last one that uses
    // row.
    EXPECT_EQ(surface->GetCircularIsoLines(), row++->circular);
    EXPECT_FALSE(MekCast<MekCurve>(static_cast<const MekGeometry*>(surface)));
  }
  // A P-curve that moves in v alone keeps u constant, whichever way it runs; a diagonal one has no
  // flag.
  EXPECT_EQ(MekPLine(*Spline(), {1, 1}, {0, -2}).GetIsoFlags(), MekIsoParamU);
  EXPECT_EQ(MekPLine(*Spline(), {1, 1}, {1, 1}).GetIsoFlags(), 0);
}

TEST_F(GeometryTest, OnlyAFoldIsTwisted) {
  const auto isTwisted = [&](const MekSurface& surface) {
    // The limits are the range of u and v to be sampled, the same for all surfaces. The bound on
    // curvature has to be set before Run.
    const auto analysis = MekHZKCreateTwistAnalysis(&_Factory, nullptr, surface, {0, 0, 9, 6});
    analysis->SetMaxCurvature(1000);
    analysis->Run();
    return analysis->IsTwisted();
  };
  for (const MekSurface* surface : PlainSurfaces()) {
    EXPECT_FALSE(isTwisted(*surface)) << surface->GetClassName();
    const auto offsets = MekHZKCreateMaxOffset(&_Factory, nullptr, *surface, {0, 0, 9, 6});
    offsets->Run();
    EXPECT_EQ(offsets->GetPositiveOffset()._Kind, 3);
    EXPECT_EQ(offsets->GetNegativeOffset()._Kind, 3);
  }
  // With radius 0.4 the range of 9 in u winds about three and a half times around the cylinder, so
  // a test that only compared neighbouring normals would take it for a fold.
  EXPECT_FALSE(isTwisted(MekCylinder(_Axis, 0.4))) << "its normals turn by 160 degrees between samples";
  // Four units are more than this spline's curvature allows, so the offset folds over itself.
  EXPECT_TRUE(isTwisted(MekOffsetSurface(*Spline(), 4)));
}

TEST_F(GeometryTest, UnsoundSplinesAreRefused) {
  // The knots step back from 2 to 1.
  EXPECT_THROW(MekBSplineBasis(1, {0, 0, 2, 1, 3, 3}), MekRIXInputError);
  // Equal knots leave no range for the parameter.
  EXPECT_THROW(MekBSplineBasis(1, {1, 1, 1, 1}), MekRIXInputError);
  // Four knots of degree 3 leave 4 - 3 - 1 = 0 poles.
  EXPECT_THROW(MekBSplineBasis(3, {0, 0, 1, 1}), MekRIXInputError);
  // These knots ask for two poles and get one; in the next line the poles are right but one weight
  // is zero.
  EXPECT_THROW(MekNurbsCurve({1, {0, 0, 1, 1}}, {MekMathO}), MekRIXInputError);
  EXPECT_THROW(MekNurbsCurve({1, {0, 0, 1, 1}}, {MekMathO, MekMathO}, {1, 0}), MekRIXInputError);
}

}  // namespace
