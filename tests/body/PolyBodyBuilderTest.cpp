// The poly body builder on tessellated bodies of real runs, and on test doubles that refuse what a run would give:
// what each flag makes, what is logged, the two repairs, and the tessellated body found back from the poly body.

#include <gtest/gtest.h>

#include "platform/geometry/MekPoint.h"
#include "platform/polyhedral/MekPolyBody.h"
#include "platform/polyhedral/MekPolyBodyUtil.h"
#include "platform/polyhedral/MekPolyTriangleMesh.h"
#include "platform/topology/MekDomain.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekPolyLookups.h"
#include "tessellation/body/MekTessBody.h"
#include "tessellation/body/MekTessBodyBuilder.h"
#include "tessellation/body/MekTessPolyBodyBuilder.h"
#include "tessellation/body/MekTessPolyMeshVertex.h"
#include "tests/support/Sheets.h"
#include "tests/support/TessParams.h"

namespace {

// Faces are handed to the builder when the list has entries; the default empty list leaves the run
// unrestricted, so the box gets all six faces meshed. A failed run is reported by EXPECT and does
// not stop the calling test.
MekRef<MekHZKTessBody> TessBodyOf(MekBody* body, double sag, const MekListPtrMekFace& faces = {}) {
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  builder.SetTessParam(ExplicitTessParam(sag));
  if (faces.Size() > 0) builder.SetListOfFaceToBeTessellated(faces, 0);
  MekHZKTessBody* made = nullptr;
  EXPECT_EQ(builder.Run(made), S_OK);
  // Run leaves its caller one reference, which Adopt takes over without counting another.
  return MekRef<MekHZKTessBody>::Adopt(made);
}

// The outcome of one run of the builder.
struct Built {
  MekStatus result = E_FAIL;
  MekRef<MekPolyBody> body;
  std::unique_ptr<MekTessPolyBodyDiagnosis> diagnosis;
  MekMapOfCellToPolyCell map;

  // Runs the builder once and takes ownership of both raw results: the body goes into a counted
  // reference, the diagnosis into a unique_ptr. Both are kept whatever the status, because several
  // tests look into the body after E_FAIL. The map is filled during the run and ties modeller
  // cells to poly cells.
  Built(MekHZKTessBody& tessBody, int flags) {
    MekPolyBody* made = nullptr;
    MekTessPolyBodyDiagnosis* found = nullptr;
    result = MekTessPolyBodyBuilder(tessBody).Run(made, found, &map, flags);
    body = MekRef<MekPolyBody>::Adopt(made);
    diagnosis.reset(found);
  }
  // Order is faces, edges, vertices. The body is dereferenced unchecked, so the run must have made
  // one, even if it failed.
  std::array<std::size_t, 3> Counts() const {
    return {body->GetFaces().size(), body->GetEdges().size(), body->GetVertices().size()};
  }
  // Locate returns nonzero on a hit; the poly cell it fills in is dropped here because the tests
  // ask about presence alone.
  bool HasPolyCell(const MekCell* cell) const {
    MekPolyCell* polyCell = nullptr;
    return map.Locate(cell, polyCell) != 0;
  }
};

// Forwards to a tessellated body of a run, refusing the surface vertices of some vertices.
class RefusingVertices final : public MekHZKTessBody {
 public:
  // The reference is built from a plain pointer, not adopted, so this object holds its own share
  // of the inner body next to the caller's.
  RefusingVertices(MekHZKTessBody& inner, std::vector<const MekVertex*> refused)
      : _Inner(&inner), _Refused(std::move(refused)) {}

  MekBody* GetBody() override { return _Inner->GetBody(); }
  const MekBody* GetBody() const override { return _Inner->GetBody(); }
  // Both maps go to the inner body unfiltered. The refusal acts solely through
  // GetPolySurfaceVertex.
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                           MekMapOfVertexToPolySurfaceVertex* vertices, short* form) override {
    return _Inner->GetPolySurface(face, surface, lines, vertices, form);
  }
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) override {
    return _Inner->GetPolyCurve(edge, curve, form);
  }
  MekStatus GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) override {
    return _Inner->GetPolyPoint(vertex, point);
  }
  MekStatus GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                     MekIPolySurfaceVertexLine*& line) override {
    return _Inner->GetPolySurfaceVertexLine(face, edge, surface, line);
  }
  MekStatus GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                 MekIPolySurfaceVertex*& point) override {
    point = nullptr;
    // S_FALSE with a null point says "no surface vertex here" without being a failure code. That
    // is what makes the builder log the vertex and still end with S_OK; an error code here would
    // test another path.
    if (std::ranges::find(_Refused, vertex) != _Refused.end()) return S_FALSE;
    return _Inner->GetPolySurfaceVertex(face, vertex, surface, point);
  }

 private:
  MekRef<MekHZKTessBody> _Inner;
  std::vector<const MekVertex*> _Refused;
};

TEST(PolyBodyBuilder, MakesTheCellsThatEachFlagAsksFor) {
  SampleBody box = MakeBuiltInBody("box");
  ASSERT_EQ(box._Body->GetDomains().front()->GetDimension(), 3) << "a volume, reached through its shell";
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(box._Body, box._Sag);
  struct Case {
    int flags;
    std::array<std::size_t, 3> counts;
    bool layers;
  };
  // The counts show how the flag bits combine. Bit 1 brings the vertices, and bit 2 brings edges
  // when bit 1 is set too: 3 gives 12 edges, 2 alone gives none. Faces come with each value tried.
  // The surface vertex layer is there as soon as bit 1 or bit 2 is set, so 4 alone leaves it out.
  for (const Case& c : {Case{7, {6, 12, 8}, true}, Case{3, {6, 12, 8}, true}, Case{1, {6, 0, 8}, true},
                        Case{2, {6, 0, 0}, true}, Case{4, {6, 0, 0}, false}}) {
    Built built(*tessBody, c.flags);
    EXPECT_EQ(built.result, S_OK) << c.flags;
    EXPECT_EQ(built.Counts(), c.counts) << c.flags;
    EXPECT_EQ(built.diagnosis->GetNbCellErrors(), 0) << c.flags;
    // Declared inside the loop so that each case starts from an empty reference and a layer of an
    // earlier case cannot pass for this one's.
    MekRef<MekPolySurfaceVertexCellLayer> layer;
    built.body->GetFaces().front()->GetSurfaceVertexCellLayer(layer);
    EXPECT_EQ(static_cast<bool>(layer), c.layers) << c.flags;
  }
  // A new run with all three flags, since the map is now needed and the objects of the loop are
  // gone.
  Built built(*tessBody, 7);
  for (const MekEdge* edge : box._Body->GetEdges()) {
    MekPolyCell* polyCell = nullptr;
    ASSERT_TRUE(built.map.Locate(edge, polyCell));
    // Twelve edges with two faces each make 24 uses, which matches six faces of four sides.
    EXPECT_EQ(polyCell->CastAsEdge()->GetFaces().size(), 2u) << "each edge of the box joins both its faces";
  }
}

TEST(PolyBodyBuilder, ALoneVertexBecomesOnePolyVertex) {
  // Declared first and therefore destroyed last, after the tessellated body and the poly body that
  // refer to its cells.
  MekGeoFactory factory;
  auto* point = factory.Create<MekPoint>(MekMathPoint(1, 2, 3));
  auto* vertex = factory.Create<MekVertex>(*point);
  // A domain of dimension 0 holds the vertex directly, with no edge or face above it, so the
  // builder has to reach the vertex through the domain itself.
  auto* domain = factory.Create<MekDomain>(0, std::vector<MekOrientedCell>{MekOrientedCell{vertex, 1}});
  auto* body = factory.Create<MekBody>();
  body->AddDomain(*domain);
  // Nothing to mesh: a body over a cleared token answers for its vertices all the same.
  const auto tessBody = MekRef<MekHZKTessBody>::Adopt(new MekTessBody(nullptr, body, MekTessParamToken{}));
  Built built(*tessBody, 7);
  EXPECT_EQ(built.result, S_OK);
  // No face and no edge exist to lead to the vertex, yet it must be counted once and, as checked
  // below, be found through the map.
  EXPECT_EQ(built.Counts(), (std::array<std::size_t, 3>{0, 0, 1}));
  EXPECT_EQ(built.diagnosis->GetNbCellErrors(), 0);
  EXPECT_TRUE(built.HasPolyCell(vertex));
}

TEST(PolyBodyBuilder, AFaceWithoutSurfaceMakesNoPolyFaceAndItsFailureIsTheResult) {
  SampleBody box = MakeBuiltInBody("box");
  const auto faces = box._Body->GetFaces();
  // Two of the six faces are meshed. The other four stay in the modeller body, so the builder
  // still meets them and gets no surface for them.
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(box._Body, box._Sag, {faces[0], faces[1]});
  Built built(*tessBody, 7);
  EXPECT_EQ(built.result, E_FAIL);
  // The failure does not cost the good faces: the body comes back with the two that have a mesh.
  EXPECT_EQ(built.body->GetFaces().size(), 2u);
  // A face without surface shows in the status alone and leaves no entry in the log.
  EXPECT_EQ(built.diagnosis->GetNbCellErrors(), 0);
}

TEST(PolyBodyBuilder, OnlyTheFirstOfTwoVerticesLoggedWithoutSurfaceVertexIsRepaired) {
  SampleBody box = MakeBuiltInBody("box");
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(box._Body, box._Sag);
  const auto vertices = box._Body->GetVertices();
  // The refused vertices are listed as 5 before 2, but the test never relies on which is logged
  // first; it takes the order from the diagnosis below.
  RefusingVertices* refusing = new RefusingVertices(*tessBody, {vertices[5], vertices[2]});
  // Takes over the reference that came with new, while the raw pointer stays usable for the runs
  // below.
  const MekRef<MekHZKTessBody> held = MekRef<MekHZKTessBody>::Adopt(refusing);
  // Flag 1 makes no edges, so this run shows the vertex repair by itself.
  Built built(*refusing, 1);
  EXPECT_EQ(built.result, S_OK) << "a missing surface vertex is logged, not failed";
  ASSERT_EQ(built.diagnosis->GetNbCellErrors(), 2);
  MekTessPolyBodyDiagnosis::Iterator it(*built.diagnosis);
  // The iterator's order decides which vertex counts as first. Being repaired does not remove the
  // entry, so both vertices are still in the log.
  const MekCell* first = it.GetCell();
  EXPECT_EQ(it.GetError(), MekTessPolyBodyDiagnosis::kNoPolyVertex);
  it.Next();
  const MekCell* second = it.GetCell();
  EXPECT_EQ(built.diagnosis->GetError(second), MekTessPolyBodyDiagnosis::kNoPolyVertex);
  EXPECT_TRUE(built.HasPolyCell(first));
  EXPECT_FALSE(built.HasPolyCell(second));
  // Eight corners less the two refused make 6, and the one repair brings it to 7.
  EXPECT_EQ(built.body->GetVertices().size(), 7u);

  // With the edges too, the edges at the unrepaired vertex stay without poly edge; those at the repaired one get one
  // on their polylines.
  Built withEdges(*refusing, 7);
  EXPECT_EQ(withEdges.result, S_OK);
  int unrepaired = 0;
  for (const MekEdge* edge : box._Body->GetEdges()) {
    // The names first and second come from the run with flag 1. The checks below need the run with
    // flag 7 to log the two vertices in the same order.
    const bool atSecond = edge->GetStartVertex() == second || edge->GetEndVertex() == second;
    const bool atFirst = edge->GetStartVertex() == first || edge->GetEndVertex() == first;
    if (atFirst || atSecond) {
      // Edges at the repaired vertex keep their log entry too, although they end up with a poly
      // edge. An entry therefore does not mean that the cell is absent from the map.
      EXPECT_EQ(withEdges.diagnosis->GetError(edge), MekTessPolyBodyDiagnosis::kNoPolyEdge);
    }
    // Touching the unrepaired vertex is decisive: an edge joining both refused vertices would
    // count as one without poly edge.
    EXPECT_EQ(withEdges.HasPolyCell(edge), !atSecond);
    unrepaired += atSecond;
  }
  // Three edges meet at a corner of a box, so 12 - 3 = 9 poly edges remain.
  EXPECT_EQ(unrepaired, 3);
  EXPECT_EQ(withEdges.body->GetEdges().size(), 9u);
}

// A wire of two edges of the box that meet at a vertex, whose polylines come from a run over the box.
class BoxWire final : public MekHZKTessBody {
 public:
  // Cells and factory belong to the box passed in, and the members point into it, so the box must
  // outlive this object. The loop has no break: of the other edges at the end vertex of the first,
  // the last one found is used.
  explicit BoxWire(SampleBody& box) : _Inner(TessBodyOf(box._Body, box._Sag)) {
    MekEdge* first = box._Body->GetEdges()[0];
    MekEdge* second = nullptr;
    for (MekEdge* edge : box._Body->GetEdges())
      if (edge != first &&
          (edge->GetStartVertex() == first->GetEndVertex() || edge->GetEndVertex() == first->GetEndVertex()))
        second = edge;
    _Shared = first->GetEndVertex();
    // Both edges are entered with sense 1 whatever their real direction, so the wire need not run
    // head to tail at the shared vertex.
    auto* wire = box._Factory->Create<MekDomain>(1, std::vector<MekOrientedCell>{{first, 1}, {second, 1}});
    _Body = box._Factory->Create<MekBody>();
    _Body->AddDomain(*wire);
  }
  MekBody* GetBody() override { return _Body; }
  const MekBody* GetBody() const override { return _Body; }
  // Polylines are the one kind of geometry passed on. The other getters keep the base class's
  // answers, and the wire has no face that would need a surface.
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) override {
    return _Inner->GetPolyCurve(edge, curve, form);
  }
  const MekVertex* GetShared() const { return _Shared; }

 private:
  MekRef<MekHZKTessBody> _Inner;
  MekBody* _Body;
  const MekVertex* _Shared;
};

TEST(PolyBodyBuilder, TheEdgesOfAWireShareThePolyVertexWhereTheyMeet) {
  SampleBody box = MakeBuiltInBody("box");
  const auto wire = MekRef<BoxWire>::Adopt(new BoxWire(box));
  Built built(*wire, 7);
  EXPECT_EQ(built.result, S_OK);
  // Two edges have four ends; the shared one is counted once, which leaves three vertices.
  EXPECT_EQ(built.Counts(), (std::array<std::size_t, 3>{0, 2, 3}));
  EXPECT_EQ(built.diagnosis->GetNbCellErrors(), 0);
  MekPolyCell* shared = nullptr;
  ASSERT_TRUE(built.map.Locate(wire->GetShared(), shared));
  EXPECT_EQ(shared->CastAsVertex()->GetPoints().size(), 2u) << "the ends of both polylines";
  // With no face around, an edge has its own polyline and no line on a surface.
  for (const auto& edge : built.body->GetEdges()) EXPECT_EQ(edge->GetCurves().size(), 1u);
}

// A face on a mesh of its own whose loop is another face's: none of its edges has a side on it. Its vertices stand
// on the mesh vertices in the order of the body's vertices, unless they are refused.
class ForeignLoop final : public MekHZKTessBody {
 public:
  // The sheet has a default initializer and is declared first, so it is complete before this body
  // borrows its surface, limits and loop.
  explicit ForeignLoop(bool refuseVertices) : _RefuseVertices(refuseVertices) {
    MekFace& sheetFace = *_Sheet._Body->GetFaces().front();
    _Face = _Sheet._Factory->Create<MekFace>(*sheetFace.GetSurface(), 1, *sheetFace.GetLimits());
    // The boundary domain is the sheet face's own, not a copy. Its edges thus have their sides on
    // the sheet face, and the new face finds none of its own among them.
    _Face->AddBoundary(*sheetFace.GetBoundaries().front()._Domain, MekLocationOuter);
    auto* shell = _Sheet._Factory->Create<MekDomain>(2, std::vector<MekOrientedCell>{{_Face, 1}});
    _Body = _Sheet._Factory->Create<MekBody>();
    _Body->AddDomain(*shell);
  }
  MekBody* GetBody() override { return _Body; }
  const MekBody* GetBody() const override { return _Body; }
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine*,
                           MekMapOfVertexToPolySurfaceVertex*, short*) override {
    surface = nullptr;
    if (face != _Face) return E_FAIL;
    // Triangle indices start at 1: {1, 2, 3} and {1, 3, 4} split the 4 by 3 rectangle along the
    // diagonal from (0, 0) to (4, 3). A new mesh is made on each call.
    surface = new MekPolyTriangleMesh({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, {}, {{1, 2, 3}, {1, 3, 4}});
    return S_OK;
  }
  MekStatus GetPolySurfaceVertex(MekFace*, MekVertex* vertex, MekIPolySurface& surface,
                                 MekIPolySurfaceVertex*& point) override {
    point = nullptr;
    if (_RefuseVertices) return S_FALSE;
    const auto vertices = _Body->GetVertices();
    const auto at = std::ranges::find(vertices, vertex);
    // The position in the body's list plus 1 gives the mesh index, so the third vertex stands on
    // mesh vertex 3. The vertex must be one of this body's.
    point = new MekTessPolyMeshVertex(*vertex, surface, static_cast<int>(at - vertices.begin()) + 1);
    return S_OK;
  }

 private:
  SampleBody _Sheet = MakeSheet({.outer = {{0, 0}, {4, 0}, {4, 3}, {0, 3}}});
  MekFace* _Face;
  MekBody* _Body;
  bool _RefuseVertices;
};

TEST(PolyBodyBuilder, ALoopWithoutAnEdgeOnItsFaceFailsOrGivesSFalseWhenOtherCellsWereLogged) {
  // The face is made in both rounds and the edges in neither. What changes is whether the vertices
  // leave log entries, and that turns E_FAIL into S_FALSE.
  for (const bool refuseVertices : {false, true}) {
    const MekRef<ForeignLoop> tessBody = MekRef<ForeignLoop>::Adopt(new ForeignLoop(refuseVertices));
    Built built(*tessBody, 7);
    EXPECT_EQ(built.body->GetFaces().size(), 1u);
    EXPECT_TRUE(built.body->GetEdges().empty());
    if (refuseVertices) {
      EXPECT_EQ(built.result, S_FALSE);
      EXPECT_EQ(built.diagnosis->GetNbCellErrors(), 4) << "the four vertices; no edge is logged";
    } else {
      EXPECT_EQ(built.result, E_FAIL);
    }
  }
}

// The ids that a stream of the poly body writes, and the lookups that its reader makes, lead to the modeller cells.
TEST(PolyBodyBuilder, EachPolyCellsObjectsLeadBackToItsModellerCell) {
  SampleBody cylinder = MakeBuiltInBody("split_cylinder");
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(cylinder._Body, cylinder._Sag);
  Built built(*tessBody, 7);
  ASSERT_EQ(built.result, S_OK);
  // Cast to the unsigned type that MekPolyGetID fills in, so that the comparisons do not mix
  // signs.
  const auto tagOf = [](const MekCell* cell) { return static_cast<unsigned int>(cell->GetPersistentTag()); };
  for (MekFace* face : cylinder._Body->GetFaces()) {
    MekPolyCell* polyCell = nullptr;
    // ASSERT rather than EXPECT, because the poly cell is dereferenced right after.
    ASSERT_TRUE(built.map.Locate(face, polyCell));
    const MekIPolySurface& surface = polyCell->CastAsFace()->GetSurface();
    unsigned int id = 0;
    EXPECT_EQ(MekPolyGetID(surface, id), S_OK);
    EXPECT_EQ(id, tagOf(face));
    EXPECT_EQ(MekPolyIsPlanar(surface), face->GetSurface()->IsATypeOf(MekPlaneType) ? 1 : 0);
  }
  for (const MekEdge* edge : cylinder._Body->GetEdges()) {
    MekPolyCell* polyCell = nullptr;
    ASSERT_TRUE(built.map.Locate(edge, polyCell));
    const MekPolyEdge& polyEdge = *polyCell->CastAsEdge();
    unsigned int id = 0;
    EXPECT_EQ(MekPolyGetID(*MekPolyGetACurve(polyEdge), id), S_OK);
    EXPECT_EQ(id, tagOf(edge));
    // An edge has a curve for each face it lies on, so the lookup is asked per surface and not
    // once per edge.
    for (const MekPolyFace* face : polyEdge.GetFaces())
      EXPECT_TRUE(MekPolyBodyUtil::GetCurve(face->GetSurface(), polyEdge));
  }
  for (const MekVertex* vertex : cylinder._Body->GetVertices()) {
    MekPolyCell* polyCell = nullptr;
    ASSERT_TRUE(built.map.Locate(vertex, polyCell));
    const MekPolyVertex& polyVertex = *polyCell->CastAsVertex();
    unsigned int id = 0;
    EXPECT_EQ(MekPolyGetID(*MekPolyGetAPoint(polyVertex), id), S_OK);
    EXPECT_EQ(id, tagOf(vertex));
  }
  // Pointers are compared, not coordinates: the lookup must return the very point object that the
  // face stores for that vertex.
  for (const auto& face : built.body->GetFaces())
    for (const MekPolyFace::VertexUse& use : face->GetVertices())
      EXPECT_EQ(MekPolyBodyUtil::GetPoint(face->GetSurface(), *use._Vertex), use._Point.Get());
}

TEST(PolyBodyBuilder, ThePolyBodyLeadsBackToItsTessellatedBody) {
  SampleBody box = MakeBuiltInBody("box");
  const MekRef<MekHZKTessBody> tessBody = TessBodyOf(box._Body, box._Sag);
  MekPolyBody* made = nullptr;
  ASSERT_EQ(MekTessPolyBodyBuilder(*tessBody).Run(made, nullptr, 1), S_OK);
  const MekRef<MekPolyBody> polyBody = MekRef<MekPolyBody>::Adopt(made);
  // AddRef and Release together read the count without changing it. At a count of 3, before
  // becomes 4; the lookup raises the count from 3 to 4, and the Release below returns 3, which is
  // before - 1. That Release also gives back the reference that came with the answer.
  const int before = tessBody->AddRef();
  tessBody->Release();
  MekHZKTessBody* found = nullptr;
  EXPECT_EQ(MekPolyGetTessBody(*polyBody, found), S_OK);
  EXPECT_EQ(found, tessBody.Get());
  EXPECT_EQ(tessBody->Release(), before - 1) << "one reference came with the answer";

  const MekRef<MekPolyBody> bare = MekRef<MekPolyBody>::Adopt(new MekPolyBody());
  // Preset to a non-null pointer so that the last check proves that the lookup clears it when
  // there is no tessellated body.
  found = tessBody.Get();
  EXPECT_EQ(MekPolyGetTessBody(*bare, found), S_FALSE);
  EXPECT_FALSE(found);
}

TEST(PolyBodyBuilder, ATessellatedBodyWithoutModellerBodyIsRefused) {
  // Nothing is overridden, so GetBody gives the base class's answer.
  struct Empty final : MekHZKTessBody {};
  const MekRef<MekHZKTessBody> empty = MekRef<MekHZKTessBody>::Adopt(new Empty);
  Built built(*empty, 7);
  EXPECT_EQ(built.result, E_FAIL);
  // Even a refused run hands out a body, an empty one.
  EXPECT_TRUE(built.body->GetFaces().empty());
}

}  // namespace
