#pragma once

#include <array>

#include "platform/polyhedral/MekIPolySurface.h"

// Walks the triangles of a mesh by number. Get, GetTriangle and GetFacet all answer the current one.
class MekIPolyMeshTriangleIterator : public MekPolyIndexIterator {
 public:
  virtual int GetTriangle() const { return Get(); }
  virtual int GetFacet() const { return Get(); }
  // A new iterator at the same place.
  virtual MekStatus Clone(MekRef<MekIPolyMeshTriangleIterator>& clone) const {
    clone = {};
    return E_NOTIMPL;
  }
};

// Walks the triangles of a mesh by their vertices:  for (it.Begin(); !it.End(); it.Next()) it.Get(vertices);
class MekIPolyMeshTriangleVertexIterator : public MekPolyRefCounted {
 public:
  virtual void Begin() = 0;
  virtual bool End() const = 0;
  virtual void Next() = 0;
  virtual void Get(std::array<int, 3>& vertices) const = 0;
};

// A faceted surface whose facets are triangles.
class MekIPolyMesh : public MekIPolySurface {
 public:
  virtual int GetNbTriangles() const = 0;
  virtual MekStatus GetTriangleIterator(MekRef<MekIPolyMeshTriangleIterator>& iterator) const = 0;
  virtual MekStatus GetTriangle(int triangle, std::array<int, 3>& vertices) const = 0;
  // The triangles in the order of their numbers, each as GetTriangle gives it.
  virtual MekStatus GetTriangleVertexIterator(MekRef<MekIPolyMeshTriangleVertexIterator>& iterator) const;

  int GetNbFacets() const override { return GetNbTriangles(); }
  MekStatus GetFacetVertices(int facet, MekRawCollint& vertices) const override;
};
