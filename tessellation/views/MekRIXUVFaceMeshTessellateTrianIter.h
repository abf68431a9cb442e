#pragma once

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekRIXTessellateScratch.h"
#include "tessellation/views/MekRIXTessellateTrianIter.h"

class MekRIXUVFaceMeshBuffers2Impl;

// The triangles of a decoded face view, which follow the face: always in mesh order. GetTriangle decodes them all
// once into a scratch of its own, kept across resets, since a view's mesh does not change after its load.
class MekRIXUVFaceMeshTessellateTrianIter final : public MekRIXTessellateTrianIter, public MekCachePooled {
 public:
  explicit MekRIXUVFaceMeshTessellateTrianIter(const MekRIXUVFaceMeshBuffers2Impl& view) : _View(view) {}

  unsigned GetNbTriangles() override;
  bool IsInMeshOrder() override { return true; }
  MekStatus GetAllTriangleCorners(unsigned* out) override;
  // E_OUTOFMEMORY when the scratch cannot be had, the decoder's failure, or E_FAIL past the last triangle.
  MekStatus GetTriangle(unsigned out[3]) override;
  void GoToNext() override { ++_Position; }
  void Reset() override { _Position = 0; }
  bool IsExhausted() override { return _Position >= GetNbTriangles(); }

 private:
  unsigned _Position = 0;
  MekRIXTessellateScratch<unsigned> _Corners;
  const MekRIXUVFaceMeshBuffers2Impl& _View;
};
