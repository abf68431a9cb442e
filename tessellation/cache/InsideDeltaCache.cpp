// The inside-delta cache and its record. The record holds a version word, the number of edges, and for each edge its
// tag, the number of its values and the values: plain doubles, or under UseMekDoubleCompactor the first two as doubles
// and each further one through the double compactor, relative to the straight-line prediction from the two before it
// in the list's own step. The record does not say which form it holds: a reader runs with the writer's switch.
//
// An empty list writes and reads no value in either form.
//
// The reader trusts no count: an edge count, or a value count, that the bytes left cannot hold puts the stream in
// its failed state before anything is allocated for it.

#include <bit>
#include <cstdint>
#include <new>

#include "platform/stream/MekDoubleCompactor.h"
#include "platform/stream/MekFixedPoint64.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"

namespace {

constexpr std::uint16_t kRecordVersion = 1;
// A tag and a value count.
constexpr std::size_t kEdgeHeaderBytes = 8;
constexpr std::size_t kValueBytes = 8;

// The binary exponent, unbiased, of the precision asked of the compactor for a list of n values: that of 0.01 / (n +
// 1).
int PrecisionExponent(std::uint32_t count) {
  const double precision = 0.01 / (static_cast<double>(count) + 1);
  return static_cast<int>((std::bit_cast<std::uint64_t>(precision) >> 52) & 0x7FF) - 1023;
}

// Predicts the third value on of a list by the step from the first to the second, one value at a time.
class LinearPrediction {
 public:
  LinearPrediction(double first, double second)
      : _Step(MekFixedPoint64::Add(MekFixedPoint64::Number::FromDouble(second),
                                   MekFixedPoint64::Number::FromDouble(first), 1)),
        _Reference(MekFixedPoint64::Number::FromDouble(second)) {}

  // The prediction of the next value: the last one plus the step.
  const MekFixedPoint64::Number& Next() {
    const MekFixedPoint64::Number next = MekFixedPoint64::Add(_Reference, _Step, 0);
    MekFixedPoint64::Copy(next, _Reference);
    return _Reference;
  }

 private:
  MekFixedPoint64::Number _Step;
  MekFixedPoint64::Number _Reference;
};

void WriteCompacted(MekRIXStream& stream, const MekRawColldouble& values) {
  const int count = values.Size();
  if (count >= 1) stream.WriteDouble(values[1]);
  if (count >= 2) stream.WriteDouble(values[2]);
  if (count < 3) return;
  MekDoubleCompactor compactor(*stream.GetImpl(), MekDoubleCompactor::kWrite);
  LinearPrediction prediction(values[1], values[2]);
  const int precision = PrecisionExponent(static_cast<std::uint32_t>(count));
  for (int i = 3; i <= count; ++i) compactor.WriteDoubleWithRef(values[i], prediction.Next(), 1, precision, 0);
  compactor.EndWrite();
}

bool ReadCompacted(MekRIXStream& stream, std::uint32_t count, MekRawColldouble& values) {
  double first = 0, second = 0;
  if (count >= 1) {
    if (!stream.ReadDouble(first)) return false;
    values.Append(first);
  }
  if (count >= 2) {
    if (!stream.ReadDouble(second)) return false;
    values.Append(second);
  }
  if (count < 3) return true;
  MekDoubleCompactor compactor(*stream.GetImpl(), MekDoubleCompactor::kRead);
  LinearPrediction prediction(first, second);
  const int precision = PrecisionExponent(count);
  for (std::uint32_t i = 3; i <= count; ++i) {
    double value = 0;
    if (!compactor.ReadDoubleWithRef(prediction.Next(), 1, precision, value)) return false;
    values.Append(value);
  }
  return true;
}

// Reads count values in the form the switch selects. A count that the bytes left cannot hold, at 8 bytes for a plain
// double and for the smallest coded value, puts the stream in its failed state before anything is allocated. False
// when the stream has failed.
bool ReadValues(MekRIXStream& stream, std::uint32_t count, MekRawColldouble& values) {
  if (static_cast<std::uint64_t>(count) * kValueBytes > stream.GetBytesLeft()) {
    stream.SetFailed();
    return false;
  }
  values.Reserve(static_cast<int>(count));
  if (MekRIXUVCacheSwitches::UseMekDoubleCompactor) return ReadCompacted(stream, count, values);
  for (std::uint32_t i = 0; i < count; ++i) {
    double value = 0;
    if (!stream.ReadDouble(value)) return false;
    values.Append(value);
  }
  return true;
}

void TraceEdge(std::uint32_t tag, const MekRawColldouble& values) {
  MekRIXOutput& out = MekRIXOutput::GetOut();
  out << "                                     ---> Edge : " << tag << " - NbDeltaParams : " << values.Size() << "\n";
  for (int i = 1; i <= values.Size(); ++i)
    out << "                                               DeltaParams [ " << i << " ] = " << values[i] << "\n";
}

}  // namespace

void MekTessFaceInsideDeltaCache::DeleteLists::operator()(MekMapOfIntToPtr* map) const {
  for (const auto& [tag, list] : *map) delete static_cast<MekRawColldouble*>(list);
  delete map;
}

bool MekTessFaceInsideDeltaCache::MakeMap() {
  if (!_DeltaOnEdge) _DeltaOnEdge.reset(new (std::nothrow) MekMapOfIntToPtr);
  return _DeltaOnEdge != nullptr;
}

void MekTessFaceInsideDeltaCache::SetDeltaOnEdge(const MekEdge& edge, const MekRawColldouble& params) {
  if (!MakeMap() || _DeltaOnEdge->Contains(edge.GetPersistentTag())) return;
  auto copy = std::make_unique<MekRawColldouble>(params);
  if (_DeltaOnEdge->Put(edge.GetPersistentTag(), copy.get()) == 0) copy.release();
}

const MekRawColldouble* MekTessFaceInsideDeltaCache::GetDeltaOnEdge(const MekEdge& edge) const {
  if (!_DeltaOnEdge) return nullptr;
  const auto* entry = _DeltaOnEdge->Locate(edge.GetPersistentTag());
  return entry ? ListOf(*entry) : nullptr;
}

int MekTessFaceInsideDeltaCache::DeltaCount() const {
  int count = 0;
  if (_DeltaOnEdge)
    for (const auto& [tag, list] : *_DeltaOnEdge) count += list ? ListOf(list)->Size() : 0;
  return count;
}

void MekTessFaceInsideDeltaCache::Stream(MekRIXStream& stream) const {
  MekRIXOutput::GetOut() << "      -> MekTessFaceInsideDeltaCache::Stream - _DeltaOnEdge->Size() : " << EdgeCount()
                         << "\n";
  stream.WriteUShort(kRecordVersion);
  stream.WriteLong(EdgeCount());
  if (!_DeltaOnEdge) return;
  const MekRawColldouble none;
  for (const auto& [tag, entry] : *_DeltaOnEdge) {
    const MekRawColldouble& values = entry ? *ListOf(entry) : none;
    stream.WriteULong(static_cast<std::uint32_t>(tag));
    stream.WriteULong(static_cast<std::uint32_t>(values.Size()));
    if (MekRIXUVCacheSwitches::InsideDeltaCacheTrace) TraceEdge(static_cast<std::uint32_t>(tag), values);
    if (MekRIXUVCacheSwitches::UseMekDoubleCompactor)
      WriteCompacted(stream, values);
    else
      for (const double value : values) stream.WriteDouble(value);
  }
}

void MekTessFaceInsideDeltaCache::UnStream(MekRIXStream& stream) {
  std::uint16_t version = 0;
  std::int32_t edgeCount = 0;
  if (stream.ReadUShort(version) && stream.ReadLong(edgeCount)) {
    if (edgeCount < 0 || static_cast<std::uint64_t>(edgeCount) * kEdgeHeaderBytes > stream.GetBytesLeft())
      stream.SetFailed();
    else if (edgeCount > 0 && MakeMap())
      for (std::int32_t edge = 0; edge < edgeCount; ++edge) {
        std::uint32_t tag = 0, count = 0;
        if (!stream.ReadULong(tag) || !stream.ReadULong(count)) break;
        auto values = std::make_unique<MekRawColldouble>();
        if (!ReadValues(stream, count, *values)) break;
        if (MekRIXUVCacheSwitches::InsideDeltaCacheTrace) TraceEdge(tag, *values);
        if (_DeltaOnEdge->Put(static_cast<int>(tag), values.get()) == 0) values.release();
      }
  }
  MekRIXOutput::GetOut() << "      -> MekTessFaceInsideDeltaCache::UnStream - _DeltaOnEdge->Size() : " << EdgeCount()
                         << "\n";
}
