// The stream form of a compressed edge mesh. A header of bits, padded to a byte:
//
//   P      1 bit     the parameters follow as doubles
//   small  1 bit     N - 2 <= 7
//   N      3 bits    N - 2, when small; else N in 31 bits
//   S      1 bit     the parameters follow as a subdivision; only from code version 3 on, and only for N >= 3
//   points 2-3 bits  00 none, 01 quantised with tangents, 10 floats with tangents, 110 quantised, 111 floats
//   size   compact   the subdivision's byte size, when S
//
// then directly on the value stream the subdivision's bytes or N doubles, the points (the bits per point, the 6 floats
// of the box and the packed coordinates; or 3 N floats), and the tangents, 4 little-endian bytes each.
//
// Below code version 3 there is no S bit: a record of 3 points or more without doubles has a subdivision.
//
// Blobs come from saved models: the decoder refuses a count below 2 and bounds every part by the bytes left before
// it sizes the part, so that a damaged blob costs an error, never an allocation it cannot justify.

#include "platform/system/MekReports.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVCompressedEdgeMesh.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

namespace {

constexpr std::uint32_t kLargestCount = 0x7FFFFFFF;
constexpr std::uint32_t kLargestSmallCount = 9;

// The codec's check: reported through the null hook when it fails.
bool Check(bool condition) {
  if (!condition) MekRIXnull();
  return condition;
}

enum class Points { kNone, kQuantized, kFloats };

struct Presence {
  Points points = Points::kNone;
  bool tangents = false;
};

std::uint64_t PackedBytes(std::uint64_t bits, std::uint64_t count) { return (bits * count + 7) / 8; }

// Whether the parameters travel as a subdivision.
bool UsesSubdivision(const MekRIXUVTessCodeVersion& codeVersion, bool hasDoubles, std::uint32_t count,
                     bool hasSubdivision) {
  if (codeVersion.UsesMemoryStreams()) return !hasDoubles && count >= 3 && hasSubdivision;
  return !hasDoubles && count >= 3;
}

void WritePresence(MekRIXUVBitStream& header, const Presence& presence) {
  switch (presence.points) {
    case Points::kNone:
      header.WriteBit(false);
      header.WriteBit(false);
      break;
    case Points::kQuantized:
    case Points::kFloats:
      if (presence.tangents) {
        header.WriteBit(presence.points == Points::kFloats);
        header.WriteBit(presence.points == Points::kQuantized);
      } else {
        header.WriteBit(true);
        header.WriteBit(true);
        header.WriteBit(presence.points == Points::kFloats);
      }
  }
}

MekStatus ReadPresence(MekRIXUVBitStream& header, Presence& presence) {
  bool first = false, second = false, third = false;
  if (MekFailed(header.ReadBit(first)) || MekFailed(header.ReadBit(second))) return E_FAIL;
  if (first && second) {
    if (MekFailed(header.ReadBit(third))) return E_FAIL;
    presence = {third ? Points::kFloats : Points::kQuantized, false};
  } else if (first || second) {
    presence = {first ? Points::kFloats : Points::kQuantized, true};
  } else {
    presence = {};
  }
  return S_OK;
}

}  // namespace

void MekRIXUVCompressedEdgeMesh::ClearQuantized() {
  _QuantBits = 0;
  _QuantBox = {};
  _QuantBytes.Reset();
}

void MekRIXUVCompressedEdgeMesh::Reset() {
  _NbPoints = 0;
  _FloatPoints.Reset();
  ClearQuantized();
  _Tangents.Reset();
  _Params.Reset();
  _Subdivision.Reset();
}

MekStatus MekRIXUVCompressedEdgeMesh::Encode(MekRIXUVStreamWriter& writer, const MekRIXUVTessCodeVersion& codeVersion) {
  const std::uint32_t count = _NbPoints;
  const bool hasDoubles = !_Params.IsEmpty();
  const bool subdivided = UsesSubdivision(codeVersion, hasDoubles, count, !_Subdivision.IsEmpty());
  if (!Check(count >= 2 && count <= kLargestCount)) return E_FAIL;
  // Below version 3 the decoder takes a subdivision for every record of 3 points or more without doubles.
  if (!codeVersion.UsesMemoryStreams() && !Check(count == 2 || !_Subdivision.IsEmpty() || hasDoubles)) return E_FAIL;

  Presence presence{HasQuantizedPoints() ? Points::kQuantized : (HasFloatPoints() ? Points::kFloats : Points::kNone),
                    HasTangents()};
  if (presence.points == Points::kNone && (presence.tangents || _QuantBits != 0)) {
    Check(false);
    presence.tangents = false;
  }
  if ((hasDoubles && !subdivided && _Params.GetCount() != count) ||
      (presence.points == Points::kQuantized && _QuantBytes.GetCount() != PackedBytes(_QuantBits, count)) ||
      (presence.points == Points::kFloats && _FloatPoints.GetCount() != 3ull * count) ||
      (HasTangents() && _Tangents.GetCount() != count))
    return ReportNull(E_FAIL);

  MekRIXUVBitStream header(writer);
  header.WriteBit(hasDoubles);
  header.WriteBit(count <= kLargestSmallCount);
  if (count <= kLargestSmallCount)
    header.WriteBits(7, 3, count - 2);
  else
    header.WriteBits(kLargestCount, 31, count);
  if (codeVersion.UsesMemoryStreams() && count >= 3) header.WriteBit(subdivided);
  WritePresence(header, presence);
  if (subdivided && MekFailed(WriteCompactCount(header, _Subdivision.GetCount()))) return E_FAIL;
  if (const MekStatus status = header.Finish(); MekFailed(status)) return status;

  if (subdivided)
    WriteByteBlock(writer, _Subdivision.GetCount(), _Subdivision.GetData());
  else if (hasDoubles)
    writer.WriteDoubles(_Params.GetData(), count);
  if (presence.points == Points::kQuantized) {
    writer.WriteByte(_QuantBits);
    writer.WriteFloats(_QuantBox.data(), 6);
    writer.WriteBytes(_QuantBytes.GetData(), _QuantBytes.GetCount());
  } else if (presence.points == Points::kFloats) {
    writer.WriteFloats(_FloatPoints.GetData(), 3 * count);
  }
  for (std::uint32_t i = 0; i < _Tangents.GetCount(); ++i) {
    unsigned char word[4];
    PutULongLE(word, _Tangents[i]);
    writer.WriteBytes(word, 4);
  }
  return writer.HasFailed() ? E_FAIL : S_OK;
}

// One decoding: each step reads one part, bounded by the bytes left.
class MekRIXUVCompressedEdgeMesh::Reading {
 public:
  Reading(MekRIXUVCompressedEdgeMesh& record, MekRIXUVStreamReader& reader) : _Record(record), _Reader(reader) {}

  MekStatus Header(const MekRIXUVTessCodeVersion& codeVersion) {
    MekRIXUVBitStream header(_Reader);
    bool small = false;
    std::uint32_t count = 0;
    if (MekFailed(header.ReadBit(_HasDoubles)) || MekFailed(header.ReadBit(small))) return E_FAIL;
    if (small) {
      if (MekFailed(header.ReadBits(3, count))) return E_FAIL;
      count += 2;
    } else if (MekFailed(header.ReadBits(31, count))) {
      return E_FAIL;
    }
    if (count < 2) return E_FAIL;
    _Record._NbPoints = count;
    if (codeVersion.UsesMemoryStreams()) {
      if (count >= 3 && MekFailed(header.ReadBit(_Subdivided))) return E_FAIL;
    } else {
      _Subdivided = !_HasDoubles && count >= 3;
    }
    if (MekFailed(ReadPresence(header, _Presence))) return E_FAIL;
    if (_Subdivided) {
      std::uint32_t size = 0;
      if (MekFailed(ReadCompactCount(header, size)) || size > _Reader.GetBytesLeft()) return E_FAIL;
      if (const MekStatus status = _Record._Subdivision.SetCount(size); MekFailed(status)) return status;
    }
    return header.HasFailed() ? E_FAIL : S_OK;
  }

  MekStatus Payload() {
    const std::uint64_t count = _Record._NbPoints;
    if (_Subdivided) {
      if (MekFailed(ReadByteBlock(_Reader, _Record._Subdivision.GetCount(), _Record._Subdivision.GetData())))
        return E_FAIL;
    } else if (_HasDoubles) {
      if (const MekStatus status = Size(_Record._Params, count, 8); status != S_OK) return status;
      _Reader.ReadDoubles(_Record._Params.GetData(), _Record._Params.GetCount());
    }
    if (_Presence.points == Points::kQuantized) {
      _Reader.ReadByte(_Record._QuantBits);
      _Reader.ReadFloats(_Record._QuantBox.data(), 6);
      if (const MekStatus status = Size(_Record._QuantBytes, PackedBytes(_Record._QuantBits, count), 1); status != S_OK)
        return status;
      _Reader.ReadBytes(_Record._QuantBytes.GetData(), _Record._QuantBytes.GetCount());
    } else if (_Presence.points == Points::kFloats) {
      if (const MekStatus status = Size(_Record._FloatPoints, 3 * count, 4); status != S_OK) return status;
      _Reader.ReadFloats(_Record._FloatPoints.GetData(), _Record._FloatPoints.GetCount());
    }
    if (_Presence.tangents) {
      if (const MekStatus status = Size(_Record._Tangents, count, 4); status != S_OK) return status;
      for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char word[4] = {};
        _Reader.ReadBytes(word, 4);
        GetULongLE(word, _Record._Tangents[i]);
      }
    }
    return _Reader.HasFailed() ? E_FAIL : S_OK;
  }

 private:
  // Sizes a part of n elements of the given byte size, when the bytes left can fill it.
  template <class Array>
  MekStatus Size(Array& array, std::uint64_t count, std::uint64_t elementBytes) {
    if (_Reader.HasFailed() || count > _Reader.GetBytesLeft() / elementBytes) return E_FAIL;
    return array.SetCount(count);
  }

  MekRIXUVCompressedEdgeMesh& _Record;
  MekRIXUVStreamReader& _Reader;
  bool _HasDoubles = false;
  bool _Subdivided = false;
  Presence _Presence;
};

MekStatus MekRIXUVCompressedEdgeMesh::Decode(MekRIXUVStreamReader& reader, const MekRIXUVTessCodeVersion& codeVersion,
                                             MekRIXUVCacheMemPool* /*pool*/) {
  Reading reading(*this, reader);
  MekStatus status = reading.Header(codeVersion);
  if (status == S_OK) status = reading.Payload();
  if (status != S_OK) Reset();
  return status;
}
