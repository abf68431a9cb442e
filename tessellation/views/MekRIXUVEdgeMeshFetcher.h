#pragma once

class MekEdge;
class MekRIXUVEdgeMeshRichItf;

// Hands out the edge meshes of a face's boundary edges, for the face compressor and its checks.
class MekRIXUVEdgeMeshFetcher {
 public:
  // The edge's mesh view, owned by the fetcher; null when the edge has none.
  virtual const MekRIXUVEdgeMeshRichItf* FetchEdgeMesh(MekEdge* edge) const = 0;
  virtual ~MekRIXUVEdgeMeshFetcher() = default;
};
