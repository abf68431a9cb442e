#pragma once

#include <optional>
#include <vector>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/topology/MekCell.h"

class MekGeoPolySurface;
class MekVertex;

class MekFace final : public MekKindOf<MekCell, MekFaceType> {
 public:
  // The limits are the box of the face's loops.
  MekFace(MekSurface& surface, short orientation, const MekSurLimits& limits);
  MekFace(MekGeoPolySurface& mesh, short orientation);

  // Both are null on a polyhedral face.
  MekSurface* GetSurface() const { return _Surface; }
  // The modeller's form of the surface query: also writes the face's orientation on it when asked for.
  MekSurface* GetSurfaceWithOrientation(short* orientation) const {
    if (_Surface && orientation) *orientation = _Orientation;
    return _Surface;
  }
  const MekSurLimits* GetLimits() const { return _Surface ? &_Limits : nullptr; }

  // The face's own orientation, on its surface. In (u, v) its outer loop is counter-clockwise for +1, clockwise for -1.
  short GetOrientation() const { return _Orientation; }

  // The opposite of the face's orientation in its shell: this, times GetOrientation(), times Su x Sv points out of the
  // material. No answer for a face in no shell of that body.
  std::optional<short> GetOrientationInBody(const MekBody& body) const;

  // The face's orientation in the first shell that took it into a body, kept for the shell lookup of faces met
  // outside their body; 0 while no shell holds it.
  short GetFirstShellOrientation() const { return _FirstShellOrientation; }
  void NoteShellOrientation(short orientation) {
    if (_FirstShellOrientation == 0) _FirstShellOrientation = orientation;
  }

  // The vertices of the face's loops, each once, in the order the loops meet them, then the vertices lying in it.
  std::vector<MekVertex*> GetVertices() const;

  const char* GetClassName() const override { return "MekFace"; }
  int GetDimension() const override { return 2; }
  MekGeometry* GetGeometry() const override { return _Geometry; }
  MekImplementationType GetImplementationType() const override {
    return _Surface ? MekClassicImplementation : MekPolyFaceImplementation;
  }
  MekMathBox GetBoundingBox() const override;

 private:
  MekGeometry* _Geometry;
  MekSurface* _Surface = nullptr;
  MekSurLimits _Limits;
  short _Orientation;
  short _FirstShellOrientation = 0;
};
