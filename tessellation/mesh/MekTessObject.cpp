/*
 * Reads the tag from the geometry on each call, caching nothing.
 */
#include "tessellation/mesh/MekTessObject.h"

#include "platform/geometry/MekGeometry.h"

unsigned MekTessObject::GetTag() const { return _Geometry ? _Geometry->GetPersistentTag() : 0; }
