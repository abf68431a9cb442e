#pragma once

// The attributes by which a caller hands the mesher a polyline or a mesh that it already has.

#include <memory>

#include "platform/geometry/MekRIXAttribute.h"

class MekTessEdgeQueryInterface;
class MekTessFaceQueryInterface;

class MekEdgeUsePolygonalAttr : public MekRIXAttribute {
 public:
  explicit MekEdgeUsePolygonalAttr(std::unique_ptr<MekTessEdgeQueryInterface> query);
  ~MekEdgeUsePolygonalAttr() override;

  MekTessEdgeQueryInterface* GetQuery() const { return _Query.get(); }

 private:
  std::unique_ptr<MekTessEdgeQueryInterface> _Query;
};

class MekFaceUsePolygonalAttr : public MekRIXAttribute {
 public:
  explicit MekFaceUsePolygonalAttr(std::unique_ptr<MekTessFaceQueryInterface> query);
  ~MekFaceUsePolygonalAttr() override;

  MekTessFaceQueryInterface* GetQuery() const { return _Query.get(); }

 private:
  std::unique_ptr<MekTessFaceQueryInterface> _Query;
};
