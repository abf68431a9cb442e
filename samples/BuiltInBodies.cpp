/*
 * Builds a fixed set of sample bodies, each by a function that takes a BodyBuilder and returns the
 * finished body. A table pairs every function with a name and a sag; a lookup by name makes a
 * builder with that sag and the wanted placement and hands it to the function. The functions work
 * from vertices to edges to faces and finish last, since finishing ends the builder's life. They
 * give coordinates before the placement, which the builder applies. Areas and volumes are passed
 * in where a formula gives them and are otherwise left to the builder to measure.
 */
#include "samples/BuiltInBodies.h"

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "samples/BodyBuilder.h"

namespace {

// The world's axis system, moved.
MekMathAxis Level(double z, double x = 0, double y = 0) { return {{x, y, z}, MekMathI, MekMathJ}; }

// The half plane y = 0, x > 0, with the second direction upwards.
MekMathAxis Upright(double x = 0) { return {{x, 0, 0}, MekMathI, MekMathK}; }

// Cubic, clamped, with arcs of one length.
MekBSplineBasis CubicBasis(int poleCount, double length) {
  // Needs at least four poles. With 6 poles and length 60 there are 3 arcs, and the knots are 0,
  // 0, 0, 0, 20, 40, 60, 60, 60, 60: ten, as 6 + 3 + 1 asks.
  const int arcCount = poleCount - 3;
  std::vector<double> knots(3, 0.0);
  for (int knot = 0; knot <= arcCount; ++knot) knots.push_back(length * knot / arcCount);
  knots.insert(knots.end(), 3, length);
  return {3, knots};
}

// The loop round a box of (u, v), starting with its right side. Each edge runs towards the greater u or v.
EdgeChain BoxLoop(MekEdge& right, MekEdge& top, MekEdge& left, MekEdge& bottom, MekMathPoint2D low,
                  MekMathPoint2D high) {
  const MekMathPoint2D lowRight(high.GetX(), low.GetY()), highLeft(low.GetX(), high.GetY());
  // Counter-clockwise, so the box lies to the left: up the right side, back along the top, down
  // the left side, forward along the bottom. The top and left edges are used against their
  // direction, hence the -1. A seam may be passed as both right and left, which gives its two uses
  // opposite senses.
  return {{right, 1, lowRight, high}, {top, -1, high, highLeft}, {left, -1, highLeft, low}, {bottom, 1, low, lowRight}};
}

// A horizontal face, of orientation +1 when the material lies below it.
void AddLid(BodyBuilder& builder, double z, short orientation, std::vector<EdgeChain> loops,
            std::optional<double> area) {
  // The plane's (u, v) are x and y, so outer loops run counter-clockwise seen from above, even for
  // a lid that faces down.
  builder.AddFace(builder.Make<MekPlane>(Level(z)), {std::move(loops), orientation, area});
}

// The sides of a rectangle at one height, counter-clockwise from the origin.
EdgeChain AddRectangle(BodyBuilder& builder, double length, double width, double z) {
  const std::array corners{&builder.AddVertex({0, 0, z}), &builder.AddVertex({length, 0, z}),
                           &builder.AddVertex({length, width, z}), &builder.AddVertex({0, width, z})};
  EdgeChain sides;
  // Side i runs from corner i to the next one, and the remainder brings side 3 back to corner 0.
  // DrilledBlock() relies on this numbering.
  for (int corner = 0; corner < 4; ++corner)
    sides.emplace_back(builder.AddSegment(*corners[corner], *corners[(corner + 1) % 4]), 1);
  return sides;
}

struct Rims {
  MekEdge& _Bottom;
  MekEdge& _Top;
};

// A cylindrical face with a seam: a shaft for orientation +1, a bore for -1.
Rims AddTube(BodyBuilder& builder, double x, double y, double radius, double height, short orientation) {
  // Both circles start at angle 0, so their start vertices lie one above the other and the seam
  // between them is a vertical line on the cylinder.
  const Rims rims{builder.AddCircle(Level(0, x, y), radius), builder.AddCircle(Level(height, x, y), radius)};
  MekEdge& seam = builder.AddSegment(*rims._Bottom.GetStartVertex(), *rims._Top.GetStartVertex());
  // u is the arc length here, so a radius of 10 gives a box 62.8 wide. The seam bounds it on both
  // sides, at u = 0 downwards and at the full turn upwards.
  builder.AddFace(builder.Make<MekCylinder>(Level(0, x, y), radius),
                  {{BoxLoop(seam, rims._Top, seam, rims._Bottom, {0, 0}, {Mek2PI * radius, height})},
                   orientation,
                   Mek2PI * radius * height});
  return rims;
}

struct Bore {
  double _X, _Y, _Radius;
};

// A block with one corner at the origin and vertical bores right through it. The bores must lie
// inside the rectangle and clear of one another, because the section is found by taking whole
// circles away.
SampleBody DrilledBlock(BodyBuilder& builder, double length, double width, double height,
                        const std::vector<Bore>& bores) {
  // The loops of the two lids, outer loop first. The bores add theirs behind it, so the lids
  // themselves are made last.
  std::vector<EdgeChain> bottom{AddRectangle(builder, length, width, 0)},
      top{AddRectangle(builder, length, width, height)};
  std::array<MekEdge*, 4> uprights;
  for (int side = 0; side < 4; ++side)
    uprights[side] =
        &builder.AddSegment(*bottom[0][side]._Edge->GetStartVertex(), *top[0][side]._Edge->GetStartVertex());

  // The origin and first direction of each side's plane; they walk round the block with the loop
  // below.
  MekMathPoint corner;
  MekMathVector along = MekMathI;
  for (int side = 0; side < 4; ++side) {
    const double sideLength = side % 2 == 0 ? length : width;
    // Along the bottom, up the next upright, back along the top and down this side's own upright.
    // Side 3 finds its next upright at index 0.
    const EdgeChain loop{
        bottom[0][side], {*uprights[(side + 1) % 4], 1}, {*top[0][side]._Edge, -1}, {*uprights[side], -1}};
    builder.AddFace(builder.Make<MekPlane>(MekMathAxis(corner, along, MekMathK)), {{loop}, 1, sideLength * height});
    corner += sideLength * along;
    // A quarter turn to the left: x, y, -x, -y. The plane's normal is this direction times the
    // vertical, which for the first side is -y, out of the block; hence the orientation +1.
    along = Cross(MekMathK, along);
  }

  double section = length * width;
  for (const auto [x, y, radius] : bores) {
    const Rims rims = AddTube(builder, x, y, radius, height, -1);
    // Clockwise, so that the lid lies to the left of the loop, outside the circle. It also keeps a
    // rule that holds at every edge shared by two faces here: sense times orientation is opposite
    // in the two. Below, the bore has 1 * -1 and the lid -1 * -1.
    bottom.push_back({{rims._Bottom, -1}});
    top.push_back({{rims._Top, -1}});
    section -= MekPI * radius * radius;
  }
  AddLid(builder, 0, -1, bottom, section);
  AddLid(builder, height, 1, top, section);
  // For the box this is 40 * 30 * 20 = 24000; for the plate it is (4000 - 186 pi) * 6, about
  // 20494.
  return builder.FinishSolid(section * height);
}

SampleBody Box(BodyBuilder& builder) { return DrilledBlock(builder, 40, 30, 20, {}); }

SampleBody PlateWithHoles(BodyBuilder& builder) {
  // The circles keep clear of each other and of the border: the first two centres are 28.3 apart
  // with radii adding up to 18, and the largest bore reaches y = 42 of 50.
  return DrilledBlock(builder, 80, 50, 6, {{18, 16, 7}, {42, 31, 11}, {67, 13, 4}});
}

SampleBody Cylinder(BodyBuilder& builder) {
  constexpr double kRadius = 10, kHeight = 30, kSection = MekPI * kRadius * kRadius;
  const Rims rims = AddTube(builder, 0, 0, kRadius, kHeight, 1);
  // Both lids use their circle with sense +1, as the outer loop of a disc. The tube uses the lower
  // one with +1 and the upper one with -1, which fits the lids' orientations of -1 and +1.
  AddLid(builder, 0, -1, {{{rims._Bottom, 1}}}, kSection);
  AddLid(builder, kHeight, 1, {{{rims._Top, 1}}}, kSection);
  return builder.FinishSolid(kSection * kHeight);
}

// One arc of the top runs against the parameter of its circle.
SampleBody SplitCylinder(BodyBuilder& builder) {
  constexpr double kRadius = 10, kHeight = 20, kSection = MekPI * kRadius * kRadius, kHalf = MekPI * kRadius;
  MekVertex &lowEast = builder.AddVertex({kRadius, 0, 0}), &lowWest = builder.AddVertex({-kRadius, 0, 0});
  MekVertex &highEast = builder.AddVertex({kRadius, 0, kHeight}), &highWest = builder.AddVertex({-kRadius, 0, kHeight});
  MekEdge &east = builder.AddSegment(lowEast, highEast), &west = builder.AddSegment(lowWest, highWest);
  MekEdge& lowNorth = builder.AddArc(lowEast, lowWest, Level(0), kRadius, 0, MekPI);
  MekEdge& lowSouth = builder.AddArc(lowWest, lowEast, Level(0), kRadius, MekPI, Mek2PI);
  MekEdge& highNorth = builder.AddArc(highEast, highWest, Level(kHeight), kRadius, 0, MekPI);
  // The second direction is -y, so angles run clockwise seen from above: pi is west, pi/2 is (0,
  // -10) in the south and 0 is east. Going from pi down to 0 thus follows the southern half from
  // west to east, as lowSouth does.
  MekEdge& highSouth = builder.AddArc(highWest, highEast, {{0, 0, kHeight}, MekMathI, -MekMathJ}, kRadius, MekPI, 0);

  // The northern half, for u from 0 to 31.4; the southern one goes on to 62.8. Each upright is the
  // right side of one face and the left side of the other, so it is used once in each sense.
  builder.AddFace(builder.Make<MekCylinder>(Level(0), kRadius),
                  {{BoxLoop(west, highNorth, east, lowNorth, {0, 0}, {kHalf, kHeight})}, 1, kHalf * kHeight});
  builder.AddFace(builder.Make<MekCylinder>(Level(0), kRadius),
                  {{BoxLoop(east, highSouth, west, lowSouth, {kHalf, 0}, {2 * kHalf, kHeight})}, 1, kHalf * kHeight});
  AddLid(builder, 0, -1, {{{lowNorth, 1}, {lowSouth, 1}}}, kSection);
  AddLid(builder, kHeight, 1, {{{highNorth, 1}, {highSouth, 1}}}, kSection);
  return builder.FinishSolid(kSection * kHeight);
}

// It stands on its apex, at the origin.
SampleBody Cone(BodyBuilder& builder) {
  // The slant is the long side of a right triangle with sides 15 and 20, and must be changed along
  // with them.
  constexpr double kRadius = 15, kHeight = 20, kSlant = 25, kSection = MekPI * kRadius * kRadius,
                   kHalf = MekPI * kRadius;
  MekVertex& apex = builder.AddVertex(MekMathO);
  MekVertex &east = builder.AddVertex({kRadius, 0, kHeight}), &west = builder.AddVertex({-kRadius, 0, kHeight});
  MekEdge &eastRuling = builder.AddSegment(apex, east), &westRuling = builder.AddSegment(apex, west);
  MekEdge& north = builder.AddArc(east, west, Level(kHeight), kRadius, 0, MekPI);
  MekEdge& south = builder.AddArc(west, east, Level(kHeight), kRadius, MekPI, Mek2PI);

  const auto addHalf = [&](MekEdge& left, MekEdge& rim, MekEdge& right, double uLow) {
    const double uHigh = uLow + kHalf;
    // Three uses, not four: the whole line v = 0 is the apex. The loop ends at (uLow, 0) and
    // starts at (uHigh, 0), which are the same point in space, so no edge joins them.
    const EdgeChain loop{{right, 1, {uHigh, 0}, {uHigh, kSlant}},
                         {rim, -1, {uHigh, kSlant}, {uLow, kSlant}},
                         {left, -1, {uLow, kSlant}, {uLow, 0}}};
    // The radius is 0 because the axis system sits at the apex. With 15 units of u to a radian,
    // half a turn is 47.1 wide, the length of the rim's arc. The face is a flat sector when
    // unrolled, hence half of width times slant.
    builder.AddFace(builder.Make<MekCone>(Level(0), 0, std::atan2(kRadius, kHeight), kRadius),
                    {{loop}, 1, kHalf * kSlant / 2});
  };
  addHalf(eastRuling, north, westRuling, 0);
  addHalf(westRuling, south, eastRuling, kHalf);
  AddLid(builder, kHeight, 1, {{{north, 1}, {south, 1}}}, kSection);
  return builder.FinishSolid(kSection * kHeight / 3);
}

SampleBody Sphere(BodyBuilder& builder) {
  // Both u and v are arc lengths, so the poles lie at v = -23.6 and 23.6 and each half is 47.1
  // wide.
  constexpr double kRadius = 15, kHalf = MekPI * kRadius, kPole = kHalf / 2, kArea = 4 * MekPI * kRadius * kRadius;
  MekVertex &south = builder.AddVertex({0, 0, -kRadius}), &north = builder.AddVertex({0, 0, kRadius});
  MekEdge& east = builder.AddArc(south, north, Upright(), kRadius, -MekPI / 2, MekPI / 2);
  // The first direction is -x, so the same angles from -pi/2 to pi/2 lead from south to north
  // through (-15, 0, 0).
  MekEdge& west = builder.AddArc(south, north, {MekMathO, -MekMathI, MekMathK}, kRadius, -MekPI / 2, MekPI / 2);

  const auto addHalf = [&](MekEdge& left, MekEdge& right, double uLow) {
    const double uHigh = uLow + kHalf;
    // Two uses close the loop. The top and bottom of the box in (u, v) shrink to the poles, so
    // there is no edge along them, only the shared vertices.
    const EdgeChain loop{{right, 1, {uHigh, -kPole}, {uHigh, kPole}}, {left, -1, {uLow, kPole}, {uLow, -kPole}}};
    builder.AddFace(builder.Make<MekSphere>(Level(0), kRadius), {{loop}, 1, kArea / 2});
  };
  addHalf(east, west, 0);
  addHalf(west, east, kHalf);
  // A third of area times radius: 2827.4 * 15 / 3, about 14137.
  return builder.FinishSolid(kArea * kRadius / 3);
}

SampleBody Torus(BodyBuilder& builder) {
  constexpr double kMajor = 20, kMinor = 6, kArea = Mek2PI * kMajor * Mek2PI * kMinor;
  // The circle starts at (26, 0, 0). The upright circle round (20, 0, 0) has its angle 0 there
  // too, so a single vertex closes both edges.
  MekEdge& equator = builder.AddCircle(Level(0), kMajor + kMinor);
  MekVertex& vertex = *equator.GetStartVertex();
  MekEdge& meridian = builder.AddArc(vertex, vertex, Upright(kMajor), kMinor, 0, Mek2PI);
  // One face with two seams: each edge appears twice, once in each sense. A full turn in u is 2 pi
  // * 20 = 125.7, taken on the circle through the tube's centre, though the equator itself is
  // 163.4 long.
  builder.AddFace(
      builder.Make<MekTorus>(Level(0), kMajor, kMinor),
      {{BoxLoop(meridian, equator, meridian, equator, {0, 0}, {Mek2PI * kMajor, Mek2PI * kMinor})}, 1, kArea});
  // Area times half the small radius equals 2 pi^2 * 20 * 6^2, about 14212.
  return builder.FinishSolid(kArea * kMinor / 2);
}

// A vase. Its profile climbs, so Su x Sv points inwards.
SampleBody RevolvedSpline(BodyBuilder& builder) {
  constexpr double kFoot = 10, kMouth = 9, kHeight = 40, kLength = 48, kVPerRadian = 12, kTurn = Mek2PI * kVPerRadian;
  // A clamped spline passes through its first and last poles, so these must lie at the foot's
  // radius and the mouth's radius and height, where the circles start.
  const std::vector<MekMathPoint> poles{{kFoot, 0, 0}, {16, 0, 5}, {18, 0, 15},
                                        {6, 0, 26},    {6, 0, 35}, {kMouth, 0, kHeight}};
  MekCurve& profile = builder.Make<MekNurbsCurve>(CubicBasis(6, kLength), poles);
  MekEdge &foot = builder.AddCircle(Level(0), kFoot), &mouth = builder.AddCircle(Level(kHeight), kMouth);
  // The seam runs on the profile itself, over its whole knot range from 0 to 48.
  MekEdge& seam = builder.AddEdge(*foot.GetStartVertex(), *mouth.GetStartVertex(), profile, 0, kLength);

  // On this surface u follows the profile and v goes round the axis, so the box is turned compared
  // with that of a cylinder and the seam is its bottom and top side.
  const EdgeChain loop{{seam, 1, {0, 0}, {kLength, 0}},
                       {mouth, 1, {kLength, 0}, {kLength, kTurn}},
                       {seam, -1, {kLength, kTurn}, {0, kTurn}},
                       {foot, -1, {0, kTurn}, {0, 0}}};
  // At (r, 0, z) the profile climbs along z and v moves along y, and z times y gives -x, towards
  // the axis. The area is left out, and so is the volume below, because no simple formula gives
  // them.
  builder.AddFace(builder.Make<MekRevolutionSurface>(profile, MekMathO, MekMathK, kVPerRadian), {{loop}, -1});
  AddLid(builder, 0, -1, {{{foot, 1}}}, MekPI * kFoot * kFoot);
  AddLid(builder, kHeight, 1, {{{mouth, 1}}}, MekPI * kMouth * kMouth);
  return builder.FinishSolid();
}

// A prism whose section is a wave closed by its chord.
SampleBody ExtrudedSpline(BodyBuilder& builder) {
  constexpr double kChord = 50, kHeight = 15, kLength = 72;
  // Goes from (50, 0) over the top to (0, 0). The chord then leads back along y = 0, which makes
  // the section counter-clockwise.
  const std::vector<MekMathPoint2D> wave{{kChord, 0}, {48, 14}, {36, 24}, {26, 4}, {14, 20}, {2, 15}, {0, 0}};
  const MekBSplineBasis basis = CubicBasis(7, kLength);
  struct Section {
    MekEdge& _Wave;
    MekEdge& _Chord;
  };
  // Makes one end of the prism at height z, with its own vertices, edges and plane.
  const auto addSection = [&](double z, short orientation) {
    std::vector<MekMathPoint> poles;
    for (const MekMathPoint2D& pole : wave) poles.emplace_back(pole.GetX(), pole.GetY(), z);
    MekVertex &start = builder.AddVertex(poles.front()), &end = builder.AddVertex(poles.back());
    const Section section{builder.AddEdge(start, end, builder.Make<MekNurbsCurve>(basis, poles), 0, kLength),
                          builder.AddSegment(end, start)};
    MekPlane& plane = builder.Make<MekPlane>(Level(z));
    // The plane's (u, v) are x and y, so the flat poles serve as the p-curve on the same basis,
    // and curve and p-curve agree at each parameter. The chord is a line on a plane, whose p-curve
    // the builder finds.
    builder.AddFace(
        plane, {{{{section._Wave, 1, builder.Make<MekPNurbs>(plane, basis, wave)}, {section._Chord, 1}}}, orientation});
    return section;
  };

  const Section bottom = addSection(0, -1), top = addSection(kHeight, 1);
  MekEdge& atStart = builder.AddSegment(*bottom._Wave.GetStartVertex(), *top._Wave.GetStartVertex());
  MekEdge& atEnd = builder.AddSegment(*bottom._Wave.GetEndVertex(), *top._Wave.GetEndVertex());
  // Sweeps the curve under the lower wave upwards. That curve is already placed, while Make()
  // places the direction. At its start the wave heads mostly towards smaller x along the upper
  // side, so its direction times z points away from the chord.
  builder.AddFace(builder.Make<MekTabulatedSurface>(*bottom._Wave.GetCurve()->GetReferenceCurve(), MekMathK),
                  {{BoxLoop(atEnd, top._Wave, atStart, bottom._Wave, {0, 0}, {kLength, kHeight})}});
  // Here u is x. The wave starts at x = 50, so the upright at its start is the right side of this
  // face and the one at its end the left.
  builder.AddFace(builder.Make<MekPlane>(Upright()),
                  {{{{bottom._Chord, 1}, {atStart, 1}, {top._Chord, -1}, {atEnd, -1}}}, 1, kChord * kHeight});
  return builder.FinishSolid();
}

// The graph of a bicubic height over (x, y) = (u, v), cut to a slanted quadrangle with a round hole. The curves in
// space interpolate the images of the p-curves, and so leave small gaps, as the edges of real parts do.
class TrimmedSheet {
 public:
  explicit TrimmedSheet(BodyBuilder& builder)
      : _Builder(builder),
        _Unplaced(Basis(), Basis(), Poles()),
        _Surface(builder.Make<MekNurbsSurface>(Basis(), Basis(), Poles())) {}

  SampleBody Build() {
    const std::array<MekMathPoint2D, 4> corners{{{4, 3}, {56, 7}, {53, 57}, {7, 50}}};
    std::array<MekVertex*, 4> vertices;
    for (int corner = 0; corner < 4; ++corner) vertices[corner] = &AddVertex(corners[corner]);
    EdgeChain outer;
    for (int corner = 0; corner < 4; ++corner) {
      const int next = (corner + 1) % 4;
      // The side is a spline of degree 1 whose parameter is the length in (u, v): 52.15 for the
      // first side, from (4, 3) to (56, 7).
      const double length = corners[corner].DistanceTo(corners[next]);
      outer.push_back(AddUse(*vertices[corner], *vertices[next], {1, {0, 0, length, length}},
                             {corners[corner], corners[next]}, {}));
    }

    // A quarter of a circle of radius 9 is 14.1 long. The weight at a corner pole is the cosine of
    // half the quarter's angle, which makes each quadratic arc exactly circular.
    const double quarter = MekPI / 2 * 9, cornerWeight = std::sqrt(0.5);
    // Twelve knots, as nine poles of degree 2 need. The inner ones are double, so that the curve
    // passes through the poles between the quarters.
    const MekBSplineBasis circleBasis(2, {0, 0, 0, quarter, quarter, 2 * quarter, 2 * quarter, 3 * quarter, 3 * quarter,
                                          4 * quarter, 4 * quarter, 4 * quarter});
    // The circle round (33, 27), east to south to west to north, so that the face lies to its
    // left, outside. The last pole repeats the first to close it.
    const std::vector<MekMathPoint2D> clockwise{{42, 27}, {42, 18}, {33, 18}, {24, 18}, {24, 27},
                                                {24, 36}, {33, 36}, {42, 36}, {42, 27}};
    MekVertex& onHole = AddVertex(clockwise.front());
    const EdgeChain hole{AddUse(onHole, onHole, circleBasis, clockwise,
                                {1, cornerWeight, 1, cornerWeight, 1, cornerWeight, 1, cornerWeight, 1})};

    _Builder.AddFace(_Surface, {{outer, hole}});
    return _Builder.FinishSheet();
  }

 private:
  // More arcs bring the curves in space closer to the images of the p-curves and so narrow the
  // gaps.
  static constexpr int kArcsPerEdge = 24;

  static MekBSplineBasis Basis() { return CubicBasis(6, 60); }

  static std::vector<MekMathPoint> Poles() {
    // Each is the mean of three successive knots: (0 + 0 + 20) / 3 = 20/3, (0 + 20 + 40) / 3 = 20
    // and so on. With the poles at these places x equals u and y equals v exactly. A change of
    // Basis() needs new ones.
    constexpr std::array<double, 6> kPlaces{0, 20.0 / 3, 20, 40, 160.0 / 3, 60};
    std::vector<MekMathPoint> poles;
    for (const double x : kPlaces)
      for (const double y : kPlaces) poles.emplace_back(x, y, 8 * std::sin(x / 12) * std::cos(y / 15));
    return poles;
  }

  MekVertex& AddVertex(const MekMathPoint2D& uv) {
    // Evaluated on the surface that has not been moved, since the builder moves the point. A point
    // of _Surface would be moved twice.
    return _Builder.AddVertex(_Unplaced.EvalPoint({uv.GetX(), uv.GetY()}));
  }

  // The curve in space is made of cubic arcs that match the image in position and derivative at both ends.
  EdgeUse AddUse(MekVertex& start, MekVertex& end, const MekBSplineBasis& basis,
                 const std::vector<MekMathPoint2D>& poles, const std::vector<double>& weights) {
    const MekPNurbs image(_Unplaced, basis, poles, weights);
    // The knots start at 0, so the upper limit is the length. A cubic arc's inner poles lie a
    // third of its parameter range along the derivative from its ends; for a length of 52.15 that
    // is 0.72.
    const double length = image.GetLimits().GetHigh().GetParam(), handle = length / kArcsPerEdge / 3;
    std::vector<double> knots;
    std::vector<MekMathPoint> spacePoles;
    for (int knot = 0; knot <= kArcsPerEdge; ++knot) {
      // The last parameter is the length itself, so that rounding cannot leave the curve short of
      // the range given to the edge.
      const MekCrvParam param(knot == kArcsPerEdge ? length : length * knot / kArcsPerEdge);
      const MekMathPoint point = image.EvalPoint(param);
      const MekMathVector reach = handle * image.EvalFirstDeriv(param);
      // The ends give the point and one inner pole, each knot between them the poles on its two
      // sides. The point at such a knot needs no pole, being midway between those two. That makes
      // 50 poles.
      spacePoles.insert(spacePoles.end(),
                        {knot == 0 ? point : point - reach, knot == kArcsPerEdge ? point : point + reach});
      // Four at each end and two at the 23 inner knots make 54, as 50 poles of degree 3 need.
      knots.insert(knots.end(), knot == 0 || knot == kArcsPerEdge ? 4 : 2, param.GetParam());
    }
    MekEdge& edge =
        _Builder.AddEdge(start, end, _Builder.Make<MekNurbsCurve>(MekBSplineBasis(3, knots), spacePoles), 0, length);
    // The p-curve has the same basis and poles as the image, but lies on the face's own surface.
    // It shares the edge's parameter, so no map is given.
    return {edge, 1, _Builder.Make<MekPNurbs>(_Surface, basis, poles, weights)};
  }

  BodyBuilder& _Builder;
  MekNurbsSurface _Unplaced;
  MekNurbsSurface& _Surface;
};

SampleBody TrimmedSplineSheet(BodyBuilder& builder) { return TrimmedSheet(builder).Build(); }

SampleBody FaceWithInnerCells(BodyBuilder& builder) {
  constexpr double kLength = 40, kWidth = 30;
  const EdgeChain outer = AddRectangle(builder, kLength, kWidth, 0);
  MekVertex &start = builder.AddVertex({8, 7, 0}), &end = builder.AddVertex({22, 19, 0});
  MekEdge& inner = builder.AddSegment(start, end);
  // The segment from (8, 7) to (22, 19) and the point (31, 11) lie within the rectangle and bound
  // nothing, so they leave the area at 1200.
  builder.AddFace(
      builder.Make<MekPlane>(Level(0)),
      {._Loops = {outer}, ._Area = kLength * kWidth, ._InnerLines = {{{inner, 1}}}, ._InnerVertices = {{31, 11}}});
  return builder.FinishSheet();
}

// A segment, a quarter circle and a spline that leaves their plane.
SampleBody Wire(BodyBuilder& builder) {
  constexpr double kLength = 40;
  // The first pole is the end of the arc, (30, 10, 0), and the second lies straight ahead along y,
  // so the wire has no kink there. The third pole is the first to leave the plane.
  const std::vector<MekMathPoint> poles{{30, 10, 0}, {30, 18, 0}, {22, 26, 8}, {10, 16, 14}, {2, 24, 20}};
  MekVertex &start = builder.AddVertex(MekMathO), &bend = builder.AddVertex({20, 0, 0});
  MekVertex &rise = builder.AddVertex(poles.front()), &end = builder.AddVertex(poles.back());
  builder.AddWire(
      {{builder.AddSegment(start, bend), 1},
       {builder.AddArc(bend, rise, Level(0, 20, 10), 10, -MekPI / 2, 0), 1},
       {builder.AddEdge(rise, end, builder.Make<MekNurbsCurve>(CubicBasis(5, kLength), poles), 0, kLength), 1}});
  return builder.FinishSheet();
}

// --- Bodies whose parameters are not lengths ---

// A cylinder with a seam whose u is the angle.
SampleBody AngularCylinder(BodyBuilder& builder) {
  constexpr double kRadius = 10, kHeight = 30, kSection = MekPI * kRadius * kRadius;
  const Rims rims{builder.AddCircle(Level(0), kRadius), builder.AddCircle(Level(kHeight), kRadius)};
  MekEdge& seam = builder.AddSegment(*rims._Bottom.GetStartVertex(), *rims._Top.GetStartVertex());
  // The last argument is the amount of u to a radian. With 1 the box is 2 pi wide instead of 62.8,
  // while the area still needs the radius.
  builder.AddFace(
      builder.Make<MekCylinder>(Level(0), kRadius, 1.0),
      {{BoxLoop(seam, rims._Top, seam, rims._Bottom, {0, 0}, {Mek2PI, kHeight})}, 1, Mek2PI * kRadius * kHeight});
  AddLid(builder, 0, -1, {{{rims._Bottom, 1}}}, kSection);
  AddLid(builder, kHeight, 1, {{{rims._Top, 1}}}, kSection);
  return builder.FinishSolid(kSection * kHeight);
}

// Two halves on the angle of longitude, the first also on the latitude and the second on the arc length of its
// meridians, so that its two coefficients differ. On the first, the meridians' p-curves run on the angle too, while the
// meridians themselves run on their arc length.
SampleBody AngularSphere(BodyBuilder& builder) {
  constexpr double kRadius = 15, kArea = 4 * MekPI * kRadius * kRadius;
  MekVertex &south = builder.AddVertex({0, 0, -kRadius}), &north = builder.AddVertex({0, 0, kRadius});
  MekEdge& east = builder.AddArc(south, north, Upright(), kRadius, -MekPI / 2, MekPI / 2);
  MekEdge& west = builder.AddArc(south, north, {MekMathO, -MekMathI, MekMathK}, kRadius, -MekPI / 2, MekPI / 2);
  // Takes the arc length to the angle: -23.56 / 15 is -pi/2 at the south pole, and 0 stays 0.
  const MekParamMap onAngle{1 / kRadius, 0};

  const auto addHalf = [&](MekEdge& left, MekEdge& right, double uLow, double vPerRadian) {
    const double uHigh = uLow + MekPI, pole = MekPI / 2 * vPerRadian;
    // The first half has its poles at v = -pi/2 and pi/2 and needs the map. The second has them at
    // -23.6 and 23.6, the edge's own parameters, so the default map will do. The comparison is
    // exact because the caller passes a literal 1.
    const MekParamMap onV = vPerRadian == 1 ? onAngle : MekParamMap();
    const EdgeChain loop{{right, 1, {uHigh, -pole}, {uHigh, pole}, onV}, {left, -1, {uLow, pole}, {uLow, -pole}, onV}};
    builder.AddFace(builder.Make<MekSphere>(Level(0), kRadius, 1.0, vPerRadian), {{loop}, 1, kArea / 2});
  };
  addHalf(east, west, 0, 1);
  addHalf(west, east, MekPI, kRadius);
  return builder.FinishSolid(kArea * kRadius / 3);
}

// The p-curves of the equator run on its angle, and those of the meridian on its angle backwards.
SampleBody AngularTorus(BodyBuilder& builder) {
  constexpr double kMajor = 20, kMinor = 6, kArea = Mek2PI * kMajor * Mek2PI * kMinor;
  MekEdge& equator = builder.AddCircle(Level(0), kMajor + kMinor);
  MekVertex& vertex = *equator.GetStartVertex();
  MekEdge& meridian = builder.AddArc(vertex, vertex, Upright(kMajor), kMinor, 0, Mek2PI);
  // Along the equator 163.4 becomes 2 pi. On the meridian the start, 0, goes to 2 pi and the end,
  // 37.7, to 0, so this p-curve runs from the far end of the edge to its start.
  const MekParamMap alongEquator{1 / (kMajor + kMinor), 0}, againstMeridian{-1 / kMinor, Mek2PI};
  // The same round as BoxLoop() makes, written out because each use needs the map of its edge.
  const EdgeChain loop{{meridian, 1, {Mek2PI, 0}, {Mek2PI, Mek2PI}, againstMeridian},
                       {equator, -1, {Mek2PI, Mek2PI}, {0, Mek2PI}, alongEquator},
                       {meridian, -1, {0, Mek2PI}, {0, 0}, againstMeridian},
                       {equator, 1, {0, 0}, {Mek2PI, 0}, alongEquator}};
  builder.AddFace(builder.Make<MekTorus>(Level(0), kMajor, kMinor, 1.0, 1.0), {{loop}, 1, kArea});
  return builder.FinishSolid(kArea * kMinor / 2);
}

// The graph of a bicubic height over (x, y), on knots from 0 to 1 in u and v, in two faces that meet along u = 1/2, the
// second with a round hole. The edges run on lengths and their p-curves on the knots' own scale, so that the edge
// between the faces has two p-curves on a parameter of their own.
class UnitSheet {
 public:
  explicit UnitSheet(BodyBuilder& builder) : _Builder(builder), _Unplaced(Basis(), Basis(), Poles()) {}

  SampleBody Build() {
    // Two rows of three, at v = 0 and v = 1. All seven straight edges below run towards the
    // greater u or v.
    MekVertex *lowLeft = &AddVertex({0, 0}), *lowMiddle = &AddVertex({0.5, 0}), *lowRight = &AddVertex({1, 0});
    MekVertex *highLeft = &AddVertex({0, 1}), *highMiddle = &AddVertex({0.5, 1}), *highRight = &AddVertex({1, 1});
    MekEdge &bottomLeft = AddStraight(*lowLeft, *lowMiddle), &bottomRight = AddStraight(*lowMiddle, *lowRight);
    MekEdge &topLeft = AddStraight(*highLeft, *highMiddle), &topRight = AddStraight(*highMiddle, *highRight);
    MekEdge &left = AddStraight(*lowLeft, *highLeft), &middle = AddStraight(*lowMiddle, *highMiddle);
    MekEdge& right = AddStraight(*lowRight, *highRight);

    // The two faces share a shape but not a surface, since each face's box becomes the limits of
    // its own. The middle edge is used with +1 here and with -1 by the right face.
    MekNurbsSurface& leftSurface = _Builder.Make<MekNurbsSurface>(Basis(), Basis(), Poles());
    _Builder.AddFace(leftSurface, {{{Use(bottomLeft, 1), Use(middle, 1), Use(topLeft, -1), Use(left, -1)}}});

    const double cornerWeight = std::sqrt(0.5);
    // The circle round (0.73, 0.5) with radius 0.12, a quarter of the parameter to each quarter
    // turn. It is clockwise, as a hole has to be.
    const MekBSplineBasis circleBasis(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1});
    const std::vector<MekMathPoint2D> clockwise{{0.85, 0.5},  {0.85, 0.38}, {0.73, 0.38}, {0.61, 0.38}, {0.61, 0.5},
                                                {0.61, 0.62}, {0.73, 0.62}, {0.85, 0.62}, {0.85, 0.5}};
    const std::vector<double> weights{1, cornerWeight, 1, cornerWeight, 1, cornerWeight, 1, cornerWeight, 1};
    MekVertex& onHole = AddVertex(clockwise.front());
    // Must come before OwnParam(hole) below, which looks up the length stored here.
    MekEdge& hole = AddInterpolated(onHole, onHole, MekPNurbs(_Unplaced, circleBasis, clockwise, weights));
    MekNurbsSurface& rightSurface = _Builder.Make<MekNurbsSurface>(Basis(), Basis(), Poles());
    const EdgeUse aroundHole{hole, 1, _Builder.Make<MekPNurbs>(rightSurface, circleBasis, clockwise, weights),
                             OwnParam(hole)};
    _Builder.AddFace(rightSurface,
                     {{{Use(bottomRight, 1), Use(right, 1), Use(topRight, -1), Use(middle, -1)}, {aroundHole}}});
    return _Builder.FinishSheet();
  }

 private:
  static constexpr int kArcs = 24;

  static MekBSplineBasis Basis() { return CubicBasis(6, 1); }

  static std::vector<MekMathPoint> Poles() {
    std::vector<MekMathPoint> poles;
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 6; ++column) {
        // The poles are evenly spaced, unlike the means of the knots, so x is not proportional to
        // u. By symmetry u = 1/2 still falls on x = 30.
        const double x = 12.0 * row, y = 8.0 * column;
        poles.emplace_back(x, y, 6 * std::sin(x / 12) * std::cos(y / 15));
      }
    return poles;
  }

  MekMathPoint2D UvOf(const MekVertex& vertex) const { return _Places.at(&vertex); }

  MekVertex& AddVertex(const MekMathPoint2D& uv) {
    MekVertex& vertex = _Builder.AddVertex(_Unplaced.EvalPoint({uv.GetX(), uv.GetY()}));
    // Remembers where the vertex lies in (u, v), so that edges and uses can be given by their
    // vertices alone.
    _Places.emplace(&vertex, uv);
    return vertex;
  }

  MekEdge& AddStraight(MekVertex& start, MekVertex& end) {
    // Direction and distance in one vector, so the line is at the start for 0 and at the end for
    // 1.
    return AddInterpolated(start, end, MekPLine(_Unplaced, UvOf(start), UvOf(end) - UvOf(start)));
  }

  // A use that is straight in (u, v) from where the use starts to where it ends.
  EdgeUse Use(MekEdge& edge, short sense) {
    MekMathPoint2D from = UvOf(*edge.GetStartVertex()), to = UvOf(*edge.GetEndVertex());
    // The vertices are in the order of the edge, while a use against it starts at the edge's end.
    if (sense < 0) std::swap(from, to);
    return {edge, sense, from, to, OwnParam(edge)};
  }

  // The image runs from 0 to 1; the curve in space runs on its length, about that of the image, and its cubic arcs
  // match the image in position and derivative at both ends.
  MekEdge& AddInterpolated(MekVertex& start, MekVertex& end, const MekPCurve& image) {
    // Adds up 24 chords, so it falls slightly short of the true length. That does no harm, as it
    // serves just as the scale of the edge's parameter.
    double length = 0;
    for (int arc = 0; arc < kArcs; ++arc)
      length += image.EvalPoint(MekCrvParam(double(arc) / kArcs))
                    .DistanceTo(image.EvalPoint(MekCrvParam(double(arc + 1) / kArcs)));
    std::vector<double> knots;
    std::vector<MekMathPoint> spacePoles;
    for (int knot = 0; knot <= kArcs; ++knot) {
      const MekCrvParam param(knot == kArcs ? 1.0 : double(knot) / kArcs);
      const MekMathPoint point = image.EvalPoint(param);
      // A third of an arc of 1/24. The length does not enter: the places of the poles do not
      // depend on the scale of the parameter, and the knots alone are stretched.
      const MekMathVector reach = image.EvalFirstDeriv(param) / (3 * kArcs);
      spacePoles.insert(spacePoles.end(), {knot == 0 ? point : point - reach, knot == kArcs ? point : point + reach});
      knots.insert(knots.end(), knot == 0 || knot == kArcs ? 4 : 2, length * param.GetParam());
    }
    MekEdge& edge =
        _Builder.AddEdge(start, end, _Builder.Make<MekNurbsCurve>(MekBSplineBasis(3, knots), spacePoles), 0, length);
    // OwnParam() needs this entry; without it the lookup throws.
    _Lengths.emplace(&edge, length);
    return edge;
  }

  // The edge runs from 0 to its length and the p-curve from 0 to 1.
  MekParamMap OwnParam(const MekEdge& edge) const { return {1 / _Lengths.at(&edge), 0}; }

  BodyBuilder& _Builder;
  // For evaluating positions before the placement, as in TrimmedSheet.
  MekNurbsSurface _Unplaced;
  std::map<const MekVertex*, MekMathPoint2D> _Places;
  std::map<const MekEdge*, double> _Lengths;
};

SampleBody UnitSplineSheet(BodyBuilder& builder) { return UnitSheet(builder).Build(); }

struct Recipe {
  const char* _Name;
  // Also sets how far curves and p-curves may lie apart, a tenth of it: 0.01 for a sag of 0.1.
  double _Sag;
  SampleBody (*_Build)(BodyBuilder&);
};

// The order here is the order of BuiltInBodyNames(). Names must differ, since the lookup takes the
// first match.
constexpr Recipe kRecipes[] = {
    {"box", 0.05, Box},
    {"plate_with_holes", 0.1, PlateWithHoles},
    {"cylinder", 0.05, Cylinder},
    {"split_cylinder", 0.05, SplitCylinder},
    {"cone", 0.05, Cone},
    {"sphere", 0.05, Sphere},
    {"torus", 0.1, Torus},
    {"revolved_spline", 0.05, RevolvedSpline},
    {"extruded_spline", 0.05, ExtrudedSpline},
    {"trimmed_spline_sheet", 0.1, TrimmedSplineSheet},
    {"face_with_inner_cells", 0.05, FaceWithInnerCells},
    {"wire", 0.05, Wire},
    {"angular_cylinder", 0.05, AngularCylinder},
    {"angular_sphere", 0.05, AngularSphere},
    {"angular_torus", 0.1, AngularTorus},
    {"unit_spline_sheet", 0.1, UnitSplineSheet},
};

}  // namespace

std::vector<std::string> BuiltInBodyNames() {
  std::vector<std::string> names;
  for (const Recipe& recipe : kRecipes) names.emplace_back(recipe._Name);
  return names;
}

// The name must match exactly, including case; an unknown one throws std::invalid_argument. Each
// call builds the body afresh with a builder of its own.
SampleBody MakeBuiltInBody(std::string_view name, const MekMathTransformation& placement) {
  for (const Recipe& recipe : kRecipes) {
    if (name != recipe._Name) continue;
    BodyBuilder builder(recipe._Name, recipe._Sag, placement);
    return recipe._Build(builder);
  }
  throw std::invalid_argument("no built-in body is called " + std::string(name));
}
