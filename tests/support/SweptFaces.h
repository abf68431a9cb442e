#pragma once

// One-face sheets on which the regrouping and the check after the monotone sweep of a grid cell once went wrong.

#include "samples/SampleBody.h"

// A bicubic patch of one span whose side v = 0 shrinks to a point: a curved triangle about 5 long and 2 wide at its
// far side, bulging 0.24 there and nearly flat at the point. Its loop is the iso lines u = 0, u = 1 and v at its end,
// and the two of them that meet at the point share a vertex there; the collapsed side has no edge. Toward the point the
// sampler puts each new v level a third of the way to it, so the cells there are tiny and thin: at its sag, from
// 0.855, half its v, six levels down to 0.0012.
SampleBody MakePointedPatch();
inline constexpr double kPointedPatchLength = 1.71;  // Of its v.

// The same patch with v from 0 to 1 and its second row of poles further from the point: it gets four levels.
SampleBody MakeShallowPointedPatch();

// A quarter of a torus tube (radii 12.81 and 8, u and v lengths on the tube's middle circle and on a meridian), over 90
// degrees of the meridian from the outer equator up and about 100 degrees about the axis. Two iso circles bound it,
// and two rational curves of degrees 11 and 9 that cross the grid at a slant. At its sag the diagonals of its grid
// cells already stray about 1.8 sags from the surface.
SampleBody MakeSlantedTorusQuarter();
