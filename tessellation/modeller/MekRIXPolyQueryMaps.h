#pragma once

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySupport.h"
#include "platform/system/MekList.h"

// What both modeller-side tessellators share in their polyhedral queries: the modeller cell behind an object's
// support, and the move of a list of handed-out objects into a map keyed by those cells.
namespace MekRIXPolyQueryMaps {

// The edge behind a curve's support, or null.
inline MekEdge* EdgeBehind(const MekIPolyCurve& curve) {
  MekRef<MekIPolySupport> support;
  curve.GetSupport(support);
  const MekIPolyCurveSupport* onCurve = support ? support->CastAsCurve() : nullptr;
  const MekIPolyRIXEdge* edge = onCurve ? onCurve->CastAsRIXEdge() : nullptr;
  return edge ? edge->GetEdge() : nullptr;
}

// The vertex behind a point's support, or null.
inline MekVertex* VertexBehind(const MekIPolyPoint& point) {
  MekRef<MekIPolySupport> support;
  point.GetSupport(support);
  const MekIPolyPointSupport* onPoint = support ? support->CastAsPoint() : nullptr;
  const MekIPolyRIXVertex* vertex = onPoint ? onPoint->CastAsRIXVertex() : nullptr;
  return vertex ? vertex->GetVertex() : nullptr;
}

// Enters every object of the list under the cell that keyOf finds for it (null when none), the map taking a
// reference of its own, then gives back the list's references and empties it.
template <class Map, class Object, class KeyOf>
void MoveIntoMap(MekListPtr<Object>& list, Map* map, KeyOf keyOf) {
  for (Object* object : list) {
    if (!object) continue;
    if (map) map->Insert(keyOf(*object), object);
    object->Release();
  }
  list.RemoveAll();
}

// Gives back the references of a list that the caller did not ask for.
template <class Object>
void ReleaseAll(MekListPtr<Object>& list) {
  for (Object* object : list)
    if (object) object->Release();
  list.RemoveAll();
}

}  // namespace MekRIXPolyQueryMaps
