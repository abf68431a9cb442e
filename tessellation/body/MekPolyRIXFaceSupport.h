#pragma once

#include "platform/polyhedral/MekIPolySupport.h"

// The support of a poly surface made for a modeller face, seen from a context (a use of the face) with its own
// orientation. Keeps no reference on the face. Its new math surface is the face's exact plane, cylinder, torus,
// sphere or cone.
class MekPolyRIXFaceSupport final : public MekIPolySurfaceSupport, public MekIPolyRIXFace {
 public:
  static constexpr int kType = 0x320000;

  MekPolyRIXFaceSupport(MekFace& face, short contextOrientation) : _Face(&face), _Context(contextOrientation) {}
  MekPolyRIXFaceSupport(const MekPolyRIXFaceSupport& other)
      : MekIPolySurfaceSupport(), _Face(other._Face), _Context(other._Context) {}

  static const MekPolyClassID& ClassID();
  // The layer itself when it is of this class, else null.
  static MekPolyRIXFaceSupport* Cast(MekIPolyLayer* layer);
  static const MekPolyRIXFaceSupport* Cast(const MekIPolyLayer* layer);

  MekFace* GetFace() const override { return _Face; }
  short GetContextOrientation() const { return _Context; }
  // The face's orientation on its surface.
  short GetGeometryOrientation() const;

  MekPolyClassID GetClassID() const override { return ClassID(); }
  int GetType() const override { return kType; }
  MekStatus GetID(unsigned int& id) const override;
  MekStatus GetMathSurface(MekPolyMathSurface*& surface) override;
  MekStatus GetMathSurface(const MekPolyMathSurface*& surface) const override;
  MekIPolySupport* Clone() const override;
  // S_OK with the surface, or S_FALSE with null.
  MekStatus GetNewMathSurface(std::unique_ptr<MekPolyMathSurface>& surface) const override;
  const MekIPolyRIXFace* CastAsRIXFace() const override { return this; }
  unsigned char IsPlanar() const override;
  // Minus the product of the geometry and the context orientations: 0 for a context of 0.
  int GetOrientation() const override { return -(GetGeometryOrientation() * _Context); }

 private:
  MekFace* _Face;
  short _Context;
};
