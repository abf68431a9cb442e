// The classic working data of an edge: its own discretisation as the mesher or a cache gave it, and the merged one.
//
// Both are poly buffers whose W run from exactly 0 at the first point to exactly 1 at the last. The merged buffers
// take their W from the merge's value list in the order of its order list; the index array tells, for each merged
// point counted in the edge's own sense, which local point it is (from 1), or 0 for a point the merge inserted.

#include <algorithm>
#include <utility>

#include "platform/system/MekRIXOutput.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessPointChainCopy.h"
#include "tessellation/rebuild/MekWTBuffers.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"

MekEdgeWTData::~MekEdgeWTData() { FreeChain(); }

MekStatus MekEdgeWTData::Init(double a, double b) {
  _BoundSmaller = std::min(a, b);
  _BoundLarger = std::max(a, b);
  _BoundOrientation = b > a ? 1 : -1;
  return S_OK;
}

MekStatus MekEdgeWTData::GetBoundingLimits(double& smaller, double& larger, int& orientation) const {
  smaller = _BoundSmaller;
  larger = _BoundLarger;
  orientation = _BoundOrientation;
  return S_OK;
}

void MekEdgeWTData::AddCurveWTData(MekEdgeCurveWTData* use) {
  if (!use) return;
  use->SetNext(nullptr);
  if (!_FirstUse) {
    _FirstUse = use;
    return;
  }
  MekEdgeCurveWTData* last = _FirstUse;
  while (last->GetNext()) last = last->GetNext();
  last->SetNext(use);
}

bool MekEdgeWTData::IsLinkedTo(const MekFaceWTData* face) const {
  for (const MekEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext())
    if (use->GetFaceWTData() == face) return true;
  return false;
}

void MekEdgeWTData::AddDeltaCell(MekCell* cell) {
  if (!_DeltaCells) _DeltaCells = std::make_unique<MekListPtrMekCell>();
  _DeltaCells->RemoveValue(cell);
  _DeltaCells->Append(cell);
}

int MekEdgeWTData::GetEdgeIndex(int i) const {
  if (!_IndexArray) return i;
  return i >= 1 && i <= _NbIndices ? _IndexArray[i - 1] : 0;
}

MekTessEdgeDataCache* MekEdgeWTData::GetData() const {
  if (_DataCache) _DataCache->AddRef();
  return _DataCache.Get();
}

void MekEdgeWTData::SetLocalData(MekMathPolyBuffers* buffers) {
  _NbIndices0 = 0;
  _LocalBuffers = MekRef<MekMathPolyBuffers>(buffers);
  _OwnWs = nullptr;
  _OwnVectors = nullptr;
  _NbOwnVectors = 0;
  if (buffers) _NbIndices0 = buffers->GetNbVertices();
}

namespace {

// An array in the arena, or in the fallback vector for a record made without one.
template <class T>
T* OwnArray(MekRIXMemoryManager* memory, std::vector<T>& fallback, std::size_t n) {
  if (memory) return memory->AllocateArray<T>(n);
  fallback.assign(n, T());
  return fallback.data();
}

}  // namespace

bool MekEdgeWTData::KeepLocalParams(const double* ws, int count) {
  if (!_LocalBuffers || count != _LocalBuffers->GetNbVertices() || count <= 0) return false;
  double* own = OwnArray(_MemoryManager, _HeapWs, static_cast<std::size_t>(count));
  if (!own) return false;
  std::copy_n(ws, count, own);
  _OwnWs = own;
  return true;
}

float* MekEdgeWTData::KeepLocalVectors(int count) {
  if (!_LocalBuffers || count <= 0) return nullptr;
  float* own = OwnArray(_MemoryManager, _HeapVectors, 3 * static_cast<std::size_t>(count));
  if (!own) return nullptr;
  std::fill_n(own, 3 * count, 0.0f);
  _OwnVectors = own;
  _NbOwnVectors = count;
  return own;
}

const float* MekEdgeWTData::GetLocalVectors(int& count) const {
  count = 0;
  if (!_LocalBuffers) return nullptr;
  if (_OwnVectors) {
    count = _NbOwnVectors;
    return _OwnVectors;
  }
  const std::vector<float>& vectors = _LocalBuffers->GetVertexVectors();
  if (vectors.empty()) return nullptr;
  count = static_cast<int>(vectors.size() / 3);
  return vectors.data();
}

MekMathPolyBuffers* MekEdgeWTData::NewLocalDataWithOwnArrays() const {
  if (!_LocalBuffers) return nullptr;
  if (!_OwnWs && !_OwnVectors) {
    _LocalBuffers->AddRef();
    return _LocalBuffers.Get();
  }
  MekMathPolyBuffers* made = MekWTCopyPolyBuffers(*_LocalBuffers);
  if (!made) return nullptr;
  if (_OwnWs) std::copy_n(_OwnWs, made->GetNbVertices(), made->GetVertexWBuffer_ForUpdate());
  if (_OwnVectors) {
    float* vectors = made->GetVertexVectorBuffer_ForUpdate();
    std::copy_n(_OwnVectors,
                std::min<std::size_t>(3 * static_cast<std::size_t>(_NbOwnVectors), made->GetVertexVectors().size()),
                vectors);
  }
  return made;
}

MekStatus MekEdgeWTData::GetLocalData(MekMathPolyBuffers*& buffers) const {
  buffers = _LocalBuffers.Get();
  return buffers ? S_OK : E_FAIL;
}

bool MekEdgeWTData::IsFilled(const MekMathPolyBuffers* buffers) {
  return buffers && (!buffers->GetVertexCoordinates().empty() || !buffers->GetVertexDoubleCoordinates().empty()) &&
         !buffers->GetVertexVectors().empty();
}

bool MekEdgeWTData::IsLocalDataFilled() const {
  return _LocalBuffers && (_OwnVectors || IsFilled(_LocalBuffers.Get())) &&
         (!_LocalBuffers->GetVertexCoordinates().empty() || !_LocalBuffers->GetVertexDoubleCoordinates().empty());
}

bool MekEdgeWTData::IsWTDataFilled() const {
  return _MergedBuffers ? IsFilled(_MergedBuffers.Get()) : IsLocalDataFilled();
}

MekStatus MekEdgeWTData::GetWTData(MekMathPolyBuffers*& buffers) const {
  buffers = const_cast<MekMathPolyBuffers*>(WTBuffers());
  return buffers ? S_OK : E_FAIL;
}

MekStatus MekEdgeWTData::GetWTData(int& count, const double*& ws, const double*& doubleCoordinates,
                                   const float*& floatCoordinates, int& vectorCount, const double*& doubleVectors,
                                   const float*& floatVectors) const {
  count = vectorCount = 0;
  ws = doubleCoordinates = doubleVectors = nullptr;
  floatCoordinates = floatVectors = nullptr;
  const MekMathPolyBuffers* buffers = WTBuffers();
  if (!buffers) return E_FAIL;
  count = buffers->GetNbVertices();
  const auto n = static_cast<std::size_t>(count);
  if (buffers->GetVertexWs().size() >= n && n > 0) ws = buffers->GetVertexWs().data();
  if (buffers->GetVertexDoubleCoordinates().size() >= 3 * n && n > 0)
    doubleCoordinates = buffers->GetVertexDoubleCoordinates().data();
  if (buffers->GetVertexCoordinates().size() >= 3 * n && n > 0)
    floatCoordinates = buffers->GetVertexCoordinates().data();
  if (!_MergedBuffers && _OwnWs) ws = _OwnWs;
  if (!_MergedBuffers && _OwnVectors) {
    vectorCount = buffers->HasSingleVector() ? 1 : count;
    if (_NbOwnVectors >= vectorCount)
      floatVectors = _OwnVectors;
    else
      vectorCount = 0;
    return S_OK;
  }
  const std::vector<float>& vectors = buffers->GetVertexVectors();
  if (!vectors.empty()) {
    vectorCount = buffers->HasSingleVector() ? 1 : count;
    if (vectors.size() >= 3 * static_cast<std::size_t>(vectorCount))
      floatVectors = vectors.data();
    else
      vectorCount = 0;
  }
  return S_OK;
}

namespace {

MekStatus ParamsOf(const MekMathPolyBuffers* buffers, const double*& ws, int& count) {
  ws = nullptr;
  count = 0;
  if (!buffers) return E_FAIL;
  const int n = buffers->GetNbVertices();
  if (n <= 0 || buffers->GetVertexWs().size() < static_cast<std::size_t>(n)) return E_FAIL;
  ws = buffers->GetVertexWs().data();
  count = n;
  return S_OK;
}

}  // namespace

MekStatus MekEdgeWTData::GetLocalParams(const double*& ws, int& count) const {
  const MekStatus status = ParamsOf(_LocalBuffers.Get(), ws, count);
  if (MekSucceeded(status) && _OwnWs) ws = _OwnWs;
  return status;
}

MekStatus MekEdgeWTData::GetWTParams(const double*& ws, int& count) const {
  return _MergedBuffers ? ParamsOf(_MergedBuffers.Get(), ws, count) : GetLocalParams(ws, count);
}

void MekEdgeWTData::KeepChain(const MekTessPointOnEdgeCache* chain) {
  FreeChain();
  _FirstPointOnEdge = MekTessCopyPointChain(chain);
}

void MekEdgeWTData::FreeChain() { MekTessFreePointChain(_FirstPointOnEdge); }

// The mesher's points of the edge become its data cache and its local buffers. The chain is copied, since the mesher
// keeps and destroys its own. A single point stands for both ends of a degenerate edge, so it is stored twice, at 0
// and at 1. Format 1 keeps double coordinates, none or 0 single ones, any other none at all.
MekStatus MekEdgeWTData::Fill(int n, const double* params, const double* positions,
                              const MekTessPointOnEdgeCache* chain, const int* format) {
  KeepChain(chain);
  if (_DataCache) {
    MekRIXOutput::GetOut() << "error in MekEdgeWTData::Fill, already existing data!!" << '\n';
    return E_FAIL;
  }
  if (n < 1 || !params) return E_FAIL;
  MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::NewCounted());
  if (!cache) return E_OUTOFMEMORY;
  const int stored = std::max(n, 2);
  const double doubled[2] = {params[0], params[0]};
  const double* given = n == 1 ? doubled : params;
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(stored, format && *format != 0);
  if (!buffers) return E_OUTOFMEMORY;
  Init(given[0], given[stored - 1]);
  double* w = buffers->GetVertexWBuffer_ForUpdate();
  std::copy_n(given, stored, w);
  MekWTNormaliseParams(std::span<double>(w, static_cast<std::size_t>(stored)));
  const int positionFormat = format ? *format : 0;
  if (positions && (positionFormat == 0 || positionFormat == 1)) {
    for (int i = 0; i < stored; ++i) {
      const double* point = positions + 3 * std::min(i, n - 1);
      if (positionFormat == 1)
        std::copy_n(point, 3, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate() + 3 * i);
      else
        for (int c = 0; c < 3; ++c)
          buffers->GetVertexCoordinatesBuffer_ForUpdate()[3 * i + c] = static_cast<float>(point[c]);
    }
  }
  SetLocalData(buffers);
  _DataCache = std::move(cache);
  return S_OK;
}

MekStatus MekEdgeWTData::SetWTData(const MekRawColldouble& params, const MekPolyIntDoublyLinkedList& order) {
  if (!_LocalBuffers) return E_FAIL;
  const int m = params.Size();
  const bool doublePrecision = _LocalBuffers->GetVertexCoordinates().empty();
  // The buffers take no reference on the arena: the record lives in it, and the arena must never go while the record's
  // destructor lets the buffers go. Both are made before the record changes, so that memory refused for either
  // leaves the record as it was, to be merged again.
  auto made = MekRef<MekMathPolyBuffers>::Adopt(
      new (std::nothrow) MekMathPolyBuffers(m, doublePrecision ? 1 : 0, 1, nullptr, nullptr));
  auto indices = MekRIXUVNewArray<int>(static_cast<std::size_t>(m));
  if (!made || (m > 0 && !indices)) return E_OUTOFMEMORY;
  _NbIndices0 = _LocalBuffers->GetNbVertices();
  _NbIndices = m;
  _MergedBuffers = std::move(made);
  if (doublePrecision)
    _MergedBuffers->GetVertexDoubleCoordinatesBuffer_ForUpdate();
  else
    _MergedBuffers->GetVertexCoordinatesBuffer_ForUpdate();
  double* w = _MergedBuffers->GetVertexWBuffer_ForUpdate();
  _IndexArray = std::move(indices);
  if (order.GetNbElements() != m) return S_OK;
  int k = 0;
  for (int node = order.GetHead(); node != 0 && k < m; node = order.GetNext(node), ++k) {
    const int j = order.GetValue(node);
    if (j < 1 || j > m) continue;
    w[k] = params[j];
    const int index = j > _NbIndices0 ? 0 : _Sense == 1 ? j : _NbIndices0 - j + 1;
    _IndexArray[_Sense == 1 ? k : m - 1 - k] = index;
  }
  return S_OK;
}

// The buffers are counted and may be the cell cache's own: the record lets its references go rather than emptying
// arrays that others still read.
MekStatus MekEdgeWTData::EmptyLocalDataTessellation() {
  if (_LocalBuffers) SetLocalData(nullptr);
  _DataCache = {};
  return S_OK;
}

void MekEdgeWTData::Reset(bool dropLocalData) {
  _MergedBuffers = {};
  _IndexArray.reset();
  _NbIndices = _NbIndices0;
  _DeltaComputed = 0;
  _DeltaStatus = -1;
  _DeltaCells.reset();
  if (!dropLocalData) return;
  SetLocalData(nullptr);
  _DataCache = {};
  _NbIndices = 0;
}
