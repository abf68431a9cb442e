#pragma once

#include <cstddef>
#include <memory>

#include "platform/system/MekList.h"

class MekCell;
class MekCurve;
class MekEdge;
class MekFace;
class MekGeometry;
class MekMathPoint;
class MekMathSetOfPointsND;
class MekSurface;
class MekTessEdgeIncrInfo;
class MekTessEdgeIter;
class MekTessEdgeIterNux;
class MekTessFaceIncrInfo;
class MekTessFanIter;
class MekTessFanIterNux;
class MekTessIsoIter;
class MekTessIsoLine;
class MekTessMemoryManager;
class MekTessOutHlr;
class MekTessPointIter;
class MekTessPointIterNux;
class MekTessPointOnEdgeCache;
class MekTessPointPolyIter;
class MekTessPolyIter;
class MekTessPolyIterNux;
class MekTessStripeIter;
class MekTessStripeIterNux;
class MekTessTrianIter;
class MekTessTrianIterNux;
class MekTessVertexIter;
class MekVertex;

struct MekTessConstant {
  // How polylines are delivered. From kCurveOnFacesOrPoints on, an edge that bounds a meshed face comes as an iterator.
  enum CurveOutputFormat : int {
    kCurvePoints = 0,   // Two process-wide point sets, valid until the next such delivery anywhere.
    kCurveFloats = 1,   // x, y, z of each point in the store's buffer, valid until its next use.
    kCurveDoubles = 2,  // Likewise.
    kCurveOnFacesOrPoints = 3,
    kCurveOnFacesOrFloats = 4,
    kCurveOnFacesOrDoubles = 5,
    kCurveFloatsUV = 6,  // Other edges come as floats with an empty iterator; bare curves do not come at all.
  };

  enum VertexOutputFormat : int {
    kVertexPoints = 0,
    kVertexOnFacesOrPoint = 1,     // An iterator over the faces; a vertex in one face or in none comes as a point.
    kVertexOnFacesOrIterator = 2,  // Likewise, but a vertex on no face comes as an iterator too.
    kVertexOnEdgeCurves = 3,
  };
};

// What comes with every face.
struct MekTessFaceFlags {
  // False for a face that this run did not set up: its counts are 0 and its iterators null.
  bool isNew;
  // Whether a body gave the face its orientation.
  bool isOrientedByBody;
  // 1 or -1. In a run with a body or an aggregating body, this times a point's normal points out of the material.
  // In a run with neither it is always 1.
  short orientation;
  bool isPlanar;
};

// The channel between a run and its caller: derive from it and override what you need. The run first asks it for
// advice; the result getters of MekTessellate then call it with each result. By default it ignores everything.
//
// Iterators are valid only during the call that passes them. `isInput` tells a cell that the run was asked for from
// one that it only met on a boundary. The forms with incremental information replace the others in incremental runs.
class MekTessStore {
 public:
  MekTessStore();
  // Copies take the two formats only.
  MekTessStore(const MekTessStore& other);
  MekTessStore& operator=(const MekTessStore& other);
  virtual ~MekTessStore();

  // --- Formats; each delivery reads the current one ---

  void AskForCurveDataAsPoints() { _CurveFormat = MekTessConstant::kCurvePoints; }
  void AskForCurveDataAsFloats() { _CurveFormat = MekTessConstant::kCurveFloats; }
  void AskForCurveDataAsDoubles() { _CurveFormat = MekTessConstant::kCurveDoubles; }
  void AskForCurveDataAsPointsFace() { AskForCurveDataAsPointsFaceP(); }
  void AskForCurveDataAsPointsFaceP() { _CurveFormat = MekTessConstant::kCurveOnFacesOrPoints; }
  void AskForCurveDataAsPointsFaceF() { _CurveFormat = MekTessConstant::kCurveOnFacesOrFloats; }
  void AskForCurveDataAsPointsFaceD() { _CurveFormat = MekTessConstant::kCurveOnFacesOrDoubles; }
  void AskForCurveDataAsFloatsUV() { _CurveFormat = MekTessConstant::kCurveFloatsUV; }
  MekTessConstant::CurveOutputFormat HowShouldIOutputCurveData() const { return _CurveFormat; }

  void AskForVertexDataAsPoints() { _VertexFormat = MekTessConstant::kVertexPoints; }
  void AskForVertexDataAsPointsFaceM() { _VertexFormat = MekTessConstant::kVertexOnFacesOrPoint; }
  void AskForVertexDataAsPointsFaceP() { _VertexFormat = MekTessConstant::kVertexOnFacesOrIterator; }
  void AskForVertexDataAsPoec() { _VertexFormat = MekTessConstant::kVertexOnEdgeCurves; }
  MekTessConstant::VertexOutputFormat HowShouldIOutputVertexData() const { return _VertexFormat; }

  // The store's one buffer, grown to at least this size. Its contents do not survive growth.
  void* GiveBuffer(std::size_t bytes);
  // The name of the arena that holds the buffer.
  virtual const char* GetMemoryManagerName() { return nullptr; }

  // --- Advice to the run ---

  // Cells put in the list are tessellated in place of the body's.
  virtual void WhichCellsDoYouNeed(MekListPtr<MekCell>& /*cells*/) {}
  // False leaves a cell of the body out.
  virtual bool DoYouNeed(MekCell* /*cell*/) { return true; }
  // The kind of run, a MekTessLocalMode. For this and the next, a negative answer keeps the process-wide setting.
  virtual int UseLocalTessellation() { return 0; }
  // 1 when the mesh is for display.
  virtual int GeomVisu() { return 0; }
  // Appends a rough cost of tessellating each cell that is not null. Answers 0.
  virtual int CombienCaCoute(const MekListPtr<MekCell>* cells, double sag, MekRawCollint& costs);

  // --- The store's own cache of edges ---

  virtual bool IsCacheAvailable(MekEdge* /*edge*/) { return false; }
  // Before an edge is sampled, the store may supply its points (x, y, z each) and their parameters, scaled to run
  // from 0 to 1, and a chain with their data on the faces. All three stay the store's.
  virtual void SetEdge(MekEdge* edge, int& count, double*& points, double*& parameters,
                       MekTessPointOnEdgeCache*& cache);
  // After a local run has sampled an edge, the store may copy its points, their curve parameters and the chain.
  virtual void GetEdge(MekEdge* /*edge*/, int /*count*/, const double* /*points*/, const double* /*parameters*/,
                       MekTessPointOnEdgeCache* /*cache*/) {}

  // --- Vertices ---

  virtual void StoreVertex(MekVertex*, bool /*isInput*/, MekTessVertexIter*) {}
  virtual void StoreVertex(MekVertex*, const MekMathPoint*, bool /*isInput*/, MekFace*, int /*numberInFace*/) {}

  // --- Edges and bare curves ---

  virtual void StoreEdge(MekEdge*, bool /*isInput*/, MekTessEdgeIter*) {}
  virtual void StoreEdge(MekEdge*, bool /*isInput*/, int /*count*/, float* /*xyz*/) {}
  virtual void StoreEdge(MekEdge*, bool /*isInput*/, int /*count*/, float* /*xyz*/, MekTessEdgeIter*) {}
  virtual void StoreEdge(MekEdge*, bool /*isInput*/, int /*count*/, double* /*xyz*/) {}
  // The face and the numbers are always null.
  virtual void StoreEdge(MekEdge*, bool /*isInput*/, int /*count*/, MekMathSetOfPointsND* /*points*/,
                         MekMathSetOfPointsND* /*parameters*/, MekFace*, int* /*numbers*/) {}

  virtual void StoreEdge(MekEdge*, bool, MekTessEdgeIter*, MekTessEdgeIncrInfo*) {}
  virtual void StoreEdge(MekEdge*, bool, int, float*, MekTessEdgeIncrInfo*) {}
  virtual void StoreEdge(MekEdge*, bool, int, float*, MekTessEdgeIter*, MekTessEdgeIncrInfo*) {}
  virtual void StoreEdge(MekEdge*, bool, int, double*, MekTessEdgeIncrInfo*) {}
  virtual void StoreEdge(MekEdge*, bool, int, MekMathSetOfPointsND*, MekMathSetOfPointsND*, MekFace*, int*,
                         MekTessEdgeIncrInfo*) {}

  virtual void StoreCurve(MekCurve*, int /*count*/, float* /*xyz*/) {}
  virtual void StoreCurve(MekCurve*, int /*count*/, double* /*xyz*/) {}
  virtual void StoreCurve(MekCurve*, int /*count*/, MekMathSetOfPointsND* /*points*/,
                          MekMathSetOfPointsND* /*parameters*/) {}

  // --- Faces ---
  // The geometry is the modeller's face, or the surface when a bare surface or a polygon input was meshed. Each
  // iterator follows the number of its elements. Strips, fans and triangles together cover the face once.

  // The usual form.
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessStripeIter*, int,
                         MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*) {}
  // When the settings ask for iso lines too.
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessStripeIter*, int,
                         MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*, int, MekTessIsoIter*) {}
  // When they ask for iso lines only.
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessIsoIter*) {}
  // Index-only output: the points come through StorePoint.
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessStripeIter*, int, MekTessFanIter*, int,
                         MekTessPolyIter*, int, MekTessTrianIter*) {}
  // Hidden-line output.
  virtual void StoreFace(MekGeometry*, MekTessOutHlr*) {}

  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessStripeIter*, int,
                         MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*, MekTessFaceIncrInfo*) {}
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessStripeIter*, int,
                         MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*, int, MekTessIsoIter*,
                         MekTessFaceIncrInfo*) {}
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessPointIter*, int, MekTessIsoIter*,
                         MekTessFaceIncrInfo*) {}
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, MekTessStripeIter*, int, MekTessFanIter*, int,
                         MekTessPolyIter*, int, MekTessTrianIter*, MekTessFaceIncrInfo*) {}

  // The face that was just delivered could not be meshed.
  virtual void SetFaceKo() {}
  // The first line of a surface's grid; the others are linked to it.
  virtual void StoreSurface(MekTessIsoLine* /*firstLine*/, MekSurface*) {}

  // The store gives a point its number: once for all the faces that share the point, or face by face.
  // The two sides of a seam do not share the points between its ends.
  virtual void StorePoint(MekTessPointPolyIter*, int& /*number*/) {}
  virtual void StorePoint(MekTessPointPolyIter*, MekFace*, int& /*number*/) {}

  // --- Forms that older stores override; no run calls them ---

  virtual void StoreEdge(int /*cell*/, bool, int, MekMathSetOfPointsND*, MekMathSetOfPointsND*, MekFace*, int*) {}
  virtual void StoreEdge(int /*cell*/, bool, MekTessEdgeIterNux*) {}
  virtual void StoreFace(int /*cell*/, const MekTessFaceFlags&, int, MekTessPointIterNux*, int, MekTessStripeIterNux*,
                         int, MekTessFanIterNux*, int, MekTessPolyIterNux*, int, MekTessTrianIterNux*) {}
  virtual void StoreFace(MekGeometry*, const MekTessFaceFlags&, int, double*, double*, int, int*) {}

 private:
  MekTessConstant::CurveOutputFormat _CurveFormat = MekTessConstant::kCurvePoints;
  MekTessConstant::VertexOutputFormat _VertexFormat = MekTessConstant::kVertexPoints;
  std::unique_ptr<MekTessMemoryManager> _Arena;
  void* _Buffer = nullptr;
  std::size_t _Capacity = 0;
};
