#pragma once

#include <array>
#include <utility>

#include "platform/attribute/MekRIXAttrInstance.h"
#include "platform/math/MekMathTransformation.h"
#include "samples/SampleBody.h"

// A sheet of three squares in a row, 10 wide, made by a pattern: the left square is the reference, the right one its
// copy by a half turn about the vertical line through (15, 5, 0), and the middle one joins them. The copy and each of
// its four edges carry an instance link to their reference cells, under one instance; the copy's edges run as the
// images of theirs, so that their parameters match, and the copy's plane is the reference's plane moved. The middle
// square shares the reference's right edge and the copy's left one, which is the image of that right edge.
struct PatternedBody {
  SampleBody _Sample;
  MekFace* _Reference = nullptr;
  MekFace* _Middle = nullptr;
  MekFace* _Instance = nullptr;
  // (copy's edge, reference edge), in the order of the reference's loop.
  std::array<std::pair<MekEdge*, MekEdge*>, 4> _Edges{};
  MekMathTransformation _Transformation;
};

// Links are made unless asked not to, for a body whose copy is an ordinary face.
PatternedBody MakePatternedBody(bool withLinks = true);
