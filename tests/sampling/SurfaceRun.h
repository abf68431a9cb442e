/*
 * Gives sampling tests surfaces to work on, lays a grid of iso-parametric lines over them and
 * measures how well that grid follows the surface. A test makes a surface, has it analysed and
 * laid through one run, and then reads the resulting lines by their parameters or by their
 * geometry. The container inside the run supplies both the tessellated surface and the sampler, so
 * the grid can be read only while the run lives.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "tessellation/sampling/surface/MekTessSurfaceRIX.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"
#include "tests/sampling/CurveRun.h"

// As much of a run as it takes to lay the grids of surfaces.
class SurfaceRun {
 public:
  explicit SurfaceRun(const MekTessSettings& settings) : _Run(settings) {}

  MekTessSurfaceSampler& Sampler() { return *_Run.Container().GetSurfaceSampler(); }

  MekTessSurface& Analyse(MekSurface& surface) { return *_Run.Container().CreateTessSurface(surface, nullptr); }

  // The sampler works on whichever surface it was last given, so SetSurface has to come before
  // Discretize. Taking an analysed surface lets a test adjust it between Analyse and this call.
  MekTessSurface& Lay(MekTessSurface& surface) {
    Sampler().SetSurface(&surface);
    Sampler().Discretize();
    return surface;
  }
  MekTessSurface& Lay(MekSurface& surface) { return Lay(Analyse(surface)); }

 private:
  CurveRun _Run;
};

// Makes and owns surfaces with limits.
class Surfaces {
 public:
  struct Box {
    double uLow, uHigh, vLow, vHigh;
  };

  template <class Surface, class... Arguments>
  Surface& Make(Box box, Arguments&&... arguments) {
    Surface& surface = *factory.Create<Surface>(std::forward<Arguments>(arguments)...);
    // The limits take both low ends first and then both high ends, whereas Box pairs low and high
    // for each parameter.
    surface.SetLimits({box.uLow, box.vLow, box.uHigh, box.vHigh, surface.GetParamReference()});
    return surface;
  }

  // A bicubic sheet of so many patches each way over 0..size, whose poles have that height.
  MekSurface& Sheet(double size, int patches, const std::function<double(double x, double y)>& height) {
    std::vector<double> knots;
    // Clamping the index repeats each end knot four times, so the sheet reaches its border poles.
    // With 12 patches over 100 there are 19 knots: four 0s, eleven inner ones 100/12 apart, and
    // four 100s.
    for (int index = -3; index <= patches + 3; ++index) knots.push_back(size * std::clamp(index, 0, patches) / patches);
    // The mean of three successive knots places the poles so that x and y equal the two
    // parameters. For 12 patches over 100 the first poles lie at 0, 2.78 and 8.33.
    const auto abscissa = [&](int pole) { return (knots[pole + 1] + knots[pole + 2] + knots[pole + 3]) / 3; };
    std::vector<MekMathPoint> poles;
    for (int row = 0; row < patches + 3; ++row)
      for (int column = 0; column < patches + 3; ++column)
        poles.push_back({abscissa(row), abscissa(column), height(abscissa(row), abscissa(column))});
    return Make<MekNurbsSurface>({0, size, 0, size}, MekBSplineBasis(3, knots), MekBSplineBasis(3, knots), poles);
  }

  // Flat but for one bump off its centre.
  MekSurface& BumpySheet() {
    return Sheet(100, 12,
                 [](double x, double y) { return 15 * std::exp(-(MekSquare(x - 30) + MekSquare(y - 60)) / 200); });
  }

  // Has to outlive every use of the references handed out by Make.
  MekGeoFactory factory;
};

inline std::vector<const MekTessIsoLine*> LinesOf(const MekTessSurface& surface) {
  std::vector<const MekTessIsoLine*> lines;
  for (const MekTessIsoLine* line = surface.GetFirstIsopar(); line; line = line->GetNext()) lines.push_back(line);
  return lines;
}

inline std::vector<double> ParametersOf(const MekTessSurface& surface) {
  std::vector<double> parameters;
  for (const MekTessIsoLine* line : LinesOf(surface)) parameters.push_back(line->GetParameter());
  return parameters;
}

inline std::vector<double> ParametersOf(const MekTessIsoLine& line) {
  std::vector<double> parameters;
  for (const MekTessPointOnSurface* point = line.GetFirstPoint(); point; point = point->GetNext())
    parameters.push_back(line.Along(*point));
  return parameters;
}

// By dense samples of the surface: over the segments of the lines, and over those from each point straight across to
// the neighbouring lines.
inline PolylineMeasures Measure(const MekTessSurface& grid) {
  constexpr int kSamples = 8;
  const MekSurface& surface = *grid.GetSurface();
  // Lines of a U grid hold u constant, so the parameter across the lines is u there and v
  // otherwise.
  const auto pointAt = [&](double across, double along) {
    return surface.EvalPoint(grid.GetDirection() == MekIsoParamU ? MekSurParam(across, along)
                                                                 : MekSurParam(along, across));
  };
  PolylineMeasures measures;
  const auto add = [&](double across, double along, double toAcross, double toAlong) {
    const MekMathPoint from = pointAt(across, along), to = pointAt(toAcross, toAlong);
    measures.longestSegment = std::max(measures.longestSegment, from.DistanceTo(to));
    // The ends lie on the chord by construction, so only the seven inner eighths are sampled. The
    // index is a double to keep the division from truncating.
    for (double index = 1; index < kSamples; ++index) {
      const MekMathPoint point =
          pointAt(std::lerp(across, toAcross, index / kSamples), std::lerp(along, toAlong, index / kSamples));
      measures.sag = std::max(measures.sag, std::sqrt(MekTessSquareDistToSegment(point, from, to)));
    }
  };
  for (const MekTessIsoLine* line : LinesOf(grid)) {
    const std::vector<double> along = ParametersOf(*line);
    for (std::size_t index = 0; index < along.size(); ++index) {
      if (index > 0) add(line->GetParameter(), along[index - 1], line->GetParameter(), along[index]);
      for (const MekTessIsoLine* other : {line->GetPrevious(), line->GetNext()})
        if (other) add(line->GetParameter(), along[index], other->GetParameter(), along[index]);
    }
  }
  return measures;
}
