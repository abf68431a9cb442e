// The ids of the three families of cell cache attributes, and how a family's attribute is found on a cell and made
// for it. A cell carries at most one attribute of each family; its edge or face class is chosen by the cell's type.

#include "platform/topology/MekCell.h"
#include "tessellation/cache/MekRIXDeltaEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXDeltaFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXTessEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXTessFaceCacheAttribute.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAttribute.h"
#include "tessellation/cache/MekRIXUVFaceCacheAttribute.h"

namespace {

MekRIXAttribute* CreateNone() { return nullptr; }

// Secures a family's id once, after the id of stream attributes.
const MekRIXAttrId& SecureFamily(MekRIXAttrId& id, MekRIXAttrDefinition& definition, const char* className,
                                 const char* idName) {
  MekRIXAttrId::SecureInit(id, className, idName, &MekRIXStreamAttribute::MekRIXAttrIdSecureInit(), 1, &CreateNone, 0,
                           definition);
  return id;
}

template <class Family>
MekStatus FindFamilyOnCell(const MekCell& cell, Family*& out) {
  out = nullptr;
  // Every cache lookup passes here: count the family's attributes in place rather than list them.
  std::size_t count = 0;
  MekRIXAttribute* const found = cell.GetAttribute(Family::MekRIXAttrIdSecureInit(), count);
  if (count == 0) return S_FALSE;
  if (count > 1) return E_FAIL;
  // Only the family's own edge and face classes hold ids below its base id, so the id is the type test: no cast that
  // compares type names is needed on this path.
  out = static_cast<Family*>(found);
  return out ? S_OK : E_FAIL;
}

template <class Family, class Edge, class Face>
MekStatus CreateFamilyOnCell(MekCell& cell, Family*& out) {
  out = nullptr;
  Family* made = nullptr;
  if (cell.IsATypeOf(MekEdgeType))
    made = static_cast<Edge*>(Edge::Create());
  else if (cell.IsATypeOf(MekFaceType))
    made = static_cast<Face*>(Face::Create());
  else
    return E_FAIL;
  if (!made) return E_OUTOFMEMORY;
  // The cell holds the attribute alone; a refused one goes with the maker's reference, also when attaching it ran out
  // of memory.
  MekStatus attached = E_FAIL;
  try {
    attached = cell.AttachAttribute(*made);
  } catch (...) {
    made->Release();
    throw;
  }
  made->Release();
  if (attached != S_OK) return E_FAIL;
  out = made;
  return S_OK;
}

}  // namespace

const MekRIXAttrId& MekRIXDeltaCacheAttribute::MekRIXAttrIdSecureInit() {
  static const MekRIXAttrId& id =
      SecureFamily(_UAID, _Definition, "MekRIXDeltaCacheAttribute", "MekRIXDeltaCacheAttributeId");
  return id;
}

const MekRIXAttrId& MekRIXTessCacheAttribute::MekRIXAttrIdSecureInit() {
  static const MekRIXAttrId& id =
      SecureFamily(_UAID, _Definition, "MekRIXTessCacheAttribute", "MekRIXTessCacheAttributeId");
  return id;
}

const MekRIXAttrId& MekRIXUVCacheAttribute::MekRIXAttrIdSecureInit() {
  static const MekRIXAttrId& id =
      SecureFamily(_UAID, _Definition, "MekRIXUVCacheAttribute", "MekRIXUVCacheAttributeId");
  return id;
}

MekStatus MekRIXDeltaCacheAttribute::FindOnCell(const MekCell& cell, MekRIXDeltaCacheAttribute*& out) {
  return FindFamilyOnCell(cell, out);
}
MekStatus MekRIXTessCacheAttribute::FindOnCell(const MekCell& cell, MekRIXTessCacheAttribute*& out) {
  return FindFamilyOnCell(cell, out);
}
MekStatus MekRIXUVCacheAttribute::FindOnCell(const MekCell& cell, MekRIXUVCacheAttribute*& out) {
  return FindFamilyOnCell(cell, out);
}

MekStatus MekRIXDeltaCacheAttribute::CreateOnCell(MekCell& cell, MekRIXDeltaCacheAttribute*& out) {
  return CreateFamilyOnCell<MekRIXDeltaCacheAttribute, MekRIXDeltaEdgeCacheAttribute, MekRIXDeltaFaceCacheAttribute>(
      cell, out);
}
MekStatus MekRIXTessCacheAttribute::CreateOnCell(MekCell& cell, MekRIXTessCacheAttribute*& out) {
  return CreateFamilyOnCell<MekRIXTessCacheAttribute, MekRIXTessEdgeCacheAttribute, MekRIXTessFaceCacheAttribute>(cell,
                                                                                                                  out);
}
MekStatus MekRIXUVCacheAttribute::CreateOnCell(MekCell& cell, MekRIXUVCacheAttribute*& out) {
  return CreateFamilyOnCell<MekRIXUVCacheAttribute, MekRIXUVEdgeCacheAttribute, MekRIXUVFaceCacheAttribute>(cell, out);
}
