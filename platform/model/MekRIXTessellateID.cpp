/*
 * Compares and assigns polygon identifiers through the base class; SameKind converts the other
 * side first, and its null makes a comparison answer 0 and an assignment change nothing.
 */
#include "platform/model/MekRIXTessellateID.h"

MekRIXTessellateID& MekTessellatePolyID::operator=(const MekRIXTessellateID& other) {
  // The converted type selects the memberwise overload; assigning other itself would call this
  // operator again without end.
  if (const auto* same = SameKind<MekTessellatePolyID>(*this, other)) *this = *same;
  return *this;
}

int MekTessellatePolyID::operator==(const MekRIXTessellateID& other) const {
  const auto* same = SameKind<MekTessellatePolyID>(*this, other);
  return same && same->_Tag == _Tag && same->_Orientation == _Orientation;
}

int MekTessellatePolyID::operator<(const MekRIXTessellateID& other) const {
  const auto* same = SameKind<MekTessellatePolyID>(*this, other);
  // The tag decides first: (4, 9) is less than (5, 1), and (5, 1) less than (5, 2).
  return same && (_Tag != same->_Tag ? _Tag < same->_Tag : _Orientation < same->_Orientation);
}

unsigned char MekTessellatePolyID::AreSettingsEqual(const MekRIXTessellateID& other) const {
  const auto* same = SameKind<MekTessellatePolyID>(*this, other);
  // Orientation is left out, so (7, 1) and (7, -1) match here though == tells them apart.
  return same && same->_Tag == _Tag;
}
