/*
 * Supplies the defaults a face mesh producer may override, and settles which way triangle corners
 * turn, from the stored direction, the requested one and the face's orientation against its
 * surface.
 */
#include "tessellation/views/MekRIXUVFaceMeshBasicItf.h"

#include <utility>

#include "platform/topology/MekFace.h"

bool MekRIXUVFaceMeshBasicItf::IsCrvParamSubdivisionAvailableForEdge(MekEdge&) const {
  return IsCrvParamSubdivisionAvailable();
}

MekStatus MekRIXUVFaceMeshBasicItf::CheckMeshCorrectness() const { return S_OK; }

void MekRIXUVFaceMeshBasicItf::Dump() const {}

bool MekRIXUVFaceMeshBasicItf::IsFaceOrientationNegative() const {
  const MekFace* face = GetFace();
  // A null face counts as not reversed.
  return face && face->GetOrientation() == -1;
}

// Triangles stored against the face turn like the surface when the face itself turns against it, and conversely.
bool MekRIXUVFaceMeshBasicItf::IsTriangleReversalNeeded(unsigned char asFace) const {
  if (asFace) return !AreTrianglesOrientedAsFace();
  // Stored as the face with orientation -1, corners must be swapped to follow the surface.
  if (AreTrianglesOrientedAsFace()) return IsFaceOrientationNegative();
  return !IsFaceOrientationNegative();
}

MekStatus MekRIXUVFaceMeshBasicItf::GetOrientedTriangleCorners(unsigned char asFace, unsigned t, unsigned& a,
                                                               unsigned& b, unsigned& c) const {
  const MekStatus status = GetTriangleCorners(t, a, b, c);
  // Keeping a first, (4, 7, 9) becomes (4, 9, 7).
  if (IsTriangleReversalNeeded(asFace)) std::swap(b, c);
  return status;
}
