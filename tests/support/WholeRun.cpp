/*
 * Runs the mesher once and keeps what it delivers, for comparison with another run. The
 * constructor reads the mesher through a ReadingStore, whose callbacks write straight into the
 * run's members. Faces must be read before edges, because the edges' point numbers are checked
 * against the faces already stored. A bad number or point only clears isReadable; reading goes on.
 */
#include "tests/support/WholeRun.h"

#include <algorithm>
#include <cmath>

#include "platform/topology/MekFace.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/store/MekTessStore.h"

namespace {

// A distance is finite only if the coordinates behind it are, so one test covers all three. The
// range test comes first and guards the index. An empty mesh is readable.
bool IsReadable(const FaceMesh& mesh) {
  const auto namesPoint = [&](int number) {
    return 0 <= number && number < std::ssize(mesh.points) &&
           std::isfinite(mesh.points[number].position.DistanceTo(MekMathO));
  };
  return std::ranges::all_of(mesh.triangles,
                             [&](const auto& corners) { return std::ranges::all_of(corners, namesPoint); });
}

// Points must match exactly, without tolerance, but only by position: normals and (u, v) may
// differ.
bool AreSame(const FaceMesh& first, const FaceMesh& second) {
  const auto coincide = [](const FaceMesh::Point& a, const FaceMesh::Point& b) {
    return a.position.DistanceTo(b.position) == 0;
  };
  return first.triangles == second.triangles && std::ranges::equal(first.points, second.points, coincide);
}

class ReadingStore : public MekTessStore {
 public:
  ReadingStore(WholeRun& run, int localMode) : _Run(run), _LocalMode(localMode) {
    AskForCurveDataAsPointsFaceD();
    AskForVertexDataAsPointsFaceP();
  }

  int UseLocalTessellation() override { return _LocalMode; }

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles) override {
    // The entry is made even without points, so a face that came empty still counts when two runs
    // are compared.
    _Latest = &_Run.faces[face];
    if (points) _Latest->mesh = FaceMesh(flags.orientation, *points, *strips, *fans, *polygons, *triangles);
    _Run.isReadable &= IsReadable(_Latest->mesh);
  }

  // The call names no face, so the failure goes to the face stored last.
  void SetFaceKo() override {
    if (_Latest) _Latest->isFailed = true;
  }

  using MekTessStore::StoreEdge;
  void StoreEdge(MekEdge*, bool, MekTessEdgeIter* edge) override {
    for (const int use : {1, 2}) {
      std::vector<int> numbers(edge->GetEdgeNbPts(use));
      if (numbers.empty()) continue;
      std::vector<double> parameters(numbers.size());
      std::vector<short> statuses(numbers.size());
      edge->GetEdgeNuPts(use, numbers.data());
      edge->GetEdgeW(use, parameters.data(), statuses.data());
      // An edge may name a face that was not delivered or has no points; its numbers are then kept
      // but not checked.
      const auto face = _Run.faces.find(edge->GetFace(use));
      if (face != _Run.faces.end() && !face->second.mesh.points.empty())
        for (const int number : numbers)
          _Run.isReadable &= 0 <= number && number < std::ssize(face->second.mesh.points);
      _Run.edgePoints.insert(_Run.edgePoints.end(), numbers.begin(), numbers.end());
    }
  }

 private:
  WholeRun& _Run;
  int _LocalMode;
  WholeRun::Face* _Latest = nullptr;
};

}  // namespace

WholeRun::WholeRun(MekBody& body, const MekTessSettings& settings, MekSoftwareConfiguration* configuration,
                   int localMode) {
  MekTessellate mesher(&body, settings, configuration);
  ReadingStore store(*this, localMode);
  diagnostic = mesher.Run(store);
  mesher.GetFaces(store);
  mesher.GetEdges(store);
  mesher.GetVertices(store);
}

// Faces are paired in the order of the maps, by address, and the keys are not compared, so both
// runs should be of the same body.
bool WholeRun::HasSameMeshAs(const WholeRun& other) const {
  const auto areSame = [](const auto& first, const auto& second) {
    return first.second.isFailed == second.second.isFailed && AreSame(first.second.mesh, second.second.mesh);
  };
  return diagnostic == other.diagnostic && edgePoints == other.edgePoints &&
         std::ranges::equal(faces, other.faces, areSame);
}
