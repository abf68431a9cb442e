#pragma once

#include <span>

#include "platform/geometry/MekIsoParameter.h"
#include "tessellation/mesh/MekTessTypes.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

class MekMathSetOfPointsND;
class MekSurParam;
class MekTessSurface;
class MekTessSurfaceCriterion;

// The verdict on the middle one of three neighbouring points, or of three neighbouring lines.
enum class MiddleVerdict : short {
  kNeeded = 0,
  kUseless = 1,
  kNeededWithNext = 2,  // The third one is needed too: a walk jumps over it.
};

// A line of constant u or v on a surface, with its chain of points in ascending order. "Along" is the coordinate that
// varies on the line and "across" the constant one. It owns nothing: lines and points live in arenas.
class MekTessIsoLine {
 public:
  // Links itself in between previous and next. The line spans low..high. The criterion may be null.
  MekTessIsoLine(MekIsoParameter direction, double parameter, MekTessIsoLine* previous, MekTessIsoLine* next,
                 double low, double high, MekTessSurface& surface, const MekTessSurfaceCriterion* criterion);

  // Makes next follow previous. Either may be null.
  static void Link(MekTessIsoLine* previous, MekTessIsoLine* next) {
    if (previous) previous->_Next = next;
    if (next) next->_Previous = previous;
  }

  MekIsoParameter GetDirection() const { return _Direction; }
  double GetParameter() const { return _Parameter; }
  // The step that may be taken across the line: the smallest that any of its points allows.
  double GetWidth() const { return _Width; }
  int GetCountPoints() const { return _CountPoints; }
  MekTessIsoLine* GetPrevious() const { return _Previous; }
  MekTessIsoLine* GetNext() const { return _Next; }
  MekTessPointOnSurface* GetFirstPoint() const { return _FirstPoint; }
  MekTessPointOnSurface* GetLastPoint() const { return _LastPoint; }
  MekTessSurface* GetSurface() const { return _Surface; }
  MekTessTypes::TypeIsoLine GetType() const { return _Type; }
  void SetType(MekTessTypes::TypeIsoLine type) { _Type = type; }

  // The coordinate of a point along the line.
  double Along(const MekTessPointOnSurface& point) const { return point.GetParam(AlongAxis()); }

  // --- Laying points; with gridEnds, the end points count as grid points ---

  // Lays `count` even points, of which every gridPeriod-th is a grid point, adds the ascending specific parameters that
  // prove useful, and refines until the criterion is met.
  void Discretize(bool gridEnds, int gridPeriod, int count, std::span<const double> specific);

  // Lays points at the ascending values of a one-dimensional set, without any test.
  void SetDiscretizedPoints(const MekMathSetOfPointsND& values, bool gridEnds);

  // Lays the points of a parallel line, with their zones and types.
  void Duplicate(const MekTessIsoLine& model);

  // The new point at that coordinate along the line; null only when the surface is not set up.
  MekTessPointOnSurface* InsertPoint(double along, MekTessPointOnSurface* previous, MekTessPointOnSurface* next);

  // --- Editing; the end points always stay ---

  // Gives this line a point wherever a parallel line has one. Nearly equal coordinates become equal.
  void Merge(MekTessIsoLine& other);

  // With skipLeft, the segment from the first to the middle point is known to be acceptable.
  MiddleVerdict IsMiddleUseless(MekTessPointOnSurface& first, const MekTessPointOnSurface& middle,
                                const MekTessPointOnSurface& last, bool skipLeft) const;
  void RemovePoint(MekTessPointOnSurface& point);

  // The first form keeps the grid points, the second does not.
  void RemoveUselessPoints() { RemoveUselessPoints(true); }
  void RemoveUselessPointsSimple() { RemoveUselessPoints(false); }

  // Evens out the widths across the line when they differ widely.
  void CheckWidthRegul2();

 private:
  int AlongAxis() const { return RunningAxis(_Direction); }
  int AcrossAxis() const { return FixedAxis(_Direction); }
  MekSurParam ParamAt(double along) const;
  bool IsFull() const;
  bool Accepts(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end) const;

  void Initialize(bool gridEnds, int gridPeriod, int count, std::span<const double> specific);
  void InitializeCanoniq(bool gridEnds, int gridPeriod, int count);
  int LayEndPoints(double low, double high, bool gridEnds);
  void LayEvenPoints(int innerCount, int gridPeriod);
  void LaySpecificPoints(std::span<const double> specific);
  void CheckPointsAndInsert(MekTessPointOnSurface& start, MekTessPointOnSurface& end, int budget);
  double EvaluatePosition(const MekTessPointOnSurface& start, const MekTessPointOnSurface& end) const;
  void AdjustWitdh(const MekTessPointOnSurface& point);

  void RemoveUselessPoints(bool keepGridPoints);
  bool DecidesWidth(const MekTessPointOnSurface& point) const;
  bool SpansWholeRuling(const MekTessPointOnSurface& point) const;
  void SnapTo(MekTessPointOnSurface& own, MekTessPointOnSurface& foreign) const;
  MekTessPointOnSurface* InsertCopyOf(const MekTessPointOnSurface& foreign, MekTessPointOnSurface* previous,
                                      MekTessPointOnSurface* next);

  double _Parameter;
  double _Low;
  double _High;
  double _Width;
  MekTessIsoLine* _Previous = nullptr;
  MekTessIsoLine* _Next = nullptr;
  MekTessPointOnSurface* _FirstPoint = nullptr;
  MekTessPointOnSurface* _LastPoint = nullptr;
  MekTessSurface* _Surface;
  const MekTessSurfaceCriterion* _Criterion;
  int _CountPoints = 0;
  MekIsoParameter _Direction;
  MekTessTypes::TypeIsoLine _Type = MekTessTypes::IsoLinePlain;
};

// A line of constant u, whose points vary in v.
class MekTessIsoparU final : public MekTessIsoLine {
 public:
  MekTessIsoparU(double u, MekTessIsoLine* previous, MekTessIsoLine* next, double vLow, double vHigh,
                 MekTessSurface& surface, const MekTessSurfaceCriterion* criterion)
      : MekTessIsoLine(MekIsoParamU, u, previous, next, vLow, vHigh, surface, criterion) {}
};

// A line of constant v, whose points vary in u.
class MekTessIsoparV final : public MekTessIsoLine {
 public:
  MekTessIsoparV(double v, MekTessIsoLine* previous, MekTessIsoLine* next, double uLow, double uHigh,
                 MekTessSurface& surface, const MekTessSurfaceCriterion* criterion)
      : MekTessIsoLine(MekIsoParamV, v, previous, next, uLow, uHigh, surface, criterion) {}
};
