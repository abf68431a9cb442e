/*
 * Sets up settings, tolerances, container and samplers for sampling single curves and edges in
 * tests, and measures the polylines that result. A curve comes from the container, is handed to
 * the sampler and then discretized, and its points form a chain that the free functions below walk
 * from the first point on. Measuring compares that chain with the geometry itself, independently
 * of the sampler's own criterion.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "platform/topology/MekEdge.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/sampling/MekTessBodySamplerRIX.h"
#include "tessellation/sampling/curve/ChordalSteps.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"

// As much of a run as it takes to sample curves and edges.
class CurveRun {
 public:
  explicit CurveRun(const MekTessSettings& settings)
      : _Settings(settings), _Tolerances(Publish(settings)), _Samplers(settings, _Tolerances, &_Container) {}

  MekTessContainer& Container() { return _Container; }
  MekTessCurveSampler& Sampler() { return *_Samplers.GetCurveSampler(); }

  // Returns the curve in the type it was given, so that a test can go on with a class of its own.
  template <class Curve>
  Curve& Sample(Curve& curve) {
    Sampler().SetCurve(&curve);
    Sampler().Discretize(&_Container);
    return curve;
  }

  MekTessCurve& Sample(MekCurve& curve, double start, double end) {
    return Sample(*_Container.GetCurve(curve, curve.CreateParam(start), curve.CreateParam(end)));
  }

  // The edge's object, with its vertices in place and no polyline yet.
  MekTessEdge& Prepare(MekEdge& edge) {
    MekTessEdge& object = *_Container.GetEdge(edge, true);
    // A vertex that already has its point, such as one shared with an edge prepared earlier, is
    // not run again.
    for (MekTessVertex* vertex : {object.GetStartVertex(), object.GetEndVertex()})
      if (!vertex->GetSpacePoint()) vertex->Run(_Settings.GetParameters(), _Tolerances, _Samplers, nullptr);
    return object;
  }

  // Samples again, as the repair of crossing edges does.
  void Refine(MekTessCurve& curve, double sagFactor, bool keepPoints) {
    MekTessSamplerData finer(*_Samplers.GetSamplingData(), sagFactor, MekTessSamplerData::kKeepStep, false);
    Sampler().ChangeSamplerData(&finer);
    curve.ReInit(keepPoints);
    Sampler().SetCurve(&curve);
    Sampler().ReDiscretize(&_Container);
    // The finer data is local to this call, so the sampler must be given the run's own data back
    // before returning.
    Sampler().ChangeSamplerData(_Samplers.GetSamplingData());
  }

 private:
  // Static, as it runs while the members are still being constructed.
  static MekTessToleranceSet Publish(const MekTessSettings& settings) {
    const MekTolerance& tolerance = MekGetDefaultTolerance();
    const auto tolerances = MekTessToleranceSet::ForSag(tolerance.GetResolution(), settings.GetSag(), false);
    MekTessInfo::Initialize(settings.GetParameters(), tolerances, tolerance);
    return tolerances;
  }

  // Members are constructed in this order: the tolerances are published first, and the samplers
  // come last because they take the tolerances and the container.
  MekTessSettings _Settings;
  MekTessToleranceSet _Tolerances;
  MekTessContainer _Container{nullptr};
  MekTessBodySamplerRIX _Samplers;
};

inline std::vector<double> ParametersOf(const MekTessCurve& curve) {
  std::vector<double> parameters;
  for (const MekTessPointOnCurve* point = curve.GetFirstPoint(); point; point = point->GetNext())
    parameters.push_back(point->GetParameter());
  return parameters;
}

struct PolylineMeasures {
  double sag = 0;
  double longestSegment = 0;
};

// By dense samples of the geometry, against the segments as they are delivered.
inline PolylineMeasures Measure(const MekTessCurve& polyline, const MekCurve& curve) {
  constexpr int kSamples = 24;
  PolylineMeasures measures;
  // Needs at least one point; a single one has no segment and leaves both measures at 0.
  for (const MekTessPointOnCurve* start = polyline.GetFirstPoint(); start->GetNext(); start = start->GetNext()) {
    const MekTessPointOnCurve* const end = start->GetNext();
    const MekMathPoint &from = *start->GetSpacePoint(), &to = *end->GetSpacePoint();
    measures.longestSegment = std::max(measures.longestSegment, from.DistanceTo(to));
    // Both ends are sampled too, so a point that does not lie at its own parameter counts as sag.
    for (int index = 0; index <= kSamples; ++index) {
      const double parameter = std::lerp(start->GetParameter(), end->GetParameter(), 1.0 * index / kSamples);
      const MekMathPoint point = curve.EvalPoint(curve.CreateParam(parameter));
      // The distance is to the segment, not to its endless line, so a curve that overshoots an end
      // is noticed.
      measures.sag = std::max(measures.sag, std::sqrt(MekTessSquareDistToSegment(point, from, to)));
    }
  }
  return measures;
}
