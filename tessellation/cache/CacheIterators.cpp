// The iterators that walk a classic face cache like a fresh tessellation of the face. Binding takes a reference on
// the cache and reads its records once, from its combined poly buffers when it holds them, else from its
// triangle-strip-fan part; the walk then only moves an index over them. Numbers in combined buffers are coordinate
// offsets, and are given divided by 3. Every getter of the current element checks the index against the record it
// reads, so that an exhausted iterator, or a cache whose records hold fewer entries than its points, gives nothing
// rather than reading past an array.

#include <algorithm>
#include <new>

#include "tessellation/cache/MekTessCacheFanIter.h"
#include "tessellation/cache/MekTessCachePointIter.h"
#include "tessellation/cache/MekTessCacheStripeIter.h"
#include "tessellation/cache/MekTessCacheTrianIter.h"

namespace {

template <class Iterator, class Interface>
Interface* CreateBound(const MekTessFaceDataCache* cache) {
  auto* iterator = new (std::nothrow) Iterator();
  if (iterator) iterator->Bind(cache);
  return iterator;
}

MekRef<const MekTessFaceDataCache> Hold(const MekTessFaceDataCache* cache) {
  return MekRef<const MekTessFaceDataCache>(cache);
}

}  // namespace

void MekTessCacheFanIter::Bind(const MekTessFaceDataCache* cache) {
  _Cache = Hold(cache);
  _Runs.Bind(MekTessFaceCacheRecords(cache).fans);
}

void MekTessCacheStripeIter::Bind(const MekTessFaceDataCache* cache) {
  _Cache = Hold(cache);
  _Runs.Bind(MekTessFaceCacheRecords(cache).strips);
}

void MekTessCacheTrianIter::Bind(const MekTessFaceDataCache* cache) {
  _Cache = Hold(cache);
  _Records = MekTessFaceCacheRecords(cache);
  Reset();
}

void MekTessCacheTrianIter::GetTrianNuPts(int numbers[3]) const {
  if (_Index < 0 || IsExhausted()) return;
  for (int corner = 0; corner < 3; ++corner)
    numbers[corner] = _Records.PointNumber(_Records.triangles[3 * _Index + corner]);
}

void MekTessCacheTrianIter::GetTrianAllNuPts(int numbers[][3]) const {
  for (int triangle = 0; triangle < _Records.TriangleCount(); ++triangle)
    for (int corner = 0; corner < 3; ++corner)
      numbers[triangle][corner] = _Records.PointNumber(_Records.triangles[3 * triangle + corner]);
}

void MekTessCachePointIter::Bind(const MekTessFaceDataCache* cache) {
  _Cache = Hold(cache);
  _Records = MekTessFaceCacheRecords(cache);
  Reset();
}

int MekTessCachePointIter::GetNbPoint() const {
  return _Records.DoublePointCount() > 0 ? _Records.DoublePointCount() : _Records.FloatPointCount();
}

bool MekTessCachePointIter::IsExhausted() const {
  if (!_Records.floatPoints.empty()) return _Index >= _Records.FloatPointCount();
  if (!_Records.doublePoints.empty()) return _Index >= _Records.DoublePointCount();
  return true;
}

const double* MekTessCachePointIter::GetPointXyz() const {
  if (_Index < 0) return nullptr;
  if (_Index < _Records.FloatPointCount())
    std::copy_n(_Records.floatPoints.begin() + 3 * _Index, 3, _Point);
  else if (_Records.floatPoints.empty() && _Index < _Records.DoublePointCount())
    std::copy_n(_Records.doublePoints.begin() + 3 * _Index, 3, _Point);
  else
    return nullptr;
  return _Point;
}

// The bulk getters write no more than GetNbPoint rows, which is what the caller has room for, even when a record
// holds more.
void MekTessCachePointIter::GetPointXyzAll(float positions[][3]) const {
  const int rows = GetNbPoint();
  if (!_Records.floatPoints.empty()) {
    for (int point = 0; point < std::min(rows, _Records.FloatPointCount()); ++point)
      std::copy_n(_Records.floatPoints.begin() + 3 * point, 3, positions[point]);
    return;
  }
  for (int point = 0; point < std::min(rows, _Records.DoublePointCount()); ++point)
    std::transform(_Records.doublePoints.begin() + 3 * point, _Records.doublePoints.begin() + 3 * point + 3,
                   positions[point], [](double coordinate) { return static_cast<float>(coordinate); });
}

// The normal of the current point: the first one under the single-normal flag or when the cache holds one, else the
// point's own; null when the cache holds none for it.
const float* MekTessCachePointIter::CurrentNormal() const {
  if (_Records.normals.empty() || IsExhausted()) return nullptr;
  if (_Records.singleNormal || _Records.normalCount == 1) return _Records.normals.data();
  if (_Index < _Records.normalCount) return _Records.normals.data() + 3 * _Index;
  return nullptr;
}

bool MekTessCachePointIter::GetPointNor(const MekMathVector*& normal) const {
  const float* chosen = CurrentNormal();
  if (!chosen) {
    normal = nullptr;
    return false;
  }
  _Normal = MekMathVector(chosen[0], chosen[1], chosen[2]);
  normal = &_Normal;
  return true;
}

void MekTessCachePointIter::GetPointNorAll(float normals[][3]) const {
  if (_Records.normals.empty() || _Records.normalCount < 1) return;
  const int rows = _Records.singleNormal ? 1 : std::min(_Records.normalCount, GetNbPoint());
  for (int row = 0; row < rows; ++row) std::copy_n(_Records.normals.begin() + 3 * row, 3, normals[row]);
}

const double* MekTessCachePointIter::GetPointUv() const {
  if (IsExhausted() || _Index >= _Records.UvCount()) return nullptr;
  return _Records.uvs.data() + 2 * _Index;
}

void MekTessCachePointIter::GetPointUvAll(float parameters[][2]) const {
  for (int point = 0; point < std::min(_Records.UvCount(), GetNbPoint()); ++point) {
    parameters[point][0] = static_cast<float>(_Records.uvs[2 * point]);
    parameters[point][1] = static_cast<float>(_Records.uvs[2 * point + 1]);
  }
}

MekRIXTessFanIter* CreateTessCacheFanIter(const MekTessFaceDataCache* cache) {
  return CreateBound<MekTessCacheFanIter, MekRIXTessFanIter>(cache);
}

MekRIXTessPointIter* CreateTessCachePointIter(const MekTessFaceDataCache* cache) {
  return CreateBound<MekTessCachePointIter, MekRIXTessPointIter>(cache);
}

MekRIXTessStripeIter* CreateTessCacheStripeIter(const MekTessFaceDataCache* cache) {
  return CreateBound<MekTessCacheStripeIter, MekRIXTessStripeIter>(cache);
}

MekRIXTessTrianIter* CreateTessCacheTrianIter(const MekTessFaceDataCache* cache) {
  return CreateBound<MekTessCacheTrianIter, MekRIXTessTrianIter>(cache);
}
