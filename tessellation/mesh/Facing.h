#pragma once

// A triangle that runs counter-clockwise in (u, v) may still face into the material. That happens to a long, low one on
// a curved surface, when its long side, a chord, passes on the wrong side of the opposite corner.

class MekTessPoint;

// The cosine between the triangle's normal and the mean of those of its corners; 1 for a triangle without area.
double FacingOf(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c);

// Whether it is turned by a right angle or more from that mean, or from the surface at its middle.
bool FacesBackwards(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c);
