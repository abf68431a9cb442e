// The decoders of a face record's stored values. Coordinates are read back from their quantised bits over the box
// that the record stores, with widths that both sides recompute from that box and the resolution; a record whose
// widths or byte count do not match fails rather than reading a wrong grid or past its array.

#include "tessellation/codec/MekRIXUVFaceMeshDecompressor2.h"

#include <algorithm>

#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVSurfParamSubdivision.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

// Word i fills out[3i] to out[3i + 2], so word 2 lands in out[6], out[7] and out[8]. Nothing is
// checked here: the caller must hold n words and room for 3 n doubles, which DecodeNormalsFrom
// verifies for the words before it calls.
void MekRIXUVFaceMeshDecompressor2::UnpackNormals(std::uint32_t n, const std::uint32_t* words, double* out) {
  for (std::uint32_t i = 0; i < n; ++i) UnpackUnitVector(words[i], out[3 * i], out[3 * i + 1], out[3 * i + 2]);
}

MekStatus MekRIXUVFaceMeshDecompressor2::DecodeNormals(const MekRIXUVCompressedFaceMesh& record, std::uint32_t n,
                                                       double* out) {
  return DecodeNormalsFrom(record, 0, n, out);
}

MekStatus MekRIXUVFaceMeshDecompressor2::DecodeNormalsFrom(const MekRIXUVCompressedFaceMesh& record,
                                                           std::uint32_t first, std::uint32_t n, double* out) {
  // A record without normals succeeds and leaves the output untouched, so S_OK alone does not tell
  // the caller that normals were written.
  if (record._Normals.IsEmpty() || !out || n == 0) return S_OK;
  // The sum is taken in 64 bits: with first at 4294967295 and n at 2, a 32-bit sum would wrap to 1
  // and pass the test.
  if (std::uint64_t{first} + n > record._Normals.GetCount()) return E_FAIL;
  UnpackNormals(n, record._Normals.GetData() + first, out);
  return S_OK;
}

// Inner points come before delta points in both storage forms, so ni and nd must be the counts of
// the compression for the split to fall in the right place. A failure part way through the bit
// stream leaves the points already read in the outputs.
MekStatus MekRIXUVFaceMeshDecompressor2::DecodeFaceCoordinates(MekRIXUVCacheMemPool* pool,
                                                               const MekRIXUVCompressedFaceMesh& record,
                                                               const MekRIXUVTessCodeVersion& version,
                                                               double resolution, std::uint32_t ni, std::uint32_t nd,
                                                               double* outInner, double* outDelta) {
  const std::uint64_t count = std::uint64_t{ni} + nd;
  if (count == 0) return S_OK;
  if ((ni > 0 && !outInner) || (nd > 0 && !outDelta)) return E_FAIL;
  // An empty byte array selects the plain float form. With ni = 2 and nd = 1 it needs 9 floats,
  // and the delta point starts at float 6.
  if (record._QBytes.IsEmpty()) {
    if (3 * count > record._Floats.GetCount()) return E_FAIL;
    const float* floats = record._Floats.GetData();
    std::copy_n(floats, 3 * std::uint64_t{ni}, outInner);
    std::copy_n(floats + 3 * std::uint64_t{ni}, 3 * std::uint64_t{nd}, outDelta);
    return S_OK;
  }
  MekRIXUVBoxLimits box;
  std::copy_n(record._QBox, 6, box.begin());
  MekRIXUVQuantData quantData[3];
  // The bit widths are not stored per axis but derived again from the box and a tenth of the
  // resolution, so this factor has to stay the one used for compression. The stored sum of the
  // three widths is the check on it.
  if (ComputeQuantData(box, 0.1 * resolution, quantData) != S_OK) return E_FAIL;
  const unsigned bits = quantData[0].NbBitsNeeded() + quantData[1].NbBitsNeeded() + quantData[2].NbBitsNeeded();
  if (record._QBitsPerPoint != bits) {
    MekSysCheckFailure(
        "ExpressionCheck:iCompressedMesh._QCoordData._NbBitsPerQuantized3DCoord == QuantData.NbBitsNeeded()");
    return E_FAIL;
  }
  // Points are packed with no padding between them and only the total is rounded up to whole
  // bytes: 3 points of 31 bits take 93 bits, hence 12 bytes. Once this is within the array's
  // 32-bit count, the narrowing cast below cannot lose anything.
  const std::uint64_t nbBytes = (std::uint64_t{record._QBitsPerPoint} * count + 7) / 8;
  if (nbBytes > record._QBytes.GetCount()) return E_FAIL;
  MekRIXUVStreamReader* reader = CreateReader(version, pool, MekRIXUVPoolReader::kSecond, record._QBytes.GetData(),
                                              static_cast<std::uint32_t>(nbBytes));
  if (!reader) return E_OUTOFMEMORY;
  MekStatus status = S_OK;
  {
    // The inner block ends the life of the bit stream, which works on the reader, before that
    // reader is released.
    MekRIXUVBitStream bitStream(*reader);
    for (std::uint32_t p = 0; p < ni && MekSucceeded(status); ++p)
      status = ReadQuantizedPoint(bitStream, quantData, outInner + 3 * std::uint64_t{p});
    // The delta points continue at the very bit where the inner points stopped, so both loops must
    // share one stream and keep this order.
    for (std::uint32_t p = 0; p < nd && MekSucceeded(status); ++p)
      status = ReadQuantizedPoint(bitStream, quantData, outDelta + 3 * std::uint64_t{p});
    if (bitStream.HasFailed()) status = E_FAIL;
  }
  ReleaseReader(version, pool, reader);
  return MekFailed(status) ? E_FAIL : S_OK;
}

MekStatus MekRIXUVFaceMeshDecompressor2::DecodeSurfaceParams(MekRIXUVCacheMemPool* pool,
                                                             const MekRIXUVCompressedFaceMesh& record,
                                                             const MekRIXUVTessCodeVersion& version,
                                                             const MekRIXUVAbstractTopo& topology, MekUVFaceHandle face,
                                                             std::uint32_t ni, double* out) {
  if (ni == 0) return S_OK;
  // A zero block size means that the parameters are explicit, 2 doubles per vertex, so 5 inner
  // vertices need 10. When there are none either, the call succeeds and writes nothing.
  if (record._GridBlockSize == 0) {
    if (record._InnerParams.IsEmpty() || !out) return S_OK;
    if (record._InnerParams.GetCount() < 2 * std::uint64_t{ni}) return E_FAIL;
    std::copy_n(record._InnerParams.GetData(), 2 * std::uint64_t{ni}, out);
    return S_OK;
  }
  if (!out || record._GridBlockSize > record._GridBlock.GetCount()) return E_FAIL;
  MekRIXUVStreamReader* reader =
      CreateReader(version, pool, MekRIXUVPoolReader::kThird, record._GridBlock.GetData(), record._GridBlockSize);
  if (!reader) return E_OUTOFMEMORY;
  // A face pool keeps the decoder's lists, so that decoding allocates nothing once they have met their largest face.
  auto* facePool = dynamic_cast<MekRIXUVFaceCacheMemPool*>(pool);
  // The local grid serves when the pool is null or not a face pool, as the cast gives null in both
  // cases.
  MekRIXUVSurfParamSubdivision ownGrid;
  MekRIXUVSurfParamSubdivision& grid = facePool ? facePool->GetSurfParamDecoder() : ownGrid;
  MekStatus status = grid.Decode(*reader, ni);
  // The reader goes back before the status is tested, so a failed decoding returns it too.
  // ComputeUVs then works from what the grid has kept, without the reader.
  ReleaseReader(version, pool, reader);
  if (MekFailed(status)) return status;
  double box[4];
  if (MekFailed(topology.Get2DBoundingBox(face, box))) return E_FAIL;
  status = grid.ComputeUVs(box[0], box[1], box[2], box[3], out);
  return MekFailed(status) ? status : S_OK;
}

// The boundary count is what remains of v after the inner vertices: v = 10 and i = 4 give 6. The
// subtraction is unsigned, so i must not exceed v. The delta count comes from the record alone.
void MekRIXUVFaceMeshDecompressor2::GetVertexCounts(const MekRIXUVCompressedFaceMesh& record, std::uint32_t v,
                                                    std::uint32_t i, std::uint32_t, std::uint32_t& inner,
                                                    std::uint32_t& boundary, std::uint64_t& deltas) {
  inner = i;
  boundary = v - i;
  deltas = record.GetNbDeltas();
}
