// The layout of a face's mesh kept for display.
//
// Display wants every triangle to face out of the material. The mesher's triangles follow the surface (Su × Sv), and
// O × h × (Su × Sv) points into the material, so the layout sign s = -(O × h) turns exactly the faces whose
// triangles would face inwards: for s = -1 the normals are negated and every triangle, strip and fan reversed.
//
// A strip cannot simply be read backwards: its triangles alternate, and a strip of even length read backwards keeps
// its orientation. A strip of 4 swaps its inner pair, one of 6 becomes two strips of 4, and any other even strip is
// cut after an odd number of indices, the first part reversed and the second, which repeats two indices of the first,
// kept in order. Odd strips are reversed. The older rule, under MekTessOldStrip, swaps indices in pairs. Strips of
// fewer than three indices hold no triangle and are copied as they are.

#include <algorithm>
#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/rebuild/MekFaceMeshWriter.h"
#include "tessellation/rebuild/MekRIXUVFaceTopology.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"

namespace {

void TurnStrip(std::span<const int> strip, bool pairSwap, std::vector<int>& counts, std::vector<int>& indices) {
  const auto keep = [&](auto first, auto last) {
    counts.push_back(static_cast<int>(last - first));
    indices.insert(indices.end(), first, last);
  };
  const std::size_t n = strip.size();
  if (n < 3) return keep(strip.begin(), strip.end());
  if (pairSwap) {
    std::vector<int> swapped(strip.begin(), strip.end());
    for (std::size_t i = 0; i + 1 < n; i += 2) std::swap(swapped[i], swapped[i + 1]);
    return keep(swapped.begin(), swapped.end());
  }
  if (n % 2 == 1) return keep(strip.rbegin(), strip.rend());
  if (n == 4) {
    const int turned[] = {strip[0], strip[2], strip[1], strip[3]};
    return keep(std::begin(turned), std::end(turned));
  }
  if (n == 6) {
    const int first[] = {strip[0], strip[2], strip[1], strip[3]};
    const int second[] = {strip[2], strip[4], strip[3], strip[5]};
    keep(std::begin(first), std::end(first));
    return keep(std::begin(second), std::end(second));
  }
  const std::size_t half = n / 2;
  const std::size_t cut = half % 2 == 1 ? half : half - 1;
  keep(std::make_reverse_iterator(strip.begin() + static_cast<std::ptrdiff_t>(cut)), strip.rend());
  keep(strip.begin() + static_cast<std::ptrdiff_t>(cut - 2), strip.end());
}

void Reverse(std::vector<int>& triangles) {
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t], triangles[t + 2]);
}

void ReverseFans(const std::vector<int>& counts, std::vector<int>& indices) {
  std::size_t start = 0;
  for (const int n : counts) {
    if (n > 1)
      std::reverse(indices.begin() + static_cast<std::ptrdiff_t>(start + 1),
                   indices.begin() + static_cast<std::ptrdiff_t>(start + n));
    start += static_cast<std::size_t>(n);
  }
}

}  // namespace

void MekRIXUVFaceTopology::TurnForDisplay(bool pairSwap) {
  Reverse(_Triangles);
  MekRIXUVFaceWTData::TurnStrips(_StripCounts, _StripIndices, pairSwap);
  ReverseFans(_FanCounts, _FanIndices);
}

void MekRIXUVFaceWTData::TurnStrips(std::vector<int>& counts, std::vector<int>& indices, bool pairSwap) {
  std::vector<int> newCounts, newIndices;
  newCounts.reserve(counts.size() + counts.size() / 2);
  newIndices.reserve(indices.size() + indices.size() / 2);
  std::size_t start = 0;
  for (const int n : counts) {
    TurnStrip(std::span(indices).subspan(start, static_cast<std::size_t>(n)), pairSwap, newCounts, newIndices);
    start += static_cast<std::size_t>(n);
  }
  counts = std::move(newCounts);
  indices = std::move(newIndices);
}

MekStatus MekFaceMeshWriter::FillDisplay(MekTessFaceDataCache& cache, bool planar, int pointCount,
                                         MekRIXTessPointIter* points, MekRIXTessStripeIter* strips,
                                         MekRIXTessFanIter* fans, MekRIXTessTrianIter* triangles,
                                         const MekRIXUVCommonSettings* settings, int sign) {
  if (!points || pointCount < 1 || points->GetNbPoint() != pointCount) return E_FAIL;
  MekMathPolyBuffers* buffers = cache.ReserveGeometryBuffers(pointCount, false, planar);
  float* coordinates = buffers ? buffers->GetVertexCoordinatesBuffer_ForUpdate() : nullptr;
  float* normals = buffers ? buffers->GetVertexVectorBuffer_ForUpdate() : nullptr;
  if (!coordinates || !normals) return E_OUTOFMEMORY;
  points->GetPointXyzAll(reinterpret_cast<float(*)[3]>(coordinates));

  if (planar) {
    points->Reset();
    const MekMathVector* normal = nullptr;
    if (!points->GetPointNor(normal) || !normal) return E_FAIL;
    normals[0] = static_cast<float>(sign * normal->GetX());
    normals[1] = static_cast<float>(sign * normal->GetY());
    normals[2] = static_cast<float>(sign * normal->GetZ());
  } else {
    points->GetPointNorAll(reinterpret_cast<float(*)[3]>(normals));
    if (sign == -1)
      for (int i = 0; i < 3 * pointCount; ++i) normals[i] = -normals[i];
  }

  if (settings && settings->GenerateVertexUVs()) {
    float* uvs = buffers->GetVertexFloatUVBuffer_ForUpdate();
    if (!uvs) return E_OUTOFMEMORY;
    for (points->Reset(); !points->IsExhausted(); points->GoToNext()) {
      const int k = points->GetPointNu();
      const double* uv = points->GetPointUv();
      if (!uv || k < 0 || k >= pointCount) return E_FAIL;
      uvs[2 * k] = static_cast<float>(uv[0]);
      uvs[2 * k + 1] = static_cast<float>(uv[1]);
    }
  }

  MekRIXUVFaceTopology topology;
  if (!topology.Read(pointCount, strips, fans, triangles)) return E_FAIL;
  if (sign == -1) topology.TurnForDisplay(MekTessSwitches::OldStrip);
  topology.WriteTo(*buffers);
  return S_OK;
}

MekStatus MekRIXUVFaceWTData::StoreDataForGeomVisu(unsigned char planar, int pointCount, MekRIXTessPointIter* points,
                                                   int /*stripCount*/, MekRIXTessStripeIter* strips, int /*fanCount*/,
                                                   MekRIXTessFanIter* fans, int /*polygonCount*/,
                                                   MekRIXTessPolyIter* /*polygons*/, int /*triangleCount*/,
                                                   MekRIXTessTrianIter* triangles,
                                                   const MekRIXUVCommonSettings* settings, const int* /*format*/) {
  if (!_Face) return E_FAIL;
  MekRef<MekTessFaceDataCache> cache =
      MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(static_cast<int>(_Uses.size()), true));
  if (!cache) return E_OUTOFMEMORY;
  const int sign = -(_OrientationWrtSurf * _Orientation);
  const MekStatus filled =
      MekFaceMeshWriter::FillDisplay(*cache, planar != 0, pointCount, points, strips, fans, triangles, settings, sign);
  if (filled != S_OK) return filled;
  cache->_PolyBuffers->SetOrientation(static_cast<short>(-_Orientation));
  // The mark tells the readers of the cache which layout they have, and which way it was turned.
  cache->SetLayoutMark(static_cast<short>(sign));
  _DataCache = std::move(cache);
  _TrianglesOrientedAsSurf = 0;
  return S_OK;
}
