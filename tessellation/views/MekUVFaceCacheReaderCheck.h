#pragma once

#include "platform/system/MekStatus.h"

class MekFace;
class MekRIXTessellateFaceEdgeIter;
class MekRIXTessellatePointIter;
class MekRIXTessellateTrianIter;
class MekRIXUVFaceMeshBuffersItf;
class MekUVFaceCacheReader;

// Compares what a first-generation face buffers view gives with what the cached-mesh iterators of a face cache
// reader give for the same face: counts and availability, the boundary edges, the triangles, the inner points. Nothing
// is owned: the iterators belong to the reader's view, which must outlive the check.
class MekUVFaceCacheReaderCheck {
 public:
  // Asks the reader for its iterators; a null reader leaves them null.
  MekUVFaceCacheReaderCheck(MekRIXUVFaceMeshBuffersItf* view, MekUVFaceCacheReader* reader);
  virtual ~MekUVFaceCacheReaderCheck();
  MekUVFaceCacheReaderCheck(const MekUVFaceCacheReaderCheck&) = delete;
  MekUVFaceCacheReaderCheck& operator=(const MekUVFaceCacheReaderCheck&) = delete;

  // S_OK when everything agrees; else E_FAIL, or the failure met. Prints nothing.
  MekStatus Run();

 private:
  MekStatus CheckCounts();
  MekStatus CheckEdges();
  MekStatus CheckTriangles();
  MekStatus CheckPoints();

  MekRIXUVFaceMeshBuffersItf* _View;
  MekRIXTessellatePointIter* _Points = nullptr;
  MekRIXTessellateTrianIter* _Triangles = nullptr;
  MekRIXTessellateFaceEdgeIter* _FaceEdges = nullptr;
  MekFace* _Face = nullptr;
};
