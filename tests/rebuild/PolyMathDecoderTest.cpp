/*
 * Converts exact modeller surfaces and curves into canonical ones and checks that the result
 * describes the same geometry. Most checks take one path: build an object in a local factory,
 * convert it, send the modeller's parameters through the returned map, evaluate the canonical
 * object with the formulas written here, and compare with the modeller's own point. Objects
 * without a canonical form must come back inside a wrapper that evaluates the original, and
 * further tests cover that wrapper's normals, reference counts and ownership. Each test declares
 * its factory first, so it is destroyed last, after the wrappers that point to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/math/MekMathCircle.h"
#include "platform/math/MekMathConstants.h"
#include "tessellation/rebuild/MekPolyMathRIXCurve.h"
#include "tessellation/rebuild/MekPolyMathRIXSurface.h"
#include "tessellation/rebuild/MekRIXPolyMathDecoder.h"

namespace {

// A frame turned and moved away from the world's, so that no coordinate of a formula drops out.
MekMathAxis TiltedAxis() {
  // The vector (1, 2, 2) has length 3, so this direction is (1/3, 2/3, 2/3).
  const MekMathDirection first = MekMathVector(1, 2, 2).Normalized();
  // Crossing with the world's z gives (-2/3, 1/3, 0), which is perpendicular to the first
  // direction. It still needs normalizing because its length is less than 1.
  const MekMathDirection second = Cross(MekMathVector(0, 0, 1), first).Normalized();
  return MekMathAxis(MekMathPoint(3, -1, 2), first, second);
}

// Unit vector in the plane of the first two reference directions, with the angle in radians: 0
// gives direction 0 and pi/2 gives direction 1. Callers that hold an arc length must divide it by
// the matching radius first.
MekMathVector Turn(const MekPolyMathAxisSurface& surface, double angle) {
  return std::cos(angle) * surface.GetReferenceDirection(0) + std::sin(angle) * surface.GetReferenceDirection(1);
}

// The canonical objects evaluated on their own parameters: lengths, or arc lengths on the circles.
MekMathPoint EvaluateCanonical(const MekPolyMathQuadSurface& surface, double u, double v) {
  // The casts below are unchecked, so they rely on the type code naming the object's real class.
  switch (surface.GetType()) {
    case MekPolyMathSurface::kPlaneType: {
      const MekMathPlane& plane = static_cast<const MekPolyMathPlaneSurface&>(surface).GetPlane();
      MekMathDirection du, dv;
      plane.GetDirections(du, dv);
      // Both parameters are plain lengths along the plane's directions, so no scale enters.
      return plane.GetOrigin() + u * du + v * dv;
    }
    case MekPolyMathSurface::kCylinderType: {
      const auto& cylinder = static_cast<const MekPolyMathCylinderSurface&>(surface);
      const double r = cylinder.GetRadius();
      // Here u is an arc length and v a height: with r = 2.5, u = 2.5 turns by one radian.
      return cylinder.GetOrigin() + r * Turn(cylinder, u / r) + v * cylinder.GetAxis();
    }
    case MekPolyMathSurface::kSphereType: {
      const auto& sphere = static_cast<const MekPolyMathSphereSurface&>(surface);
      const double r = sphere.GetRadius();
      // The latitude v / r is measured from the equator. The first term shrinks to nothing at v /
      // r = pi/2, leaving only the pole along the third reference direction.
      return sphere.GetCenter() + r * std::cos(v / r) * Turn(sphere, u / r) +
             r * std::sin(v / r) * sphere.GetReferenceDirection(2);
    }
    case MekPolyMathSurface::kConeType: {
      const auto& cone = static_cast<const MekPolyMathConeSurface&>(surface);
      // This angle is the rise of the ruling above the plane across the axis, not the half angle
      // at the apex. That is why the cosine goes with the turning direction and the sine with the
      // axis.
      const double rise = cone.GetAngle();
      // The slant length v counts from the apex, so v = 0 is the apex for every u. Dividing by the
      // scale gives radians, so this formula needs a cone whose scale isn't zero.
      return cone.GetApex() + v * (std::cos(rise) * Turn(cone, u / cone.GetUScale()) + std::sin(rise) * cone.GetAxis());
    }
    case MekPolyMathSurface::kTorusType: {
      const auto& torus = static_cast<const MekPolyMathTorusSurface&>(surface);
      const double big = torus.GetMajorRadius(), small = torus.GetMinorRadius();
      // Ring arc length is measured at the major radius, whatever the position on the tube: u =
      // big is one radian even on the outer rim. The tube angle v / small starts at the outside.
      return torus.GetCenter() + (big + small * std::cos(v / small)) * Turn(torus, u / big) +
             small * std::sin(v / small) * torus.GetAxis();
    }
    // ADD_FAILURE doesn't leave the function, so a point must still be returned.
    default: ADD_FAILURE() << "no canonical kind " << surface.GetType(); return {};
  }
}

// Curve counterpart of the surface evaluation. Whatever isn't a line is cast to a circle without a
// check, so pass only these two canonical kinds.
MekMathPoint EvaluateCanonical(const MekPolyMathCurve& curve, double t) {
  if (curve.GetType() == MekPolyMathCurve::kLineType) {
    const auto& line = static_cast<const MekPolyMathLineCurve&>(curve);
    // The direction is normalized, so t is a length from the start point however far away the
    // stored end lies.
    return line.GetStart() + t * (line.GetEnd() - line.GetStart()).Normalized();
  }
  const auto& circle = static_cast<const MekPolyMathCircleCurve&>(curve);
  MekMathDirection first, second;
  circle.GetReferenceDirections(first, second);
  const double r = circle.GetRadius();
  // As on the cylinder, t is an arc length, and t / r is the angle from the first direction
  // towards the second.
  return circle.GetCenter() + r * (std::cos(t / r) * first + std::sin(t / r) * second);
}

// One row of the parameterized test. The row holds a recipe instead of a surface because each test
// run has a factory of its own, which it passes to _Make. _FrameSize is compared only when the
// canonical object is an axis surface.
struct SurfaceCase {
  std::string _Name;
  std::function<MekSurface*(MekGeoFactory&)> _Make;
  int _Kind;
  int _FrameSize;
};

class CanonicalSurfaces : public ::testing::TestWithParam<SurfaceCase> {};

// The canonical object at the mapped parameters is the modeller's point, across the surface's own limits.
TEST_P(CanonicalSurfaces, ReproduceTheModellersPoints) {
  MekGeoFactory factory;
  const MekSurface& surface = *GetParam()._Make(factory);
  std::unique_ptr<MekPolyMathQuadSurface> canonical;
  MekMathTransformation2D map;
  ASSERT_EQ(MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(surface, canonical, &map), S_OK);
  // Checked apart from the status, because the lines below dereference the pointer.
  ASSERT_TRUE(canonical);
  EXPECT_EQ(canonical->GetType(), GetParam()._Kind);
  // A canonical object that isn't an axis surface yields null here and skips the frame check.
  if (auto* axisSurface = dynamic_cast<MekPolyMathAxisSurface*>(canonical.get())) {
    EXPECT_EQ(axisSurface->GetReferenceFrameSize(), GetParam()._FrameSize);
  }
  const MekSurLimits& limits = surface.GetLimits();
  // The grid gives twelve points: u reaches both of its limits while v stays inside its own.
  for (double fu : {0.0, 0.3, 0.7, 1.0})
    for (double fv : {0.1, 0.5, 0.9}) {
      const MekSurParam param = limits.GetParamAt(fu, fv);
      const MekMathPoint expected = surface.EvalPoint(param);
      double u, v;
      map.Apply(param.GetParamU(), param.GetParamV(), u, v);
      const MekMathPoint got = EvaluateCanonical(*canonical, u, v);
      // The tolerance grows with the distance from the world origin. Adding 1 keeps it from
      // vanishing there: a point 4 away may differ by 5e-9.
      const double size = (expected - MekMathO).Norm() + 1;
      EXPECT_LT(got.DistanceTo(expected), 1e-9 * size) << "at " << fu << ", " << fv;
    }
}

// The order is the low corner, then the high corner, not the u range followed by the v range.
MekSurLimits Limits(double uLow, double vLow, double uHigh, double vHigh) { return {uLow, vLow, uHigh, vHigh}; }

template <class Surface>
Surface* Bounded(Surface* surface, const MekSurLimits& limits) {
  // Sets the limits on the object itself and returns the same pointer with its concrete type, so
  // each recipe stays a single expression.
  surface->SetLimits(limits);
  return surface;
}

// Rows of one kind differ in how the modeller's parameters are scaled, so the map has to change
// while the expected kind doesn't. The last argument names each test after its row, and those
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CanonicalSurfaces,
    ::testing::Values(
        SurfaceCase{"Plane",
                    [](MekGeoFactory& f) { return Bounded(f.CreatePlane(TiltedAxis()), Limits(-2, -1, 3, 4)); },
                    MekPolyMathSurface::kPlaneType, 0},
        SurfaceCase{
            "CylinderByArcLength",
            [](MekGeoFactory& f) { return Bounded(f.Create<MekCylinder>(TiltedAxis(), 2.5), Limits(0.5, -1, 14, 3)); },
            MekPolyMathSurface::kCylinderType, 2},
        SurfaceCase{"CylinderByAngle",
                    [](MekGeoFactory& f) {
                      // With a u scale of 1.0 the parameter is in radians, and the map multiplies
                      // it by the radius: u = 4 becomes an arc length of 10.
                      return Bounded(f.Create<MekCylinder>(TiltedAxis(), 2.5, 1.0), Limits(-1, -1, 4, 3));
                    },
                    MekPolyMathSurface::kCylinderType, 2},
        SurfaceCase{
            "SphereByArcLength",
            [](MekGeoFactory& f) { return Bounded(f.Create<MekSphere>(TiltedAxis(), 3.0), Limits(0, -4, 18, 4)); },
            MekPolyMathSurface::kSphereType, 3},
        SurfaceCase{"SphereByAngles",
                    [](MekGeoFactory& f) {
                      // The two scales divide the radius, so u is multiplied by 3 / 1 and v by 3 /
                      // 2. The upper v limit 2.5 is then a latitude of 2.5 / 2 = 1.25 radians,
                      // short of the pole.
                      return Bounded(f.Create<MekSphere>(TiltedAxis(), 3.0, 1.0, 2.0), Limits(0.2, -2, 6, 2.5));
                    },
                    MekPolyMathSurface::kSphereType, 3},
        SurfaceCase{"Cone",
                    [](MekGeoFactory& f) {
                      // The modeller's v starts 1.5 / sin 0.4, about 3.85, from the apex. The
                      // lower limit -1 therefore stays about 2.85 away from it, on the same side.
                      return Bounded(f.Create<MekCone>(TiltedAxis(), 1.5, 0.4, 1.5), Limits(0, -1, 9, 5));
                    },
                    MekPolyMathSurface::kConeType, 2},
        SurfaceCase{"ConeByAngle",
                    [](MekGeoFactory& f) {
                      // The wider half angle brings the start nearer to the apex, 2 / sin 1.1 or
                      // about 2.24, so v = -1 still lies about 1.24 from it.
                      return Bounded(f.Create<MekCone>(TiltedAxis(), 2.0, 1.1, 1.0), Limits(-3, -1, 2, 4));
                    },
                    MekPolyMathSurface::kConeType, 2},
        SurfaceCase{
            "TorusByArcLength",
            [](MekGeoFactory& f) { return Bounded(f.Create<MekTorus>(TiltedAxis(), 4.0, 1.5), Limits(1, 0, 20, 9)); },
            MekPolyMathSurface::kTorusType, 2},
        SurfaceCase{"TorusByAngles",
                    [](MekGeoFactory& f) {
                      // Both parameters are angles here, so the map multiplies u by 4 and v by
                      // 1.5.
                      return Bounded(f.Create<MekTorus>(TiltedAxis(), 4.0, 1.5, 1.0, 1.0), Limits(-1, 0.5, 5, 6));
                    },
                    MekPolyMathSurface::kTorusType, 2},
        // Equal radii are still a ring torus.
        SurfaceCase{"HornTorus", [](MekGeoFactory& f) { return f.Create<MekTorus>(TiltedAxis(), 2.0, 2.0); },
                    MekPolyMathSurface::kTorusType, 2}),
    [](const auto& info) { return info.param._Name; });

// Pins the map itself, which the point comparison tests only through its effect. Entries 0 and 3
// scale u and v, entries 4 and 5 shift them, and the mixed entries 1 and 2 stay zero.
TEST(PolyMathDecoderTest, CoefficientsFollowTheKindsRules) {
  MekGeoFactory factory;
  struct Row {
    const char* _Name;
    const MekSurface* _Surface;
    std::array<double, 6> _Coef;
  };
  const double r = 2.5;
  // Where a radius governs a parameter, the factor is that radius over the surface's scale: the
  // torus gets 4 / 2 = 2 and 1 / 0.5 = 2. The cone's u factor stays 1 although its scale is 3,
  // because the canonical cone carries that scale itself.
  const Row rows[] = {
      {"plane", factory.CreatePlane(TiltedAxis()), {1, 0, 0, 1, 0, 0}},
      {"cylinder", factory.Create<MekCylinder>(TiltedAxis(), r, 1.0), {r, 0, 0, 1, 0, 0}},
      {"sphere", factory.Create<MekSphere>(TiltedAxis(), r, 1.0, 2.0), {r, 0, 0, r / 2, 0, 0}},
      // u moves by tU / sU = 0, v starts r / sin a from the apex.
      {"cone", factory.Create<MekCone>(TiltedAxis(), r, 0.5, 3.0), {1, 0, 0, 1, 0, r / std::sin(0.5)}},
      {"torus", factory.Create<MekTorus>(TiltedAxis(), 4.0, 1.0, 2.0, 0.5), {2, 0, 0, 2, 0, 0}},
  };
  for (const Row& row : rows) {
    std::unique_ptr<MekPolyMathQuadSurface> canonical;
    MekMathTransformation2D map;
    ASSERT_EQ(MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(*row._Surface, canonical, &map), S_OK);
    // The comparison allows a few units in the last place, since the expected values are computed
    // separately.
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(map.GetCoef()[k], row._Coef[k]) << row._Name << " coefficient " << k;
  }
}

TEST(PolyMathDecoderTest, ConeKeepsItsUPerRadianAndAScaleOfZeroKeepsNone) {
  MekGeoFactory factory;
  // An infinite number of u units for each radian means that u doesn't turn the point at all,
  // which the canonical cone stores as a scale of 0.
  for (const double uPerRadian : {3.0, std::numeric_limits<double>::infinity()}) {
    const MekCone& cone = *factory.Create<MekCone>(TiltedAxis(), 1.0, 0.5, uPerRadian);
    std::unique_ptr<MekPolyMathQuadSurface> canonical;
    MekMathTransformation2D map;
    ASSERT_EQ(MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(cone, canonical, &map), S_OK);
    const auto& polyCone = static_cast<const MekPolyMathConeSurface&>(*canonical);
    EXPECT_EQ(polyCone.GetUScale(), std::isinf(uPerRadian) ? 0 : uPerRadian);
    // The u shift must be a plain 0 for the infinite scale too, not the NaN that an infinity in
    // the arithmetic could leave.
    EXPECT_EQ(map.GetCoef()[4], 0);
    EXPECT_TRUE(polyCone.GetOrigin() == TiltedAxis().GetOrigin());
    // The modeller's half angle 0.5 turns into its complement, about 1.0708, the rise that the
    // evaluation above uses.
    EXPECT_NEAR(polyCone.GetAngle(), MekPI / 2 - 0.5, 1e-15);
  }
}

// A torus whose tube is wider than its ring has no canonical form, and the decoder wraps it.
TEST(PolyMathDecoderTest, SpindleTorusAndOtherSurfacesAreWrapped) {
  MekGeoFactory factory;
  MekRIXPolyMathDecoder decoder(&factory, nullptr);
  // This profile runs parallel to the axis at distance 2, so the revolved surface has the shape of
  // a cylinder. It must still be wrapped: the shape alone doesn't earn a canonical form.
  MekLine& profile = *factory.Create<MekLine>(MekMathPoint(2, 0, 0), MekMathVector(0, 0, 1));
  const MekSurface* surfaces[] = {
      factory.Create<MekTorus>(TiltedAxis(), 1.0, 1.5),
      factory.Create<MekRevolutionSurface>(profile, MekMathO, MekMathVector(0, 0, 1), 1.0),
  };
  for (const MekSurface* surface : surfaces) {
    std::unique_ptr<MekPolyMathQuadSurface> canonical;
    MekMathTransformation2D map;
    // The map starts with values other than the identity, so the later comparison proves that the
    // call resets it.
    map.SetCoef(2, 0, 0, 2, 1, 1);
    // The static conversion answers S_FALSE with no object, whereas the decoder's method below
    // answers S_FALSE with a usable wrapper. Callers can't read the code alone as a missing
    // result.
    EXPECT_EQ(MekRIXPolyMathDecoder::ComputeCanonicMathSurfaceFromExact(*surface, canonical, &map), S_FALSE);
    EXPECT_FALSE(canonical);
    EXPECT_TRUE(map == MekMathTransformation2D());

    const MekSurLimits limits = surface->GetLimits();
    std::unique_ptr<MekPolyMathQuadSurface> result;
    EXPECT_EQ(decoder.ComputeApproxSurfaceFromExact(surface, &limits, result, nullptr), S_FALSE);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetType(), MekPolyMathRIXSurface::kType);
    const auto& wrapper = static_cast<const MekPolyMathRIXSurface&>(*result);
    EXPECT_EQ(wrapper.GetSurface(), surface);
    EXPECT_EQ(wrapper.GetOrientation(), 1);
    // The wrapper only borrows the surface, so destroying the result leaves the modeller's object
    // in its factory.
    EXPECT_FALSE(wrapper.IsOwning());
    const MekSurParam param = limits.GetParamAt(0.3, 0.6);
    MekMathPoint point;
    wrapper.Evaluate(param.GetParamU(), param.GetParamV(), point);
    // Exact equality is meant: the wrapper takes the modeller's parameters unchanged, with no map
    // between that could round.
    EXPECT_TRUE(point == surface->EvalPoint(param));
  }
  // The pointer starts filled so that the failing call has something to clear. An old object must
  // not survive an E_FAIL.
  std::unique_ptr<MekPolyMathQuadSurface> result{
      std::make_unique<MekPolyMathPlaneSurface>(MekMathPlane(MekMathO, MekMathI))};
  EXPECT_EQ(decoder.ComputeApproxSurfaceFromExact(nullptr, nullptr, result, nullptr), E_FAIL);
  EXPECT_FALSE(result);
}

// A wrapper of orientation -1 turns the unit normals of a sphere inward; of orientation 1 it keeps them outward.
TEST(PolyMathDecoderTest, WrappedSurfaceNormalsFollowTheOrientation) {
  MekGeoFactory factory;
  const MekSphere& sphere = *factory.Create<MekSphere>(TiltedAxis(), 2.0);
  const MekSurLimits limits = sphere.GetLimits();
  for (const int orientation : {1, -1}) {
    MekPolyMathRIXSurface wrapper(&factory, nullptr, &sphere, &limits, orientation, false);
    MekMathPoint point;
    MekMathVector normal, alone;
    wrapper.Evaluate(1.0, 0.5, point, normal);
    wrapper.Evaluate(1.0, 0.5, alone);
    // Centre to point divided by the radius 2 is the outward unit vector, so its product with a
    // unit normal is +1 or -1, matching the orientation.
    const MekMathVector radial = (point - TiltedAxis().GetOrigin()) / 2;
    EXPECT_NEAR(Dot(normal, radial), orientation, 1e-12);
    // The overload that gives only the normal must apply the orientation in the same way as the
    // one that also gives the point.
    EXPECT_TRUE(normal == alone);
  }
  // Without a surface nothing is written.
  MekPolyMathRIXSurface empty(&factory, nullptr, nullptr, &limits, 1, false);
  // Each output gets a value that a real evaluation would hardly produce, so any write would show.
  MekMathPoint untouched(7, 7, 7);
  MekMathVector du(1, 1, 1), dv(2, 2, 2);
  empty.Evaluate(0, 0, untouched);
  empty.EvaluatePartialDerivatives(0, 0, du, dv);
  EXPECT_TRUE(untouched == MekMathPoint(7, 7, 7));
  EXPECT_TRUE(du == MekMathVector(1, 1, 1) && dv == MekMathVector(2, 2, 2));
}

// A clone shares the object and holds a reference of its own; an owning wrapper has the factory remove it.
TEST(PolyMathDecoderTest, WrappersHoldReferencesAndOwnOnlyWhenAsked) {
  MekGeoFactory factory;
  MekSphere& sphere = *factory.Create<MekSphere>(TiltedAxis(), 2.0);
  // The tag is read now because the reference dangles once the owning wrapper has gone. Afterwards
  // the factory can be asked only by tag.
  const int tag = sphere.GetPersistentTag();
  const MekSurLimits limits = sphere.GetLimits();
  {
    auto owner = std::make_unique<MekPolyMathRIXSurface>(&factory, nullptr, &sphere, &limits, -1, true);
    EXPECT_EQ(sphere.GetModellerReferenceCount(), 1);
    std::unique_ptr<MekPolyMathQuadSurface> clone = owner->Clone();
    ASSERT_TRUE(clone);
    const auto& copy = static_cast<const MekPolyMathRIXSurface&>(*clone);
    EXPECT_EQ(copy.GetSurface(), &sphere);
    EXPECT_EQ(copy.GetOrientation(), -1);
    // Ownership isn't copied with the reference; otherwise two wrappers would each have the
    // factory remove the same sphere.
    EXPECT_FALSE(copy.IsOwning());
    EXPECT_EQ(sphere.GetModellerReferenceCount(), 2);
    clone.reset();
    EXPECT_EQ(sphere.GetModellerReferenceCount(), 1);
    // Dropping a clone gives back its reference but leaves the sphere in the factory.
    EXPECT_EQ(factory.FindObjectFromTag(tag), &sphere);
    // A surface wrapper made without limits can't be cloned and answers null. Being declared after
    // the owner, it is destroyed first and releases the sphere before the owner removes it.
    MekPolyMathRIXSurface withoutLimits(&factory, nullptr, &sphere, nullptr, 1, false);
    EXPECT_FALSE(withoutLimits.Clone());
  }
  EXPECT_EQ(factory.FindObjectFromTag(tag), nullptr);

  MekLine& line = *factory.Create<MekLine>(MekMathO, MekMathVector(1, 0, 0));
  const int lineTag = line.GetPersistentTag();
  {
    MekPolyMathRIXCurve owner(&factory, nullptr, &line, true);
    // The clone is destroyed before the owner, so the line is still there when its reference is
    // released.
    const std::unique_ptr<MekPolyMathCurve> clone = owner.Clone();
    EXPECT_EQ(line.GetModellerReferenceCount(), 2);
    EXPECT_FALSE(static_cast<const MekPolyMathRIXCurve&>(*clone).IsOwning());
  }
  EXPECT_EQ(factory.FindObjectFromTag(lineTag), nullptr);
}

// The canonical curve at the mapped parameter is the modeller's point; a circle's axis is U x V.
TEST(PolyMathDecoderTest, CanonicalCurvesReproduceTheModellersPoints) {
  MekGeoFactory factory;
  const MekMathAxis axis = TiltedAxis();
  MekLine& line = *factory.Create<MekLine>(MekMathPoint(1, 2, 3), MekMathVector(0.6, 0, 0.8));
  MekCircle& circle = *factory.Create<MekCircle>(axis, 1.7);
  MekRIXPolyMathDecoder decoder(&factory, nullptr);
  for (MekCurve* reference : std::initializer_list<MekCurve*>{&line, &circle}) {
    // The decoder receives the edge curve, yet the canonical result is compared with the reference
    // curve under it, at the same parameter values.
    MekEdgeCurve& edgeCurve = *factory.Create<MekEdgeCurve>(*reference, 0.5, 4.0, 1e-4);
    std::unique_ptr<MekPolyMathCurve> canonical;
    // A starting map other than the identity exposes a call that returns S_OK without setting it.
    MekMathTransformation1D map(5, 5);
    ASSERT_EQ(decoder.ComputeApproxMathCurveFromExact(&edgeCurve, canonical, &map), S_OK);
    ASSERT_TRUE(canonical);
    for (double t : {0.5, 1.3, 2.9, 4.0}) {
      const MekMathPoint expected = reference->EvalPoint(reference->CreateParam(t));
      EXPECT_LT(EvaluateCanonical(*canonical, map.Apply(t)).DistanceTo(expected), 1e-12) << t;
    }
  }
  // Swapping the two directions keeps the circle's points but reverses its sense, since V x U =
  // -(U x V).
  const MekMathCircle swapped(axis.GetOrigin(), axis.GetSecondDirection(), axis.GetFirstDirection(), 1.7);
  std::unique_ptr<MekPolyMathCurve> flipped;
  // The map is optional, and null is accepted here.
  ASSERT_EQ(MekRIXPolyMathDecoder::ComputeCanonicMathCurveFromExact(swapped, flipped, nullptr), S_OK);
  const auto& polyCircle = static_cast<const MekPolyMathCircleCurve&>(*flipped);
  EXPECT_NEAR(Dot(polyCircle.GetNormal(), axis.GetThirdDirection()), -1, 1e-15);
  MekMathDirection first, second;
  polyCircle.GetReferenceDirections(first, second);
  // Only the normal changes sign; the two directions must arrive exactly as given, or the
  // parameter would start elsewhere.
  EXPECT_TRUE(first == axis.GetSecondDirection() && second == axis.GetFirstDirection());
}

// A curve with no mathematical form is wrapped with S_OK, and evaluates the edge curve.
TEST(PolyMathDecoderTest, OtherCurvesAreWrapped) {
  MekGeoFactory factory;
  MekEllipse& ellipse = *factory.Create<MekEllipse>(TiltedAxis(), 3.0, 1.0, 1.0);
  MekEdgeCurve& edgeCurve = *factory.Create<MekEdgeCurve>(ellipse, 0.0, 2.0, 1e-4);
  MekRIXPolyMathDecoder decoder(&factory, nullptr);
  std::unique_ptr<MekPolyMathCurve> result;
  ASSERT_EQ(decoder.ComputeApproxMathCurveFromExact(&edgeCurve, result, nullptr), S_OK);
  // Unlike surfaces, a wrapped curve isn't marked by S_FALSE, so the type is what tells it from a
  // canonical one.
  ASSERT_EQ(result->GetType(), MekPolyMathRIXCurve::kType);
  const auto& wrapper = static_cast<const MekPolyMathRIXCurve&>(*result);
  // It wraps the edge curve that was passed in, not the ellipse beneath it.
  EXPECT_EQ(wrapper.GetCurve(), &edgeCurve);
  MekMathPoint point;
  std::array<double, 3> derivative{};
  wrapper.Evaluate(1.2, point);
  wrapper.EvaluateDerivative(1.2, derivative);
  EXPECT_TRUE(point == ellipse.EvalPoint(ellipse.CreateParam(1.2)));
  EXPECT_EQ(MekMathVector(derivative.data()), ellipse.EvalFirstDeriv(ellipse.CreateParam(1.2)));
  // The wrapper reports 0 even for this curved ellipse, so the value can't serve as a bound on
  // curvature.
  EXPECT_EQ(wrapper.GetMaxSecondDerivative(), 0);
  // The result still holds the earlier wrapper, and the failing call must clear it. The reference
  // named wrapper is invalid from here on.
  EXPECT_EQ(decoder.ComputeApproxMathCurveFromExact(nullptr, result, nullptr), E_FAIL);
  EXPECT_FALSE(result);
}

}  // namespace
