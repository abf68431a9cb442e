#pragma once

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolySupport.h"
#include "platform/polyhedral/MekPolyLayers.h"
#include "platform/polyhedral/MekPolyRefCounted.h"

class MekIPolyCurveConstTools;
class MekIPolySurface;
class MekPolyCurveConstVisitor;

// Walks the vertices of a curve. Get and GetVertex both answer the current vertex, 0 once past the last.
class MekIPolyCurveVertexIterator : public MekPolyIndexIterator {
 public:
  virtual int GetVertex() const { return Get(); }
};

// A polyline. Its vertices have positive indexes; 0 stands for "none".
//
// Beyond positions every query is optional: a curve without layers, support or tools of its own answers S_FALSE with
// an empty handle, the platform's default tools and no visitor overload but the general one. Edits come through the
// writable queries, which a constant curve refuses.
class MekIPolyCurve : public MekPolyRefCounted {
 public:
  virtual int GetNbVertices() const = 0;
  virtual int GetFirstVertex() const = 0;
  virtual int GetLastVertex() const = 0;
  virtual int GetNextVertex(int vertex) const = 0;
  // The vertex before, 0 for the first one and outside the curve.
  virtual int GetPreviousVertex(int vertex) const;
  virtual MekStatus GetVertexPosition(int vertex, MekMathPoint& position) const = 0;

  // A new iterator from the first vertex to the last.
  virtual MekStatus GetVertexIterator(MekRef<MekIPolyCurveVertexIterator>& iterator) const;

  virtual MekStatus GetVertexPositionConstLayer(MekRef<MekIPolyCurveVertexPositionConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexTangentConstLayer(MekRef<MekIPolyCurveVertexTangentConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexWConstLayer(MekRef<MekIPolyCurveVertexWConstLayer>& layer) const {
    layer = {};
    return S_FALSE;
  }
  // The writable forms.
  virtual MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus GetVertexWLayer(MekRef<MekIPolyCurveVertexWLayer>& layer) {
    layer = {};
    return S_FALSE;
  }
  virtual MekStatus SetVertexPosition(int /*vertex*/, const MekMathPoint& /*position*/) { return E_NOTIMPL; }

  // A new support, with one reference for the caller.
  virtual MekStatus GetSupport(MekRef<MekIPolySupport>& support) const {
    support = {};
    return S_FALSE;
  }
  // Lets go of a support set on the object; S_FALSE for an object that keeps none of its own.
  virtual MekStatus ClearSupport() { return S_FALSE; }

  virtual bool IsClosed() const { return false; }
  virtual bool IsLyingOn(const MekIPolySurface& /*surface*/) const { return false; }

  // Calls the visitor's overload for the curve's class; the general one for a class without its own.
  virtual MekStatus Accept(MekPolyCurveConstVisitor& visitor) const;
  // The tools that answer for this curve. They live as long as the process.
  virtual const MekIPolyCurveConstTools& GetConstTools() const;
};
