#pragma once

// The measures and small edits that the triangulators share.
//
// A triangulator works along one axis of the (u, v) plane, 0 for u and 1 for v. A point's coordinate on that axis is
// its level, and a bar whose two ends are level is flat. Going round a contour from its lowest point, the rising chain
// leads to its highest point and the falling chain leads back.

#include <algorithm>
#include <cmath>

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/MekTessToleranceSet.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/mesh/MekTessAssCont.h"
#include "tessellation/mesh/MekTessBarre.h"
#include "tessellation/mesh/MekTessPoint.h"

class MekTessFace;

// --- Measures ---

inline double StartLevel(const MekTessBarre* bar, MekTessTypes::Axis axis) { return bar->GetPoint1()->GetUv()[axis]; }
inline double EndLevel(const MekTessBarre* bar, MekTessTypes::Axis axis) { return bar->GetPoint2()->GetUv()[axis]; }
inline double Rise(const MekTessBarre* bar, MekTessTypes::Axis axis) {
  return EndLevel(bar, axis) - StartLevel(bar, axis);
}
inline double SquareLengthUv(const MekTessBarre* bar) { return bar->GetPoint1()->SquareDistPtUv(bar->GetPoint2()); }

// Positive when the three points turn counter-clockwise in (u, v).
inline double TwiceAreaUv(const MekTessPoint* first, const MekTessPoint* second, const MekTessPoint* third) {
  const double *a = first->GetUv(), *b = second->GetUv(), *c = third->GetUv();
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// How far two levels may differ and still be one.
inline double LevelTolerance(double minDeltaUv) {
  return HasDoctor(kDoctorUnversioned) && !PassesEveryGeneration() ? 0.01 * minDeltaUv : minDeltaUv;
}

// How far a corner's angle must be from a straight one to count as convex or reflex.
inline double AngleMargin() { return 0.01 * MekTessInfo::GetMekTolerance().GetAngleEpsilon(); }

inline double SquareConfusionXyz() { return MekTessInfo::GetTolXyz() * MekTessInfo::GetTolXyz(); }

// Computes the bar's direction if need be.
inline bool HasDirection(MekTessBarre* bar, double tolerance) {
  double angle;
  return bar->Angle(MekTessTypes::Forward, tolerance, angle);
}

// The angle inside the contour between two bars that have directions, or kFoldedBack.
inline double CornerAngle(const MekTessBarre* arriving, const MekTessBarre* leaving) {
  return arriving->AngleB1B2(MekTessTypes::Forward, leaving, MekTessTypes::Forward);
}

// Settles most corners at a glance: the corner is blunt, or each bar leaves the line of the other by more than any of
// the tolerances that TestBarConf derives from the given one. On the scale of the bar angles, 4 for a full turn,
// TestBarConf looks only at corners up to 1 or from 3; 1.01 and 2.99 keep well clear of those bounds.
inline bool ArePlainlyApart(const MekTessBarre* first, const MekTessBarre* second, double angle,
                            double squareTolerance) {
  if (angle > 1.01 && angle < 2.99) return true;
  const auto along = [](const MekTessBarre* bar) {
    return bar->GetPoint2()->PositionUv() - bar->GetPoint1()->PositionUv();
  };
  const double squareGap = 4 * (squareTolerance + MekSquare(MekTessInfo::GetMekTolerance().GetLengthEpsilon()));
  return MekSquare(Cross(along(first), along(second))) >
         squareGap * std::max(SquareLengthUv(first), SquareLengthUv(second));
}

// Whether two consecutive bars, which meet at `angle`, lie over each other within the tolerance.
inline bool AreConfused(const MekTessBarre* arriving, const MekTessBarre* leaving, double angle, double squareTolerance,
                        int arrivingSense = MekTessTypes::Forward, int leavingSense = MekTessTypes::Forward) {
  if (ArePlainlyApart(arriving, leaving, angle, squareTolerance)) return false;
  double arrivingLength = -1, leavingLength = -1;
  return arriving->TestBarConf(arrivingSense, leaving, leavingSense, angle, squareTolerance, arrivingLength,
                               leavingLength);
}

inline bool TellsCracksFromNeedles() { return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1); }

// Whether a fold is the bottom of a crack in the face rather than the tip of a needle, as far as that can be told.
inline bool IsCrack(MekTessBarre* arriving, MekTessBarre* leaving) {
  return MekTessBarre::TestConfusionMatter(arriving, MekTessTypes::Forward, leaving, MekTessTypes::Forward);
}

inline bool BothAlongInnerEdge(const MekTessBarre* first, const MekTessBarre* second) {
  return first->TwinContourType() == MekTessTypes::ContourEdgeSegment &&
         second->TwinContourType() == MekTessTypes::ContourEdgeSegment;
}

// Whether the contour turns round the free end of an edge that lies inside the face.
inline bool IsInnerEdgeTip(const MekTessBarre* arriving, const MekTessBarre* leaving) {
  return BothAlongInnerEdge(arriving, leaving) && leaving->GetBarreJum()->GetBarreSuiv() == arriving->GetBarreJum();
}

// The same for a line without segment contours, which ends at a point that must stay.
inline bool IsInnerLineTip(const MekTessBarre* arriving, const MekTessBarre* leaving) {
  return arriving->GetBarreJum() == leaving && !arriving->GetPoint2()->IsDeletable();
}

inline bool HasFewerThanThreeBars(const MekTessContour& contour) { return !contour.HasMoreBarsThan(2); }
inline bool HasThreeBars(const MekTessContour& contour) {
  const MekTessBarre* entry = contour.GetBarre();
  return entry && entry->GetBarreSuiv() != entry && entry->GetBarreSuiv() &&
         entry->GetBarreSuiv()->GetBarreSuiv() == entry->GetBarrePrec();
}

// Lies on a line of the grid, or was made by slicing between two of them.
constexpr bool IsGridBar(MekTessTypes::TypeBarre type) {
  using namespace MekTessTypes;
  return IsOneOf(type, BarreBoundaryU, BarreBoundaryV, BarreIsoU, BarreIsoV, BarreSliceOblique, BarreSliceBoundary,
                 BarreIsoCut, BarreSnappedU, BarreSnappedV);
}

// Stands for an edge of the model, which must stay a side of the mesh.
constexpr bool IsOnModelEdge(MekTessTypes::TypeBarre type) {
  return type >= MekTessTypes::BarreBoundary && type <= MekTessTypes::BarreFolded;
}

// The types of the inner bars that keep to one level, and of those that run along the axis.
constexpr MekTessTypes::TypeBarre LevelBarType(MekTessTypes::Axis axis) {
  return axis == MekTessTypes::AxisU ? MekTessTypes::BarreIsoU : MekTessTypes::BarreIsoV;
}
constexpr MekTessTypes::TypeBarre SideBarType(MekTessTypes::Axis axis) {
  return LevelBarType(MekTessTypes::Other(axis));
}

constexpr int kSmallestFan = 3;

inline MekTessBarre* OppositeSide(const MekTessBarre* side) { return side->GetBarreSuiv()->GetBarreSuiv(); }

// Whether the two triangles at a bar are fit to be tested as a quadrangle: the mesh can do without the bar, they share
// no other one, and their other sides have directions.
bool MayMergeAcross(const MekTessBarre* diagonal, double tolerance);

// An inner bar that exists only to be tested. It is known to nothing else, so it needs no deleting.
inline MekTessBarre TrialBar(MekTessPoint* start, MekTessPoint* end, MekTessContour& contour) {
  MekTessBarre bar(0, MekTessTypes::BarreInner, nullptr, nullptr, &contour);
  bar.SetPoint1(start);
  bar.SetPoint2(end);
  return bar;
}

constexpr bool MeansContourGone(int innerBarResult) {
  return innerBarResult >= MekTessContour::kGoneAfterEnd && innerBarResult < MekTessContour::kChangedInConvexity;
}

// A diagonal that passed nearer than this to a point would leave a sliver behind.
inline double DiagonalClearance(const MekTessToleranceSet& tolerances) { return 0.1 * tolerances.GetMinDeltaUV(); }

// The triangle of a bar and its next one.
struct Ear {
  Ear(MekTessPoint* start, MekTessPoint* tip, MekTessPoint* end) : _Start(start), _Tip(tip), _End(end) {}
  explicit Ear(const MekTessBarre* first)
      : Ear(first->GetPoint1(), first->GetPoint2(), first->GetBarreSuiv()->GetPoint2()) {}

  double TwiceArea() const { return TwiceAreaUv(_Start, _Tip, _End); }
  // Whether a point other than its corners lies in it, or within `clearance` of the diagonal that would close it.
  bool Holds(const MekTessPoint* point, double clearance) const;
  bool HoldsAPointOf(const MekTessContour& contour, double clearance) const;
  // Whether it is a good triangle in space, within 45 degrees of the surface. That is asked of the triangles that are
  // chosen only to lengthen a strip; the usual test for folds lets a triangle stand on edge.
  bool FollowsSurface() const;

  MekTessPoint* _Start;
  MekTessPoint* _Tip;
  MekTessPoint* _End;
};

// --- Edits ---

// Gives the contour a type and moves it to a group.
void MoveContour(MekTessContour* contour, MekTessTypes::TypeContour type, MekTessAssCont& group,
                 MekTessTypes::ListEnd end = MekTessTypes::AtHead);

// Merges the ends of a bar and takes it out. False when the contour has gone with it.
bool CollapseBar(MekTessBarre* bar);

// Removes a contour that encloses nothing any more, and says whether it did.
bool RemoveIfFewerThanThreeBars(MekTessContour& contour);

// Cuts off the ear of `first` and its next bar. On success it is the first contour of `triangles`.
MekTessContour::CutResult CutEar(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessBarre* first,
                                 MekTessAssCont& triangles,
                                 MekTessContour::CutEntry entry = MekTessContour::kEnterAtClosing);

// Closes the bars from `first` to `last` with a new bar, and moves them into `piece`, which is entered at that bar. The
// contour they leave is entered at its twin.
void DetachChain(MekTessFace& face, MekTessBarre* first, MekTessBarre* last, MekTessTypes::TypeBarre type,
                 MekTessContour* piece);

// Whether the start of `first` and the end of `last`, which lie at one place, are a waist of their contour. They are
// not when a hole or an inner line hangs between them.
bool IsWaist(const MekTessBarre* first, const MekTessBarre* last, double tolerance);

// Makes one point of the start of `first` and the end of `last`, and moves the loop that this closes into `piece`.
void PinchChain(MekTessBarre* first, MekTessBarre* last, MekTessContour* piece);

// The same for a bar and its next one, which then go. False when the rest of the contour has gone too.
bool PinchEar(MekTessFace& face, MekTessBarre* first);

// An empty piece right after the contour in its group, where a walk over the group will come to it.
MekTessContour* AddPieceAfter(MekTessFace& face, MekTessContour& contour);

// --- Walks over a group ---

// Whether the contour still awaits triangulation in the group. Both may have been removed, and even reused.
inline bool StillIn(const MekTessAssCont* group, const MekTessContour* contour) {
  using namespace MekTessTypes;
  return !contour->IsRemoved() && contour->GetAssCont() == group && !IsStrip(group->GetType()) &&
         group->GetType() != AssContFan;
}

// Keeps the place at which a walk over a group goes on once one of its contours has been worked on. That work may
// remove the contour's successors too; the walk then takes the one after, or starts over.
class WalkKeeper {
 public:
  WalkKeeper(const MekTessContour& contour, MekTessContour*& next)
      : _Contour(contour), _Group(contour.GetAssCont()), _Next(next) {
    TakeSuccessor();
  }
  WalkKeeper(const WalkKeeper&) = delete;
  WalkKeeper& operator=(const WalkKeeper&) = delete;
  ~WalkKeeper() {
    if (_Next && !StillIn(_Group, _Next)) _Next = _AfterNext;
    if (_Next && !StillIn(_Group, _Next)) StartOver();
  }

  // To be called again when pieces have been put after the contour.
  void TakeSuccessor() {
    _Next = _Contour.GetContourSuiv();
    _AfterNext = _Next ? _Next->GetContourSuiv() : nullptr;
  }
  void StartOver() {
    _Next = _Group->GetContourDeb();
    if (_Next && !StillIn(_Group, _Next)) _Next = nullptr;
  }

 private:
  const MekTessContour& _Contour;
  const MekTessAssCont* _Group;
  MekTessContour*& _Next;
  MekTessContour* _AfterNext = nullptr;
};

// The triangles that a triangulator has cut in a row, to be regrouped into fans and strips.
class TriangleRun {
 public:
  TriangleRun(MekTessFace& face, const MekTessToleranceSet& tolerances, MekTessTypes::Axis axis,
              MekTessAssCont& triangles)
      : _Face(face), _Tolerances(tolerances), _Axis(axis), _Triangles(triangles) {}

  bool IsEmpty() const { return !_Oldest; }
  // Cuts off an ear, which joins the run.
  MekTessContour::CutResult Cut(MekTessBarre* first, MekTessContour::CutEntry entry);
  // Takes in what remains of the contour, a triangle.
  void AddLast(MekTessContour* contour);
  // Ends the run; another one may follow.
  void Regroup();

 private:
  MekTessFace& _Face;
  const MekTessToleranceSet& _Tolerances;
  MekTessTypes::Axis _Axis;
  MekTessAssCont& _Triangles;
  MekTessContour* _Oldest = nullptr;
};
