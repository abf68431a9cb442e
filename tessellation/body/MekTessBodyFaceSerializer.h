#pragma once

#include <memory>

#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekRIXTessBodyFaceSerializer.h"
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolySurfaceCompactVertexIndexMapper.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"

// The flat arrays of one face, read from the poly surface that the tessellated body gives for it. The surface, its
// vertex iterator and the compact numbering of its vertices are made on the first query that needs them and kept;
// without a surface the counts are 0 and the Serialize operations answer E_FAIL.
class MekTessBodyFaceSerializer final : public MekRIXTessBodyFaceSerializer {
 public:
  MekTessBodyFaceSerializer(MekHZKTessBody& tessBody, MekFace& face) : _TessBody(&tessBody), _Face(&face) {}
  ~MekTessBodyFaceSerializer() override;

  MekStatus GetTessID(MekRIXTessID& id) { return _TessBody->GetTessID(_Face, id); }

  MekStatus GetTessellateID(MekRIXTessellateID*& id) override;
  MekBody* GetBody() override { return _TessBody->GetBody(); }
  void DoIncludePolygonSize(unsigned char include) override { _IncludePolygonSize = include; }
  int GetNbVertices() override;
  int GetNbTriangles() override;
  int GetSizeOfVertexPositionBuffer() override { return 3 * GetNbVertices(); }
  int GetSizeOfVertexNormalBuffer() override { return GetSizeOfVertexPositionBuffer(); }
  int GetSizeOfVertexUVBuffer() override { return 2 * GetNbVertices(); }
  int GetSizeOfTriangleBuffer() override { return (_IncludePolygonSize ? 4 : 3) * GetNbTriangles(); }
  int GetSizeOfSurfaceVertexBuffer(MekEdge* edge) override;
  MekStatus SerializeVertexPositionLayer(double* buffer) override;
  MekStatus SerializeVertexPositionLayer(float* buffer) override;
  MekStatus SerializeVertexNormalLayer(double* buffer) override;
  MekStatus SerializeVertexNormalLayer(float* buffer) override;
  MekStatus SerializeVertexUVLayer(double* buffer) override;
  MekStatus SerializeVertexUVLayer(float* buffer) override;
  MekStatus SerializeTriangles(int* buffer) override;
  MekStatus SerializeSurfaceVertices(MekEdge* edge, int* buffer) override;
  // The face's classic data cache and its mesh-against-cache orientation, through the static tessellated body; null,
  // 0 and E_NOTIMPL over another kind of tessellated body, which keeps no classic caches.
  MekStatus GetCellDataCache(const MekTessDataCache*& data, int& orientation) override;

 private:
  // Asks for the surface, then its iterator and numbering, once.
  void MakeSurface();
  const MekIPolyMesh* GetMesh();
  // The edge's line on the surface, found in the map the surface came with or asked from the tessellated body.
  MekStatus FindLine(MekEdge* edge, MekRef<MekIPolySurfaceVertexLine>& line);
  template <class Layer>
  using LayerQuery = MekStatus (MekIPolySurface::*)(MekRef<Layer>&) const;
  // Writes one layer of the surface in the iterator's order; without the layer, the query's answer.
  template <class Layer, class Serializer, class Value>
  MekStatus SerializeLayer(LayerQuery<Layer> query, Value* buffer);
  MekStatus SerializeSizedTriangles(const MekIPolyMesh& mesh, int* buffer) const;

  MekHZKTessBody* _TessBody;
  MekFace* _Face;
  bool _SurfaceAsked = false;
  MekRef<MekIPolySurface> _Surface;
  MekMapOfEdgeToPolySurfaceVertexLine _Lines;
  MekMapOfVertexToPolySurfaceVertex _Vertices;
  MekRef<MekIPolySurfaceVertexIterator> _Iterator;
  std::unique_ptr<MekPolySurfaceCompactVertexIndexMapper> _Mapper;
  unsigned char _IncludePolygonSize = 0;
};

// A new face serializer, which the caller deletes; null when it cannot be made.
MekRIXTessBodyFaceSerializer* MekCreateTessBodyFaceSerializer(MekHZKTessBody& tessBody, MekFace& face);
