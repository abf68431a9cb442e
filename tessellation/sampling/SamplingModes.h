#pragma once

// The run-wide choices that curve and surface sampling share, and the rounding of their point counts.

// Curved places are sampled to a fixed small angle, down to a minimum sag.
bool IsAdaptiveMode();

// The debug switch that gives regularisation mode 2 its earlier meaning.
bool UsesPreviousRegularization();

// The regularisation mode is 2 or 3, whatever that switch says.
bool RegularizesTriangleShapes();

// Mode 3, or mode 2 in its present meaning: segments are halved, never cut at an estimated place.
bool MakesGridsRegular();

// Mode 5: curves and grids are laid by marching along chords.
bool UsesChordalDiscretizers();

// The caller gave a function together with its context, or a discretiser object.
bool HasExternalCurveDiscretizer();
bool HasExternalSurfaceDiscretizer();

// A non-negative count as a whole number. Where the run asks for it, the count is first snapped to a multiple of
// epsilon, so that rounding noise cannot add or lose a point. The result may be too large for an int, or not a number.
double RoundCountUp(double count, double epsilon);
double RoundCountDown(double count, double epsilon);

// Whether a count converts to an int, with room for the end points. False for a value that is not a number.
inline bool FitsInInt(double count) { return count > -2147483640.0 && count < 2147483640.0; }
