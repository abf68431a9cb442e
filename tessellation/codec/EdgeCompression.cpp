// The compressor of edge meshes, the decoders of their points and tangents, and the comparison of a decoded mesh with
// its source.
//
// Points are quantised on a grid of a tenth of the model resolution inside the mesh's box, rounded outwards to floats
// so that the stored box still holds every point. The axis widths are not stored: the decoder computes them again
// from the stored box and the resolution, which is why a decode at another resolution fails.

#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekMathBox.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVParamSubdivision1D.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVEdgeMeshBasicItf.h"

namespace {

// The bits byte and the 24 bytes of the float box.
constexpr std::uint64_t kQuantizedOverhead = 25;

// Falls back to the default tolerance when there is no edge or the edge has no factory.
const MekTolerance& ToleranceOf(const MekEdge* edge) {
  const MekGeoFactory* factory = edge ? edge->GetFactory() : nullptr;
  return factory ? factory->GetTolerance() : MekGetDefaultTolerance();
}

// A limit as a float on its outer side.
float RoundOutwards(double limit, bool isMinimum) {
  // The cast rounds to the nearest float, which may fall inside the box. Only then is the mantissa
  // moved by 2^-23, more than its own rounding can have shifted it. For 0.1 the nearest float is
  // about 0.1000000015: kept as a maximum, but as a minimum replaced by about 0.0999999866.
  const auto rounded = static_cast<float>(limit);
  if (isMinimum ? !(rounded > limit) : !(rounded < limit)) return rounded;
  int exponent = 0;
  const auto mantissa = static_cast<float>(std::frexp(limit, &exponent));
  const float shifted = isMinimum ? mantissa - 0x1p-23f : mantissa + 0x1p-23f;
  return std::ldexp(shifted, exponent);
}

// Float to double is exact, so compressor and decoder start from identical limits.
MekRIXUVBoxLimits Widen(const std::array<float, 6>& box) {
  MekRIXUVBoxLimits limits;
  for (int i = 0; i < 6; ++i) limits[i] = box[i];
  return limits;
}

// The bits of one point; the axes follow each other without padding.
std::uint32_t SumOfWidths(const MekRIXUVQuantData quantData[3]) {
  return quantData[0].NbBitsNeeded() + quantData[1].NbBitsNeeded() + quantData[2].NbBitsNeeded();
}

// Taking atan2 of the cross product's length and the dot product gives an angle from 0 to pi,
// needs no unit lengths and stays accurate for small angles, where an arc cosine would not.
double AngleBetween(const double a[3], const double b[3]) {
  const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]),
                    a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// The points of one compression: quantised when that saves bytes, else floats.
class PointCompression {
 public:
  // Keeps references to the record's fields and fills them directly, so the record and the mesh
  // must outlive this object.
  PointCompression(const MekRIXUVEdgeMeshBasicItf& mesh, const MekRIXUVTessCodeVersion& codeVersion,
                   std::array<float, 6>& box, std::uint8_t& bits, MekRIXUVGrowableByteArray& bytes,
                   MekRIXUVGrowableFloatArray& floats)
      : _Mesh(mesh), _CodeVersion(codeVersion), _Box(box), _Bits(bits), _Bytes(bytes), _Floats(floats) {}

  // Chooses between the two forms by their size, before anything is written.
  MekStatus Run() {
    const std::uint64_t count = _Mesh.GetNbPoints();
    const double step = 0.1 * ToleranceOf(_Mesh.GetEdge()).GetResolution();
    MekMathBox box;
    if (const MekStatus status = _Mesh.GetCoordsBoundingBox(box); MekFailed(status)) return status;
    if (box.IsEmpty()) return E_FAIL;
    const auto limits = box.GetExtremities();
    // Even indices are minima and odd ones maxima, the layout ComputeQuantData expects.
    for (int i = 0; i < 6; ++i) _Box[i] = RoundOutwards(limits[i], i % 2 == 0);
    MekRIXUVQuantData quantData[3];
    // Computed from the rounded box, not the exact one, because the decoder has only the floats.
    // The test is against S_OK since an axis with too many steps answers 1; that ends the
    // compression rather than falling back to floats.
    if (ComputeQuantData(Widen(_Box), step, quantData) != S_OK) return E_FAIL;
    const std::uint32_t bits = SumOfWidths(quantData);
    // Rounded up to whole bytes, in 64 bits so that the product does not overflow. At 30 bits a
    // point, 10 points take 38 bytes, and with the overhead 63 against 120 for floats: quantised.
    // Two points take 8 and 25, 33 against 24: floats.
    const std::uint64_t packed = (std::uint64_t{bits} * count + 7) / 8;
    if (packed + kQuantizedOverhead < 12 * count) {
      const MekStatus status = Quantize(quantData, bits, packed);
      if (status != S_FALSE) return status;
    }
    // Float points have no box, so the one computed above is cleared.
    _Box = {};
    return Floats();
  }

 private:
  // S_FALSE when a point lies outside the box: the caller keeps floats instead.
  MekStatus Quantize(const MekRIXUVQuantData quantData[3], std::uint32_t bits, std::uint64_t packed) {
    // From here on there is no early return until the writer is released; each step runs only
    // while the status is still S_OK.
    MekRIXUVStreamWriter* writer = CreateWriter(_CodeVersion);
    if (!writer) return E_OUTOFMEMORY;
    MekStatus status = S_OK;
    {
      // The stream writes through the writer, so its scope ends before the writer is measured,
      // copied and released.
      MekRIXUVBitStream stream(*writer);
      for (unsigned i = 0; i < _Mesh.GetNbPoints() && status == S_OK; ++i) {
        double point[3];
        // A coordinate that cannot be read also gives S_FALSE here; the float path then meets the
        // same call and reports its failure.
        if (MekFailed(_Mesh.GetCoords(i, point[0], point[1], point[2])) ||
            MekFailed(WriteQuantizedPoint(stream, quantData, point)))
          status = S_FALSE;
      }
      if (status == S_OK && MekFailed(stream.Finish())) status = E_FAIL;
    }
    // Only a point outside the box sends the points back to floats; a writer that could not grow is out of memory.
    if (writer->HasFailed()) status = E_OUTOFMEMORY;
    // The decoder recomputes this length and refuses any other, so a mismatch must not be stored.
    if (status == S_OK && writer->GetLength() != packed) status = E_FAIL;
    if (status == S_OK) status = _Bytes.SetCount(packed);
    std::uint64_t copied = 0;
    if (status == S_OK && (MekFailed(writer->GetMemoryCopy(packed, _Bytes.GetData(), copied)) || copied != packed))
      status = E_FAIL;
    ReleaseWriter(_CodeVersion, writer);
    if (status == S_OK) {
      // Fits a byte: ComputeQuantData keeps each axis below 32 bits, so the sum is at most 93.
      _Bits = static_cast<std::uint8_t>(bits);
    } else {
      // No bits and no bytes are left behind, so a fallback to floats starts from an empty
      // quantised part.
      _Bits = 0;
      _Bytes.Reset();
    }
    return status;
  }

  MekStatus Floats() {
    const unsigned count = _Mesh.GetNbPoints();
    // The 64-bit factor keeps three times the point count from wrapping.
    if (const MekStatus status = _Floats.SetCount(3ull * count); MekFailed(status)) return E_OUTOFMEMORY;
    for (unsigned i = 0; i < count; ++i) {
      double x = 0, y = 0, z = 0;
      if (MekFailed(_Mesh.GetCoords(i, x, y, z))) return E_FAIL;
      _Floats[3 * i] = static_cast<float>(x);
      _Floats[3 * i + 1] = static_cast<float>(y);
      _Floats[3 * i + 2] = static_cast<float>(z);
    }
    return S_OK;
  }

  const MekRIXUVEdgeMeshBasicItf& _Mesh;
  const MekRIXUVTessCodeVersion& _CodeVersion;
  std::array<float, 6>& _Box;
  std::uint8_t& _Bits;
  MekRIXUVGrowableByteArray& _Bytes;
  MekRIXUVGrowableFloatArray& _Floats;
};

// One 32-bit word for each point. Only the direction survives, not the length: (1, 0, 0) has
// azimuth 0 and polar angle pi / 2, which truncates to step 16383.
MekStatus CompressTangents(const MekRIXUVEdgeMeshBasicItf& mesh, MekRIXUVGrowableULongArray& tangents) {
  if (MekFailed(tangents.SetCount(mesh.GetNbPoints()))) return E_OUTOFMEMORY;
  for (unsigned i = 0; i < mesh.GetNbPoints(); ++i) {
    double x = 0, y = 0, z = 0;
    if (const MekStatus status = mesh.GetTangent(i, x, y, z); MekFailed(status)) return status;
    tangents[i] = PackUnitVector(x, y, z);
  }
  return S_OK;
}

// Fills one of two forms: plain doubles when the mesh has no subdivision, else the subdivision's
// own bytes.
MekStatus CompressParams(const MekRIXUVEdgeMeshBasicItf& mesh, MekRIXUVGrowableDoubleArray& params,
                         MekRIXUVGrowableByteArray& subdivisionBytes) {
  const unsigned count = mesh.GetNbPoints();
  if (!mesh.IsParamSubdivisionAvailable()) {
    if (MekFailed(params.SetCount(count))) return E_OUTOFMEMORY;
    for (unsigned i = 0; i < count; ++i)
      if (const MekStatus status = mesh.GetNormalizedParam(i, params[i]); MekFailed(status)) return status;
    return S_OK;
  }
  // With a subdivision, fewer than three points store nothing and both arrays stay as they were.
  if (count < 3) return S_OK;
  MekRIXUVParamSubdivision1D subdivision;
  const MekStatus status = mesh.GetParamSubdivision(subdivision);
  // A getter's own failure stays what it is; only a missing block counts as no memory.
  if (MekFailed(status)) return status;
  if (subdivision.GetBufferSize() == 0 || MekFailed(subdivisionBytes.SetCount(subdivision.GetBufferSize())))
    return E_OUTOFMEMORY;
  // Copied because the subdivision is local and ends with this call.
  for (std::uint32_t i = 0; i < subdivision.GetBufferSize(); ++i) subdivisionBytes[i] = subdivision.GetBuffer()[i];
  // The getter's status is passed on, so a success code other than S_OK reaches the caller of
  // CompressEdge.
  return status;
}

}  // namespace

// Resets the record, then fills points, tangents and parameters in turn, each only if the mesh has
// them. A failure leaves the parts already done in the record.
MekStatus CompressEdge(const MekRIXUVEdgeMeshBasicItf& mesh, const MekRIXUVTessCodeVersion& codeVersion,
                       MekRIXUVCompressedEdgeMesh& record) {
  record.Reset();
  record._NbPoints = mesh.GetNbPoints();
  if (mesh.AreCoordsAvailable()) {
    PointCompression points(mesh, codeVersion, record._QuantBox, record._QuantBits, record._QuantBytes,
                            record._FloatPoints);
    if (const MekStatus status = points.Run(); MekFailed(status)) return status;
  }
  if (mesh.AreTangentsAvailable())
    if (const MekStatus status = CompressTangents(mesh, record._Tangents); MekFailed(status)) return status;
  if (mesh.AreParamsAvailable()) return CompressParams(mesh, record._Params, record._Subdivision);
  return S_OK;
}

// The caller provides room for three doubles per point and the resolution used at compression.
// When decoding fails part way, earlier points have already been written.
MekStatus DecodeEdgePoints(MekRIXUVCacheMemPool* pool, const MekRIXUVCompressedEdgeMesh& record,
                           const MekRIXUVTessCodeVersion& codeVersion, double resolution, double* coordinates) {
  const std::uint64_t count = record.GetNbPoints();
  if (!coordinates) return E_FAIL;
  if (!record.HasQuantizedPoints()) {
    if (record.GetFloatPoints().GetCount() != 3 * count) return E_FAIL;
    for (std::uint64_t i = 0; i < 3 * count; ++i)
      coordinates[i] = record.GetFloatPoints()[static_cast<std::uint32_t>(i)];
    return S_OK;
  }
  MekRIXUVQuantData quantData[3];
  if (ComputeQuantData(Widen(record.GetQuantBox()), 0.1 * resolution, quantData) != S_OK) return E_FAIL;
  const std::uint32_t bits = SumOfWidths(quantData);
  // Width and length must both match what the box and resolution give, before any bit is read.
  if (record.GetQuantBits() != bits || record.GetQuantBytes().GetCount() != (std::uint64_t{bits} * count + 7) / 8)
    return E_FAIL;
  MekRIXUVStreamReader* reader = CreateReader(codeVersion, pool, MekRIXUVPoolReader::kSecond,
                                              record.GetQuantBytes().GetData(), record.GetQuantBytes().GetCount());
  if (!reader) return E_OUTOFMEMORY;
  MekStatus status = S_OK;
  {
    // Scoped so that the stream ends before its reader is released.
    MekRIXUVBitStream stream(*reader);
    for (std::uint64_t i = 0; i < count && status == S_OK; ++i)
      status = ReadQuantizedPoint(stream, quantData, coordinates + 3 * i);
  }
  // The loop stops at the first failure without returning, so the reader is released either way.
  ReleaseReader(codeVersion, pool, reader);
  return MekFailed(status) ? E_FAIL : S_OK;
}

// Writes three doubles per point. Each angle was truncated when packed, so it may come back
// smaller by up to one step, about 0.000096 radians.
MekStatus DecodeEdgeTangents(const MekRIXUVCompressedEdgeMesh& record, double* tangents) {
  if (!record.HasTangents() || record.GetTangents().GetCount() != record.GetNbPoints() || !tangents) return E_FAIL;
  for (std::uint32_t i = 0; i < record.GetNbPoints(); ++i)
    UnpackUnitVector(record.GetTangents()[i], tangents[3 * i], tangents[3 * i + 1], tangents[3 * i + 2]);
  return S_OK;
}

// Compares attributes present in both meshes, point by point, and answers false at the first
// difference or failed read.
bool CompareEdgeMeshes(const MekRIXUVEdgeMeshBasicItf& source, const MekRIXUVEdgeMeshBasicItf& decoded) {
  if (source.CheckMeshCorrectness() != S_OK || decoded.CheckMeshCorrectness() != S_OK) return false;
  if (source.GetEdge() != decoded.GetEdge()) return false;
  const unsigned count = source.GetNbPoints();
  // Differing attributes or counts are let through when the source has 0 or 2 points or the
  // decoded mesh has 2. The next test still refuses a decoded mesh shorter than the source: 5
  // points against 2 fails, while 2 against 5 compares the first two.
  if (count != 0 && count != 2 && decoded.GetNbPoints() != 2 &&
      (source.AreCoordsAvailable() != decoded.AreCoordsAvailable() ||
       source.AreTangentsAvailable() != decoded.AreTangentsAvailable() ||
       source.AreParamsAvailable() != decoded.AreParamsAvailable() || count != decoded.GetNbPoints()))
    return false;
  // Point by point below reads the decoded mesh as far as the source goes.
  if (decoded.GetNbPoints() < count) return false;

  const MekTolerance& tolerance = ToleranceOf(source.GetEdge());
  // A factor of zero or less counts as 1.
  const double factor = MekRIXUVCacheDbg::MekRIXUVCacheCheckEdgeMesh3DTolFactor > 0
                            ? MekRIXUVCacheDbg::MekRIXUVCacheCheckEdgeMesh3DTolFactor
                            : 1;
  // Quantising rounds to the nearest step of a tenth of the resolution, so it moves a point by at
  // most 0.05 of the resolution on each axis, about 0.087 in space, well inside a factor of 1.
  const double distance = factor * tolerance.GetResolution();
  const double parameterTolerance = tolerance.GetParameterEpsilon();
  const double relative = MekGetDefaultTolerance().GetRelativeEpsilon();
  const double angle = tolerance.GetAngleTolerance();
  const bool coords = source.AreCoordsAvailable() && decoded.AreCoordsAvailable();
  const bool params = source.AreParamsAvailable() && decoded.AreParamsAvailable();
  const bool tangents = source.AreTangentsAvailable() && decoded.AreTangentsAvailable();
  for (unsigned i = 0; i < count; ++i) {
    double a[3], b[3];
    if (coords) {
      if (MekFailed(source.GetCoords(i, a[0], a[1], a[2])) || MekFailed(decoded.GetCoords(i, b[0], b[1], b[2])))
        return false;
      // Negated so that a distance which is not a number counts as a difference.
      if (!(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) < distance)) return false;
    }
    if (params) {
      if (MekFailed(source.GetNormalizedParam(i, a[0])) || MekFailed(decoded.GetNormalizedParam(i, b[0]))) return false;
      // The allowance grows with the larger parameter. Equal values pass even with zero
      // tolerances, since the bound itself is included.
      if (!(std::fabs(a[0] - b[0]) <= parameterTolerance + std::max(std::fabs(a[0]), std::fabs(b[0])) * relative))
        return false;
    }
    if (tangents) {
      if (MekFailed(source.GetTangent(i, a[0], a[1], a[2])) || MekFailed(decoded.GetTangent(i, b[0], b[1], b[2])))
        return false;
      if (!(AngleBetween(a, b) < angle)) return false;
    }
  }
  return true;
}
