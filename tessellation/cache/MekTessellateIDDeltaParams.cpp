/*
 * Copies, compares and orders the identifiers of delta tessellations. Copies duplicate the list,
 * while the object pointer is shared and serves only as an address that is compared, never
 * followed. Both == and < first establish that the other identifier is of the same class, then go
 * from orientation to address to list, so the lists are read only when the rest agrees.
 */
#include "tessellation/cache/MekTessellateIDDeltaParams.h"

#include <functional>

namespace {

std::unique_ptr<MekRawColldouble> CopyOf(const MekRawColldouble* list) {
  return list ? std::make_unique<MekRawColldouble>(*list) : nullptr;
}

}  // namespace

MekTessellateIDDeltaParams::MekTessellateIDDeltaParams(const void* cachePtr, int orientation, MekRawColldouble* deltas)
    : _CachePtr(cachePtr), _Orientation(orientation), _Deltas(deltas) {}

MekTessellateIDDeltaParams::MekTessellateIDDeltaParams(const MekTessellateIDDeltaParams& other)
    : MekRIXTessellateID(other),
      _CachePtr(other._CachePtr),
      _Orientation(other._Orientation),
      _Deltas(CopyOf(other._Deltas.get())) {}

MekTessellateIDDeltaParams& MekTessellateIDDeltaParams::operator=(const MekTessellateIDDeltaParams& other) {
  // Without this exit, the reset below would destroy the very list about to be copied.
  if (this == &other) return *this;
  _Deltas.reset();
  _CachePtr = other._CachePtr;
  _Orientation = other._Orientation;
  _Deltas = CopyOf(other._Deltas.get());
  return *this;
}

MekRIXTessellateID& MekTessellateIDDeltaParams::operator=(const MekRIXTessellateID& other) {
  // *same has the derived type, so this assignment picks the overload above instead of calling
  // itself.
  if (const auto* same = SameKind<MekTessellateIDDeltaParams>(*this, other)) *this = *same;
  return *this;
}

int MekTessellateIDDeltaParams::operator==(const MekRIXTessellateID& other) const {
  const auto* same = SameKind<MekTessellateIDDeltaParams>(*this, other);
  if (!same) return 0;
  if (OrientationsDiffer(_Orientation, same->_Orientation)) return 0;
  if (_CachePtr != same->_CachePtr) return 0;
  // Null matches only null: a null list and an empty one differ, although HasDelta is false for
  // both.
  if (!_Deltas || !same->_Deltas) return !_Deltas && !same->_Deltas;
  return _Deltas->Compare(*same->_Deltas) == 0;
}

int MekTessellateIDDeltaParams::operator<(const MekRIXTessellateID& other) const {
  const auto* same = SameKind<MekTessellateIDDeltaParams>(*this, other);
  if (!same) return 0;
  if (OrientationsDiffer(_Orientation, same->_Orientation)) return _Orientation < same->_Orientation;
  // std::less orders pointers to unrelated objects, for which the built-in < guarantees no order.
  if (_CachePtr != same->_CachePtr) return std::less<const void*>()(_CachePtr, same->_CachePtr);
  if (!_Deltas || !same->_Deltas) return !_Deltas && same->_Deltas;
  return _Deltas->Compare(*same->_Deltas) == -1;
}

unsigned char MekTessellateIDDeltaParams::AreSettingsEqual(const MekRIXTessellateID& other) const {
  const auto* same = SameKind<MekTessellateIDDeltaParams>(*this, other);
  return same && same->_CachePtr == _CachePtr;
}
