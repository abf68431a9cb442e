#pragma once

#include <array>
#include <vector>

#include "platform/model/MekRIXTessIterators.h"
#include "tessellation/mesh/EdgeContourPoints.h"

class MekTessContour;
class MekTessEdge;
class MekTessFace;

// How an edge lies in the meshes of its faces: joining the two uses' points rank by rank, minding GetSameSens, stitches
// the faces together. It reads the mesh in place, and is valid until the next run of the operator that made it.
//
// A configured run that is not local keeps no curve parameters in the mesh. GetEdgeW then estimates those between the
// ends from v alone (from u where the ends share their v), which is rough on a curved edge and fails on a closed one.
class MekTessEdgeIter : public MekRIXTessEdgeIter {
 public:
  // A null edge leaves the iterator empty.
  virtual void Initialize(MekTessEdge* edge);
  MekTessEdge* GetTessEdge() const { return _Edge; }
  // Whether the edge bounds a face that was meshed.
  bool HasUses() const { return _Uses[0].face || _Uses[1].face; }

  MekFace* GetFace(int use) const override { return UseAt(use).face; }
  MekPCurve* GetPCurve(int use) const override { return UseAt(use).pcurve; }
  unsigned char GetSameSens(int use) const override { return UseAt(use).sameSense; }
  int GetEdgeNbPts(int use) const override { return UseAt(use).pointCount; }
  void GetEdgeNuPts(int use, int* numbers) const override;
  void GetEdgeW(int use, double* parameters, short* statuses) const override;

 protected:
  struct Use {
    MekFace* face = nullptr;
    MekTessFace* tessFace = nullptr;
    MekPCurve* pcurve = nullptr;
    MekTessContour* contour = nullptr;
    int pointCount = 0;
    unsigned char sameSense = kNoSense;
  };

  // An empty use for a number other than 1 or 2.
  const Use& UseAt(int use) const;
  // Fills in everything but the point counts.
  void BindUses(MekTessEdge* edge);
  void WriteEndParameters(const Use& use, double* parameters, short* statuses) const;

  MekTessEdge* _Edge = nullptr;
  std::array<Use, 2> _Uses;

 private:
  std::vector<EdgeContourPoint> PointsOf(const Use& use) const;
  void WriteSampleParameters(double* parameters, short* statuses) const;
};
