#pragma once

// The run-wide choices that curve and surface sampling share.

#include <algorithm>
#include <cmath>

#include "platform/math/MekMathConstants.h"
#include "tessellation/core/RunRules.h"

// Curved places are sampled to a fixed small angle, down to a minimum sag.
inline bool IsAdaptiveMode() { return MekTessInfo::TessAdaptiveQuality() > 0 || MekTessSwitches::CurvatureProfile; }

// The debug switch that gives the even-grid mode its earlier meaning.
inline bool UsesPreviousRegularization() { return MekTessSwitches::PreviousRegul2; }

// An even or a fitted grid is asked for, whatever that switch says.
inline bool AsksForEvenGrid() {
  const int mode = MekTessInfo::TessRegularize();
  return mode == kRegularizeEvenGrid || mode == kRegularizeFittedGrid;
}

// A fitted grid, or an even one in its present meaning: segments are halved, never cut at an estimated place.
inline bool MakesGridsRegular() {
  const int mode = MekTessInfo::TessRegularize();
  return mode == kRegularizeFittedGrid || (mode == kRegularizeEvenGrid && !UsesPreviousRegularization());
}

// In the even-grid mode, no cell may be longer than so many times its width.
inline bool LimitsAspectRatio() { return MekTessInfo::TessRegularize() == kRegularizeEvenGrid; }
inline double LargestAspectRatio() { return MekTessInfo::Get_TessRegularizeParam(1); }

// The grid covers the face's own limits, and all its lines and boundary points stay in the mesh.
inline bool FitsGridsToFaces() { return MekTessInfo::TessRegularize() >= kRegularizeFittedGrid; }

// With so large a sag the criterion would drop the very points that the even grid of a face wants to meet.
inline bool KeepsGridPoints() {
  const double sag = std::min(MekTessInfo::GetSag1D(), MekTessInfo::GetSag2D());
  return AsksForEvenGrid() && sag > 3 * MekTessInfo::GetMekTolerance().GetScale();
}

inline bool RemovesUselessPointsAfterRefining() {
  return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_Disc_RemoveUselessPoints);
}

// Curves and grids are laid by marching along chords.
inline bool UsesChordalDiscretizers() { return MekTessInfo::TessRegularize() == kRegularizeChordalGrid; }

// The caller gave a function together with its context, or a discretiser object.
inline bool HasExternalCurveFunction() {
  return MekTessInfo::Get_ExternalDiscretization() && MekTessInfo::Get_ContextForExternalDiscretization();
}
inline bool HasExternalCurveDiscretizer() { return HasExternalCurveFunction() || MekTessInfo::Get_CurveDiscretizer(); }
inline bool HasExternalSurfaceFunction() {
  return MekTessInfo::Get_ExternalSurfaceDiscretization() && MekTessInfo::Get_ContextForExternalSurfaceDiscretization();
}
inline bool HasExternalSurfaceDiscretizer() {
  return HasExternalSurfaceFunction() || MekTessInfo::Get_SurfaceDiscretizer();
}

// The length, move or width that stands for no limit.
inline double NoLimit() { return MekTessInfo::GetMekTolerance().GetScale() * MekMathInfinite; }

// Whether a count converts to an int with room for a few more points. False for a value that is not a number.
inline bool FitsInInt(double count) { return std::abs(count) < 2.0e9; }
