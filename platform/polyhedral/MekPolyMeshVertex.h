#pragma once

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/system/MekTemporaryArray.h"

// A vertex of a mesh as a polyhedral point, by its number there, with an optional support. Holds one reference on
// the mesh.
class MekPolyMeshVertex final : public MekIPolySurfaceVertex, public MekPooledOnRequest {
 public:
  MekPolyMeshVertex(MekIPolyMesh& mesh, int vertex) : _Mesh(&mesh), _Vertex(vertex) {}
  // Null without memory.
  static MekPolyMeshVertex* Create(MekIPolyMesh& mesh, int vertex);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus ClearSupport() override {
    _Support = {};
    return S_OK;
  }

  MekIPolyMesh& GetMesh() const { return *_Mesh; }

  MekStatus GetPosition(MekMathPoint& position) const override { return _Mesh->GetVertexPosition(_Vertex, position); }
  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Mesh.Get(); }
  const MekIPolySurface* GetSurface() const override { return _Mesh.Get(); }
  MekIPolySurface* GetSurface() override { return _Mesh.Get(); }
  int GetVertexNumber() const override { return _Vertex; }

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override {
    support = _Support;
    return support ? S_OK : S_FALSE;
  }

 private:
  MekRef<MekIPolyMesh> _Mesh;
  int _Vertex;
  MekRef<MekIPolySupport> _Support;
};
