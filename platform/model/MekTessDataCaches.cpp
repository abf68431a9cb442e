// The stream records of the face and edge data caches.
//
// Face record: version (UShort 1), float points, double points, normals, normal flags (ULong), UVs, triangles, then
// the strips and the fans (a run count, then each run as an index array), the planar byte, the orientation (UShort),
// the edge lines (a count, then per line the tag, the sense byte, the points as index, W and quality, and the
// subdivision bytes), and a Boolean for the combined poly buffers, followed by their record. Edge record: version,
// float points, double points, tangents, Ws, subdivision bytes, the Boolean and the poly buffers.
//
// Every array is a 32-bit count and its values. A reader checks each count against the bytes left before sizing, the
// float and double point counts against each other, and every point index against the points.

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/stream/MekStreamRecords.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"

namespace {

using MekStreamRecords::Read;
using MekStreamRecords::Write;

// Shared by the face and the edge record. ReadVersion compares for equality, so changing this
// number makes both readers refuse every record written with the former one.
constexpr std::uint16_t kRecordVersion = 1;

void WriteBytes(MekMathStream& stream, const std::vector<unsigned char>& bytes) {
  stream.WriteULong(static_cast<std::uint32_t>(bytes.size()));
  stream.WriteUChar(bytes.data(), bytes.size());
}

// The count is checked against the bytes left, at one byte per value, before the vector is sized,
// so a corrupt count cannot ask for a huge block. An empty array returns early and leaves the
// vector as it was, which is why the callers start from an emptied cache.
bool ReadBytes(MekMathStream& stream, std::vector<unsigned char>& bytes) {
  std::uint32_t size = 0;
  if (!MekStreamRecords::ReadCount(stream, 1, size)) return false;
  if (size == 0) return true;
  bytes.resize(size);
  return stream.ReadUChar(bytes.data(), size);
}

void WriteRuns(MekMathStream& stream, const MekTessIndexRuns& runs) {
  stream.WriteULong(static_cast<std::uint32_t>(runs.GetNumberOfRuns()));
  for (int run = 0; run < runs.GetNumberOfRuns(); ++run) {
    const std::span<const int> indexes = runs.GetRun(run);
    stream.WriteULong(static_cast<std::uint32_t>(indexes.size()));
    for (const int index : indexes) stream.WriteLong(index);
  }
}

// Appends to the runs it is given, so they must be empty on entry. Each run takes at least its own
// 4-byte count, which bounds the number of runs by the bytes left. On failure the runs read so far
// stay in place, for UnStream to clear.
bool ReadRuns(MekMathStream& stream, MekTessIndexRuns& runs, long long pointCount) {
  std::uint32_t count = 0;
  if (!MekStreamRecords::ReadCount(stream, 4, count)) return false;
  std::vector<int> indexes;
  for (std::uint32_t run = 0; run < count; ++run) {
    if (!Read(stream, indexes) || !MekStreamRecords::AllBelow(indexes, pointCount)) return false;
    runs.AddRun(indexes);
  }
  return true;
}

void WriteBuffers(MekMathStream& stream, const MekRef<MekMathPolyBuffers>& buffers) {
  stream.WriteUChar(buffers ? 1 : 0);
  if (buffers) buffers->Stream(stream);
}

// A zero byte means that there are no buffers, which is a success with the reference left null.
// With any other byte the buffers must follow, and a null from their reader fails the whole
// record.
bool ReadBuffers(MekMathStream& stream, MekRef<MekMathPolyBuffers>& buffers) {
  unsigned char present = 0;
  if (!stream.ReadUChar(present)) return false;
  if (present == 0) return true;
  buffers = MekRef<MekMathPolyBuffers>::Adopt(MekMathPolyBuffers::UnStream(stream));
  return static_cast<bool>(buffers);
}

bool ReadVersion(MekMathStream& stream) {
  std::uint16_t version = 0;
  return stream.ReadUShort(version) && version == kRecordVersion;
}

// Float and double points: as many of each when both are there, whole points each.
bool PointsAgree(const std::vector<float>& floats, const std::vector<double>& doubles) {
  // For two points, 6 floats with 6 doubles pass, and so do 6 floats with no doubles. 6 floats
  // with 3 doubles fail, as do 4 floats alone, because they leave part of a point.
  return floats.size() % 3 == 0 && doubles.size() % 3 == 0 &&
         (floats.empty() || doubles.empty() || floats.size() == doubles.size());
}

// The sense byte of a line: whether it follows its edge, and whether its points lack their W.
constexpr unsigned char kSameSense = 1;
// The bit marks the absence of parameters, so a line that follows its edge and has them is 1, the
// same line without them is 3, and a reversed line with them is 0.
constexpr unsigned char kNoParams = 2;

// Each line point takes an index, a W and a quality.
constexpr std::size_t kLinePointBytes = 4 + 8 + 2;

}  // namespace

// A stored tag wins over the edge's own. A line read from a stream thus keeps its identity when
// its edge was not found, while a line made for an edge stores 0 and follows the edge's persistent
// tag. With neither, the answer is 0.
int MekTessVertexIndexCache::GetEdgeTag() const {
  return _EdgeTag != 0 || !_Edge ? _EdgeTag : _Edge->GetPersistentTag();
}

MekTessFaceDataCache* MekTessFaceDataCache::New(int edgeCount) {
  static_cast<void>(edgeCount);  // the lines do not move as they come, so no room is set aside
  return new (std::nothrow) MekTessFaceDataCache;
}

MekTessFaceDataCache* MekTessFaceDataCache::New(int edgeCount, bool combined) {
  // The plain New does not ask whether the allocation is granted, so this form asks before calling
  // it.
  if (!MekRIXAllocationGranted()) return nullptr;
  MekTessFaceDataCache* cache = New(edgeCount);
  if (cache) cache->_Combined = combined;
  return cache;
}

// The pointer handed out carries no reference for the caller. A later call replaces the buffers,
// so a pointer kept from an earlier one must not be used after that.
MekMathPolyBuffers* MekTessFaceDataCache::ReserveGeometryBuffers(int n, bool doublePrecision, bool singleNormal) {
  if (!_Combined || n < 0 || !MekRIXAllocationGranted()) return nullptr;
  _PolyBuffers =
      MekRef<MekMathPolyBuffers>::Adopt(new (std::nothrow) MekMathPolyBuffers(n, doublePrecision, singleNormal));
  return _PolyBuffers.Get();
}

// Leaves the float points alone, whereas NewVertexPositionCache clears the double ones. A cache
// that is to hold both must therefore make its float record first. For a count of 0 the pointer
// may itself be null.
double* MekTessFaceDataCache::NewVertexDoublePositionCache(int n) {
  if (n < 0) return nullptr;
  _DoublePositions.assign(3 * static_cast<std::size_t>(n), 0.0);
  return _DoublePositions.data();
}

// Writes one number for each point in stored order, without turning a reversed line round. The
// caller provides room for all the points.
void MekTessVertexIndexCache::CopyIndices(unsigned* numbers) const {
  for (const Point& point : _Points) *numbers++ = static_cast<unsigned>(point._Index);
}

void MekTessVertexIndexCache::CopyParams(double* params) const {
  for (const Point& point : _Points) *params++ = point._W;
}

unsigned char* MekTessVertexIndexCache::NewVertexSubdivisionCache(int size) {
  if (size < 0) return nullptr;
  _Subdivision.assign(static_cast<std::size_t>(size), 0);
  return _Subdivision.data();
}

float* MekTessFaceDataCache::NewVertexPositionCache(int n) {
  if (n < 0) return nullptr;
  _Positions.assign(3 * static_cast<std::size_t>(n), 0.0f);
  _DoublePositions.clear();
  return _Positions.data();
}

float* MekTessFaceDataCache::NewVertexNormalCache(int n) {
  if (n < 0) return nullptr;
  _Normals.assign(3 * static_cast<std::size_t>(n), 0.0f);
  // The new record has one normal for each point, so a constant-normal flag left from earlier data
  // would make readers use the first one everywhere. A record of exactly one normal still counts
  // as single, through HasSingleNormal.
  _NormalFlags &= ~kConstantNormal;
  return _Normals.data();
}

double* MekTessFaceDataCache::NewVertexUVParamCache(int n) {
  if (n < 0) return nullptr;
  _Uvs.assign(2 * static_cast<std::size_t>(n), 0.0);
  return _Uvs.data();
}

int* MekTessFaceDataCache::NewTriangleStripFanCache(int triangles, int strips, int stripIndices, int fans,
                                                    int fanIndices) {
  // Refused before anything is changed, so the former triangles, strips and fans survive a null
  // answer.
  if (triangles < 0 || strips != 0 || stripIndices != 0 || fans != 0 || fanIndices != 0) return nullptr;
  _Triangles.assign(3 * static_cast<std::size_t>(triangles), 0);
  _Strips.RemoveAll();
  _Fans.RemoveAll();
  return _Triangles.data();
}

// Stores ranks in the deque, not pointers. Since emplace keeps an entry that is already there, the
// first line of an edge or a tag is the one that lookups find. A line without an edge is entered
// by its tag alone.
void MekTessFaceDataCache::IndexLines() const {
  _LineOfEdge.clear();
  _LineOfTag.clear();
  for (std::size_t rank = 0; rank < _EdgeLines.size(); ++rank) {
    const MekTessVertexIndexCache& line = _EdgeLines[rank];
    if (line._Edge) _LineOfEdge.emplace(line._Edge, rank);
    _LineOfTag.emplace(line.GetEdgeTag(), rank);
  }
  _IndexedLines = _EdgeLines.size();
}

namespace {

// The line that the index gives, when it still belongs to what was asked for; a miss or a line that no longer fits
// builds the index again once and asks again.
template <class Key, class Fits>
const MekTessVertexIndexCache* FindLine(const std::deque<MekTessVertexIndexCache>& lines,
                                        const std::unordered_map<Key, std::size_t>& index, const Key& key,
                                        bool indexIsFresh, Fits fits, const auto& reindex) {
  // The lines are public and can change without the index knowing. The rank is therefore checked
  // against the present size, and the line itself against the key, before it is handed out.
  const auto look = [&]() -> const MekTessVertexIndexCache* {
    const auto found = index.find(key);
    if (found != index.end() && found->second < lines.size() && fits(lines[found->second]))
      return &lines[found->second];
    return nullptr;
  };
  // An index built just now is trusted even for a miss. An older one may miss because a line was
  // changed while the number of lines stayed the same, so it gets one rebuild; asking for an
  // absent key thus costs a pass over the lines.
  if (const MekTessVertexIndexCache* line = look(); line || indexIsFresh) return line;
  reindex();
  // The index is held by reference, so this second look sees the maps that reindex has just
  // filled.
  return look();
}

}  // namespace

const MekTessVertexIndexCache* MekTessFaceDataCache::GetVertexIndexCache(const MekEdge* edge) const {
  if (!edge) return nullptr;
  // True when the number of lines differs from the one indexed. The index is then built here, and
  // the flag keeps FindLine from building it a second time.
  const bool fresh = _IndexedLines != _EdgeLines.size();
  if (fresh) IndexLines();
  return FindLine(
      _EdgeLines, _LineOfEdge, edge, fresh, [edge](const MekTessVertexIndexCache& line) { return line._Edge == edge; },
      [this] { IndexLines(); });
}

const MekTessVertexIndexCache* MekTessFaceDataCache::GetVertexIndexCacheByTag(int edgeTag) const {
  const bool fresh = _IndexedLines != _EdgeLines.size();
  if (fresh) IndexLines();
  return FindLine(
      _EdgeLines, _LineOfTag, edgeTag, fresh,
      [edgeTag](const MekTessVertexIndexCache& line) { return line.GetEdgeTag() == edgeTag; },
      [this] { IndexLines(); });
}

MekTessVertexIndexCache* MekTessFaceDataCache::NewVertexIndexCache(const MekEdge* edge, int n, bool sameSense) {
  if (!edge || n < 0) return nullptr;
  // The stored tag is 0, so the line takes its tag from the edge. No check is made for an earlier
  // line of the same edge: a second one is appended, but the lookups go on finding the first.
  return &_EdgeLines.emplace_back(
      MekTessVertexIndexCache{edge, sameSense, std::vector<MekTessVertexIndexCache::Point>(n, {0, 0.0, 0}), 0, {}});
}

MekTessVertexIndexCache* MekTessFaceDataCache::NewVertexIndexCache(MekTessFaceDataCache& cache, const MekEdge* edge,
                                                                   int n, bool withParameters) {
  MekTessVertexIndexCache* line = cache.NewVertexIndexCache(edge, n, true);
  if (line) line->_WithParams = withParameters;
  return line;
}

const MekMathPolyBuffers* MekTessFaceDataCache::GetPolyBuffers() const {
  if (_PolyBuffers) {
    // With this extra reference the caller owes one release whichever branch answers, as for the
    // new buffers that CombineRecords makes.
    _PolyBuffers->AddRefAtomically();
    return _PolyBuffers.Get();
  }
  return CombineRecords();
}

namespace {

// A vertex number as a coordinate offset; -1 for one outside the points.
int OffsetOf(int number, int pointCount) { return number >= 0 && number < pointCount ? 3 * number : -1; }

// Writes one count for each run and all the offsets end to end. Runs {0, 1, 2} and {2, 3, 4, 5}
// over six points give the counts 3 and 4 and the offsets 0, 3, 6, 6, 9, 12, 15. The targets must
// already be sized for the totals of the runs.
void CopyRuns(const MekTessIndexRuns& runs, int pointCount, int* counts, int* indices) {
  for (int run = 0; run < runs.GetNumberOfRuns(); ++run) {
    const std::span<const int> numbers = runs.GetRun(run);
    *counts++ = static_cast<int>(numbers.size());
    for (const int number : numbers) *indices++ = OffsetOf(number, pointCount);
  }
}

}  // namespace

// Builds buffers from the separate records without keeping them in the cache, so later changes to
// the records do not reach buffers already handed out.
MekMathPolyBuffers* MekTessFaceDataCache::CombineRecords() const {
  const int n = GetNbPoints();
  if (n == 0 || !MekRIXAllocationGranted()) return nullptr;
  // Follows the same preference as GetNbPoints: when there are doubles, the count n is theirs, and
  // the copy must come from them too.
  const bool doublePrecision = !_DoublePositions.empty();
  const std::size_t values = 3 * static_cast<std::size_t>(n);
  const bool single = HasSingleNormal();
  auto* buffers = new (std::nothrow) MekMathPolyBuffers(n, doublePrecision, single);
  if (!buffers) return nullptr;
  if (doublePrecision)
    std::copy_n(_DoublePositions.begin(), values, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate());
  else
    std::copy_n(_Positions.begin(), values, buffers->GetVertexCoordinatesBuffer_ForUpdate());
  // With 4 points, 12 floats are copied whole and 9 are left out, unless the constant-normal flag
  // is set, when the first 3 serve for the whole face.
  if (single ? _Normals.size() >= 3 : _Normals.size() == values)
    std::copy_n(_Normals.begin(), single ? 3 : values, buffers->GetVertexVectorBuffer_ForUpdate());
  if (_Uvs.size() == 2 * static_cast<std::size_t>(n)) std::ranges::copy(_Uvs, buffers->GetVertexUVBuffer_ForUpdate());

  const int triangles = static_cast<int>(_Triangles.size() / 3);
  // The triangle, strip and fan arrays get their sizes here, so this must come before the update
  // buffers below are fetched and filled.
  buffers->InitializeTriangles(triangles, _Strips.GetNumberOfRuns(), _Strips.GetNumberOfIndexes(),
                               _Fans.GetNumberOfRuns(), _Fans.GetNumberOfIndexes());
  int* corners = buffers->GetIsolatedTriangleBuffer_ForUpdate();
  for (std::size_t corner = 0; corner < 3 * static_cast<std::size_t>(triangles); ++corner)
    corners[corner] = OffsetOf(_Triangles[corner], n);
  CopyRuns(_Strips, n, buffers->GetStripCountsBuffer_ForUpdate(), buffers->GetStripIndicesBuffer_ForUpdate());
  CopyRuns(_Fans, n, buffers->GetFanCountsBuffer_ForUpdate(), buffers->GetFanIndicesBuffer_ForUpdate());
  buffers->SetOrientation(_Orientation);

  for (const MekTessVertexIndexCache& line : _EdgeLines) {
    const int tag = line.GetEdgeTag();
    // The first line of a tag wins, as it does in the lookup index, and later lines with that tag
    // are skipped.
    if (buffers->GetEdgeVertexLine(tag)) continue;
    const int count = line.GetNbPoints();
    MekMathPolyBuffers::EdgeVertexLine& combined = buffers->InitializeEdgeVertexLines(tag, count);
    for (int k = 0; k < count; ++k) {
      // A line that runs against its edge is copied back to front: with 3 points, k = 0 takes
      // point 2 and k = 2 takes point 0. Index and W move together, so each W stays with its
      // point.
      const MekTessVertexIndexCache::Point& point = line._Points[line._SameSense ? k : count - 1 - k];
      combined._Indices[k] = OffsetOf(point._Index, n);
      combined._Params[k] = point._W;
    }
    // The values copied above mean nothing for a line without parameters; an empty list tells
    // readers so, where zeros would look like real ones.
    if (!line.HasParams()) combined._Params.clear();
  }
  return buffers;
}

// The order and widths here must match ReadRecord step by step, and a change to either needs the
// same change in the other. The stamp, the layout mark and the combined choice are not written.
void MekTessFaceDataCache::Stream(MekRIXStream& rixStream) const {
  MekMathStream& stream = *rixStream.GetImpl();
  stream.WriteUShort(kRecordVersion);
  Write(stream, _Positions);
  Write(stream, _DoublePositions);
  Write(stream, _Normals);
  stream.WriteULong(_NormalFlags);
  Write(stream, _Uvs);
  Write(stream, _Triangles);
  WriteRuns(stream, _Strips);
  WriteRuns(stream, _Fans);
  stream.WriteUChar(_Planar);
  // Goes out as unsigned and is cast back to short by the reader, so -1 travels as 65535 and
  // returns as -1.
  stream.WriteUShort(static_cast<std::uint16_t>(_Orientation));
  stream.WriteULong(static_cast<std::uint32_t>(_EdgeLines.size()));
  for (const MekTessVertexIndexCache& line : _EdgeLines) {
    // Edges travel as tags, since a pointer has no meaning to another process. The reader looks
    // the tag up in its own container.
    stream.WriteLong(line.GetEdgeTag());
    stream.WriteUChar(
        static_cast<unsigned char>((line._SameSense ? kSameSense : 0) | (line._WithParams ? 0 : kNoParams)));
    stream.WriteULong(static_cast<std::uint32_t>(line._Points.size()));
    for (const MekTessVertexIndexCache::Point& point : line._Points) {
      stream.WriteLong(point._Index);
      stream.WriteDouble(point._W);
      stream.WriteUShort(static_cast<std::uint16_t>(point._Quality));
    }
    WriteBytes(stream, line._Subdivision);
  }
  WriteBuffers(stream, _PolyBuffers);
}

void MekTessFaceDataCache::UnStream(MekRIXStream& stream) {
  // ReadRecord appends runs and lines and skips empty byte arrays, so anything left from before
  // would mix with the new data. The second Empty drops what a failed read had already filled in.
  Empty();
  if (ReadRecord(stream)) return;
  Empty();
  stream.SetFailed();
}

// Fills the members as it goes and returns false at the first thing that does not fit, leaving a
// partial cache behind. Call it through UnStream, which empties the cache before and after.
bool MekTessFaceDataCache::ReadRecord(MekRIXStream& rixStream) {
  MekMathStream& stream = *rixStream.GetImpl();
  std::uint32_t flags = 0;
  if (!ReadVersion(stream) || !Read(stream, _Positions) || !Read(stream, _DoublePositions) || !Read(stream, _Normals) ||
      !stream.ReadULong(flags) || !Read(stream, _Uvs) || !Read(stream, _Triangles))
    return false;
  _NormalFlags = flags;
  // Counted before the lists are checked against each other, which is harmless because the
  // condition below refuses the record when they disagree. From there on, this is the bound for
  // every separate index.
  const long long points = GetNbPoints();
  if (!PointsAgree(_Positions, _DoublePositions) || _Normals.size() % 3 != 0 || _Uvs.size() % 2 != 0 ||
      _Triangles.size() % 3 != 0 || !MekStreamRecords::AllBelow(_Triangles, points))
    return false;
  std::uint16_t orientation = 0;
  if (!ReadRuns(stream, _Strips, points) || !ReadRuns(stream, _Fans, points) || !stream.ReadUChar(_Planar) ||
      !stream.ReadUShort(orientation))
    return false;
  _Orientation = static_cast<short>(orientation);

  std::uint32_t lines = 0;
  // Each line takes at least a tag, a sense, a point count and a subdivision size.
  if (!MekStreamRecords::ReadCount(stream, 13, lines)) return false;
  // May be null. The lines then keep their tag without an edge, and can be found by tag but not by
  // edge.
  const MekGeoFactory* container = rixStream.GetAssociatedContainer();
  // A cache whose points lie in its poly buffers alone numbers its lines' points in those; they come last.
  std::int64_t largest = -1;
  for (std::uint32_t rank = 0; rank < lines; ++rank) {
    std::int32_t tag = 0;
    unsigned char sense = 0;
    std::uint32_t count = 0;
    if (!stream.ReadLong(tag) || !stream.ReadUChar(sense) ||
        !MekStreamRecords::ReadCount(stream, kLinePointBytes, count))
      return false;
    // Refuses bits that this version does not write, such as a sense byte of 4, instead of
    // ignoring them.
    if ((sense & ~(kSameSense | kNoParams)) != 0) return false;
    MekTessVertexIndexCache& line = _EdgeLines.emplace_back(
        MekTessVertexIndexCache{nullptr, (sense & kSameSense) != 0, {}, tag, {}, (sense & kNoParams) == 0});
    if (container) line._Edge = MekCast<MekEdge>(container->FindObjectFromTag(tag));
    // The count was checked at 14 bytes a point against the bytes left, so this size is bounded by
    // the length of the stream.
    line._Points.resize(count);
    for (MekTessVertexIndexCache::Point& point : line._Points) {
      std::int32_t index = 0;
      std::uint16_t quality = 0;
      if (!stream.ReadLong(index) || !stream.ReadDouble(point._W) || !stream.ReadUShort(quality)) return false;
      // With separate points, the index is checked at once. Without them, only a negative one can
      // be refused here, and the largest is remembered until the poly buffers have been read.
      if (index < 0 || (points > 0 && index >= points)) return false;
      largest = std::max<std::int64_t>(largest, index);
      point._Index = index;
      point._Quality = static_cast<short>(quality);
    }
    if (!ReadBytes(stream, line._Subdivision)) return false;
  }
  if (!ReadBuffers(stream, _PolyBuffers)) return false;
  // Settles the check put off above: with no separate points and a largest index of 7, the poly
  // buffers must hold at least 8 vertices. A record without any line points leaves -1, which
  // passes even without buffers, so an empty cache reads back as valid.
  return points > 0 || largest < (_PolyBuffers ? _PolyBuffers->GetNbVertices() : 0);
}

// Returns the mesh to the state of a new cache. The stamp and the combined choice stay as they
// were.
void MekTessFaceDataCache::Empty() {
  _Positions.clear();
  _DoublePositions.clear();
  _Uvs.clear();
  _Normals.clear();
  _NormalFlags = 0;
  _Triangles.clear();
  _Strips.RemoveAll();
  _Fans.RemoveAll();
  _Planar = 0;
  _Orientation = 1;
  _EdgeLines.clear();
  // No deque has this size, so the next lookup builds the index again even if as many lines come
  // back as there were. The maps keep their old entries until then.
  _IndexedLines = static_cast<std::size_t>(-1);
  _PolyBuffers = {};
  _LayoutMark = 0;
}

MekTessEdgeDataCache* MekTessEdgeDataCache::New() { return new (std::nothrow) MekTessEdgeDataCache; }

MekTessEdgeDataCache* MekTessEdgeDataCache::NewCounted() { return MekRIXAllocationGranted() ? New() : nullptr; }

// Needs no combined form, unlike the face's operation. The new buffers replace the old, so
// pointers from an earlier call must not be used afterwards.
MekMathPolyBuffers* MekTessEdgeDataCache::ReserveGeometryBuffers(int n, bool doublePrecision) {
  if (n < 0 || !MekRIXAllocationGranted()) return nullptr;
  _PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new (std::nothrow) MekMathPolyBuffers(n, doublePrecision, false));
  return _PolyBuffers.Get();
}

MekMathPolyBuffers* MekTessEdgeDataCache::NewVertexPositionCache(int n) {
  if (n < 0) return nullptr;
  // Buffers that exist are reused whatever their precision, and new ones are made in single
  // precision. For double precision, call ReserveGeometryBuffers first: after reserving 5 double
  // points, asking for 5 answers those buffers, while asking for 6 answers null and leaves them in
  // place.
  if (!_PolyBuffers)
    _PolyBuffers = MekRef<MekMathPolyBuffers>::Adopt(new (std::nothrow) MekMathPolyBuffers(n, false, false));
  if (!_PolyBuffers || _PolyBuffers->GetNbVertices() != n) return nullptr;
  return _PolyBuffers.Get();
}

unsigned char* MekTessEdgeDataCache::NewVertexSubdivisionCache(int size) {
  if (size < 0) return nullptr;
  _Subdivision.assign(static_cast<std::size_t>(size), 0);
  return _Subdivision.data();
}

// Must keep the same order as ReadRecord below. The poly buffers come last, after the separate
// records.
void MekTessEdgeDataCache::Stream(MekRIXStream& rixStream) const {
  MekMathStream& stream = *rixStream.GetImpl();
  stream.WriteUShort(kRecordVersion);
  Write(stream, _Positions);
  Write(stream, _DoublePositions);
  Write(stream, _Tangents);
  Write(stream, _Ws);
  WriteBytes(stream, _Subdivision);
  WriteBuffers(stream, _PolyBuffers);
}

void MekTessEdgeDataCache::UnStream(MekRIXStream& stream) {
  // Clears old data first, because a record with an empty subdivision or no buffers would
  // otherwise leave the former ones in place.
  Empty();
  if (ReadRecord(stream)) return;
  Empty();
  stream.SetFailed();
}

bool MekTessEdgeDataCache::ReadRecord(MekRIXStream& rixStream) {
  MekMathStream& stream = *rixStream.GetImpl();
  if (!ReadVersion(stream) || !Read(stream, _Positions) || !Read(stream, _DoublePositions) ||
      !Read(stream, _Tangents) || !Read(stream, _Ws) || !ReadBytes(stream, _Subdivision))
    return false;
  const std::size_t points = static_cast<std::size_t>(GetNbPoints());
  // With 4 points, the tangents may number 0, 3 or 12 floats; 6 would fit neither one for all nor
  // one for each. The Ws below must be 0 or 4. An edge whose points lie in its poly buffers alone
  // counts 0 points here, so it can carry no separate Ws.
  const bool tangentsFit = _Tangents.empty() || _Tangents.size() == 3 || _Tangents.size() == 3 * points;
  if (!PointsAgree(_Positions, _DoublePositions) || !tangentsFit || (!_Ws.empty() && _Ws.size() != points))
    return false;
  return ReadBuffers(stream, _PolyBuffers);
}

void MekTessEdgeDataCache::Empty() {
  _Positions.clear();
  _DoublePositions.clear();
  _Tangents.clear();
  _Ws.clear();
  _Subdivision.clear();
  _PolyBuffers = {};
}
