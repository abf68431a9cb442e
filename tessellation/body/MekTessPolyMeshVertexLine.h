#pragma once

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/polyhedral/MekPolyBaseConst.h"
#include "tessellation/body/MekTessCachePolySurface.h"

class MekEdge;

// The chain of mesh vertices of a face's cached surface that runs along one of its edges, as a curve. Its vertices
// are those of the edge's cached polyline, read in place as MekTessPolyLine reads them; line vertex i lies on the
// surface vertex that the face's index list for the edge gives, read forwards when the list runs with the edge and
// backwards otherwise. Holds one reference on the surface and one on the edge data; the index list lives in the face
// data that the surface holds.
class MekTessPolyMeshVertexLine final : public MekPolySurfaceVertexLineBaseConst {
 public:
  // Null when the face data has no index list for the edge, or when the list's count is not the edge data's count of
  // positions.
  static MekRef<MekTessPolyMeshVertexLine> Make(MekEdge& edge, MekTessCachePolySurface& surface,
                                                const MekTessEdgeDataCache& edgeData);

  MekTessPolyMeshVertexLine(MekEdge& edge, MekTessCachePolySurface& surface, const MekTessEdgeDataCache& edgeData,
                            const MekTessVertexIndexCache& indexes)
      : _Edge(&edge), _Surface(&surface), _EdgeData(&edgeData), _Indexes(&indexes) {}

  MekEdge* GetEdge() const { return _Edge; }
  const MekTessEdgeDataCache& GetEdgeData() const { return *_EdgeData; }

  bool IsLyingOn(const MekIPolySurface& surface) const override { return &surface == _Surface.Get(); }
  int GetNbVertices() const override;
  int GetFirstVertex() const override { return 1; }
  int GetLastVertex() const override { return GetNbVertices(); }
  int GetNextVertex(int vertex) const override;
  int GetPreviousVertex(int vertex) const override;
  MekStatus GetVertexIterator(MekRef<MekIPolyCurveVertexIterator>& iterator) const override;
  MekStatus GetVertexPositionConstLayer(MekRef<MekIPolyCurveVertexPositionConstLayer>& layer) const override;
  MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const override;
  MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const override;
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  MekStatus Accept(MekPolyCurveConstVisitor& visitor) const override;
  const MekIPolyCurveConstTools& GetConstTools() const override;
  // The edge data's float position widened; E_FAIL without positions.
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;
  const MekIPolySurface* GetSurface() const override { return _Surface.Get(); }
  MekIPolySurface* GetSurface() override { return _Surface.Get(); }
  // A 1-based vertex number of the surface; 0 outside the line.
  int GetSurfaceVertex(int vertex) const override;

 private:
  MekEdge* _Edge;
  MekRef<MekTessCachePolySurface> _Surface;
  MekRef<const MekTessEdgeDataCache> _EdgeData;
  const MekTessVertexIndexCache* _Indexes;
};
