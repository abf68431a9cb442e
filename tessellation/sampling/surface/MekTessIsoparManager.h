#pragma once

#include <span>

#include "platform/geometry/MekIsoParameter.h"

class MekMathSetOfPointsND;
class MekTessIsoLine;
class MekTessSurface;
class MekTessSurfaceCriterion;

// Makes the lines of a surface's grid, and decides whether and where one more is needed between two of them.
// Each line finds its own points. The manager lives in an arena, and makes the lines in the surface's.
class MekTessIsoparManager {
 public:
  // The criterion may be null.
  MekTessIsoparManager(MekTessSurface& surface, const MekTessSurfaceCriterion* criterion, MekIsoParameter direction)
      : _Surface(surface), _Criterion(criterion), _Direction(direction) {}

  // A line with its points, linked in between previous and next. With gridEnds, its ends count as grid points.
  virtual MekTessIsoLine* CreateIsopar(double parameter, MekTessIsoLine* previous, MekTessIsoLine* next, bool gridEnds,
                                       std::span<const double> specific);
  MekTessIsoLine* CreateIsoparFromPoints(double parameter, const MekMathSetOfPointsND& values, MekTessIsoLine* previous,
                                         MekTessIsoLine* next, bool gridEnds);

  // True when no line is needed between the two. While refining, a surface that keeps asking for lines is tested once
  // for a twist; if it has one, the answer is true from then on.
  bool CheckIsopars(const MekTessIsoLine& first, const MekTessIsoLine& second, bool refining);

  // Where to put a line between the two.
  double EvaluatePosition(const MekTessIsoLine& first, const MekTessIsoLine& second) const;

  // Whether two parallel lines are within that distance of each other, in space, at every point of the denser one.
  static bool AreIsoparsCoincident(const MekTessIsoLine& first, const MekTessIsoLine& second, double tolerance);

  // The lines made so far are about to be freed.
  virtual void ForgetLines() {}

  virtual bool IsAngular() const { return false; }
  bool IsTwisted() const { return _Twist == Twist::kTwisted; }
  void SetDirection(MekIsoParameter direction) { _Direction = direction; }

 protected:
  MekTessIsoLine& CreateEmptyLine(double parameter, MekTessIsoLine* previous, MekTessIsoLine* next);
  int DefaultNumberOfPoints() const;

  MekTessSurface& _Surface;
  const MekTessSurfaceCriterion* _Criterion;
  MekIsoParameter _Direction;

 private:
  enum class Twist { kSmooth, kTwisted, kNotKnown };

  // The surface's working limits when the first line was made, by axis.
  double _Low[2] = {};
  double _High[2] = {};
  bool _HasLimits = false;
  Twist _Twist = Twist::kNotKnown;
};
