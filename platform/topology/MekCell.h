#pragma once

#include <span>
#include <vector>

#include "platform/geometry/MekGeometry.h"
#include "platform/math/MekMathBox.h"
#include "platform/topology/MekDomain.h"

class MekBody;

// Where a domain lies on the cell that it bounds (its location code, kind or loop type).
enum MekLocation : short { MekLocationHole = -1, MekLocationOuter = 1, MekLocationInside = 2 };

struct MekBoundary {
  MekDomain* _Domain;
  MekLocation _Location;
};

// A vertex, an edge, a face or a volume.
class MekCell : public MekKindOf<MekGeometry, MekCellType> {
 public:
  virtual int GetDimension() const = 0;

  // The point, curve or surface of the cell, exact or polyhedral; null for a volume.
  virtual MekGeometry* GetGeometry() const = 0;
  virtual MekImplementationType GetImplementationType() const { return MekClassicImplementation; }

  // From samples of the geometry: close, but not sure to hold every point.
  virtual MekMathBox GetBoundingBox() const = 0;

  // The domains that bound a face or a volume. A face lists its outer loop, its holes, the edges lying in it, then the
  // vertices lying in it. The bounding cells are walked as
  //   for (const auto [domain, location] : face.GetBoundaries())
  //     for (const auto [cell, sense] : domain->GetCells()) ...
  std::span<const MekBoundary> GetBoundaries() const { return _Boundaries; }
  int GetNbDomains() const { return static_cast<int>(_Boundaries.size()); }
  void AddBoundary(MekDomain& domain, MekLocation location);

  // The edges and faces of the body that this cell bounds, each once; an edge comes just before its faces.
  // A null body stands for every body.
  std::vector<MekCell*> GetCellsAround(const MekBody* body) const;

  // The neighbours of a face or an edge: the other cells of its dimension in the body that share one of its bounding
  // cells, each once, in the order of its boundaries. A null body stands for every body.
  std::vector<MekCell*> GetNeighbours(const MekBody* body) const;

 protected:
  void BoundBy(MekCell& boundingCell);

 private:
  std::vector<MekBoundary> _Boundaries;
  std::vector<MekCell*> _BoundedCells;
};
