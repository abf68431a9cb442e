/*
 * Meshes a body once and turns what the mesher delivers into one CapturedFace per face.
 * CaptureStore collects meshes and lines of edge points by face; Fill then joins the seams,
 * renumbers the points and derives the orientation. Lines are brought to one form as they are
 * stored, running along the edge with parameters from 0 to 1, and Fill relies on that to pair seam
 * points by index.
 */
#include "tests/support/codec/CapturedFaces.h"

#include <algorithm>
#include <map>

#include "examples/FaceMesh.h"
#include "platform/math/MekMathConstants.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/RunState.h"

namespace {

struct EdgeLine {
  std::vector<int> _Numbers;
  std::vector<double> _Params;
};

struct FaceCapture {
  FaceMesh _Mesh;
  short _Side = 1;
  // Two lines for an edge mean a seam, one for each use.
  std::map<const MekEdge*, std::vector<EdgeLine>> _Edges;
};

class CaptureStore : public MekTessStore {
 public:
  CaptureStore() { AskForCurveDataAsPointsFaceD(); }

  std::map<const MekGeometry*, FaceCapture> _Faces;

  using MekTessStore::StoreEdge;
  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles) override {
    if (!points) return;
    FaceCapture& capture = _Faces[face];
    // Orientation 1 is passed instead of the face's own, which is kept apart in _Side.
    capture._Mesh = FaceMesh(1, *points, *strips, *fans, *polygons, *triangles);
    capture._Side = flags.orientation;
  }

  void StoreEdge(MekEdge* edge, bool, MekTessEdgeIter* uses) override {
    if (!edge || !uses || !edge->GetStartPoint()) return;
    const double w0 = edge->GetStartPoint()->GetParam().GetParam(), w1 = edge->GetEndPoint()->GetParam().GetParam();
    for (int use = 1; use <= 2; ++use) {
      MekFace* face = uses->GetFace(use);
      const int count = uses->GetEdgeNbPts(use);
      if (!face || count < 2) continue;
      EdgeLine line;
      line._Numbers.resize(count);
      line._Params.resize(count);
      std::vector<short> statuses(count);
      uses->GetEdgeNuPts(use, line._Numbers.data());
      uses->GetEdgeW(use, line._Params.data(), statuses.data());
      // Maps the edge's own limits to 0 and 1: with limits 2 and 6, a parameter of 3 becomes 0.25.
      for (double& param : line._Params) param = (param - w0) / (w1 - w0);
      // Both uses of a seam must run the same way, or Fill would join opposite ends.
      if (!uses->GetSameSens(use)) {
        std::ranges::reverse(line._Numbers);
        std::ranges::reverse(line._Params);
      }
      // The ends lie on the vertices.
      line._Params.front() = 0;
      line._Params.back() = 1;
      _Faces[face]._Edges[edge].push_back(std::move(line));
    }
  }
};

// Joins the second line of each seam onto the first, and numbers the points that remain from 0.
void Fill(const FaceCapture& capture, MekFace& face, CapturedFace& made) {
  const FaceMesh& source = capture._Mesh;
  std::vector<int> joined(source.points.size());
  for (std::size_t i = 0; i < joined.size(); ++i) joined[i] = static_cast<int>(i);
  // If a seam has lines {0, 1, 2} and {5, 6, 7}, points 5, 6 and 7 become 0, 1 and 2. Lines of
  // unequal length are left apart.
  for (const auto& [edge, lines] : capture._Edges)
    if (lines.size() == 2 && lines[0]._Numbers.size() == lines[1]._Numbers.size())
      for (std::size_t k = 0; k < lines[1]._Numbers.size(); ++k) joined[lines[1]._Numbers[k]] = lines[0]._Numbers[k];
  std::vector<int> used(source.points.size(), 0);
  for (const auto& triangle : source.triangles)
    for (const int corner : triangle) used[joined[corner]] = 1;
  // Points that are no corner of a triangle after the joining keep ~0u. In the example above, with
  // points 0 to 8 and all the others in use, point 8 becomes number 5.
  std::vector<unsigned> number(source.points.size(), ~0u);
  TestFaceMesh& mesh = made._Mesh;
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    if (!used[i]) continue;
    const FaceMesh::Point& point = source.points[i];
    number[i] = mesh.AddPoint({point.position[0], point.position[1], point.position[2]}, {point.uv[0], point.uv[1]},
                              {point.normal[0], point.normal[1], point.normal[2]});
  }
  // Each triangle adds twice its area, signed by the normal at its first corner, so slivers weigh
  // little and the larger part decides the sign.
  double turn = 0;
  for (const auto& [a, b, c] : source.triangles) {
    const unsigned corners[3] = {number[joined[a]], number[joined[b]], number[joined[c]]};
    // Joining can bring two corners together; such a triangle is dropped.
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2]) continue;
    mesh._Triangles.push_back({corners[0], corners[1], corners[2]});
    const MekMathVector side = Cross(source.points[b].position - source.points[a].position,
                                     source.points[c].position - source.points[a].position);
    turn += Dot(side, source.points[a].normal);
  }
  for (const auto& [edge, lines] : capture._Edges) {
    // The second line of a seam needs no entry, as its points are now those of the first.
    TestFaceMesh::EdgeData data;
    for (const int point : lines[0]._Numbers) data._Points.push_back(number[joined[point]]);
    data._Params = lines[0]._Params;
    mesh._Edges[edge] = std::move(data);
  }
  made._Face = &face;
  made._Side = capture._Side;
  mesh._Face = &face;
  // The mesher's normal is Su x Sv, so triangles that turn with it turn like the surface.
  mesh._OrientedAsFace = (turn > 0) == (face.GetOrientation() == 1);
  mesh.Finish();
  AddEdgeMeshes(mesh, made._EdgeMeshes, made._Fetcher);
}

}  // namespace

std::vector<std::unique_ptr<CapturedFace>> CaptureFaces(const SampleBody& sample) {
  ResetRunState();
  MekTessSettings settings(sample._Sag, MekMathInfinite, MekPI / 6);
  MekTessellate mesher(sample._Body, settings);
  CaptureStore store;
  mesher.Run(store);
  mesher.GetFaces(store);
  mesher.GetEdges(store);
  std::vector<std::unique_ptr<CapturedFace>> faces;
  for (MekFace* face : sample._Body->GetFaces()) {
    auto made = std::make_unique<CapturedFace>();
    // A face without an entry in the store keeps a default CapturedFace with a null _Face, so the
    // result still matches the body's faces by index.
    if (const auto found = store._Faces.find(face); found != store._Faces.end()) Fill(found->second, *face, *made);
    faces.push_back(std::move(made));
  }
  return faces;
}
