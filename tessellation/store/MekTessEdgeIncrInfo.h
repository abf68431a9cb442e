#pragma once

// What an incremental run did with an edge.
class MekTessEdgeIncrInfo {
 public:
  virtual ~MekTessEdgeIncrInfo() = default;

  // The caller supplied the edge's polyline.
  virtual bool IsKnown() const = 0;
  // The run changed the polyline that it was given.
  virtual bool HasChanged() const = 0;
  // False when new points could not be put on the known polyline.
  virtual bool IsUntouchedByWaterTight() const = 0;
};
