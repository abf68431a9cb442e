#pragma once

#include <functional>
#include <span>

#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"

class MekCell;
class MekEdge;
class MekFace;
class MekSoftwareConfiguration;
class MekTessEdgeCacheAccess;
class MekTessFaceCacheAccess;
class MekTessellateParamCache;
struct MekRIXInstanceLink;
class MekMathTransformation;
class MekRIXUVEdgeMeshBuffersItf;
class MekRIXUVFaceMeshBuffersItf;
class MekTessEdgeDataCache;
class MekTessFaceDataCache;

// Builds the caches of a pattern copy from those of its reference: the reference's cached mesh, read through its
// buffers view, is moved by the copy's rigid motion into a new classic data cache, in single precision, and in double
// precision as well where the reference's cache holds its points so (rounding them would crack the copy's border
// against its neighbours). The views are read as untrusted: counts that disagree, or point numbers beyond the mesh,
// refuse the whole cache.
class MekRIXUVCacheTransfoUtils {
 public:
  // A new edge cache, with one reference for the caller, of the edge mesh's points moved and its W parameters
  // copied: S_OK, or E_FAIL with null when the cache cannot be made, the view gives no points or parameters, or
  // their counts differ. The two edges are not used.
  static MekStatus TransformEdgeCache(const MekRIXUVEdgeMeshBuffersItf& edgeMesh,
                                      const MekMathTransformation& transformation, const MekEdge* referenceEdge,
                                      const MekEdge* instanceEdge, MekTessEdgeDataCache*& out);

  // A new face cache, with one reference for the caller: the face mesh's points moved, its normals turned (one for
  // the face when the mesh has one), its triangles as they are, and for each (copy's edge, reference edge) of the
  // map the reference's line along its edge, filed under the copy's edge. The orientation field and the layout mark
  // of a view over a classic cache are kept. S_OK, or E_FAIL with null when the cache cannot be made, when the view
  // lists boundary points apart, when its counts disagree, or when a corner or a line names a point beyond the mesh.
  static MekStatus TransformFaceCache(MekRIXUVFaceMeshBuffersItf& faceMesh, const MekMathTransformation& transformation,
                                      const MekMapOfPtrToPtr& edgeMap, MekTessFaceDataCache*& out);

  // Gives a copy face, whose link names its instance and reference, the caches of its reference under the key. A
  // reference without a cache is meshed first through the callback, whose outcome is not looked at. Each of the
  // copy's edges (those listed) that has a link of its own is paired with its reference edge; one without a cache
  // gets its reference's moved when the reference has one, one with a cache keeps it. Then the face gets its
  // reference's mesh moved, with the lines of every pair. The accesses are those of the caller, pointed here at each
  // cell in turn. S_OK when the face's cache was filed, S_FALSE when it could not be made or filed, E_FAIL for a link
  // that lacks its instance or its reference face.
  static MekStatus TransferInstanceFace(MekFace& face, const MekRIXInstanceLink& link,
                                        const MekTessellateParamCache& key,
                                        const MekSoftwareConfiguration* configuration,
                                        std::span<MekCell* const> faceEdges, MekTessEdgeCacheAccess& edges,
                                        MekTessFaceCacheAccess& faces,
                                        const std::function<void(MekFace& reference)>& meshReference);
};
