#pragma once

class MekEdge;
class MekFace;
class MekMathVector;
class MekVertex;

// The mesh of a face that the caller already has. Every index counts from 0.
class MekTessFaceQueryInterface {
 public:
  virtual ~MekTessFaceQueryInterface() = default;

  virtual MekFace* GetFaceInQuestion() const = 0;

  virtual int GetNumberOfPoints() const = 0;
  virtual void GetPtCoord(int point, double* xyz) const = 0;
  virtual void GetSurfParam(int point, double* uv) const = 0;
  virtual void GetNormal(int point, MekMathVector& normal) const = 0;

  virtual int GetNumberOfTriangles() const = 0;
  virtual int GetTrianglePointIndex(int triangle, int corner) const = 0;
  virtual int GetNumberOfStripes() const = 0;
  virtual int GetNumberOfPointsInStripe(int strip) const = 0;
  virtual int GetStripePointIndex(int strip, int rank) const = 0;
  virtual int GetNumberOfFans() const = 0;
  virtual int GetNumberOfPointsInFan(int fan) const = 0;
  virtual int GetFanPointIndex(int fan, int rank) const = 0;

  // The face's points along one of its edges. `sense` is not 0 when they come in the edge's own direction.
  virtual void GetNumEdgePts(MekEdge& edge, int& count, unsigned char& sense) const = 0;
  virtual void GetEdgePt(MekEdge& edge, int rank, int& point, double& w) const = 0;
  // The point at a vertex, or -1. By default it is looked for on the first edge that ends there.
  virtual void GetVertexPt(MekVertex& vertex, int& point) const;
};
