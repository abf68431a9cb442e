/*
 * Sends each double as the exclusive-or of its bits with those of the reference, and gets it back
 * by applying the same reference again. A reader must therefore predict the same reference, bit
 * for bit, as the writer did. Both directions note their arguments in a list before they check the
 * direction, so a refused call is recorded too.
 */
#include "platform/stream/MekDoubleCompactor.h"

#include <bit>
#include <cstdint>

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekReports.h"

namespace {

std::vector<MekDoubleCompactor::Call>& Recorded() {
  // Each thread has its own list, so the calls read and cleared are those of the calling thread.
  thread_local std::vector<MekDoubleCompactor::Call> calls;
  return calls;
}

std::uint64_t BitsOf(const MekFixedPoint64::Number& reference) {
  return std::bit_cast<std::uint64_t>(reference.ToDouble());
}

}  // namespace

MekDoubleCompactor::MekDoubleCompactor(MekMathStream& stream, Direction direction)
    : _Stream(stream), _Direction(direction) {}

void MekDoubleCompactor::WriteDoubleWithRef(double value, const MekFixedPoint64::Number& reference, int mode,
                                            int precision, int last) {
  Recorded().push_back({reference.ToDouble(), mode, precision, last});
  if (_Direction != kWrite) return MekRIXnull();
  const std::uint64_t coded = std::bit_cast<std::uint64_t>(value) ^ BitsOf(reference);
  unsigned char bytes[8];
  // The lowest byte goes first whatever the byte order of the machine.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>((coded >> (8 * i)) & 0xFF);
  _Stream.WriteUChar(bytes, 8);
}

bool MekDoubleCompactor::ReadDoubleWithRef(const MekFixedPoint64::Number& reference, int mode, int precision,
                                           double& value) {
  Recorded().push_back({reference.ToDouble(), mode, precision, 0});
  if (_Direction != kRead) return ReportNull(false);
  unsigned char bytes[8];
  if (!_Stream.ReadUChar(bytes, 8)) return false;
  std::uint64_t coded = 0;
  // Starts with the last byte, the highest one, so that each shift moves it towards its place.
  for (int i = 7; i >= 0; --i) coded = (coded << 8) | bytes[i];
  value = std::bit_cast<double>(coded ^ BitsOf(reference));
  return true;
}

void MekDoubleCompactor::EndWrite() {
  if (_Direction != kWrite) MekRIXnull();
}

const std::vector<MekDoubleCompactor::Call>& MekDoubleCompactor::GetRecordedCalls() { return Recorded(); }

void MekDoubleCompactor::ClearRecordedCalls() { Recorded().clear(); }
