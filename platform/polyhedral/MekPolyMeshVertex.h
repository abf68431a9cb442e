#pragma once

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekIPolyPoint.h"

// A vertex of a mesh, by its number there. Holds one reference on the mesh.
class MekPolyMeshVertex final : public MekIPolySurfaceVertex {
 public:
  MekPolyMeshVertex(MekIPolyMesh& mesh, int vertex) : _Mesh(&mesh), _Vertex(vertex) {}

  MekIPolyMesh& GetMesh() const { return *_Mesh; }

  MekStatus GetPosition(MekMathPoint& position) const override { return _Mesh->GetVertexPosition(_Vertex, position); }
  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Mesh.Get(); }
  const MekIPolySurface* GetSurface() const override { return _Mesh.Get(); }
  MekIPolySurface* GetSurface() override { return _Mesh.Get(); }
  int GetVertexNumber() const override { return _Vertex; }

 private:
  MekRef<MekIPolyMesh> _Mesh;
  int _Vertex;
};
