#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"

// Small pieces for the tests of cache items, item lists and cache attributes.

// A classic key of that sag (angle 0.5, step 10, no options), a UV key of compressed meshes (format 1) and a UV key of
// classic meshes (format 0).
MekTessellateParamCache ClassicKey(double sag);
MekRIXUVParam CompressedKey(double sag);
MekRIXUVParam ClassicUVKey(double sag);

// A face cache of one triangle and an edge cache of two points.
MekRef<MekTessFaceDataCache> SmallFaceCache();
MekRef<MekTessEdgeDataCache> SmallEdgeCache();

// A blob booked as the codec books them, holding the bytes; the item that takes it frees it.
unsigned char* BookedBlob(const std::vector<unsigned char>& bytes);

std::vector<unsigned char> BytesOf(const MekRIXStream& stream);

// A stream of a model being saved or loaded: associated with a container of resolution 0.001, at a stream level.
struct ModelStream {
  explicit ModelStream(MekRIXLevel level = GetKvdRIXLevel());
  ModelStream(const std::vector<unsigned char>& bytes, MekRIXLevel level = GetKvdRIXLevel());

  std::unique_ptr<MekGeoFactory> _Container = std::make_unique<MekGeoFactory>();
  MekRIXStream _Stream;
};
