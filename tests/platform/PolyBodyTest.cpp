// The polyhedral body: its cells in creation order, the references it takes, what it refuses, and the vertex-cell
// layer of a face that numbers the points of a shared edge alike from both faces.

#include <gtest/gtest.h>

#include "platform/polyhedral/MekIPolyBodyAttributes.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/polyhedral/MekPolyBodyUtil.h"
#include "platform/polyhedral/MekPolyCellOrbitIterator.h"
#include "platform/polyhedral/MekPolyCurveVertex.h"
#include "platform/polyhedral/MekPolyEdgeCurveIterator.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexCellLayer.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"

namespace {

// Adopt takes over the reference an object is created with and adds none, so the handle is the
// only holder at first. The counts expected further down start from this.
template <class Counted, class... Arguments>
MekRef<Counted> Make(Arguments&&... arguments) {
  return MekRef<Counted>::Adopt(new Counted(std::forward<Arguments>(arguments)...));
}

// A point given by a mesh and a vertex number. It stores no coordinates but asks the mesh each
// time, and the number is not checked on construction, so a wrong one shows only in what
// GetPosition answers. The handle keeps the mesh alive as long as the point.
class MeshVertex final : public MekIPolySurfaceVertex {
 public:
  MeshVertex(MekIPolySurface& surface, int number) : _Surface(&surface), _Number(number) {}
  MekStatus GetPosition(MekMathPoint& position) const override {
    return _Surface->GetVertexPosition(_Number, position);
  }
  const MekIPolySurface* GetSurface() const override { return _Surface.Get(); }
  MekIPolySurface* GetSurface() override { return _Surface.Get(); }
  int GetVertexNumber() const override { return _Number; }

 private:
  MekRef<MekIPolySurface> _Surface;
  int _Number;
};

// Two squares that share the edge from (0, 0, 0) to (0, 2, 0), which has a middle point. Mesh a numbers the shared
// points 1, 2, 3 and mesh b numbers them 5, 4, 3, so that the two lines of the edge run alike over other numbers.
struct TwoSquares {
  // Vertices are numbered from 1 in the order of this list, so (0, 0, 0) is 1, (0, 1, 0) is 2 and
  // (0, 2, 0) is 3. Vertices 4 and 5 belong to this square alone.
  MekRef<MekPolyTriangleMesh> a = Make<MekPolyTriangleMesh>(
      std::vector<MekMathPoint>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}}, std::vector<MekMathVector>{},
      std::vector<std::array<int, 3>>{{1, 5, 2}, {2, 5, 4}, {2, 4, 3}});
  // The shared points come last and in the opposite order here: (0, 2, 0) is 3, (0, 1, 0) is 4 and
  // (0, 0, 0) is 5. Only vertex 3 has the same number in both meshes.
  MekRef<MekPolyTriangleMesh> b = Make<MekPolyTriangleMesh>(
      std::vector<MekMathPoint>{{-1, 0, 0}, {-1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}}, std::vector<MekMathVector>{},
      std::vector<std::array<int, 3>>{{1, 4, 5}, {1, 2, 4}, {2, 3, 4}});
  MekRef<MekPolyBody> body = Make<MekPolyBody>();
};

TEST(PolyBody, KeepsItsCellsInCreationOrderAndHoldsAReferenceOnWhatItIsGiven) {
  TwoSquares squares;
  const auto point = Make<MekPolyPoint>(MekMathPoint(0, 0, 0));
  // The cells come back as plain pointers that the body owns. They are never released here and are
  // valid only while the body lives.
  MekPolyVertex* lone = nullptr;
  ASSERT_EQ(squares.body->MakeVertex(*point, lone), S_OK);
  EXPECT_EQ(point->AddRef(), 3) << "the handle, the body, and this call";
  // Undoes the AddRef above, which was made only to read the count.
  point->Release();

  MekPolyFace* first = nullptr;
  MekPolyFace* second = nullptr;
  ASSERT_EQ(squares.body->MakeFace(*squares.a, first), S_OK);
  ASSERT_EQ(squares.body->MakeFace(*squares.b, second), S_OK);
  ASSERT_EQ(squares.body->GetFaces().size(), 2u);
  EXPECT_EQ(squares.body->GetFaces()[0].get(), first);
  EXPECT_EQ(squares.body->GetFaces()[1].get(), second);
  EXPECT_EQ(&second->GetSurface(), squares.b.Get());
  EXPECT_EQ(squares.body->GetVertices()[0].get(), lone);
  EXPECT_EQ(MekPolyGetAPoint(*lone), point.Get());
  EXPECT_EQ(static_cast<MekPolyCell*>(first)->CastAsFace(), first);
  // Asking a cell for a kind it does not have answers null, so the result can be used as a test.
  EXPECT_FALSE(static_cast<MekPolyCell*>(first)->CastAsEdge());
}

TEST(PolyBody, RefusesPointsAndLinesOfAnotherMeshAndACellTwiceOnOneFace) {
  TwoSquares squares;
  MekPolyFace* face = nullptr;
  ASSERT_EQ(squares.body->MakeFace(*squares.a, face), S_OK);
  // Vertex number 1 exists in mesh a too, so the number alone could not give the mistake away; the
  // meshes have to be compared.
  const auto onOther = Make<MeshVertex>(*squares.b, 1);
  MekPolyVertex* vertex = nullptr;
  EXPECT_EQ(squares.body->MakeFaceVertex(*face, *onOther, vertex), E_FAIL);
  EXPECT_FALSE(vertex);
  // A refused call leaves nothing behind: the pointer is null and the body has gained no vertex.
  EXPECT_TRUE(squares.body->GetVertices().empty());

  const auto onMesh = Make<MeshVertex>(*squares.a, 1);
  ASSERT_EQ(squares.body->MakeFaceVertex(*face, *onMesh, vertex), S_OK);
  EXPECT_EQ(squares.body->FaceAddVertex(*face, *vertex, *onMesh), E_FAIL) << "already on the face";

  // The numbers 5, 4 and 3 are also valid in mesh a, so only the line's own mesh tells that it
  // does not belong on this face.
  const auto lineOnOther = Make<MekPolySurfaceVertexLine>(*squares.b, std::vector<int>{5, 4, 3});
  MekPolyEdge* edge = nullptr;
  EXPECT_EQ(squares.body->MakeFaceEdge(*face, *vertex, *vertex, *lineOnOther, edge), E_FAIL);
  EXPECT_TRUE(squares.body->GetEdges().empty());

  const auto other = Make<MekPolyBody>();
  MekPolyFace* foreign = nullptr;
  // The foreign face lies on the same mesh a, so the point would fit it. What rules the call out
  // is that the face belongs to another body.
  ASSERT_EQ(other->MakeFace(*squares.a, foreign), S_OK);
  EXPECT_EQ(squares.body->FaceAddVertex(*foreign, *vertex, *onMesh), E_FAIL) << "a face of another body";
}

TEST(PolyBody, TheCellLayersOfTwoFacesGiveTheSamePointOfTheirSharedEdgeTheSameNumber) {
  TwoSquares squares;
  MekPolyBody& body = *squares.body;
  MekPolyFace* faceA = nullptr;
  MekPolyFace* faceB = nullptr;
  ASSERT_EQ(body.MakeFace(*squares.a, faceA), S_OK);
  ASSERT_EQ(body.MakeFace(*squares.b, faceB), S_OK);
  // Each face gets its layer while it has no vertices or edges. The cells are then added, and the
  // layers are flushed before they are read.
  for (MekPolyFace* face : {faceA, faceB})
    ASSERT_EQ(face->AbsorbSurfaceVertexCellLayer(MekPolySurfaceVertexCellLayer::New(*face, nullptr, nullptr)), S_OK);

  MekPolyVertex* bottom = nullptr;
  MekPolyVertex* top = nullptr;
  ASSERT_EQ(body.MakeFaceVertex(*faceA, *Make<MeshVertex>(*squares.a, 1), bottom), S_OK);
  ASSERT_EQ(body.MakeFaceVertex(*faceA, *Make<MeshVertex>(*squares.a, 3), top), S_OK);
  // The same body vertex goes onto the second face with that mesh's own number: (0, 0, 0) is 1 in
  // mesh a and 5 in mesh b.
  ASSERT_EQ(body.FaceAddVertex(*faceB, *bottom, *Make<MeshVertex>(*squares.b, 5)), S_OK);
  ASSERT_EQ(body.FaceAddVertex(*faceB, *top, *Make<MeshVertex>(*squares.b, 3)), S_OK);
  const auto lineA = Make<MekPolySurfaceVertexLine>(*squares.a, std::vector<int>{1, 2, 3});
  // Both lines run from bottom to top, in the direction of the edge. The middle point is therefore
  // second in each, whatever its mesh calls it.
  const auto lineB = Make<MekPolySurfaceVertexLine>(*squares.b, std::vector<int>{5, 4, 3});
  MekPolyEdge* edge = nullptr;
  ASSERT_EQ(body.MakeFaceEdge(*faceA, *bottom, *top, *lineA, edge), S_OK);
  ASSERT_EQ(body.FaceAddEdge(*faceB, *edge, *lineB), S_OK);
  EXPECT_EQ(body.FaceAddEdge(*faceB, *edge, *lineB), E_FAIL) << "already on the face";
  for (MekPolyFace* face : {faceA, faceB}) ASSERT_EQ(face->FlushSurfaceVertexCellLayer(), S_OK);

  // What the layer must answer for one mesh vertex: the cell it lies on and its number within that
  // cell. A point on a body vertex has number 0, a point inside an edge has its place along the
  // line, and any other keeps its mesh number. The middle point is vertex 2 in mesh a and 4 in
  // mesh b, yet both give the edge and 2, which is how two faces can recognise a shared point.
  struct Case {
    MekPolyFace* face;
    int vertex;
    MekPolyCell* cell;
    int number;
  };
  for (const Case& c :
       {Case{faceA, 1, bottom, 0}, Case{faceB, 5, bottom, 0}, Case{faceA, 2, edge, 2}, Case{faceB, 4, edge, 2},
        Case{faceA, 3, top, 0}, Case{faceB, 3, top, 0}, Case{faceA, 5, faceA, 5}, Case{faceB, 1, faceB, 1}}) {
    MekRef<MekPolySurfaceVertexCellLayer> layer;
    ASSERT_EQ(c.face->GetSurfaceVertexCellLayer(layer), S_OK);
    MekPolyCell* cell = nullptr;
    // Starts at -1 because 0 is a valid answer, the one for body vertices.
    int number = -1;
    EXPECT_EQ(layer->Get(c.vertex, cell, number), S_OK) << c.vertex;
    EXPECT_EQ(cell, c.cell) << c.vertex;
    EXPECT_EQ(number, c.number) << c.vertex;
  }
  MekRef<MekPolySurfaceVertexCellLayer> layer;
  faceA->GetSurfaceVertexCellLayer(layer);
  MekPolyCell* cell = nullptr;
  int number = 0;
  // An unknown vertex gives S_FALSE, not an error, so callers have to look at the exact status or
  // at the null cell.
  EXPECT_EQ(layer->Get(9, cell, number), S_FALSE) << "not a vertex of the mesh";
  EXPECT_FALSE(cell);

  EXPECT_EQ(faceB->AbsorbSurfaceVertexCellLayer(MekPolySurfaceVertexCellLayer::New(*faceA, nullptr, nullptr)), E_FAIL)
      << "a layer made for another face";

  std::vector<MekIPolyCurve*> curves;
  for (MekPolyEdgeCurveIterator it(*edge); !it.IsDone(); it.Next()) curves.push_back(it.GetCurve());
  // The curves come in the order in which the faces took the edge: MakeFaceEdge brought lineA,
  // FaceAddEdge then lineB.
  EXPECT_EQ(curves, (std::vector<MekIPolyCurve*>{lineA.Get(), lineB.Get()}));
  // An edge has one curve per face here, so the mesh selects which is meant; MekPolyGetACurve,
  // which is given no mesh, answers the first.
  EXPECT_EQ(MekPolyBodyUtil::GetCurve(*squares.b, *edge), lineB.Get());
  EXPECT_EQ(MekPolyGetACurve(*edge), lineA.Get());
  int around = 0;
  for (MekPolyCellOrbitIterator it(*top); !it.IsDone(); it.Next()) ++around;
  EXPECT_EQ(around, 2);
  // The top vertex holds a point for each mesh, and the one asked for is mesh b's.
  EXPECT_EQ(MekPolyBodyUtil::GetPoint(*squares.b, *top)->GetVertexNumber(), 3);
}

TEST(PolyBody, AVertexTakesTheEndOfAPolylineAsAPointAndALayerWithTheSameEndsReportsAConflict) {
  TwoSquares squares;
  const std::vector<MekMathPoint> points{{0, 0, 0}, {0, 2, 0}};
  const auto line = Make<MekPolyLine>(points);
  MekPolyVertex* start = nullptr;
  MekPolyVertex* end = nullptr;
  // The handle made in this call is gone at the end of the statement; the point lives on through
  // the body's reference.
  ASSERT_EQ(squares.body->MakeVertex(*Make<MekPolyPoint>(points[0]), start), S_OK);
  ASSERT_EQ(squares.body->MakeVertex(*Make<MekPolyPoint>(points[1]), end), S_OK);
  // The line has two vertices numbered from 1, so 2 is its end and 3 is past it. New answers null
  // for a number off the line, so the result must be checked before use.
  MekRef<MekPolyCurveVertex> last = MekRef<MekPolyCurveVertex>::Adopt(MekPolyCurveVertex::New(*line, 2));
  ASSERT_TRUE(last);
  EXPECT_FALSE(MekPolyCurveVertex::New(*line, 3)) << "not a vertex of the line";
  EXPECT_EQ(last->GetEndOf(), line.Get());
  EXPECT_FALSE(last->GetStartOf());
  // A vertex may hold several points. The new one goes to the back, behind the point the vertex
  // was made with.
  ASSERT_EQ(squares.body->VertexAddPoint(*end, *last), S_OK);
  EXPECT_EQ(end->GetPoints().back().Get(), last.Get());
  MekPolyEdge* edge = nullptr;
  ASSERT_EQ(squares.body->MakeEdge(*start, *end, *line, edge), S_OK);
  EXPECT_EQ(&edge->GetVertex2(), end);

  // A line whose two ends meet on one mesh vertex claims it for both vertices: the first keeps it.
  MekPolyFace* face = nullptr;
  ASSERT_EQ(squares.body->MakeFace(*squares.a, face), S_OK);
  MekPolyDiagnosis diagnosis;
  ASSERT_EQ(face->AbsorbSurfaceVertexCellLayer(MekPolySurfaceVertexCellLayer::New(*face, &diagnosis, nullptr)), S_OK);
  // The line starts and ends on mesh vertex 2, so the edge's start and end both claim it. The call
  // still succeeds, and so does the flush: the conflict is told only to the diagnosis object,
  // which must be given to the layer when it is made.
  ASSERT_EQ(
      squares.body->FaceAddEdge(*face, *edge, *Make<MekPolySurfaceVertexLine>(*squares.a, std::vector<int>{2, 5, 2})),
      S_OK);
  ASSERT_EQ(face->FlushSurfaceVertexCellLayer(), S_OK);
  EXPECT_EQ(diagnosis.GetConflicts(), std::vector<int>{2});
}

// The least an attribute class has to supply: an id, a sag, a pointer and a class id. GetStreamer
// is left to the base class, whose default is checked below.
class Attributes final : public MekPolyBodyBaseAttributes {
 public:
  static constexpr MekPolyClassID kClassID = MekPolyClassID::Make(0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4});
  using MekPolyBodyBaseAttributes::MekPolyBodyBaseAttributes;
  MekStatus GetID(unsigned int& id) const override {
    id = 7;
    return S_OK;
  }
  MekStatus GetSag(double& sag) const override {
    sag = 0.5;
    return S_OK;
  }
  MekStatus GetPointer(void*& object) const override {
    // There is no object to give, so the caller's pointer is cleared instead of being left as it
    // was.
    object = nullptr;
    return S_OK;
  }
  MekPolyClassID GetClassID() const override { return kClassID; }
};

TEST(PolyBody, OwnsTheAttributesItAbsorbsAndHandsThemOutWithAReference) {
  const auto body = Make<MekPolyBody>();
  MekRef<MekIPolyBodyAttributes> found;
  EXPECT_EQ(body->GetAttributes(found), S_FALSE);
  EXPECT_FALSE(found);
  auto* attributes = new Attributes(*body);
  // Absorbing takes over the reference from creation, so the test must not release the attributes
  // for its own sake.
  ASSERT_EQ(body->AbsorbAttributes(attributes), S_OK);
  ASSERT_EQ(body->GetAttributes(found), S_OK);
  EXPECT_EQ(found.Get(), attributes);
  EXPECT_EQ(MekIPolyBodyAttributes::CompareClassID(found->GetClassID(), Attributes::kClassID), 0);
  EXPECT_NE(MekIPolyBodyAttributes::CompareClassID(found->GetClassID(), MekPolyClassID{}), 0);
  // GetAttributes added a reference for the handle, which makes 2 before this call and 3 with it.
  EXPECT_EQ(attributes->AddRef(), 3) << "the body's, the handle's, and this call's";
  attributes->Release();
  // Any value that is not null, to see it cleared.
  auto* streamer = reinterpret_cast<MekIPolyBodyStreamer*>(attributes);
  // The made-up pointer is never followed; it only shows that a getter without an implementation
  // still clears its output.
  EXPECT_EQ(found->GetStreamer(streamer), E_NOTIMPL);
  EXPECT_FALSE(streamer);
}

}  // namespace
