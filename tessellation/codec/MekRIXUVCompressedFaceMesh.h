#pragma once

#include <cstdint>

#include "tessellation/codec/MekRIXUVCompressedMeshBase.h"
#include "tessellation/codec/MekRIXUVGrowableArray.h"

// What a face record keeps for one edge use: the face mesh's point count along it, how many of those points the edge
// mesh lacks (deltas), and the points' parameters. Arrays are referred to by offset into the record's storages.
struct MekRIXUVFaceEdgeRecord {
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The record lists its points' vertex numbers: no edge mesh can be relied on for them.
  unsigned char _Explicit = 0;
  std::uint32_t _NbPoints = 0;
  std::uint32_t _NbDeltas = 0;
  std::uint32_t _EdgeTag = 0;
  // Bytes of the compact parameter subdivision; 0 when the parameters are doubles.
  std::uint32_t _SubdivisionSize = 0;
  std::uint32_t _PointNumbers = kNone;
  std::uint32_t _PointTangents = kNone;
  // The delta points' tangents are stored.
  unsigned char _TangentsKept = 0;
  std::uint32_t _Subdivision = kNone;
  std::uint32_t _Parameters = kNone;

  bool HasSubdivision() const { return _SubdivisionSize > 0 && _Subdivision != kNone; }
  bool HasParameters() const { return _Parameters != kNone; }
};

// A face's mesh in the UV cache. It stores the triangles as a connectivity block, the inner vertices' positions, their
// surface parameters (explicit or on a grid), one packed normal per vertex, and, per boundary edge use, only what the
// edge's own cached mesh lacks. Vertices are numbered boundary first, then inner in the order the C ops bring them.
class MekRIXUVCompressedFaceMesh final : public MekRIXUVCompressedMeshBase {
 public:
  MekRIXUVCompressedFaceMesh();

  // Empties every array but the explicit point numbers' storage, which a later fill sizes anew.
  void Reset() override;
  // E_FAIL, writing nothing more, when a record lacks the parameters its form needs or a write is refused.
  MekStatus Encode(MekRIXUVStreamWriter& writer, const MekRIXUVTessCodeVersion& codeVersion) override;
  // E_FAIL for any count that the bytes left cannot hold or that does not fit the others; raises out-of-memory when
  // storage cannot be sized. The pool lends its scratch words to the edge tags.
  MekStatus Decode(MekRIXUVStreamReader& reader, const MekRIXUVTessCodeVersion& codeVersion,
                   MekRIXUVCacheMemPool* pool) override;

  // Counts of the connectivity block: edge uses E, vertices V, inner vertices I. Zero without a block.
  std::uint32_t GetNbEdges() const;
  std::uint32_t GetNbVertices() const;
  std::uint32_t GetNbInnerVertices() const;
  std::uint32_t GetNbBoundaryVertices() const { return GetNbVertices() - GetNbInnerVertices(); }
  std::uint32_t GetW1() const;
  // The delta points of every record.
  std::uint64_t GetNbDeltas() const;

  std::uint32_t _GridBlockSize = 0;
  unsigned char _F1 = 1;
  unsigned char _F2 = 0;
  unsigned char _QBitsPerPoint = 0;
  float _QBox[6] = {};
  MekRIXUVGrowableByteArray _QBytes;
  MekRIXUVGrowableByteArray _EdgeBreaker;
  MekRIXUVGrowableFloatArray _Floats;
  MekRIXUVGrowableArray<MekRIXUVFaceEdgeRecord> _Records;
  MekRIXUVGrowableDoubleArray _EdgeParams;
  MekRIXUVGrowableDoubleArray _InnerParams;
  MekRIXUVGrowableByteArray _EdgeSubdivisions;
  MekRIXUVGrowableULongArray _Normals;
  MekRIXUVGrowableULongArray _EdgeTangents;
  MekRIXUVGrowableByteArray _GridBlock;
  MekRIXUVGrowableULongArray _ExplicitNumbers;
  MekRIXUVGrowableULongArray _DeltaTangents;
};
