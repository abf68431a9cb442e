// Turning the crossings of an iso line into the stretches of it that lie in the domain.
//
// The crossings are sorted along the line and taken two by two: one must enter and the next leave. Crossings closer
// than the tolerance cannot be ordered by their coordinate, so they are ordered by their senses and kinds instead.
// Where even that fails the solver refuses, and the caller leaves the contour uncut along this line.

#include "tessellation/mesh/crossing/MekTessPointIsoSolver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/sampling/surface/MekTessIsoLine.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

using namespace MekTessTypes;

namespace {

// The senses are compared as numbers when ties are broken, so entering must remain the greater of
// the two.
constexpr int kEntering = 1;
constexpr int kLeaving = -1;

bool SkipsBoundingLines() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_NoBoundingIsopar); }
bool CutsThroughIsolatedPoints() { return HasFixInLocalTessellation(MekRIXVersionLevel_Tess_VertexInFace); }
bool KeepsListAfterFailure() { return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1); }

// In force only between two levels: the first must be reached and the later one not.
bool DoublesGridNodeAtEntry() {
  return MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0002_LVL1) &&
         !MekTessInfo::DeprecatedCheckConfig(MekRIXVersionLevel_Tess_0004_LVL1);
}

bool MayEndList(const MekTessPointIso* record) {
  return IsInsideBar(record->GetType()) || record->GetType() == PointIsoAtPoint;
}

}  // namespace

// The steps that follow the collection. Positions count from 1 in ascending order along the line.
class MekTessPointIsoSolver::Pairing {
 public:
  // Works on the solver's own order array, so the solver can serve one pairing at a time, and the
  // crossings must be collected before this is built.
  Pairing(MekTessPointIsoSolver& solver, MekIsoParameter direction, const MekTessIsoLine* line, double tolerance)
      : _Solver(solver), _Order(solver._Order), _Direction(direction), _Line(line), _Tolerance(tolerance) {
    // The null at index 0 lets positions count from 1, which leaves 0 free to mean none.
    _Order.assign(1, nullptr);
    // The walk follows the next links from end 0, or the previous links from end 1, depending on
    // which coordinate runs. In the second case the list ascends backwards.
    for (MekTessPointIso* record = solver._Ends[_Walk]; record; record = record->GetPointIsoNP(_Walk))
      _Order.push_back(record);
  }

  Result SortAndCheck() {
    Sort();
    // Pairing may remove thin places until nothing is left; that is a valid outcome, and the ends
    // must not be looked at then.
    if (const Result result = Pair(); result != kSolved || Count() == 0) return result;
    if (!MayEndList(_Solver._Ends[0])) return kFirstNotACrossing;
    if (!MayEndList(_Solver._Ends[1])) return kLastNotACrossing;
    return CheckGaps();
  }

  // False when such a point lies on an inner edge.
  bool MarkDoublePassages() {
    for (int position = 1; position <= Count() - 2; ++position) {
      MekTessPoint* const point = _Order[position]->GetPoint();
      if (TypeAt(position) != PointIsoAtPoint || TypeAt(position + 1) != PointIsoAtPoint ||
          point != _Order[position + 1]->GetPoint())
        continue;
      // Once marked, a record no longer counts as lying at a point, so a third one at the same
      // mesh point is not matched with the second.
      _Order[position]->SetTypePoint(PointIsoDouble);
      _Order[position + 1]->SetTypePoint(PointIsoDouble);
      if (point && point->GetBarre() && point->GetBarre()->TwinContourType() == ContourEdgeSegment) return false;
    }
    return true;
  }

  void InsertSamples() {
    // Inserting raises the solver's count but leaves the order array alone, so the number of
    // crossings is taken beforehand and positions go on meaning crossings only.
    const int count = Count();
    if (!_Line || count < 2) return;
    MekTessPointIso* latest = _Order[1];
    int exit = 2;
    // Samples have to ascend along the line. With crossings at 1, 3, 6 and 8, sample 2 goes into
    // the first stretch, 5 lies in the gap and is dropped, and 7 goes into the second. The loop
    // advances only once a sample has been dealt with, so 5 is tried again after the stretch
    // changes.
    for (MekTessPointOnSurface* sample = _Line->GetFirstPoint(); sample;) {
      const double along = sample->GetParam(_Walk);
      if (Coincide(along, Along(latest)) || Coincide(along, Along(_Order[exit])) || !(along > Along(_Order[exit]))) {
        latest = PlaceSample(*sample, latest, _Order[exit]);
        sample = sample->GetNext();
        continue;
      }
      // An isolated point does not end the stretch, so the next part starts at it and ends one
      // position later. An ordinary exit is followed by a gap, and both the exit and the next
      // entry are passed.
      exit += TypeAt(exit) == PointIsoIsolated ? 1 : 2;
      if (exit > count) return;
      latest = _Order[exit - 1];
    }
  }

 private:
  // Consecutive crossings at one place, and the last of them that enters and that leaves, contacts aside.
  struct Run {
    int _First = 0;
    int _Last = 0;
    int _Contacts = 0;
    int _OnInnerEdges = 0;
    // Positions, with 0 for none found.
    int _Entering = 0;
    int _Leaving = 0;

    int Size() const { return _Last - _First + 1; }
  };

  int Count() const { return _Solver._Count; }
  double Along(const MekTessPointIso* record) const { return record->GetUv()[_Walk]; }
  double AlongAt(int position) const { return Along(_Order[position]); }
  TypePointIso TypeAt(int position) const { return _Order[position]->GetType(); }
  // Valid until the record is paired, since AcceptPair clears the flag.
  int SenseAt(int position) const { return _Order[position]->GetFlagCal(0); }
  bool Coincide(double first, double second) const { return std::abs(first - second) < _Tolerance; }

  // The array elements go in by reference, so one call exchanges the records both in the links and
  // in the array.
  void Exchange(int first, int second) {
    _Solver.PermutePointIso(_Walk, 1 - _Walk, _Order[first], first, _Order[second], second);
  }

  // The array is not touched by the relinking and follows here. Moving position 2 to 4 in A, B, C,
  // D gives A, C, D, B, because `to` is the position after the move.
  void Move(int from, int to) {
    _Solver.DecalePointIso(_Walk, 1 - _Walk, _Order[from], from, _Order[to], to);
    MekTessPointIso* const moved = _Order[from];
    _Order.erase(_Order.begin() + from);
    _Order.insert(_Order.begin() + to, moved);
  }

  void Remove(int first, int last) {
    // The links go first, while the array still holds the two records; this call also lowers the
    // count.
    _Solver.RemovePointIso(_Walk, 1 - _Walk, _Order[first], first, _Order[last], last);
    _Order.erase(_Order.begin() + first, _Order.begin() + last + 1);
  }

  // Answers the position after the pair.
  int AcceptPair(int first, int last) {
    // Clears the senses, as the flags have another use once the crossings are paired.
    _Order[first]->SetFlagCal(0, 0);
    _Order[last]->SetFlagCal(0, 0);
    return last + 1;
  }

  // An exchange sort: coincidence is not transitive, so the outcome of ties depends on this very order of exchanges.
  void Sort() {
    // With a tolerance of 1, the places 0, 0.6 and 1.2 show the problem: the middle one ties with
    // both others, which do not tie with each other.
    for (int first = 1; first < Count(); ++first) {
      double along = AlongAt(first);
      for (int second = first + 1; second <= Count(); ++second) {
        if (Coincide(along, AlongAt(second))) {
          BreakTie(first, second, along);
        } else if (along > AlongAt(second)) {
          Exchange(first, second);
          along = AlongAt(first);
        }
      }
    }
  }

  // At one place, the line leaves the domain before it enters it again.
  void BreakTie(int first, int second, double along) {
    // For crossings at 0, 5, 5 and 9, leaving before entering at 5 gives the pairs 0 to 5 and 5 to
    // 9. The other order would put two entries in a row.
    const bool entersFirst = SenseAt(first) > SenseAt(second);
    if (TypeAt(first) == PointIsoContact) {
      // A contact is only ordered against a record of the same mesh point; otherwise the tie stays
      // as it is.
      if (_Order[first]->GetPoint() != _Order[second]->GetPoint()) return;
      if (entersFirst) Exchange(first, second);
      // Brings the two records of one mesh point next to each other.
      if (second != first + 1) Exchange(first + 1, second);
      return;
    }
    // Senses decide between two crossings on inner edges or two that are not. For a mixed tie the
    // plain coordinate decides, even though the difference is below the tolerance.
    const bool areAlike = (TypeAt(first) == PointIsoInInnerEdge) == (TypeAt(second) == PointIsoInInnerEdge);
    if (areAlike ? entersFirst : along > AlongAt(second)) Exchange(first, second);
  }

  // The position itself or the first later one that is not an isolated point; beyond the count when there is none.
  int SkipIsolated(int position) const {
    while (position <= Count() && TypeAt(position) == PointIsoIsolated) ++position;
    return position;
  }

  Result Pair() {
    // The count is read again on each turn, because pairing a run may remove records.
    for (int entry = 1; entry < Count();) {
      // Isolated points between an entry and its exit belong to that stretch and need no partner.
      const int exit = SkipIsolated(entry + 1);
      if (exit > Count()) return kUnpairedBeforeIsolated;
      // Two crossings clearly apart must already enter and then leave, as no exchange could be
      // justified by the tolerance.
      if (!Coincide(AlongAt(entry), AlongAt(exit))) {
        if (SenseAt(entry) != kEntering || SenseAt(exit) != kLeaving) return kWrongSenses;
        entry = AcceptPair(entry, exit);
        continue;
      }
      const Run run = GatherRun(entry);
      // Contacts aside, a run must be one entry and one exit. More crossings are accepted only
      // when at least two lie on inner edges.
      if (!run._Entering || !run._Leaving || (run.Size() - run._Contacts != 2 && run._OnInnerEdges < 2))
        return kTangledCrossings;
      entry = PairRun(run);
    }
    return kSolved;
  }

  Run GatherRun(int first) const {
    Run run{first};
    // Places are compared with the first of the run and not with the neighbour, so a chain of
    // close crossings cannot stretch a run beyond the tolerance.
    for (int position = first; position <= Count() && Coincide(AlongAt(first), AlongAt(position)); ++position) {
      run._Last = position;
      if (TypeAt(position) == PointIsoContact) {
        ++run._Contacts;
        continue;
      }
      if (TypeAt(position) == PointIsoInInnerEdge) ++run._OnInnerEdges;
      if (SenseAt(position) == kEntering) run._Entering = position;
      if (SenseAt(position) == kLeaving) run._Leaving = position;
    }
    return run;
  }

  // Answers the position at which pairing goes on.
  int PairRun(const Run& run) {
    // The run has both an entering and a leaving record at this point, so there is a second
    // position to read.
    int exitSense = SenseAt(run._First + 1);
    if (run.Size() > 2 && run._OnInnerEdges == 0) {
      EncloseContacts(run);
      // Read again, because the enclosing has just put another record at the end.
      exitSense = SenseAt(run._Last);
    } else if (IsThinPlaceOnGridLine(run)) {
      // Two crossings of one contour are kept as a very short stretch; those of two different
      // contours are dropped from the list.
      if (_Order[run._First]->GetContour() == _Order[run._Last]->GetContour()) return AcceptPair(run._First, run._Last);
      Remove(run._First, run._Last);
      // The records behind have moved up, so pairing goes on at the same position.
      return run._First;
    }
    // Sorting put the leaving crossing first, which suits a gap. Here the two form a stretch of
    // their own, so -1, +1 is turned into +1, -1.
    if (SenseAt(run._First) == kLeaving && exitSense == kEntering) Exchange(run._First, run._Last);
    return AcceptPair(run._First, run._Last);
  }

  void EncloseContacts(const Run& run) {
    // The earlier one has to move first: that shifts only positions up to its own, so the position
    // of the later one still holds when it is used.
    Move(std::min(run._Entering, run._Leaving), run._First);
    Move(std::max(run._Entering, run._Leaving), run._Last);
    // The contacts in between are taken by twos and made to leave and then enter, so that the
    // senses alternate from the entry of the run to its exit.
    for (int position = run._First + 1; position + 1 < run._Last; position += 2)
      if (SenseAt(position) == kEntering && SenseAt(position + 1) == kLeaving) Exchange(position, position + 1);
  }

  // Both must be plain crossings inside a bar, and a call without a line never has such a place.
  bool IsThinPlaceOnGridLine(const Run& run) const {
    return run.Size() == 2 && TypeAt(run._First) == PointIsoInBar && TypeAt(run._Last) == PointIsoInBar && _Line &&
           _Line->GetType() == IsoLineGrid;
  }

  // Between two stretches the line is in one hole, or in one bay of the outer contour.
  Result CheckGaps() const {
    // For an outer contour O and a hole H, the sequence O, H, H, O passes, as the gap has H on
    // both sides. O, O, H, H is refused, since its gap starts on O and ends on H.
    for (int exit = 2; exit + 1 < Count();) {
      const MekTessContour* const contour = _Order[exit]->GetContour();
      if (contour->GetType() == ContourInnerPoint && CutsThroughIsolatedPoints()) {
        // The point has no partner, so the next position is taken as the exit.
        ++exit;
        continue;
      }
      const int entry = SkipIsolated(exit + 1);
      if (entry > Count()) return kGapEndsOnIsolated;
      if (_Order[entry]->GetContour() != contour) return kGapBetweenContours;
      exit = entry + 1;
    }
    return kSolved;
  }

  // For a sample that does not lie beyond `exit`. Answers the last record before `exit`.
  MekTessPointIso* PlaceSample(MekTessPointOnSurface& sample, MekTessPointIso* latest, MekTessPointIso* exit) {
    const double along = sample.GetParam(_Walk);
    const bool isNode = sample.GetType() == PointOnSurfaceGrid;
    const bool isAtLatest = Coincide(along, Along(latest));
    // Under this rule a grid node gets its own record even where it coincides with the latest one.
    if (isAtLatest && DoublesGridNodeAtEntry()) return isNode ? Insert(sample, latest, exit) : latest;
    if (isAtLatest || Coincide(along, Along(exit))) {
      // No second record is made at a crossing. A grid node passes its role on by changing the
      // type of a crossing inside a bar. When the sample is close to both, the latest record takes
      // it.
      MekTessPointIso* const crossing = isAtLatest ? latest : exit;
      if (isNode && crossing->GetType() == PointIsoInBar) crossing->SetTypePoint(PointIsoInBarOnNode);
      return latest;
    }
    // A sample that lies before the latest record is in a gap, outside the domain, and is dropped.
    return along > Along(latest) ? Insert(sample, latest, exit) : latest;
  }

  MekTessPointIso* Insert(MekTessPointOnSurface& sample, MekTessPointIso* before, MekTessPointIso* after) {
    MekTessPointIso* const record = _Solver.NewPointIso();
    const TypePointIso type = sample.GetType() == PointOnSurfaceGrid ? PointIsoGridNode : PointIsoSample;
    // A sample has no mesh point and no contour yet. Old links from an earlier use survive this
    // call, and the two links below replace them.
    record->InitClass(nullptr, type, _Direction, &sample, sample.GetUv(), nullptr);
    _Solver.LinkAlong(_Walk, before, record);
    _Solver.LinkAlong(_Walk, record, after);
    ++_Solver._Count;
    return record;
  }

  MekTessPointIsoSolver& _Solver;
  std::vector<MekTessPointIso*>& _Order;
  const MekIsoParameter _Direction;
  // Initialised from the direction, so it has to stay declared after it.
  const int _Walk = RunningAxis(_Direction);  // both the link that leads on and the coordinate that ascends
  const MekTessIsoLine* _Line;
  const double _Tolerance;
};

MekTessPointIsoSolver::MekTessPointIsoSolver(MekTessIntersComputer* computer)
    : _Computer(computer), _Arena(std::make_unique<MekTessMemoryManager>(MekTessMemoryPointIsoSolver)) {}

// Defined where the memory manager is a complete type, which its unique_ptr needs in order to
// delete it.
MekTessPointIsoSolver::~MekTessPointIsoSolver() = default;

// The pointers are dropped together with the memory behind them, so records obtained earlier are
// no longer valid. Compute only rewinds the number in use and keeps the memory.
void MekTessPointIsoSolver::Reset() {
  _Ends[0] = _Ends[1] = nullptr;
  _Records.clear();
  _RecordsInUse = 0;
  _Arena->Reset();
}

MekTessPointIsoSolver::Result MekTessPointIsoSolver::Compute(MekTessContour* contour, MekTessIsoLine* line,
                                                             bool withInner, const MekTessToleranceSet& tolerances,
                                                             int& error, MekIsoParameter direction, double value,
                                                             bool reframe) {
  if (!contour) return ReportNull(kSolved);
  _Count = _Overlaps = error = 0;
  _Ends[0] = _Ends[1] = nullptr;
  _RecordsInUse = 0;
  // The line's own direction and value replace the arguments.
  if (line) {
    direction = line->GetDirection();
    value = line->GetParameter();
  }
  if (SkipsBoundingLines() && BoundsSurface(*contour, FixedAxis(direction), value)) return kSolved;

  CreateListPointIso(contour, tolerances, direction, value, error, reframe);
  // Without a crossing on the outer contour the inner ones are not looked at.
  if (_Count == 0) return kSolved;
  const int isolatedCount = withInner ? CollectInnerCrossings(*contour, tolerances, direction, value, reframe) : 0;

  Pairing pairing(*this, direction, line, tolerances.GetMinDeltaUV());
  // Isolated points have no partner and are left out of the parity: five records with one isolated
  // point make two pairs. An odd number is refused before any sorting.
  if (const Result result = (_Count - isolatedCount) % 2 ? kOddCrossings : pairing.SortAndCheck(); result != kSolved) {
    // Only the count is set to zero; the ends and links remain, so a caller must go by the count.
    if (!KeepsListAfterFailure()) _Count = 0;
    return result;
  }
  if (!pairing.MarkDoublePassages()) return kOddCrossings;
  pairing.InsertSamples();
  return kSolved;
}

// Answers the number of isolated points among them.
int MekTessPointIsoSolver::CollectInnerCrossings(const MekTessContour& contour, const MekTessToleranceSet& tolerances,
                                                 MekIsoParameter direction, double value, bool reframe) {
  // An error found on an inner contour is not passed on to the caller.
  int isolatedCount = 0, ignoredError = 0;
  for (MekTessContour* inner : contour.InnerContours()) {
    if (inner->GetType() == ContourInnerPoint)
      CreateListPointIsoV(inner, tolerances, direction, value, isolatedCount);
    else if (IsInnerContour(inner->GetType()))
      CreateListPointIso(inner, tolerances, direction, value, ignoredError, reframe);
  }
  return isolatedCount;
}

// --- The list ---

MekTessPointIso* MekTessPointIsoSolver::NewPointIso() {
  // Records are handed out again in the same order on each run, still with their old contents, so
  // InitClass has to follow. The array holds pointers only, so its growth does not move a record.
  if (_RecordsInUse == _Records.size()) _Records.push_back(_Arena->Create<MekTessPointIso>());
  return _Records[_RecordsInUse++];
}

// Makes `after` follow `before` in a walk; a null one is the end of the list on its side.
void MekTessPointIsoSolver::LinkAlong(int walk, MekTessPointIso* before, MekTessPointIso* after) {
  // With both null the list becomes empty. Each call sets the links in both directions, which lets
  // the callers below work for either walk.
  if (before)
    before->SetPointIsoNP(walk, after);
  else
    _Ends[walk] = after;
  if (after)
    after->SetPointIsoNP(1 - walk, before);
  else
    _Ends[1 - walk] = before;
}

void MekTessPointIsoSolver::AddPointIso(MekTessContour* contour, MekTessPoint* point, MekIsoParameter direction,
                                        TypePointIso type, const double uv[2], int sense, MekTessBarre* const bars[2]) {
  MekTessPointIso* const record = NewPointIso();
  // Has to come before the bars and the sense, which it clears.
  record->InitClass(point, type, direction, nullptr, uv, contour);
  record->SetBarreCont(0, bars[0]);
  record->SetBarreCont(1, bars[1]);
  record->SetFlagCal(0, sense);
  // Appends in the order of collection, whatever the coordinate; sorting comes later.
  LinkAlong(MekTessPointIso::kNext, _Ends[1], record);
  LinkAlong(MekTessPointIso::kNext, record, nullptr);
  ++_Count;
}

void MekTessPointIsoSolver::PermutePointIso(int walk, int back, MekTessPointIso*& first, int, MekTessPointIso*& second,
                                            int) {
  // The references may be the list's own ends, which the relinking changes.
  MekTessPointIso* const earlier = first;
  MekTessPointIso* const later = second;
  if (!earlier || !later) return MekRIXnull();
  if (earlier == later) return;
  // The outer neighbours are read before any link changes. `first` must come before `second` in
  // the walk.
  MekTessPointIso* const before = earlier->GetPointIsoNP(back);
  MekTessPointIso* const after = later->GetPointIsoNP(walk);
  // Neighbours need their own case: the general one would link each of the two records to itself.
  if (MekTessPointIso* const firstBetween = earlier->GetPointIsoNP(walk); firstBetween == later) {
    LinkAlong(walk, later, earlier);
  } else {
    LinkAlong(walk, later->GetPointIsoNP(back), earlier);
    LinkAlong(walk, later, firstBetween);
  }
  LinkAlong(walk, before, later);
  LinkAlong(walk, earlier, after);
  first = later;
  second = earlier;
}

void MekTessPointIsoSolver::DecalePointIso(int walk, int back, MekTessPointIso* moved, int position,
                                           MekTessPointIso* target, int targetPosition) {
  if (position == targetPosition) return;
  if (!moved || !target) return MekRIXnull();
  // The record is taken out before the target's neighbours are read, since it may be one of them
  // itself.
  LinkAlong(walk, moved->GetPointIsoNP(back), moved->GetPointIsoNP(walk));
  // The positions tell only the direction: moving on, the record lands behind the target, and
  // moving back, in front of it.
  MekTessPointIso* const before = position < targetPosition ? target : target->GetPointIsoNP(back);
  MekTessPointIso* const after = position < targetPosition ? target->GetPointIsoNP(walk) : target;
  LinkAlong(walk, before, moved);
  LinkAlong(walk, moved, after);
}

void MekTessPointIsoSolver::RemovePointIso(int walk, int back, MekTessPointIso* first, int firstPosition,
                                           MekTessPointIso* last, int lastPosition) {
  if (!first || !last) return MekRIXnull();
  // Joins the neighbours outside the range, so the records within it drop out together. Positions
  // 3 to 4 lower the count by 2, and the records stay in the pool.
  LinkAlong(walk, first->GetPointIsoNP(back), last->GetPointIsoNP(walk));
  _Count -= lastPosition - firstPosition + 1;
}
