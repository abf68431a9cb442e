#pragma once

#include "platform/math/MekMathBox.h"
#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolySupport.h"
#include "platform/polyhedral/MekPolyLayers.h"
#include "platform/polyhedral/MekPolyRefCounted.h"
#include "platform/system/MekList.h"

class MekIPolyObserver;
class MekIPolySurfaceConstTools;
class MekPolyMeshVertexFacetNeighborhood;
class MekPolySurfaceConstVisitor;

// Walks the vertices of a surface. Get and GetVertex both answer the current vertex.
class MekIPolySurfaceVertexIterator : public MekPolyIndexIterator {
 public:
  virtual int GetVertex() const { return Get(); }
};

// A faceted surface. The indexes of its vertices need neither start at 1 nor follow each other.
//
// Beyond positions every query is optional: a surface without a layer answers S_FALSE with an empty handle. Edits come
// through the writable queries, which a constant surface refuses.
class MekIPolySurface : public MekPolyRefCounted {
 public:
  virtual int GetNbVertices() const = 0;
  virtual MekStatus GetVertexIterator(MekRef<MekIPolySurfaceVertexIterator>& iterator) const = 0;
  virtual MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const = 0;

  virtual int GetNbFacets() const { return 0; }
  // Empties the list (a MekRawCollint), then lists the facet's vertices.
  virtual MekStatus GetFacetVertices(int /*facet*/, MekRawCollint& vertices) const {
    vertices.RemoveAll();
    return E_NOTIMPL;
  }
  // A new table of the facets around each vertex.
  virtual MekStatus GetVertexFacetNeighborhood(MekRef<MekPolyMeshVertexFacetNeighborhood>& neighborhood) const;

  // Layers are optional.
  virtual MekStatus GetVertexPositionConstLayer(MekRef<MekIPolySurfaceVertexPositionConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexNormalConstLayer(MekRef<MekIPolySurfaceVertexNormalConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexUVConstLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexTextureCoordConstLayer(MekRef<MekIPolySurfaceVertexTextureCoordConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetOrientedBarTangentConstLayer(MekRef<MekIPolyOrientedBarTangentConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  // The writable forms.
  virtual MekStatus GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexUVLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexPositionLayer(MekRef<MekIPolySurfaceVertexPositionLayer>& layer) {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetOrientedBarTangentLayer(MekRef<MekIPolyOrientedBarTangentLayer>& layer) {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus SetVertexPosition(int /*vertex*/, const MekMathPoint& /*position*/) { return E_NOTIMPL; }

  // A new support, with one reference for the caller.
  virtual MekStatus GetSupport(MekRef<MekIPolySupport>& support) const {
    support = {};
    return S_FALSE;
  }

  // An observer hears of the surface's changes and may add layers to it; it is not counted.
  virtual MekStatus RegisterObserver(MekIPolyObserver& /*observer*/) const { return E_NOTIMPL; }
  virtual MekStatus UnregisterObserver(MekIPolyObserver& /*observer*/) const { return E_NOTIMPL; }
  // The layer of cells that an observer keeps for the vertices.
  virtual MekStatus GetReservedVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }

  // S_OK and the box of the vertices; S_FALSE with an empty box for a surface without vertices.
  virtual MekStatus GetBoundingBox(MekMathBox& box) const;

  // Calls the visitor's overload for the surface's class; the general one for a class without its own.
  virtual MekStatus Accept(MekPolySurfaceConstVisitor& visitor) const;
  // The tools that answer for this surface. They live as long as the process.
  virtual const MekIPolySurfaceConstTools& GetConstTools() const;
};
