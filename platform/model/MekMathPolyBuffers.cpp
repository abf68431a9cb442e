/*
 * Holds a mesh as flat arrays over one vertex count, and writes it to a stream and reads it back.
 * An array gets its size when a caller asks for it to fill it or calls an Initialize method; an
 * empty one means that the mesh goes without that data. Indices are offsets into the coordinates,
 * three times the vertex number, and strips, fans and lines each pair a list of counts with the
 * indices that these share out. Reading checks sizes, offsets and shares before the object is
 * handed out.
 */
#include "platform/model/MekMathPolyBuffers.h"

#include <new>

#include "platform/stream/MekStreamRecords.h"

namespace {

using MekStreamRecords::Read;
using MekStreamRecords::Write;

// Offsets of whole vertices below the vertex count.
bool AreOffsets(const std::vector<int>& indices, int vertexCount) {
  // With 4 vertices the offsets 0, 3, 6 and 9 pass; 12 fails because 12 / 3 is 4, and 7 because it
  // points into the middle of a vertex.
  for (const int index : indices)
    if (index < 0 || index % 3 != 0 || index / 3 >= vertexCount) return false;
  return true;
}

// Counts that share out the indices exactly.
bool ShareOut(const std::vector<int>& counts, const std::vector<int>& indices) {
  // Wider than the counts, so that a sum of large counts can't wrap round to a size that happens
  // to match.
  long long total = 0;
  for (const int count : counts) {
    // Without this test the counts 4 and -1 would pass for 3 indices, and a walk along the first
    // strip would run past the end.
    if (count < 0) return false;
    total += count;
  }
  return total == static_cast<long long>(indices.size());
}

// An empty array passes at any vertex count, since it stands for data that the mesh does not have.
bool SizeIs(std::size_t size, std::size_t perVertex, int vertexCount) {
  return size == 0 || size == perVertex * static_cast<std::size_t>(vertexCount);
}

// A strip or fan of n vertices makes n - 2 triangles, and one of fewer than 3 makes none: the
// counts 5, 2 and 4 give 3 + 0 + 2 = 5.
int TrianglesOf(const std::vector<int>& counts) {
  int triangles = 0;
  for (const int count : counts)
    if (count > 2) triangles += count - 2;
  return triangles;
}

}  // namespace

MekMathPolyBuffers::MekMathPolyBuffers(int vertexCount, bool doublePrecision, bool singleVector)
    : _VertexCount(vertexCount < 0 ? 0 : vertexCount), _DoublePrecision(doublePrecision), _SingleVector(singleVector) {}

// The last flag is turned round on its way to the other constructor: 0 here means a single vector
// for the whole mesh.
MekMathPolyBuffers::MekMathPolyBuffers(int vertexCount, unsigned char precision, unsigned char vectorPerVertex,
                                       MekRIXTessellateID* id, MekRIXMemoryManager* memoryManager)
    : MekMathPolyBuffers(vertexCount, precision != 0, vectorPerVertex == 0) {
  _ID = MekRef<MekRIXTessellateID>(id);
  _MemoryManager = MekRef<MekRIXMemoryManager>(memoryManager);
}

// Answers null when the mesh is in double precision, so at most one of the two coordinate arrays
// is ever filled; ReadBuffers insists on the same. The first call makes zeros, and a later one
// keeps the values, as the size no longer changes. The count is widened before it is multiplied,
// because three times a large int would overflow.
float* MekMathPolyBuffers::GetVertexCoordinatesBuffer_ForUpdate() {
  if (_DoublePrecision) return nullptr;
  _Coordinates.resize(3 * static_cast<std::size_t>(_VertexCount));
  return _Coordinates.data();
}

double* MekMathPolyBuffers::GetVertexDoubleCoordinatesBuffer_ForUpdate() {
  if (!_DoublePrecision) return nullptr;
  _DoubleCoordinates.resize(3 * static_cast<std::size_t>(_VertexCount));
  return _DoubleCoordinates.data();
}

float* MekMathPolyBuffers::GetVertexVectorBuffer_ForUpdate() {
  // A single vector takes 3 floats whatever the vertex count, even when that is 0.
  _Vectors.resize(_SingleVector ? 3 : 3 * static_cast<std::size_t>(_VertexCount));
  return _Vectors.data();
}

double* MekMathPolyBuffers::GetVertexUVBuffer_ForUpdate() {
  _Uvs.resize(2 * static_cast<std::size_t>(_VertexCount));
  return _Uvs.data();
}

float* MekMathPolyBuffers::GetVertexFloatUVBuffer_ForUpdate() {
  _FloatUvs.resize(2 * static_cast<std::size_t>(_VertexCount));
  return _FloatUvs.data();
}

double* MekMathPolyBuffers::GetVertexWBuffer_ForUpdate() {
  _Ws.resize(static_cast<std::size_t>(_VertexCount));
  return _Ws.data();
}

namespace {

template <class T>
void Free(std::vector<T>& values) {
  // Swapping with an empty temporary gives the memory back, which clear() would not do as it keeps
  // the capacity. Pointers obtained earlier from the buffer getters are dangling afterwards.
  std::vector<T>().swap(values);
}

}  // namespace

// Counts go together with their indices, so that the two still agree. The vertex count stays, and
// a freed vertex array can be made again, filled with zeros, through its ForUpdate getter.
void MekMathPolyBuffers::FreeArray(Array array) {
  switch (array) {
    case Array::kCoordinates: return Free(_Coordinates);
    case Array::kDoubleCoordinates: return Free(_DoubleCoordinates);
    case Array::kVectors: return Free(_Vectors);
    case Array::kUVs: return Free(_Uvs);
    case Array::kFloatUVs: return Free(_FloatUvs);
    case Array::kWs: return Free(_Ws);
    case Array::kIsolatedTriangles: return Free(_Triangles);
    case Array::kStrips: Free(_StripCounts); return Free(_StripIndices);
    case Array::kFans: Free(_FanCounts); return Free(_FanIndices);
    case Array::kVertexLines: Free(_LineCounts); return Free(_LineIndices);
    case Array::kEdgeVertexLines: std::deque<EdgeVertexLine>().swap(_EdgeLines); return;
  }
}

// Replaces all five arrays, so what they held before is lost, and a negative size counts as 0. The
// caller then fills in the zeros; the strip counts must add up to stripIndices and the fan counts
// to fanIndices, or UnStream will refuse the streamed mesh.
void MekMathPolyBuffers::InitializeTriangles(int triangles, int strips, int stripIndices, int fans, int fanIndices) {
  _Triangles.assign(3 * static_cast<std::size_t>(std::max(triangles, 0)), 0);
  _StripCounts.assign(std::max(strips, 0), 0);
  _StripIndices.assign(std::max(stripIndices, 0), 0);
  _FanCounts.assign(std::max(fans, 0), 0);
  _FanIndices.assign(std::max(fanIndices, 0), 0);
}

void MekMathPolyBuffers::InitializeVertexLines(int lines, int indices) {
  _LineCounts.assign(std::max(lines, 0), 0);
  _LineIndices.assign(std::max(indices, 0), 0);
}

// A tag that is already there has its line resized and zeroed instead of getting a second one. The
// lines are in a deque, where adding at the end moves no element, so references returned for other
// tags stay valid.
MekMathPolyBuffers::EdgeVertexLine& MekMathPolyBuffers::InitializeEdgeVertexLines(int edgeTag, int count) {
  for (EdgeVertexLine& line : _EdgeLines)
    if (line._EdgeTag == edgeTag) {
      line._Indices.assign(std::max(count, 0), 0);
      line._Params.assign(std::max(count, 0), 0.0);
      return line;
    }
  return _EdgeLines.emplace_back(
      EdgeVertexLine{edgeTag, std::vector<int>(std::max(count, 0)), std::vector<double>(std::max(count, 0))});
}

const MekMathPolyBuffers::EdgeVertexLine* MekMathPolyBuffers::GetEdgeVertexLine(int edgeTag) const {
  for (const EdgeVertexLine& line : _EdgeLines)
    if (line._EdgeTag == edgeTag) return &line;
  return nullptr;
}

const double* MekMathPolyBuffers::GetEdgeVertexLineParamsBuffer(int edgeTag, int& count) const {
  const EdgeVertexLine* line = GetEdgeVertexLine(edgeTag);
  // The count is written in every case: an unknown tag and a line without parameters both give 0
  // and null.
  count = line && !line->_Params.empty() ? static_cast<int>(line->_Params.size()) : 0;
  return count > 0 ? line->_Params.data() : nullptr;
}

const int* MekMathPolyBuffers::GetEdgeVertexLineIndicesBuffer(int edgeTag, int& count) const {
  const EdgeVertexLine* line = GetEdgeVertexLine(edgeTag);
  count = line && !line->_Indices.empty() ? static_cast<int>(line->_Indices.size()) : 0;
  return count > 0 ? line->_Indices.data() : nullptr;
}

int* MekMathPolyBuffers::GetEdgeVertexLineIndicesBuffer_ForUpdate(int edgeTag) {
  // The cast only takes off the const that the shared lookup adds; this method is not const, so
  // the line may be changed.
  auto* line = const_cast<EdgeVertexLine*>(GetEdgeVertexLine(edgeTag));
  return line ? line->_Indices.data() : nullptr;
}

double* MekMathPolyBuffers::GetEdgeVertexLineParamsBuffer_ForUpdate(int edgeTag) {
  auto* line = const_cast<EdgeVertexLine*>(GetEdgeVertexLine(edgeTag));
  return line ? line->_Params.data() : nullptr;
}

int MekMathPolyBuffers::ComputeNbFanTriangles() const { return TrianglesOf(_FanCounts); }
int MekMathPolyBuffers::ComputeNbStripTriangles() const { return TrianglesOf(_StripCounts); }

// The order of the writes is the format: UnStream reads the first three values and ReadBuffers the
// rest, so a change here needs the same change there. The id and the memory manager are not
// written.
void MekMathPolyBuffers::Stream(MekMathStream& stream) const {
  stream.WriteLong(_VertexCount);
  stream.WriteUChar(_DoublePrecision ? 1 : 0);
  stream.WriteUChar(_SingleVector ? 1 : 0);
  Write(stream, _Coordinates);
  Write(stream, _DoubleCoordinates);
  Write(stream, _Vectors);
  Write(stream, _Uvs);
  Write(stream, _Ws);
  for (const auto* indices :
       {&_Triangles, &_StripCounts, &_StripIndices, &_FanCounts, &_FanIndices, &_LineCounts, &_LineIndices})
    Write(stream, *indices);
  stream.WriteULong(static_cast<std::uint32_t>(_EdgeLines.size()));
  for (const EdgeVertexLine& line : _EdgeLines) {
    stream.WriteLong(line._EdgeTag);
    Write(stream, line._Indices);
    Write(stream, line._Params);
  }
  stream.WriteLong(_Orientation);
  Write(stream, _FloatUvs);
}

MekMathPolyBuffers* MekMathPolyBuffers::UnStream(MekMathStream& stream) {
  std::int32_t vertexCount = 0;
  unsigned char flags[2] = {};
  if (!stream.ReadLong(vertexCount) || !stream.ReadUChar(flags, 2)) return nullptr;
  // Tested before construction, since the constructor would turn a negative count into 0 and hide
  // the bad value.
  if (vertexCount < 0) {
    stream.SetFailed();
    return nullptr;
  }
  // Held by a MekRef while it is being read, so that a failure lets go of the half-filled object;
  // Detach passes the reference on to the caller.
  MekRef<MekMathPolyBuffers> buffers =
      MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(vertexCount, flags[0] != 0, flags[1] != 0));
  if (!buffers->ReadBuffers(stream)) {
    stream.SetFailed();
    return nullptr;
  }
  return buffers.Detach();
}

bool MekMathPolyBuffers::ReadBuffers(MekMathStream& stream) {
  const int v = _VertexCount;
  if (!Read(stream, _Coordinates) || !Read(stream, _DoubleCoordinates) || !Read(stream, _Vectors) ||
      !Read(stream, _Uvs) || !Read(stream, _Ws))
    return false;
  // The same arrays in the same order as in Stream. They are all vectors of int, so a swapped pair
  // would still be read without complaint.
  for (auto* indices :
       {&_Triangles, &_StripCounts, &_StripIndices, &_FanCounts, &_FanIndices, &_LineCounts, &_LineIndices})
    if (!Read(stream, *indices)) return false;
  const bool vectorsFit = _SingleVector ? _Vectors.size() == 0 || _Vectors.size() == 3 : SizeIs(_Vectors.size(), 3, v);
  const bool otherPrecisionEmpty = _DoublePrecision ? _Coordinates.empty() : _DoubleCoordinates.empty();
  // For 4 vertices in double precision, the float coordinates must be empty and the double ones
  // must number 0 or 12.
  if (!SizeIs(_Coordinates.size(), 3, v) || !SizeIs(_DoubleCoordinates.size(), 3, v) || !otherPrecisionEmpty ||
      !vectorsFit || !SizeIs(_Uvs.size(), 2, v) || !SizeIs(_Ws.size(), 1, v) || _Triangles.size() % 3 != 0)
    return false;
  if (!AreOffsets(_Triangles, v) || !AreOffsets(_StripIndices, v) || !AreOffsets(_FanIndices, v) ||
      !AreOffsets(_LineIndices, v) || !ShareOut(_StripCounts, _StripIndices) || !ShareOut(_FanCounts, _FanIndices) ||
      !ShareOut(_LineCounts, _LineIndices))
    return false;
  std::uint32_t lines = 0;
  // Each line takes at least a tag and two counts.
  if (!MekStreamRecords::ReadCount(stream, 12, lines)) return false;
  // Resized only once the count has been accepted, so a refused count allocates no lines.
  _EdgeLines.resize(lines);
  for (EdgeVertexLine& line : _EdgeLines) {
    std::int32_t tag = 0;
    if (!stream.ReadLong(tag) || !Read(stream, line._Indices) || !Read(stream, line._Params)) return false;
    line._EdgeTag = tag;
    // Here the number of indices takes the place of the per-vertex size: a line has either no
    // parameters or exactly one for each index.
    if (!AreOffsets(line._Indices, v) || !SizeIs(line._Params.size(), line._Indices.size(), 1)) return false;
  }
  std::int32_t orientation = 1;
  // The orientation travels as a long but is kept as a short, so its range is tested before the
  // cast; 32768 would otherwise come out as -32768.
  if (!stream.ReadLong(orientation) || orientation < -32768 || orientation > 32767 || !Read(stream, _FloatUvs) ||
      !SizeIs(_FloatUvs.size(), 2, v))
    return false;
  _Orientation = static_cast<short>(orientation);
  return true;
}
