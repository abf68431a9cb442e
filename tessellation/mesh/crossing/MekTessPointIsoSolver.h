#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tessellation/mesh/crossing/MekTessPointIso.h"

class MekTessIntersComputer;
class MekTessIsoLine;
class MekTessMemoryManager;
class MekTessToleranceSet;

// Finds where an iso line enters and leaves a contour. The answer is a list, sorted along the line, in which every
// entering crossing is followed by the line's samples inside the domain and then by the leaving crossing.
//
// From end 0 along the next links, u ascends on a line of constant v, but v descends on a line of constant u. The list
// lasts until the next Compute or Reset.
class MekTessPointIsoSolver {
 public:
  explicit MekTessPointIsoSolver(MekTessIntersComputer* computer);
  ~MekTessPointIsoSolver();

  void Reset();

  enum Result {
    kSolved = 0,
    kOddCrossings = 1,  // also two passages through one point of an inner edge, with the list kept
    kUnpairedBeforeIsolated = 2,
    kWrongSenses = 8,
    kFirstNotACrossing = 9,
    kLastNotACrossing = 10,
    kGapEndsOnIsolated = 11,
    kGapBetweenContours = 12,
    kTangledCrossings = 56,
  };
  // With `line`, its direction and value are used and its samples inserted. With `reframe`, contour points within the
  // tolerance of the line are first moved onto it. `error` is set to 0.
  Result Compute(MekTessContour* contour, MekTessIsoLine* line, bool withInner, const MekTessToleranceSet& tolerances,
                 int& error, MekIsoParameter direction, double value, bool reframe);

  int GetNumberResult() const { return _Count; }
  // How many of the crossings lie where the contour runs along the line.
  int IsOverlap() const { return _Overlaps; }
  // The first and the last record.
  MekTessPointIso** GetPointIsoDF() { return _Ends; }
  // Snapping never turns over the triangle that a bar makes with this point.
  void SetPointRef(const MekTessPoint* point) { _Reference = point; }

  // --- The list. Positions count from 1 in a walk from end `walk` along link `walk`; `back` is the other index. ---

  void AddPointIso(MekTessContour* contour, MekTessPoint* point, MekIsoParameter direction,
                   MekTessTypes::TypePointIso type, const double uv[2], int sense, MekTessBarre* const bars[2]);
  // Exchanges two records, `first` being the earlier, and then the two references.
  void PermutePointIso(int walk, int back, MekTessPointIso*& first, int firstPosition, MekTessPointIso*& second,
                       int secondPosition);
  // Moves a record to the position of `target`.
  void DecalePointIso(int walk, int back, MekTessPointIso* moved, int position, MekTessPointIso* target,
                      int targetPosition);
  void RemovePointIso(int walk, int back, MekTessPointIso* first, int firstPosition, MekTessPointIso* last,
                      int lastPosition);

  // --- Collecting crossings ---

  // Appends the contour's crossings, with sense +1 where the line enters it. True when one lies on a closing bar.
  bool CreateListPointIso(MekTessContour* contour, const MekTessToleranceSet& tolerances, MekIsoParameter direction,
                          double value, int& error, bool reframe);
  // Appends and counts the contour's isolated point if it lies on the line.
  void CreateListPointIsoV(MekTessContour* contour, const MekTessToleranceSet& tolerances, MekIsoParameter direction,
                           double value, int& isolatedCount);

  // Moves the points within the tolerance of the line onto it.
  void Recadrage(MekTessContour* contour, const MekTessToleranceSet& tolerances, MekIsoParameter direction,
                 double value, int& error);
  // The same for one bar, which takes `snappedType` when it then lies on the line. `startState` tells whether its start
  // is on the line, and is found out when unknown. True when its end was moved.
  enum SnapState { kSnapUnknown = -1, kOffLine = 0, kOnLine = 1 };
  bool Recadrage(MekTessBarre* bar, double tolerance, double value, int axis, MekTessTypes::TypeBarre snappedType,
                 int& startState);

 private:
  class Pairing;

  // Where one bar meets the line.
  struct Hit {
    MekTessBarre* _Bar;
    double _Uv[2];
    double _Along;  // 0 at the bar's start, 1 at its end
    int _Sense;     // +1 where the line enters the domain, -1 where it leaves, 0 along it
  };

  void TestIntersPoint(MekTessContour* contour, MekIsoParameter direction, const Hit& hit,
                       const MekTessToleranceSet& tolerances);
  void TestIntersPoint(double turn, MekTessContour* contour, MekIsoParameter direction, const Hit& arriving,
                       const Hit& leaving);
  void AddTipOnLine(MekTessContour* contour, MekIsoParameter direction, MekTessBarre* arriving);
  void AddCrossing(MekTessContour* contour, MekIsoParameter direction, MekTessTypes::TypePointIso type, const Hit& hit,
                   MekTessPoint* point, MekTessBarre* firstBar, MekTessBarre* secondBar);
  static bool BoundsSurface(const MekTessContour& contour, int axis, double value);
  void CollectHits(const MekTessContour& contour, MekIsoParameter direction, double value);
  int CollectInnerCrossings(const MekTessContour& contour, const MekTessToleranceSet& tolerances,
                            MekIsoParameter direction, double value, bool reframe);
  MekTessPointIso* NewPointIso();
  void LinkAlong(int walk, MekTessPointIso* before, MekTessPointIso* after);

  MekTessIntersComputer* _Computer;
  std::unique_ptr<MekTessMemoryManager> _Arena;
  MekTessPointIso* _Ends[2] = {};
  int _Count = 0;
  int _Overlaps = 0;
  const MekTessPoint* _Reference = nullptr;

  // Kept from one line to the next, so that solving allocates nothing.
  std::vector<MekTessPointIso*> _Records;  // every record made; the first _RecordsInUse are taken
  std::size_t _RecordsInUse = 0;
  std::vector<MekTessPointIso*> _Order;  // the list by position
  std::vector<Hit> _Hits;
};
