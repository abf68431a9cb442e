// A face is converted when it, or one of its edges, is first asked for: each vertex of its mesh becomes a point and
// each triangle a contour without twins. That is all that the result iterators read.

#include "tessellation/run/MekTessOperatorForPoly.h"

#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/face/MekTessFaceForPoly.h"
#include "tessellation/face/known/GivenCell.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"

using namespace MekTessTypes;

namespace {

// The confusion distance of a face object that the run did not make. Nothing is meshed with it.
constexpr double kNominalResolution = 0.1;

// Through memory, so that the optimiser cannot drop the two conversions.
template <class Triple>
Triple InSinglePrecision(Triple triple) {
  for (int axis = 0; axis < 3; ++axis) {
    // The volatile float forces a real store and reload: a coordinate of 0.1 comes back as about
    // 0.1000000015, the nearest float widened again.
    const volatile float narrowed = static_cast<float>(triple[axis]);
    triple[axis] = narrowed;
  }
  return triple;
}

// Fills the data of one face in two passes. The vertices go first, because triangles name their
// corners by mesh index and only the vertex pass knows which position each index received. The
// reader holds references, so mesh, face object and data must outlive it; the list of indexes is
// never cleared, so one reader serves one Read.
class MeshReader {
 public:
  MeshReader(const MekIPolyMesh& mesh, MekTessFaceForPoly& face, MekTessPolyFaceData& data)
      : _Mesh(mesh), _Face(face), _Data(data) {}

  MekStatus Read() {
    // Cleared before anything is read, so nothing from an earlier face can remain. A failure
    // halfway still leaves the vertices or triangles read up to that point, so the data counts
    // only after S_OK.
    _Data = {};
    if (!ReadVertices()) return E_FAIL;
    // A mesh without vertices succeeds with empty data, and its triangles are then not looked at.
    return _Data._Points.empty() || ReadTriangles() ? S_OK : E_FAIL;
  }

 private:
  // Reads the vertices in the mesh's order, numbered from 1, and maps any index that differs from its number. Positions
  // and normals are kept in single precision.
  bool ReadVertices() {
    MekRef<MekIPolySurfaceVertexIterator> vertices;
    MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
    MekRef<MekIPolySurfaceVertexPositionConstLayer> positions;
    _Mesh.GetVertexIterator(vertices);
    _Mesh.GetVertexNormalConstLayer(normals);
    _Mesh.GetVertexPositionConstLayer(positions);
    if (!vertices) return true;

    for (vertices->Begin(); !vertices->End(); vertices->Next()) {
      const int index = vertices->Get();
      _IndexesInOrder.push_back(index);
      const int number = static_cast<int>(_IndexesInOrder.size());
      // With mesh indexes 1, 2, 5 the numbers are 1, 2, 3, so only 5 is entered in the map, as 5
      // to 3. A mesh numbered 1 to n adds no entry.
      if (index != number) _Face.AddToMyMap(index, number);

      MekMathPoint position;
      MekMathVector normal;
      // The position layer is preferred when the mesh offers one; otherwise each position is asked
      // of the mesh itself. One unreadable position fails the whole face.
      if (MekFailed(positions ? positions->Get(index, position) : _Mesh.GetVertexPosition(index, position)))
        return false;
      if (normals) normals->Get(index, normal);
      // Both arrays grow together, one entry per vertex, so a single position serves for a point
      // and its normal.
      _Data._Points.push_back(InSinglePrecision(position));
      _Data._Normals.push_back(InSinglePrecision(normal));
    }
    return true;
  }

  bool ReadTriangles() {
    MekRef<MekIPolyMeshTriangleIterator> triangles;
    _Mesh.GetTriangleIterator(triangles);
    if (!triangles) return true;

    for (triangles->Begin(); !triangles->End(); triangles->Next()) {
      std::array<int, 3> corners;
      if (MekFailed(_Mesh.GetTriangle(triangles->Get(), corners))) return false;
      for (int& corner : corners) {
        // From mesh index to array position: with indexes 1, 2, 5, corner 5 has number 3 and
        // becomes 2. An unknown index gives 0 and hence -1, which fails the read.
        corner = NumberOf(corner) - 1;
        if (corner < 0) return false;
      }
      _Data._Triangles.push_back(corners);
    }
    return true;
  }

  // From 1; 0 for an index that the walk did not meet.
  int NumberOf(int index) const {
    const int* mapped = _Face.GetMyMap() ? _Face.GetMyMap()->Locate(index) : nullptr;
    const int number = mapped ? *mapped : index;
    // The final comparison catches an unmapped index that merely looks like a valid number. With
    // indexes 1, 2, 5, index 3 is within the range, but third in order is 5, so the answer is 0.
    return number >= 1 && number <= std::ssize(_IndexesInOrder) && _IndexesInOrder[number - 1] == index ? number : 0;
  }

  const MekIPolyMesh& _Mesh;
  MekTessFaceForPoly& _Face;
  MekTessPolyFaceData& _Data;
  std::vector<int> _IndexesInOrder;
};

}  // namespace

MekTessFace* MekTessOperatorForPoly::ObjectOf(MekFace& face) {
  return GetBigBox() ? GetBigBox()->GetFace(face, MekTessToleranceSet(kNominalResolution), false, 1) : nullptr;
}

MekStatus MekTessOperatorForPoly::RetrievePolyDataFromGeoPolyFace(MekFace* face, MekTessPolyFaceData& data) {
  const MekGeoPolySurface* surface = face ? MekCast<MekGeoPolySurface>(face->GetGeometry()) : nullptr;
  if (!surface || !surface->GetPolyMesh()) return S_OK;
  // The vertex map lives on the polyhedral kind of face object, so a face object of another kind
  // cannot be read into and gives E_FAIL.
  auto* object = dynamic_cast<MekTessFaceForPoly*>(ObjectOf(*face));
  return object ? MeshReader(*surface->GetPolyMesh(), *object, data).Read() : E_FAIL;
}

// Has no check of its own for a face that is already converted: a second call would add the points
// and triangles again. ConvertedObjectOf makes that check.
MekTessFace* MekTessOperatorForPoly::TransformIntoTessFace(MekFace& face, const MekTessPolyFaceData& data) {
  MekTessFace* object = ObjectOf(face);
  if (!object) {
    MekRIXnull();
    return nullptr;
  }
  object->ForceNewFace();
  object->ForceEtapeOK();

  // Kept in the order of the data, so that a triangle's corners index it directly. Corners must
  // lie within the points, and there must be a normal for each point; MeshReader guarantees both.
  std::vector<MekTessPoint*> points;
  points.reserve(data._Points.size());
  for (std::size_t vertex = 0; vertex < data._Points.size(); ++vertex) {
    points.push_back(object->CreatePoint(data._Points[vertex].data(), data._Normals[vertex]));
    points.back()->SetType(PointInner);
  }
  MekTessAssCont& group = *object->GetAssContTri();
  for (const auto [first, second, third] : data._Triangles)
    AddGivenCell(group, AtHead, ContourTriangle, std::array{points[first], points[second], points[third]});
  return object;
}

MekTessFace* MekTessOperatorForPoly::ConvertedObjectOf(MekFace& face) {
  MekTessFace* object = ObjectOf(face);
  if (!object) {
    MekRIXnull();
    return nullptr;
  }
  if (object->IsNewFace()) return object;

  MekTessPolyFaceData data;
  // Reading comes before any point is created, so after a failure the face object has no partial
  // mesh and the next request tries again. A face without a polyhedral mesh passes, and is
  // converted with no triangles.
  if (MekFailed(RetrievePolyDataFromGeoPolyFace(&face, data))) return nullptr;
  TransformIntoTessFace(face, data);
  object->CreBDDomaineSpecialPoly(GetBigBox());
  return object;
}

MekTessDiagnostic MekTessOperatorForPoly::GetFace(MekFace* face, MekTessStore& store) {
  MekTessFace* object = face ? ConvertedObjectOf(*face) : nullptr;
  if (!object) return MekTessDiagnosticFailed;
  object->GetResult(store);
  return MekTessDiagnosticDone;
}

MekTessDiagnostic MekTessOperatorForPoly::GetFaces(MekTessStore& store, int* /*count*/) {
  // The explicit faces count only when there is no body. In both branches the first failure ends
  // the loop, and faces delivered before it stay with the store.
  if (!GetBody()) {
    for (MekFace* face : GetExplicitFaces())
      if (GetFace(face, store) != MekTessDiagnosticDone) return MekTessDiagnosticFailed;
    return MekTessDiagnosticDone;
  }
  for (const MekDomain* shell : GetBody()->GetShells())
    for (const MekOrientedCell& entry : shell->GetCells()) {
      MekFace* face = MekCast<MekFace>(entry._Cell);
      if (!face) continue;
      AddFace(face);
      if (GetFace(face, store) != MekTessDiagnosticDone) return MekTessDiagnosticFailed;
    }
  return MekTessDiagnosticDone;
}

// The edge's uses and their point numbers come with the conversion of its faces, so that goes first: the answer must
// not depend on which faces the caller happens to have asked for.
MekTessEdge* MekTessOperatorForPoly::AddContourToTessEdge(MekEdge& edge) {
  if (!GetBigBox()) return nullptr;
  MekTessEdge* object = GetBigBox()->GetEdge(edge, true);
  if (!object) {
    MekRIXnull();
    return nullptr;
  }
  const std::vector<MekCell*> faces = edge.GetCellsAround(GetBody());
  // An edge that bounds no face keeps its object, without a contour added here.
  if (faces.empty()) return object;
  for (MekCell* face : faces) ConvertedObjectOf(*MekCast<MekFace>(face));

  MekTessFace* firstFace = ObjectOf(*MekCast<MekFace>(faces.front()));
  // Must precede the assignment of use 1 below, which would overwrite it. If the edge bounds A and
  // B and the conversions left B as use 1, B moves to use 2 and A takes its place; if A already
  // holds use 1, use 2 is left alone.
  if (const MekTessEdgeUse displaced = object->GetUse(1); displaced.contour && displaced.face != firstFace)
    object->SetContourEdge(2, displaced.face, displaced.contour, displaced.pcurve, displaced.sense);
  MekTessAssCont* group = firstFace->CreateAssCont(AssContEdges);
  MekTessContour* contour = firstFace->CreateContour(ContourEdge, group);
  object->SetContourEdge(1, firstFace, contour, nullptr, true);
  group->AddContour(AtHead, contour);
  return object;
}

MekTessDiagnostic MekTessOperatorForPoly::GetEdge(MekEdge* edge, MekTessStore& store) {
  if (!edge) return MekTessDiagnosticDone;
  if (!GetBigBox()) return MekTessDiagnosticNothingDone;
  if (MekTessEdge* object = AddContourToTessEdge(*edge)) object->GetResultForPoly(store);
  return MekTessDiagnosticDone;
}

MekTessDiagnostic MekTessOperatorForPoly::GetEdges(MekTessStore& store) {
  if (GetBody())
    for (MekEdge* edge : GetBody()->GetEdges()) GetEdge(edge, store);
  return MekTessDiagnosticDone;
}

MekTessDiagnostic MekTessOperatorForPoly::GetVertex(MekVertex* vertex, MekTessStore& store) {
  if (!vertex || !GetBigBox()) return MekTessDiagnosticNothingDone;
  MekTessVertex* object = GetBigBox()->GetVertex(*vertex, true);
  // The list is read by position: an edge first, then a face. With both, the vertex is delivered
  // through the pair; with an edge alone, through the edge; with nothing around it, the edge
  // passed is null.
  const std::vector<MekCell*> around = vertex->GetCellsAround(GetBody());
  MekEdge* edge = around.empty() ? nullptr : MekCast<MekEdge>(around[0]);
  MekFace* face = edge && around.size() > 1 ? MekCast<MekFace>(around[1]) : nullptr;
  if (face)
    object->GetResultForPoly(store, face, edge);
  else
    object->GetResultForPoly(store, edge);
  return MekTessDiagnosticDone;
}

MekTessDiagnostic MekTessOperatorForPoly::GetVertices(MekTessStore& store) {
  if (!GetBody() || !GetBigBox()) return MekTessDiagnosticFailed;
  for (MekVertex* vertex : GetBody()->GetVertices()) GetVertex(vertex, store);
  return MekTessDiagnosticDone;
}
