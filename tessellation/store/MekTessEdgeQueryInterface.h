#pragma once

class MekEdge;

// The polyline of an edge that the caller already has. Points count from 0.
class MekTessEdgeQueryInterface {
 public:
  virtual ~MekTessEdgeQueryInterface() = default;

  virtual MekEdge* GetEdgeInQuestion() const = 0;
  virtual int GetNumberOfPoints() const = 0;
  virtual void GetPtCoord(int point, double* xyz) const = 0;
  virtual void GetCrvParam(int point, double& w) const = 0;
};
