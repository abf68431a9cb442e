#pragma once

#include "platform/polyhedral/MekPolyBaseConst.h"

class MekVertex;

// The vertex of a face's poly surface that stands for a modeller vertex of the face. Holds one reference on the
// surface.
class MekTessPolyMeshVertex final : public MekPolySurfaceVertexBaseConst {
 public:
  MekTessPolyMeshVertex(MekVertex& vertex, MekIPolySurface& surface, int vertexNumber)
      : _Vertex(&vertex), _Surface(&surface), _Number(vertexNumber) {}

  MekVertex* GetVertex() const { return _Vertex; }

  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Surface.Get(); }
  bool IsLyingOn(const MekIPolyCurve& /*curve*/) const override { return false; }
  MekStatus GetPosition(MekMathPoint& position) const override;
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyPointConstVisitor& visitor) const override;
  const MekIPolyPointConstTools& GetConstTools() const override;
  const MekIPolySurface* GetSurface() const override { return _Surface.Get(); }
  MekIPolySurface* GetSurface() override { return _Surface.Get(); }
  int GetVertexNumber() const override { return _Number; }

 private:
  MekVertex* _Vertex;
  MekRef<MekIPolySurface> _Surface;
  int _Number;
};
