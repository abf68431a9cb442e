// Tessellated bodies over the cache, made by real runs: shared data between bodies of equal parameters, the faces of
// a limited body, what Run answers, and the surface vertices at the ends of each edge's vertex line.

#include <gtest/gtest.h>

#include <vector>

#include "platform/model/MekRIXTessID.h"
#include "platform/model/MekRIXTessParam.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekDomain.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekTessBody.h"
#include "tessellation/body/MekTessBodyBuilder.h"
#include "tessellation/body/MekTessBodyBuilderCaptureObserver.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/core/MekTessHooks.h"
#include "tests/support/Sheets.h"
#include "tests/support/TessParams.h"

namespace {

using Engine = MekTessCacheEngine;

// The body that a run made, released at the end of the scope.
struct Made {
  // Declares no constructor, so it stays an aggregate and can also be filled in braces with a body
  // that is already counted, as the test over an existing token does.
  MekHZKTessBody* body = nullptr;
  ~Made() {
    if (body) body->Release();
  }
};

// The pointer is borrowed: it carries no reference, and the tests use it only to see whether two
// bodies answer with the same data object.
const MekTessDataCache* DataOf(MekHZKTessBody& body, MekCell* cell) {
  MekRIXTessID id;
  EXPECT_EQ(body.GetTessID(cell, id), S_OK);
  return id.GetDataCache();
}

// Gives back the surface at once, since only the answer matters. The comparison is with S_OK
// itself, so another success code would count as no surface.
bool HasSurface(MekHZKTessBody& body, MekFace* face) {
  MekIPolySurface* surface = nullptr;
  const MekStatus result = body.GetPolySurface(face, surface, nullptr);
  if (surface) surface->Release();
  return result == S_OK;
}

// Looks for data of one token directly in the cache engine, without a tessellated body, so it can
// still be asked after the body of that token has ended.
bool HasAnyData(const MekBody& body, const MekTessParamToken& token) {
  for (const MekFace* face : body.GetFaces()) {
    const MekTessDataCache* data = nullptr;
    if (Engine::GetExistingTessellationData(face, token, data) == S_OK) return true;
  }
  for (const MekEdge* edge : body.GetEdges()) {
    const MekTessDataCache* data = nullptr;
    if (Engine::GetExistingTessellationData(edge, token, data) == S_OK) return true;
  }
  return false;
}

// Both discretizers have a Discretize, told apart by their parameters, so the class overrides
// each. Every answer is 0, which means that the callbacks contribute nothing.
struct Declining final : MekTessCurveDiscretizer, MekTessSurfaceDiscretizer, MekTessSurfaceRegularizer {
  int Discretize(const MekCurve*, const MekCrvLimits&, MekMathSetOfPointsND*&) override { return 0; }
  int Discretize(const MekSurface*, const MekSurLimits&, int, MekMathSetOfPointsND*&,
                 MekMathSetOfPointsND**&) override {
    return 0;
  }
  int FlipBar(MekSurface*, double*, double*, double*) override { return 0; }
};

MekTessBodyBuilder BuilderOver(MekBody* body, const MekTessParam& parameter) {
  MekTessBodyBuilder builder;
  builder.SetBody(body);
  builder.SetTessParam(parameter);
  return builder;
}

TEST(TessBody, ABodyOfEqualParametersSharesTheFirstOnesDataAndEachEndRemovesItsOwn) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessBodyBuilder builder = BuilderOver(box._Body, ExplicitTessParam(box._Sag));
  Made first;
  Made second;
  ASSERT_EQ(builder.Run(first.body), S_OK);
  ASSERT_EQ(builder.Run(second.body), S_OK);
  // The tokens are copied because they are used after the bodies that own them have been released.
  const MekTessParamToken firstToken = first.body->GetTessToken();
  const MekTessParamToken secondToken = second.body->GetTessToken();
  EXPECT_FALSE(firstToken == secondToken);
  for (MekFace* face : box._Body->GetFaces()) {
    EXPECT_TRUE(DataOf(*first.body, face));
    // The same pointer, not just equal contents: the second run found the data of the first and
    // took it over under its own token.
    EXPECT_EQ(DataOf(*first.body, face), DataOf(*second.body, face));
  }
  // Releasing the first body must remove its token's entries but not the data itself, which the
  // second body still uses. A release that deleted the data would show in the surfaces asked for
  // next.
  first.body->Release();
  first.body = nullptr;
  EXPECT_FALSE(HasAnyData(*box._Body, firstToken));
  for (MekFace* face : box._Body->GetFaces()) EXPECT_TRUE(HasSurface(*second.body, face));
  second.body->Release();
  second.body = nullptr;
  EXPECT_FALSE(HasAnyData(*box._Body, secondToken));
  MekTessParamTokenList tokens;
  // S_FALSE is the answer when the body has no tokens left, so both ends cleaned up after
  // themselves.
  EXPECT_EQ(Engine::GetExistingTessParamTokens(box._Body, tokens), S_FALSE);
}

TEST(TessBody, AFaceUsedBothWaysKeepsOneSurfaceOfOrientationZero) {
  SampleBody sheet = MakeSheet({.outer = {{0, 0}, {4, 0}, {4, 3}, {0, 3}}});
  MekFace* face = sheet._Body->GetFaces().front();
  // One domain holds the face once along its own direction and once against it. Neither sense can
  // be preferred, hence the orientation 0 expected below.
  auto* twice = sheet._Factory->Create<MekDomain>(2, std::vector<MekOrientedCell>{{face, 1}, {face, -1}});
  auto* body = sheet._Factory->Create<MekBody>();
  body->AddDomain(*twice);
  MekTessBodyBuilder builder = BuilderOver(body, ExplicitTessParam(sheet._Sag));
  Made made;
  ASSERT_EQ(builder.Run(made.body), S_OK);
  MekIPolySurface* surface = nullptr;
  ASSERT_EQ(made.body->GetPolySurface(face, surface, nullptr), S_OK);
  EXPECT_EQ(static_cast<MekTessCachePolySurface*>(surface)->GetOrientation(), 0);
  surface->Release();
  short form = 0;
  // Asking for the form as well is not implemented. The pointer still holds the surface released
  // above, so finding it null shows that the failing call clears its output.
  EXPECT_EQ(made.body->GetPolySurface(face, surface, &form), E_NOTIMPL);
  EXPECT_FALSE(surface);
}

TEST(TessBody, ABodyLimitedToTwoFacesAnswersForThoseTwoOnly) {
  SampleBody box = MakeBuiltInBody("box");
  const auto faces = box._Body->GetFaces();
  MekTessBodyBuilder builder = BuilderOver(box._Body, ExplicitTessParam(box._Sag));
  builder.SetListOfFaceToBeTessellated({faces[0], faces[1]}, 0);
  Made made;
  ASSERT_EQ(builder.Run(made.body), S_OK);
  // The faces at positions 0 and 1 have to answer, and each later one has to refuse, although all
  // belong to the same body.
  for (std::size_t face = 0; face < faces.size(); ++face)
    EXPECT_EQ(HasSurface(*made.body, faces[face]), face < 2) << face;
}

TEST(TessBody, RunAnswersANullBodyWhenItCannotMakeOne) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessBodyBuilder builder;
  // Passed to each failing run in turn. It stays null through them, so there is nothing to release
  // before the successful run fills it.
  Made made;
  EXPECT_EQ(builder.Run(made.body), E_FAIL) << "no body";
  EXPECT_FALSE(made.body);
  builder.SetBody(box._Body);
  EXPECT_EQ(builder.Run(made.body), E_FAIL) << "no parameter and no earlier body";
  EXPECT_FALSE(made.body);
  // A sag of 0 is accepted by the setter and fails only in the run, when the cache is to be made.
  builder.SetTessParam(ExplicitTessParam(0));
  EXPECT_EQ(builder.Run(made.body), E_FAIL) << "a cache that cannot be made";
  EXPECT_FALSE(made.body);

  MekRIXTessParam modeller;
  // A modeller parameter has a single sag. It turns up as the surface sag of the resulting
  // parameter, in single precision, which is why the comparison below casts as well.
  modeller._Sag = static_cast<float>(box._Sag);
  builder.SetTessParam(modeller);
  Made first;
  ASSERT_EQ(builder.Run(first.body), S_OK);
  // This builder gets no parameter. It takes that of the earlier body, so the run succeeds where
  // the one without an earlier body failed.
  MekTessBodyBuilder incremental;
  incremental.SetBody(box._Body);
  incremental.AddTessBody(first.body);
  EXPECT_EQ(incremental.GetNbTessBodies(), 1);
  ASSERT_EQ(incremental.Run(made.body), S_OK);
  EXPECT_EQ(made.body->GetTessParam()._Sag2D, static_cast<float>(box._Sag));
  EXPECT_EQ(made.body->GetTessParam()._NbIsoV, 3);
  // Equal parameters lead to the same cached data, so nothing is held twice for the earlier body
  // and the new one.
  for (MekFace* face : box._Body->GetFaces()) EXPECT_EQ(DataOf(*made.body, face), DataOf(*first.body, face));
  EXPECT_FALSE(MekTessBodyBuilderCaptureObserver::IsCaptureEnabled()) << "record and replay are inert";
}

// The references that a counted object holds.
int ReferencesOf(const MekBaseUnknown& object) {
  const int count = object.AddRef() - 1;
  object.Release();
  return count;
}

// Collects plain pointers without references; they are good only while the builder or the test
// holds the bodies.
std::vector<MekRIXTessBody*> Walk(const MekTessBodyBuilder& builder) {
  std::vector<MekRIXTessBody*> walked;
  for (MekTessBodyBuilder::Iterator it(builder); !it.End(); ++it) walked.push_back(*it);
  return walked;
}

TEST(TessBodyBuilder, ItsIteratorWalksTheEarlierBodiesInOrderAndCopiesHoldTheirOwnReferences) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessBodyBuilder builder = BuilderOver(box._Body, ExplicitTessParam(box._Sag));
  Made first;
  Made second;
  ASSERT_EQ(builder.Run(first.body), S_OK);
  ASSERT_EQ(builder.Run(second.body), S_OK);
  // A run hands its body to the caller and does not enter it among the builder's earlier bodies.
  EXPECT_TRUE(Walk(builder).empty());

  MekTessBodyBuilder incremental;
  incremental.AddTessBody(first.body);
  incremental.AddTessBody(second.body);
  EXPECT_EQ(Walk(incremental), (std::vector<MekRIXTessBody*>{first.body, second.body}));
  // One reference is held by the test and one by the incremental builder.
  EXPECT_EQ(ReferencesOf(*first.body), 2);
  {
    // Copy construction has to add references of its own: test, builder and copy make 3. If the
    // copy shared the pointers without counting, its end would release bodies that the builder
    // still lists.
    MekTessBodyBuilder copy(incremental);
    EXPECT_EQ(Walk(copy), Walk(incremental));
    EXPECT_EQ(ReferencesOf(*first.body), 3);
    MekTessBodyBuilder assigned;
    // Gives the target an earlier body before the assignment, so that the assignment has something
    // to let go.
    assigned.AddTessBody(second.body);
    assigned = incremental;
    EXPECT_EQ(ReferencesOf(*first.body), 4);
    // Test, builder, copy and assigned make 4. If the assignment kept the reference that its
    // target held before, the count would be 5.
    EXPECT_EQ(ReferencesOf(*second.body), 4);
  }
  // The copy and the assigned builder have ended and given back one reference each, from 4 to 2.
  EXPECT_EQ(ReferencesOf(*second.body), 2);
  incremental.RemoveTessBody(first.body);
  EXPECT_EQ(Walk(incremental), (std::vector<MekRIXTessBody*>{second.body}));
  // Removing a body drops the builder's reference and leaves the test's own; the order of the
  // remaining bodies is kept.
  EXPECT_EQ(ReferencesOf(*first.body), 1);
}

TEST(TessBody, TheParameterTakesTheLevelOfTheCallersConfiguration) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessBodyBuilder builder;
  builder.SetBody(box._Body);
  MekTessParam parameter = ExplicitTessParam(box._Sag);
  // A level written into the parameter by the caller is not used. Without a configuration the run
  // sets it to 0, and with one it takes the level from there.
  parameter._ModellerLevel = 1234;
  builder.SetTessParam(parameter);
  Made without;
  ASSERT_EQ(builder.Run(without.body), S_OK);
  EXPECT_EQ(without.body->GetTessParam()._ModellerLevel, 0);
  const MekRef<MekSoftwareConfiguration> configuration = MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel(3000));
  builder.SetSoftwareConfiguration(configuration.Get());
  Made with;
  ASSERT_EQ(builder.Run(with.body), S_OK);
  EXPECT_EQ(with.body->GetTessParam()._ModellerLevel, 3000);
  // The level has to reach the parameter stored for the token in the engine too, not only the copy
  // that the body answers with.
  MekTessParam stored;
  ASSERT_EQ(Engine::GetTessParamForGivenToken(with.body->GetTessToken(), stored), S_OK);
  EXPECT_EQ(stored._ModellerLevel, 3000);
}

TEST(TessBody, ASecondDynamicBodyOfEqualParametersHasFaces) {
  SampleBody box = MakeBuiltInBody("box");
  // The builder takes the callbacks by reference. Declared before the builder and both bodies,
  // this object is destroyed after them.
  Declining declining;
  MekTessParam parameter = ExplicitTessParam(box._Sag);
  parameter._Mode = 4;
  MekTessBodyBuilder builder;
  builder.SetBody(box._Body);
  builder.SetTessParam(parameter);
  builder.SetCurveDiscretizer(declining);
  builder.SetSurfaceDiscretizer(declining);
  builder.SetSurfaceRegularizer(declining);
  builder.DoDynamicTessellation(1);
  Made first;
  Made second;
  ASSERT_EQ(builder.Run(first.body), S_OK);
  // The second run meets data that the first one left for equal parameters. It must still give
  // every face a surface, even though the callbacks deliver nothing.
  ASSERT_EQ(builder.Run(second.body), S_OK);
  for (MekFace* face : box._Body->GetFaces()) EXPECT_TRUE(HasSurface(*second.body, face));
}

TEST(TessBody, ABodyOverAnExistingTokenHasFaces) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessParamToken token;
  // The order matters: the parameters are defined first because this yields the token, the cache
  // is then generated for that token, and the body is laid over what is there.
  ASSERT_EQ(Engine::DefineTessellationParameters(box._Body, ExplicitTessParam(box._Sag), token), S_OK);
  ASSERT_EQ(Engine::GenerateTessCacheForEntireBody(box._Body, token, 0, 0, nullptr), S_OK);
  Made made{MekTessBodyBuilder::NewTessBody(box._Body, token)};
  ASSERT_TRUE(made.body);
  for (MekFace* face : box._Body->GetFaces()) EXPECT_TRUE(HasSurface(*made.body, face));
  // A default token was never defined for this body, so no tessellated body is made and null comes
  // back.
  EXPECT_FALSE(MekTessBodyBuilder::NewTessBody(box._Body, MekTessParamToken{}));
}

class TessBodyVertices : public ::testing::TestWithParam<const char*> {};

// Each edge's vertex line ends on the surface vertices of the edge's two vertices, and those lie at the vertices.
TEST_P(TessBodyVertices, TheEndsOfEachVertexLineAreTheSurfaceVerticesOfItsEdgesVertices) {
  SampleBody sample = MakeBuiltInBody(GetParam());
  MekTessBodyBuilder builder = BuilderOver(sample._Body, ExplicitTessParam(sample._Sag));
  Made made;
  ASSERT_EQ(builder.Run(made.body), S_OK);
  const double resolution = sample._Factory->GetTolerance().GetResolution();
  // An edge between two faces is reached once from each. Both visits count, because a vertex line
  // belongs to one face and uses that face's numbering.
  for (MekFace* face : sample._Body->GetFaces())
    for (const auto& [domain, location] : face->GetBoundaries())
      for (const auto& [cell, sense] : domain->GetCells()) {
        auto* edge = MekCast<MekEdge>(cell);
        // The cells of a boundary domain need not be edges; others have no vertex line and are
        // passed over.
        if (!edge) continue;
        MekIPolySurfaceVertexLine* line = nullptr;
        ASSERT_EQ(made.body->GetPolyCurve(face, edge, line), S_OK);
        // Pairs the start vertex with the line's first number and the end vertex with its last, so
        // a line that runs the wrong way fails. The first pair is spelled out because the list's
        // element type is deduced from it.
        for (const auto& [vertex, at] : {std::pair{edge->GetStartVertex(), line->GetFirstVertex()},
                                         {edge->GetEndVertex(), line->GetLastVertex()}}) {
          MekIPolySurfaceVertex* point = nullptr;
          ASSERT_EQ(made.body->GetPolyPoint(face, vertex, point), S_OK);
          // The two sides come by different routes: one looks up the vertex of the face, the other
          // translates a number along the line into a surface number. Agreement means that both
          // name the same mesh vertex.
          EXPECT_EQ(point->GetVertexNumber(), line->GetSurfaceVertex(at));
          MekMathPoint position;
          ASSERT_EQ(point->GetPosition(position), S_OK);
          // Mesh positions are computed, so they may differ from the model point, but by no more
          // than the factory's resolution.
          EXPECT_LE(position.DistanceTo(vertex->GetPoint()->GetMathPoint()), resolution);
          point->Release();
        }
        line->Release();
      }
}

// The split cylinder brings in curved faces. The unsplit one cannot be listed here, as its side
// face has no single surface vertex for a model vertex; the next test covers it.
INSTANTIATE_TEST_SUITE_P(Bodies, TessBodyVertices, ::testing::Values("box", "split_cylinder"));

TEST(TessBodyVertices, AFaceClosedOnItselfHasNoSurfaceVertices) {
  SampleBody cylinder = MakeBuiltInBody("cylinder");
  MekTessBodyBuilder builder = BuilderOver(cylinder._Body, ExplicitTessParam(cylinder._Sag));
  Made made;
  ASSERT_EQ(builder.Run(made.body), S_OK);
  for (MekFace* face : cylinder._Body->GetFaces()) {
    // The flat caps do not close on themselves, so only the curved side is of interest.
    if (face->GetSurface()->IsATypeOf(MekPlaneType)) continue;
    MekIPolySurface* surface = nullptr;
    ASSERT_EQ(made.body->GetPolySurface(face, surface, nullptr), S_OK);
    // Takes over the reference that came with the surface, so it is released at the end of each
    // pass.
    const MekRef<MekIPolySurface> held = MekRef<MekIPolySurface>::Adopt(surface);
    // Both vertices lie on the seam, each at two surface vertices: the map fails, and keeps failing, for either.
    for (MekVertex* vertex : cylinder._Body->GetVertices())
      for (int call = 0; call < 2; ++call) {
        MekIPolySurfaceVertex* point = nullptr;
        // Asks once with the surface given and once through the face alone. Both have to fail in
        // the same way and leave the output null, and the second round shows that the first
        // failure did not leave a half-made map that later answers.
        EXPECT_EQ(made.body->GetPolySurfaceVertex(face, vertex, *surface, point), E_FAIL) << call;
        EXPECT_FALSE(point);
        EXPECT_EQ(made.body->GetPolyPoint(face, vertex, point), E_FAIL) << call;
        EXPECT_FALSE(point);
      }
  }
}

}  // namespace
