#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/model/MekRIXTessellateID.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekRIXMemoryManager.h"

class MekMathStream;

// A mesh or a polyline in flat buffers, counted. Coordinates are single or double precision; vectors (normals of a
// mesh, tangents of a polyline) single precision, one for every vertex or, with the single-vector flag, one for all.
// Every index in these buffers, triangles, strips, fans, vertex lines and edge vertex lines, is a coordinate offset:
// a vertex number times 3.
class MekMathPolyBuffers : public MekBaseUnknown {
 public:
  // A line of vertices along an edge of a face, under the edge's tag: offsets and the edge parameter of each.
  struct EdgeVertexLine {
    int _EdgeTag = 0;
    std::vector<int> _Indices;
    std::vector<double> _Params;
  };

  MekMathPolyBuffers(int vertexCount, bool doublePrecision, bool singleVector);
  // The modeller's form: precision 1 for double coordinates, a byte set for one vector per vertex rather than one for
  // all, and the id of the tessellation and the memory manager that the buffers belong to, either of which may be null;
  // a reference is taken on each.
  MekMathPolyBuffers(int vertexCount, unsigned char precision, unsigned char vectorPerVertex, MekRIXTessellateID* id,
                     MekRIXMemoryManager* memoryManager);

  int GetNbVertices() const { return _VertexCount; }
  bool IsDoublePrecision() const { return _DoublePrecision; }
  bool HasSingleVector() const { return _SingleVector; }
  const MekRIXTessellateID* GetTessellateID() const { return _ID.Get(); }
  const MekRIXMemoryManager* GetMemoryManager() const { return _MemoryManager.Get(); }

  // Each made, sized for the vertex count, on the first call, and the same array on later calls. Coordinates are of
  // the buffers' precision only: the accessor of the other precision answers null. Vectors are single precision,
  // three floats for every vertex, or three for all with the single-vector flag.
  float* GetVertexCoordinatesBuffer_ForUpdate();
  double* GetVertexDoubleCoordinatesBuffer_ForUpdate();
  float* GetVertexVectorBuffer_ForUpdate();
  double* GetVertexUVBuffer_ForUpdate();
  // UVs in single precision, which a mesh kept for display holds in place of the double ones.
  float* GetVertexFloatUVBuffer_ForUpdate();
  double* GetVertexWBuffer_ForUpdate();

  // The same arrays to read: null until made by their accessor above, and again once freed.
  const float* GetVertexCoordinatesBuffer() const { return DataOrNull(_Coordinates); }
  const double* GetVertexDoubleCoordinatesBuffer() const { return DataOrNull(_DoubleCoordinates); }
  const float* GetVertexVectorBuffer() const { return DataOrNull(_Vectors); }
  const double* GetVertexUVBuffer() const { return DataOrNull(_Uvs); }
  const float* GetVertexFloatUVBuffer() const { return DataOrNull(_FloatUvs); }
  const double* GetVertexWBuffer() const { return DataOrNull(_Ws); }
  // 1 with the single-vector flag, else the vertex count; 0 without vectors.
  int GetNbVertexVectors() const { return static_cast<int>(_Vectors.size() / 3); }

  const std::vector<float>& GetVertexCoordinates() const { return _Coordinates; }
  const std::vector<double>& GetVertexDoubleCoordinates() const { return _DoubleCoordinates; }
  const std::vector<float>& GetVertexVectors() const { return _Vectors; }
  const std::vector<double>& GetVertexUVs() const { return _Uvs; }
  const std::vector<float>& GetVertexFloatUVs() const { return _FloatUvs; }
  const std::vector<double>& GetVertexWs() const { return _Ws; }

  // The arrays that can be freed one by one: the memory goes at once, the others stay where they are, and the array
  // reads as absent (null, or empty lists) until it is made again.
  enum class Array {
    kCoordinates,
    kDoubleCoordinates,
    kVectors,
    kUVs,
    kFloatUVs,
    kWs,
    kIsolatedTriangles,
    kStrips,  // the counts and the indices
    kFans,
    kVertexLines,
    kEdgeVertexLines,
  };
  void FreeArray(Array array);

  // The orientation of a mesh's triangles that its maker records, +1 by default: for instance the face's orientation
  // on its surface, or the sign by which a mesh kept for display was turned.
  short GetOrientation() const { return _Orientation; }
  void SetOrientation(short orientation) { _Orientation = orientation; }

  // Sizes the isolated triangles and the counts of the strips, fans and vertex lines; the indices of the strips, fans
  // and lines are sized by their totals.
  void InitializeTriangles(int triangles, int strips, int stripIndices, int fans, int fanIndices);
  void InitializeVertexLines(int lines, int indices);
  // Makes the line of that edge tag with count zeroed indices and parameters, or replaces the one there is. Lines of
  // other tags stay valid where they are.
  EdgeVertexLine& InitializeEdgeVertexLines(int edgeTag, int count);

  int* GetIsolatedTriangleBuffer_ForUpdate() { return _Triangles.data(); }
  int* GetStripCountsBuffer_ForUpdate() { return _StripCounts.data(); }
  int* GetStripIndicesBuffer_ForUpdate() { return _StripIndices.data(); }
  int* GetFanCountsBuffer_ForUpdate() { return _FanCounts.data(); }
  int* GetFanIndicesBuffer_ForUpdate() { return _FanIndices.data(); }
  int* GetVertexLineCountsBuffer_ForUpdate() { return _LineCounts.data(); }
  int* GetVertexLineIndicesBuffer_ForUpdate() { return _LineIndices.data(); }

  int GetNbIsolatedTriangles() const { return static_cast<int>(_Triangles.size() / 3); }
  const std::vector<int>& GetIsolatedTriangles() const { return _Triangles; }
  const std::vector<int>& GetStripCounts() const { return _StripCounts; }
  const std::vector<int>& GetStripIndices() const { return _StripIndices; }
  const std::vector<int>& GetFanCounts() const { return _FanCounts; }
  const std::vector<int>& GetFanIndices() const { return _FanIndices; }
  const std::vector<int>& GetVertexLineCounts() const { return _LineCounts; }
  const std::vector<int>& GetVertexLineIndices() const { return _LineIndices; }
  const std::deque<EdgeVertexLine>& GetEdgeVertexLines() const { return _EdgeLines; }

  // The line of that edge tag, or null.
  const EdgeVertexLine* GetEdgeVertexLine(int edgeTag) const;
  // Its parameters, respectively its indices, and their count; null and 0 for a tag without a line, and for a line
  // without them.
  const double* GetEdgeVertexLineParamsBuffer(int edgeTag, int& count) const;
  const int* GetEdgeVertexLineIndicesBuffer(int edgeTag, int& count) const;
  int* GetEdgeVertexLineIndicesBuffer_ForUpdate(int edgeTag);
  double* GetEdgeVertexLineParamsBuffer_ForUpdate(int edgeTag);

  // The triangles that the fans and the strips stand for: k - 2 for each of k > 2 indices.
  int ComputeNbFanTriangles() const;
  int ComputeNbStripTriangles() const;

  // The record of the buffers. Reading checks every count against the bytes left before sizing, and every index
  // against the vertices; a wrong record puts the stream in its failed state and answers null.
  void Stream(MekMathStream& stream) const;
  static MekMathPolyBuffers* UnStream(MekMathStream& stream);

 private:
  ~MekMathPolyBuffers() override = default;
  bool ReadBuffers(MekMathStream& stream);
  template <class T>
  static const T* DataOrNull(const std::vector<T>& values) {
    return values.empty() ? nullptr : values.data();
  }

  int _VertexCount;
  bool _DoublePrecision;
  bool _SingleVector;
  std::vector<float> _Coordinates;
  std::vector<double> _DoubleCoordinates;
  std::vector<float> _Vectors;
  std::vector<double> _Uvs;
  std::vector<float> _FloatUvs;
  std::vector<double> _Ws;
  short _Orientation = 1;
  std::vector<int> _Triangles;
  std::vector<int> _StripCounts, _StripIndices;
  std::vector<int> _FanCounts, _FanIndices;
  std::vector<int> _LineCounts, _LineIndices;
  // A deque, so that a line handed out stays where it is when lines of other tags are made.
  std::deque<EdgeVertexLine> _EdgeLines;
  MekRef<MekRIXTessellateID> _ID;
  MekRef<MekRIXMemoryManager> _MemoryManager;
};
