/*
 * Checks where the operator places a vertex and in which form it delivers one. The first test
 * builds a triangle whose tip lies off its edges' lines and reads the tip's height from the
 * operator's own container after the run. The second asks one store for the same vertex in four
 * formats and compares the overloads that were called.
 */
#include <cmath>
#include <string>

#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tests/run/OperatorFixture.h"

namespace {

using VertexTest = OperatorFixture;

constexpr double kTipHeight = 5e-4;

// A triangle in the plane z = 0 whose tip lies slightly above its edges.
SampleBody MakeWedge(double angle, MekVertex*& tip) {
  BodyBuilder builder("wedge", 0.1);
  const MekMathVector slanted(std::cos(angle), std::sin(angle), 0);
  tip = &builder.AddVertex({0, 0, kTipHeight});
  MekVertex &low = builder.AddVertex({10, 0, 0}), &high = builder.AddVertex(MekMathO + 10 * slanted);
  MekEdge& out = builder.AddEdge(*tip, low, builder.Make<MekLine>(MekMathO, MekMathI), 0, 10);
  // This edge runs from high to the tip against its line, hence the parameters from 10 down to 0.
  // Both lines start at the origin, so the tip is kTipHeight away from the end of each.
  MekEdge& back = builder.AddEdge(high, *tip, builder.Make<MekLine>(MekMathO, slanted), 10, 0);
  builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), {{{{out, 1}, {builder.AddSegment(low, high), 1}, {back, 1}}}});
  return builder.FinishSheet();
}

TEST_F(VertexTest, ANarrowTipMovesOntoItsEdgesInAnOrdinaryRunWithAStep) {
  const double noStep = MekTessSettings::DefaultStep;
  struct Case {
    double angle, step;
    int localMode;
    double height;
  };
  // The first case is the one in which the tip moves. Each of the others changes a single
  // condition, the angle, the step or the local mode, and the tip must then keep its height.
  for (const Case& run : {Case{0.04, 2.0, kLocalOff, 0.0},
                          {0.06, 2.0, kLocalOff, kTipHeight},
                          {0.04, noStep, kLocalOff, kTipHeight},
                          {0.04, 2.0, kLocalEdgeCaches, kTipHeight}}) {
    MekVertex* tip = nullptr;
    const SampleBody wedge = MakeWedge(run.angle, tip);
    const auto tessOperator = MakeOperator(wedge._Body, MekTessSettings(0.1, run.step), Regime::kConfigured);
    tessOperator->SetMaxDim(0);
    NotingStore store(run.localMode);
    ASSERT_EQ(tessOperator->Run(store), MekTessDiagnosticDone);
    // The heights are compared exactly: the tip either takes the edges' height of 0 or is left
    // untouched.
    EXPECT_EQ(tessOperator->GetBigBox()->FindVertex(tip)->GetSpacePoint()->GetZ(), run.height) << run.angle;
  }
}

TEST_F(VertexTest, TheFormOfTheResultFollowsTheFormatAndThePlace) {
  // Notes p for a point, f for a point with its face, and i for an iterator.
  struct FormStore : MekTessStore {
    void StoreVertex(MekVertex*, bool, MekTessVertexIter*) override { _Forms += 'i'; }
    void StoreVertex(MekVertex*, const MekMathPoint*, bool, MekFace* face, int) override { _Forms += face ? 'f' : 'p'; }
    std::string _Forms;
  };
  const auto formsOf = [](const SampleBody& body, MekCell* vertex) {
    const auto tessOperator = MakeOperator(body._Body, MekTessSettings(body._Sag));
    FormStore store;
    tessOperator->Run(store);
    // Each request sets the format for the delivery that follows, so the letters stand in the
    // order of this list. A result of exactly four letters also shows that the run itself
    // delivered no vertex.
    for (const auto ask : {&MekTessStore::AskForVertexDataAsPoints, &MekTessStore::AskForVertexDataAsPointsFaceM,
                           &MekTessStore::AskForVertexDataAsPointsFaceP, &MekTessStore::AskForVertexDataAsPoec}) {
      (store.*ask)();
      tessOperator->GetVertex(MekCast<MekVertex>(vertex), store);
    }
    return store._Forms;
  };

  const SampleBody wire = MakeBuiltInBody("wire"), box = MakeBuiltInBody("box");
  const SampleBody sheet = MakeBuiltInBody("face_with_inner_cells");
  EXPECT_EQ(formsOf(wire, wire._Body->GetVertices()[0]), "ppii");
  EXPECT_EQ(formsOf(box, box._Body->GetVertices()[0]), "piii");
  // The vertex is taken from the face's last boundary, as a cell inside the face and not on its
  // outline. It is the one place here where a point comes with its face.
  EXPECT_EQ(formsOf(sheet, sheet._Body->GetFaces()[0]->GetBoundaries().back()._Domain->GetCells()[0]._Cell), "pffi");
}

}  // namespace
