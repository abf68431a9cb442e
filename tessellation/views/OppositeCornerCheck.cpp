// The adjacency check of a rich face mesh. Every corner's opposite must point back at it, the two triangles must
// share the side in opposite directions, and the walk around each vertex, from one triangle to the next across the
// side after the corner, must come back to its start or reach the boundary. Both orientations are checked, since the
// compressor walks the mesh as the face turns and the views hand it out as the surface turns.

#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"

namespace {

class AdjacencyCheck {
 public:
  AdjacencyCheck(const MekRIXUVFaceMeshRichItf& mesh, unsigned char asFace)
      : _Mesh(mesh), _AsFace(asFace), _NbTriangles(mesh.GetNbTriangles()) {}

  MekStatus CheckCorner(unsigned t, unsigned char c) const {
    unsigned t2 = 0;
    unsigned char c2 = 0;
    const MekStatus status = Opposite(t, c, t2, c2);
    if (MekFailed(status)) return E_FAIL;
    if (status == S_FALSE) return S_OK;
    unsigned back = 0;
    unsigned char backCorner = 0;
    if (Opposite(t2, c2, back, backCorner) != S_OK || back != t || backCorner != c) return E_FAIL;
    unsigned a[3], b[3];
    if (MekFailed(Corners(t, a)) || MekFailed(Corners(t2, b))) return E_FAIL;
    if (a[(c + 1) % 3] != b[(c2 + 2) % 3] || a[(c + 2) % 3] != b[(c2 + 1) % 3]) return E_FAIL;
    return WalkAroundVertex(t, t2, c2);
  }

 private:
  MekStatus WalkAroundVertex(unsigned start, unsigned t, unsigned char k) const {
    for (unsigned step = 0; step <= _NbTriangles; ++step) {
      unsigned next = 0;
      unsigned char nextCorner = 0;
      const MekStatus status = Opposite(t, static_cast<unsigned char>((k + 1) % 3), next, nextCorner);
      if (status == S_FALSE) return S_OK;
      if (MekFailed(status)) return E_FAIL;
      if (next == start) return S_OK;
      t = next;
      k = nextCorner;
    }
    return E_FAIL;
  }

  MekStatus Opposite(unsigned t, unsigned char c, unsigned& t2, unsigned char& c2) const {
    return _Mesh.GetOrientedOppositeCorner(_AsFace, t, c, t2, c2);
  }
  MekStatus Corners(unsigned t, unsigned (&corner)[3]) const {
    return _Mesh.GetOrientedTriangleCorners(_AsFace, t, corner[0], corner[1], corner[2]);
  }

  const MekRIXUVFaceMeshRichItf& _Mesh;
  unsigned char _AsFace;
  unsigned _NbTriangles;
};

}  // namespace

MekStatus MekRIXUVFaceMeshRichItf::CheckOppositeCorners() const {
  const unsigned nbTriangles = GetNbTriangles();
  for (unsigned t = 0; t < nbTriangles; ++t)
    for (unsigned char c = 0; c < 3; ++c)
      for (const unsigned char asFace : {1, 0}) {
        if (MekFailed(AdjacencyCheck(*this, asFace).CheckCorner(t, c))) return E_FAIL;
      }
  return S_OK;
}
