#pragma once

// The end tangents of a bar from P0 to P1 that a rebuilt mesh stores, so that the cubic arc with inner control points
// P0 + T0 and P1 + T1 passes as near as it can to M, a point of the exact geometry near the middle of the bar.
//
// T0 comes in as the direction at P0, and T1 as the direction at P1 pointing back along the bar; both are replaced by
// the scaled tangents. The answer is always 0.
int MekTessBarTangents(const double p0[3], const double p1[3], const double m[3], double t0[3], double t1[3]);
