/*
 * Keeps one pool and up to two views for reading edge after edge, with _Form naming the view that
 * holds the last successful read. Either key type can go through the one private template, and a
 * Read must succeed before the buffer queries have anything to answer from.
 */
#pragma once

#include <memory>

#include "tessellation/cache/CachePooled.h"
#include "tessellation/views/MekUVEdgeCacheReader.h"

class MekRIXUVEdgeCacheMemPool;
class MekRIXUVEdgeMeshBuffers2Impl;
class MekRIXUVEdgeMeshBuffersItf2;
class MekTessEdgeCacheBuffersView;

// The edge reader: a counted pool made with it, and a compressed and a classic view, each made at its first read
// and reused by the later ones.
class MekUVEdgeCacheReaderImpl final : public MekUVEdgeCacheReader, public MekCachePooled {
 public:
  explicit MekUVEdgeCacheReaderImpl(const MekRIXUVAbstractTopo& topology);
  // Must be defined where both view types are complete, since the unique_ptr members delete them
  // and this header only declares them.
  ~MekUVEdgeCacheReaderImpl() override;

  MekStatus Read(MekUVEdgeHandle edge, const MekTessellateParamCache& key,
                 const MekSoftwareConfiguration* configuration) override;
  MekStatus Read(MekUVEdgeHandle edge, const MekRIXUVParam& key,
                 const MekSoftwareConfiguration* configuration) override;

  unsigned GetNbPoints() const override;
  bool AreCoordsAvailable() const override;
  bool AreTangentsAvailable() const override;
  MekStatus GetParamSubdivision(const unsigned char*& bytes, unsigned& byteCount) const override;
  MekStatus GetBuffers(bool wantCoords, unsigned& coordCount, const double*& coords, bool wantTangents,
                       unsigned& tangentCount, const double*& tangents, bool wantParams, unsigned& paramCount,
                       const double*& params, bool& callerOwns) const override;

  // -1 before a successful read, 0 compressed, 1 classic.
  int GetCurrentForm() const { return _Form; }
  // Adds no reference, so the pointer is good only while something else holds the pool.
  const MekRIXUVEdgeCacheMemPool* GetPool() const { return _Pool; }

 private:
  template <class Key>
  MekStatus ReadUnder(MekUVEdgeHandle edge, const Key& key, const MekSoftwareConfiguration* configuration);
  // Gives the view in use through the common interface, so the queries need not tell the forms
  // apart.
  const MekRIXUVEdgeMeshBuffersItf2* Current() const;

  const MekRIXUVAbstractTopo& _Topology;
  // Counted by hand, unlike the views below, which are destroyed after the destructor's body has
  // run; the classic view holds its own reference on the pool, so the pool lasts as long as that
  // view.
  MekRIXUVEdgeCacheMemPool* _Pool;
  std::unique_ptr<MekRIXUVEdgeMeshBuffers2Impl> _Compressed;
  std::unique_ptr<MekTessEdgeCacheBuffersView> _Classic;
  int _Form = -1;
};
