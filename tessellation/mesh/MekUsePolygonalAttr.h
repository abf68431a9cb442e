/*
 * Each attribute takes sole ownership of one query object, for an edge or for a face, and lends it
 * out as a raw pointer. That pointer is valid only as long as the attribute lives.
 */
#pragma once

// The attributes by which a caller hands the mesher a polyline or a mesh that it already has.

#include <memory>

#include "platform/geometry/MekRIXAttribute.h"

class MekTessEdgeQueryInterface;
class MekTessFaceQueryInterface;

class MekEdgeUsePolygonalAttr final : public MekRIXAttribute {
 public:
  // The id also serves as the answer of GetAttrId, and points to the id of the base class as its
  // parent.
  static constexpr MekRIXAttrId _UAID{"MekEdgeUsePolygonalAttr", "InternalRIXAttr", &MekRIXAttribute::_UAID};

  explicit MekEdgeUsePolygonalAttr(std::unique_ptr<MekTessEdgeQueryInterface> query);
  ~MekEdgeUsePolygonalAttr() override;

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  MekTessEdgeQueryInterface* GetQuery() const { return _Query.get(); }

 private:
  std::unique_ptr<MekTessEdgeQueryInterface> _Query;
};

class MekFaceUsePolygonalAttr final : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekFaceUsePolygonalAttr", "InternalRIXAttr", &MekRIXAttribute::_UAID};

  explicit MekFaceUsePolygonalAttr(std::unique_ptr<MekTessFaceQueryInterface> query);
  ~MekFaceUsePolygonalAttr() override;

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  MekTessFaceQueryInterface* GetQuery() const { return _Query.get(); }

 private:
  std::unique_ptr<MekTessFaceQueryInterface> _Query;
};
