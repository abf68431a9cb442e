#pragma once

#include <cstdint>
#include <memory>

#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "tessellation/codec/MekRIXUVGrowableArray.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/views/MekRIXUVFaceMeshBasicItf.h"

class MekRIXUVFaceMeshBuffersItf2;

// A plain face mesh that copies everything out of a second-generation face buffers view, so that the face
// compression check can compare a freshly decoded blob with its source. Points numbered N - I and above are inner
// points, those below boundary points, whose coordinates and UVs the view does not give. Triangles are kept in mesh
// order, which follows the face. Getters answer E_FAIL for an index at or above their count. It owns every array.
class MekRIXUVFaceMeshCheckStorage final : public MekRIXUVFaceMeshBasicItf {
 public:
  MekRIXUVFaceMeshCheckStorage() = default;
  MekRIXUVFaceMeshCheckStorage(const MekRIXUVFaceMeshCheckStorage&) = delete;
  MekRIXUVFaceMeshCheckStorage& operator=(const MekRIXUVFaceMeshCheckStorage&) = delete;

  // Copies the view's full vertices, edges, curve buffers, triangles and point groups. E_OUTOFMEMORY when a face-level
  // array or the records cannot be had, E_FAIL for a per-edge array, and for a view whose parts disagree: more edges
  // than its edge iterator gives, more triangles than it counts, or groups that do not make its point count.
  MekStatus FillFromBuffers(MekFace* face, MekRIXUVFaceMeshBuffersItf2& view);

  // A null face is reported through the null-check hook.
  MekFace* GetFace() const override;
  unsigned GetNbPoints() const override { return _NbPoints; }
  bool AreCoordsAvailable() const override { return _HasCoords; }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override;
  bool AreNormalsAvailable() const override { return _HasNormals; }
  MekStatus GetNormal(unsigned i, double& x, double& y, double& z) const override;
  bool AreUVsAvailable() const override { return _HasUVs; }
  MekStatus GetUV(unsigned i, double& u, double& v) const override;
  unsigned GetNbTriangles() const override { return _NbTriangles; }
  // True: the triangles are stored in mesh order.
  bool AreTrianglesOrientedAsFace() const override { return true; }
  MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const override;
  bool IsOptionalDataAvailable() const override { return false; }
  MekStatus GetOptionalData() const override { return E_FAIL; }
  unsigned GetNbPointsOnEdge(MekEdge* edge) const override;
  MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const override;
  MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const override;
  bool AreEdgeParamsAvailable() const override;
  MekStatus GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const override;
  bool AreEdgeTangentsAvailable() const override { return _EdgeTangents != 0; }
  MekStatus GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y, double& z) const override;
  bool IsCrvParamSubdivisionAvailable() const override;
  MekStatus GetCrvParamSubdivision(MekEdge* edge, MekRIXUVParamSubdivision1D& subdivision) const override;
  // Whether the edge's record holds subdivision bytes.
  virtual bool HasCrvParamSubdivision(MekEdge& edge) const;

 private:
  struct EdgeRecord {
    MekEdge* _Edge = nullptr;
    std::uint32_t _NbPoints = 0;
    MekRIXUVGrowableULongArray _Numbers;
    MekRIXUVGrowableDoubleArray _Tangents;
    MekRIXUVParamSubdivision1D _Subdivision;
    MekRawColldouble _Params;
    std::uint32_t _NbDeltas = 0;
    std::uint32_t _FirstDeltaCount = 0;
    MekRIXUVGrowableDoubleArray _FirstDeltas;
    std::uint32_t _SecondDeltaCount = 0;
    MekRIXUVGrowableDoubleArray _SecondDeltas;
  };
  class Filling;

  const EdgeRecord* FindRecord(const MekEdge* edge) const;

  MekFace* _Face = nullptr;
  std::uint32_t _NbPoints = 0;
  std::uint32_t _NbInner = 0;
  unsigned char _EdgeTangents = 0;
  unsigned char _BoundaryUVsGiven = 0;
  unsigned char _BoundaryCoordsGiven = 0;
  bool _HasCoords = false;
  bool _HasUVs = false;
  bool _HasNormals = false;
  MekRIXUVGrowableDoubleArray _Coords;
  MekRIXUVGrowableDoubleArray _UVs;
  MekRIXUVGrowableDoubleArray _Normals;
  MekRIXUVGrowableULongArray _Corners;
  std::uint32_t _NbTriangles = 0;
  std::uint32_t _NbEdges = 0;
  std::unique_ptr<EdgeRecord[]> _Records;
  mutable MekMapOfPtrToInt _RecordOfEdge;
  mutable bool _MapBuilt = false;
};
