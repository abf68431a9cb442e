#pragma once

#include <vector>

#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyCurveVertexData.h"
#include "platform/system/MekTemporaryArray.h"

// The modeller's growing chain of surface vertices: entries are appended one by one and numbered from 1, each
// standing on a vertex of the surface, which the line keeps alive. Tangent and W layers are made when their writable
// forms are first asked for.
class MekPolyCompactSurfaceVertexLine final : public MekIPolySurfaceVertexLine, public MekPooled {
 public:
  // An empty line with room for that many entries; null without memory.
  static MekPolyCompactSurfaceVertexLine* Create(MekIPolySurface& surface, int capacity);
  // The same with its tangent layer and its W layer made at once when their flags are set; null when any of them
  // cannot be made.
  static MekPolyCompactSurfaceVertexLine* New(MekIPolySurface& surface, int capacity, int withTangents, int withWs);

  // The number of the new entry, or 0 when the surface vertex is not positive.
  int AddVertex(int surfaceVertex);

  // Takes a reference on the support; null removes it.
  void SetSupport(MekIPolySupport* support) { _Support = MekRef<MekIPolySupport>(support); }
  MekStatus ClearSupport() override {
    _Support = {};
    return S_OK;
  }

  int GetNbVertices() const override { return static_cast<int>(_Vertices.size()); }
  int GetFirstVertex() const override { return GetNbVertices() > 0 ? 1 : 0; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override { return vertex >= 1 && vertex < GetNbVertices() ? vertex + 1 : 0; }
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;

  const MekIPolySurface* GetSurface() const override { return _Surface.Get(); }
  MekIPolySurface* GetSurface() override { return _Surface.Get(); }
  // 0 outside the line.
  int GetSurfaceVertex(int vertex) const override {
    return vertex >= 1 && vertex <= GetNbVertices() ? _Vertices[static_cast<std::size_t>(vertex - 1)] : 0;
  }
  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Surface.Get(); }

  MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const override;
  MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const override;
  MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) override;
  MekStatus GetVertexWLayer(MekRef<MekIPolyCurveVertexWLayer>& layer) override;

  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;

  MekPolyCurveVertexData& GetVertexData() { return _Data; }
  const MekPolyCurveVertexData& GetVertexData() const { return _Data; }

 private:
  MekPolyCompactSurfaceVertexLine(MekIPolySurface& surface, int capacity);

  MekRef<MekIPolySurface> _Surface;
  std::vector<int> _Vertices;
  MekPolyCurveVertexData _Data;
  MekRef<MekIPolySupport> _Support;
};
