#pragma once

#include <memory>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/polyhedral/MekPolyBaseConst.h"

class MekFace;
class MekIPolyObserver;

// The cached mesh of a face as a constant triangle mesh. It reads the face's data cache in place, on which it holds
// one reference. Vertices are the float positions, numbered from 1. Triangles 1 to P are the cache's plain triangles,
// then come the strip triangles, strip after strip, then the fan triangles.
//
// Flip rule: unless the product of the cache's orientation and the surface's is negative, every triangle comes out
// with its second and third vertices exchanged and every normal negated.
//
// Strip and fan triangles are numbered through a list of 3 cache indices each, built when the first triangle iterator
// is made and freed when the last one goes; asked by number while no triangle iterator lives, they answer E_FAIL.
class MekTessCachePolySurface final : public MekPolyMeshBaseConst {
 public:
  // Only the sign of the orientation counts; anything but -1 and 1 is taken as 0.
  MekTessCachePolySurface(MekFace& face, short orientation, const MekTessFaceDataCache& data);
  ~MekTessCachePolySurface() override;

  MekFace* GetFace() const { return _Face; }
  const MekTessFaceDataCache& GetFaceData() const { return *_Data; }
  int GetOrientation() const { return _Orientation; }
  // One more use of the face in a body: +1 raises the orientation by one, -1 lowers it.
  void AddUseOrientation(short orientation) { _Orientation += orientation; }
  bool Flips() const;

  int GetNbVertices() const override;
  MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const override;
  MekStatus GetVertexFacetNeighborhood(MekRef<MekPolyMeshVertexFacetNeighborhood>& neighborhood) const override;
  MekStatus GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const override;
  MekStatus GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const override;
  MekStatus GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const override;
  MekStatus GetSupport(MekRef<MekIPolySupport>& support) const override;
  int GetNbFacets() const override { return GetNbTriangles(); }
  int GetNbTriangles() const override { return _PlainCount + _StripFanCount; }
  MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const override;
  MekStatus RegisterObserver(MekIPolyObserver& observer) const override;
  MekStatus UnregisterObserver(MekIPolyObserver& observer) const override;
  MekStatus Accept(MekPolySurfaceConstVisitor& visitor) const override;
  const MekIPolySurfaceConstTools& GetConstTools() const override;
  MekStatus GetReservedVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const override;
  // 1-based vertex numbers; E_FAIL, with the output untouched, outside 1..N or for a strip or fan triangle while the
  // list is absent.
  MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const override;
  MekStatus GetTriangleVertexIterator(MekRef<MekIPolyMeshTriangleVertexIterator>& iterator) const override;
  // Computed once; S_FALSE while the box is empty.
  MekStatus GetBoundingBox(MekMathBox& box) const override;
  MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const override;

  // The float normal layer of the surface tools: a unique-normal layer, one over the normals, or S_FALSE with null.
  MekStatus GetVertexFloatNormalConstLayer(MekRef<MekIPolyVertexFloatNormalConstLayer>& layer) const;

  // A triangle iterator's use of the strip and fan list: the first use builds it, the end of the last frees it.
  void TakeListUse() const;
  void GiveUpListUse() const;
  bool HoldsStripFanList() const { return static_cast<bool>(_StripFanList); }

 private:
  void BuildStripFanList() const;

  MekFace* _Face;
  MekRef<const MekTessFaceDataCache> _Data;
  int _Orientation;
  mutable std::unique_ptr<int[]> _StripFanList;
  mutable int _ListUsers = 0;
  int _PlainCount;
  int _StripFanCount;
  mutable MekIPolyObserver* _Observer = nullptr;
  mutable MekMathBox _Box;
};
