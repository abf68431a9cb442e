/*
 * Supplies the answers of a mesh without a parameter grid, layers oriented corner numbering over
 * the stored-order adjacency that a derived class provides, and runs the richer mesh checks after
 * the basic ones.
 */
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

unsigned char MekRIXUVFaceMeshRichItf::IsSurfParamSubdivisionAvailable() const { return 0; }

MekStatus MekRIXUVFaceMeshRichItf::GetSurfParamSubdivision(MekRIXUVParamSubdivision1D&,
                                                           MekRIXUVParamSubdivision1D&) const {
  return E_FAIL;
}

MekStatus MekRIXUVFaceMeshRichItf::GetPositionOnGrid(unsigned, unsigned&, unsigned&, unsigned&) const { return E_FAIL; }

// Reversing a triangle swaps its corners 1 and 2 and leaves corner 0; the corner asked for and the one answered are
// renumbered alike.
MekStatus MekRIXUVFaceMeshRichItf::GetOrientedOppositeCorner(unsigned char asFace, unsigned t, unsigned char corner,
                                                             unsigned& oppositeTriangle,
                                                             unsigned char& oppositeCorner) const {
  // One answer serves both triangles, since the reversal depends on asFace and not on the
  // triangle.
  const bool reversed = IsTriangleReversalNeeded(asFace);
  // Corner 1 gives 3 - 1 = 2 and corner 2 gives 1, so the map undoes itself and serves both
  // directions; corners must be 0 to 2.
  const auto renumber = [](unsigned char k) -> unsigned char { return k == 0 ? 0 : static_cast<unsigned char>(3 - k); };
  const MekStatus status = GetOppositeCorner(t, reversed ? renumber(corner) : corner, oppositeTriangle, oppositeCorner);
  // On the boundary the status is S_FALSE and there is no corner to renumber.
  if (status == S_OK && reversed) oppositeCorner = renumber(oppositeCorner);
  return status;
}

MekStatus MekRIXUVFaceMeshRichItf::CheckMeshCorrectness() const {
  MekStatus status = MekRIXUVFaceMeshBasicItf::CheckMeshCorrectness();
  if (MekFailed(status)) return status;
  for (MekStatus (MekRIXUVFaceMeshRichItf::*check)() const :
       {&MekRIXUVFaceMeshRichItf::CheckOppositeCorners, &MekRIXUVFaceMeshRichItf::CheckCurveParamSubdivision,
        &MekRIXUVFaceMeshRichItf::CheckSurfParamSubdivision}) {
    status = (this->*check)();
    if (MekFailed(status)) return status;
  }
  return status;
}
