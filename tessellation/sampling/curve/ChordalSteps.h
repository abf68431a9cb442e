#pragma once

// Marching along a curve or an iso line by chords that stay within a sag. None of these raises an error.

class MekCrvLimits;
class MekCrvParam;
class MekCurve;
class MekMathPoint;
class MekTessSurfaceEval;

// Codes above kChordalStepTaken are failures.
enum MekTessChordalStepCode {
  kChordalEndReached = -1,
  kChordalStepTaken = 0,
  kChordalNoCurve = 1,
  kChordalNoLimits = 2,
  kChordalNullLength = 3,
  kChordalStillTooLong = 4,
  kChordalNoSignChange = 5,
};

enum MekTessChordalMoveCode {
  kChordalMoveNoCurve = -1,
  kChordalMoveFound = 0,
  kChordalMoveStraight = 1,
  kChordalMoveDegenerate = 2,
};

// One step upwards from current, towards the high limit. It gives the next parameter, its point and the chord's length.
// The steps bound the first guess, in parameter; maxLength bounds the chord. Samples outside 3..9 count as 5.
MekTessChordalStepCode MekTessChordalCurveStep(const MekCurve* curve, const MekCrvLimits* limits,
                                               const MekCrvParam& current, double sag, double minStep, double maxStep,
                                               MekMathPoint& point, MekCrvParam& next, double& distance, int samples,
                                               double maxLength);
// The same along the evaluator's current iso line, whose two end parameters are in limits.
MekTessChordalStepCode MekTessChordalIsoLineStep(const MekTessSurfaceEval* line, const double* limits, double current,
                                                 double sag, double minStep, double maxStep, MekMathPoint& point,
                                                 double& next, double& distance, int samples, double maxLength);

// The parameter move whose chord has the given sag on the osculating circle; 0 unless one is found.
MekTessChordalMoveCode MekTessChordalCurveMove(const MekCurve* curve, const MekCrvParam& parameter, double sag,
                                               double& move);
MekTessChordalMoveCode MekTessChordalIsoLineMove(const MekTessSurfaceEval* line, double parameter, double sag,
                                                 double& move);

// The number of points, both ends included, of a circular arc between two angles. An angle or step of 0 is no limit.
// A count beyond the range of an int becomes 1500 intervals.
int MekTessArcNbPoints(double radius, double startAngle, double endAngle, double sag, double angle, double step);

double MekTessSquareDistToSegment(const MekMathPoint& point, const MekMathPoint& start, const MekMathPoint& end);

// Answers 0, or -1 when the corners span no plane: the squared length of their normal is below threshold.
int MekTessSquareDistToPlane(const MekMathPoint& point, const MekMathPoint& first, const MekMathPoint& second,
                             const MekMathPoint& third, double threshold, double& squareDistance);
