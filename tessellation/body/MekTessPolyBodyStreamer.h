#pragma once

#include <cstdint>

#include "platform/polyhedral/MekIPolyBodyStreamer.h"
#include "platform/stream/MekRIXStream.h"

class MekUnicodeString;

// Writes a polyhedral body made from a tessellated body: not its triangles but the tessellated body, through the
// tessellated-body stream into the modeller stream under the math stream, then a flag telling whether a stream record
// was given and, with one, the tables that tie the rebuilt surfaces, curves and points to the record's tags:
//
//   ULong record flag (1 with a record)
//   Long S, then S times (ULong surface id, ULong tag)
//   Long K, then K times (ULong curve id, ULong id of the curve's surface or 0, ULong tag)
//   Long P, then P times (ULong point id, ULong id of the point's surface or 0, ULong tag)
//   ULong body tag, at stream level 1718 and above
//
// An id is the tag of the modeller cell behind the poly object. The record, the level and the flag alone decide what
// follows the tessellated body, so a reader knows what to read.
class MekTessPolyBodyStreamer final : public MekIPolyBodyStreamer {
 public:
  static constexpr const char* kName = "MekTessellation";

  void SetFirstValue(std::uint32_t value) override { _First = value; }
  void SetSecondValue(std::uint32_t value) override { _Second = value; }
  const char* GetName() const override { return kName; }

  // E_FAIL, writing nothing, for a body whose attributes are not those of a tessellated body, which no reader could
  // read back. E_FAIL, writing no flag and no table, when the math stream has no modeller stream above it; the body
  // tag is still written then, with a record at level 1718.
  MekStatus WriteBody(MekMathStream& stream, MekPolyBody& body, MekPolyStreamRecord* record) override;

 private:
  std::uint32_t _First = 0;
  std::uint32_t _Second = 0x0FFFFFFF;
};

// Reads what MekTessPolyBodyStreamer wrote: the tessellated body, from which it builds the poly body again with its
// vertices and edges, and with a record the objects of the tables under their tags. The new body stays in out, with
// one reference for the caller, also when a table fails. Whatever the bytes, it answers an error or a body and
// allocates no more than they justify: a negative count, one whose entries the bytes left cannot hold, or a read that
// fails give E_FAIL, and so does a surface entry whose face has no poly face. Curve and point entries whose cell has no
// poly cell are skipped.
class MekTessPolyBodyUnstreamer final : public MekIPolyBodyUnstreamer {
 public:
  void SetSecondValue(std::uint32_t value) override { _Second = value; }

  MekStatus ReadBody(MekMathStream& stream, MekPolyBody*& body, MekPolyUnstreamRecord* record) override;

 private:
  std::uint32_t _First = 0;
  std::uint32_t _Second = 0x0FFFFFFF;
};

// The modeller file stream handed out for the poly-body streams.
class MekTessPolyBodyFileStream final : public MekRIXStream {
 public:
  using MekRIXStream::MekRIXStream;
  ~MekTessPolyBodyFileStream() override = default;
};

extern "C" {
// A new file stream on the path, writing for type 11 and reading for any other (28 is the library's reading type),
// for the caller to delete; failed when the path gives no characters or the file cannot be opened. Null without memory.
MekRIXStream* MekCreateRIXStreamForPolyBody(const MekUnicodeString& path, int type);
// A new unstreamer in out, for the caller to delete: S_OK, or E_OUTOFMEMORY with null.
MekStatus MekCreatePolyBodyUnstreamer(MekIPolyBodyUnstreamer*& unstreamer);
}
