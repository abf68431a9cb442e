/*
 * Gives the run tests a store that records deliveries, a function that builds operators, and a
 * fixture that checks what a test leaves behind. A test builds an operator, passes a NotingStore
 * to Run and the Get calls, and then compares the store's public members with the model's own
 * cells.
 */
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/RunState.h"

// Notes what it is given, in order. SetFaceKo is noted as a null face.
class NotingStore : public MekTessStore {
 public:
  // Asks for curve data as doubles, the form that the StoreEdge and StoreCurve overrides below can
  // note.
  explicit NotingStore(int localMode = kLocalOff) : _LocalMode(localMode) { AskForCurveDataAsDoubles(); }

  int UseLocalTessellation() override { return _LocalMode; }
  void SetFaceKo() override { _Faces.push_back(nullptr); }

  void StoreVertex(MekVertex* vertex, const MekMathPoint*, bool, MekFace*, int) override {
    _Vertices.push_back(vertex);
  }
  // Copies the coordinates, three to a point. A later delivery of the same edge replaces its
  // polyline but adds another entry to the list of edges.
  void StoreEdge(MekEdge* edge, bool, int count, double* xyz) override {
    _Edges.push_back(edge);
    _Polylines[edge].assign(xyz, xyz + 3 * count);
  }
  void StoreEdge(MekEdge* edge, bool isInput, int count, double* xyz, MekTessEdgeIncrInfo*) override {
    StoreEdge(edge, isInput, count, xyz);
  }
  void StoreCurve(MekCurve* curve, int count, double* xyz) override { _Polylines[curve].assign(xyz, xyz + 3 * count); }
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int points, MekTessPointIter*, int,
                 MekTessStripeIter*, int, MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*) override {
    _Faces.push_back(face);
    // Holds the count from the latest delivery of the face.
    _PointCounts[face] = points;
    _Flags[face] = flags;
  }

  int _LocalMode;
  std::vector<const MekGeometry*> _Vertices, _Edges, _Faces;
  std::map<const MekGeometry*, std::vector<double>> _Polylines;
  std::map<const MekGeometry*, int> _PointCounts;
  std::map<const MekGeometry*, MekTessFaceFlags> _Flags;
};

// The body may be null; a test then adds cells or geometry itself, or lets the store name them.
inline std::unique_ptr<MekTessOperator> MakeOperator(MekBody* body, const MekTessSettings& settings,
                                                     Regime regime = Regime::kNoConfiguration) {
  return std::make_unique<MekTessOperator>(nullptr, body, settings, ConfigurationOf(regime).Get(), "test");
}

// Also requires that the test leaves no parameter transaction open.
class OperatorFixture : public RunStateTest {
 protected:
  ~OperatorFixture() override { EXPECT_EQ(MekTessParameters::GetCurrentParameters(false), nullptr); }
};
