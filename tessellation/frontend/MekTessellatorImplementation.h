#pragma once

#include <optional>

#include "platform/math/MekMathPoint.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessFanIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/results/MekTessPolyEdgeIter.h"
#include "tessellation/results/MekTessPolyIter.h"
#include "tessellation/results/MekTessStripeIter.h"
#include "tessellation/results/MekTessTrianIter.h"
#include "tessellation/store/MekTessStore.h"

// The work behind every front end. The facade pushes results to a store; this class is that store, and turns each
// delivery into the answer to the request that caused it.
class MekTessellatorImplementation final : public MekTessStore, public MekPooled {
 public:
  // The last curve or edge that was asked for, in the one form that was asked for; empty when nothing came.
  struct Polyline {
    int count = 0;
    float* floats = nullptr;
    double* doubles = nullptr;
    MekMathSetOfPointsND* points = nullptr;
    MekMathSetOfPointsND* parameters = nullptr;
  };

  // Where a face request puts its answers. Only the orientation may be null.
  struct FaceOutputs {
    bool& isPlanar;
    MekTessPointIter** points;
    MekTessStripeIter** strips;
    MekTessFanIter** fans;
    MekTessPolyIter** polygons;
    MekTessTrianIter** triangles;
    short* orientation;
  };

  MekTessellatorImplementation(double sag, double step, double maxAngle, const char* caller,
                               MekSoftwareConfiguration* configuration);
  ~MekTessellatorImplementation() override;

  void SetBody(MekBody* body) { _Facade.SetBody(body); }
  void SetAgregatingBodyForFaces(MekBody* body);
  // A cell that is not in the aggregating body is reported, and added all the same.
  void AddEdge(MekEdge* edge);
  void AddFace(MekFace* face);
  void AddCurve(MekCurve* curve, const MekCrvLimits& limits) { _Facade.AddCurve(curve, limits); }
  void AddSurface(MekSurface* surface, const MekSurLimits& limits) { _Facade.AddSurface(surface, limits); }
  void SetPoly(MekTessInFaceSurfacePoly* polygon);

  void SetStep(double step) { _Facade.SetStep(step); }
  void SetOutputMode(MekTessOutputMode mode) { _Facade.SetOutputMode(mode); }
  // Makes every later run a local tessellation for display.
  void ForceNewArchi() { _IsLocalForDisplay = true; }

  void Run() { _Facade.Run(*this); }
  void RunPoly() { _Facade.RunPoly(*this); }

  // Leaves the point as it is when the vertex delivers nothing.
  void Get0D(MekVertex* vertex, MekMathPoint* point);

  // Geometry is a MekEdge or a MekCurve.
  template <class Geometry>
  void Get1D(Geometry* geometry, int& count, float** xyz) {
    AskForCurveDataAsFloats();
    *xyz = Request(geometry).floats;
    count = _Polyline.count;
  }
  template <class Geometry>
  void Get1D(Geometry* geometry, int& count, double** xyz) {
    AskForCurveDataAsDoubles();
    *xyz = Request(geometry).doubles;
    count = _Polyline.count;
  }
  template <class Geometry>
  void Get1D(Geometry* geometry, MekMathSetOfPointsND** points, MekMathSetOfPointsND** parameters) {
    AskForCurveDataAsPoints();
    *points = Request(geometry).points;
    *parameters = _Polyline.parameters;
  }
  void Get1D(MekEdge* edge, MekTessEdgeIter** uses);

  void Get2D(MekFace* face, const FaceOutputs& outputs);
  void Get2D(MekSurface* surface, const FaceOutputs& outputs);
  // The iterators are null until a polygon input has delivered a mesh.
  void Get2D(MekTessInFaceSurfacePoly* polygon, const FaceOutputs& outputs);

  // --- The store ---

  int UseLocalTessellation() override { return _IsLocalForDisplay ? kLocalKeepContainer : kLocalOff; }
  int GeomVisu() override { return _IsLocalForDisplay; }

  using MekTessStore::StoreEdge;
  using MekTessStore::StoreFace;
  using MekTessStore::StoreVertex;
  void StoreVertex(MekVertex*, const MekMathPoint* point, bool, MekFace*, int) override;
  void StoreEdge(MekEdge*, bool, MekTessEdgeIter* uses) override;
  void StoreEdge(MekEdge*, bool, int count, float* xyz) override { StoreCurve(nullptr, count, xyz); }
  void StoreEdge(MekEdge*, bool, int count, double* xyz) override { StoreCurve(nullptr, count, xyz); }
  void StoreEdge(MekEdge*, bool, int count, MekMathSetOfPointsND* points, MekMathSetOfPointsND* parameters, MekFace*,
                 int*) override {
    StoreCurve(nullptr, count, points, parameters);
  }
  void StoreCurve(MekCurve*, int count, float* xyz) override { _Polyline = {.count = count, .floats = xyz}; }
  void StoreCurve(MekCurve*, int count, double* xyz) override { _Polyline = {.count = count, .doubles = xyz}; }
  void StoreCurve(MekCurve*, int count, MekMathSetOfPointsND* points, MekMathSetOfPointsND* parameters) override;
  void StoreFace(MekGeometry*, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles) override;

 private:
  struct FaceIterators {
    MekTessPointIter points;
    MekTessStripeIter strips;
    MekTessFanIter fans;
    MekTessPolyIter polygons;
    MekTessTrianIter triangles;
  };

  template <class Geometry>
  const Polyline& Request(Geometry* geometry) {
    _Polyline = {};
    _Facade.GetEdge(geometry, *this);
    return _Polyline;
  }
  void CheckMembership(const MekCell* cell) const;
  void HandOut(const FaceOutputs& outputs);

  MekTessellate _Facade;
  MekBody* _AgregatingBody = nullptr;
  bool _IsLocalForDisplay = false;

  std::optional<MekMathPoint> _VertexPoint;
  Polyline _Polyline;
  bool _HasUsedScratchSets = false;
  MekTessEdgeIter _ExactEdgeUses;
  MekTessPolyEdgeIter _PolyhedralEdgeUses;
  MekTessEdgeIter* _EdgeUses = &_ExactEdgeUses;
  std::optional<FaceIterators> _Face;
  short _Orientation = 1;
  bool _IsPlanar = false;
};
