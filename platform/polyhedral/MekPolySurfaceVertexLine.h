#pragma once

#include <utility>
#include <vector>

#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyCurveVertexData.h"

// The modeller's chain of surface vertices: the numbers of the vertices, from line vertex 1 on, an optional support,
// and optional tangent and W layers. Keeps its surface alive. It grows vertex by vertex, and its vertices can be moved
// to other surface vertices.
class MekPolySurfaceVertexLine final : public MekIPolySurfaceVertexLine {
 public:
  MekPolySurfaceVertexLine(MekIPolySurface& surface, std::vector<int> vertices)
      : _Surface(&surface), _Vertices(std::move(vertices)), _VertexData(false, false) {}

  // An empty line on the surface; the two bytes add a tangent and a W layer.
  static MekRef<MekPolySurfaceVertexLine> New(MekIPolySurface& surface, unsigned char withTangents,
                                              unsigned char withW);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus ClearSupport() override {
    _Support = {};
    return S_OK;
  }

  // A new last vertex on the surface vertex; its number.
  int AddVertex(int surfaceVertex);
  // Puts line vertex i on another surface vertex; E_FAIL outside the line.
  MekStatus UpdateSurfaceVertex(int vertex, int surfaceVertex);
  // Ends a construction by copy: S_OK when every line vertex stands on a vertex that the surface has, else E_FAIL.
  MekStatus FinishConstruction() const;
  MekStatus SetVertexW(int vertex, double w) { return _VertexData.SetW(vertex, w); }

  int GetNbVertices() const override { return static_cast<int>(_Vertices.size()); }
  int GetFirstVertex() const override { return GetNbVertices() > 0 ? 1 : 0; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const override;
  MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) override;
  MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const override;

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
  MekPolySurfaceVertexLine(MekIPolySurface& surface, bool withTangents, bool withW)
      : _Surface(&surface), _VertexData(withTangents, withW) {}

  MekRef<MekIPolySurface> _Surface;
  std::vector<int> _Vertices;
  MekPolyCurveVertexData _VertexData;
  MekRef<MekIPolySupport> _Support;
};
