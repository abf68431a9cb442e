// The decoded face view's state: the face's boundary, the edge table that pairs each edge record with its boundary
// edge, and the connectivity. They are built once per load, on first need, and a failure stays until the next Load.
//
// The point numbers of an edge are not stored whole. The connectivity numbers the points along an edge
// consecutively, so four words rebuild them:
//
//    first  second ->  consecutive  -> second to last  last        (10, 20, 11, 13) gives 10 11 12 13 20
//    c0     c2                          c3               c1        (10, 20, 13, 11) gives 10 13 12 11 20
//
// The table is found again in constant time when the caller walks the edges in boundary order: the caller's hint,
// else the entry at the cursor or the one after it.

#include <algorithm>
#include <new>

#include "tessellation/codec/ActiveBoundary.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVEdgeBreakerDecoder.h"
#include "tessellation/views/MekRIXUVFaceEdgeIndexTable.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCurveBuffersIter2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellateFaceEdgeIter.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellatePointIter.h"
#include "tessellation/views/MekRIXUVFaceMeshTessellateTrianIter.h"

namespace {

constexpr std::uint32_t kCompactWords = 4;

// An edge of n points takes min(n, 4) words: 2 points take 2, 3 take 3, and 50 still take 4.
std::uint32_t CompactWordsOf(std::uint32_t n) { return std::min(n, kCompactWords); }

}  // namespace

// A null pool or topology is accepted here and shows up later: without a topology EnsureBoundary
// fails, and without a pool GetPointsOfEntry gives null. The AddRef is paired with the Release in
// the destructor.
MekRIXUVFaceMeshBuffers2Impl::MekRIXUVFaceMeshBuffers2Impl(const MekRIXUVAbstractTopo* topology,
                                                           MekRIXUVFaceCacheMemPool* pool)
    : _Topology(topology), _Pool(pool), _Block(_Record._EdgeBreaker) {
  if (_Pool) _Pool->AddRef();
}

MekRIXUVFaceMeshBuffers2Impl::~MekRIXUVFaceMeshBuffers2Impl() {
  if (_Pool) _Pool->Release();
}

// Clears everything that depends on the loaded face, including both done flags with their kept
// statuses, so that the next need builds afresh. _IndexTable, _Decoder and _Preparation are left
// alone and are reused by the next BuildConnectivity.
void MekRIXUVFaceMeshBuffers2Impl::Drop() {
  _BoundaryDone = false;
  _BoundaryStatus = S_OK;
  _Edges.RemoveAll();
  _FullVertices.reset();
  _Layout.RemoveAll();
  _BlockHasLoops = false;
  _ConnectivityDone = false;
  _ConnectivityStatus = S_OK;
  _Table.Reset();
  _Compact.Reset();
  _Cursor = 0;
  _Counted = false;
  _NbInner = _NbBoundary = 0;
  _NbDeltas = 0;
  _CoordinatesDone = false;
  _CoordinatesStatus = S_OK;
  _Coordinates.Reset();
  _Record.Reset();
}

// Decodes the record only; boundary and connectivity wait until asked for. Since Drop comes first,
// a failed Load leaves no trace of the previous face's results.
MekStatus MekRIXUVFaceMeshBuffers2Impl::Load(MekUVFaceHandle face, const MekRIXUVTessCodeVersion& codeVersion,
                                             const unsigned char* blob, unsigned size) {
  Drop();
  _Face = face;
  _CodeVersion = codeVersion;
  if (const MekStatus status = Unbufferize(_Record, _CodeVersion, blob, size, _Pool); MekFailed(status)) return status;
  const MekStatus status = _Block.AttachToBytes(&_Record._EdgeBreaker);
  // Must be settled before the first EnsureBoundary, which uses it to choose how the edges are
  // listed and whether a layout is wanted.
  _BlockHasLoops = _Block.IsValid() && _Block.GetNbLoopWords() != 0;
  return status;
}

// A block with its own loop description lists every edge once; without one, the boundary's layout describes the
// loops, and an edge that a loop uses twice is listed twice.
MekStatus MekRIXUVFaceMeshBuffers2Impl::EnsureBoundary() const {
  if (_BoundaryDone) return _BoundaryStatus;
  _BoundaryDone = true;
  if (!_Topology) return _BoundaryStatus = E_FAIL;
  // With loops in the block no layout is requested, so _Layout stays empty as Drop left it, and
  // the index table reads the loop words from the block instead.
  _BoundaryStatus = MekRIXFaceBoundaryQuery::ComputeFaceBoundary(
      _BoundaryScratch, *_Topology, _Face, _BlockHasLoops, _Edges, _BlockHasLoops ? nullptr : &_Layout, &_FullVertices);
  return _BoundaryStatus;
}

const MekRawCollMekUVEdgeHandle* MekRIXUVFaceMeshBuffers2Impl::GetEdges() const {
  return MekFailed(EnsureBoundary()) ? nullptr : &_Edges;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::EnsureConnectivity() const {
  if (_ConnectivityDone) return _ConnectivityStatus;
  _ConnectivityDone = true;
  _ConnectivityStatus = BuildConnectivity();
  return _ConnectivityStatus;
}

// The records pair with the boundary's edges in order, so their numbers must agree; the boundary's numbering must
// leave exactly the block's inner vertices.
MekStatus MekRIXUVFaceMeshBuffers2Impl::BuildConnectivity() const {
  if (!_Block.IsValid() || !_Block.IsConsistent()) return E_FAIL;
  if (MekFailed(EnsureBoundary())) return E_FAIL;
  const std::uint32_t nbEdges = _Record._Records.GetCount();
  if (nbEdges != static_cast<std::uint32_t>(_Edges.Size()) || nbEdges != _Block.GetNbEdges()) return E_FAIL;
  // Summed in 64 bits so that the total cannot wrap while the records are added up. A record needs
  // at least 2 points because the first two words are the edge's first and last point.
  std::uint64_t words = 0;
  for (std::uint32_t k = 0; k < nbEdges; ++k) {
    if (_Record._Records[k]._NbPoints < 2) return E_FAIL;
    words += CompactWordsOf(_Record._Records[k]._NbPoints);
  }
  if (MekFailed(_Compact.SetCount(words))) return E_OUTOFMEMORY;
  std::fill_n(_Compact.GetData(), _Compact.GetCount(), 0u);
  if (!_IndexTable) _IndexTable.reset(new (std::nothrow) MekRIXUVFaceEdgeIndexTable(*this));
  if (!_IndexTable) return E_OUTOFMEMORY;
  if (MekFailed(_Table.SetCount(nbEdges))) return E_OUTOFMEMORY;
  // The slots are running sums of the same sizes as counted above: records of 2, 5 and 3 points
  // start at words 0, 2 and 6, of 9 in all. Explicit records get words too, though
  // SetPointsOfEntry never fills them. _Edges counts from 1, hence k + 1.
  std::uint32_t slot = 0;
  for (std::uint32_t k = 0; k < nbEdges; ++k) {
    _Table[k] = {k, slot, _Edges[static_cast<int>(k) + 1], false};
    slot += CompactWordsOf(_Record._Records[k]._NbPoints);
  }
  if (!_Decoder) _Decoder.reset(new (std::nothrow) MekRIXUVEdgeBreakerDecoder);
  if (!_Preparation) _Preparation.reset(new (std::nothrow) ActiveBoundary);
  if (!_Decoder || !_Preparation) return E_OUTOFMEMORY;
  // The preparation of the decoder: the boundary loops, numbered, which give every edge its point numbers.
  const std::uint32_t nbVertices = _Block.GetNbVertices();
  _Preparation->Reset(nbVertices, nbVertices + _Block.GetNbSplits());
  std::uint32_t nbBoundary = 0;
  // Build reaches back into this view through _IndexTable while the connectivity is still being
  // made. The entry operations it uses there must therefore not call EnsureConnectivity; they work
  // on _Table and _Compact, which have to be complete by now.
  if (MekFailed(_Preparation->Build(*_IndexTable, nbBoundary))) return E_FAIL;
  // The first test protects the unsigned subtraction from wrapping. With 10 vertices of which 4
  // are inner, the boundary must have numbered exactly 6.
  if (_Block.GetNbInnerVertices() > nbVertices || nbBoundary != nbVertices - _Block.GetNbInnerVertices()) return E_FAIL;
  // From here on each entry has a source for its numbers, either its words in _Compact or its
  // explicit list. An edge that no loop reached is refused now, not at some later lookup.
  for (std::uint32_t k = 0; k < nbEdges; ++k)
    if (!_Table[k]._Numbered && !_Record._Records[k]._Explicit) return E_FAIL;
  return S_OK;
}

// Gives -1 when the edge is not at the hint, the cursor or the entry after it, which does not
// prove that it is absent from the table. The hint is tried first because an edge listed twice has
// two entries with the same handle, and only the position tells them apart. A hit on the hint
// leaves the cursor where it is.
int MekRIXUVFaceMeshBuffers2Impl::LookUpEdge(MekUVEdgeHandle edge, int hint) const {
  const int count = static_cast<int>(_Table.GetCount());
  if (count == 0) return -1;
  if (hint >= 0 && hint < count && _Table[static_cast<std::uint32_t>(hint)]._Edge == edge) return hint;
  if (_Cursor < 0 || _Cursor >= count) _Cursor = 0;
  if (_Table[static_cast<std::uint32_t>(_Cursor)]._Edge == edge) return _Cursor;
  // The walk is circular: with 5 entries and the cursor at 4, the next one tried is 0.
  const int next = (_Cursor + 1) % count;
  if (_Table[static_cast<std::uint32_t>(next)]._Edge != edge) return -1;
  _Cursor = next;
  return next;
}

// Answers 0 for a position out of range, so the -1 of a failed LookUpEdge can be passed straight
// in.
unsigned MekRIXUVFaceMeshBuffers2Impl::GetNbPointsOfEntry(int entry) const {
  if (entry < 0 || static_cast<std::uint32_t>(entry) >= _Table.GetCount()) return 0;
  return GetEdgeRecord(entry)._NbPoints;
}

// Expands one edge into the pool's edge index array, so the result is borrowed, not owned by the
// caller. count stays 0 whenever null is returned.
const std::uint32_t* MekRIXUVFaceMeshBuffers2Impl::GetPointsOfEntry(int entry, unsigned& count) const {
  count = 0;
  if (entry < 0 || static_cast<std::uint32_t>(entry) >= _Table.GetCount() || !_Pool) return nullptr;
  const MekRIXUVFaceEdgeRecord& record = GetEdgeRecord(entry);
  const std::uint32_t n = record._NbPoints;
  std::uint32_t* out = _Pool->GetEdgeIndices().Request(n);
  if (!out) return nullptr;
  if (record._Explicit) {
    // The sum is made in 64 bits, since an offset near the top of the 32-bit range plus n could
    // otherwise wrap and pass the test.
    if (record._PointNumbers == MekRIXUVFaceEdgeRecord::kNone ||
        std::uint64_t{record._PointNumbers} + n > _Record._ExplicitNumbers.GetCount())
      return nullptr;
    std::copy_n(_Record._ExplicitNumbers.GetData() + record._PointNumbers, n, out);
  } else {
    if (!_Table[static_cast<std::uint32_t>(entry)]._Numbered || n < 2) return nullptr;
    const std::uint32_t* c = _Compact.GetData() + _Table[static_cast<std::uint32_t>(entry)]._Compact;
    // For n = 6 the words 10 20 11 14 set out[0] = 10, out[5] = 20, out[1] = 11 and out[4] = 14,
    // and the loop adds 12 and 13. An edge of 2 or 3 points has no c[3], and the loop does not run
    // for it. The bound is written k + 3 <= n because n - 3 would wrap for n = 2.
    out[0] = c[0];
    out[n - 1] = c[1];
    if (n >= 3) out[1] = c[2];
    if (n >= 4) out[n - 2] = c[3];
    for (std::uint32_t k = 2; k + 3 <= n; ++k) out[k] = c[2] <= c[3] ? c[2] + (k - 1) : c[2] - (k - 1);
  }
  const std::uint32_t nbVertices = _Block.IsValid() ? _Block.GetNbVertices() : 0;
  // Covers explicit and rebuilt numbers alike. A descending run that passes below zero wraps to a
  // huge number and is caught here too; with an invalid block the limit is 0 and nothing passes.
  if (std::any_of(out, out + n, [nbVertices](std::uint32_t number) { return number >= nbVertices; })) return nullptr;
  count = n;
  return out;
}

MekStatus MekRIXUVFaceMeshBuffers2Impl::SetPointsOfEntry(int entry, unsigned count,
                                                         const std::uint32_t* numbers) const {
  if (entry < 0 || static_cast<std::uint32_t>(entry) >= _Table.GetCount() || !numbers) return E_FAIL;
  const MekRIXUVFaceEdgeRecord& record = GetEdgeRecord(entry);
  if (count != record._NbPoints || record._Explicit || count < 2) return E_FAIL;
  // The four words give back only numbers that run consecutively between the second and the second to last.
  if (count >= 4) {
    // For 10 13 12 11 20 the run descends from 13 to 11: the loop expects 13 - 1 = 12, and the
    // last test 13 - 2 = 11. With 4 points the loop is idle and the last test alone decides, so 1
    // 5 7 2 is refused because 7 is not 6.
    const bool ascending = numbers[1] <= numbers[count - 2];
    for (unsigned k = 2; k + 3 <= count; ++k)
      if (numbers[k] != (ascending ? numbers[1] + (k - 1) : numbers[1] - (k - 1))) return E_FAIL;
    if (numbers[count - 2] != (ascending ? numbers[1] + (count - 3) : numbers[1] - (count - 3))) return E_FAIL;
  }
  // Nothing is written before this point, so a refused call leaves the entry as it was.
  EdgeEntry& target = _Table[static_cast<std::uint32_t>(entry)];
  std::uint32_t* c = _Compact.GetData() + target._Compact;
  c[0] = numbers[0];
  c[1] = numbers[count - 1];
  if (count >= 3) c[2] = numbers[1];
  if (count >= 4) c[3] = numbers[count - 2];
  target._Numbered = true;
  return S_OK;
}

// Reads a single number of an edge straight from its words, without expanding it into the pool. It
// must agree with GetPointsOfEntry on the layout of the four words, so change both together.
MekStatus MekRIXUVFaceMeshBuffers2Impl::GetPointOfEdgeVertex(MekUVEdgeHandle edge, int hint, unsigned k,
                                                             unsigned& number) const {
  if (MekFailed(EnsureConnectivity())) return E_FAIL;
  const int entry = LookUpEdge(edge, hint);
  if (entry < 0) return E_FAIL;
  const MekRIXUVFaceEdgeRecord& record = GetEdgeRecord(entry);
  const unsigned n = record._NbPoints;
  if (k >= n) return E_FAIL;
  // Explicit numbers go through GetPointsOfEntry, which checks their range but needs a pool.
  if (record._Explicit) {
    unsigned count = 0;
    const std::uint32_t* numbers = GetPointsOfEntry(entry, count);
    if (!numbers) return E_FAIL;
    number = numbers[k];
    return S_OK;
  }
  if (!_Table[static_cast<std::uint32_t>(entry)]._Numbered) return E_FAIL;
  const std::uint32_t* c = _Compact.GetData() + _Table[static_cast<std::uint32_t>(entry)]._Compact;
  // The order of the tests matters. With n = 2, k = 1 has to match n - 1 and take c[1], as there
  // is no c[2]; with n = 3, k = 1 is also n - 2 and has to take c[2], as there is no c[3].
  if (k == 0)
    number = c[0];
  else if (k == n - 1)
    number = c[1];
  else if (k == 1)
    number = c[2];
  else if (k == n - 2)
    number = c[3];
  else
    number = c[2] <= c[3] ? c[2] + (k - 1) : c[2] - (k - 1);
  // number is already written when this test fails, so callers must go by the status.
  return number < _Block.GetNbVertices() ? S_OK : E_FAIL;
}

// --- The decoder's side ---

unsigned MekRIXUVFaceEdgeIndexTable::GetNbPointsOfEdge(MekUVEdgeHandle edge, int hint) const {
  return _View.GetNbPointsOfEntry(_View.LookUpEdge(edge, hint));
}

const std::uint32_t* MekRIXUVFaceEdgeIndexTable::GetPointsOfEdge(MekUVEdgeHandle edge, int hint,
                                                                 unsigned& count) const {
  return _View.GetPointsOfEntry(_View.LookUpEdge(edge, hint), count);
}

MekStatus MekRIXUVFaceEdgeIndexTable::SetPointsOfEdge(MekUVEdgeHandle edge, int hint, unsigned count,
                                                      const std::uint32_t* numbers) {
  return _View.SetPointsOfEntry(_View.LookUpEdge(edge, hint), count, numbers);
}

unsigned MekRIXUVFaceEdgeIndexTable::GetNbEdges() const { return _View.GetNbEntries(); }

unsigned MekRIXUVFaceEdgeIndexTable::GetNbPointsOnEdge(unsigned edge) const {
  return _View.GetNbPointsOfEntry(static_cast<int>(edge));
}

// The count is dropped; the caller takes it from GetNbPointsOnEdge for the same edge.
const std::uint32_t* MekRIXUVFaceEdgeIndexTable::GetVertexNumbers(unsigned edge) const {
  unsigned count = 0;
  return _View.GetPointsOfEntry(static_cast<int>(edge), count);
}

MekStatus MekRIXUVFaceEdgeIndexTable::StoreVertexNumbers(unsigned edge, std::span<const std::uint32_t> numbers) {
  if (edge >= GetNbEdges()) return E_FAIL;
  // An explicit edge keeps the numbers of its record. Reporting success matters, because
  // SetPointsOfEntry would answer E_FAIL for it.
  if (_View.GetEdgeRecord(static_cast<int>(edge))._Explicit) return S_OK;
  // The position doubles as the hint, so LookUpEdge hits at once and picks the right entry even
  // for an edge listed twice.
  return SetPointsOfEdge(_View.GetEntryEdge(static_cast<int>(edge)), static_cast<int>(edge),
                         static_cast<unsigned>(numbers.size()), numbers.data());
}

bool MekRIXUVFaceEdgeIndexTable::GetW0() const { return _View.GetBlock().GetW0() != 0; }

bool MekRIXUVFaceEdgeIndexTable::GetW1() const { return _View.GetBlock().GetW1() != 0; }

// This and GetLoopWord must choose the same source by the same test, or the count would not fit
// the words.
unsigned MekRIXUVFaceEdgeIndexTable::GetNbLoopWords() const {
  if (_View.GetBlock().GetNbLoopWords() > 0) return _View.GetBlock().GetNbLoopWords();
  return static_cast<unsigned>(_View.GetLayout().Size());
}

int MekRIXUVFaceEdgeIndexTable::GetLoopWord(unsigned i) const {
  if (_View.GetBlock().GetNbLoopWords() > 0) return _View.GetBlock().GetLoopWord(i);
  // The layout counts from 1, so word 0 is element 1.
  return _View.GetLayout()[static_cast<int>(i) + 1];
}

// start and end are set only on success, and an edge lacking either vertex counts as a failure.
MekStatus MekRIXUVFaceEdgeIndexTable::GetEndVertices(unsigned edge, const void*& start, const void*& end) const {
  const MekRIXUVAbstractTopo* topology = _View.GetTopology();
  if (!topology || edge >= GetNbEdges()) return E_FAIL;
  MekUVVertexHandle first = nullptr, last = nullptr;
  if (MekFailed(topology->GetVertices(_View.GetEntryEdge(static_cast<int>(edge)), first, last)) || !first || !last)
    return E_FAIL;
  start = first;
  end = last;
  return S_OK;
}
