#pragma once

#include <memory>

#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekPolyMath.h"

class MekEdge;
class MekFace;

// The exact line (from O to O + D) or circle of an edge's curve, new for the caller; null for any other curve or an
// edge without one.
std::unique_ptr<MekPolyMathCurve> MekPolyExactCurveOfEdge(const MekEdge& edge);

// The exact plane, cylinder, torus, sphere or cone of a face's surface, new for the caller: S_OK, or S_FALSE with null
// for any other surface or a face without one.
MekStatus MekPolyExactSurfaceOfFace(const MekFace& face, std::unique_ptr<MekPolyMathSurface>& surface);

// The exact surface of a face for one of its poly surfaces. A plane is turned to agree with the normal that the poly
// surface's writable normal layer gives its first vertex; without such a layer it keeps the modeller's orientation.
MekStatus MekPolyExactSurfaceForPolySurface(const MekFace& face, const MekIPolySurface& polySurface,
                                            std::unique_ptr<MekPolyMathSurface>& surface);
