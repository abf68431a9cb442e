#pragma once

#include "platform/polyhedral/MekPolyMeshVertex.h"
#include "tessellation/rebuild/MekRIXUVTessMeshVertexStorage.h"

class MekRIXUVTessPolyMeshStorage;
class MekVertex;

// Builds the mesh vertex that stands for a modeller vertex on the mesh of a poly mesh storage, once, with a vertex
// support. Keeps a reference on the mesh.
class MekRIXUVTessPolyMeshVertexStorage final : public MekRIXUVTessMeshVertexStorage {
 public:
  MekRIXUVTessPolyMeshVertexStorage(MekVertex* vertex, const MekRIXUVTessPolyMeshStorage& meshStorage);

  // The mesh vertex with a reference for the caller; null before it is built.
  MekRef<MekPolyMeshVertex> GetPolyMeshVertex() const { return _MeshVertex; }

  // E_FAIL for a second call, without a mesh or a vertex, and when the mesh vertex cannot be made.
  MekStatus StoreMeshVertex(int meshVertex) override;
  MekStatus StorePoint(const MekMathPoint& /*point*/) override { return S_OK; }

 private:
  MekRef<MekPolyMeshVertex> _MeshVertex;
  MekRef<MekIPolyMesh> _Mesh;
  MekVertex* _Vertex;
};
