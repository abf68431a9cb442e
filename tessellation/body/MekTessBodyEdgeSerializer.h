#pragma once

#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekRIXTessBodyEdgeSerializer.h"
#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/topology/MekEdge.h"

// The flat arrays of one edge, read from the poly curve that the tessellated body gives for it. The curve and its
// vertex iterator are made on the first query that needs them and kept; without a curve the counts are 0 and the
// Serialize operations answer E_FAIL.
class MekTessBodyEdgeSerializer final : public MekRIXTessBodyEdgeSerializer {
 public:
  MekTessBodyEdgeSerializer(MekHZKTessBody& tessBody, MekEdge& edge) : _TessBody(&tessBody), _Edge(&edge) {}

  MekStatus GetTessID(MekRIXTessID& id) { return _TessBody->GetTessID(_Edge, id); }

  MekStatus GetTessellateID(MekRIXTessellateID*& id) override { return _TessBody->GetTessellateID(_Edge, id); }
  MekBody* GetBody() override { return _TessBody->GetBody(); }
  int GetNbVertices() override;
  int GetSizeOfVertexPositionBuffer() override { return 3 * GetNbVertices(); }
  int GetSizeOfVertexWBuffer() override { return GetNbVertices(); }
  MekStatus SerializeVertexPositionLayer(double* buffer) override;
  MekStatus SerializeVertexPositionLayer(float* buffer) override;
  MekStatus SerializeVertexWLayer(double* buffer) override;
  MekStatus SerializeVertexWLayer(float* buffer) override;
  // The edge's classic data cache, through the static tessellated body; null and E_NOTIMPL over another kind of
  // tessellated body, which keeps no classic caches.
  MekStatus GetCellDataCache(const MekTessDataCache*& data) override;

 private:
  void MakeCurve();
  template <class Layer>
  using LayerQuery = MekStatus (MekIPolyCurve::*)(MekRef<Layer>&) const;
  template <class Layer, class Serializer, class Value>
  MekStatus SerializeLayer(LayerQuery<Layer> query, Value* buffer);

  MekHZKTessBody* _TessBody;
  MekEdge* _Edge;
  bool _CurveAsked = false;
  MekRef<MekIPolyCurve> _Curve;
  MekRef<MekIPolyCurveVertexIterator> _Iterator;
};

// A new edge serializer, which the caller deletes; null when it cannot be made.
MekRIXTessBodyEdgeSerializer* MekCreateTessBodyEdgeSerializer(MekHZKTessBody& tessBody, MekEdge& edge);
