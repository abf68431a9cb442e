#pragma once

// One-face sheets on which the regrouping and the check after the monotone sweep of a grid cell once went wrong.

#include "samples/SampleBody.h"

// A quarter of a torus tube (radii 12.81 and 8, u and v lengths on the tube's middle circle and on a meridian), over 90
// degrees of the meridian from the outer equator up and about 100 degrees about the axis. Two iso circles bound it,
// and two rational curves of degrees 11 and 9 that cross the grid at a slant. At its sag the diagonals of its grid
// cells already stray about 1.8 sags from the surface.
SampleBody MakeSlantedTorusQuarter();
