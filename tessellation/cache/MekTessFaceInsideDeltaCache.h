#pragma once

#include <memory>

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"

class MekEdge;
class MekRIXStream;

// The inside deltas of a face: for each edge of the face, the edge parameters that the face's mesh puts inside the
// edge and that the edge's own cached polyline lacks. Filed like any data cache, and streamed with the model in a
// record of its own. Counted; it cannot be copied.
class MekTessFaceInsideDeltaCache final : public MekTessDataCache {
 public:
  MekTessFaceInsideDeltaCache() = default;

  // Records a copy of the list under the edge's tag. An edge already recorded keeps its first list; without memory
  // for the map, nothing is recorded.
  void SetDeltaOnEdge(const MekEdge& edge, const MekRawColldouble& params);
  // The list recorded under the edge's tag, or null.
  const MekRawColldouble* GetDeltaOnEdge(const MekEdge& edge) const;
  // The sum of the sizes of all recorded lists.
  int DeltaCount() const;
  unsigned char IsEmpty() const { return !_DeltaOnEdge || _DeltaOnEdge->Size() == 0; }
  // The number of edges recorded.
  int EdgeCount() const { return _DeltaOnEdge ? _DeltaOnEdge->Size() : 0; }

  // The record: version, edge count, and for each edge its tag, its value count and its values, as doubles or, under
  // the switch UseMekDoubleCompactor, the first two as doubles and the others through the double compactor. Each call
  // also writes a size line to the trace stream, and each edge its lines under the switch InsideDeltaCacheTrace.
  void Stream(MekRIXStream& stream) const override;
  // Reads the record into an empty cache, in the form that UseMekDoubleCompactor selects. Counts that the bytes left
  // cannot hold put the stream in its failed state before anything is allocated, and reading stops at the first
  // failed read, keeping what was read before it. A tag read twice keeps its first list.
  void UnStream(MekRIXStream& stream) override;

 private:
  struct DeleteLists {
    void operator()(MekMapOfIntToPtr* map) const;
  };
  using EdgeMap = std::unique_ptr<MekMapOfIntToPtr, DeleteLists>;

  ~MekTessFaceInsideDeltaCache() override = default;

  static const MekRawColldouble* ListOf(const void* entry) { return static_cast<const MekRawColldouble*>(entry); }
  bool MakeMap();

  EdgeMap _DeltaOnEdge;
};
