#pragma once

// What a rebuild writes into its storages, with the storages' reverse flags applied, and the checks that a body's
// rebuilt faces close it and face out of its material.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathVector.h"
#include "tessellation/rebuild/MekRIXUVTessCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessMeshStorage.h"
#include "tests/support/CacheFixtures.h"

class MekEdge;
class MekFace;
class MekTessellateParam;
class MekTessellateParamCache;

// A face mesh: positions, normals (turned when a call says so) and triangles (turned likewise). As in the library's
// storage, a range update places only vertices still at the origin, and an update along a curve any vertex.
class RecordingMesh : public MekRIXUVTessMeshStorage {
 public:
  MekStatus BeginFaceMeshStorage(int vertexCount, int triangleCount) override;
  MekStatus StoreMeshVertex(int vertex, const double xyz[3]) override { return UpdateMeshVertex(vertex, xyz); }
  MekStatus UpdateMeshVertex(int vertex, const double xyz[3]) override;
  MekStatus StoreMeshVertexNormal(int vertex, const double* normal, int reverse) override;
  MekStatus StoreMeshVertexUVs(int, const double*) override { return S_OK; }
  MekStatus StoreMeshTriangle(int, const int*, int) override { return E_FAIL; }
  MekStatus GetMeshVertex(int, double*) override { return E_FAIL; }
  MekStatus GetMeshTriangle(int, int*) override { return E_FAIL; }
  MekStatus UpdateMeshTriangle(int, const int*) override { return E_FAIL; }
  MekStatus AddVerticesAndTriangles(int, int, int, int triangleCount, const int* corners, int reverse) override;
  MekStatus UpdateMeshVertices(int first, int count, const double* positions, const double* normals, const double*,
                               int single, int reverse) override;
  MekStatus UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions, const double*,
                                         const double*, int, int) override;
  MekStatus StoreMathSurface(const MekPolyMathSurface*, const MekMathTransformation2D&, int) override { return S_OK; }
  bool NeedNormals() override { return true; }
  bool NeedUVs() override { return false; }
  bool NeedTGs() override { return _WantsBarTangents; }
  bool NeedMathSurface() override { return false; }
  MekStatus StoreMeshBarTangents(int first, int second, const double* atFirst, const double* atSecond) override;

  bool _WantsBarTangents = false;
  // The tangents at both ends of each bar, by its end vertices in the order given.
  std::map<std::pair<int, int>, std::pair<MekMathVector, MekMathVector>> _BarTangents;
  std::pair<int, int> _Begun;
  std::vector<MekMathPoint> _Positions;
  std::vector<MekMathVector> _Normals;
  std::vector<std::array<int, 3>> _Triangles;
};

// An edge use's line: its mesh vertices and their W.
class RecordingCurve : public MekRIXUVTessCurveStorage {
 public:
  MekStatus BeginFaceEdgeCurveStorage(int count) override;
  MekStatus StoreCurveMeshVertex(int entry, int meshVertex) override;
  MekStatus StoreCurveVertexTangent(int, const double*) override { return S_OK; }
  MekStatus StoreCurveVertexW(int entry, double w) override;
  MekStatus AddMeshVertices(int first, int count, const int* vertices) override;
  MekStatus UpdateCurveVertices(int first, int count, const double*, const double*, const double* ws) override;
  MekStatus StoreMathCurve(const MekPolyMathCurve*, const MekMathTransformation1D&) override { return S_OK; }
  bool NeedTangents() override { return false; }
  bool NeedWs() override { return true; }
  bool NeedMathCurve() override { return false; }

  std::vector<int> _Vertices;
  std::vector<double> _Ws;
};

// A body's faces rebuilt, with their uses' lines and their split counts, each edge's merged points as curve
// parameters from its start vertex to its end vertex, and what the builder printed.
struct Rebuilt {
  std::map<const MekFace*, RecordingMesh> _Meshes;
  std::map<const MekFace*, std::vector<RecordingCurve>> _Curves;
  std::map<const MekFace*, std::vector<const MekEdge*>> _UseEdges;  // the edge of each of those lines
  std::map<const MekFace*, unsigned> _Splits;
  std::map<const MekEdge*, std::vector<double>> _Merged;
  std::string _Trace;
};

// The fixture writer's caches of a body's cells, put in their containers under the key: every edge with its own
// points (its two ends when the map lacks it), every face with its mesh over the points given for it (the edges' own
// where the map lacks the face).
void CacheBody(const SampleBody& sample, const EdgePoints& edgeOwn,
               const std::map<const MekFace*, EdgePoints>& facePoints, const CacheStyle& style,
               const MekTessellateParamCache& key);

// The body rebuilt from its cells' caches under the parameter's key by the classic or the UV builder, over fresh
// working data that the builder fills, merges and gives its edges' geometry.
enum class BuilderFamily { kClassic, kUV };
// The UV builder reads the cells' buffers views when asked to; a mesh storage may ask for bar tangents. Each face
// may instead be rebuilt into flat poly buffers, which are then laid into its recording mesh turned out of the
// material as their layout says: the standard layout by the face's layout sign, the visualisation one as it is.
// The cache format is the builder's: 0 writes single precision into such buffers, as a face handed out as stored
// keeps it.
struct RebuildOptions {
  int _NoDelta = 0;
  bool _BuffersViews = false;
  bool _BarTangents = false;
  bool _FlatBuffers = false;
  int _CacheFormat = 1;
};
Rebuilt RebuildBody(BuilderFamily family, const SampleBody& sample, const MekTessellateParam& parameter,
                    const RebuildOptions& options = {});

// Welded by equal positions, every bar of a closed body is used twice, once each way, and the volume is the body's
// within the relative tolerance, and positive. The fixtures are convex, so that every triangle and every vertex
// normal, delta and planar ones included, points away from the body's centre: out of the material.
void ExpectClosedAndOutward(const SampleBody& sample, const Rebuilt& rebuilt, double volumeTolerance = 1e-6);
