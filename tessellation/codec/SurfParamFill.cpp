// Fills the surface-parameter record from a face mesh: each inner point's position on the mesh's grid, the grid's two
// compact subdivisions, and the explicit (u, v) of the points off the grid.

#include "platform/system/MekMap.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/codec/MekRIXUVSurfParamSubdivision.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

// Makes one pass over the mesh points from `first` on, noting a kind and a grid position for each,
// and a second pass that stores coordinates for those marked explicit. The record is reset at the
// start and again on every early exit, so any answer but S_OK leaves it reset. S_FALSE means that
// there was nothing worth storing and is not an error.
MekStatus MekRIXUVSurfParamSubdivision::FillFromMesh(const MekRIXUVFaceMeshRichItf& mesh, std::uint32_t first,
                                                     const MekHTable_K_D& map) {
  Reset();
  const unsigned points = mesh.GetNbPoints();
  if (first > points) return E_FAIL;
  const std::uint32_t count = points - first;
  if (count == 0) return S_FALSE;
  const auto fail = [this](MekStatus status) {
    Reset();
    return status;
  };

  MekRawCollMekULONG32 pointNumbers;
  pointNumbers.Reserve(static_cast<int>(count));
  for (std::uint32_t i = 1; i <= count; ++i) {
    // The map is keyed from `first` up: with first = 3 and 10 points, count is 7 and the keys run
    // from 3 to 9.
    const int* point = map.Locate(static_cast<int>(first - 1 + i));
    if (!point) return fail(E_FAIL);
    unsigned iu = 0, iv = 0, kind = 0;
    if (const MekStatus status = mesh.GetPositionOnGrid(static_cast<unsigned>(*point), iu, iv, kind); MekFailed(status))
      return fail(status);
    pointNumbers.Append(static_cast<std::uint32_t>(*point));
    AddPoint(kind, iu, iv);
  }
  const std::uint32_t explicitCount = CountExplicit();
  if (explicitCount == count) return fail(S_FALSE);

  MekRIXUVParamSubdivision1D u, v;
  if (const MekStatus status = mesh.GetSurfParamSubdivision(u, v); MekFailed(status)) return fail(status);
  u.GiveAwayOwnership(_USize, _UBytes);
  v.GiveAwayOwnership(_VSize, _VBytes);
  _UCapacity = _USize;
  _VCapacity = _VSize;

  if (explicitCount > 0) {
    _Explicit = static_cast<double*>(MekRIXUVAllocate(std::uint64_t{16} * explicitCount));
    if (!_Explicit) return fail(E_OUTOFMEMORY);
    _ExplicitPairs = _ExplicitCapacity = explicitCount;
    std::uint32_t next = 0;
    // The pairs carry no index of their own. They follow the order of the kinds, so the n-th pair
    // belongs to the n-th explicit kind.
    for (int i = 1; i <= _Kinds.Size(); ++i) {
      if (_Kinds[i] != kExplicit) continue;
      if (const MekStatus status = mesh.GetUV(pointNumbers[i], _Explicit[2 * next], _Explicit[2 * next + 1]);
          MekFailed(status))
        return fail(status);
      ++next;
    }
  }
  return S_OK;
}
