/*
 * Puts a label in front of each streamed body: the writer sends the length and characters of its
 * name, then the body, and the reader takes the label off before ReadBody starts. With a registry,
 * the label chooses the unstreamer that reads the rest; without one, it is read past and the
 * object reads the body itself.
 */
#include <cstring>
#include <memory>

#include "platform/polyhedral/MekIPolyBodyStreamer.h"
#include "platform/polyhedral/MekPolyStreamerRegistry.h"
#include "platform/stream/MekStreamRecords.h"

MekStatus MekIPolyBodyStreamer::Stream(MekMathStream& stream, MekPolyBody& body, MekIPolySurfaceStreamer* /*surfaces*/,
                                       MekIPolyCurveStreamer* /*curves*/, MekIPolyPointStreamer* /*points*/,
                                       MekPolyStreamRecord* record) {
  const char* name = GetName();
  // A null name is written like an empty one, as a length of 0 with no characters after it.
  const std::size_t length = name ? std::strlen(name) : 0;
  stream.WriteULong(static_cast<std::uint32_t>(length));
  stream.WriteUChar(reinterpret_cast<const unsigned char*>(name), length);
  return WriteBody(stream, body, record);
}

MekStatus MekIPolyBodyStreamer::Stream(MekMathStream& stream, MekPolyBody& body, MekPolyStreamerRegistry& registry,
                                       MekPolyStreamRecord* record) {
  return Stream(stream, body, registry.GetSurfaceStreamer(), registry.GetCurveStreamer(), registry.GetPointStreamer(),
                record);
}

bool MekIPolyBodyUnstreamer::ReadLabel(MekMathStream& stream, std::string& label) {
  label.clear();
  std::uint32_t length = 0;
  if (!MekStreamRecords::ReadCount(stream, 1, length)) return false;
  label.resize(length);
  // An empty label is complete once its length is read.
  return length == 0 || stream.ReadUChar(reinterpret_cast<unsigned char*>(label.data()), length);
}

MekStatus MekIPolyBodyUnstreamer::Unstream(MekMathStream& stream, MekPolyBody*& body, MekPolyUnstreamRecord* record) {
  body = nullptr;
  std::string label;
  if (!ReadLabel(stream, label)) return E_FAIL;
  return ReadBody(stream, body, record);
}

MekStatus MekIPolyBodyUnstreamer::Unstream(MekMathStream& stream, MekPolyStreamerRegistry& registry, MekPolyBody*& body,
                                           MekPolyUnstreamRecord* record) {
  body = nullptr;
  std::string label;
  if (!ReadLabel(stream, label)) return E_FAIL;
  // The unstreamer serves this one body and is deleted on return. A label for which the registry
  // makes none ends in E_FAIL, with the stream already past the label.
  const std::unique_ptr<MekIPolyBodyUnstreamer> unstreamer(registry.CreateUnstreamer(label));
  if (!unstreamer) return E_FAIL;
  return unstreamer->ReadBody(stream, body, record);
}
