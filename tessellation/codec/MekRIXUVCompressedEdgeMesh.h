#pragma once

#include <array>
#include <cstdint>

#include "tessellation/codec/MekRIXUVCompressedMeshBase.h"
#include "tessellation/codec/MekRIXUVGrowableArray.h"

class MekRIXUVEdgeMeshBasicItf;
class MekRIXUVTessCodeVersion;

// The compressed mesh of one edge: a point count, and optionally the points (floats, or quantised on a grid of a
// tenth of the model resolution inside a float box), the tangents (packed unit vectors) and the normalised parameters
// (doubles, or one compact subdivision). A part is present when its array holds elements; the points are floats or
// quantised, never both. Its blocks are reused across Resets.
class MekRIXUVCompressedEdgeMesh final : public MekRIXUVCompressedMeshBase {
 public:
  void Reset() override;
  // E_FAIL for a record that cannot be read back: fewer than 2 points, parts of the wrong length, a subdivision that
  // the stream needs and does not have, or a refused write.
  MekStatus Encode(MekRIXUVStreamWriter& writer, const MekRIXUVTessCodeVersion& codeVersion) override;
  // E_FAIL for bytes that do not form a record, E_OUTOFMEMORY when a part cannot be sized; the record is then Reset.
  // No part is sized beyond what the bytes left can fill.
  MekStatus Decode(MekRIXUVStreamReader& reader, const MekRIXUVTessCodeVersion& codeVersion,
                   MekRIXUVCacheMemPool* pool) override;

  std::uint32_t GetNbPoints() const { return _NbPoints; }
  const MekRIXUVGrowableFloatArray& GetFloatPoints() const { return _FloatPoints; }
  std::uint8_t GetQuantBits() const { return _QuantBits; }
  const std::array<float, 6>& GetQuantBox() const { return _QuantBox; }
  const MekRIXUVGrowableByteArray& GetQuantBytes() const { return _QuantBytes; }
  const MekRIXUVGrowableULongArray& GetTangents() const { return _Tangents; }
  const MekRIXUVGrowableDoubleArray& GetParams() const { return _Params; }
  const MekRIXUVGrowableByteArray& GetSubdivision() const { return _Subdivision; }

  bool HasQuantizedPoints() const { return !_QuantBytes.IsEmpty(); }
  bool HasFloatPoints() const { return !_FloatPoints.IsEmpty(); }
  bool HasTangents() const { return !_Tangents.IsEmpty(); }

 private:
  friend MekStatus CompressEdge(const MekRIXUVEdgeMeshBasicItf&, const MekRIXUVTessCodeVersion&,
                                MekRIXUVCompressedEdgeMesh&);
  class Reading;

  void ClearQuantized();

  std::uint32_t _NbPoints = 0;
  MekRIXUVGrowableFloatArray _FloatPoints;
  std::uint8_t _QuantBits = 0;
  std::array<float, 6> _QuantBox{};
  MekRIXUVGrowableByteArray _QuantBytes;
  MekRIXUVGrowableULongArray _Tangents;
  MekRIXUVGrowableDoubleArray _Params;
  MekRIXUVGrowableByteArray _Subdivision;
};

// Fills the record from an edge mesh view. The points are quantised when that saves bytes over floats, header
// included; a point outside the box falls back to floats with a warning.
MekStatus CompressEdge(const MekRIXUVEdgeMeshBasicItf& mesh, const MekRIXUVTessCodeVersion& codeVersion,
                       MekRIXUVCompressedEdgeMesh& record);
// The 3 N coordinates. The resolution must be the one of the compression, the model resolution of the edge.
MekStatus DecodeEdgePoints(MekRIXUVCacheMemPool* pool, const MekRIXUVCompressedEdgeMesh& record,
                           const MekRIXUVTessCodeVersion& codeVersion, double resolution, double* coordinates);
// The 3 N tangents; E_FAIL without them.
MekStatus DecodeEdgeTangents(const MekRIXUVCompressedEdgeMesh& record, double* tangents);
// Whether the decoded mesh B is the source mesh A within the tolerances of A's edge.
bool CompareEdgeMeshes(const MekRIXUVEdgeMeshBasicItf& source, const MekRIXUVEdgeMeshBasicItf& decoded);
