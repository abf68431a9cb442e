#pragma once

#include <span>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekList.h"
#include "platform/system/MekStatus.h"

class MekEdge;
class MekFace;
class MekRIXDeltaCacheAccess;
class MekSoftwareConfiguration;
class MekTessDataCache;
class MekTessFaceInsideDeltaCache;
class MekTessellateParamCache;

// One face's inside-delta cache as the delta queries of both modeller-side tessellators read it: through the
// caller's delta access, under the key, at any level, and held until the reading goes or reads another face.
class MekTessFaceDeltaReading {
 public:
  // Points the access at the face and reads its delta cache; the read's answer.
  MekStatus Read(MekRIXDeltaCacheAccess& access, MekFace& face, const MekTessellateParamCache& key,
                 const MekSoftwareConfiguration* configuration);
  // The cache read, or null.
  const MekTessFaceInsideDeltaCache* Deltas() const { return _Deltas; }
  // Whether the cache read records a list for some edge.
  bool HoldsDeltas() const;
  // The list that a cache holding deltas records for the edge; null without one.
  const MekRawColldouble* OnEdge(const MekEdge& edge) const;

 private:
  MekRef<const MekTessDataCache> _Cache;
  const MekTessFaceInsideDeltaCache* _Deltas = nullptr;
};

// A face's data cache and its combined poly buffers, held for the holder's life, read line by line.
class MekTessFaceMeshLines {
 public:
  // Takes over the caller's reference on the cache, which may be null.
  explicit MekTessFaceMeshLines(const MekTessDataCache* cache);
  bool HasBuffers() const { return static_cast<bool>(_Buffers); }
  // The face's line along the edge, as curve parameters; empty without one.
  std::span<const double> LineOf(const MekEdge& edge) const;
  // The Ws of an edge's data cache, as many as its points; empty without its buffers.
  static std::span<const double> WsOf(const MekTessDataCache* edgeCache);

 private:
  MekRef<const MekTessDataCache> _Cache;
  MekRef<const MekMathPolyBuffers> _Buffers;
};

// The faces of an edge record's uses, in the order of its chain, leaving one face out; for the records of either
// family of working data.
template <class EdgeData>
std::vector<MekFace*> MekTessFacesAlong(const EdgeData& edgeData, const MekFace* leftOut) {
  std::vector<MekFace*> faces;
  for (auto* use = edgeData.GetFirstCurveWTData(); use; use = use->GetNext())
    if (MekFace* face = use->GetFaceWTData() ? use->GetFaceWTData()->GetFace() : nullptr; face && face != leftOut)
      faces.push_back(face);
  return faces;
}

// Each edge of a face record, by its use's place from 0, with each other face along it.
struct MekTessNeighbourAlong {
  unsigned _Use;
  MekEdge* _Edge;
  MekFace* _Face;
};
template <class FaceData>
std::vector<MekTessNeighbourAlong> MekTessNeighboursAlong(const FaceData& faceData) {
  std::vector<MekTessNeighbourAlong> around;
  for (unsigned k = 0; k < faceData.GetNbCrvs(); ++k) {
    const auto* use = faceData.GetCrvWTData(k + 1);
    const auto* edgeData = use ? use->GetEdgeWTData() : nullptr;
    if (!edgeData || !edgeData->GetEdge()) continue;
    for (MekFace* other : MekTessFacesAlong(*edgeData, faceData.GetFace()))
      around.push_back({k, edgeData->GetEdge(), other});
  }
  return around;
}
