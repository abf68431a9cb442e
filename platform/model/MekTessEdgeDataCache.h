#pragma once

#include <vector>

#include "platform/model/MekTessFaceDataCache.h"

// The cached polyline of an edge: float positions, and optionally the same in double precision, float tangents (one
// for each point, or one for all), and the W of each point on the edge's curve. It may hold a compact parameter
// subdivision, and its polyline in combined poly buffers.
class MekTessEdgeDataCache final : public MekTessDataCache {
 public:
  // A new empty cache with one reference for the caller.
  static MekTessEdgeDataCache* New();
  // The same, counted as an allocation that can be refused (then null).
  static MekTessEdgeDataCache* NewCounted();

  // New poly buffers of n points in the precision asked for, replacing any, which stay the cache's; null for a
  // negative count or refused memory.
  MekMathPolyBuffers* ReserveGeometryBuffers(int n, bool doublePrecision);

  int GetNbPoints() const {
    return static_cast<int>((_DoublePositions.empty() ? _Positions.size() : _DoublePositions.size()) / 3);
  }

  // The combined buffers of n points, made on the first call, with their coordinates, tangents or Ws to be filled
  // through the buffers' own update calls; null for a negative count or one that differs from the buffers'.
  MekMathPolyBuffers* NewVertexPositionCache(int n);
  MekMathPolyBuffers* NewVertexTangentCache(int n) { return NewVertexPositionCache(n); }
  MekMathPolyBuffers* NewVertexWParamCache(int n) { return NewVertexPositionCache(n); }
  // Room for the subdivision record, replacing any; null for a negative size.
  unsigned char* NewVertexSubdivisionCache(int size);

  void Stream(MekRIXStream& stream) const override;
  void UnStream(MekRIXStream& stream) override;

  std::vector<float> _Positions;
  std::vector<double> _DoublePositions;
  std::vector<float> _Tangents;
  std::vector<double> _Ws;
  std::vector<unsigned char> _Subdivision;
  MekRef<MekMathPolyBuffers> _PolyBuffers;

 private:
  ~MekTessEdgeDataCache() override = default;
  bool ReadRecord(MekRIXStream& stream);
  void Empty();
};
