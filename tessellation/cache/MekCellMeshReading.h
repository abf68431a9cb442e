#pragma once

#include "platform/system/MekStatus.h"

class MekCell;
class MekEdge;
class MekFace;
class MekRIXUVEdgeCacheMemPool;
class MekRIXUVEdgeCacheReadAccess2;
class MekRIXUVEdgeMeshBuffersItf;
class MekRIXUVFaceCacheMemPool;
class MekRIXUVFaceCacheReadAccess2;
class MekRIXUVFaceMeshBuffersItf;
class MekRIXUVParam;
class MekRIXUVTopoRIXImpl;
class MekSoftwareConfiguration;
class MekTessDataCache;
class MekTessFaceDataCache;
class MekTessellateParamCache;

// The types that reading one kind of cell goes through.
struct MekEdgeMeshCells {
  using Cell = MekEdge;
  using Pool = MekRIXUVEdgeCacheMemPool;
  using ReadAccess = MekRIXUVEdgeCacheReadAccess2;
  using Buffers = MekRIXUVEdgeMeshBuffersItf;
};

struct MekFaceMeshCells {
  using Cell = MekFace;
  using Pool = MekRIXUVFaceCacheMemPool;
  using ReadAccess = MekRIXUVFaceCacheReadAccess2;
  using Buffers = MekRIXUVFaceMeshBuffersItf;
};

// What an edge or face access of the UV or classic family keeps for reading its cells back: a decoding pool, a
// topology over the modeller's cells and a read access over that topology, each made at its first need and kept
// across cells. The topology keeps the resolution it was made with. Destroying the holder lets go of the pool and
// deletes the read access and the topology. Never copied.
template <class Kind>
class MekCellMeshReading {
 public:
  using Cell = typename Kind::Cell;
  using Pool = typename Kind::Pool;
  using ReadAccess = typename Kind::ReadAccess;
  using Buffers = typename Kind::Buffers;

  MekCellMeshReading() = default;
  ~MekCellMeshReading();
  MekCellMeshReading(const MekCellMeshReading&) = delete;
  MekCellMeshReading& operator=(const MekCellMeshReading&) = delete;

  // Null when it cannot be made.
  Pool* GetMemPool() const;
  // S_OK when a pool is held, else E_FAIL; nothing is let go before the holder goes.
  MekStatus ReleaseMemPool() const { return _Pool ? S_OK : E_FAIL; }
  // Made with the resolution that resolve() answers, asked only when the topology is made; null when it cannot be.
  template <class Resolve>
  MekRIXUVTopoRIXImpl* GetTopo(Resolve resolve) const {
    if (!_Topology) _Topology = MakeTopology(resolve());
    return _Topology;
  }
  // Made over the topology at the first call; null without a topology.
  ReadAccess* GetReadAccess2(MekRIXUVTopoRIXImpl* topology) const;

  // The cell's entry under the key read by the read access, which gets the cell, of the kind, as its handle, and handed
  // out in the first-generation adapter, which owns the view. E_FAIL without a cell or a read access, or when the
  // adapter cannot be had; a failed read as it came, with out null; S_OK and null for a success without a view.
  MekStatus GetBuffersFromCache(MekCell* cell, ReadAccess* access, const MekRIXUVParam& key,
                                const MekSoftwareConfiguration* configuration, Buffers*& out) const;
  MekStatus GetBuffersFromCache(MekCell* cell, ReadAccess* access, const MekTessellateParamCache& key,
                                const MekSoftwareConfiguration* configuration, Buffers*& out) const;

 private:
  static MekRIXUVTopoRIXImpl* MakeTopology(double resolution);
  template <class Key>
  MekStatus Read(MekCell* cell, ReadAccess* access, const Key& key, const MekSoftwareConfiguration* configuration,
                 Buffers*& out) const;

  mutable Pool* _Pool = nullptr;
  mutable MekRIXUVTopoRIXImpl* _Topology = nullptr;
  mutable ReadAccess* _ReadAccess = nullptr;
};

extern template class MekCellMeshReading<MekEdgeMeshCells>;
extern template class MekCellMeshReading<MekFaceMeshCells>;

// The reading half of an edge or face access over its family's base, which binds the cell and computes the
// resolution: the pool, the topology and the read access, and the read of the bound cell's entry.
template <class Kind, class Base>
class MekCellMeshAccess : public Base {
 public:
  typename Kind::Pool* GetMemPool() const { return _Reading.GetMemPool(); }
  // Null without a cell.
  MekRIXUVTopoRIXImpl* GetTopo() const {
    if (!this->GetCell()) return nullptr;
    return _Reading.GetTopo([this] { return const_cast<MekCellMeshAccess*>(this)->Resolution(); });
  }
  // Null without a topology.
  typename Kind::ReadAccess* GetReadAccess2() const { return _Reading.GetReadAccess2(GetTopo()); }
  // S_OK when the access holds a pool, else E_FAIL; the pool stays until the access is destroyed.
  MekStatus ReleaseMemPool() const { return _Reading.ReleaseMemPool(); }

 protected:
  // The bound cell's attribute of the family, looked up without creation, and what the lookup answers of its list
  // and the access's resolution: a failing attribute lookup as it came, and no attribute as that lookup said (S_FALSE),
  // or E_FAIL when it said S_OK, as in container mode.
  template <class Attribute, class Lookup>
  MekStatus InAttribute(Lookup lookup) const {
    auto* self = const_cast<MekCellMeshAccess*>(this);
    Attribute* attribute = nullptr;
    const MekStatus found = self->FindAttribute(attribute);
    if (MekFailed(found)) return found;
    if (!attribute) return found == S_OK ? E_FAIL : found;
    return lookup(attribute->GetItemList(), self->Resolution());
  }

  // The bound cell's entry in the first-generation adapter, which the caller deletes.
  template <class Key>
  MekStatus ReadBuffers(const Key& key, const MekSoftwareConfiguration* configuration,
                        typename Kind::Buffers*& out) const {
    return _Reading.GetBuffersFromCache(this->GetCell(), GetReadAccess2(), key, configuration, out);
  }

 private:
  MekCellMeshReading<Kind> _Reading;
};

// The face cache of what an item list's GetDataCache answered, whose reference passes to out: a failure or S_FALSE as
// it came, with out null; E_FAIL for success without a face cache (the item of an edge, or one that holds a blob).
MekStatus MekAsFaceCache(MekStatus status, MekTessDataCache* cache, const MekTessFaceDataCache*& out);
