#pragma once

#include <map>
#include <span>
#include <vector>

#include "platform/polyhedral/MekIPolyMesh.h"

// The facets around each vertex of a mesh, read once from its triangles. Counted; keeps the mesh alive.
class MekPolyMeshVertexFacetNeighborhood final : public MekPolyRefCounted {
 public:
  explicit MekPolyMeshVertexFacetNeighborhood(const MekIPolyMesh& mesh);

  // The facets that have the vertex, in increasing order; empty for a vertex of none.
  std::span<const int> GetFacets(int vertex) const;
  const MekIPolyMesh& GetMesh() const { return *_Mesh; }

 private:
  MekRef<const MekIPolyMesh> _Mesh;
  std::map<int, std::vector<int>> _Facets;
};
