#pragma once

// The interfaces through which the modeller reads a mesh.
//
// Point numbers count from 0 within one face. Triangles run counter-clockwise seen from the side that the point
// normals point to. The caller sizes every array that it passes; a getter of the current element answers 0 or null,
// or writes nothing, once the iterator is exhausted.

class MekFace;
class MekMathVector;
class MekPCurve;
class MekPointOnEdgeCurve;

class MekRIXTessIter {
 public:
  virtual ~MekRIXTessIter() = default;

  virtual void GoToNext() = 0;
  // Back to the first element.
  virtual void Reset() = 0;
  virtual bool IsExhausted() const = 0;
};

// The points of a face, in no particular order.
class MekRIXTessPointIter : public MekRIXTessIter {
 public:
  virtual int GetNbPoint() const = 0;
  virtual int GetPointNu() const = 0;
  virtual const double* GetPointXyz() const = 0;
  virtual const double* GetPointUv() const = 0;
  // The surface's unit normal, whichever side the material is on. False when exhausted.
  virtual bool GetPointNor(const MekMathVector*& normal) const = 0;

  // These fill GetNbPoint() rows, each point at the row of its number. GetPointNorAll of a cached face fills one row
  // when the face holds one normal for all its points (its single-normal flag), and else one row for each normal that
  // it holds, up to GetNbPoint() rows.
  virtual void GetPointXyzAll(float positions[][3]) const = 0;
  virtual void GetPointNorAll(float normals[][3]) const = 0;
  virtual void GetPointUvAll(float parameters[][2]) const = 0;
};

// The triangles that belong to no strip and no fan.
class MekRIXTessTrianIter : public MekRIXTessIter {
 public:
  virtual int GetNbTrian() const = 0;
  virtual void GetTrianNuPts(int numbers[3]) const = 0;
  virtual void GetTrianAllNuPts(int numbers[][3]) const = 0;
};

// In the next three, GetNb... answers the number of elements and writes the number of points in all of them.
// Get...AllNuPts writes each element's point count to `counts`, and their numbers one after the other to `numbers`.

// The strip p0 p1 p2 p3 p4 ... holds the triangles (p0, p1, p2), (p2, p1, p3), (p2, p3, p4) ...
class MekRIXTessStripeIter : public MekRIXTessIter {
 public:
  virtual int GetNbStri(int& total) const = 0;
  virtual int GetStriNbPts() const = 0;
  virtual void GetStriNuPts(int* numbers) const = 0;
  virtual void GetStriAllNuPts(int* counts, int* numbers) const = 0;
};

// The fan p0 p1 p2 p3 ... holds the triangles (p0, p1, p2), (p0, p2, p3) ...
class MekRIXTessFanIter : public MekRIXTessIter {
 public:
  virtual int GetNbFan(int& total) const = 0;
  virtual int GetFanNbPts() const = 0;
  virtual void GetFanNuPts(int* numbers) const = 0;
  virtual void GetFanAllNuPts(int* counts, int* numbers) const = 0;
};

// The parts of a face that could not be triangulated. A sound mesh has none.
class MekRIXTessPolyIter : public MekRIXTessIter {
 public:
  virtual int GetNbPoly(int& total) const = 0;
  virtual int GetPolyNbPts() const = 0;
  virtual void GetPolyNuPts(int* numbers) const = 0;
  virtual void GetPolyAllNuPts(int* counts, int* numbers) const = 0;
};

// The copies of one point, one for each face that has it.
class MekRIXTessPointPolyIter : public MekRIXTessIter {
 public:
  // The position that all the copies share, also when exhausted.
  virtual const double* GetPointXyz() const = 0;
  virtual const double* GetPointUv() const = 0;
  virtual bool GetPointNor(const MekMathVector*& normal) const = 0;
  virtual MekFace* GetFace() const = 0;

 protected:
  virtual void GetPointWidthUV(double& du, double& dv) const = 0;
};

// How an edge lies in the meshes of its faces. Its uses are numbered 1 and 2; a seam has both on one face.
class MekRIXTessEdgeIter {
 public:
  // The statuses of GetEdgeW.
  enum : short { kWNotFound = 0, kWKnown = 1, kWComputed = 2 };
  // What GetSameSens answers for a use that cannot exist.
  static constexpr unsigned char kNoSense = 255;

  virtual ~MekRIXTessEdgeIter() = default;

  // Null for a use that the edge does not have.
  virtual MekFace* GetFace(int use) const = 0;
  virtual MekPCurve* GetPCurve(int use) const = 0;
  // 1 when the use's points come in the edge's own direction, else 0.
  virtual unsigned char GetSameSens(int use) const = 0;
  virtual int GetEdgeNbPts(int use) const = 0;
  // The numbers of the edge's points in the mesh of the use's face.
  virtual void GetEdgeNuPts(int use, int* numbers) const = 0;
  // The parameters of the same points on the edge's curve. Use 0 gives those of an edge that has no face.
  virtual void GetEdgeW(int use, double* parameters, short* statuses) const = 0;
};

// Where a vertex lies: in the meshes of the faces round it, or on the curves of its edges.
class MekRIXTessVertexIter : public MekRIXTessIter {
 public:
  virtual int GetNbFace() const = 0;
  virtual MekFace* GetFace() const = 0;
  virtual MekPointOnEdgeCurve* GetPoec() const = 0;
  // The vertex's number in the mesh of the current face, and in those of all GetNbFace() faces.
  virtual void GetVertexNuPts(int& number) const = 0;
  virtual void GetVertexAllNuPts(int* numbers) const = 0;
  // Valid until the next call on any vertex iterator.
  virtual const double* GetVertexXyz() const = 0;
};
