#pragma once

#include "platform/model/MekRIXTessIterators.h"

class MekTessPoint;
class MekTessVertex;

// Where a vertex lies. It reads the mesh in place, and is valid until the next run of the operator that made it.
class MekTessVertexIter : public MekRIXTessVertexIter {
 public:
  enum Mode : int {
    kOnFaces = 1,       // Walks the vertex's points in the meshes of its faces; without any, as kOnEdgeCurves.
    kOnEdgeCurves = 0,  // Walks the vertex's points on the curves of its edges.
    kPositionOnly = -1,
    kNotInitialized = -2,
  };

  void Initialize(MekTessVertex* vertex, int mode);

  int GetNbFace() const override { return _FaceCount; }
  MekFace* GetFace() const override;
  MekPointOnEdgeCurve* GetPoec() const override { return _Poec; }
  void GetVertexNuPts(int& number) const override;
  void GetVertexAllNuPts(int* numbers) const override;
  const double* GetVertexXyz() const override;

  void GoToNext() override;
  void Reset() override;
  bool IsExhausted() const override { return !_Point && !_Poec; }

 protected:
  // `storage` receives a position that no mesh point holds.
  const double* GetPosition(double* storage) const;

 private:
  MekTessVertex* _Vertex = nullptr;
  const MekTessPoint* _Point = nullptr;
  MekPointOnEdgeCurve* _Poec = nullptr;
  int _FaceCount = 0;
  int _FacesLeft = 0;
  int _Mode = kNotInitialized;
};
