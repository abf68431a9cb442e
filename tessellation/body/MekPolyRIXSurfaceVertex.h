#pragma once

#include "platform/polyhedral/MekPolyBaseConst.h"

class MekVertex;

// The vertex of a poly surface, made by a modeller-side tessellator, that stands for a modeller vertex: its mesh
// vertex number there, and the vertex behind it through its support. Holds one reference on the surface.
class MekPolyRIXSurfaceVertex final : public MekPolySurfaceVertexBaseConst {
 public:
  MekPolyRIXSurfaceVertex(MekVertex* vertex, MekIPolySurface* surface, int vertexNumber)
      : _Vertex(vertex), _Surface(surface), _Number(vertexNumber) {}

  MekVertex* GetVertex() const { return _Vertex; }

  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Surface.Get(); }
  bool IsLyingOn(const MekIPolyCurve& /*curve*/) const override { return false; }
  // Read through the surface's position layer; E_FAIL without a surface or a layer.
  MekStatus GetPosition(MekMathPoint& position) const override;
  // A new vertex support; E_OUTOFMEMORY when it cannot be made, E_FAIL without a vertex.
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyPointConstVisitor& visitor) const override;
  // The tools of the library's points: identity for sameness, the vertex's tag for its id.
  const MekIPolyPointConstTools& GetConstTools() const override;
  const MekIPolySurface* GetSurface() const override { return _Surface.Get(); }
  MekIPolySurface* GetSurface() override { return _Surface.Get(); }
  int GetVertexNumber() const override { return _Number; }

 private:
  MekVertex* _Vertex;
  MekRef<MekIPolySurface> _Surface;
  int _Number;
};
