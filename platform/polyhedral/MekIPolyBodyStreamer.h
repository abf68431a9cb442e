#pragma once

#include <cstdint>
#include <string>

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekStatus.h"
#include "platform/system/MekVersionLevels.h"

class MekIPolyCurveStreamer;
class MekIPolyPointStreamer;
class MekIPolySurfaceStreamer;
class MekPolyBody;
class MekPolyStreamerRegistry;
class MekPolyStreamRecord;
class MekPolyUnstreamRecord;

namespace Poly {

// Whether the stream's level is at least that level: a record of that level is written and read.
inline bool IsVersionSupported(const MekMathStream& stream, MekRIXLevel level) { return stream.GetLevel() >= level; }

}  // namespace Poly

// Writes polyhedral bodies of one kind into a math stream. Both Stream forms write the streamer's name as a label
// (a ULong length and its characters), by which a reader with a registry finds the unstreamer, then let WriteBody
// write the body. The surface, curve and point streamers are the modeller's writers of polyhedral geometry, which a
// streamer may hand its objects to; they may be null.
class MekIPolyBodyStreamer {
 public:
  MekIPolyBodyStreamer() = default;
  MekIPolyBodyStreamer(const MekIPolyBodyStreamer&) = delete;
  MekIPolyBodyStreamer& operator=(const MekIPolyBodyStreamer&) = delete;
  virtual ~MekIPolyBodyStreamer() = default;

  // Two values that the modeller keeps for the streamer; the writing does not read them.
  virtual void SetFirstValue(std::uint32_t value) = 0;
  virtual void SetSecondValue(std::uint32_t value) = 0;
  virtual const char* GetName() const = 0;

  virtual MekStatus Stream(MekMathStream& stream, MekPolyBody& body, MekIPolySurfaceStreamer* surfaces,
                           MekIPolyCurveStreamer* curves, MekIPolyPointStreamer* points, MekPolyStreamRecord* record);
  virtual MekStatus Stream(MekMathStream& stream, MekPolyBody& body, MekPolyStreamerRegistry& registry,
                           MekPolyStreamRecord* record);

  // Writes the body after the label; the record, which may be null, learns the objects written.
  virtual MekStatus WriteBody(MekMathStream& stream, MekPolyBody& body, MekPolyStreamRecord* record) = 0;
};

// Reads polyhedral bodies that a streamer wrote. The explicit form reads the label and whatever it names, the
// registry form has the registry make the unstreamer that the label names. Either puts a new body, with one reference
// for the caller, in out, or null.
class MekIPolyBodyUnstreamer {
 public:
  MekIPolyBodyUnstreamer() = default;
  MekIPolyBodyUnstreamer(const MekIPolyBodyUnstreamer&) = delete;
  MekIPolyBodyUnstreamer& operator=(const MekIPolyBodyUnstreamer&) = delete;
  virtual ~MekIPolyBodyUnstreamer() = default;

  virtual void SetSecondValue(std::uint32_t value) = 0;

  virtual MekStatus Unstream(MekMathStream& stream, MekPolyBody*& body, MekPolyUnstreamRecord* record);
  static MekStatus Unstream(MekMathStream& stream, MekPolyStreamerRegistry& registry, MekPolyBody*& body,
                            MekPolyUnstreamRecord* record);

  // Reads a body after the label; the record, which may be null, learns the objects read.
  virtual MekStatus ReadBody(MekMathStream& stream, MekPolyBody*& body, MekPolyUnstreamRecord* record) = 0;

  // The label, read: false, with the stream failed, for one the bytes left cannot hold.
  static bool ReadLabel(MekMathStream& stream, std::string& label);
};
