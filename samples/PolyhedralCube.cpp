/*
 * Builds a solid cube with shared topology and then records the area and volume that follow from
 * its side. The constructor of the builder makes the eight vertices, and Build then adds the faces
 * one by one. A face asks for its edges by corner pair: the first face to reach a pair creates the
 * edge, and the neighbour finds it under the reversed pair. The factory is stored in the
 * SampleBody before building, because it must outlive the body it makes.
 */
#include "samples/PolyhedralCube.h"

#include <array>
#include <map>
#include <utility>

#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/polyhedral/MekPolyPlaneSupport.h"
#include "platform/polyhedral/MekPolyPolyline.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "platform/topology/MekVolume.h"

namespace {

// The bits of a corner's number are its x, y and z. The corners of a side run counter-clockwise seen from outside.
using Side = std::array<int, 4>;
// Two neighbouring sides must run along their common edge in opposite directions, since
// EdgeBetween looks up only the reversed pair. The first side has 0 -> 2, for example, and the
// fifth closes with 2 -> 0.
constexpr Side kSides[] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

class CubeBuilder {
 public:
  CubeBuilder(MekGeoFactory& factory, double side, int firstVertex) : _Factory(factory), _FirstVertex(firstVertex) {
    for (int corner = 0; corner < 8; ++corner) {
      // Corner 6 is 110 in binary, which gives (0, side, side).
      const MekMathPoint position(side * (corner & 1), side * (corner >> 1 & 1), side * (corner >> 2));
      _Corners[corner] = factory.Create<MekVertex>(*factory.Create<MekGeoPolyPoint>(position));
    }
  }

  MekBody* Build() {
    std::vector<MekOrientedCell> faces;
    for (const Side& side : kSides) faces.push_back({AddFace(side), -1});
    MekVolume* material = _Factory.Create<MekVolume>();
    material->AddBoundary(*_Factory.Create<MekDomain>(2, faces), MekLocationOuter);
    MekBody* body = _Factory.Create<MekBody>();
    body->AddDomain(*_Factory.Create<MekDomain>(3, std::vector<MekOrientedCell>{{material, 1}}));
    return body;
  }

 private:
  const MekMathPoint& PositionOf(int corner) const { return _Corners[corner]->GetPoint()->GetMathPoint(); }

  MekFace* AddFace(const Side& side) {
    std::vector<MekMathPoint> positions;
    for (const int corner : side) positions.push_back(PositionOf(corner));
    // The corner order makes this point outwards: for the first side, (0, 1, 0) x (1, 1, 0) gives
    // (0, 0, -1).
    const std::vector normals(4, Cross(positions[1] - positions[0], positions[2] - positions[0]).Normalized());
    const int first = _FirstVertex;
    const std::vector<std::array<int, 3>> triangles{{first, first + 1, first + 2}, {first, first + 2, first + 3}};
    auto* mesh = new MekPolyTriangleMesh(positions, normals, triangles, first);
    auto* surface = _Factory.Create<MekGeoPolySurface>(MekRef<const MekIPolyMesh>::Adopt(mesh));
    MekFace* face = _Factory.Create<MekFace>(*surface, 1);
    // The support is made from the face's persistent tag, so it can be set only once the face
    // exists.
    mesh->SetSupport(MekRef<MekIPolySupport>::Adopt(new MekPolyPlaneSupport(face->GetPersistentTag())).Get());

    std::vector<MekOrientedCell> loop;
    for (int tail = 0; tail < 4; ++tail) {
      const int head = (tail + 1) % 4;
      MekEdge& edge = EdgeBetween(side[tail], side[head]);
      const short sense = edge.GetStartVertex() == _Corners[side[tail]] ? 1 : -1;
      std::vector<int> line{first + tail, first + head};
      // The line has to run as the polyline does, which is from tail to head only when sense and
      // orientation agree. The second edge, 2 -> 3, has sense 1 in the first side but orientation
      // -1, so with firstVertex 1 its line {2, 3} becomes {3, 2}.
      if (sense != edge.GetOrientation()) std::swap(line[0], line[1]);
      edge.AddUse(*face, sense, *_Factory.Create<MekGeoPolyCurveOnSurface>(*surface, line));
      loop.push_back({&edge, sense});
    }
    face->AddBoundary(*_Factory.Create<MekLoop>(loop), MekLocationOuter);
    return face;
  }

  MekEdge& EdgeBetween(int start, int end) {
    if (const auto found = _Edges.find({end, start}); found != _Edges.end()) return *found->second;
    // The number of edges made so far decides, so orientations alternate 1, -1, 1 in order of
    // creation.
    const short orientation = _Edges.size() % 2 == 0 ? 1 : -1;
    std::vector points{PositionOf(start), PositionOf(end)};
    if (orientation < 0) std::swap(points[0], points[1]);
    auto* polyline = _Factory.Create<MekGeoPolyCurve>(MekRef<const MekIPolyCurve>::Adopt(new MekPolyPolyline(points)));
    return *(_Edges[{start, end}] = _Factory.Create<MekEdge>(*_Corners[start], *_Corners[end], *polyline, orientation));
  }

  MekGeoFactory& _Factory;
  int _FirstVertex;
  std::array<MekVertex*, 8> _Corners;
  // Keyed by (start, end) as the first face ran along the edge.
  std::map<std::pair<int, int>, MekEdge*> _Edges;
};

}  // namespace

SampleBody MakePolyhedralCube(double side, int firstVertex) {
  SampleBody cube;
  cube._Name = "polyhedral_cube";
  cube._Factory = std::make_unique<MekGeoFactory>();
  cube._Body = CubeBuilder(*cube._Factory, side, firstVertex).Build();
  cube._IsSolid = true;
  cube._Sag = side / 500;
  cube._FaceAreas.assign(6, side * side);
  cube._Area = 6 * side * side;
  cube._Volume = side * side * side;
  return cube;
}
