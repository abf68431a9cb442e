// The dynamic tessellated body on real runs of the box in the discretizers' mode: what it hands out are copies,
// surface vertices are kept per copied mesh, and vertex lines end on them. Without an inner body every query fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/model/MekTessParam.h"
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyLine.h"
#include "platform/polyhedral/MekPolyMeshImpl.h"
#include "platform/polyhedral/MekPolyObserver.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/polyhedral/MekPolySurfaceVertexLine.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessBodyUV.h"
#include "tessellation/core/MekTessHooks.h"

namespace {

// One object fills all three hook places, and its calls deliver nothing. The body still gets its
// inner body this way, whereas the last test shows that it gets none when the surface hook is
// null.
struct Declining final : MekTessCurveDiscretizer, MekTessSurfaceDiscretizer, MekTessSurfaceRegularizer {
  int Discretize(const MekCurve*, const MekCrvLimits&, MekMathSetOfPointsND*&) override { return 0; }
  int Discretize(const MekSurface*, const MekSurLimits&, int, MekMathSetOfPointsND*&,
                 MekMathSetOfPointsND**&) override {
    return 0;
  }
  int FlipBar(MekSurface*, double*, double*, double*) override { return 0; }
};

// The same bounds as for the cached bodies, but with mode 4. The sag is narrowed to float here, so
// a test that compares it later has to narrow its own value too.
MekTessParam Dynamic(double sag) {
  MekTessParam parameter;
  parameter._Mode = 4;
  parameter._OutputKind = 1;
  parameter._Sag1D = parameter._Sag2D = static_cast<float>(sag);
  parameter._Step = static_cast<float>(MekMathInfinite);
  parameter._MaxAngle = static_cast<float>(MekPI / 4);
  return parameter;
}

template <class Object>
MekRef<Object> Take(Object* object) {
  // Adopts the reference that the getter already took for its caller. Taking another one here
  // would leak the object.
  return MekRef<Object>::Adopt(object);
}

// Every vertex of a copied mesh lies on one cell, which the inner mesh reports through an observer.
class OneCellObserver final : public MekIPolyObserver {
 public:
  explicit OneCellObserver(MekCell& cell) : _Layer(MekRef<MekIPolyVertexCellLayer>::Adopt(new Layer(cell))) {}
  MekStatus GetVertexCellLayer(MekRef<MekIPolyVertexCellLayer>& layer) const override {
    // The same layer is handed out on each request, and it gives the same cell for whatever vertex
    // number is asked.
    layer = _Layer;
    return S_OK;
  }

 private:
  struct Layer final : MekIPolyVertexCellLayer {
    explicit Layer(MekCell& cell) : _Cell(&cell) {}
    MekStatus Get(int, MekCell*& cell) const override {
      cell = _Cell;
      return S_OK;
    }
    // A plain pointer with no ownership: the cell belongs to the sample body, which has to outlive
    // the observer.
    MekCell* _Cell;
  };
  MekRef<MekIPolyVertexCellLayer> _Layer;
};

class DynamicTessBody : public ::testing::Test {
 protected:
  // The body receives pointers to _Declining, a member of the fixture. TearDown releases the body
  // before the members are destroyed, so the hooks outlive it.
  void SetUp() override {
    _Body = new MekTessBodyUV(_Box._Body, Dynamic(_Box._Sag), nullptr, &_Declining, &_Declining, &_Declining);
    ASSERT_TRUE(_Body->GetInnerBody());
    _Face = _Box._Body->GetFaces().front();
  }
  void TearDown() override {
    // One test releases the body itself and sets the pointer to null.
    if (_Body) _Body->Release();
  }

  MekRef<MekIPolySurface> CopyOf(MekFace* face) {
    MekIPolySurface* surface = nullptr;
    EXPECT_EQ(_Body->GetPolySurface(face, surface, nullptr), S_OK);
    return Take(surface);
  }
  // Asks for the vertex on the face that _Face names at the time of the call, so a test that
  // visits several faces has to set _Face first. The mesh is part of the question: the same vertex
  // on another copy is another object.
  MekRef<MekIPolySurfaceVertex> VertexOf(MekVertex* vertex, MekIPolySurface& surface, MekStatus expected = S_OK) {
    MekIPolySurfaceVertex* point = nullptr;
    EXPECT_EQ(_Body->GetPolySurfaceVertex(_Face, vertex, surface, point), expected);
    return Take(point);
  }
  MekEdge* FirstEdge() const { return MekCast<MekEdge>(_Face->GetBoundaries().front()._Domain->GetCells()[0]._Cell); }

  SampleBody _Box = MakeBuiltInBody("box");
  Declining _Declining;
  MekTessBodyUV* _Body = nullptr;
  MekFace* _Face = nullptr;
};

TEST_F(DynamicTessBody, EachSurfaceRequestGivesAnIndependentCopyOfTheInnerMesh) {
  // The inner body is asked directly, which gives the mesh that the copies are made from.
  MekIPolySurface* found = nullptr;
  ASSERT_EQ(_Body->GetInnerBody()->GetPolySurface(_Face, found, nullptr), S_OK);
  const auto inner = Take(dynamic_cast<MekIPolyMesh*>(found));
  const auto first = CopyOf(_Face);
  const auto second = CopyOf(_Face);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Get(), second.Get());
  EXPECT_NE(first.Get(), static_cast<MekIPolySurface*>(inner.Get()));
  auto* copy = dynamic_cast<MekPolyMeshImpl*>(first.Get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetNbVertices(), inner->GetNbVertices());
  EXPECT_EQ(copy->GetNbTriangles(), inner->GetNbTriangles());
  MekMathPoint before, moved;
  ASSERT_EQ(second->GetVertexPosition(1, before), S_OK);
  // The edit goes to the first copy while the position is read from the second before and after.
  // Storage shared between the two would show the move.
  ASSERT_EQ(copy->SetVertexPosition(1, MekMathPoint(before[0] + 1, 0, 0)), S_OK);
  ASSERT_EQ(second->GetVertexPosition(1, moved), S_OK);
  EXPECT_EQ(moved, before) << "an edit of one copy shows in no other";
}

TEST_F(DynamicTessBody, AVertexAskedTwiceOnOneCopyIsTheSameObjectWithAReferenceOfItsOwn) {
  const auto copy = CopyOf(_Face);
  const auto other = CopyOf(_Face);
  MekVertex* vertex = FirstEdge()->GetStartVertex();
  const auto first = VertexOf(vertex, *copy);
  const auto again = VertexOf(vertex, *copy);
  const auto onOther = VertexOf(vertex, *other);
  ASSERT_TRUE(first && onOther);
  EXPECT_EQ(first.Get(), again.Get());
  // The fourth reference is the one this call adds, and the next line gives it back.
  EXPECT_EQ(first->AddRef(), 4) << "the body's, and the two handed out";
  first->Release();
  // The vertices are kept for each mesh, so the other copy has its own object, which refers to
  // that copy.
  EXPECT_NE(first.Get(), onOther.Get());
  EXPECT_EQ(first->GetSurface(), copy.Get());
  EXPECT_EQ(onOther->GetSurface(), other.Get());
  MekMathPoint position;
  ASSERT_EQ(first->GetPosition(position), S_OK);
  EXPECT_LT(position.DistanceTo(vertex->GetPoint()->GetMathPoint()), 1e-6);
}

TEST_F(DynamicTessBody, EveryCopiedVertexLineEndsOnTheSurfaceVerticesOfItsEdgesVertices) {
  for (MekFace* face : _Box._Body->GetFaces()) {
    // VertexOf reads _Face, so it has to follow the loop.
    _Face = face;
    const auto copy = CopyOf(face);
    for (const auto& [domain, location] : face->GetBoundaries()) {
      for (const auto& [cell, sense] : domain->GetCells()) {
        auto* edge = MekCast<MekEdge>(cell);
        // Both end vertices must be requested on this copy before the line, because the line is
        // refused as long as either is unknown.
        const auto start = VertexOf(edge->GetStartVertex(), *copy);
        const auto end = VertexOf(edge->GetEndVertex(), *copy);
        MekIPolySurfaceVertexLine* found = nullptr;
        ASSERT_EQ(_Body->GetPolySurfaceVertexLine(face, edge, *copy, found), S_OK);
        const auto line = Take(found);
        EXPECT_EQ(line->GetSurface(), copy.Get());
        EXPECT_GE(line->GetNbVertices(), 2);
        // The ends are compared by mesh vertex number, not by position: two mesh vertices at the
        // same place would still leave the line detached from its ends.
        EXPECT_EQ(line->GetSurfaceVertex(line->GetFirstVertex()), start->GetVertexNumber());
        EXPECT_EQ(line->GetSurfaceVertex(line->GetLastVertex()), end->GetVertexNumber());
        MekRef<MekIPolyCurveVertexWConstLayer> ws;
        EXPECT_EQ(line->GetVertexWConstLayer(ws), S_OK) << "the line is made with its Ws";
      }
    }
  }
}

// Where the copy says that a vertex lies on a cell below a face, the surface vertex gets a mesh vertex of its own,
// and the lines of the face end on it. A vertex on the face itself keeps the copied one.
TEST_F(DynamicTessBody, AVertexOnACellBelowTheFaceIsCopiedOnceMoreAndTheLinesEndOnIt) {
  MekEdge* edge = FirstEdge();
  // In the first turn the observer puts all mesh vertices on a model vertex, in the second on the
  // face itself.
  for (const auto& [cell, extra] : {std::pair<MekCell*, int>{edge->GetStartVertex(), 1}, {_Face, 0}}) {
    SCOPED_TRACE(cell->GetDimension());
    // A body of its own for each turn, so that the observer and the added mesh vertices stay away
    // from the fixture's body.
    MekTessBodyUV* body =
        new MekTessBodyUV(_Box._Body, Dynamic(_Box._Sag), nullptr, &_Declining, &_Declining, &_Declining);
    MekIPolySurface* found = nullptr;
    ASSERT_EQ(body->GetInnerBody()->GetPolySurface(_Face, found, nullptr), S_OK);
    const auto inner = Take(found);
    OneCellObserver observer(*cell);
    // The observer goes onto the inner mesh before the copy is made, so that the copy can say on
    // which cell its vertices lie.
    inner->RegisterObserver(observer);
    // CopyOf and VertexOf work on _Body, so the new body takes its place for the rest of the turn.
    // The second swap puts the fixture's body back for TearDown, and the new one is released here.
    std::swap(body, _Body);
    const auto copy = CopyOf(_Face);
    const int copied = copy->GetNbVertices();
    const auto start = VertexOf(edge->GetStartVertex(), *copy);
    const auto end = VertexOf(edge->GetEndVertex(), *copy);
    // The start and the end each add one mesh vertex in the first case, so the count grows by 2;
    // on the face it stays as it was.
    EXPECT_EQ(copy->GetNbVertices(), copied + 2 * extra);
    if (extra) {
      // Added vertices are numbered after the copied ones, so a higher number proves that the
      // vertex is a new one.
      EXPECT_GT(start->GetVertexNumber(), copied);
    }
    MekIPolySurfaceVertexLine* line = nullptr;
    ASSERT_EQ(_Body->GetPolySurfaceVertexLine(_Face, edge, *copy, line), S_OK);
    EXPECT_EQ(line->GetSurfaceVertex(line->GetFirstVertex()), start->GetVertexNumber());
    EXPECT_EQ(line->GetSurfaceVertex(line->GetLastVertex()), end->GetVertexNumber());
    line->Release();
    // The observer is a local that is destroyed before the inner mesh, so it has to be taken off
    // first.
    inner->UnregisterObserver(observer);
    std::swap(body, _Body);
    body->Release();
  }
}

TEST_F(DynamicTessBody, ALineBeforeTheSurfaceVerticesOfItsEndsFailsQuietly) {
  std::string trace;
  MekRIXOutput sink(trace);
  // The output is shared by the whole program. The earlier one must be put back before sink and
  // trace go out of scope.
  MekRIXOutput* const earlier = MekRIXOutput::SetOut(&sink);
  const auto copy = CopyOf(_Face);
  MekEdge* edge = FirstEdge();
  MekIPolySurfaceVertexLine* line = nullptr;
  EXPECT_EQ(_Body->GetPolySurfaceVertexLine(_Face, edge, *copy, line), E_FAIL);
  // The result is dropped on purpose: the body keeps a reference to the vertex, so the start is
  // known from here on and only the end is missing.
  VertexOf(edge->GetStartVertex(), *copy);
  EXPECT_EQ(_Body->GetPolySurfaceVertexLine(_Face, edge, *copy, line), E_FAIL) << "one end only";
  EXPECT_FALSE(line);
  MekRIXOutput::SetOut(earlier);
  // A missing end is an ordinary refusal and writes nothing, unlike a request to a body without
  // inner body.
  EXPECT_EQ(trace, "");
}

TEST_F(DynamicTessBody, CurvesAndPointsAreCopiesAndTheUnservedFormsFail) {
  MekEdge* edge = FirstEdge();
  MekIPolyCurve* found = nullptr;
  ASSERT_EQ(_Body->GetInnerBody()->GetPolyCurve(edge, found, nullptr), S_OK);
  const auto inner = Take(found);
  // Take has adopted the inner curve, so found may be overwritten without losing a reference.
  ASSERT_EQ(_Body->GetPolyCurve(edge, found, nullptr), S_OK);
  const auto curve = Take(found);
  auto* line = dynamic_cast<MekPolyLine*>(curve.Get());
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->IsDoublePrecision());
  ASSERT_EQ(line->GetNbVertices(), inner->GetNbVertices());
  for (int vertex = 1; vertex <= line->GetNbVertices(); ++vertex) {
    MekMathPoint copied, original;
    line->GetVertexPosition(vertex, copied);
    inner->GetVertexPosition(vertex, original);
    // Copying must not round: the copy is in double precision and has to give the same coordinates
    // exactly.
    EXPECT_EQ(copied, original);
  }
  short form = 1;
  // A form that is not null is refused. The output still held the curve from before, so the next
  // check shows that a failure clears it.
  EXPECT_EQ(_Body->GetPolyCurve(edge, found, &form), E_NOTIMPL);
  EXPECT_FALSE(found);

  MekIPolyPoint* point = nullptr;
  ASSERT_EQ(_Body->GetPolyPoint(edge->GetStartVertex(), point), S_OK);
  ASSERT_TRUE(dynamic_cast<MekPolyPoint*>(point));
  MekMathPoint position;
  point->GetPosition(position);
  EXPECT_EQ(position, edge->GetStartVertex()->GetPoint()->GetMathPoint());
  point->Release();

  MekRIXTessellateID* id = nullptr;
  // These forms fail even though the face, the edge and the inner body are all valid.
  EXPECT_EQ(_Body->GetTessellateID(_Face, id), E_FAIL);
  MekIPolySurfaceVertexLine* vertexLine = nullptr;
  EXPECT_EQ(_Body->GetPolyCurve(_Face, edge, vertexLine), E_FAIL);
  MekIPolySurfaceVertex* surfaceVertex = nullptr;
  EXPECT_EQ(_Body->GetPolyPoint(_Face, edge->GetStartVertex(), surfaceVertex), E_FAIL);
  MekIPolySurface* surface = nullptr;
  EXPECT_EQ(_Body->GetPolySurface(_Face, surface, nullptr, nullptr, nullptr), E_NOTIMPL);
}

TEST_F(DynamicTessBody, ACopyOfTheBodyHandsOutTheSameSurfaceVertices) {
  const auto copy = CopyOf(_Face);
  MekVertex* vertex = FirstEdge()->GetStartVertex();
  const auto first = VertexOf(vertex, *copy);
  // The copy shares the inner body and also the surface vertices found so far, so the same
  // question gives the same object and not merely an equal one.
  auto* twin = new MekTessBodyUV(*_Body);
  EXPECT_EQ(twin->GetInnerBody(), _Body->GetInnerBody());
  MekIPolySurfaceVertex* again = nullptr;
  EXPECT_EQ(twin->GetPolySurfaceVertex(_Face, vertex, *copy, again), S_OK);
  EXPECT_EQ(again, first.Get());
  again->Release();
  // The original goes first, which leaves the twin as the one that has to keep the shared parts
  // alive. The null pointer stops TearDown from releasing the original twice.
  _Body->Release();
  _Body = nullptr;
  EXPECT_EQ(twin->GetSag(), static_cast<float>(_Box._Sag)) << "the twin keeps the inner body";
  twin->Release();
}

// The ends of a copied line go onto the surface vertices of its edge's vertices, here 5 at the start and 9 at the
// end. A line of one vertex, which no mesher run of ours gives, gets the missing end.
TEST(DynamicTessBodyLines, EndOnTheSurfaceVerticesOfTheirEdgesVertices) {
  struct Case {
    std::vector<int> copied;
    std::vector<int> ended;
  };
  // No vertex is added to this mesh, as the cases deal only with the numbers that the line holds.
  const MekRef<MekPolyMeshImpl> mesh = MekPolyMeshImpl::New(0, 1, 1);
  // A line of one vertex keeps it if it is one of the two ends and gains the other: {9} gets 5 in
  // front, {5} gets 9 behind. Longer lines have their ends replaced and keep their length, so {1,
  // 2, 3} becomes {5, 2, 9}, and {9, 5} comes out as {5, 9}.
  for (const Case& c : {Case{{5}, {5, 9}}, Case{{9}, {5, 9}}, Case{{1, 2, 3}, {5, 2, 9}}, Case{{5, 2, 9}, {5, 2, 9}},
                        Case{{5, 9}, {5, 9}}, Case{{9, 5}, {5, 9}}}) {
    MekPolySurfaceVertexLine line(*mesh, c.copied);
    MekTessBodyUV::EndLineOn(line, 5, 9);
    std::vector<int> ended;
    // Follows the line's own links until 0 marks the end, so the numbers are read in the order
    // along the line even after an insertion at the front.
    for (int vertex = line.GetFirstVertex(); vertex != 0; vertex = line.GetNextVertex(vertex))
      ended.push_back(line.GetSurfaceVertex(vertex));
    EXPECT_EQ(ended, c.ended) << c.copied.front() << " and " << c.copied.size() - 1 << " more";
  }
}

TEST(DynamicTessBodyWithoutInnerBody, FailsEveryQueryAndSaysSoForAVertexLine) {
  SampleBody box = MakeBuiltInBody("box");
  Declining declining;
  // The second hook is null, and that alone leaves the body without an inner body. The constructor
  // still gives an object that can be asked and released.
  auto* body = new MekTessBodyUV(box._Body, Dynamic(box._Sag), nullptr, &declining, nullptr, &declining);
  EXPECT_FALSE(body->GetInnerBody());
  EXPECT_FALSE(body->GetBody());
  EXPECT_EQ(body->GetSag(), 0.0);
  // With no inner body to ask, the getters fall back to fixed answers: mode 1, no sag and a
  // default token.
  EXPECT_EQ(body->GetTessParam()._Mode, 1);
  EXPECT_EQ(body->GetTessParam()._Sag2D, 0.0f);
  EXPECT_TRUE(body->GetTessToken() == MekTessParamToken{});

  MekFace* face = box._Body->GetFaces().front();
  auto* edge = MekCast<MekEdge>(face->GetBoundaries().front()._Domain->GetCells()[0]._Cell);
  MekIPolySurface* surface = nullptr;
  EXPECT_EQ(body->GetPolySurface(face, surface, nullptr), E_FAIL);
  const auto mesh = MekPolyMeshImpl::New(0, 1, 1);
  // The vertices are asked first, in the order that serves a working body, so the line below does
  // not fail merely because this step was left out.
  for (MekVertex* vertex : {edge->GetStartVertex(), edge->GetEndVertex()}) {
    MekIPolySurfaceVertex* point = nullptr;
    EXPECT_EQ(body->GetPolySurfaceVertex(face, vertex, *mesh, point), E_FAIL);
    EXPECT_FALSE(point);
  }
  std::string trace;
  MekRIXOutput sink(trace);
  MekRIXOutput* const earlier = MekRIXOutput::SetOut(&sink);
  MekIPolySurfaceVertexLine* line = nullptr;
  EXPECT_EQ(body->GetPolySurfaceVertexLine(face, edge, *mesh, line), E_FAIL);
  MekRIXOutput::SetOut(earlier);
  // Only the request for the line writes to the output in this test's captured stretch, and the
  // text is compared in full, line end included.
  EXPECT_EQ(trace, "UNHANDLED ERROR !! TESS POLYCURVE NOT FOUND\n");
  body->Release();
}

}  // namespace
