#include "samples/PatternedBody.h"

#include <stdexcept>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/math/MekMathConstants.h"
#include "samples/BodyBuilder.h"

namespace {

// The four corners of a square, counter-clockwise seen from +z, and the edges between them in that order.
struct Square {
  std::array<MekVertex*, 4> _Corners{};
  std::array<MekEdge*, 4> _Sides{};
};

void Link(MekCell& copy, MekRIXInstance& instance, MekCell& reference) {
  if (MekRIXAttrInstance::SetInstanceLink(copy, instance, reference) != S_OK)
    throw std::logic_error("the patterned body could not link a cell to its reference");
}

}  // namespace

PatternedBody MakePatternedBody(bool withLinks) {
  constexpr double kSide = 10;
  PatternedBody result;
  result._Transformation = MekMathTransformation::RigidMotion(MekMathK, MekPI, {30, 10, 0});
  const MekMathTransformation& motion = result._Transformation;

  BodyBuilder builder("patterned_sheet", 0.05);
  // The reference square [0, 10] x [0, 10].
  Square reference;
  const std::array<MekMathPoint, 4> corners{MekMathPoint{0, 0, 0}, MekMathPoint{kSide, 0, 0},
                                            MekMathPoint{kSide, kSide, 0}, MekMathPoint{0, kSide, 0}};
  for (int i = 0; i < 4; ++i) reference._Corners[i] = &builder.AddVertex(corners[i]);
  for (int i = 0; i < 4; ++i)
    reference._Sides[i] = &builder.AddSegment(*reference._Corners[i], *reference._Corners[(i + 1) % 4]);

  // The copy: the images of the corners and of the sides, each side running as its reference does. The image of the
  // reference's right side (1 -> 2) is the copy's left side, from (20, 10) down to (20, 0).
  Square copy;
  for (int i = 0; i < 4; ++i) copy._Corners[i] = &builder.AddVertex(motion * corners[i]);
  for (int i = 0; i < 4; ++i) copy._Sides[i] = &builder.AddSegment(*copy._Corners[i], *copy._Corners[(i + 1) % 4]);

  // The middle square [10, 20] x [0, 10]: its left side is the reference's right one, its right side the copy's left.
  MekEdge& bottom = builder.AddSegment(*reference._Corners[1], *copy._Corners[2]);
  MekEdge& top = builder.AddSegment(*copy._Corners[1], *reference._Corners[2]);

  const MekMathAxis referenceAxis(MekMathO, MekMathI, MekMathJ);
  EdgeChain referenceLoop, copyLoop;
  for (int i = 0; i < 4; ++i) {
    referenceLoop.emplace_back(*reference._Sides[i], 1);
    copyLoop.emplace_back(*copy._Sides[i], 1);
  }
  result._Reference = &builder.AddFace(builder.Make<MekPlane>(referenceAxis), {{referenceLoop}, 1, kSide * kSide});
  result._Middle = &builder.AddFace(
      builder.Make<MekPlane>(MekMathAxis(MekMathPoint{kSide, 0, 0}, MekMathI, MekMathJ)),
      {{{{bottom, 1}, {*copy._Sides[1], -1}, {top, 1}, {*reference._Sides[1], -1}}}, 1, kSide * kSide});
  result._Instance = &builder.AddFace(builder.Make<MekPlane>(motion * referenceAxis), {{copyLoop}, 1, kSide * kSide});

  for (int i = 0; i < 4; ++i) result._Edges[i] = {copy._Sides[i], reference._Sides[i]};
  if (withLinks) {
    MekRef<MekRIXInstance> instance = MekRef<MekRIXInstance>::Adopt(MekRIXInstance::Create(motion));
    Link(*result._Instance, *instance, *result._Reference);
    for (const auto& [copied, original] : result._Edges) Link(*copied, *instance, *original);
  }
  result._Sample = builder.FinishSheet();
  return result;
}
