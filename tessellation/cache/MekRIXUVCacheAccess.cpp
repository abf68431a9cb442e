// The UV access puts each operation to the cell's UV attribute. Its items need no check-level flag: they match only
// when made by the code level in effect at the configuration's level.

#include "tessellation/cache/MekRIXUVCacheAccess.h"

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekCell.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"

MekRIXUVCacheAccess::~MekRIXUVCacheAccess() { _Binding.Reset(); }

MekStatus MekRIXUVCacheAccess::FindOrCreateAttribute(MekRIXUVCacheAttribute*& out, unsigned char create) {
  return _Binding.FindOrCreate(out, create);
}

void MekRIXUVCacheAccess::DetachIfEmpty(MekRIXUVCacheAttribute& attribute) { _Binding.DetachIfEmpty(attribute); }

MekStatus MekRIXUVCacheAccess::AddRefCacheItem(const MekRIXUVParam& key,
                                               const MekSoftwareConfiguration* configuration) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().AddRef(key, configuration, Resolution());
}

MekStatus MekRIXUVCacheAccess::AddToCellCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              MekTessDataCache* cache) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus made = FindOrCreateAttribute(attribute, 1); made != S_OK) return MekFailed(made) ? made : E_FAIL;
  return attribute->GetItemList().AddOrOverwrite(key, configuration, Resolution(), cache, GetCell());
}

MekStatus MekRIXUVCacheAccess::GetDataCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                            const MekTessDataCache*& out) {
  out = nullptr;
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  MekTessDataCache* cache = nullptr;
  const MekStatus status = attribute->GetItemList().GetDataCache(key, configuration, Resolution(), GetCell(), cache);
  out = cache;
  return status;
}

MekStatus MekRIXUVCacheAccess::GetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                             unsigned char& flag) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().GetPersistent(key, configuration, Resolution(), flag);
}

unsigned char MekRIXUVCacheAccess::IsCacheAvailable(const MekRIXUVParam& key,
                                                    const MekSoftwareConfiguration* configuration) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (FindAttribute(attribute) != S_OK) return 0;
  return attribute->GetItemList().IsAvailable(key, configuration, Resolution());
}

MekStatus MekRIXUVCacheAccess::ReleaseCacheItem(const MekRIXUVParam& key,
                                                const MekSoftwareConfiguration* configuration) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  const MekStatus status = attribute->GetItemList().Release(key, configuration, Resolution());
  DetachIfEmpty(*attribute);
  return status;
}

MekStatus MekRIXUVCacheAccess::RemoveFromCache(const MekRIXUVParam& key,
                                               const MekSoftwareConfiguration* configuration) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  const MekStatus status = attribute->GetItemList().Remove(key, configuration, Resolution());
  DetachIfEmpty(*attribute);
  return status;
}

MekStatus MekRIXUVCacheAccess::SetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                             unsigned char flag) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().SetPersistent(key, configuration, Resolution(), flag);
}

namespace {

// The cell's UV attribute: S_FALSE without one, a failing lookup's result, E_FAIL for success without an attribute.
MekStatus FindOnCell(const MekCell* cell, MekRIXUVCacheAttribute*& attribute) {
  attribute = nullptr;
  if (!cell) return E_FAIL;
  const MekStatus status = MekRIXUVCacheAttribute::FindOnCell(*cell, attribute);
  if (status != S_OK) return status;
  return attribute ? S_OK : E_FAIL;
}

}  // namespace

MekStatus MekRIXUVCacheAccess::GetClassicCacheOfCell(const MekCell* cell, const MekRIXUVParam& key,
                                                     const MekSoftwareConfiguration* configuration, double resolution,
                                                     const MekTessDataCache*& out) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindOnCell(cell, attribute); found != S_OK) return found;
  out = nullptr;
  MekTessDataCache* cache = nullptr;
  const MekStatus status = attribute->GetItemList().GetDataCache(key, configuration, resolution, cell, cache);
  out = cache;
  return status;
}

MekStatus MekRIXUVCacheAccess::GetMeshBufferOfCell(const MekCell* cell, const MekRIXUVParam& key,
                                                   const MekSoftwareConfiguration* configuration, double resolution,
                                                   unsigned& size, const unsigned char*& blob,
                                                   MekRIXUVTessCodeVersion& version) {
  MekRIXUVCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindOnCell(cell, attribute); found != S_OK) return found;
  std::uint32_t size32 = 0;
  const MekStatus status =
      attribute->GetItemList().GetMeshBuffer(key, configuration, resolution, size32, blob, version);
  size = size32;
  return status;
}
