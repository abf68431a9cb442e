#pragma once

class MekTessPoint;

// A walk over the points of a polyline.
class MekTessPointIterator {
 public:
  // Null once exhausted.
  virtual MekTessPoint* GetPoint() const = 0;
  virtual void GetPointXyz(double xyz[3]) const = 0;
  virtual void GetPointUv(double uv[2]) const = 0;
  // The number of the segment that ends at the current point.
  virtual int GetIdxLine() const = 0;
  virtual void GoToNext() = 0;
  virtual bool IsExhausted() const = 0;

 protected:
  ~MekTessPointIterator() = default;
};
