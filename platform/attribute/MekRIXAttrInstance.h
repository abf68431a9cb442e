#pragma once

#include "platform/geometry/MekRIXAttribute.h"
#include "platform/math/MekMathTransformation.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekStatus.h"

class MekCell;

// One copy made by a topological pattern: the rigid motion that takes the reference cells to the copy's cells. Counted,
// so that a face and its edges can share it.
class MekRIXInstance final : public MekBaseUnknown {
 public:
  // A new instance with one reference for the caller; null when the map is not a rigid motion (a turn without mirror
  // and a translation), which a pattern never makes.
  static MekRIXInstance* Create(const MekMathTransformation& transformation);

  // The map from the reference to the copy: points move, vectors turn. S_OK.
  MekStatus GetTransformation(MekMathTransformation& transformation) const {
    transformation = _Transformation;
    return S_OK;
  }

 private:
  explicit MekRIXInstance(const MekMathTransformation& transformation) : _Transformation(transformation) {}
  ~MekRIXInstance() override = default;

  MekMathTransformation _Transformation;
};

// What an instance cell knows of where it comes from: the pattern copy and the cell of the reference it copies.
struct MekRIXInstanceLink {
  MekRIXInstance* _Instance = nullptr;
  MekCell* _Reference = nullptr;
};

// The mark of a cell made by a pattern: a plain attribute that holds the cell's instance link. Each cell has its own,
// faces and edges alike.
class MekRIXAttrInstance final : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekRIXAttrInstance", "InternalRIXAttr", &MekRIXAttribute::_UAID};

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }

  // The link of the cell; null for a cell that no pattern made.
  static const MekRIXInstanceLink* GetInstanceLink(const MekCell& cell);
  // Marks the cell as a copy of the reference by the instance, which it takes a reference on: S_OK, or E_FAIL when
  // the cell already has a link, refuses attributes, or is its own reference, or when the two cells differ in
  // dimension.
  static MekStatus SetInstanceLink(MekCell& cell, MekRIXInstance& instance, MekCell& reference);

  ~MekRIXAttrInstance() override;

 private:
  MekRIXAttrInstance(MekRIXInstance& instance, MekCell& reference);

  MekRIXInstanceLink _Link;
};
