#pragma once

// A triangle that runs counter-clockwise in (u, v) may still face into the material. That happens to a long, low one on
// a curved surface, when its long side, a chord, passes on the wrong side of the opposite corner.

#include <initializer_list>

class MekSurface;
class MekTessPoint;

// The cosine between the triangle's normal and the mean of those of its corners; 1 for a triangle without area.
double FacingOf(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c);

// Whether it is turned by a right angle or more from that mean, or from the surface at its middle.
bool FacesBackwards(const MekTessPoint* a, const MekTessPoint* b, const MekTessPoint* c);

// How far the mean of the points lies from the surface at their mean (u, v).
double GapToSurface(const MekSurface& surface, std::initializer_list<const MekTessPoint*> points);

// Whether the middle of the bar from a to b lies further from the surface than so many times the run's sag: by
// default twice, which the diagonal of a grid cell keeps within.
bool StraysFromSurface(const MekSurface& surface, const MekTessPoint& a, const MekTessPoint& b, double sags = 2);
