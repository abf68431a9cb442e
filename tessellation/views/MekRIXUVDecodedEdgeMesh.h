#pragma once

#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"

class MekRIXUVEdgeMeshBuffersItf2;

// A decoded copy of one edge mesh, filled once from any edge buffers view and shared by counted reference: each view
// over it holds one. It starts with one reference, its maker's; the last Release deletes it.
class MekRIXUVDecodedEdgeMesh : public MekCachePooled {
 public:
  MekRIXUVDecodedEdgeMesh() = default;
  MekRIXUVDecodedEdgeMesh(const MekRIXUVDecodedEdgeMesh&) = delete;
  MekRIXUVDecodedEdgeMesh& operator=(const MekRIXUVDecodedEdgeMesh&) = delete;

  int AddRef() { return ++_References; }
  int Release();

  // Copies the buffers' points, tangents, parameters and subdivision, inside an access bracket when asked. A count
  // that comes without its array fails; a single tangent (a constant one) is repeated for every point; a view that
  // answers E_FAIL for the subdivision has none.
  MekStatus Fill(MekRIXUVEdgeMeshBuffersItf2& buffers, bool bracket);

  unsigned GetNbPoints() const { return _NbPoints; }
  // 3 doubles for each of their counts of points, or null.
  const double* GetCoords() const { return _Coords; }
  unsigned GetNbCoords() const { return _NbCoords; }
  const double* GetTangents() const { return _Tangents; }
  unsigned GetNbTangents() const { return _NbTangents; }
  const MekRIXUVParamSubdivision1D& GetSubdivision() const { return _Subdivision; }
  // 1-based.
  const MekRawColldouble& GetParams() const { return _Params; }

 protected:
  virtual ~MekRIXUVDecodedEdgeMesh();

 private:
  MekStatus CopyBuffers(MekRIXUVEdgeMeshBuffersItf2& buffers);

  int _References = 1;
  unsigned _NbPoints = 0;
  double* _Coords = nullptr;
  double* _Tangents = nullptr;
  unsigned _NbCoords = 0;
  unsigned _NbTangents = 0;
  MekRIXUVParamSubdivision1D _Subdivision;
  MekRawColldouble _Params;
};
