#include "platform/stream/MekRIXStream.h"

MekRIXStream::MekRIXStream() : _Own(std::make_unique<MekMathStreamImpl>()), _Implementation(_Own.get()) {}

MekRIXStream::MekRIXStream(const void* block, std::size_t size)
    : _Own(std::make_unique<MekMathStreamImpl>(block, size)), _Implementation(_Own.get()) {}

MekRIXStream::MekRIXStream(MekMathStreamImpl& implementation) : _Implementation(&implementation) {}

MekRIXStream::~MekRIXStream() = default;

bool MekRIXStream::ReadBoolean(bool& value) {
  unsigned char byte = 0;
  if (!_Implementation->ReadUChar(byte)) return false;
  value = byte != 0;
  return true;
}
