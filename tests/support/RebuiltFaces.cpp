/*
 * Rebuilds a sample body's faces from its cells' caches and records what comes out for tests to
 * check. The caches must be there first, as CacheBody puts them; RebuildBody then drives one of
 * two builders over fresh working data, notes each edge's merged points and has each face written
 * into a recording mesh. Flat buffers, when asked for, are copied into the same kind of mesh, so
 * the closing check reads both routes alike. Builder failures go through gtest expectations that
 * let the run go on, so one rebuild can report several.
 */
#include "tests/support/RebuiltFaces.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/geometry/MekPoint.h"
#include "platform/math/MekMathBox.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/SampleBody.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TraceCapture.h"

MekStatus RecordingMesh::BeginFaceMeshStorage(int vertexCount, int triangleCount) {
  // Positions start at the origin, which UpdateMeshVertices takes to mean not yet placed, so this
  // call has to come before those that set vertices.
  _Positions.assign(static_cast<std::size_t>(vertexCount), MekMathPoint());
  _Normals.assign(static_cast<std::size_t>(vertexCount), MekMathVector());
  _Begun = {vertexCount, triangleCount};
  return S_OK;
}

MekStatus RecordingMesh::UpdateMeshVertex(int vertex, const double xyz[3]) {
  if (vertex < 0 || vertex >= static_cast<int>(_Positions.size())) return E_FAIL;
  _Positions[static_cast<std::size_t>(vertex)] = MekMathPoint(xyz);
  return S_OK;
}

MekStatus RecordingMesh::StoreMeshVertexNormal(int vertex, const double* normal, int reverse) {
  _Normals.at(static_cast<std::size_t>(vertex)) = MekMathVector(normal) * (reverse ? -1.0 : 1.0);
  return S_OK;
}

MekStatus RecordingMesh::AddVerticesAndTriangles(int, int, int, int triangleCount, const int* corners, int reverse) {
  for (int t = 0; t < triangleCount; ++t) {
    std::array<int, 3> c{corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]};
    // Exchanging the last two corners turns the winding and keeps the first corner: 4, 7, 9
    // becomes 4, 9, 7.
    if (reverse) std::swap(c[1], c[2]);
    _Triangles.push_back(c);
  }
  return S_OK;
}

MekStatus RecordingMesh::UpdateMeshVertices(int first, int count, const double* positions, const double* normals,
                                            const double*, int single, int reverse) {
  for (int k = 0; k < count; ++k) {
    // As the library's storage does: a vertex already placed, along an edge, keeps its position.
    MekMathPoint& position = _Positions.at(static_cast<std::size_t>(first + k));
    // A vertex that truly belongs at the origin still counts as unplaced and takes the position
    // given; null positions leave it alone.
    if (positions && position == MekMathPoint()) position = MekMathPoint(positions + 3 * k);
    if (normals)
      _Normals.at(static_cast<std::size_t>(first + k)) =
          MekMathVector(normals + (single ? 0 : 3 * k)) * (reverse ? -1.0 : 1.0);
  }
  return S_OK;
}

MekStatus RecordingMesh::UpdateMeshVerticesAlongCurve(int count, const int* vertices, const double* positions,
                                                      const double*, const double*, int, int) {
  // Positions along a curve win in either order: coming first, they are kept by the range update
  // unless they are the origin, and coming later they overwrite it.
  for (int k = 0; k < count; ++k) UpdateMeshVertex(vertices[k], positions + 3 * k);
  return S_OK;
}

MekStatus RecordingMesh::StoreMeshBarTangents(int first, int second, const double* atFirst, const double* atSecond) {
  const MekMathVector zero;
  // The key is directed, so the bars 3-8 and 8-3 are separate entries, and a repeated bar replaces
  // its earlier tangents. A null tangent is stored as the default vector.
  _BarTangents[{first, second}] = {atFirst ? MekMathVector(atFirst) : zero, atSecond ? MekMathVector(atSecond) : zero};
  return S_OK;
}

MekStatus RecordingCurve::BeginFaceEdgeCurveStorage(int count) {
  _Vertices.assign(static_cast<std::size_t>(count), -1);
  _Ws.assign(static_cast<std::size_t>(count), 0.0);
  return S_OK;
}

MekStatus RecordingCurve::StoreCurveMeshVertex(int entry, int meshVertex) {
  _Vertices.at(static_cast<std::size_t>(entry)) = meshVertex;
  return S_OK;
}

MekStatus RecordingCurve::StoreCurveVertexW(int entry, double w) {
  _Ws.at(static_cast<std::size_t>(entry)) = w;
  return S_OK;
}

MekStatus RecordingCurve::AddMeshVertices(int first, int count, const int* vertices) {
  for (int k = 0; k < count; ++k) _Vertices.at(static_cast<std::size_t>(first + k)) = vertices[k];
  return S_OK;
}

MekStatus RecordingCurve::UpdateCurveVertices(int first, int count, const double*, const double*, const double* ws) {
  for (int k = 0; ws && k < count; ++k) _Ws.at(static_cast<std::size_t>(first + k)) = ws[k];
  return S_OK;
}

void ExpectClosedAndOutward(const SampleBody& sample, const Rebuilt& rebuilt, double volumeTolerance) {
  const MekMathBox box = sample._Body->GetBoundingBox();
  // Both direction tests measure from the middle of the bounding box, so they suit only bodies
  // that contain that point.
  const MekMathPoint centre((box.GetLow().GetX() + box.GetHigh().GetX()) / 2,
                            (box.GetLow().GetY() + box.GetHigh().GetY()) / 2,
                            (box.GetLow().GetZ() + box.GetHigh().GetZ()) / 2);
  std::map<std::tuple<double, double, double>, int> welded;
  const auto id = [&](const MekMathPoint& p) {
    // A known position keeps its old number, so numbers run 0, 1, 2 in order of first sight. The
    // comparison is exact: corners of two faces that differ in the last bit get two numbers, and
    // their bars then lack twins.
    return welded.emplace(std::tuple(p.GetX(), p.GetY(), p.GetZ()), static_cast<int>(welded.size())).first->second;
  };
  std::map<std::pair<int, int>, int> bars;
  double volume = 0;
  for (const auto& [face, mesh] : rebuilt._Meshes) {
    // The test is strict: a zero normal, or one square to the direction from the centre, fails
    // too. It covers vertices that no triangle uses.
    for (std::size_t v = 0; v < mesh._Positions.size(); ++v)
      EXPECT_GT(Dot(mesh._Normals[v], mesh._Positions[v] - centre), 0)
          << "an inward normal on face " << face->GetPersistentTag();
    for (const auto& t : mesh._Triangles) {
      const MekMathPoint& a = mesh._Positions[t[0]];
      const MekMathPoint& b = mesh._Positions[t[1]];
      const MekMathPoint& c = mesh._Positions[t[2]];
      const MekMathPoint centroid((a.GetX() + b.GetX() + c.GetX()) / 3, (a.GetY() + b.GetY() + c.GetY()) / 3,
                                  (a.GetZ() + b.GetZ() + c.GetZ()) / 3);
      EXPECT_GT(Dot(Cross(b - a, c - a), centroid - centre), 0)
          << "an inward triangle on face " << face->GetPersistentTag();
      // Each triangle adds the signed volume of the tetrahedron it spans with the origin: corners
      // (1,0,0), (0,1,0), (0,0,1) add 1/6. Over a closed mesh the parts outside the body cancel,
      // so the origin may lie anywhere.
      volume += Dot(a - MekMathPoint(), Cross(b - MekMathPoint(), c - MekMathPoint())) / 6;
      const int ia = id(a), ib = id(b), ic = id(c);
      // Neighbours of like winding run their shared bar in opposite ways: triangle 0, 1, 2 counts
      // 0-1 and its neighbour 1, 0, 3 counts 1-0.
      ++bars[{ia, ib}], ++bars[{ib, ic}], ++bars[{ic, ia}];
    }
  }
  for (const auto& [bar, uses] : bars) {
    EXPECT_EQ(uses, 1) << "a bar used twice the same way";
    EXPECT_EQ(bars.count({bar.second, bar.first}), 1u) << "a bar without its twin";
  }
  // The fatal assertion returns at once when the sample has no volume, since the next line
  // dereferences it.
  ASSERT_TRUE(sample._Volume.has_value());
  EXPECT_NEAR(volume, *sample._Volume, volumeTolerance * *sample._Volume);
}

void CacheBody(const SampleBody& sample, const EdgePoints& edgeOwn,
               const std::map<const MekFace*, EdgePoints>& facePoints, const CacheStyle& style,
               const MekTessellateParamCache& key) {
  MekTessEdgeCacheAccess edges;
  for (MekEdge* edge : sample._Body->GetEdges()) {
    edges.SetCell(*edge);
    const auto own = edgeOwn.find(edge);
    const std::vector<double> params = own != edgeOwn.end() ? own->second : EvenParams(*edge, 2);
    EXPECT_EQ(edges.AddToCache(key, nullptr, *WriteEdgeCache(*edge, params, style)), S_OK);
  }
  MekTessFaceCacheAccess faces;
  for (MekFace* face : sample._Body->GetFaces()) {
    const auto points = facePoints.find(face);
    // The fallback works by whole faces: a face with an entry gets that map alone, without edgeOwn
    // filling its gaps here. Two faces may thus carry different points along the edge they share.
    const FixtureFaceMesh mesh = PlanFaceMesh(*face, points != facePoints.end() ? points->second : edgeOwn);
    faces.SetCell(*face);
    EXPECT_EQ(faces.AddToCache(key, nullptr, *WriteFaceCache(*sample._Body, *face, mesh, style)), S_OK);
  }
}

namespace {

// A face's rebuilt buffers laid into its recording mesh, every normal and triangle turned by the sign given.
MekStatus LayBuffers(MekStatus rebuilt, const MekMathPolyBuffers* buffers, double outwards, RecordingMesh& mesh) {
  const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
  if (MekFailed(rebuilt) || !buffers) return MekFailed(rebuilt) ? rebuilt : E_FAIL;
  const int n = buffers->GetNbVertices();
  const std::vector<std::array<int, 3>> triangles = TrianglesOfBuffers(*buffers);
  mesh.BeginFaceMeshStorage(n, static_cast<int>(triangles.size()));
  const std::vector<float>& vectors = buffers->GetVertexVectors();
  EXPECT_FALSE(vectors.empty()) << "buffers without normals";
  for (int v = 0; v < n; ++v) {
    mesh._Positions[static_cast<std::size_t>(v)] = PositionInBuffers(*buffers, v);
    // A single vector serves all vertices from offset 0; otherwise vertex 4 reads floats 12 to 14.
    // Where the array is too short, the vertex keeps its default normal.
    const std::size_t at = buffers->HasSingleVector() ? 0 : 3 * static_cast<std::size_t>(v);
    if (at + 2 < vectors.size())
      mesh._Normals[static_cast<std::size_t>(v)] =
          MekMathVector(vectors[at], vectors[at + 1], vectors[at + 2]) * outwards;
  }
  for (std::array<int, 3> t : triangles) {
    if (outwards < 0) std::swap(t[1], t[2]);
    mesh._Triangles.push_back(t);
  }
  return S_OK;
}

// The face rebuilt by either builder into its storages or, as the options ask, into flat buffers laid into them.
template <class Builder, class Record>
MekStatus RebuildFace(Builder& builder, const SampleBody& sample, const RebuildOptions& options, MekFace& face,
                      const Record& record, RecordingMesh& mesh, MekRIXUVTessCurveStorage** curves) {
  // The builder passes reverse flags to the storages itself, so no sign is applied on this route.
  // The curves are handed over here alone: with flat buffers they stay empty.
  if (!options._FlatBuffers) return builder.GetFaceTessellation(face, record, mesh, curves, nullptr, options._NoDelta);
  // No-delta 1 (the UV builder's mode 1) hands the stored buffers out, 0 rebuilds with the delta vertices.
  const MekMathPolyBuffers* buffers = nullptr;
  short orientation = 0;
  const MekStatus rebuilt = builder.GetFaceTessellationBuffers(face, record, buffers, orientation, options._NoDelta);
  const double outwards = record.TrianglesOrientedAsSurf() ? LayoutSignOf(*sample._Body, face) : 1.0;
  return LayBuffers(rebuilt, buffers, outwards, mesh);
}

double StartParam(const MekEdge& edge) { return edge.GetStartPoint()->GetParam().GetParam(); }
double EndParam(const MekEdge& edge) { return edge.GetEndPoint()->GetParam().GetParam(); }

// Each face rebuilt into its recording storages.
template <class Record, class Rebuild>
void RebuildFaces(const SampleBody& sample, Rebuilt& out, bool barTangents, Record record, Rebuild rebuild) {
  for (MekFace* face : sample._Body->GetFaces()) {
    // Set before the rebuild, as NeedTGs answers from it while the builder runs.
    out._Meshes[face]._WantsBarTangents = barTangents;
    const auto& data = *record(face);
    std::vector<RecordingCurve>& curves = out._Curves[face];
    // Sized once before the pointers are taken; growing the vector later could move the curves and
    // leave the pointers dangling.
    curves.resize(data.GetNbCrvs());
    std::vector<MekRIXUVTessCurveStorage*> pointers;
    for (RecordingCurve& curve : curves) pointers.push_back(&curve);
    for (unsigned k = 1; k <= data.GetNbCrvs(); ++k) {
      const auto* use = data.GetCrvWTData(k);
      // Curve uses count from 1, so use k matches entry k - 1 of _Curves. A use without an edge
      // still pushes a null, which keeps the two lists in step.
      out._UseEdges[face].push_back(use && use->GetEdgeWTData() ? use->GetEdgeWTData()->GetEdge() : nullptr);
    }
    out._Splits[face] = data.GetNbSplits();
    EXPECT_EQ(rebuild(*face, data, out._Meshes[face], pointers.data()), S_OK) << "face " << face->GetPersistentTag();
  }
}

// Runs the stages body-wide: records first, then the data of all faces, then each edge's delta and
// geometry. The faces are rebuilt last, when all edges are done.
Rebuilt RebuildClassic(const SampleBody& sample, const MekTessellateParam& parameter, const RebuildOptions& options) {
  Rebuilt out;
  MekTessellateParamCache key;
  parameter.GetTessellateParamCache(key);
  // The arena outlives the records placed in it.
  const MekRef<MekRIXMemoryManager> arena =
      MekRef<MekRIXMemoryManager>::Adopt(MekRIXMemoryManager::Create("MekRIXTessellator"));
  MekTessBuilder builder(arena.Get(), parameter, &key);
  builder.SetCacheFormat(options._CacheFormat);
  MekWTData data(arena.Get());
  const TraceCapture trace;
  EXPECT_EQ(builder.PreProcessBody(*sample._Body, data), S_OK);
  for (MekFace* face : sample._Body->GetFaces()) EXPECT_EQ(builder.FillFaceData(*data.GetFaceWTData(face)), S_OK);
  for (MekEdge* edge : sample._Body->GetEdges()) {
    MekEdgeWTData& record = *data.GetEdgeWTData(edge);
    EXPECT_EQ(builder.ComputeEdgeDelta(record), S_OK);
    EXPECT_EQ(builder.ComputeEdgeGeometry(record), S_OK);
    const double* ws = nullptr;
    int count = 0;
    record.GetWTParams(ws, count);
    for (int k = 0; k < count; ++k) {
      // Against the edge's sense the Ws are read backwards and complemented, so the list still
      // runs from start to end: 0, 0.3, 1 becomes 0, 0.7, 1. With end parameters 2 and 6 the
      // middle point then lands at 4.8.
      const double w = record.GetSens() == 1 ? ws[k] : 1 - ws[count - 1 - k];
      out._Merged[edge].push_back((1 - w) * StartParam(*edge) + w * EndParam(*edge));
    }
  }
  RebuildFaces(
      sample, out, options._BarTangents, [&](const MekFace* face) { return data.GetFaceWTData(face); },
      [&](MekFace& face, const MekFaceWTData& record, RecordingMesh& mesh, MekRIXUVTessCurveStorage** curves) {
        return RebuildFace(builder, sample, options, face, record, mesh, curves);
      });
  out._Trace = trace.Text();
  return out;
}

Rebuilt RebuildUV(const SampleBody& sample, const MekTessellateParam& parameter, const RebuildOptions& options) {
  Rebuilt out;
  // The switch is a static of the builder class, so it is set ahead of the builder's construction
  // and held for the scope of this function.
  const ScopedValue<bool> views(MekRIXTessBuilder::AbstractTopo, options._BuffersViews);
  MekRIXTessBuilder builder(parameter);
  builder.SetCacheFormat(options._CacheFormat);
  MekRIXUVWTData data;
  const TraceCapture trace;
  EXPECT_EQ(builder.ComputeWTData(*sample._Body, data, 0), S_OK);
  for (MekEdge* edge : sample._Body->GetEdges()) {
    const MekRIXUVEdgeWTData& record = *data.GetEdgeWTData(edge);
    const unsigned m = record.GetNbIndices();
    for (unsigned k = 0; k < m; ++k) {
      // Against the edge's sense the fractions are read backwards and measured from the end: 0,
      // 0.25, 1 between parameters 2 and 6 gives t = 1, 0.25, 0 and so 2, 5, 6, still from start
      // to end.
      const double t = record.GetSens() == 1 ? record.GetParams()[k] : record.GetParams()[m - 1 - k];
      // Fraction t from the start towards the end in sense 1, from the end towards the start otherwise.
      const double from = record.GetSens() == 1 ? StartParam(*edge) : EndParam(*edge);
      const double to = record.GetSens() == 1 ? EndParam(*edge) : StartParam(*edge);
      out._Merged[edge].push_back((1 - t) * from + t * to);
    }
  }
  RebuildFaces(
      sample, out, options._BarTangents, [&](const MekFace* face) { return data.GetFaceWTData(face); },
      [&](MekFace& face, const MekRIXUVFaceWTData& record, RecordingMesh& mesh, MekRIXUVTessCurveStorage** curves) {
        return RebuildFace(builder, sample, options, face, record, mesh, curves);
      });
  out._Trace = trace.Text();
  return out;
}

}  // namespace

// Any family but the classic goes to the UV builder. Both fill Rebuilt by the same conventions, so
// their results can be compared side by side.
Rebuilt RebuildBody(BuilderFamily family, const SampleBody& sample, const MekTessellateParam& parameter,
                    const RebuildOptions& options) {
  return family == BuilderFamily::kClassic ? RebuildClassic(sample, parameter, options)
                                           : RebuildUV(sample, parameter, options);
}
