// The poly storages fed with the faces of real mesher runs, as a modeller-side tessellator would feed them: one mesh
// storage for the face, one curve storage for each edge use, and a mesh-vertex storage for each vertex.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/system/MekError.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyRIXEdgeSupport.h"
#include "tessellation/body/MekPolyRIXFaceSupport.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/store/MekTessStore.h"

namespace {

// A face as a run delivered it: its mesh, and the point numbers and parameters of each of its edge uses.
struct FaceRun {
  // One side of an edge as its face sees it. Entry k of _Numbers and entry k of _Ws describe the
  // same point, and the numbers are zero-based indices into the face's mesh points.
  struct Use {
    MekEdge* _Edge = nullptr;
    std::vector<int> _Numbers;
    std::vector<double> _Ws;
  };
  MekFace* _Face = nullptr;
  FaceMesh _Mesh;
  std::vector<Use> _Uses;

  // The triangles with three distinct corners, as a builder hands them on.
  std::vector<int> SoundCorners() const {
    std::vector<int> corners;
    // Drops triangles that collapse to a segment or a point, such as (4, 4, 7), and keeps the rest
    // in order, because the test compares them by position.
    for (const auto& [a, b, c] : _Mesh.triangles)
      if (a != b && b != c && a != c) corners.insert(corners.end(), {a, b, c});
    return corners;
  }
};

// Collects faces first and then attaches edge uses to them, so the faces must be delivered before
// the edges. It writes into the caller's vector, which must outlive it.
class CapturingStore final : public MekTessStore {
 public:
  explicit CapturingStore(std::vector<FaceRun>& faces) : _Faces(faces) {
    AskForCurveDataAsPointsFaceD();
    AskForVertexDataAsPointsFaceP();
  }

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles) override {
    // A face delivered without points gets no entry, so edge uses that belong to it are dropped
    // later.
    if (!points) return;
    _Faces.push_back(
        {MekCast<MekFace>(face), FaceMesh(flags.orientation, *points, *strips, *fans, *polygons, *triangles), {}});
  }

  using MekTessStore::StoreEdge;
  void StoreEdge(MekEdge* edge, bool, MekTessEdgeIter* iterator) override {
    for (const int use : {1, 2}) {
      // The arrays are sized from the point count first, because the iterator fills them through
      // raw pointers.
      FaceRun::Use found{edge, std::vector<int>(iterator->GetEdgeNbPts(use)), {}};
      if (found._Numbers.empty()) continue;
      found._Ws.resize(found._Numbers.size());
      // The statuses are filled along with the parameters but aren't kept.
      std::vector<short> statuses(found._Numbers.size());
      iterator->GetEdgeNuPts(use, found._Numbers.data());
      iterator->GetEdgeW(use, found._Ws.data(), statuses.data());
      // Uses are matched by face pointer. Both sides of an edge may find the same face, which then
      // gets two uses.
      const auto face = std::ranges::find(_Faces, iterator->GetFace(use), &FaceRun::_Face);
      if (face != _Faces.end()) face->_Uses.push_back(std::move(found));
    }
  }

 private:
  std::vector<FaceRun>& _Faces;
};

// The result points to faces and edges of the body, so the body must stay alive as long as the
// runs are used.
std::vector<FaceRun> RunFaces(const SampleBody& body) {
  std::vector<FaceRun> faces;
  MekTessellate mesher(body._Body, MekTessSettings(body._Sag));
  CapturingStore store(faces);
  mesher.Run(store);
  mesher.GetFaces(store);
  mesher.GetEdges(store);
  return faces;
}

// The poly storages of one face, and the first failure met while filling them.
struct PolyFace {
  // Declared before the curve and vertex storages, which are built on this mesh. Members are
  // destroyed in reverse order, so the mesh goes last.
  std::unique_ptr<MekRIXUVTessPolyMeshStorage> _Mesh;
  std::vector<std::unique_ptr<MekRIXUVTessPolyCurveStorage>> _Curves;
  std::vector<std::unique_ptr<MekRIXUVTessPolyMeshVertexStorage>> _Vertices;
  // Runs parallel to _Vertices: entry v is the topological vertex that storage v was made for.
  std::vector<MekVertex*> _VertexCells;
  MekStatus _Status = S_OK;

  void Keep(MekStatus status) {
    // Later failures don't replace the first one, which is nearest to the cause.
    if (MekFailed(status) && MekSucceeded(_Status)) _Status = status;
  }
};

// The vertex at the use's first point: the start of the edge when the parameters rise.
MekVertex* FirstVertexOf(const FaceRun::Use& use) {
  // Parameters running from 0 to 4 begin at the start vertex; from 4 to 0 they begin at the end
  // vertex.
  return use._Ws.front() <= use._Ws.back() ? use._Edge->GetStartVertex() : use._Edge->GetEndVertex();
}

PolyFace StoreThroughPolyStorages(const FaceRun& run) {
  PolyFace poly;
  const std::vector<int> corners = run.SoundCorners();
  const int points = static_cast<int>(run._Mesh.points.size()), triangles = static_cast<int>(corners.size() / 3);
  poly._Mesh = std::make_unique<MekRIXUVTessPolyMeshStorage>(run._Face, run._Mesh.orientation, points, triangles, true,
                                                             true, false, true);
  // This reference stays valid when the result is returned, because the storage lives on the heap
  // and only its pointer moves.
  MekRIXUVTessPolyMeshStorage& mesh = *poly._Mesh;
  poly.Keep(mesh.BeginFaceMeshStorage(points, triangles));
  for (int k = 0; k < points; ++k) {
    const FaceMesh::Point& point = run._Mesh.points[k];
    const double uv[2] = {point.uv.GetX(), point.uv.GetY()};
    poly.Keep(mesh.StoreMeshVertex(k, point.position.data()));
    poly.Keep(mesh.StoreMeshVertexNormal(k, point.normal.data(), 0));
    poly.Keep(mesh.StoreMeshVertexUVs(k, uv));
  }
  // The corners go in zero-based, as the mesher numbered them; the finished mesh counts from 1.
  poly.Keep(mesh.AddVerticesAndTriangles(0, points, 0, triangles, corners.data(), 0));
  for (const FaceRun::Use& use : run._Uses) {
    const int count = static_cast<int>(use._Numbers.size());
    auto& curve =
        *poly._Curves.emplace_back(std::make_unique<MekRIXUVTessPolyCurveStorage>(use._Edge, mesh, count, true, false));
    poly.Keep(curve.BeginFaceEdgeCurveStorage(count));
    // The points are added before their parameters, which are then stored by position on the curve
    // rather than by mesh number.
    poly.Keep(curve.AddMeshVertices(0, count, use._Numbers.data()));
    for (int k = 0; k < count; ++k) poly.Keep(curve.StoreCurveVertexW(k, use._Ws[k]));
    MekVertex* vertex = FirstVertexOf(use);
    // Several uses of a face can begin at the same vertex, and only the first of them makes a
    // storage.
    if (std::ranges::find(poly._VertexCells, vertex) != poly._VertexCells.end()) continue;
    poly._VertexCells.push_back(vertex);
    auto& vertexStorage =
        *poly._Vertices.emplace_back(std::make_unique<MekRIXUVTessPolyMeshVertexStorage>(vertex, mesh));
    // The front number belongs to the vertex chosen above, since both are taken from the use's
    // first point.
    poly.Keep(vertexStorage.StoreMeshVertex(use._Numbers.front()));
  }
  return poly;
}

// Every face of the built-in bodies becomes a compact mesh that holds the face's points and sound triangles in
// their order, numbered from 1, with vertex lines and mesh vertices on it and supports that lead back to the cells.
TEST(PolyStoragesOnRunsTest, FacesOfRealRunsBecomeCompactMeshes) {
  // These counts guard against an empty pass: the loops would succeed without checking anything if
  // no faces came.
  int faces = 0, reversed = 0;
  for (const std::string& name : BuiltInBodyNames()) {
    const SampleBody body = MakeBuiltInBody(name);
    for (const FaceRun& run : RunFaces(body)) {
      SCOPED_TRACE(name + " face " + std::to_string(run._Face->GetPersistentTag()));
      const PolyFace poly = StoreThroughPolyStorages(run);
      ASSERT_EQ(poly._Status, S_OK);
      ++faces;
      const MekRef<MekPolyCompactMesh> mesh = poly._Mesh->GetPolyMesh();
      ASSERT_EQ(mesh->GetNbVertices(), std::ssize(run._Mesh.points));
      const std::vector<int> corners = run.SoundCorners();
      ASSERT_EQ(mesh->GetNbTriangles(), std::ssize(corners) / 3);
      for (int t = 1; t <= mesh->GetNbTriangles(); ++t) {
        std::array<int, 3> got{};
        ASSERT_EQ(mesh->GetTriangle(t, got), S_OK);
        // Triangle t starts at entry 3 * (t - 1), so triangle 2 reads entries 3 to 5. Each corner
        // is raised by 1 to the mesh's own numbering.
        for (int c = 0; c < 3; ++c) ASSERT_EQ(got[c], corners[3 * (t - 1) + c] + 1);
      }
      for (int k = 0; k < mesh->GetNbVertices(); ++k) {
        MekMathPoint position;
        mesh->GetVertexPosition(k + 1, position);
        ASSERT_EQ(position, run._Mesh.points[k].position);
      }
      MekRef<MekIPolySupport> support;
      ASSERT_EQ(mesh->GetSupport(support), S_OK);
      const auto* faceSupport = MekPolyRIXFaceSupport::Cast(support.Get());
      // Stops here if the support is of another kind, because the next lines use the pointer.
      ASSERT_TRUE(faceSupport);
      EXPECT_EQ(faceSupport->GetFace(), run._Face);
      EXPECT_EQ(faceSupport->GetContextOrientation(), run._Mesh.orientation < 0 ? -1 : 1);
      reversed += run._Mesh.orientation < 0;
      // Curve storage u was made from use u, so one index serves both lists.
      for (std::size_t u = 0; u < run._Uses.size(); ++u) {
        const MekRef<MekPolyCompactSurfaceVertexLine> line = poly._Curves[u]->GetMeshVertexLine();
        ASSERT_TRUE(line && line->IsLyingOn(*mesh));
        ASSERT_EQ(line->GetNbVertices(), std::ssize(run._Uses[u]._Numbers));
        MekRef<MekIPolyCurveVertexWConstLayer> ws;
        ASSERT_EQ(line->GetVertexWConstLayer(ws), S_OK);
        for (int entry = 1; entry <= line->GetNbVertices(); ++entry) {
          // Starts at -1 so that a read that writes nothing is likely to show in the comparison.
          double w = -1;
          ws->Get(entry, w);
          EXPECT_EQ(line->GetSurfaceVertex(entry), run._Uses[u]._Numbers[entry - 1] + 1);
          EXPECT_EQ(w, run._Uses[u]._Ws[entry - 1]);
        }
        ASSERT_EQ(line->GetSupport(support), S_OK);
        EXPECT_EQ(MekPolyRIXEdgeSupport::Cast(support.Get())->GetEdge(), run._Uses[u]._Edge);
      }
      for (std::size_t v = 0; v < poly._Vertices.size(); ++v) {
        const MekRef<MekPolyMeshVertex> vertex = poly._Vertices[v]->GetPolyMeshVertex();
        ASSERT_TRUE(vertex && vertex->IsLyingOn(*mesh));
        ASSERT_EQ(vertex->GetSupport(support), S_OK);
        EXPECT_EQ(MekPolyRIXVertexSupport::Cast(support.Get())->GetVertex(), poly._VertexCells[v]);
      }
    }
  }
  EXPECT_GT(faces, 20);
  EXPECT_GT(reversed, 0);
}

// Every allocation of the storages of one small face fails in turn: a storage reports it, and never answers S_OK with
// something missing. Under the address sanitizer nothing leaks.
TEST(PolyStoragesOnRunsTest, EveryFailedAllocationOfOneFaceIsReported) {
  const SampleBody body = MakeBuiltInBody("box");
  // The mesher runs before any failure is armed, so only the storages' allocations are counted
  // below.
  const std::vector<FaceRun> runs = RunFaces(body);
  ASSERT_FALSE(runs.empty());
  const FaceRun& run = runs.front();
  // An undisturbed pass must succeed first; otherwise a failure below couldn't be put down to the
  // allocation.
  ASSERT_EQ(StoreThroughPolyStorages(run)._Status, S_OK);
  int failures = 0;
  // The loop has no fixed end. If filling the storages takes 40 allocations, rounds 1 to 40 each
  // lose one, and round 41 finds nothing left to fail.
  for (long nth = 1;; ++nth) {
    MekFailAllocation(nth);
    MekStatus status = S_OK;
    try {
      // Running out of memory may surface as a returned status or as an exception, and both count
      // as reported.
      status = StoreThroughPolyStorages(run)._Status;
    } catch (const MekRIXNoMoreMemoryError&) {
      status = E_OUTOFMEMORY;
    }
    // Passing 0 disarms the failure, and a positive answer means that the chosen allocation was
    // never reached. That round ran undisturbed, so it must succeed and ends the loop.
    if (MekFailAllocation(0) > 0) {
      EXPECT_EQ(status, S_OK);
      break;
    }
    ++failures;
    EXPECT_TRUE(status == E_FAIL || status == E_OUTOFMEMORY) << "allocation " << nth << ": " << status;
  }
  // Shows that the injection really reached the storages, since a loop that ended at once would
  // otherwise pass.
  EXPECT_GT(failures, 5);
}

}  // namespace
