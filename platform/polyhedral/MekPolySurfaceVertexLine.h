#pragma once

#include <utility>
#include <vector>

#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"

// The modeller's chain of surface vertices: the numbers of the vertices, from line vertex 1 on, and an optional
// support. Keeps its surface alive.
class MekPolySurfaceVertexLine final : public MekIPolySurfaceVertexLine {
 public:
  MekPolySurfaceVertexLine(MekIPolySurface& surface, std::vector<int> vertices)
      : _Surface(&surface), _Vertices(std::move(vertices)) {}

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }

  int GetNbVertices() const override { return static_cast<int>(_Vertices.size()); }
  int GetFirstVertex() const override { return GetNbVertices() > 0 ? 1 : 0; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;

  const MekIPolySurface* GetSurface() const override { return _Surface.Get(); }
  MekIPolySurface* GetSurface() override { return _Surface.Get(); }
  // 0 outside the line.
  int GetSurfaceVertex(int vertex) const override {
    return vertex >= 1 && vertex <= GetNbVertices() ? _Vertices[vertex - 1] : 0;
  }
  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Surface.Get(); }

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyCurveConstVisitor& visitor) const override;

 private:
  MekRef<MekIPolySurface> _Surface;
  std::vector<int> _Vertices;
  MekRef<MekIPolySupport> _Support;
};
