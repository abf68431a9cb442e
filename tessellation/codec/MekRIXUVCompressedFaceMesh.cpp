// The stream of a face record: from code version 3 a prelude with the tags of the edges that have deltas; then one
// bit stream with ten header bits, the connectivity block, the per-edge counts and flags and the subdivision sizes;
// then, on byte boundaries, the tangents, the edge parameters, the stored points (inner vertices, then deltas), the
// surface parameters and the normals.
//
// Decoding trusts none of it. Every count is checked against the counts before it and bounded by the bits or bytes
// left before anything is sized from it, so that a damaged blob fails rather than allocating what it cannot hold.

#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"

#include <algorithm>
#include <vector>

#include "platform/system/MekError.h"
#include "tessellation/codec/LatchedBitFields.h"
#include "tessellation/codec/MekRIXUVBitStream.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerData.h"
#include "tessellation/codec/MekRIXUVStreamReader.h"
#include "tessellation/codec/MekRIXUVStreamWriter.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

namespace {

// This threshold changes three things in the stream: the prelude exists, records may mix
// subdivisions and doubles, and a record of 2 points carries no parameters even in the double
// form. Encode and FaceRecordReader both ask here, so the two sides switch together.
bool HasMemoryStreams(const MekRIXUVTessCodeVersion& version) { return version >= MekRIXUVTessCodeVersion::L17QX4_1(); }

// The callers bound the count by the bits or bytes left before they come here, so a failure means
// a lack of memory and not a damaged blob. Throwing keeps the two apart, since the reading steps
// return false for bad data.
template <class Array>
void SizeOrThrow(Array& array, std::uint64_t count) {
  if (MekFailed(array.SetCount(count))) MekError::Throw(MekRIXNoMoreMemoryError(count));
}

// Words go out through PutULongLE, so the bytes do not depend on the host's byte order. The buffer
// holds 64 words: 150 words are written as 64, 64 and 22.
void WriteWords(MekRIXUVStreamWriter& writer, const std::uint32_t* words, std::uint64_t count) {
  unsigned char bytes[256];
  while (count > 0) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::uint64_t>(count, sizeof bytes / 4));
    for (unsigned i = 0; i < chunk; ++i) PutULongLE(bytes + 4 * i, words[i]);
    writer.WriteBytes(bytes, 4 * chunk);
    words += chunk;
    count -= chunk;
  }
}

bool ReadWords(MekRIXUVStreamReader& reader, std::uint32_t* words, std::uint64_t count) {
  // The whole run is checked before the first chunk, so a short stream is refused with no word
  // stored.
  if (4 * count > reader.GetBytesLeft()) return false;
  unsigned char bytes[256];
  while (count > 0) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::uint64_t>(count, sizeof bytes / 4));
    reader.ReadBytes(bytes, 4 * chunk);
    if (reader.HasFailed()) return false;
    for (unsigned i = 0; i < chunk; ++i) GetULongLE(bytes + 4 * i, words[i]);
    words += chunk;
    count -= chunk;
  }
  return true;
}

// The edge parameter form of a record list: subdivisions, doubles, or both (mixed).
struct ParameterForm {
  bool _Sub = false;
  bool _Dbl = false;

  bool IsMixed() const { return _Sub && _Dbl; }
};

// Chooses the two form bits of the header. E_FAIL means that a record has neither form, which is
// checked only from the memory-stream version on; a record that has both then counts as a
// subdivision.
MekStatus DecideParameterForm(const MekRIXUVGrowableArray<MekRIXUVFaceEdgeRecord>& records,
                              const MekRIXUVTessCodeVersion& version, ParameterForm& form) {
  form = {};
  if (records.IsEmpty()) return S_OK;
  const MekRIXUVFaceEdgeRecord& first = records[0];
  // Older streams have one form for the whole list, taken from the first record, and doubles win
  // when it has both. Encode finds later records that do not follow the first when it comes to
  // write them.
  if (!HasMemoryStreams(version)) {
    form._Sub = first.HasSubdivision() && !first.HasParameters();
    form._Dbl = first.HasParameters();
    return S_OK;
  }
  if (!first.HasSubdivision() && !first.HasParameters()) return E_FAIL;
  form._Sub = first.HasSubdivision();
  form._Dbl = !form._Sub;
  // The first record sets one form and a later one of the other kind adds the second. Subdivision,
  // doubles, subdivision gives _Sub, then _Dbl at the second record, hence a mixed list; a list of
  // subdivisions alone leaves _Dbl false.
  for (std::uint32_t i = 1; i < records.GetCount(); ++i) {
    const MekRIXUVFaceEdgeRecord& record = records[i];
    if (!record.HasSubdivision() && !record.HasParameters()) return E_FAIL;
    if (form._Sub && !record.HasSubdivision()) form._Dbl = true;
    if (form._Dbl && !form._Sub && record.HasSubdivision()) form._Sub = true;
  }
  return S_OK;
}

}  // namespace

MekRIXUVCompressedFaceMesh::MekRIXUVCompressedFaceMesh() { Reset(); }

void MekRIXUVCompressedFaceMesh::Reset() {
  _GridBlockSize = 0;
  // Encode and ReadPoints handle stored points only while this flag is set, so a fresh record
  // carries its points unless the flag is cleared.
  _F1 = 1;
  _F2 = 0;
  _QBitsPerPoint = 0;
  std::fill(std::begin(_QBox), std::end(_QBox), 0.0f);
  for (auto* array : {&_QBytes, &_EdgeBreaker, &_EdgeSubdivisions, &_GridBlock}) array->Reset();
  for (auto* array : {&_EdgeParams, &_InnerParams}) array->Reset();
  for (auto* array : {&_Normals, &_EdgeTangents, &_DeltaTangents}) array->Reset();
  _Floats.Reset();
  _Records.Reset();
}

std::uint32_t MekRIXUVCompressedFaceMesh::GetNbEdges() const {
  // The counts are not fields of the record but are read out of the connectivity block on demand.
  // The view takes a mutable array because it can also fill one; only getters are called on it
  // here, which is what the const_cast relies on. A block that is not valid counts as 0.
  MekRIXUVEdgeBreakerData block(const_cast<MekRIXUVGrowableByteArray&>(_EdgeBreaker));
  return block.IsValid() ? block.GetNbEdges() : 0;
}

std::uint32_t MekRIXUVCompressedFaceMesh::GetNbVertices() const {
  MekRIXUVEdgeBreakerData block(const_cast<MekRIXUVGrowableByteArray&>(_EdgeBreaker));
  return block.IsValid() ? block.GetNbVertices() : 0;
}

std::uint32_t MekRIXUVCompressedFaceMesh::GetNbInnerVertices() const {
  MekRIXUVEdgeBreakerData block(const_cast<MekRIXUVGrowableByteArray&>(_EdgeBreaker));
  return block.IsValid() ? block.GetNbInnerVertices() : 0;
}

std::uint32_t MekRIXUVCompressedFaceMesh::GetW1() const {
  MekRIXUVEdgeBreakerData block(const_cast<MekRIXUVGrowableByteArray&>(_EdgeBreaker));
  return block.IsValid() ? block.GetW1() : 0;
}

// Sums in 64 bits, so that 32-bit counts cannot wrap. ReadPoints calls this during decoding, and
// the sum is right only once ReadRecordBits has filled the delta counts.
std::uint64_t MekRIXUVCompressedFaceMesh::GetNbDeltas() const {
  std::uint64_t deltas = 0;
  for (std::uint32_t i = 0; i < _Records.GetCount(); ++i) deltas += _Records[i]._NbDeltas;
  return deltas;
}

// Writes the parts in exactly the order in which FaceRecordReader takes them; a change to one side
// needs the same change to the other. Inconsistencies are found while writing, so after E_FAIL the
// writer may already hold part of a record.
MekStatus MekRIXUVCompressedFaceMesh::Encode(MekRIXUVStreamWriter& writer, const MekRIXUVTessCodeVersion& version) {
  MekRIXUVEdgeBreakerData block(_EdgeBreaker);
  if (!block.IsConsistent()) return E_FAIL;
  ParameterForm form;
  if (const MekStatus status = DecideParameterForm(_Records, version, form); MekFailed(status)) return status;
  const std::uint32_t nbRecords = _Records.GetCount();
  const std::uint64_t v = block.GetNbVertices(), inner = block.GetNbInnerVertices();
  // At least 3 boundary vertices are needed: with 2, the largest value of the point-count field
  // below would be 0 and its width 0 bits, which the bit stream refuses. Testing inner > v first
  // keeps the unsigned difference from wrapping.
  if (inner > v || v - inner < 3 || nbRecords != block.GetNbEdges()) return E_FAIL;
  const std::uint64_t nbBoundary = v - inner;
  const bool w1 = block.GetW1() != 0;

  // Tags are listed in record order and only for records with deltas. The reader hands them out in
  // that order as it meets the delta flags, so both loops must use the same condition.
  if (HasMemoryStreams(version)) {
    std::uint32_t withDeltas = 0;
    for (std::uint32_t i = 0; i < nbRecords; ++i) withDeltas += _Records[i]._NbDeltas > 0;
    writer.WriteByte(withDeltas > 0);
    if (withDeltas > 0) {
      writer.WriteULong(withDeltas);
      for (std::uint32_t i = 0; i < nbRecords; ++i)
        if (_Records[i]._NbDeltas > 0) writer.WriteULong(_Records[i]._EdgeTag);
    }
  }

  const bool quantised = !_QBytes.IsEmpty();
  const bool grid = _GridBlockSize > 0;
  MekRIXUVBitStream bits(writer);
  LatchedBitWriter out(bits);
  // The order is the index order of the reader's header array. A grid block takes precedence over
  // explicit parameters: the third bit says that surface parameters follow, the seventh that they
  // are doubles and not a grid. The eighth and ninth are constant, and the reader refuses a stream
  // where either is 0.
  for (const bool bit : {_F1 != 0, quantised, grid || !_InnerParams.IsEmpty(), !_Normals.IsEmpty(), form._Sub,
                         form._Dbl, !grid, true, true, _F2 != 0})
    out.Bit(bit);
  // The block writes to the bit stream directly, past the latch, so its failure has to be passed
  // on by hand to be seen at the single status test below.
  if (MekSucceeded(out.Status()) && MekFailed(block.WriteToBitStream(bits))) out.Fail();

  // An edge has between 2 points and as many as the boundary has vertices, and is stored less 2.
  // With 12 vertices of which 5 are inner, the boundary has 7, so counts 2 to 7 become 0 to 5 in 3
  // bits.
  const unsigned countWidth = NbBits(nbBoundary - 2);
  for (std::uint32_t i = 0; i < nbRecords; ++i) {
    // Without this test the subtraction below would wrap for 0 or 1 points.
    if (_Records[i]._NbPoints < 2) return E_FAIL;
    out.Bits(nbBoundary - 2, countWidth, _Records[i]._NbPoints - 2);
  }
  if (w1 && nbRecords > 0) {
    // The flags of the whole list come before any number, so that the reader can total the numbers
    // and check them against the bits left before it sizes their array.
    for (std::uint32_t i = 0; i < nbRecords; ++i) out.Bit(_Records[i]._Explicit != 0);
    const unsigned width = NbBits(v);
    for (std::uint32_t i = 0; i < nbRecords; ++i) {
      const MekRIXUVFaceEdgeRecord& record = _Records[i];
      if (!record._Explicit) continue;
      if (record._PointNumbers == MekRIXUVFaceEdgeRecord::kNone ||
          std::uint64_t{record._PointNumbers} + record._NbPoints > _ExplicitNumbers.GetCount())
        return E_FAIL;
      for (std::uint32_t k = 0; k < record._NbPoints; ++k)
        out.Bits(v, width, _ExplicitNumbers[record._PointNumbers + k]);
    }
  }
  if (_F2 && nbRecords > 0)
    for (std::uint32_t i = 0; i < nbRecords; ++i) out.Bit(_Records[i]._TangentsKept != 0);
  for (std::uint32_t i = 0; i < nbRecords; ++i) {
    const MekRIXUVFaceEdgeRecord& record = _Records[i];
    // The flag stands for a count of 0, so the field after it holds 1 to N - 2: an edge of 5
    // points can have at most 3 deltas. The reader refuses a 0 in the field.
    out.Bit(record._NbDeltas > 0);
    if (record._NbDeltas == 0) continue;
    if (record._NbPoints < 3 || record._NbDeltas > record._NbPoints - 2) return E_FAIL;
    out.Bits(record._NbPoints - 2, NbBits(record._NbPoints - 2), record._NbDeltas);
  }
  if (form._Sub) {
    for (std::uint32_t i = 0; i < nbRecords; ++i) {
      const MekRIXUVFaceEdgeRecord& record = _Records[i];
      if (record._NbPoints <= 2) continue;
      // Only a mixed list spends a bit per record on the choice. Otherwise the header has settled
      // it, and a record without a subdivision cannot be expressed.
      if (HasMemoryStreams(version) && form.IsMixed()) {
        out.Bit(record.HasSubdivision());
        if (record.HasSubdivision()) out.CompactCount(record._SubdivisionSize);
      } else if (!record.HasSubdivision()) {
        return E_FAIL;
      } else {
        out.CompactCount(record._SubdivisionSize);
      }
    }
  }
  // The latch holds the first failure of the many writes above, so one test here covers them.
  // Finish must come before any raw block: it emits the last partial byte, and the blocks that
  // follow start on a byte boundary.
  if (MekFailed(out.Status())) return out.Status();
  if (const MekStatus status = bits.Finish(); MekFailed(status)) return status;

  // Delta tangents go out as one run from the start of their array, which must therefore hold them
  // packed in record order. Point tangents are fetched through each record's own offset, so their
  // place in the array is free.
  if (_F2) {
    std::uint64_t nbDeltaTangents = 0;
    for (std::uint32_t i = 0; i < nbRecords; ++i)
      if (_Records[i]._TangentsKept) nbDeltaTangents += _Records[i]._NbDeltas;
    if (nbDeltaTangents > _DeltaTangents.GetCount()) return E_FAIL;
    WriteWords(writer, _DeltaTangents.GetData(), nbDeltaTangents);
    if (w1)
      for (std::uint32_t i = 0; i < nbRecords; ++i) {
        const MekRIXUVFaceEdgeRecord& record = _Records[i];
        if (!record._Explicit) continue;
        if (record._PointTangents == MekRIXUVFaceEdgeRecord::kNone ||
            std::uint64_t{record._PointTangents} + record._NbPoints > _EdgeTangents.GetCount())
          return E_FAIL;
        WriteWords(writer, _EdgeTangents.GetData() + record._PointTangents, record._NbPoints);
      }
  }

  // Writes one record's parameters, or returns false when the record lacks the chosen form or its
  // range leaves the shared array. The sums are made in 64 bits, so a large offset cannot wrap
  // past the test.
  const auto writeParameters = [&](const MekRIXUVFaceEdgeRecord& record, bool subdivision) {
    if (subdivision) {
      if (!record.HasSubdivision() ||
          std::uint64_t{record._Subdivision} + record._SubdivisionSize > _EdgeSubdivisions.GetCount())
        return false;
      WriteByteBlock(writer, record._SubdivisionSize, _EdgeSubdivisions.GetData() + record._Subdivision);
    } else {
      if (!record.HasParameters() || std::uint64_t{record._Parameters} + record._NbPoints > _EdgeParams.GetCount())
        return false;
      writer.WriteDoubles(_EdgeParams.GetData() + record._Parameters, record._NbPoints);
    }
    return true;
  };
  for (std::uint32_t i = 0; i < nbRecords; ++i) {
    const MekRIXUVFaceEdgeRecord& record = _Records[i];
    bool written = true;
    // The size doubles as the selector: above 0 the subdivision is written, at 0 the doubles. In
    // older streams the double form covers records of 2 points too. HasParameters in the reader
    // repeats these conditions.
    if (HasMemoryStreams(version)) {
      if ((form._Sub || form._Dbl) && record._NbPoints > 2) written = writeParameters(record, record._SubdivisionSize);
    } else if (form._Sub) {
      if (record._NbPoints > 2) written = writeParameters(record, true);
    } else if (form._Dbl) {
      written = writeParameters(record, false);
    }
    if (!written) return E_FAIL;
  }

  if (_F1) {
    // Stored points are the inner vertices followed by the deltas. Quantised points are packed
    // without gaps between them, and only the total is rounded up to bytes: 5 points of 30 bits
    // make 150 bits, hence 19 bytes. The array must have exactly that size, because the reader
    // computes it and finds no length in the stream.
    const std::uint64_t nbStored = inner + GetNbDeltas();
    if (nbStored > 0 && quantised) {
      const std::uint64_t nbBytes = (std::uint64_t{_QBitsPerPoint} * nbStored + 7) / 8;
      if (nbBytes != _QBytes.GetCount()) return E_FAIL;
      writer.WriteByte(_QBitsPerPoint);
      writer.WriteFloats(_QBox, 6);
      writer.WriteBytes(_QBytes.GetData(), _QBytes.GetCount());
    } else if (nbStored > 0) {
      if (3 * nbStored > _Floats.GetCount()) return E_FAIL;
      writer.WriteFloats(_Floats.GetData(), static_cast<unsigned>(3 * nbStored));
    }
  }
  // Only the grid block carries its length. The explicit form is 2 doubles per inner vertex, a
  // length the reader derives from the connectivity block, so any other count is refused.
  if (grid) {
    if (_GridBlockSize != _GridBlock.GetCount()) return E_FAIL;
    writer.WriteULong(_GridBlockSize);
    writer.WriteBytes(_GridBlock.GetData(), _GridBlockSize);
  } else if (!_InnerParams.IsEmpty()) {
    if (_InnerParams.GetCount() != 2 * inner) return E_FAIL;
    writer.WriteDoubles(_InnerParams.GetData(), _InnerParams.GetCount());
  }
  // One packed normal per vertex, inner and boundary alike; no length is written.
  if (!_Normals.IsEmpty() && v > 0) {
    if (_Normals.GetCount() != v) return E_FAIL;
    WriteWords(writer, _Normals.GetData(), v);
  }
  // The raw writes above are not tested one by one; the writer remembers a failure and is asked
  // once here.
  return writer.HasFailed() ? E_FAIL : S_OK;
}

namespace {

// The decode of one face record, as a list of steps over shared counts.
class FaceRecordReader {
 public:
  // The bit stream's constructor only keeps a pointer to the reader, so the prelude can still be
  // taken as raw bytes before the first bit is fetched. _Bits is declared before _In, which is
  // built on it.
  FaceRecordReader(MekRIXUVCompressedFaceMesh& record, MekRIXUVStreamReader& reader,
                   const MekRIXUVTessCodeVersion& version, MekRIXUVCacheMemPool* pool)
      : _Record(record), _Reader(reader), _Version(version), _Pool(pool), _Bits(reader), _In(_Bits) {}

  // The order is fixed by the stream and by the counts: the header yields the edge and vertex
  // counts, the records need those, and the payload sizes follow from the record bits. A step that
  // returns false stops the rest.
  MekStatus Run() {
    if (HasMemoryStreams(_Version) && !ReadPrelude()) return E_FAIL;
    if (!ReadHeader() || !ReadRecords() || !ReadRecordBits()) return E_FAIL;
    return ReadPayload() && !_Reader.HasFailed() ? S_OK : E_FAIL;
  }

 private:
  bool ReadPrelude() {
    unsigned char withDeltas = 0;
    _Reader.ReadByte(withDeltas);
    if (_Reader.HasFailed()) return false;
    // Set even when no tag follows. ReadRecordBits then sees a prelude with 0 tags and refuses a
    // record that claims deltas.
    _HasPrelude = true;
    if (!withDeltas) return true;
    _Reader.ReadULong(_NbTags);
    if (_Reader.HasFailed() || 4 * std::uint64_t{_NbTags} > _Reader.GetBytesLeft()) return false;
    // The pool's scratch block stays valid until the next request on it, and the tags are used up
    // in ReadRecordBits of the same run. Without a pool the reader's own vector holds them.
    if (_Pool) {
      _Tags = _Pool->GetScratch().Request(_NbTags);
      if (!_Tags) MekError::Throw(MekRIXNoMoreMemoryError(4 * std::uint64_t{_NbTags}));
    } else {
      _OwnTags.resize(_NbTags);
      _Tags = _OwnTags.data();
    }
    for (std::uint32_t i = 0; i < _NbTags; ++i) _Reader.ReadULong(_Tags[i]);
    return !_Reader.HasFailed();
  }

  bool ReadHeader() {
    bool header[10];
    for (bool& bit : header) bit = _In.Bit();
    // A read past the end only sets the latch, so the ten bits are read first and tested together.
    if (!_In.Ok() || !header[7] || !header[8]) return false;
    _Record._F1 = header[0];
    _Quantised = header[1];
    _SurfaceParams = header[2];
    _Normals = header[3];
    _Form._Sub = header[4];
    _Form._Dbl = header[5];
    _Explicit = header[6];
    _Record._F2 = header[9];
    // The view decodes into the record's own array, so the record's count getters answer from the
    // same block afterwards.
    MekRIXUVEdgeBreakerData block(_Record._EdgeBreaker);
    if (MekFailed(block.ReadFromBitStream(_Bits, _Version))) return false;
    _E = block.GetNbEdges();
    _V = block.GetNbVertices();
    _I = block.GetNbInnerVertices();
    _W1 = block.GetW1() != 0;
    // Later steps subtract _I from _V without a test of their own.
    return _I <= _V;
  }

  bool ReadRecords() {
    // A record takes at least one bit for its point count and one for its delta flag. 1000 edges
    // thus need 2000 bits, and a larger claim than the stream can hold is refused before the
    // records are sized.
    if (2 * std::uint64_t{_E} > _In.BitsLeft()) return false;
    SizeOrThrow(_Record._Records, _E);
    for (std::uint32_t i = 0; i < _E; ++i) _Record._Records[i] = MekRIXUVFaceEdgeRecord{};
    const std::uint64_t nbBoundary = _V - _I;
    if (nbBoundary < 3) return false;
    const unsigned countWidth = NbBits(nbBoundary - 2);
    for (std::uint32_t i = 0; i < _E; ++i) _Record._Records[i]._NbPoints = _In.Bits(countWidth) + 2;
    return _In.Ok();
  }

  // Reads the same groups as Encode wrote, each for the whole list before the next: explicit
  // flags, explicit numbers, tangent flags, deltas, subdivision sizes.
  bool ReadRecordBits() {
    auto& records = _Record._Records;
    if (_W1 && _E > 0) {
      std::uint64_t nbNumbers = 0;
      for (std::uint32_t i = 0; i < _E; ++i) {
        records[i]._Explicit = _In.Bit();
        if (records[i]._Explicit) nbNumbers += records[i]._NbPoints;
      }
      const unsigned width = NbBits(_V);
      if (!_In.Ok() || nbNumbers * width > _In.BitsLeft()) return false;
      SizeOrThrow(_Record._ExplicitNumbers, nbNumbers);
      // The numbers of the explicit records share one array, and each such record keeps its start.
      // Explicit records of 4 and 3 points start at 0 and 4, whatever lies between them in the
      // list.
      std::uint32_t at = 0;
      for (std::uint32_t i = 0; i < _E; ++i) {
        if (!records[i]._Explicit) continue;
        records[i]._PointNumbers = at;
        for (std::uint32_t k = 0; k < records[i]._NbPoints; ++k) {
          const std::uint32_t number = _In.Bits(width);
          // The width is that of _V itself, so the field can hold _V and more; the range test
          // keeps numbers usable as vertex indices.
          if (!_In.Ok() || number >= _V) return false;
          _Record._ExplicitNumbers[at++] = number;
        }
      }
    }
    if (_Record._F2 && _E > 0)
      for (std::uint32_t i = 0; i < _E; ++i) records[i]._TangentsKept = _In.Bit();
    std::uint32_t tag = 0;
    for (std::uint32_t i = 0; i < _E; ++i) {
      MekRIXUVFaceEdgeRecord& record = records[i];
      if (!_In.Bit()) continue;
      if (record._NbPoints < 3) return false;
      record._NbDeltas = _In.Bits(NbBits(record._NbPoints - 2));
      if (!_In.Ok() || record._NbDeltas == 0 || record._NbDeltas > record._NbPoints - 2) return false;
      if (_HasPrelude) {
        if (tag >= _NbTags) return false;
        record._EdgeTag = _Tags[tag++];
      }
    }
    // The prelude's tags must be used up exactly. A leftover tag means that the prelude and the
    // delta flags disagree.
    if (!_In.Ok() || (_HasPrelude && tag != _NbTags)) return false;
    if (_Form._Sub)
      for (std::uint32_t i = 0; i < _E; ++i) {
        MekRIXUVFaceEdgeRecord& record = records[i];
        if (record._NbPoints <= 2) continue;
        if (HasMemoryStreams(_Version) && _Form.IsMixed() && !_In.Bit()) continue;
        // A compact count is at least 1, so a size still 0 after this loop marks a record without
        // a subdivision. ReadEdgeParameters tells the two forms apart by that alone.
        record._SubdivisionSize = _In.CompactCount();
      }
    return _In.Ok();
  }

  bool ReadPayload() {
    // The bit stream ends here; the rest of its last byte is padding.
    auto& records = _Record._Records;
    if (_Record._F2) {
      std::uint64_t nbDeltaTangents = 0, nbPointTangents = 0;
      for (std::uint32_t i = 0; i < _E; ++i) {
        if (records[i]._TangentsKept) nbDeltaTangents += records[i]._NbDeltas;
        if (_W1 && records[i]._Explicit) nbPointTangents += records[i]._NbPoints;
      }
      // Both runs are checked together, 4 bytes per packed tangent, before either array is sized.
      if (4 * (nbDeltaTangents + nbPointTangents) > _Reader.GetBytesLeft()) return false;
      SizeOrThrow(_Record._DeltaTangents, nbDeltaTangents);
      SizeOrThrow(_Record._EdgeTangents, nbPointTangents);
      if (!ReadWords(_Reader, _Record._DeltaTangents.GetData(), nbDeltaTangents)) return false;
      std::uint32_t at = 0;
      for (std::uint32_t i = 0; i < _E; ++i)
        if (_W1 && records[i]._Explicit) {
          records[i]._PointTangents = at;
          if (!ReadWords(_Reader, _Record._EdgeTangents.GetData() + at, records[i]._NbPoints)) return false;
          at += records[i]._NbPoints;
        }
    }
    return ReadEdgeParameters() && ReadPoints() && ReadSurfaceParams() && ReadNormals();
  }

  // Which records carry parameters in the stream, and in which form.
  bool ReadEdgeParameters() {
    auto& records = _Record._Records;
    // The first pass totals both forms, so that the bytes are checked and each array is sized
    // once; the second reads and hands out offsets. Subdivisions of 20 and 12 bytes and one record
    // of 4 doubles need 32 + 32 = 64 bytes. The two passes must select records alike, or the
    // second would run past the arrays.
    std::uint64_t nbBytes = 0, nbDoubles = 0;
    for (std::uint32_t i = 0; i < _E; ++i) {
      const MekRIXUVFaceEdgeRecord& record = records[i];
      if (!HasParameters(record)) continue;
      if (record._SubdivisionSize > 0)
        nbBytes += record._SubdivisionSize;
      else
        nbDoubles += record._NbPoints;
    }
    if (nbBytes + 8 * nbDoubles > _Reader.GetBytesLeft()) return false;
    SizeOrThrow(_Record._EdgeSubdivisions, nbBytes);
    SizeOrThrow(_Record._EdgeParams, nbDoubles);
    std::uint32_t byteAt = 0, doubleAt = 0;
    for (std::uint32_t i = 0; i < _E; ++i) {
      MekRIXUVFaceEdgeRecord& record = records[i];
      if (!HasParameters(record)) continue;
      if (record._SubdivisionSize > 0) {
        record._Subdivision = byteAt;
        if (MekFailed(ReadByteBlock(_Reader, record._SubdivisionSize, _Record._EdgeSubdivisions.GetData() + byteAt)))
          return false;
        byteAt += record._SubdivisionSize;
      } else {
        record._Parameters = doubleAt;
        _Reader.ReadDoubles(_Record._EdgeParams.GetData() + doubleAt, record._NbPoints);
        doubleAt += record._NbPoints;
      }
    }
    return !_Reader.HasFailed();
  }

  // Must agree with the conditions in Encode, since the stream does not mark which records carry
  // parameters.
  bool HasParameters(const MekRIXUVFaceEdgeRecord& record) const {
    if (HasMemoryStreams(_Version)) return (_Form._Sub || _Form._Dbl) && record._NbPoints > 2;
    if (_Form._Sub) return record._NbPoints > 2;
    return _Form._Dbl;
  }

  bool ReadPoints() {
    if (!_Record._F1) return true;
    const std::uint64_t nbStored = _I + _Record.GetNbDeltas();
    // Inner vertices and deltas together cannot outnumber the vertices. This also limits the
    // products below.
    if (nbStored > _V) return false;
    if (nbStored == 0) return true;
    if (_Quantised) {
      _Reader.ReadByte(_Record._QBitsPerPoint);
      _Reader.ReadFloats(_Record._QBox, 6);
      // The same rounding as in Encode, which makes the byte count known without a length in the
      // stream.
      const std::uint64_t nbBytes = (std::uint64_t{_Record._QBitsPerPoint} * nbStored + 7) / 8;
      if (_Reader.HasFailed() || nbBytes > _Reader.GetBytesLeft()) return false;
      SizeOrThrow(_Record._QBytes, nbBytes);
      _Reader.ReadBytes(_Record._QBytes.GetData(), static_cast<unsigned>(nbBytes));
    } else {
      // A point is 3 floats of 4 bytes, hence 12 bytes.
      if (12 * nbStored > _Reader.GetBytesLeft()) return false;
      SizeOrThrow(_Record._Floats, 3 * nbStored);
      _Reader.ReadFloats(_Record._Floats.GetData(), static_cast<unsigned>(3 * nbStored));
    }
    return !_Reader.HasFailed();
  }

  bool ReadSurfaceParams() {
    if (!_SurfaceParams) return true;
    if (_Explicit) {
      // Two doubles per inner vertex are 16 bytes; with no inner vertex nothing is read.
      if (16 * std::uint64_t{_I} > _Reader.GetBytesLeft()) return false;
      SizeOrThrow(_Record._InnerParams, 2 * std::uint64_t{_I});
      _Reader.ReadDoubles(_Record._InnerParams.GetData(), 2 * _I);
    } else {
      _Reader.ReadULong(_Record._GridBlockSize);
      // The length comes from the stream itself, so it is held against the bytes left before the
      // block is sized.
      if (_Reader.HasFailed() || _Record._GridBlockSize > _Reader.GetBytesLeft()) return false;
      SizeOrThrow(_Record._GridBlock, _Record._GridBlockSize);
      _Reader.ReadBytes(_Record._GridBlock.GetData(), _Record._GridBlockSize);
    }
    return !_Reader.HasFailed();
  }

  bool ReadNormals() {
    if (!_Normals || _V == 0) return true;
    if (4 * std::uint64_t{_V} > _Reader.GetBytesLeft()) return false;
    SizeOrThrow(_Record._Normals, _V);
    return ReadWords(_Reader, _Record._Normals.GetData(), _V);
  }

  MekRIXUVCompressedFaceMesh& _Record;
  MekRIXUVStreamReader& _Reader;
  const MekRIXUVTessCodeVersion& _Version;
  MekRIXUVCacheMemPool* _Pool;
  MekRIXUVBitStream _Bits;
  LatchedBitReader _In;
  bool _HasPrelude = false;
  std::uint32_t _NbTags = 0;
  std::uint32_t* _Tags = nullptr;
  std::vector<std::uint32_t> _OwnTags;
  bool _Quantised = false, _SurfaceParams = false, _Normals = false, _Explicit = false, _W1 = false;
  ParameterForm _Form;
  // Edge, vertex and inner-vertex counts, set by ReadHeader from the connectivity block; the steps
  // after it size their parts from them.
  std::uint32_t _E = 0, _V = 0, _I = 0;
};

}  // namespace

// The reader object lives for this call only and keeps references to its arguments. The pool may
// be null. A lack of memory is thrown and not returned as a status.
MekStatus MekRIXUVCompressedFaceMesh::Decode(MekRIXUVStreamReader& reader, const MekRIXUVTessCodeVersion& version,
                                             MekRIXUVCacheMemPool* pool) {
  return FaceRecordReader(*this, reader, version, pool).Run();
}
