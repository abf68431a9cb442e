#include "tessellation/views/MekTessClassicFaceMesh.h"

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekStatus.h"

// A classic face cache holds its mesh in one of two forms: combined poly buffers, whose indices are coordinate
// offsets (vertex x 3), or separate records of plain vertex numbers. The views see one form through this reader. A
// cache loaded with a model is outside input: arrays shorter than the vertex count are taken as missing, and every
// run and index is bounded where it is read.

namespace {

template <class Value>
std::span<const Value> Cut(const std::vector<Value>& values, std::uint64_t count) {
  if (count == 0 || values.size() < count) return {};
  return std::span(values).first(static_cast<std::size_t>(count));
}

template <class Value>
std::span<const Value> WholeTriples(const std::vector<Value>& values) {
  return std::span(values).first(values.size() - values.size() % 3);
}

}  // namespace

MekTessClassicFaceMesh::MekTessClassicFaceMesh(const MekTessFaceDataCache* cache, Form form) {
  if (!cache) return;
  const MekMathPolyBuffers* buffers = form == Form::kRecords ? nullptr : cache->_PolyBuffers.Get();
  if (buffers) {
    _Vertices = static_cast<std::uint32_t>(buffers->GetNbVertices());
    _IndexStep = 3;
    _DoublePositions = Cut(buffers->GetVertexDoubleCoordinates(), 3ull * _Vertices);
    if (_DoublePositions.empty()) _FloatPositions = Cut(buffers->GetVertexCoordinates(), 3ull * _Vertices);
    _SingleNormal = buffers->HasSingleVector();
    _Normals = Cut(buffers->GetVertexVectors(), _SingleNormal ? 3 : 3ull * _Vertices);
    _Uvs = Cut(buffers->GetVertexUVs(), 2ull * _Vertices);
    _Triangles = WholeTriples(buffers->GetIsolatedTriangles());
    _Strips = {nullptr, buffers->GetStripCounts(), buffers->GetStripIndices()};
    _Fans = {nullptr, buffers->GetFanCounts(), buffers->GetFanIndices()};
    return;
  }
  _Vertices = static_cast<std::uint32_t>(cache->GetNbPoints());
  _DoublePositions = Cut(cache->_DoublePositions, 3ull * _Vertices);
  if (_DoublePositions.empty()) _FloatPositions = Cut(cache->_Positions, 3ull * _Vertices);
  _SingleNormal = cache->HasSingleNormal();
  _Normals = Cut(cache->_Normals, _SingleNormal ? 3 : 3ull * _Vertices);
  _Uvs = Cut(cache->_Uvs, 2ull * _Vertices);
  _Triangles = WholeTriples(cache->_Triangles);
  _Strips._Records = &cache->_Strips;
  _Fans._Records = &cache->_Fans;
}

namespace {

// Calls visit with each run's indices; false when the counts do not share out the indices.
template <class Visit>
bool ForEachRun(const auto& runs, Visit visit) {
  if (runs._Records) {
    for (int run = 0; run < runs._Records->GetNumberOfRuns(); ++run)
      if (!visit(runs._Records->GetRun(run))) return false;
    return true;
  }
  std::size_t start = 0;
  for (const int count : runs._Counts) {
    if (count < 0 || runs._Indices.size() - start < static_cast<std::size_t>(count)) return false;
    if (!visit(runs._Indices.subspan(start, count))) return false;
    start += count;
  }
  return true;
}

std::uint64_t TrianglesOfRuns(const auto& runs) {
  std::uint64_t triangles = 0;
  const auto count = [&triangles](std::span<const int> run) {
    if (run.size() > 2) triangles += run.size() - 2;
    return true;
  };
  if (runs._Records) {
    ForEachRun(runs, count);
  } else {
    for (const int length : runs._Counts)
      if (length > 2) triangles += length - 2;
  }
  return triangles;
}

}  // namespace

std::uint64_t MekTessClassicFaceMesh::CountTriangles() const {
  return _Triangles.size() / 3 + TrianglesOfRuns(_Strips) + TrianglesOfRuns(_Fans);
}

// Puts triangles one after the other, as vertex numbers, refusing any that does not fit.
class MekTessClassicFaceMesh::TriangleWriter {
 public:
  TriangleWriter(const MekTessClassicFaceMesh& mesh, std::uint32_t* corners, std::uint64_t room)
      : _Mesh(mesh), _Corners(corners), _Room(room) {}

  bool Add(int a, int b, int c) {
    if (_Written == _Room) return false;
    std::uint32_t* triangle = _Corners + 3 * _Written;
    if (!Number(a, triangle[0]) || !Number(b, triangle[1]) || !Number(c, triangle[2])) return false;
    ++_Written;
    return true;
  }

  bool AddStrip(std::span<const int> strip) {
    for (std::size_t i = 2; i < strip.size(); ++i) {
      const bool added =
          i % 2 == 0 ? Add(strip[i - 2], strip[i - 1], strip[i]) : Add(strip[i - 1], strip[i - 2], strip[i]);
      if (!added) return false;
    }
    return true;
  }

  bool AddFan(std::span<const int> fan) {
    for (std::size_t j = 2; j < fan.size(); ++j)
      if (!Add(fan[0], fan[j - 1], fan[j])) return false;
    return true;
  }

 private:
  bool Number(int index, std::uint32_t& number) const {
    if (index < 0 || index % _Mesh._IndexStep != 0) return false;
    number = static_cast<std::uint32_t>(index / _Mesh._IndexStep);
    return number < _Mesh._Vertices;
  }

  const MekTessClassicFaceMesh& _Mesh;
  std::uint32_t* _Corners;
  std::uint64_t _Room;
  std::uint64_t _Written = 0;
};

MekStatus MekTessClassicFaceMesh::WriteTriangles(std::uint32_t* corners, std::uint64_t room) const {
  TriangleWriter writer(*this, corners, room);
  for (std::size_t t = 0; t + 2 < _Triangles.size(); t += 3)
    if (!writer.Add(_Triangles[t], _Triangles[t + 1], _Triangles[t + 2])) return E_FAIL;
  const bool written = ForEachRun(_Strips, [&writer](std::span<const int> strip) { return writer.AddStrip(strip); }) &&
                       ForEachRun(_Fans, [&writer](std::span<const int> fan) { return writer.AddFan(fan); });
  return written ? S_OK : E_FAIL;
}
