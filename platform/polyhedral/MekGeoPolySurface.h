/*
 * Wraps a counted reference to a read-only mesh as a geometry, so the mesh lives at least as long
 * as the geometry that hands it out uncounted.
 */
#pragma once

#include <utility>

#include "platform/geometry/MekGeometry.h"
#include "platform/polyhedral/MekIPolyMesh.h"

// The geometry of a polyhedral face.
class MekGeoPolySurface final : public MekKindOf<MekGeometry, MekGeoPolySurfaceType> {
 public:
  explicit MekGeoPolySurface(MekRef<const MekIPolyMesh> mesh) : _Mesh(std::move(mesh)) {}

  // May be null.
  const MekIPolyMesh* GetPolyMesh() const { return _Mesh.Get(); }

  const char* GetClassName() const override { return "MekGeoPolySurface"; }

 private:
  MekRef<const MekIPolyMesh> _Mesh;
};
