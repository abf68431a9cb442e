#pragma once

#include <array>
#include <span>
#include <vector>

#include "tessellation/sampling/edge/MekTessEdgeCurve.h"

class MekEdge;
class MekEdgeUsePolygonalAttr;
class MekTessContour;
class MekTessFace;
class MekTessPoint;
class MekTessVertex;

// What ties an edge to the mesh of one of its faces. The use is free while it has no contour.
struct MekTessEdgeUse {
  static constexpr unsigned char kNoSense = 255;

  MekTessFace* face = nullptr;
  MekTessContour* contour = nullptr;  // runs along the edge in that face
  MekPCurve* pcurve = nullptr;
  unsigned char sense = kNoSense;
};

// A run of extra points on an edge, with the known point before it and the known point after it.
using MekTessExtraPointChain = std::vector<MekTessPoint*>;

// The mesh object of a modeller edge: its polyline, its two vertices, its uses by at most two faces, and what an
// incremental run needs to keep a new face mesh watertight against a polyline that is already known.
class MekTessEdge final : public MekTessEdgeCurve {
 public:
  // Makes p-curves on the given surface, or on all when it is null. isInput comes back with every result.
  // A polyhedral edge has neither vertices, edge curve nor sampler.
  MekTessEdge(MekEdge* edge, bool isInput, MekTessVertex* startVertex, MekTessVertex* endVertex,
              MekEdgeCurve* edgeCurve, const MekCrvParam& start, const MekCrvParam& end, MekTessCurveSampler* sampler,
              MekTessContainer* container, MekSurface* surface);

  MekEdge* GetEdge() const { return _Edge; }
  MekTessVertex* GetStartVertex() const { return _StartVertex; }
  MekTessVertex* GetEndVertex() const { return _EndVertex; }
  bool IsACurve() const override { return false; }
  const char* GetId() const override;
  unsigned int GetTag() const override;

  // --- Face uses, numbered 1 and 2. Any other number reads as an empty use and is ignored when written. ---

  const MekTessEdgeUse& GetUse(int use) const { return use == 1 || use == 2 ? _Uses[use - 1] : kEmptyUse; }
  // Fills the first free use and gives its number, or 0 when both are taken. sameFace tells a seam's second use.
  int AddContourEdge(MekTessFace* face, MekTessContour* contour, MekPCurve* pcurve, unsigned char sense,
                     bool& sameFace);
  void SetContourEdge(int use, MekTessFace* face, MekTessContour* contour, MekPCurve* pcurve, unsigned char sense);
  MekTessContour* GetContourEdge(int use) const { return GetUse(use).contour; }
  // For a use made of one-bar contours, the contour across its first bar; otherwise null.
  MekTessContour* GetContourEdgeTwin(int use) const;
  // Counts from 0, unlike the others.
  MekTessFace* GetFaceAdj(int index) const { return index == 0 || index == 1 ? _Uses[index].face : nullptr; }

  // --- The polyline ---

  // The ends take the positions of the vertices, whatever is given.
  void GetExtremities(MekTessPointOnCurve*& first, MekTessPointOnCurve*& last, MekTessContainer* container,
                      MekMathPoint* startPoint = nullptr, MekMathPoint* endPoint = nullptr) override;
  // Always 0, for older callers; GetCountPoints gives the size of the polyline.
  int GetNbPt() const { return 0; }
  // Also frees both uses.
  void ReInit(bool keep) override;
  // The ends of the chain of samples on that p-curve's surface; null when the edge has no such p-curve.
  MekTessPointOnSurface* GetFirstPointOnSurface(const MekPCurve* pcurve) const;
  MekTessPointOnSurface* GetLastPointOnSurface(const MekPCurve* pcurve) const;
  // Whether, on every face, the polyline stays on one iso line.
  bool AllPCurvesIsopars() const;
  // How far a point lies from the edge curve at the point's own parameter.
  double GetDistanceWToXYZ(const MekTessPoint& point) const;
  double GetDistanceWToXYZ(const MekTessPointOnCurve& point) const;

  // The mesh points along the edge in a face, in the order of the face's contour; none when the face has no use.
  std::vector<MekTessPoint*> GetListOfTessPoints(const MekTessFace* face, bool withExtras) const;
  // For a polyhedral face: the numbers, in that face's mesh, of the points along the edge.
  int GetNumberOfPolyPoints(const MekTessFace* face) const;
  std::vector<int> GetPolyPoints(const MekTessFace* face) const;

  // --- Known polylines. An extra point is a mesh point along the edge that the known polyline lacks; its index is its
  // position, from 1, along the face's contour. ---

  // The attribute that holds the edge's known polyline, if it has one with at least a point.
  MekEdgeUsePolygonalAttr* KnownEdgeAttrib() const;

  enum CacheOutcome { kPolylineComplete = 0, kPolylineToRebuild = 1 };
  // With a cached chain, makes the polyline equal to it. Otherwise keeps the polyline only if it has exactly these
  // parameters, given from 0 at its first point to 1 at its last.
  CacheOutcome SetDiscretizationFromCache(MekTessPointOnEdgeCache* chain, int count, const double* parameters);

  // Whether the face's points along the edge are the known polyline plus extra points that are free to move. If so,
  // these are appended, with their indexes and, on request, their chains.
  bool GetExtraPoints(const MekTessFace* face, std::vector<MekTessPoint*>& extras, std::vector<int>& indexes,
                      std::vector<MekTessExtraPointChain>* chains = nullptr) const;
  // Moves the extra points, all or none, onto the known polyline, marks them and appends their chains. checkOnly marks
  // them where they are. True when the face now fits the known polyline.
  bool MakeWaterTight(const MekTessFace* face, bool checkOnly, std::vector<MekTessExtraPointChain>& chains);
  bool DidFailToMakeWaterTight() const { return _FailedToMakeWaterTight; }

  bool IsPointIndexMarkedAsExtra(int index) const;
  void MarkExtraPointIndex(int index) { _ExtraPointIndexes.push_back(index); }
  bool HasInputMeshChanged() const { return _InputMeshChanged; }
  void FlagInputMeshChanged() { _InputMeshChanged = true; }

  // --- Results, in the curve format that the store asks for. In an incremental run all are GetIncrResult. ---

  void GetResult(MekTessStore& store) override;
  // The polyline as the first face's mesh has it, with what the run did to it.
  void GetIncrResult(MekTessStore& store);
  // The polyline that a polyhedral edge already has.
  void GetResultForPoly(MekTessStore& store);

 private:
  static constexpr MekTessEdgeUse kEmptyUse = {};

  bool HasParametersOf(const MekTessPointOnEdgeCache* chain) const;
  bool HasNormalizedParameters(std::span<const double> parameters) const;
  MekTessPointOnSurface* FindPointOnSurface(const MekTessPointOnCurve* point, const MekPCurve* pcurve) const;
  double DistanceToCurveAt(const MekMathPoint& position, double parameter) const;

  MekEdge* _Edge;
  MekTessVertex* _StartVertex;
  MekTessVertex* _EndVertex;
  std::array<MekTessEdgeUse, 2> _Uses;
  std::vector<int> _ExtraPointIndexes;
  bool _IsInput;
  bool _FailedToMakeWaterTight = false;
  bool _InputMeshChanged = false;
};
